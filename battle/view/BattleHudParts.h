#pragma once
// Parts of the battle HUD the mode field controllers and the formation grid
// reach. Least forms (marked), until the battle presentation issue builds the
// HUD: the card dialog records the cards taken back, a skill icon keeps its
// hero and its cooldown-finished callback, the scheme arrow an object under the logic
// components, and the world-boss HUD keeps the boss bid and its awards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BattleFieldUIController.h"
#include "engine/json.h"
#include "engine/scene.h"

namespace BattleLogic {

class HeroServiceLocator;
class PawnServiceLocator;

class FormChangeCardDialog {
public:
    // Takes the hero's corps off the field. Least form: recorded.
    void RemoveFormCard(const std::string& pcid) { removedCards.push_back(pcid); }
    std::vector<std::string> removedCards;
};

class SkillIconCtrl {
public:
    // An icon of the hero in the HUD's skill-icon area.
    static std::shared_ptr<SkillIconCtrl> Create(BattleFieldUIController& hud, const std::shared_ptr<HeroServiceLocator>& hero);
    // The cooldown has finished: the callback, when one is set.
    void OnCDFinished() const {
        if (onCDFinished) onCDFinished();
    }
    std::weak_ptr<HeroServiceLocator> hero;
    std::function<void()> onCDFinished;
};

class SchemeArrowComp {
public:
    static std::shared_ptr<SchemeArrowComp> Create(eng::Transform* parent);
    eng::Ref<eng::SceneObject> gameObject;
};

class BattleFieldWorldBossUIController : public BattleFieldUIController {
public:
    void SetBossBid(int bid) { bossBid = bid; }
    // "boxCount", "damageArr", "awardArr", "boxIconArr", "boxMoneyArr", "totalDamage".
    eng::Json GetAwardsInfo() const { return awards; }

    int bossBid = 0;
    eng::Json awards = {{"boxCount", 0},
                        {"damageArr", eng::Json::array()},
                        {"awardArr", eng::Json::array()},
                        {"boxIconArr", eng::Json::array()},
                        {"boxMoneyArr", eng::Json::array()},
                        {"totalDamage", 0}};
};

}  // namespace BattleLogic
