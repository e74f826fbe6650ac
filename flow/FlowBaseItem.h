#pragma once
// The view of a map unit that runs flows: a UI element placed on the map. The
// map events fill it in.
#include "ui/core/UIBase.h"

class FlowBaseItem : public UIBase {
    ZR_CLASS_NO_MEMBERS(FlowBaseItem, UIBase, "FlowBaseItem")

public:
    // The flow manager starts the admitted runner; the runner kinds override it.
    virtual void Begin() {}
};
