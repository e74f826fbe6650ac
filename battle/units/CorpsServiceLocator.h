#pragma once
// A corps (a hero and its pawns): the script on the corps object that holds
// its parts and drives them, once loaded, each frame: the model every frame,
// the AI, the skill handler and the controller on the first driven frame and
// then every 5th frame with the time summed since they last ran.
#include <memory>
#include <string>
#include <vector>

#include "battle/units/CorpsController.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsView.h"
#include "battle/units/IArmyFactoryProduct.h"
#include "framework/HotBehaviour.h"

namespace BattleLogic {

class CorpBaseAI;
class SkillController;
class SkillHandler;

class CorpsServiceLocator : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(CorpsServiceLocator, HotBehaviour, "BattleLogic.CorpsServiceLocator")

public:
    // Present: set and its corps object not destroyed (a formation edit destroys corps).
    static bool Present(const std::shared_ptr<CorpsServiceLocator>& corps) { return corps && corps->gameObject; }

    std::shared_ptr<CorpsModel> model = std::make_shared<CorpsModel>();
    std::shared_ptr<CorpsController> controller = std::make_shared<CorpsController>();
    std::shared_ptr<CorpBaseAI> AI;
    std::shared_ptr<CorpsView> view;
    std::shared_ptr<SkillHandler> skillHandler;
    std::shared_ptr<SkillController> skillController;

    // From here on the per-frame drive runs.
    void LoadArmyFinish() { updateStart = true; }
    bool updateStart = false;

    void Update() override;
    // The model, skill handler and skill controller hear of it; the
    // controller, view and AI do not.
    void OnDestroy();

private:
    // Time summed for the AI, skill handler and controller since they last ran.
    float dt2 = 0;
    // The next driven frame is the first.
    bool dtFirst = true;
};

}  // namespace BattleLogic
