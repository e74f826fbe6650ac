#pragma once
// The map's gesture layer: the transparent surface over the whole map that
// turns pointer input into map gestures. The facade holds the loaded map's one.
// So far it carries the camera's gesture events; the pointer routing that
// raises them grows here.
#include "engine/math.h"
#include "engine/scene.h"
#include "net/NetEvent.h"

class ZRTMGestureTrigger : public eng::Behaviour {
public:
    // The pointer's movement since the last drag event, in screen pixels.
    NetEvent<eng::Vec2> onDragMap;
    // The distance in screen pixels between the two touches.
    NetEvent<float> onPinchMapStart;
    NetEvent<float> onPinchMap;
    // The wheel's vertical scroll amount.
    NetEvent<float> onScrollWheel;

protected:
    ZRTMGestureTrigger() = default;
};
