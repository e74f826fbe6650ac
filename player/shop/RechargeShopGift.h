#pragma once
// The recharge shop's gift packs: one record of the server's gift list and
// its list item, with the item's own count-down and its button look.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

// One pack; a missing key gives "" or 0. Purchases left: purchaseCount − count.
struct GiftData {
    std::string id;
    std::string name;
    std::string award;
    std::string costMoney;
    std::string giftType;
    std::string purchaseType;
    std::string startDate;
    std::string endDate;
    std::string label;
    std::string currency;
    std::string product;
    int32_t purchaseCount = 0;
    int32_t count = 0;

    static GiftData Parse(const eng::Json& map);
    int32_t Left() const { return purchaseCount - count; }
    // The counts under these keys of a map; a missing or unreadable one reads 0.
    static int32_t CountOf(const eng::Json& map, const char* key);
};

class RechargeShopGiftItem : public UIBase {
    ZR_CLASS(RechargeShopGiftItem, UIBase, "RechargeShopGiftItem")

public:
    eng::Ref<eng::SceneObject> img_chaozhi, img_tuijian, img_cd;
    eng::Ref<eng::Text> txt_title;
    eng::Ref<eng::SceneObject> go_mainAward, go_otherAward;
    eng::Ref<eng::Text> txt_remainTime;
    Hot<CommonButton> rcvBtn, rcvBtn_yuanbao;
    int64_t refreshTime = 0;
    // The pack this item shows.
    std::shared_ptr<GiftData> gift;

    // Counts down to `endTime` (device Unix seconds) under img_cd; a new call
    // replaces the running count-down.
    void ShowCountDown(int64_t endTime);
    void StopCountDown();
    // Shows the cash/free or the currency button, grey and disabled with
    // `flag`; a non-empty title on both of its labels; its outline off when red.
    void SetBtnGrayAndTxt(bool flag, const std::string& title, bool isTreasure, bool isRed);
    // "left/allowed".
    void ShowRemain(const GiftData& gift);
    eng::RoutineHandle countDown() const { return _countDown; }

    // The page's and the items' count-down text: days, hours of the day,
    // minutes of the hour of `left` seconds in language text 1229.
    static std::string LeftText(int64_t left);

private:
    eng::Routine CountDown();
    eng::RoutineHandle _countDown;
};
