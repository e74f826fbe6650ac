/*
 * Carries a view through its enter and exit as chains of callbacks, and keeps the selection of
 * UIController. OnEnter and OnExit decide when the rest of a chain runs: the base versions call
 * back at once, so Show and Hide finish before they return, while an override may wait. OnShown
 * and OnHide are skipped for a view that is gone, but the caller's callbacks still run.
 */
#include "ui/core/UIView.h"

#include <algorithm>

void UIView::RegisterMembers(eng::rt::ClassBuilder<UIView>& c) {
    c.implements<IReflectData>();
    // The base view has no command: it is never made by one.
    c.info().is_abstract = true;
}

void UIView::OnEnter(Done callback) {
    if (callback) callback();
}

void UIView::OnExit(Done callback) {
    if (callback) callback();
}

namespace {
// The view if it still stands; a late callback must not reach a freed one.
std::shared_ptr<UIView> still_there(const std::weak_ptr<HotBehaviour>& weak) {
    // Another owner can keep the object alive after its scene object is gone, so a successful lock
    // is not enough and gameObject is tested too.
    auto view = std::static_pointer_cast<UIView>(weak.lock());
    return view && view->gameObject ? view : nullptr;
}
}  // namespace

void UIView::Show(const std::shared_ptr<ZRTimeStatistic>& timer, std::shared_ptr<Model> record, Done callback,
                  Done shown) {
    model = std::move(record);
    OnEnter([weak = weak_from_this(), timer, callback = std::move(callback), shown = std::move(shown)] {
        if (timer) timer->Record("OnEnter");
        if (callback) callback();
        if (timer) timer->Record("callbackOnEnter");
        // A throwing OnShown still reports `shown` before the error travels on; the rethrow skips
        // the call below, so it is not reported twice.
        try {
            if (auto self = still_there(weak)) self->OnShown();
        } catch (...) {
            if (shown) shown();
            throw;
        }
        if (timer) {
            timer->Record("OnShown");
            timer->Print();
        }
        if (shown) shown();
    });
}

void UIView::Hide(Done callback) {
    OnExit([weak = weak_from_this(), callback = std::move(callback)] {
        if (auto self = still_there(weak)) self->OnHide();
        if (callback) callback();
    });
}

void UIController::set_selectedIndex(int i) {
    // Selecting the current index again raises no event: a new controller stands at 0, so setting
    // 0 does nothing.
    if (i < 0 || i >= static_cast<int>(values.size()) || i == _selectedIndex) return;
    onValueChanged.Call(values[i]);
    _selectedIndex = i;
}

std::string UIController::selectedValue() const {
    return _selectedIndex < static_cast<int>(values.size()) ? values[_selectedIndex] : std::string();
}

void UIController::set_selectedValue(const std::string& value) {
    auto it = std::find(values.begin(), values.end(), value);
    if (it != values.end()) set_selectedIndex(static_cast<int>(it - values.begin()));
}
