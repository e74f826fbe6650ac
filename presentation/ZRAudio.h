#pragma once
// The click-sound script of a button. Bindings only store it; its sound comes
// with the audio layer.
#include "framework/HotBehaviour.h"

class ZRAudio : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ZRAudio, HotBehaviour, "ZRAudio")
};
