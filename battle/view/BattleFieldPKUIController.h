#pragma once
// The duel HUDs. The hero-duel HUD decides when each step of a bout change
// happens (clouds, hero entry, split-screen close-ups, bout start, bout timer,
// bout end) and calls the duel field back through ten callbacks; it keeps the
// bout timer and which hero fights for each side. The best-of-five HUD adds a
// row of win icons a side, the win's flight to its icon and the tie-break.
// Every wait runs on scaled battle time and ends with the HUD.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleFieldUIController.h"
#include "cards/CardFaction.h"
#include "engine/math.h"

namespace eng {
class Animator;
class ParticleSystem;
}  // namespace eng

namespace BattleLogic {

class PKHeroManager;

class BattleFieldPKUIController : public BattleFieldUIController {
    ZR_CLASS(BattleFieldPKUIController, BattleFieldUIController, "BattleLogic.BattleFieldPKUIController")

public:
    using Callback = std::function<void()>;
    using CallBackOnHeroDead = std::function<bool(const std::vector<int>&)>;
    using WinCallback = std::function<void(const std::vector<int>&)>;

    static constexpr const char* kGuidancePoint = "BattleFieldPKUI";
    static constexpr const char* kCloudEnter = "Enter";
    static constexpr const char* kCloudQuit = "Quit";
    static constexpr float kHeroEnterDelay = 1.0f;
    static constexpr float kRefereeDelay = 1.5f;
    static constexpr float kFirstArmy1Voice = 3.5f;
    static constexpr float kFirstArmy2Voice = 5.5f;
    static constexpr float kNextArmy2Voice = 3.0f;
    static constexpr float kViewSlideTime = 0.3f;
    static constexpr float kViewsShownTime = 2.0f;
    static constexpr float kDeathWait = 0.5f;
    static constexpr float kNextBoutDelay = 3.0f;

    // The mode's template with the duel HUD it carries, Init already run.
    // Without the template (logged) a bare object carries the mode's class
    // and the parts the duel field and the bouts use.
    static std::shared_ptr<BattleFieldPKUIController> Create(eng::Transform* parent, BattleMode mode);

    void Init() override;
    void OnEnterBattle(IParam* param) override;
    // The battle HUD's kill tip, then the victim's side leaves the bout; the
    // first death of a bout starts the bout change.
    void OnSomeoneDead(IParam* param) override;
    // The bout timer.
    void CountDownBattleTime() override;
    // The fight begins after the formation phase: dialogs closed, the deck
    // saved, the battle speed asked for and the first cloud transition.
    void OnBattleStart() override;
    void PlayPrepareAnim() override;

    void SetHeroManager(std::shared_ptr<PKHeroManager> heroManager) { _heroManager = std::move(heroManager); }
    void SetSplitScreenUIAnimationParam(float leftInX, float leftOutX, float rightInX, float rightOutX);
    void SetChangeHeroCallBack(Callback heroEnterCallBack, Callback heroStartBattleCallBack, Callback onBattleTimeOut,
                               CallBackOnHeroDead heroDeadCallBack, WinCallback setHeroWinCallBack,
                               Callback showSplitScreen, Callback hdieSplitScreen, Callback updateCamerraPos,
                               Callback playArmy1Audio, Callback playArmy2Audio);
    void SetHeroIconOnHeroEnter(CardFaction cardFaction, int idx, int bid);
    void PauseBattleTime() { _isPauseBattleTime = true; }

    // Read by the field and the tests.
    bool timerRunning() const { return !_isPauseBattleTime; }
    float pkTimeCount() const { return _pkTimeCount; }
    // Transitions begun (the first one is bout 1).
    int boutCount() const { return _boutCount; }
    bool boutChangeRunning() const { return _armyDeadRunning; }
    // The decided duel: no further transition.
    bool over() const { return _over; }
    // The side's current position index, or 0; the side of a current hero.
    int CurrentHeroIdx(CardFaction side) const;
    CardFaction SideOfCurrentHero(int bid) const;
    struct SplitScreenParam {
        float leftIn = 0, leftOut = 0, rightIn = 0, rightOut = 0;
    };
    SplitScreenParam splitScreenParam() const { return {_leftInX, _leftOutX, _rightInX, _rightOutX}; }

