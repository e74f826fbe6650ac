#pragma once
// The battle's heads-up layer: both players, the timer, the start and retreat
// buttons, automatic casting and speed, the deck buttons, the skill rows and
// the two total-HP bars. It owns the presentation side of the fight's start
// (the reveal after the camera's preparation, the slides, the call that lets
// the armies fight) and counts the battle time down.
//
// The mode's template decides the class: the duel, best-of-five and
// world-boss templates carry their derived HUD script. Derived HUDs replace
// any of the virtual steps below (a replacement may run the base first); the
// base subscribes the virtual bus listeners once, so an override hears them
// without subscribing again. The template fields are theirs to slide.
#include <memory>
#include <string>

#include "framework/BattleMode.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "ui/core/UIBase.h"

class CardGroupModel;
class IParam;
class ZRTimer;

namespace BattleLogic {

class FormChangeCardDialog;
class FormChangeGroupDialog;
class BF_UI_TotalHpBar;

class BattleFieldUIController : public UIBase {
    ZR_CLASS(BattleFieldUIController, UIBase, "BattleLogic.BattleFieldUIController")

public:
    static constexpr const char* kStartEffect = "BuildOut/Art/EffectUI_q41/ef_ui_kaizhan.prefab";
    static constexpr const char* kCloseFormReddot = "main.logic_expedition.on_closeFormReddot";
    static constexpr const char* kGuidancePoint = "BattleFieldUI";
    static constexpr const char* kStartGuidancePoint = "StarBattle";
    static constexpr const char* kAutoFightKey = "isAutoFight";
    static constexpr const char* kTimeScaleKey = "battleTimeScale";
    static constexpr float kSlideTime = 1.0f;
    static constexpr float kStartEffectTime = 5.0f;

    BattleFieldUIController();
    ~BattleFieldUIController() override;

    // The mode's template ("BuildOut/BattlePrefabs/BattleFieldUI.prefab" and the three duel/boss ones).
    static std::string TemplatePath(BattleMode mode);
    // The mode's template under `parent` with the HUD script it carries (a
    // base HUD when it carries none), Init already run. Without the template
    // (logged) an empty object of the template's name carries the mode's class.
    static std::shared_ptr<BattleFieldUIController> Create(eng::Transform* parent, BattleMode mode);
    // Closes an open change-hero dialog and destroys the HUD.
    void DestorySelf();

    void OnEnable();
    void OnDisable();

    // The virtual steps the derived HUDs may replace.
    virtual void Init();
    virtual void OnEnterBattle(IParam* param);
    virtual void OnSomeoneDead(IParam* param);
    virtual void CountDownBattleTime();
    virtual void OnBattleFinish(IParam* param);
    virtual void OnBattleStart();
    virtual void PlayPrepareAnim();

    void SetAutoFightState(bool isAuto);
    // Run on every client when the speed command arrives.
    void ExecuteSetBattleSpeed(int scale);
    void PlayStartBattleEffect();
    void setBossBg(const std::shared_ptr<CardGroupModel>& enemyGroup);
    void PlayFlickAnim();

    // Button handlers of the template.
    void OnClickStartBattle();
    void OnClickRetreat();
    void OnClickSwitchAutoSkill();
    void OnClickSwitchFightSpeed();
    void OnClickTestSpeedUp();
    void OnClickChangeHero();
    void OnClickChangeGroup();
    // Close callbacks of the deck dialogs.
    void OnCloseCardDialog();
    void OnCloseGroupDialog();

    void OnPingChanged(IParam* param);
    void OnCamPrepareAnimEnd(IParam* param);
    void OnChangeFormHero(IParam* param);
    void OnFormAddGroup(IParam* param);

