/*
 * Waits one frame, then loads the field prefab and places a named instance, or ends quietly
 * without one.
 */
#include "battle/setup/InitBattle.h"

#include "data/ZRResources.h"
#include "engine/scene.h"

eng::Routine InitBattle::Load() {
    co_await eng::next_frame();
    eng::Ref<eng::SceneObject> prefab = ZRResources::Load<eng::SceneObject>(kPath);
    if (!prefab) co_return;
    eng::Ref<eng::SceneObject> field = eng::instantiate(*prefab);
    field->set_name("BattleField");
}