    // Template fields.
    eng::Ref<eng::Animator> CloudAnimator;
    eng::Ref<eng::SceneObject> LeftCameraRenderTextureParent, RightCameraRenderTextureParent;
    eng::Ref<eng::SceneObject> LeftCameraRenderTexture, RightCameraRenderTexture;
    // The tutorial's loading mask of this HUD, apart from the battle HUD's.
    std::string pkMaskId;

protected:
    void OnUpdate(float deltaTime) override;
    // After `delay` scaled seconds, while this HUD lives.
    void After(float delay, std::function<void()> step);
    void PlayCloud(const char* state);

    std::map<CardFaction, int> _currentHeroIdx;
    std::map<int, CardFaction> _currentHeroBid;
    std::shared_ptr<PKHeroManager> _heroManager;

private:
    void PlayCloudAnimationOnBattleStart();
    void PlayCloudAnimation();
    void PlayTransition(bool first);
    void HeroesEnter();
    void OnCamAnimationEnd();
    void UIEnter();
    void BattleRelStart();
    void YielOnArmyDead();
    void SetPosBeforeBattle();

    Callback _heroEnterBattle, _heroStartBattle, _onBattleTimeOut, _showSplitScreen, _hideSplitScreen, _updateCamera,
        _playArmy1Audio, _playArmy2Audio;
    WinCallback _setHeroOnWin;
    CallBackOnHeroDead _setHeroOnDead;
    float _leftInX = 0, _leftOutX = 0, _rightInX = 0, _rightOutX = 0;
    bool _armyDeadRunning = false;
    std::vector<int> _winBidList, _defeatBidList;
    float _pkTimeCount = 0;
    bool _isPauseBattleTime = false;
    int _boutCount = 0;
    bool _over = false;
};

class BattleFieldBO5UIController : public BattleFieldPKUIController {
    ZR_CLASS(BattleFieldBO5UIController, BattleFieldPKUIController, "BattleLogic.BattleFieldBO5UIController")

public:
    static constexpr const char* kFlyEffect = "BuildOut/Art/EffectUI_q41/ef_ui_danttw.prefab";
    static constexpr const char* kLightEffect = "BuildOut/Art/EffectUI_q41/ef_ui_dantfg.prefab";
    static constexpr const char* kTieBreakEffect = "BuildOut/Art/EffectUI_q41/ef_ui_juesjdjs.prefab";
    static constexpr float kFlightTime = 1.0f;
    static constexpr float kGrowTime = 1.0f;

    void Init() override;
    // Forgets a hero that leaves the field without a death: the last bout's winner.
    void RemoveWinnerData(int bid);
    // The win flies from the fallen hero's place to the winner's icon number
    // `winCount`; a count outside the icons is logged and flies nowhere.
    void ShowWinEffect(CardFaction winFaction, eng::Vec3 worldPos, int winCount);
    // A new tie-break effect as the first child of the top middle.
    void ShowTieBreakEff();

    const std::vector<eng::Ref<eng::LayoutRect>>& WinIcons(CardFaction side) const;
    const eng::Ref<eng::SceneObject>& flyEffect() const { return _flyEffect; }

    eng::Ref<eng::SceneObject> Army1WinIconParent, Army2WinIconParent;
    eng::Vec2 _iconSize{71, 22};

private:
    eng::Vec2 LocalPointOf(eng::Vec3 worldPos) const;
    void OnWinArrived(eng::Ref<eng::LayoutRect> icon, eng::Vec3 target);

    eng::Ref<eng::SceneObject> _flyEffect;
    eng::Ref<eng::SceneObject> _lightEffectObject;
    eng::ParticleSystem* _lightEffect = nullptr;
    std::map<CardFaction, std::vector<eng::Ref<eng::LayoutRect>>> _armyWinIcon;
};

}  // namespace BattleLogic
