#pragma once
// The dialogs the battle view creates: two banners that present a boss (each
// pauses the battle clock under its own tag while shown and hides itself
// after 6 s of real time unless a tutorial step takes over), and the
// settlement dialog, which scores the heroes and hosts the mode's settlement
// panel. Dialog creation gives the banners a full-screen click area that hides them.
#include <memory>
#include <string>

#include "battle/core/BSettlementData.h"
#include "engine/routine.h"
#include "ui/bindings/generated/Match.h"
#include "ui/core/UIDialog.h"

class BattleSettlementCtrl;
namespace BattleLogic {
class BattleSettlementWorldBossCtrl;
}
class MonsterInfo;

// What the two banners share; they differ in their binding and constants.
class BattleBannerDialog : public UIDialog {
    ZR_CLASS(BattleBannerDialog, UIDialog, "BattleBannerDialog")

public:
    static constexpr float kShowSeconds = 6;

protected:
    // The fields a banner fills, from its binding.
    struct Widgets {
        eng::Image* rarity = nullptr;
        eng::Image* job = nullptr;
        eng::Transform* jobTip = nullptr;
        eng::Text* name = nullptr;
        eng::Text* skillName = nullptr;
        eng::Text* skillDesc = nullptr;
        eng::Text* jobName = nullptr;
        eng::RawImage* boss = nullptr;
    };
    virtual const char* GuidancePoint() const = 0;
    virtual const char* PauseTag() const = 0;
    virtual int GuidanceStep() const = 0;
    // Hide order: resume then stop (summon), or stop then resume (warning).
    virtual bool ResumeFirst() const = 0;
    virtual std::shared_ptr<const MonsterInfo> Monster() const = 0;
    virtual Widgets Bound() const = 0;

    void OnShown() override;
    void OnHide() override;
    virtual void OnDispose() override {}

public:
    eng::Routine countDown();

private:
    void Fill(const MonsterInfo& info, const Widgets& w);
    static void Pause(const std::string& tag, bool pause);
};

class BattleSummonDialog : public BattleBannerDialog {
    ZR_CLASS(BattleSummonDialog, BattleBannerDialog, "BattleSummonDialog")

public:
    std::shared_ptr<MonsterInfo> _info;
    std::shared_ptr<UIWrapper::UIWrapper_BattleSummonDialog> wrapper;

protected:
    void OnInit() override;
    const char* GuidancePoint() const override { return "SummonDialog"; }
    const char* PauseTag() const override { return "Summon"; }
    int GuidanceStep() const override { return 26; }
    bool ResumeFirst() const override { return true; }
    std::shared_ptr<const MonsterInfo> Monster() const override { return _info; }
    Widgets Bound() const override;
};

class BossWarningDialog : public BattleBannerDialog {
    ZR_CLASS(BossWarningDialog, BattleBannerDialog, "BossWarningDialog")

public:
    std::shared_ptr<MonsterInfo> info;
    std::shared_ptr<UIWrapper::UIWrapper_BossWarningDialog> wrapper;

protected:
    void OnInit() override;
    const char* GuidancePoint() const override { return "BossWarn"; }
    const char* PauseTag() const override { return "BossWarning"; }
    int GuidanceStep() const override { return 24; }
    bool ResumeFirst() const override { return false; }
    std::shared_ptr<const MonsterInfo> Monster() const override { return info; }
    Widgets Bound() const override;
};

// The frame of the settlement panel: scores the heroes, then shows the
// world-boss panel or the common one; hiding it leaves the battle.
class BattleSettlementDialog : public UIDialog {
    ZR_CLASS(BattleSettlementDialog, UIDialog, "BattleSettlementDialog")

public:
    std::shared_ptr<BattleLogic::BSettlementData> bsData;
    // The world boss's panel in its mode; the common panel in every other.
    std::shared_ptr<BattleLogic::BattleSettlementWorldBossCtrl> wrapper;
    std::shared_ptr<BattleSettlementCtrl> wrapper1;

    // ("AddHp" + "Damage" + "ReduceHp") × ("KillCount" ÷ 10 + 1), in float.
    static float MvpScore(float addHp, float damage, float reduceHp, float killCount);

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    void OnDisable();
};
