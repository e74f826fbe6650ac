#pragma once
// The battle HUD as the battle engine reaches it. Stand-in (marked), until the
// battle presentation issue builds the HUD: `Create` makes an empty object
// named by the mode's template, `OnBattleStart` prepares and starts the units,
// the count-down calls the time-out at 0 (driven by the field controller's
// frame), and the battle speeds asked for are recorded and applied.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleMode.h"
#include "engine/scene.h"

namespace BattleLogic {

class FormChangeCardDialog;
class SkillIconCtrl;

class BattleFieldUIController {
public:
    virtual ~BattleFieldUIController() = default;
    // The HUD of the mode under `parent`.
    static std::shared_ptr<BattleFieldUIController> Create(eng::Transform* parent, BattleMode mode);
    static std::string TemplatePath(BattleMode mode);

    // Recorded; raises COMMAND_SET_TIME_SCALE with the speed as the time scale.
    void ExecuteSetBattleSpeed(int speed);
    // Prepares every unit and starts their AI.
    void OnBattleStart();
    // While the field is fighting: the limit of the mode less the fight's
    // seconds; at 0 or less, the field's time-out.
    void OnUpdate();
    void DestorySelf();

    // The in-battle card dialog while it is open (none otherwise).
    std::shared_ptr<FormChangeCardDialog> formChangeCard;
    // The skill-icon area.
    std::vector<std::shared_ptr<SkillIconCtrl>> skillIcons;
    std::vector<int> battleSpeeds;
    // Automatic casting of the main player's active skills (off: tap the icon).
    bool IsAutoSkill = false;
    BattleMode mode = BattleMode::None;
    int remaining = 0;
    int battleStartCount = 0;
    bool destroyed = false;
    eng::Ref<eng::SceneObject> gameObject;
};

}  // namespace BattleLogic
