/*
 * Builds and recycles the item views of a grid and keeps them, the renderer and the single
 * selection in step. A view comes out of the grid's own pool or is cloned from the template, is
 * rendered, and joins the list; every such change only marks the grid dirty, and OnUpdate turns
 * all changes of a frame into one Layout. Clearing sends the views back to the pool, whose objects
 * hang under one root shared by all grids. A click travels from the button's listener to
 * OnItemClick, which looks up the current index, moves the selection and then reports the click.
 */
#include "ui/lists/UIGrid.h"

#include <algorithm>

#include "engine/runtime.h"
#include "engine/ui/layout_group.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "ui/widgets/UIButton.h"

// ---------------------------------------------------------------- pool

namespace {
struct PoolRoot {
    eng::Ref<eng::SceneObject> go;
};
}  // namespace

// Tries the cached reference, then a search by name, then makes the object. The cached reference
// goes empty when its object is destroyed, so the next call finds or makes a new root.
eng::SceneObject& GameObjectPool::root() {
    auto& r = eng::reset_static<PoolRoot>();
    if (eng::SceneObject* go = r.go.get()) return *go;
    if (eng::SceneObject* found = eng::Scenes::find("GameObjectPool")) {
        r.go = eng::Ref<eng::SceneObject>(*found);
        return *found;
    }
    eng::Ref<eng::SceneObject> made = eng::SceneObject::create("GameObjectPool");
    eng::keep_across_loads(*made);
    r.go = made;
    return *made;
}

std::shared_ptr<UIBase> GameObjectPool::Get(eng::Transform* parent) {
    // Items destroyed while parked are passed over.
    while (!pool.empty()) {
        std::shared_ptr<UIBase> item = pool.front().lock();
        // The entry leaves the queue before it is checked, so a dead one is dropped for good and
        // the loop always comes to an end.
        pool.erase(pool.begin());
        if (IsNone(item)) continue;
        item->gameObject->set_active(true);
        item->transform->set_parent(parent, true);
        return item;
    }
    return nullptr;
}

void GameObjectPool::Save(const std::shared_ptr<UIBase>& item) {
    if (IsNone(item)) return;
    item->transform->set_parent(&root().transform(), true);
    item->gameObject->set_active(false);
    pool.emplace_back(item);
}

void GameObjectPool::Clear() {
    // The queue is emptied before the first Dispose, so code that Dispose reaches sees an empty
    // pool and not a half-cleared one.
    auto parked = std::move(pool);
    pool.clear();
    for (auto& h : parked)
        if (auto item = h.lock(); !IsNone(item)) item->Dispose();
}

// ---------------------------------------------------------------- grid

void UIGrid::RegisterMembers(eng::rt::ClassBuilder<UIGrid>& c) {
    c.field("resource", &UIGrid::resource);
    c.method("SetDirty", &UIGrid::SetDirty);
}

UIGrid::UIGrid() { _selectedIndex = -1; }

// Only views that pass through here get the click listener. It stays on the button while the view
// is parked, so pooled views must not be adopted again: a second listener would report each click
// twice. The listener holds weak pointers, so it keeps neither grid nor button alive and does
// nothing once either is gone.
std::shared_ptr<UIBase> UIGrid::Adopt(eng::SceneObject& go) {
    auto item = HotGameObjectExt::GetHotComponent<UIBase>(go);
    if (IsNone(item)) item = HotGameObjectExt::AddHotComponent<UIBase>(go);
    if (auto button = std::dynamic_pointer_cast<UIButton>(item)) {
        std::weak_ptr<HotBehaviour> self = weak_from_this();
        std::weak_ptr<UIButton> b = button;
        button->onClick().add_listener([self, b] {
            auto grid = std::dynamic_pointer_cast<UIGrid>(self.lock());
            auto btn = b.lock();
            if (!IsNone(grid) && btn) grid->OnItemClick(btn.get());
        });
    }
    return item;
}

std::shared_ptr<UIBase> UIGrid::CreateItem() {
    if (auto item = __pool ? __pool->Get(transform.get()) : nullptr) {
        // The pool hands a view over with its world placement kept, which leaves arbitrary local
        // values under the new parent. Copying the template's local values makes it start like a
        // fresh clone.
        if (const eng::SceneObject* tpl = resource.get()) {
            item->transform->set_local_position(tpl->transform().local_position());
            item->transform->set_local_scale(tpl->transform().local_scale());
            item->transform->set_local_rotation(tpl->transform().local_rotation());
        }
        return item;
    }
    if (!resource) throw eng::NullReferenceError("UIGrid has no item template");
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*resource, transform.get(), false);
    eng::remove_clone_suffix(*copy);
    return Adopt(*copy);
}

void UIGrid::OnCreate() {
    __pool = std::make_unique<GameObjectPool>();
    if (transform) {
        // The children are gathered first because Add runs the renderer, which may change the
        // child list while it would still be walked by index.
        std::vector<eng::Ref<eng::SceneObject>> children;
        for (int i = 0; i < transform->child_count(); ++i) children.emplace_back(transform->child(i).owner());
        for (auto& child : children)
            if (child) Add(Adopt(*child));
    }
    Layout();
}

