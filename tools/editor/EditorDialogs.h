#pragma once
// Least forms of the editor dialogs whose own issues come later: each keeps
// what it is shown with, in the order its editor passes it.
#include <memory>
#include <string>

#include "engine/delegate.h"
#include "flow/core/Flow.h"
#include "framework/ZRCallBack.h"
#include "tilemap/TileGrid.h"
#include "tools/editor/EditUnitDialog.h"
#include "tools/editor/FlowDetailsPage.h"
#include "ui/core/UIDialog.h"

// The map mission editor: shown with (mission key, progress index).
class EditMissionDialog : public UIDialog {
    ZR_CLASS(EditMissionDialog, UIDialog, "EditMissionDialog")

public:
    std::string key;
    int index = 0;
};
