#pragma once
// The click detection the UI root and UIRootScreenPointerEffCtrl share: the
// first touch on phones (a touch that moved at any time is no click), mouse
// button 0 released elsewhere.
#include <functional>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"

struct UIScreenClick {
    int _currentFingerId = -1;
    bool _isTouchMoved = false;

    // Calls `onClick` with the screen point of this frame's click, if any; a
    // touch's end hides `moveEff` when it exists.
    void Detect(const std::function<void(eng::Vec2)>& onClick, const eng::Ref<eng::SceneObject>& moveEff);
};
