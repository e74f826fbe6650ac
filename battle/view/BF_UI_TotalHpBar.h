#pragma once
// One side's summed hero health in the battle HUD, refreshed every frame: the
// own side fills left to right in blue, the opponent right to left in red.
// The first point of damage switches the bar to its damaged look for good.
#include <memory>
#include <vector>

#include "cards/CardFaction.h"
#include "data/CardTypes.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class ArmyServiceLocator;

class BF_UI_TotalHpBar : public HotBehaviour {
    ZR_CLASS(BF_UI_TotalHpBar, HotBehaviour, "BattleLogic.BF_UI_TotalHpBar")

public:
    static constexpr const char* kPath = "BuildOut/BattlePrefabs/BF_UI_TotalHpBar";
    static constexpr const char* kAtlas = "UIBattleAtlas";

    // The bar under `parent` at zero position and size with unit scale; none
    // without the template (logged).
    static std::shared_ptr<BF_UI_TotalHpBar> Create(eng::Transform* parent, CardFaction faction);
    void Init(CardFaction faction);
    // Stops the refresh; the bar keeps what it shows.
    void CloseUpdate() { hasInit = false; }
    void Update() override;

    CardFaction faction() const { return _faction; }
    bool refreshing() const { return hasInit; }
    bool damaged() const { return hasChangeImg; }

    eng::Ref<eng::Image> ImgFill;
    eng::Ref<eng::Slider> UISlider;

private:
    void SetLook(bool damagedLook);

    CardFaction _faction = CardFaction::Army1;
    bool hasInit = false;
    bool hasChangeImg = false;
    // Held weakly: the bar outlives no unit.
    std::vector<std::weak_ptr<ArmyServiceLocator>> _lstHeros;
};

}  // namespace BattleLogic
