#pragma once
// A scroll list: dragging or scrolling over it moves its content along the
// axes it allows. Sources that do not take a drag (a card that only moves
// sideways) hand the drag's records to it directly, so the list scrolls.
#include "engine/scene.h"
#include "engine/ui_events.h"

namespace eng {

class ScrollRect : public Behaviour, public PointerEventHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;
    ENG_CLONEABLE(ScrollRect)
    void remap(const CloneMap& map) override { content = map.remap(content); }

    Ref<SceneObject> content;
    bool horizontal = true;
    bool vertical = true;
    // Canvas units per scroll step.
    float scroll_sensitivity = 1;

    bool dragging() const { return dragging_; }

    bool handles(EventTriggerType kind) const override;
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;

private:
    // Moves the content by `delta` / `scale` canvas units (scale 0: the
    // canvas's factor, for a movement in screen pixels).
    void move_content(Vec2 delta, float scale);
    bool dragging_ = false;
};

}  // namespace eng
