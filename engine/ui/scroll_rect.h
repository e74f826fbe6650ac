#pragma once
// A scroll list: dragging or scrolling over it moves its content along the
// axes it allows. Sources that do not take a drag (a card that only moves
// sideways) hand the drag's records to it directly, so the list scrolls.
// Once per frame, after the updates, a content that moved since the last
// frame (by a drag, a set position or its owner) is reported with its
// normalised position. An Elastic content pulled past an edge resists the
// pull and, once let go, springs back over about `elasticity` seconds of
// unscaled time.
#include "engine/scene.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_event.h"
#include "engine/ui_events.h"

namespace eng {

class LayoutRect;

class ScrollRect : public UIBehaviour, public PointerEventHandler {
public:
    // Clamped keeps the content over the view at every move; Elastic lets a
    // drag or a wheel take it past an edge and springs it back.
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    ScrollRect() : UIBehaviour(kLateUpdate) {}
    // A copy keeps the settings; run-time listeners stay with the original.
    ScrollRect(const ScrollRect& o)
        : UIBehaviour(o),
          content(o.content),
          viewport(o.viewport),
          horizontal(o.horizontal),
          vertical(o.vertical),
          movement_type(o.movement_type),
          elasticity(o.elasticity),
          scroll_sensitivity(o.scroll_sensitivity) {}
    ENG_CLONEABLE(ScrollRect)
    void remap(const CloneMap& map) override {
        content = map.remap(content);
        viewport = map.remap(viewport);
    }

    Ref<SceneObject> content;
    // The visible area; none: the scroll rect's own object.
    Ref<SceneObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movement_type = MovementType::Elastic;
    // Smoothing time of the spring-back, in seconds.
    float elasticity = 0.1f;
    // Canvas units per scroll step.
    float scroll_sensitivity = 1;
    // Canvas units per second of the last drag step; stop_movement clears it.
    Vec2 velocity{};
    UiEventOf<Vec2> on_value_changed;

    // Enabled, active and with a content.
    bool is_active() const override;
    bool dragging() const { return dragging_; }
    void stop_movement() { velocity = {}; }

    // 0 at the content's left/bottom edge against the view's, 1 at the
    // right/top; 0 on an axis where the content is no longer than the view.
    Vec2 normalized_position() const;
    void set_normalized_position(Vec2 p);
    float horizontal_normalized_position() const { return normalized_position().x; }
    float vertical_normalized_position() const { return normalized_position().y; }
    void set_horizontal_normalized_position(float x);
    void set_vertical_normalized_position(float y);

    bool handles(EventTriggerType kind) const override;
    void on_pointer_event(EventTriggerType kind, PointerEventData& data) override;
    void late_update() override;

protected:
    // Where the content would go to lie over the view on each allowed axis
    // (a content shorter than the view rests at its left or top); zero when
    // it does.
    Vec2 edge_offset() const;

private:
    struct Bounds {
        Vec2 view_min, view_size, content_min, content_size;
    };
    bool bounds(Bounds& out) const;
    LayoutRect* content_rect() const;
    // Moves the content by `delta` / `scale` canvas units (scale 0: the
    // canvas's factor, for a movement in screen pixels).
    void move_content(Vec2 delta, float scale);
    void set_axis_normalized(int axis, float value);
    // The elastic drag: from where the content stood at the begin, by the whole
    // movement so far, with the part past an edge rubber-banded.
    void drag_elastic(Vec2 step);
    // One late step of the spring that takes an Elastic content back over the view.
    void spring_back();
    bool dragging_ = false;
    Vec2 drag_start_{};
    Vec2 drag_moved_{};
    Vec2 spring_velocity_{};
    bool seen_ = false;
    Vec2 last_position_{};
};

}  // namespace eng
