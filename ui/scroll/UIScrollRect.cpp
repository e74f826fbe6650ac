/*
 * OnCreate hooks the drag events of the object, and a drag released with the content pulled past
 * its end calls Load. Load puts a loading row into the grid and hands the listeners of
 * loadingAction a callback; the row stays until one of them calls it.
 */
#include "ui/scroll/UIScrollRect.h"

#include <memory>
#include <string>

#include "framework/HotGameObjectExt.h"
#include "ui/events/InputForwarders.h"

void UIScrollRect::RegisterMembers(eng::rt::ClassBuilder<UIScrollRect>& c) {
    c.field("grid", &UIScrollRect::grid);
    c.field("loading", &UIScrollRect::loading);
    c.field("_scrollRect", &UIScrollRect::_scrollRect);
    c.method("Load", &UIScrollRect::Load);
}

void UIScrollRect::OnCreate() {
    if (!gameObject) return;
    // The listeners hold the component weakly, so they do not keep it alive, and an event that
    // arrives after it has gone does nothing.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto call = [weak](void (UIScrollRect::*handler)(eng::PointerEventData&)) {
        return [weak, handler](eng::PointerEventData& data) {
            if (auto self = std::dynamic_pointer_cast<UIScrollRect>(weak.lock()); !IsNone(self)) (self.get()->*handler)(data);
        };
    };
    gameObject->add<BeginDragHandler>().onBeginDrag.AddListener(call(&UIScrollRect::OnBeginDrag));
    gameObject->add<EndDragHandler>().onEndDrag.AddListener(call(&UIScrollRect::OnEndDrag));
}

void UIScrollRect::OnBeginDrag(eng::PointerEventData&) {}

void UIScrollRect::OnEndDrag(eng::PointerEventData&) {
    eng::ScrollRect* scroll = _scrollRect.get();
    if (!scroll) return;
    // Normalized positions run from 0 to 1 within the content, so only an overshoot at the 1 end
    // loads; one below 0 does not.
    if (scroll->horizontal_normalized_position() > 1 || scroll->vertical_normalized_position() > 1) Load();
}

void UIScrollRect::Load() {
    // A row that no loader would ever remove stays for good: without a loader
    // the pull adds nothing.
    if (loadingAction.Count() == 0) return;
    std::shared_ptr<UIGrid> list = grid.lock();
    // All checked before the row is made, so that giving up here leaves no stray object behind.
    if (IsNone(list) || !loading || !list->transform) return;
    eng::Ref<eng::SceneObject> row = eng::instantiate(*loading, list->transform.get(), false);
    if (!row) return;
    eng::remove_clone_suffix(*row);
    std::shared_ptr<UIBase> item = HotGameObjectExt::GetHotComponent<UIBase>(*row);
    // A component already on the row is reused; one is added only when there is none.
    if (IsNone(item)) item = HotGameObjectExt::AddHotComponent<UIBase>(*row);
    row->set_active(true);
    list->Add(item);
    // Removes its own row once, however often it is called.
    std::weak_ptr<UIGrid> weakGrid = list;
    // Loading may outlast the list, so the callback holds the grid and the row weakly and removes
    // nothing once either has gone.
    std::weak_ptr<UIBase> weakItem = item;
    // Shared, so that copies of the callback see the same flag.
    auto done = std::make_shared<bool>(false);
    loadingAction.Call(ZRCallBackVoid([weakGrid, weakItem, done] {
        if (*done) return;
        *done = true;
        auto g = weakGrid.lock();
        auto i = weakItem.lock();
        if (!IsNone(g) && !IsNone(i)) g->Remove(i.get());
    }));
}
