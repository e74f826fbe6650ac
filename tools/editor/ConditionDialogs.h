#pragma once
// The editor's condition dialogs: the kind picker and the editors of a
// player-level and a flow-variable condition. The picker lists the condition
// kinds of the reflection factory and hands a new condition of the chosen
// kind to the condition opener; the two editors work on a copy of the
// condition they are shown with and hand the copy to the callback on confirm.
// They live as long as the editor's view and keep no copy between showings.
#include <memory>
#include <string>
#include <vector>

#include "engine/delegate.h"
#include "flow/FlowConditions.h"
#include "flow/core/Flow.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIDialog.h"

// Hands an edited or newly made condition back to the editor.
using ConditionCallBack = eng::Delegate<void(std::shared_ptr<Condition>)>;

template <>
struct eng::rt::BoxedName<ConditionCallBack> {
    static std::string full_name() { return "ConditionCallBack"; }
};

// The labels of the comparison operations 0, 1 and 2.
const std::vector<std::string>& ConditionOperations();

// Picks the kind of a new condition.
class ConditionSelectDialog : public UIDialog {
    ZR_CLASS(ConditionSelectDialog, UIDialog, "ConditionSelectDialog")

public:
    ConditionCallBack callback;
    // The condition kinds listed, in the factory's order, with their keys.
    std::vector<const eng::rt::TypeInfo*> types;
    std::vector<std::string> keys;
    std::shared_ptr<UIWrapper::UIWrapper_ConditionSelectDialog> wrapper;

    // Item i was clicked: a new condition of that kind goes to the opener.
    void Choose(int index);

protected:
    void OnInit() override;
    void OnShown() override;
};

// The two editors of one condition: shown with (condition, callback), they
// edit a copy and hand it to the callback; the condition shown is never changed.
class ConditionEditDialog : public UIDialog {
    ZR_CLASS(ConditionEditDialog, UIDialog, "ConditionEditDialog")

public:
    std::shared_ptr<Condition> origin;
    ConditionCallBack callback;

protected:
    // Wires the background, cancel and confirm buttons and the operation list.
    template <class W>
    void InitButtons(W& w);
    // Confirm: the working copy to the callback, then hidden.
    virtual std::shared_ptr<Condition> Copy() const = 0;
    virtual void SetOperation(int operation) = 0;
};

// Edits a copy of a player-level condition.
class LevelConditionDialog : public ConditionEditDialog {
    ZR_CLASS(LevelConditionDialog, ConditionEditDialog, "LevelConditionDialog")

public:
    std::shared_ptr<LevelCondition> condition;
    std::shared_ptr<UIWrapper::UIWrapper_LevelConditionDialog> wrapper;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override { condition = nullptr; }
    std::shared_ptr<Condition> Copy() const override { return condition; }
    void SetOperation(int operation) override {
        if (condition) condition->operation = operation;
    }
};

// Edits a copy of a flow-variable condition. Its variable field shows the
// condition's name but reads the typed text as the variable's number into
// `index`, leaving the name as it was.
class GlobalVarsConditionDialog : public ConditionEditDialog {
    ZR_CLASS(GlobalVarsConditionDialog, ConditionEditDialog, "GlobalVarsConditionDialog")

public:
    std::shared_ptr<GlobalVarsCondition> condition;
    std::shared_ptr<UIWrapper::UIWrapper_GlobalVarsConditionDialog> wrapper;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override { condition = nullptr; }
    std::shared_ptr<Condition> Copy() const override { return condition; }
    void SetOperation(int operation) override {
        if (condition) condition->operation = operation;
    }
};
