#pragma once
// The canvas update, run once per frame in the canvas phase and at once by
// force_update_canvases: the elements queued for a layout rebuild get the
// pre-layout stage, the layout groups and fitters are laid out, the elements
// get the layout and post-layout stages and then their layout-complete
// notice; last, the graphics that asked are rebuilt. An element is queued
// once and leaves the queue when it has been rebuilt (or is withdrawn);
// elements queued during an update wait for the next one.
#include "engine/scene.h"

namespace eng {

enum class CanvasUpdate { Prelayout = 0, Layout = 1, PostLayout = 2, PreRender = 3, LatePreRender = 4 };

// A behaviour that takes part in the canvas update.
class CanvasElement {
public:
    virtual ~CanvasElement() = default;
    virtual void rebuild(CanvasUpdate stage) = 0;
    virtual void layout_complete() {}
    virtual void graphic_update_complete() {}
};

namespace canvas_update {
// Queues `element` (a behaviour that is a CanvasElement) for the next update;
// false when it is queued already or is no canvas element.
bool register_for_layout_rebuild(Behaviour& element);
// Takes it out of the queue; nothing when it is not queued.
void unregister_for_layout_rebuild(Behaviour& element);
bool is_queued_for_layout_rebuild(const Behaviour& element);
// True while the layout stages of an update run.
bool is_rebuilding_layout();
// Runs the canvas update now (nothing when one is running).
void force_update_canvases();
// Makes sure the update runs in every frame's canvas phase.
void ensure_scheduled();
}  // namespace canvas_update

}  // namespace eng
