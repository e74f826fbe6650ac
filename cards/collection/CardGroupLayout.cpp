/*
 * Lays the children of a row out in equal cells by sibling index and sizes the row to hold them.
 * Init stores the measures each cell position is computed from, so it has to run before anything
 * is placed. SetChildIndex changes parent and order but puts nothing in its cell; a move or a
 * refresh has to follow.
 */
#include "cards/collection/CardGroupLayout.h"

#include "cards/collection/CardGroupEditScene.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"

void CardGroupLayout::RegisterMembers(eng::rt::ClassBuilder<CardGroupLayout>& c) {
    c.field("needRefreshPosition", &CardGroupLayout::needRefreshPosition);
}

void CardGroupLayout::Init(float ceilWidth, float headSpace, float tailSpace, int totalCount) {
    _ceilWidth = ceilWidth;
    _headSpace = headSpace;
    _tailSpace = tailSpace;
    _totalCount = totalCount;
    SetWidth(totalCount);
}

void CardGroupLayout::SetWidth(int count) {
    auto* rect = gameObject ? gameObject->get<eng::LayoutRect>() : nullptr;
    if (rect)
        rect->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal,
                                            static_cast<float>(count) * _ceilWidth + _headSpace + _tailSpace);
}

eng::Vec2 CardGroupLayout::CellPos(int siblingIndex) const {
    // The half width gives the cell's centre: with width 235 and head space 120, index 2 gives 470
    // + 120 + 117.5 = 707.5.
    return {_ceilWidth * static_cast<float>(siblingIndex) + _headSpace + _ceilWidth / 2, 0};
}

eng::Vec2 CardGroupLayout::GetGridAnchorPos(const eng::LayoutRect& rect) const {
    return CellPos(rect.owner().transform().sibling_index());
}

void CardGroupLayout::Place(eng::Transform& child) {
    auto* rect = child.owner().get<eng::LayoutRect>();
    if (!rect) return;
    // CellPos counts from the parent's left edge, so the anchors must be there before the anchored
    // position is set.
    rect->set_anchor_min({0, 0.5f});
    rect->set_anchor_max({0, 0.5f});
    rect->set_anchored_position(GetGridAnchorPos(*rect));
}

void CardGroupLayout::AddOneGrid(int index) {
    if (!transform || index < 0 || index >= transform->child_count()) return;
    Place(transform->child(index));
}

void CardGroupLayout::RefreshGrid() {
    if (!transform) return;
    _totalCount = transform->child_count();
    for (int i = 0; i < _totalCount; ++i) Place(transform->child(i));
    SetWidth(_totalCount);
}

void CardGroupLayout::SetChildIndex(eng::Transform& child, int index) {
    if (!transform) return;
    if (child.parent() != transform.get()) child.set_parent(transform.get(), true);
    if (index != -1) child.set_sibling_index(index);
}

void CardGroupLayout::MoveToGridPosition(eng::Transform& child, bool immediately, MoveCallback callback) {
    auto* rect = child.owner().get<eng::LayoutRect>();
    const eng::Vec3 local = child.local_position();
    eng::Vec3 target = local;
    if (rect) {
        // The anchored offset is added to the local position: going from 237.5 to 472.5 adds 235
        // to local x. This needs the anchors Place sets.
        const eng::Vec2 delta = CellPos(child.sibling_index()) - rect->anchored_position();
        target = {local.x + delta.x, local.y + delta.y, local.z};
    }
    const bool toLeft = target.x < local.x;
    // Needed before an immediate move too, or a running slide would carry the child off its cell.
    eng::tween::kill_target(child);
    if (immediately) {
        child.set_local_position(target);
        if (callback) callback(toLeft);
        return;
    }
    auto move = eng::tween::move_local(child, target, CardGroupEditScene::MOVE_DURATION);
    if (callback) move->on_complete([callback, toLeft] { callback(toLeft); });
}

void CardGroupLayout::Update() {
    // Requests made between two updates share one refresh.
    if (!needRefreshPosition) return;
    needRefreshPosition = false;
    RefreshGrid();
}