void UIGrid::OnUpdate(float) {
    if (!__dirty) return;
    // Cleared before Layout, so a change made during the layout pass asks for another pass in the
    // next frame.
    __dirty = false;
    Layout();
    // A layout group beside the grid places the items again once they changed.
    if (gameObject)
        if (auto* group = gameObject->get<eng::LayoutGroup>()) group->set_dirty();
}

// Parked views hang under the shared root, outside the grid's object, so they would outlive the
// grid if they were not disposed here.
void UIGrid::OnDispose() {
    if (__pool) __pool->Clear();
}

// Always rebuilds from empty. With 5 items, nothing parked and n = 3, all five are parked, the
// first three come back in their old order and two stay in the pool.
void UIGrid::set_Count(int n) {
    Clear();
    for (int i = 0; i < n; ++i) Add();
}

std::shared_ptr<UIBase> UIGrid::Add() {
    auto item = CreateItem();
    Add(item);
    return item;
}

void UIGrid::Add(const std::shared_ptr<UIBase>& item) {
    // Count() is still the old size here, so it equals the index the item will take. A renderer
    // that looks this index up in the grid finds nothing yet.
    BindValue(Count(), item.get());
    items.emplace_back(item);
    SetDirty();
}

std::shared_ptr<UIBase> UIGrid::Insert(int index) {
    // Checked before CreateItem, so a bad index does not use up a parked view or make a clone.
    if (index < 0 || index > Count()) throw eng::ArgumentOutOfRangeError("index");
    auto item = CreateItem();
    Insert(index, item);
    return item;
}

// Unlike Add, the item is already in the list when it is rendered. The items behind it move up by
// one without being rendered again, and the selected index keeps its number.
void UIGrid::Insert(int index, const std::shared_ptr<UIBase>& item) {
    if (index < 0 || index > Count()) throw eng::ArgumentOutOfRangeError("index");
    if (item && item->transform) item->transform->set_sibling_index(index);
    items.insert(items.begin() + index, Hot<UIBase>(item));
    BindValue(index, item.get());
    SetDirty();
}

void UIGrid::Remove(UIBase* item) {
    auto it = std::find_if(items.begin(), items.end(), [item](const Hot<UIBase>& h) { return h.get() == item; });
    if (it != items.end()) items.erase(it);
    if (item) item->Dispose();
    SetDirty();
}

void UIGrid::RemoveAt(int index) {
    if (index < 0 || index >= Count()) throw eng::ArgumentOutOfRangeError("index");
    Remove(items[index].get());
}

UIBase* UIGrid::GetItemByIndex(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items[index].get();
}

std::shared_ptr<UIBase> UIGrid::GetItem(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items[index].lock();
}

void UIGrid::BindValue(int index, UIBase* item) { itemRenderer.Call(index, item); }

// Calls the event directly, so a subclass's BindValue is not run. An index out of range reaches
// the renderer with a null item.
void UIGrid::RefreshItem(int index) { itemRenderer.Call(index, GetItemByIndex(index)); }

void UIGrid::RefreshAllItems() {
    for (int i = 0; i < Count(); ++i) itemRenderer.Call(i, items[i].get());
}

void UIGrid::Clear() {
    OnClear();
    auto old = std::move(items);
    items.clear();
    // Parking must come before the sweep below: it moves the views out from under the grid, so the
    // sweep meets only the other children. In the reverse order it would destroy views meant for
    // reuse.
    for (auto& h : old)
        if (__pool) __pool->Save(h.lock());
    _selectedIndex = -1;
    if (transform) LogicUtils::ClearAllOldContents(*transform, false, {});
    SetDirty();
}

void UIGrid::SetSelectedIndex(int index) {
    std::shared_ptr<UIBase> item = GetItem(index);
    if (index != _selectedIndex) {
        // Listeners run before the field changes: going from 2 to 5 they receive 5 while
        // selectedIndex() still returns 2. Choosing the same index again sends no event but still
        // sets the button selected.
        onSelectedValueChanged.Call(index);
        _selectedIndex = index;
        if (auto old = __seletced.lock(); old && old->type == ButtonType::RadioButton) old->set_selected(false);
    }
    if (!item) return;
    auto button = std::dynamic_pointer_cast<UIButton>(item);
    __seletced = button;
    if (button) button->set_selected(true);
}

void UIGrid::OnItemClick(UIButton* button) {
    auto it = std::find_if(items.begin(), items.end(), [button](const Hot<UIBase>& h) { return h.get() == button; });
    if (it == items.end()) return;
    const int index = static_cast<int>(it - items.begin());
    // The selection moves first, so a click handler already reads the new index.
    SetSelectedIndex(index);
    onClick.Call(index, button);
}
