#pragma once
// The skill icons of the battle HUD (one per own hero, and the battle-field
// and area skills); the deck dialogs the HUD's deck buttons open and the
// scheme arrows come with it from their own headers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleFieldUIController.h"
#include "battle/view/FormChangeCardDialog.h"
#include "battle/view/FormChangeGroupDialog.h"
#include "battle/view/SchemeArrowComp.h"
#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "ui/core/UIBase.h"

class CardGroupModel;
class CardHeroModel;
class IParam;
class SkillInfo;

namespace BattleLogic {

class ArmyServiceLocator;
class HeroServiceLocator;
class PawnServiceLocator;

// One own hero's icon: face, frame, stars, health, the active skill's
// cooldown, the ready effect, the dead and silenced marks and the AI scheme.
// A tap casts the skill while fighting.
class SkillIconCtrl : public HotBehaviour {
    ZR_CLASS(SkillIconCtrl, HotBehaviour, "BattleLogic.SkillIconCtrl")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/SkillIcon";
    static constexpr const char* kClickFxBG = "BuildOut/Art/EffectUI_q41/ef_ui_daznh_dj02.prefab";
    static constexpr const char* kClickFxFG = "BuildOut/Art/EffectUI_q41/ef_ui_daznh_dj01.prefab";
    static constexpr const char* kClickSound = "BuildOut/Sounds/UI/ui_button_skill.asset";

    // The icon under `ts` for the hero; none without the template (logged).
    static std::shared_ptr<SkillIconCtrl> Create(eng::Transform* ts, const std::shared_ptr<CardHeroModel>& cardDetail,
                                                 const std::shared_ptr<HeroServiceLocator>& hero);
    void Init(const std::shared_ptr<CardHeroModel>& cardDetail, const std::shared_ptr<HeroServiceLocator>& hero);
    // Called once, at the first clearing of the cooldown mask.
    void SetCDFinished(std::function<void()> callback) { CDFinished = std::move(callback); }
    void DoDestroy();

    void OnEnable();
    void OnDisable();
    void Update() override;

    void OnClickIssueSkill();
    void OnClickDown();
    void OnClickUp();
    // Before the fight, opens the scheme choice; a confirmed choice shows the
    // stored scheme and tells the corps.
    void OnClickScheme();
    void UpdateCDMask();
    void ProcessDeathUI();

    // The timer text of a remaining cooldown: whole seconds above 1, one
    // decimal up to 1, empty when over.
    static std::string CDText(float c);

    std::shared_ptr<HeroServiceLocator> hero() const { return _hero.lock(); }
    float CDTime() const { return _CDTime; }
    bool maskActive() const { return _isMaskActive; }
    bool readyShown() const { return fxReady; }

    eng::Ref<eng::Text> txtCDTimer;
    eng::Ref<eng::RawImage> rimgHero;
    eng::Ref<eng::Image> imgFrame, imgCDMask, imgHeroHP, imgScheme;
    eng::Ref<eng::SceneObject> btnHeroGO, deadIcon, muteIcon, CDMaskGo, schemeGO, fxReadyGO_BG, fxReadyGO_FG,
        fxClickCtrl_BG, fxClickCtrl_FG;
    std::vector<eng::Ref<eng::Image>> imgStars;
    std::function<void()> CDFinished;

private:
    void OnIssueSkill(IParam* param);
    void OnArmyDizziness(IParam* param);
    void OnArmySilence(IParam* param);
    void OnArmyDead(IParam* param);
    void OnTimeout(IParam* param);
    void OnFormRemoveCard(IParam* param);
    void OnFormRemoveGroup(IParam* param);
    void RefreshHp();
    void RefreshReady();
    void ShowScheme(int scheme);
    void OnSchemeConfirmed();
    int HeroBid() const;
    int CorpsBid() const;
    std::shared_ptr<SkillInfo> Skill() const;
    float ReducedCD() const;

    std::weak_ptr<HeroServiceLocator> _hero;
    std::shared_ptr<CardGroupModel> _group;
    std::shared_ptr<CardHeroModel> _card;
    std::weak_ptr<SkillInfo> _skill;
    float _CDTime = 0;
    bool isPlayingClickFX = false;
    bool _isMaskActive = false;
    bool fxReady = false;
    bool _hasClickDown = false;
    float _pressTimer = 0;
    bool _isShowSkillDetail = false;
    bool _listening = false;
};

// A battle-field skill in the global row: a tap shows its name and description.
class BattleFieldSkillIconCtrl : public HotBehaviour {
    ZR_CLASS(BattleFieldSkillIconCtrl, HotBehaviour, "BattleLogic.BattleFieldSkillIconCtrl")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/BattleFieldSkillIcon.prefab";
    static std::shared_ptr<BattleFieldSkillIconCtrl> GetIcon(eng::Transform* parent);
    void Init(const std::shared_ptr<SkillInfo>& info);
    void OnClick();

    eng::Ref<eng::RawImage> Icon;
    std::string _name, _desc;
};

// The area buff's icon in the global row.
class BattleFieldAreaSkillIconCtrl : public UIBase {
    ZR_CLASS(BattleFieldAreaSkillIconCtrl, UIBase, "BattleLogic.BattleFieldAreaSkillIconCtrl")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/BattleFieldAreaSkillIcon.prefab";
    static std::shared_ptr<BattleFieldAreaSkillIconCtrl> GetIcon(eng::Transform* parent);
    void Init();
    void OnClick();
    // The map the icon names: the map dialog's current one, or "195".
    static std::string MapId();

    eng::Ref<eng::Image> areaImg;
    eng::Ref<eng::Button> btn;
};

}  // namespace BattleLogic
