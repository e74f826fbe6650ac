/*
 * Shows a long list through a few live rows: InitScrollCtrl makes a slot object per entry and has
 * the owner's callback fill the first five. Scroll events then move a window over the slots,
 * filling those that come into view and parking the rows six places away. The window is kept in
 * _lastIdx, the index of the last filled slot, and _posY gives the direction. Clear must run
 * between two fills, because InitScrollCtrl appends slots and does not reset that state.
 */
#include "services/social/friends/FriendScrollCtrl.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/ui/layout_group.h"
#include "ui/core/UIUtils.h"
#include "ui/scroll/ZRScrollRect.h"

void FriendScrollCtrl::RegisterMembers(eng::rt::ClassBuilder<FriendScrollCtrl>& c) {
    c.field("Container", &FriendScrollCtrl::Container);
    c.field("ContainerRect", &FriendScrollCtrl::ContainerRect);
    c.field("ItemHideContainer", &FriendScrollCtrl::ItemHideContainer);
}

void FriendScrollCtrl::OnCreate() {
    if (Container)
        if (auto* grid = Container->get<eng::GridLayoutGroup>()) {
            // Without a grid both sizes stay 0, and ScrollDown and ScrollUp then return before
            // dividing by the height.
            _width = grid->cell_size.x;
            _height = grid->cell_size.y;
        }
    if (!gameObject) return;
    if (auto* scroll = gameObject->get<ZRScrollRect>()) {
        std::weak_ptr<HotBehaviour> weak = weak_from_this();
        scroll->onValueChanged.add_listener([weak](eng::Vec2 position) {
            if (auto self = std::dynamic_pointer_cast<FriendScrollCtrl>(weak.lock()); !IsNone(self))
                self->OnScrollValueChanged(position);
        });
    }
}

// Slots come before rows, since Create looks its slot up by index. The content height is cell
// height times count: 12 entries of height 100 give 1200. A missing slot template ends the fill
// before any row is made.
void FriendScrollCtrl::InitScrollCtrl(int count, CreateFriendItemCallBack create, HideShowItemCallBack hide,
                                      FriendType kind) {
    _itemCount = std::max(count, 0);
    _createFriendItemCallBack = std::move(create);
    _hideShowItemCallBack = std::move(hide);
    _type = kind;
    if (Container)
        for (int i = 0; i < _itemCount; ++i) {
            eng::Ref<eng::SceneObject> slot = UIUtils::CreateGameObject(&Container->transform(), kSlotPath);
            if (!slot) return eng::log::error(std::string("FriendScrollCtrl: no template ") + kSlotPath);
            _itemParentList.push_back(slot);
        }
    for (int i = 0; i < std::min(_initShowItemCount, _itemCount); ++i) Create(i);
    if (ContainerRect)
        ContainerRect->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, _height * static_cast<float>(_itemCount));
}

float FriendScrollCtrl::OffsetY() const { return ContainerRect ? ContainerRect->anchored_position().y : 0; }

void FriendScrollCtrl::OnScrollValueChanged(eng::Vec2 position) {
    if (_initShowItemCount >= _itemCount) return;
    // A falling y means scrolling down. An unchanged y goes to ScrollUp, which returns unless the
    // first row in view has moved up.
    if (position.y < _posY) ScrollDown();
    else ScrollUp();
    _posY = position.y;
}

// With height 100, offset 250 and _lastIdx 4, the first row is 2 and the new last is 7: rows 5, 6
// and 7 are made, 0 and 1 are parked, and 2 to 7 stay live.
void FriendScrollCtrl::ScrollDown() {
    if (_height <= 0) return;
    const double first = std::floor(OffsetY() / _height);
    if (!std::isfinite(first)) return;
    const double k = _initShowItemCount + first;
    // The range is tested on the double, since converting an out-of-range value to int is
    // undefined.
    if (k < 0 || k >= _itemCount || k <= _lastIdx) return;
    const int last = static_cast<int>(k);
    for (int j = _lastIdx + 1; j <= last; ++j) {
        Create(j);
        if (j - 6 >= 0) Park(j - 6);
    }
    _lastIdx = last;
}

// The reverse of ScrollDown: with _lastIdx 7 and the first row back at 0, rows 0 and 1 return, 6
// and 7 are parked, and _lastIdx becomes 5.
void FriendScrollCtrl::ScrollUp() {
    if (_height <= 0) return;
    const double a = std::floor(OffsetY() / _height);
    if (!std::isfinite(a) || a < 0 || a >= _itemCount || a >= _lastIdx - _initShowItemCount) return;
    const int first = static_cast<int>(a);
    for (int j = first; j <= _lastIdx - _initShowItemCount - 1; ++j) {
        Create(j);
        Park(j + 6);
    }
    _lastIdx = first + _initShowItemCount;
}

void FriendScrollCtrl::Create(int index) {
    // An index whose slot is gone (the list was cleared meanwhile) does nothing.
    if (index < 0 || index >= static_cast<int>(_itemParentList.size()) || !_itemParentList[index]) return;
    if (_createFriendItemCallBack) _createFriendItemCallBack(_itemParentList[index].get(), index, _type);
}

void FriendScrollCtrl::Park(int index) {
    if (index < 0 || index >= _itemCount) return;
    if (_hideShowItemCallBack) _hideShowItemCallBack(ItemHideContainer.get(), index);
}

void FriendScrollCtrl::Clear() {
    // Zeroed first, so a scroll event raised during the resets below returns at once.
    _itemCount = 0;
    _initShowItemCount = 5;
    _posY = 1;
    _lastIdx = 4;
    _itemParentList.clear();
    if (ContainerRect) {
        ContainerRect->set_anchored_position({0, 0});
        ContainerRect->set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, _width);
        ContainerRect->set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, 0);
    }
    for (const eng::Ref<eng::SceneObject>& parent : {ItemHideContainer, Container}) {
        if (!parent) continue;
        // The children are collected before the first is destroyed, so the loop does not depend on
        // how destruction changes the child list. Both parents are emptied because parked rows sit
        // under the hidden one.
        std::vector<eng::Ref<eng::SceneObject>> children;
        for (int i = 0; i < parent->transform().child_count(); ++i) children.emplace_back(parent->transform().child(i).owner());
        for (auto& child : children)
            if (child) eng::destroy(*child);
    }
}
