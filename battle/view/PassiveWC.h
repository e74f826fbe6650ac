#pragma once
// A hero's passive-skill banner: the names of its passive skills that show a
// war cry, one after another over the hero in side colours, each for at
// least `interval` and at most `duration` seconds. Kept by the battle's skill
// registry.
#include <deque>
#include <memory>
#include <string>

#include "battle/view/BillBoard.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"

class Gradient;

namespace BattleLogic {

class ArmyBaseModel;

class PassiveWC : public BillBoard {
    ZR_CLASS(PassiveWC, BillBoard, "BattleLogic.PassiveWC")

public:
    static constexpr const char* kTemplate = "BuildOut/BattlePrefabs/PassiveWC";
    static constexpr float View_Y_Offset = 90;

    static const eng::Color32 RedGradientTopColor, RedGradientBtmCOlor, RedShadowColor, RedOutlineColor;
    static const eng::Color32 BlueGradientTopColor, BlueGradientBtmCOlor, BlueShadowColor, BlueOutlineColor;

    // The banner of a new child of the template under the skill-tip panel;
    // none without the template (warned).
    static std::shared_ptr<PassiveWC> Create(ArmyBaseModel& hero);

    void Init(ArmyBaseModel& hero);
    // Queues a skill's name.
    void Show(const std::string& skName) { _queSkName.push_back(skName); }
    void Update() override;
    void OnDestroy() { _queSkName.clear(); }

    float alpha() const { return _group ? _group->alpha : 0.f; }
    size_t queued() const { return _queSkName.size(); }

    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::Text> txtSkillName;
    eng::Ref<Gradient> txtGradient;
    eng::Ref<eng::Shadow> txtShadow;
    eng::Ref<eng::Outline> txtOutline;
    float interval = 1.0f;
    float duration = 2.0f;

private:
    void SetAlpha(float a) {
        if (_group) _group->alpha = a;
    }

    eng::Ref<eng::CanvasGroup> _group;
    std::deque<std::string> _queSkName;
    float _showTimer = 0;
    bool _readyShow = false;
};

}  // namespace BattleLogic
