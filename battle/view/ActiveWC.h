#pragma once
// A hero's war-cry banner: the name of its active skill beside its head
// picture in side colours, over the hero, shown for 1 s each time the skill
// is cast. Kept by the battle's skill registry.
#include <memory>

#include "battle/view/BillBoard.h"
#include "engine/ui/widgets.h"

namespace BattleLogic {

class ArmyBaseModel;

class ActiveWC : public BillBoard {
    ZR_CLASS(ActiveWC, BillBoard, "BattleLogic.ActiveWC")

public:
    static constexpr const char* kTemplate = "BuildOut/BattlePrefabs/ActiveWC";
    static constexpr float View_Y_Offset = 100;
    static constexpr float kShowTime = 1;

    // The banner of a copy of the template under the skill-tip panel; none
    // without the template, its script (an error) or a skill of the hero.
    static std::shared_ptr<ActiveWC> Create(ArmyBaseModel& hero);

    void Init(ArmyBaseModel& hero);
    void Show();
    void Update() override;

    eng::Ref<eng::SceneObject> content;
    eng::Ref<eng::Text> txtSkName;
    eng::Ref<eng::Image> imgBGFrame;
    eng::Ref<eng::Image> imgHeadFrame;
    eng::Ref<eng::RawImage> riHeroHead;
    eng::Color RedTxtColor{219.f / 255.f, 58.f / 255.f, 101.f / 255.f, 1};
    eng::Color BlueTxtColor{65.f / 255.f, 120.f / 255.f, 174.f / 255.f, 1};
};

}  // namespace BattleLogic
