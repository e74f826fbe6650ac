/*
 * Shows the name of a changed attribute, with an ending chosen by the sign of the change, floating
 * up from a position. RefreshUI sets text and place and starts the rise; while it runs, Update
 * copies the camera's rotation, and Finish parks the tip for reuse.
 */
#include "battle/view/BFTextTip.h"

#include "battle/core/BattleFieldController.h"
#include "battle/view/BFTipValuePool.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"

namespace BattleLogic {

void BFTextTip::RegisterMembers(eng::rt::ClassBuilder<BFTextTip>& c) { c.field("txtTip", &BFTextTip::txtTip); }

// Without a battle field the camera reference stays empty, and Update then leaves the rotation
// alone.
void BFTextTip::OnEnable() {
    auto field = BattleFieldController::inst();
    _BFCamera = field ? eng::Ref<eng::Camera>(field->BattleCamera()) : eng::Ref<eng::Camera>();
}

void BFTextTip::OnDisable() { _BFCamera = nullptr; }

void BFTextTip::Update() {
    if (_isHide || !_BFCamera || !transform) return;
    transform->set_rotation(_BFCamera->owner().transform().rotation());
}

int BFTextTip::AttributeLangId(BFTextType type) {
    switch (type) {
        case BFTextType::Strength: return 10001;
        case BFTextType::Intell: return 10002;
        case BFTextType::MagDFS: return 10033;
        case BFTextType::PhyDFS: return 10034;
        case BFTextType::MagPNT: return 10035;
        case BFTextType::PhyPNT: return 10036;
        case BFTextType::Agile: return 10005;
        case BFTextType::CritDmgInc: return 10025;
        case BFTextType::MoveSpeed: return 10006;
        case BFTextType::CritRatio: return 10037;
        default: return 0;
    }
}

void BFTextTip::RefreshUI(eng::Vec3 pos, int val, BFTextType textType) {
    _isHide = false;
    _txtType = textType;
    if (transform) transform->set_position(pos);
    // Only the sign counts: 5 picks text 1156, while 0 and -5 both pick 1157.
    _isAddon = val > 0;
    const int id = AttributeLangId(textType);
    if (txtTip) txtTip->set_text(id ? LANG(id) + LANG(_isAddon ? 1156 : 1157) : "");
    if (!transform) return;
    _originPos = transform->position();
    // The tween's callback holds a weak pointer, so a tip destroyed during the rise is not called
    // back.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    eng::tween::move(*transform, _originPos + eng::Vec3{0, kRise, 0}, _duration)->on_complete([weak] {
        if (auto self = std::static_pointer_cast<BFTextTip>(weak.lock())) self->Finish();
    });
}

void BFTextTip::Finish() {
    // Set before parking, so that Update stops turning an idle tip.
    _isHide = true;
    BFTipValuePool::HideTextTip(std::static_pointer_cast<BFTextTip>(shared_from_this()));
}

}  // namespace BattleLogic
