#pragma once
// A hero's blood bar over the battlefield: hit points, shield and a trailing
// lost part, the hero's name in its rarity's colours, its stars and a boss
// frame. Follows the hero while the battle is fighting.
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BillBoard.h"
#include "engine/anim_events.h"
#include "engine/ui/widgets.h"

class ZRTimer;

namespace BattleLogic {

class ArmyBaseModel;
class ArmyServiceLocator;

class HeroBloodBar : public BillBoard {
    ZR_CLASS(HeroBloodBar, BillBoard, "BattleLogic.HeroBloodBar")

public:
    static constexpr const char* kTemplate = "BuildOut/BattlePrefabs/HeroBloodBar";
    static constexpr const char* kFlashState = "ef_ui_xuetiaosj";
    static constexpr float View_Y_Offset = 30;
    static constexpr float kLostDelay = 0.5f;
    static constexpr eng::Vec3 _hidePos{0, 10000, 0};
    static constexpr eng::Vec3 kStartPos{0, -100, 0};

    // A bar for `army` under the field's hero bar panel; none without the
    // template (warned) or the hero.
    static std::shared_ptr<HeroBloodBar> Create(const std::shared_ptr<ArmyServiceLocator>& army, bool isBoss);
    // The name as the bar shows it: one or two characters get a blank after each.
    static std::string HeroName(const std::string& name);
    // The rarity row of the colour tables: 0 for a rarity outside 0 to 4.
    static int RarityRow(int rarity) { return rarity >= 0 && rarity <= 4 ? rarity : 0; }

    void Init(const std::shared_ptr<ArmyServiceLocator>& army);
    void Show() { _showBloodBar = true; }
    void Hide();
    void RefreshUI();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    bool isBoss = false;
    bool showBloodBar() const { return _showBloodBar; }
    int rarity() const { return _rarity; }
    const std::shared_ptr<ArmyBaseModel>& model() const { return _model; }

    eng::Ref<eng::SceneObject> Content;
    eng::Ref<eng::Image> imgHp;
    eng::Ref<eng::Image> imgLostHp;
    eng::Ref<eng::Image> imgShield;
    eng::Ref<eng::Text> txtHeroName;
    eng::Ref<eng::Animator> flashFX;
    std::vector<eng::Ref<eng::SceneObject>> imgStar;
    eng::Ref<eng::SceneObject> starParent;
    eng::Ref<eng::SceneObject> bossHpBg;
    std::vector<eng::Ref<eng::SceneObject>> effects;

    static const eng::Color32 textColor[5];
    static const eng::Color32 textOutLine[5];
    static const eng::Color32 textShadow[5];

private:
    void setHeroNameStyleAndStar();
    void SetFills();
    bool IsMine(int bid) const;
    void OnArmyDead(IParam* param);
    void AfterArmyDmg(IParam* param);
    void OnArmyRecover(IParam* param);
    void OnArmyShieldChanged(IParam* param);

    std::shared_ptr<ArmyBaseModel> _model;
    int _rarity = 0;
    bool _showBloodBar = true;
    std::shared_ptr<ZRTimer> _lostTimer;
    eng::tween::TweenPtr _lostTween;
};

}  // namespace BattleLogic
