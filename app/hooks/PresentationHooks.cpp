/*
 * Tells the presentation layer whether an object belongs to a hero unit and which camera draws the
 * UI.
 */
#include "app/hooks/PresentationHooks.h"

#include "battle/units/ArmyServiceLocator.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/PresentationHooks.h"
#include "ui/core/UIRoot.h"

void RegisterPresentationHooks() {
    auto& hooks = PresentationHooks::inst();
    // Any child object of a unit will do, as the locator is searched for up the parents. No
    // locator or no model means false.
    hooks.isHeroUnit.Set([](eng::SceneObject& object) {
        auto locator = HotGameObjectExt::GetHotComponentInParent<BattleLogic::ArmyServiceLocator>(object);
        return locator && locator->model() && locator->model()->CardType == CardType::Hero;
    });
    hooks.uiCamera.Set([]() -> eng::Camera* {
        auto root = UIRootCtrl::inst();
        return root ? root->defaultCamera.get() : nullptr;
    });
}
