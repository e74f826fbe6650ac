/*
 * Builds a formation cell in two steps: CreateForm makes the object under its parent and attaches
 * the component, then Init gives it index, name, size and touch box. SetColliderEnabled has no
 * effect until Init has stored the box, and ShowHalo has none on a cell without a halo.
 */
#include "battle/units/FormationGrid.h"

#include "battle/core/BFUtils.h"
#include "data/ZRResources.h"
#include "framework/HotGameObjectExt.h"

namespace BattleLogic {

std::shared_ptr<FormationGrid> FormationGrid::CreateForm(const std::string& prefab, eng::Transform& parent) {
    eng::Ref<eng::SceneObject> go;
    // The template is tried only once the resources are initialised. Before that, or when it
    // yields nothing, the bare object below stands in.
    if (ZRResources::inited()) go = BFUtils::LoadAndInstantiate(prefab, true);
    if (!go) go = eng::Ref<eng::SceneObject>(eng::SceneObject::create("FormationGrid"));
    go->transform().set_parent(&parent, false);
    return HotGameObjectExt::AddHotComponent<FormationGrid>(*go);
}

std::string FormationGrid::NameOf(int formIndex) {
    return "FormationGrid(" + std::to_string(formIndex) + "," + std::to_string(formIndex) + ")";
}

void FormationGrid::Init(int formIndex, eng::Vec2 size) {
    FormIndex = formIndex;
    gameObject->set_name(NameOf(formIndex));
    transform->set_local_scale({size.x, size.y, 0});
    if (!Halo)
        if (eng::Transform* halo = transform->find("Halo")) Halo = eng::Ref<eng::SceneObject>(halo->owner());
    auto& box = gameObject->add<eng::BoxCollider>();
    box.center = {};
    _pointerCollider = eng::Ref<eng::BoxCollider>(&box);
    ShowHalo(false);
}

void FormationGrid::ShowHalo(bool show) {
    if (Halo) Halo->set_active(show);
}

void FormationGrid::SetColliderEnabled(bool enabled) {
    if (_pointerCollider) _pointerCollider->enabled = enabled;
}

}  // namespace BattleLogic
