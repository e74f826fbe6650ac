#pragma once
// The map's gesture layer: the transparent surface over the whole map that
// turns pointer input into map gestures. The facade holds the loaded map's one.
#include "engine/scene.h"

class ZRTMGestureTrigger : public eng::Behaviour {
protected:
    ZRTMGestureTrigger() = default;
};
