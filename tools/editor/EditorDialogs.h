#pragma once
// Least forms of the editor dialogs whose own issues come later: each keeps
// what it is shown with, in the order its editor passes it.
#include <memory>
#include <string>

#include "engine/delegate.h"
#include "flow/core/Flow.h"
#include "framework/ZRCallBack.h"
#include "tilemap/TileGrid.h"
#include "tools/editor/FlowDetailsPage.h"
#include "ui/core/UIDialog.h"

// The unit editor's working copy crosses the dialog's arguments boxed.
template <>
struct eng::rt::BoxedName<TileUnit> {
    static std::string full_name() { return "TileUnit"; }
};

// The unit editor: shown with (working copy, commit action); apply and
// confirm run the commit action.
class EditUnitDialog : public UIDialog {
    ZR_CLASS(EditUnitDialog, UIDialog, "EditUnitDialog")

public:
    std::shared_ptr<TileUnit> unit;
    ZRCallBackVoid callback;
};

// The map mission editor: shown with (mission key, progress index).
class EditMissionDialog : public UIDialog {
    ZR_CLASS(EditMissionDialog, UIDialog, "EditMissionDialog")

public:
    std::string key;
    int index = 0;
};
