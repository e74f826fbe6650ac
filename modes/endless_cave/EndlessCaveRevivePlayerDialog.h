#pragma once
// The revival offer after a death in the endless cave: the free revivals left
// in this reset period, or the price with the count-down to the next reset.
// It only decides: the scene's callbacks revive or give up.
#include <cstdint>
#include <memory>
#include <string>

#include "data/ZRSqlite.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRTick.h"
#include "player/AwardData.h"
#include "ui/core/UIDialog.h"

class ResCostItem;
namespace UIWrapper {
struct UIWrapper_EndlessCaveRevivePlayerDialog;
}

class EndlessCaveRevivePlayerDialog : public UIDialog {
    ZR_CLASS(EndlessCaveRevivePlayerDialog, UIDialog, "EndlessCaveRevivePlayerDialog")

public:
    static constexpr const char* kFreeCountKey = "EndLessReviveFreeCount";

    EndlessCaveRevivePlayerDialog();
    ~EndlessCaveRevivePlayerDialog() override;

    // LANG 623 and the remaining time as hours, minutes and seconds; a time
    // already past shows as zero while the reload is on its way.
    static std::string CountDownText(int64_t seconds);

    // Revives when a free revival is left or the price can be paid; else the
    // toast LANG 93 and the dialog stays.
    void OnClickConfirm();
    void Update() override;

    std::shared_ptr<UIWrapper::UIWrapper_EndlessCaveRevivePlayerDialog> wrapper;
    // The showing's arguments: the price, then the two callbacks. Both
    // callbacks are cleared when the dialog hides, so a later showing without
    // a give-up runs none of an earlier one's.
    AwardData resurgenceCost;
    ZRCallBackVoid callbackRevive;
    ZRCallBackVoid callbackGiveup;
    ZRSqliteRowPtr dic;
    bool clickRevive = false;
    // The price as "type,id,count".
    std::string res;
    std::shared_ptr<ResCostItem> costItem;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;

private:
    int FreeCount() const;
    bool FreeLeft() const;
    bool CanPay() const;
    void ShowCountDown();

    bool counting = false;
    ZRTick tick{1, 0.001f};
};
