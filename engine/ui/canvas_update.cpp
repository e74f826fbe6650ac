/*
 * Takes the queued elements through the layout stages, with the dirty layout groups handled
 * between the pre-layout and layout stages and the dirty graphics last. The queue and the two
 * progress flags are shared by the frame hook and the forced update, and `updating` turns a nested
 * call into a no-op.
 */
#include "engine/ui/canvas_update.h"

#include <algorithm>
#include <vector>

#include "engine/error.h"
#include "engine/runtime.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/widgets.h"

namespace eng::canvas_update {

namespace {
struct Queue {
    std::vector<Ref<Behaviour>> layout;
    bool rebuilding = false;
    bool updating = false;
};
Queue& queue() { return reset_static<Queue>(); }

void perform_update() {
    auto& q = queue();
    if (q.updating) return;
    q.updating = true;
    // Emptying the queue before the callbacks run lets an element register itself again from its
    // own rebuild without being refused as a duplicate.
    auto pending = std::move(q.layout);
    q.layout.clear();
    std::vector<std::pair<Ref<Behaviour>, CanvasElement*>> elements;
    for (auto& r : pending)
        if (Behaviour* b = r.get())
            if (auto* e = dynamic_cast<CanvasElement*>(b)) elements.emplace_back(r, e);
    auto stage = [&](CanvasUpdate s) {
        // The raw pointer `e` is used only after the reference resolves again, since an earlier
        // callback may have destroyed the element.
        for (auto& [r, e] : elements)
            if (Behaviour* b = r.get()) guarded("", [e = e, s] { e->rebuild(s); }, b);
    };
    q.rebuilding = true;
    stage(CanvasUpdate::Prelayout);
    LayoutGroup::rebuild_dirty();
    stage(CanvasUpdate::Layout);
    stage(CanvasUpdate::PostLayout);
    for (auto& [r, e] : elements)
        if (Behaviour* b = r.get()) guarded("", [e = e] { e->layout_complete(); }, b);
    q.rebuilding = false;
    Graphic::rebuild_dirty();
    q.updating = false;
}
}  // namespace

void ensure_scheduled() {
    static const bool hooked = [] {
        Engine::instance().add_frame_hook(Phase::Canvas, [] { perform_update(); });
        return true;
    }();
    (void)hooked;
}

bool register_for_layout_rebuild(Behaviour& element) {
    ensure_scheduled();
    if (!dynamic_cast<CanvasElement*>(&element) || is_queued_for_layout_rebuild(element)) return false;
    queue().layout.emplace_back(&element);
    return true;
}

void unregister_for_layout_rebuild(Behaviour& element) {
    // This reaches the waiting queue only; an element already taken into a running update still
    // gets its stages.
    std::erase_if(queue().layout, [&](const Ref<Behaviour>& r) { return r.get() == &element; });
}

bool is_queued_for_layout_rebuild(const Behaviour& element) {
    auto& l = queue().layout;
    return std::any_of(l.begin(), l.end(), [&](const Ref<Behaviour>& r) { return r.get() == &element; });
}

bool is_rebuilding_layout() { return queue().rebuilding; }

void force_update_canvases() { perform_update(); }

}  // namespace eng::canvas_update
