#pragma once
// The forced collection of the domains' idle income: a limited number a day,
// the first few free and the rest for a cost, with the countdown to the
// daily reset. The collection itself is the domain module's request.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/ZRTick.h"
#include "player/ResourceData.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_HookForceRewardDialog;
}

class HookForceRewardDialog : public UIDialog {
    ZR_CLASS_NO_MEMBERS(HookForceRewardDialog, UIDialog, "HookForceRewardDialog")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Hook/Cost.prefab";
    static constexpr const char* kAddForceNumCmd = "main.logic_happy_dep.on_addForceNum";
    static constexpr int64_t kDay = 86400;

    HookForceRewardDialog();
    ~HookForceRewardDialog() override;

    void ShowCountDonw();
    void OnForceGetRewardClick();
    void Update() override;

    std::shared_ptr<UIWrapper::UIWrapper_HookForceRewardDialog> wrapper;
    int forceCount = 0;
    int64_t current = 0;
    int64_t refesh_time = 0;
    std::string totalCount;
    std::string freeCount;
    std::string ResourceOverhead;

protected:
    void OnInit() override;
    void DoViewShonAnimation(Done callback) override;
    void OnShown() override;
    void OnHide() override;

private:
    int Total() const;
    int Free() const;
    ZRTick tick{1, 0.001f};
    AwardList costs;
};
