/*
 * Fills in a mission's title and goal when bound, then re-aims a pointer at the mission's unit on
 * each update. OnCreate binds the generated wrapper; OnBind and UpdatePointer reach the child
 * widgets through it, so both test it for null. Title and goal are language keys, not the shown
 * text. The two static helpers hold the arithmetic for arrow and distance.
 */
#include "services/missions/TaskMiniItem.h"

#include <cmath>

#include "engine/log.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Mission.h"
#include "ui/widgets/UILabel.h"

void TaskMiniItem::RegisterMembers(eng::rt::ClassBuilder<TaskMiniItem>& c) {
    (void)c;
    UIParamAttribute::Mark(0, &TaskMiniItem::_mission, "_mission");
}

float TaskMiniItem::ArrowAngle(float dx, float dy) {
    if (dx == 0 && dy == 0) return 0;
    // dx is negated because a positive turn about z is counter-clockwise: (1, 0) gives -90, (-1,
    // 0) gives 90 and (0, 1) gives 0.
    return std::atan2(-dx, dy) * 180.0f / 3.14159265358979f;
}

// 0.015625 is 1/64, so 64 gives 1 and 65 already gives 2.
int TaskMiniItem::DistanceText(float d) { return static_cast<int>(std::ceil(d * 0.015625f)); }

void TaskMiniItem::OnCreate() {
    UIButton::OnCreate();
    if (!gameObject) return;
    try {
        _wrapper = UIWrapper::UIWrapper_TaskMiniItem::BindValue(*gameObject);
    } catch (const std::exception& e) {
        // The texts still show; the pointer stays off.
        eng::log::error(std::string("TaskMiniItem: ") + e.what());
        _wrapper = nullptr;
    }
}

void TaskMiniItem::OnBind() {
    if (auto title = MissionModule::MapText(_mission.title)) set_title(*title);
    if (auto desc = _wrapper ? _wrapper->desc.lock() : nullptr)
        if (auto text = MissionModule::MapText(_mission.target)) desc->set_content(*text);
}

void TaskMiniItem::OnUpdate(float deltaTime) {
    UIButton::OnUpdate(deltaTime);
    UpdatePointer();
}

void TaskMiniItem::UpdatePointer() {
    if (!ZRTileMapEngine::mapImpl() || !_wrapper) return;
    const auto show = [](const eng::Ref<eng::SceneObject>& go, bool on) {
        if (go) go->set_active(on);
    };
    // A mission without a unit has nothing to point at, so GO_other stands in for the arrow.
    if (_mission.npc.empty()) {
        show(_wrapper->GO_arrow, false);
        show(_wrapper->GO_other, true);
        return;
    }
    auto dialog = Dialogs::TilemapDialog();
    std::shared_ptr<TileUnitItem> unit = dialog ? dialog->Find(_mission.npc) : nullptr;
    show(_wrapper->GO_arrow, unit != nullptr);
    show(_wrapper->GO_other, unit == nullptr);
    if (!unit) return;
    ZRTMTile* tile = ZRTileMapEngine::mapImpl()->GetTile(unit->location());
    // Without the tile or the local player the arrow, already switched on above, keeps its last
    // turn and distance.
    if (!tile || !dialog->LocalPlayerCtrl || !dialog->LocalPlayerCtrl->transform) return;
    // The target is the tile at the unit's location, not the unit's own transform; z plays no
    // part.
    const eng::Vec3 at = tile->owner().transform().position();
    const eng::Vec3 army = dialog->LocalPlayerCtrl->transform->position();
    const float dx = at.x - army.x, dy = at.y - army.y;
    if (auto distance = _wrapper->disance.lock())
        distance->set_content(std::to_string(DistanceText(std::sqrt(dx * dx + dy * dy))));
    if (_wrapper->Image_arrow)
        _wrapper->Image_arrow->owner().transform().set_local_rotation(eng::quat_from_euler({0, 0, ArrowAngle(dx, dy)}));
}

void TaskMiniItem::OnDisable() {
    if (eng::SceneObject* effect = FindChild(kEffect)) effect->set_active(false);
}
