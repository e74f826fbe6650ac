/*
 * Fills a list with fresh clones of a template and wires each clone as a button or toggle
 * according to the type text. An item is created, rendered and only then appended, and each event
 * looks its index up in the item list when it fires, so the reported number follows removals. When
 * the list places its own items, SlotY gives their positions and SizeFor the matching height.
 * Removing with a slide takes two calls in order: RemoveItemAt, then RefreshItemsWithBubble.
 */
#include "ui/lists/UIList.h"

#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"

void UIList::RegisterMembers(eng::rt::ClassBuilder<UIList>& c) {
    c.field("type", &UIList::type);
    c.field("item", &UIList::item);
    c.field("setparas", &UIList::setparas);
    c.field("padding", &UIList::padding);
    c.field("cell", &UIList::cell);
    c.field("spacing", &UIList::spacing);
}

// The texts match those CreateItem compares with. A value outside the enum falls through to "None"
// as well.
std::string UIList_Wrapper::TypeText(ItemClickType t) {
    switch (t) {
        case ItemClickType::Button: return "Button";
        case ItemClickType::Single: return "Single";
        case ItemClickType::Multi: return "Multi";
        case ItemClickType::None: break;
    }
    return "None";
}

// Looked up on the list's own object on first use, added when absent, then cached.
// SetSelectedIndex also comes through here, so even a list without radio items can gain a group.
eng::ToggleGroup& UIList::group() {
    if (eng::ToggleGroup* g = ___group.get()) return *g;
    eng::ToggleGroup* g = gameObject->get<eng::ToggleGroup>();
    if (!g) g = &gameObject->add<eng::ToggleGroup>();
    ___group = g;
    return *g;
}

// Gives the position in the list, not the slot the item was created for. The null check keeps a
// null argument from matching an entry whose own pointer is null.
int UIList::IndexOf(UIBase* it) const {
    for (size_t i = 0; i < __items.size(); ++i)
        if (it && __items[i].get() == it) return static_cast<int>(i);
    return -1;
}

void UIList::OnItemClick(UIBase* it) {
    if (int i = IndexOf(it); i >= 0) onClick.Call(i, it);
}
void UIList::OffItemClick(UIBase* it) {
    if (int i = IndexOf(it); i >= 0) offClick.Call(i, it);
}
void UIList::OnItemChanged(bool on, UIBase* it) {
    if (int i = IndexOf(it); i >= 0) onChanged.Call(on, i, it);
}

// The slot decides only the position; the index in later events comes from IndexOf. Returns null
// without a template. The listeners hold weak pointers, so a clone does not keep the list alive
// and its events are dropped once the list is gone.
std::shared_ptr<UIBase> UIList::CreateItem(int slot) {
    if (!item) return nullptr;
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*item, transform.get(), false);
    if (!copy) return nullptr;
    auto it = HotGameObjectExt::GetHotComponent<UIBase>(*copy);
    if (IsNone(it)) it = HotGameObjectExt::AddHotComponent<UIBase>(*copy);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    std::weak_ptr<UIBase> weak = it;
    auto list = [self] { return std::dynamic_pointer_cast<UIList>(self.lock()); };
    if (type == "Button") {
        auto* b = copy->get<eng::Button>();
        if (!b) b = &copy->add<eng::Button>();
        b->on_click.add_listener([list, weak] {
            auto l = list();
            auto i = weak.lock();
            if (!IsNone(l) && i) l->OnItemClick(i.get());
        });
    } else if (type == "Single" || type == "Multi") {
        bool single = type == "Single";
        auto* t = copy->get<eng::Toggle>();
        if (!t) t = &copy->add<eng::Toggle>();
        t->on_value_changed.add_listener([list, weak, single](bool on) {
            auto l = list();
            auto i = weak.lock();
            if (IsNone(l) || !i) return;
            // The change is reported first, then the click. Turning on gives onChanged and
            // onClick, turning off a radio item gives onChanged and offClick, and turning off a
            // check item gives onChanged alone.
            l->OnItemChanged(on, i.get());
            if (on)
                l->OnItemClick(i.get());
            else if (single)
                l->OffItemClick(i.get());
        });
        if (single) t->set_group(&group());
    }
    // With 10 above, cells 50 high and a spacing of 5, slot 2 lies at -10 - 2 * 55 = -120.
    if (setparas && direct == LayoutDirect::Top2Bottom)
        if (auto* r = eng::LayoutRect::of(*copy)) r->set_anchored_position({0, SlotY(slot)});
    return it;
}

