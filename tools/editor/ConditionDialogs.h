#pragma once
// The editor's condition dialogs. Least forms: each keeps what it is shown
// with (the picker its callback, the two editors the condition and the
// callback); the editor's condition issue builds their templates and editing.
#include <memory>

#include "engine/delegate.h"
#include "flow/core/Flow.h"
#include "ui/core/UIDialog.h"

// Hands an edited or newly made condition back to the editor.
using ConditionCallBack = eng::Delegate<void(std::shared_ptr<Condition>)>;

template <>
struct eng::rt::BoxedName<ConditionCallBack> {
    static std::string full_name() { return "ConditionCallBack"; }
};

// Picks the kind of a new condition.
class ConditionSelectDialog : public UIDialog {
    ZR_CLASS(ConditionSelectDialog, UIDialog, "ConditionSelectDialog")

public:
    ConditionCallBack callback;
};

// The two editors of one condition: shown with (condition, callback), they
// edit a copy and hand it to the callback.
class ConditionEditDialog : public UIDialog {
    ZR_CLASS(ConditionEditDialog, UIDialog, "ConditionEditDialog")

public:
    std::shared_ptr<Condition> origin;
    ConditionCallBack callback;
};

// Edits a copy of a player-level condition.
class LevelConditionDialog : public ConditionEditDialog {
    ZR_CLASS_NO_MEMBERS(LevelConditionDialog, ConditionEditDialog, "LevelConditionDialog")
};

// Edits a copy of a flow-variable condition.
class GlobalVarsConditionDialog : public ConditionEditDialog {
    ZR_CLASS_NO_MEMBERS(GlobalVarsConditionDialog, ConditionEditDialog, "GlobalVarsConditionDialog")
};
