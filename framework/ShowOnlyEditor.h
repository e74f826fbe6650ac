#pragma once
// Hides its own scene object when its host starts, unless the client runs in
// the editor.
#include "framework/HotBehaviour.h"

class ShowOnlyEditor : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(ShowOnlyEditor, HotBehaviour, "ShowOnlyEditor")

public:
    void Start();
};