// There is one gap fewer than there are rows: 3 rows of 50, a spacing of 5 and paddings of 10 and
// 20 give 30 + 150 + 10 = 190.
void UIList::SizeFor(int n) {
    if (!setparas || direct != LayoutDirect::Top2Bottom) return;
    if (auto* r = eng::LayoutRect::of(*gameObject))
        r->set_size_delta({0, padding.x + padding.y + static_cast<float>(n) * cell.y +
                                  static_cast<float>(n - 1) * spacing});
}

void UIList::set_Count(int n) {
    // Emptied first, so an event fired by an item being destroyed finds no index and is not
    // reported.
    __items.clear();
    // Collected before destroying, since destroy_now shortens the child list and an index walk
    // would skip children. With the old children gone, child i is item i again, which
    // SetSelectedIndex relies on.
    std::vector<eng::Ref<eng::SceneObject>> children;
    for (int i = 0; i < transform->child_count(); ++i) children.emplace_back(transform->child(i).owner());
    for (auto& c : children)
        if (c) eng::destroy_now(*c);
    SizeFor(n);
    for (int i = 0; i < n; ++i) {
        auto it = CreateItem(i);
        if (!it) continue;  // no template: no item
        it->gameObject->set_name(std::to_string(i));
        itemRenderer.Call(i, it.get());
        __items.emplace_back(it);
    }
}

// An index out of range throws std::out_of_range; a negative one does too, as the cast turns it
// into a huge number.
UIBase* UIList::GetItemByIndex(int i) const { return __items.at(static_cast<size_t>(i)).get(); }

void UIList::RefreshItem(int i) { itemRenderer.Call(i, GetItemByIndex(i)); }

void UIList::RefreshAllItems() {
    for (int i = 0; i < Count(); ++i) RefreshItem(i);
}

// Works on child positions of the list's object rather than on the item list, so the two must be
// in the same order. An index without a child is ignored.
void UIList::SetSelectedIndex(int i) {
    eng::Transform& t = group().owner().transform();
    if (i < 0 || i >= t.child_count()) return;
    if (auto* toggle = t.child(i).owner().get<eng::Toggle>()) toggle->set_is_on(true);
}

void UIList::SetAllSelected() {
    if (type != "Multi") return;
    for (int i = 0; i < Count(); ++i) SetSelectedIndex(i);
}

void UIList::SetInvertSelected() {
    if (type != "Multi") return;
    for (auto& h : __items)
        if (auto it = h.lock(); !IsNone(it))
            if (auto* toggle = it->gameObject->get<eng::Toggle>()) toggle->set_is_on(!toggle->is_on());
}

// The new item goes to the end whatever i is, so i should be Count() for the rendered number to
// match the one reported in events. The list's height is not updated here.
std::shared_ptr<UIBase> UIList::AddItem(int i) {
    auto it = CreateItem(i);
    if (!it) return nullptr;
    itemRenderer.Call(i, it.get());
    __items.emplace_back(it);
    return it;
}

void UIList::RemoveItemAt(int i) {
    if (i < 0 || i >= Count()) return;
    auto it = __items[static_cast<size_t>(i)].lock();
    // Taken out before Dispose, so Count() is already lower when the item's cleanup runs. The
    // remaining items keep their positions.
    __items.erase(__items.begin() + i);
    if (!IsNone(it)) it->Dispose();
}

void UIList::RefreshItemsWithBubble(int removeIndex, float delta) {
    // Count() must already be without the removed entry.
    int n = Count();
    __items.clear();
    // Walking forward by index relies on destroy leaving the child list as it is during the loop,
    // unlike destroy_now in set_Count.
    for (int i = 0; i < transform->child_count(); ++i) eng::destroy(transform->child(i).owner());
    SizeFor(n);
    for (int i = 0; i < n; ++i) {
        // Items from removeIndex on start one slot too low, where they stood before the removal.
        // With 4 left and removeIndex 1 they start at slots 0, 2, 3, 4, are rendered as 0 to 3,
        // and the loop below slides them to slots 0 to 3.
        auto it = CreateItem(i < removeIndex ? i : i + 1);
        if (!it) continue;
        itemRenderer.Call(i, it.get());
        __items.emplace_back(it);
    }
    if (direct != LayoutDirect::Top2Bottom) return;
    for (int i = 0; i < static_cast<int>(__items.size()); ++i) {
        auto it = __items[static_cast<size_t>(i)].lock();
        if (IsNone(it)) continue;
        eng::Vec3 p = it->transform->local_position();
        eng::tween::move_local(*it->transform, {p.x, SlotY(i), p.z}, delta);
    }
}

void UIList::OnDispose() {
    itemRenderer.Clear();
    onClick.Clear();
    offClick.Clear();
    __items.clear();
}
