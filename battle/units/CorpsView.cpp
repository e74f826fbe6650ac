/*
 * Shows a corps' effects with pooled instances, parented to the corps object or to its members'
 * foot anchors. OnCorpsLoadFinish hands over the object, its transform and the model; until then
 * the create calls show nothing. The push marker stays until it is recycled, while the morale
 * effects go back to the pool on a timer.
 */
#include "battle/units/CorpsView.h"

#include <string>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/PooledFx.h"

namespace BattleLogic {

void CorpsView::OnCorpsLoadFinish(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (!corps) return;
    gameObject = corps->gameObject;
    transform = corps->gameObject ? &corps->gameObject->transform() : nullptr;
    model = corps->model;
}

void CorpsView::CreatePushFX() {
    // A marker already shown goes back first: one marker per corps.
    RecyclePushFX();
    if (!gameObject) return;
    pushFX = PooledFx(kPushFx);
    eng::SceneObject* fx = pushFX.get();
    if (!fx) return;
    fx->set_name(std::string("ef_forward:") + gameObject->name());
    PlaceFxUnder(*fx, transform.get(), {0, 0, 0}, fx->transform().local_scale());
}

void CorpsView::RecyclePushFX() {
    if (pushFX) ObjectPoolManager::DestroyPooled(pushFX);
    pushFX = {};
}

void CorpsView::CreateMoralUpFX() {
    if (!model || model->AlivePawnCount <= 0 || !model->HeroAlive()) return;
    CreateMoraleTip(kMoralUpFx, kMoralUpTip);
}

void CorpsView::CreateMoralDownFX() {
    // The flag is set before the effects are made and is not cleared here, so a later call does
    // nothing.
    if (!model || model->AlivePawnCount <= 0 || hasCreateMoralDown) return;
    hasCreateMoralDown = true;
    CreateMoraleTip(kMoralDownFx, kMoralDownTip);
}

void CorpsView::CreateMoraleTip(const char* fxPath, const char* tipPath) {
    // The tip needs only the transform and the foot effects only the model, so each is checked on
    // its own.
    if (transform) {
        if (auto tip = PooledFx(tipPath)) {
            PlaceFxUnder(*tip, transform.get(), {0, 30, 0}, {5, 5, 5});
            ObjectPoolManager::DestroyPooled(tip, kTipLife);
        }
    }
    if (!model) return;
    auto atFeet = [fxPath](ArmyServiceLocator& unit) {
        ArmyBaseModel* m = unit.model();
        eng::Transform* foot = m ? m->BuffFootAnchor() : nullptr;
        // A member without a foot anchor is left out and the others still get the effect.
        if (!foot) return;
        if (auto fx = PooledFx(fxPath)) {
            PlaceFxUnder(*fx, foot, {0, 0, 0}, {1, 1, 1});
            ObjectPoolManager::DestroyPooled(fx, kTipLife);
        }
    };
    for (const auto& pawn : model->pawns)
        if (pawn && pawn->gameObject) atFeet(*pawn);
    if (model->HeroAlive()) atFeet(*model->hero);
}

}  // namespace BattleLogic
