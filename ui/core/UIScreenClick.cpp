/*
 * Turns raw touch or mouse input into a click callback, polled once per frame; on phones the moved
 * flag carries over between calls.
 */
#include "ui/core/UIScreenClick.h"

#include "engine/input.h"
#include "framework/ZRUtilPlatform.h"

void UIScreenClick::Detect(const std::function<void(eng::Vec2)>& onClick, const eng::Ref<eng::SceneObject>& moveEff) {
    using eng::input::TouchPhase;
    if (ZRUtilPlatform::IsMobile()) {
        const eng::input::Touch* t = eng::input::touch(0);
        if (!t) return;
        if (t->phase == TouchPhase::Began) _currentFingerId = t->finger_id;
        if (t->phase == TouchPhase::Moved) _isTouchMoved = true;
        if (t->phase == TouchPhase::Ended) {
            if (!_isTouchMoved && onClick) onClick(t->position);
            if (moveEff) moveEff->set_active(false);
            // Cleared only at the touch's end: Began, Moved, Ended gives no click, and the next
            // touch starts fresh.
            _isTouchMoved = false;
        }
        return;
    }
    if (eng::input::mouse_up(0) && onClick) onClick(eng::input::mouse_position());
}
