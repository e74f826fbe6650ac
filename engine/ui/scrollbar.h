#pragma once
// A scroll bar: a value (where the handle stands, 0 to 1) and a size (how
// much of the whole the handle covers, 0 to 1). Scroll rects set both to show
// their position and follow the value when someone moves the bar. Headless,
// it draws no handle and takes no pointer of its own.
#include "engine/scene.h"
#include "engine/ui/ui_event.h"

namespace eng {

class Scrollbar : public Behaviour {
public:
    Scrollbar() = default;
    // A copy keeps the value and size; run-time listeners stay with the original.
    Scrollbar(const Scrollbar& o) : Behaviour(o), value_(o.value_), size_(o.size_) {}
    ENG_CLONEABLE(Scrollbar)

    float value() const noexcept { return value_; }
    // Clamped to 0..1; a change tells the listeners, a NaN keeps the value.
    void set_value(float v);
    float size() const noexcept { return size_; }
    // Clamped to 0..1; a NaN keeps the size.
    void set_size(float s);

    UiEventOf<float> on_value_changed;

private:
    float value_ = 0;
    float size_ = 0.2f;
};

}  // namespace eng
