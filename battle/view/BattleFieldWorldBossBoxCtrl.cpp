/*
 * Flies an award box in a straight line to its resting slot and stops there. Init fixes the target
 * and direction, loads the picture, makes sure there is a collider and raises _isFly. Update then
 * moves the box each frame until it lands and clears the flag. Taps are not handled here, so
 * OnClick stays empty.
 */
#include "battle/view/BattleFieldWorldBossBoxCtrl.h"

#include "battle/core/BattleFieldController.h"
#include "data/ZRResourcesHelper.h"
#include "engine/ui/rect.h"

namespace BattleLogic {

void BattleFieldWorldBossBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<BattleFieldWorldBossBoxCtrl>& c) {
    c.field("SelfBoxCollider", &BattleFieldWorldBossBoxCtrl::SelfBoxCollider);
    c.field("BoxImg", &BattleFieldWorldBossBoxCtrl::BoxImg);
    c.method("OnClick", &BattleFieldWorldBossBoxCtrl::OnClick);
}

void BattleFieldWorldBossBoxCtrl::Init(int index, eng::Vec3 target, const std::string& boxName) {
    _index = index;
    _flyTarget = target;
    // The direction is computed once from the current position, so the box must be placed before
    // Init runs.
    if (transform) forward = (target - transform->position()).normalized();
    auto field = BattleFieldController::inst();
    _BFCamera = field && field->BattleCamera() ? eng::Ref<eng::Camera>(field->BattleCamera()) : eng::Ref<eng::Camera>();
    if (BoxImg) ZRResourcesHelper::LoadSpriteToImage(BoxImg.get(), kAtlas, boxName);
    if (!SelfBoxCollider && gameObject) {
        auto* own = gameObject->get<eng::BoxCollider>();
        if (!own) {
            own = &gameObject->add<eng::BoxCollider>();
            if (auto* rect = gameObject->get<eng::LayoutRect>()) own->size = {rect->size_delta().x, rect->size_delta().y, 1};
        }
        SelfBoxCollider = eng::Ref<eng::BoxCollider>(own);
    }
    _isFly = true;
}

void BattleFieldWorldBossBoxCtrl::OnClick() {}

void BattleFieldWorldBossBoxCtrl::Update() {
    if (!_isFly || !transform) return;
    const eng::Vec3 step = forward * (deltaTime * kFlySpeed);
    const eng::Vec3 rest = _flyTarget - transform->position();
    const float stepSq = step.x * step.x + step.y * step.y + step.z * step.z;
    // Squared lengths avoid a square root. With a deltaTime of 0.02 the step is 2 units; with 1.5
    // left, 2.25 <= 4 holds and the box snaps to the target instead of overshooting.
    if (rest.x * rest.x + rest.y * rest.y + rest.z * rest.z <= stepSq) {
        transform->set_position(_flyTarget);
        _isFly = false;
        return;
    }
    transform->set_position(transform->position() + step);
    if (_BFCamera) transform->set_rotation(_BFCamera->owner().transform().rotation());
}

}  // namespace BattleLogic