    // The battle length in seconds; 0 before Init or when the configuration has none.
    float totleBattleTime() const { return _totleBattleTime; }
    bool hasBattleTime() const { return _hasBattleTime; }
    int fightSpeed() const { return _fightSpeed; }
    bool timeScaleEnabel() const { return _timeScaleEnabel; }
    // The parent of the hero skill icons (the HUD itself without the template's row).
    eng::Transform* SkillIconParent() const;
    const std::shared_ptr<BF_UI_TotalHpBar>& localHpBar() const { return _localHpBar; }
    const std::shared_ptr<BF_UI_TotalHpBar>& opponentHpBar() const { return _opponentHpBar; }

    // Template fields, in the template's order.
    eng::Ref<eng::Text> lbFps, txtPing, TxtFightTime;
    eng::Ref<eng::Image> ImgFightSpeed;
    eng::Ref<eng::Text> TextAuto;
    eng::Ref<eng::SceneObject> StartBattleBtn, RetreatBtn, AutoSkillBtn, FightSpeedBtn, WaitTipGO, goGlobalSkill,
        goSkillIcon, goLocalInfo, goOpponentInfo, goTopMid, goBtnChangeHero, goBtnChangeGroup, goBtnAuto, goBtnSpeed,
        goFormHeroReddot, blueCampSkillParent, redCampSkillParent;
    eng::Ref<eng::Text> _txtLocalPlayerName, _txtOpponentPlayerName;
    eng::Ref<eng::RawImage> LocalPlayerFace, OpponentPlayerFace;
    eng::Ref<eng::SceneObject> _localCorpsTipsAnchorTransform, _opponentCorpsTipsAnchorTransform;
    // The kill banner's object; its script comes with the kill banner.
    eng::Ref<eng::SceneObject> killTips;
    eng::Ref<eng::Text> txtBlueCampFight, txtRedCampFight;
    eng::Ref<eng::SceneObject> bossHeadBg, imageLeft, imageRight, GO_ChangeHeroEff, GO_ChangeGroupEff, GO_AutoEff,
        GO_SpeedEff;
    eng::Ref<eng::SceneObject> rotateImg;
    eng::Ref<eng::Image> imgFlick;

    // The deck dialogs last opened (run time).
    std::shared_ptr<FormChangeCardDialog> formChangeCard;
    std::shared_ptr<FormChangeGroupDialog> formChangeGroup;
    // Automatic casting of the local player's active skills.
    bool IsAutoSkill = false;
    std::string maskId;
    bool openFlag = false;
    bool showFormReddot = false;
    bool changeHeroCardIsOpen = false;
    bool changeHeroGroupIsOpen = false;
    // DestorySelf ran (the field controller asks before destroying twice).
    bool destroyed = false;

    static constexpr eng::Color flickColor{1, 1, 1, 0.85f};

protected:
    void OnUpdate(float deltaTime) override;
    void RefreshFPS();
    std::shared_ptr<const void> Owner();
    BattleMode Mode() const;
    // Slides an object's anchored position on one axis in `time`.
    static void SlideX(const eng::Ref<eng::SceneObject>& go, float x, bool bounce);
    static void SlideY(const eng::Ref<eng::SceneObject>& go, float y, bool bounce);
    void RevealStartButton();
    void AddCampItems(const std::shared_ptr<CardGroupModel>& group, const eng::Ref<eng::SceneObject>& parent);
    void RefreshFormReddot();
    int LocalHeroCount() const;
    void CloseDeckDialogs();
    void ClearFormation();
    void PlayLockedEffects();

    eng::Ref<eng::LayoutRect> _rectTransform;
    float _totleBattleTime = 0;
    bool _hasBattleTime = false;
    float updateInterval = 0.5f;
    double lastInterval = 0;
    int frames = 0;
    float fps = 0;
    int _fightSpeed = 1;
    bool _timeScaleEnabel = false;
    bool _listening = false;
    std::shared_ptr<ZRTimer> _revealTimer;
    std::shared_ptr<BF_UI_TotalHpBar> _localHpBar, _opponentHpBar;
};

}  // namespace BattleLogic
