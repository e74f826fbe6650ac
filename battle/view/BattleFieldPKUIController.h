#pragma once
// The duel HUDs as the duel field controllers reach them. Least forms (marked),
// until the duel screens' issue builds them: the duel HUD runs the bout
// timeline on scaled time and fires the field's ten callbacks at its moments
// (hero enter 1 s after the cloud; close-ups slide in over 0.3 s, then the
// bout starts; 2 s after the slide-in began they slide out and the split
// screen hides; the voices 2.5 s after hero enter in the first bout, at hero
// enter later, Army2's 2 s after Army1's; 0.5 s after a bout's first death the
// defeat, then the win and, 3 s later, the next bout). It counts the bout's
// own time against "nomal_battle_time", never the battle's. The best-of-five
// HUD records the win icons and the tie-break.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleFieldUIController.h"
#include "cards/CardFaction.h"
#include "engine/math.h"

namespace BattleLogic {

class ArmyDeadEvtParam;
class PKHeroManager;

class BattleFieldPKUIController : public BattleFieldUIController {
    ZR_CLASS_NO_MEMBERS(BattleFieldPKUIController, BattleFieldUIController, "BattleLogic.BattleFieldPKUIController")

public:
    using Callback = std::function<void()>;
    using DefeatCallback = std::function<bool(const std::vector<int>&)>;
    using WinCallback = std::function<void(const std::vector<int>&)>;

    static constexpr float kHeroEnterDelay = 1.0f;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kSplitScreenTime = 2.0f;
    static constexpr float kFirstVoiceDelay = 2.5f;
    static constexpr float kSecondVoiceDelay = 2.0f;
    static constexpr float kDeathWait = 0.5f;
    static constexpr float kNextBoutDelay = 3.0f;

    // The duel HUD of PK, or the best-of-five HUD of BO5, under `parent`, with
    // its two close-up images in their parents.
    static std::shared_ptr<BattleFieldPKUIController> Create(eng::Transform* parent, BattleMode mode);

    void SetHeroManager(std::shared_ptr<PKHeroManager> manager) { heroManager = std::move(manager); }
    void SetChangeHeroCallBack(Callback heroEnter, Callback heroStartBattle, Callback onBattleTimeOut,
                               DefeatCallback heroDead, WinCallback setHeroWin, Callback showSplitScreen,
                               Callback hideSplitScreen, Callback updateCamera, Callback playArmy1Audio,
                               Callback playArmy2Audio);
    void SetSplitScreenUIAnimationParam(float leftIn, float leftOut, float rightIn, float rightOut);
    void SetHeroIconOnHeroEnter(CardFaction side, int position, int bid);
    void PauseBattleTime() { _timerRunning = false; }
    // A death of the bout: the killer wins, the victim is defeated.
    void OnBoutDeath(const ArmyDeadEvtParam& param);

    // The duel's start: change dialogs closed, the battle speed, the first bout's cloud.
    void OnBattleStart() override;

    struct SplitScreenParam {
        float leftIn = 0, leftOut = 0, rightIn = 0, rightOut = 0;
    };
    struct HeroIcon {
        CardFaction side;
        int position, bid;
    };
    SplitScreenParam splitScreenParam;
    std::vector<HeroIcon> heroIcons;
    std::shared_ptr<PKHeroManager> heroManager;
    eng::Ref<eng::SceneObject> LeftCameraRenderTexture, RightCameraRenderTexture;
    eng::Ref<eng::SceneObject> LeftCameraRenderTextureParent, RightCameraRenderTextureParent;
    // Bouts begun, the bout's time, its whole seconds left and whether it runs.
    int boutCount = 0;
    float boutTime = 0;
    int remaining = 0;
    int battleStartCount = 0;
    bool timerRunning() const { return _timerRunning; }
    bool over() const { return _over; }

protected:
    // Every frame while the battle runs: the timeline, the bout timer, the
    // camera; never the battle's own count-down.
    void OnUpdate(float deltaTime) override;

private:
    struct Step {
        float at;
        void (BattleFieldPKUIController::*run)();
    };
    void After(float delay, void (BattleFieldPKUIController::*run)());
    void BeginBout();
    void HeroEnter();
    void SlideIn();
    void SlideOut();
    void Army1Voice();
    void Army2Voice();
    void Decide();
    static void Fire(const Callback& callback) {
        if (callback) callback();
    }

    Callback _heroEnter, _heroStartBattle, _onBattleTimeOut, _showSplitScreen, _hideSplitScreen, _updateCamera,
        _playArmy1Audio, _playArmy2Audio;
    DefeatCallback _heroDead;
    WinCallback _setHeroWin;
    std::vector<Step> _steps;
    std::vector<int> _winList, _defeatList;
    float _clock = 0;
    float _boutLimit = 0;
    bool _timerRunning = false;
    bool _started = false;
    bool _over = false;
    bool _deathPending = false;
    std::shared_ptr<int> _busOwner;
};

class BattleFieldBO5UIController : public BattleFieldPKUIController {
    ZR_CLASS_NO_MEMBERS(BattleFieldBO5UIController, BattleFieldPKUIController, "BattleLogic.BattleFieldBO5UIController")

public:
    struct WinEffect {
        CardFaction winFaction;
        eng::Vec3 worldPos;
        int winCount;
    };
    void RemoveWinnerData(int bid) { removedWinners.push_back(bid); }
    void ShowWinEffect(CardFaction winFaction, eng::Vec3 worldPos, int winCount) {
        winEffects.push_back({winFaction, worldPos, winCount});
    }
    void ShowTieBreakEff() { ++tieBreakShown; }

    std::vector<int> removedWinners;
    std::vector<WinEffect> winEffects;
    int tieBreakShown = 0;
};

}  // namespace BattleLogic
