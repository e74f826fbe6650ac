/*
 * Lets the user pick a kind of condition and edit its values in a dialog. ConditionSelectDialog
 * creates the chosen kind and hands it, with its callback, to TilemapUtils::OpenConditionDialog.
 * The level and variable editors share their buttons and operation list through InitButtons. Each
 * wires its widgets in OnInit and fills them in OnShown from a working condition read from
 * `origin`, so edits reach the caller only through the confirm button's callback.
 */
#include "tools/editor/ConditionDialogs.h"

#include "engine/log.h"
#include "framework/ReflectFactory.h"
#include "tilemap/TilemapUtils.h"
#include "tools/editor/NodeDialog.h"
#include "ui/lists/UIGrid.h"

// The position is the stored operation number: InitButtons passes the dropdown index on unchanged,
// so 0 is 小于等于, 1 is 等于 and 2 is 大于等于. Reordering the labels would change what existing conditions
// appear to mean.
const std::vector<std::string>& ConditionOperations() {
    static const std::vector<std::string> labels{"小于等于", "等于", "大于等于"};
    return labels;
}

// ---------------------------------------------------------------- kind picker

void ConditionSelectDialog::RegisterMembers(eng::rt::ClassBuilder<ConditionSelectDialog>&) {
    UIParamAttribute::Mark(0, &ConditionSelectDialog::callback, "callback");
}

void ConditionSelectDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_ConditionSelectDialog>(*this);
    if (!wrapper) return;
    // Listeners hold a weak pointer, so they neither keep the dialog alive nor touch it once it is
    // destroyed; the lambda below then returns null and they do nothing.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto dialog = [self] {
        auto d = std::dynamic_pointer_cast<ConditionSelectDialog>(self.lock());
        return d && !IsNone(d) ? d : nullptr;
    };
    if (eng::Button* bg = wrapper->Btn_bg.get())
        bg->on_click.add_listener([dialog] {
            if (auto d = dialog()) d->Hide();
        });
    if (UIGrid* grid = wrapper->selects.get()) {
        // Reads `keys` when a row is drawn, not when the listener is added, so the list filled by
        // OnShown is the one displayed.
        grid->itemRenderer.AddListener([dialog](int index, UIBase* item) {
            auto d = dialog();
            if (!d || !item || !item->gameObject || index < 0 || index >= static_cast<int>(d->keys.size())) return;
            auto row = UIWrapper::UIWrapper_ConditionSelectItem::BindValue(*item->gameObject);
            if (row && row->Text_title) row->Text_title->set_text(d->keys[static_cast<size_t>(index)]);
        });
        grid->onClick.AddListener([dialog](int index, UIBase*) {
            if (auto d = dialog()) d->Choose(index);
        });
    }
}

void ConditionSelectDialog::OnShown() {
    types = ReflectFactory::GetSubClasses(Condition::StaticClass());
    keys = ReflectFactory::GetSubClassKeys(Condition::StaticClass(), [](const std::string&) { return true; });
    // The count is set after `keys` is filled, because the renderer and Choose both index that
    // list by row.
    if (UIGrid* grid = wrapper ? wrapper->selects.get() : nullptr) grid->set_Count(static_cast<int>(keys.size()));
}

// A creation that throws is logged and leaves the picker open for another choice. An object that
// is not a Condition only closes it.
void ConditionSelectDialog::Choose(int index) {
    if (index < 0 || index >= static_cast<int>(keys.size())) return;
    std::shared_ptr<Condition> condition;
    try {
        condition = std::dynamic_pointer_cast<Condition>(ReflectFactory::Create(keys[static_cast<size_t>(index)]));
    } catch (const std::exception& e) {
        eng::log::error(std::string("ConditionSelectDialog: ") + e.what());
        return;
    }
    // The click listener holds a shared pointer during this call, so `callback` can still be read
    // after hiding.
    Hide();
    // Only the level and variable kinds have an editor; the others are dropped.
    if (condition) TilemapUtils::OpenConditionDialog(condition, callback);
}

// ---------------------------------------------------------------- the two editors

void ConditionEditDialog::RegisterMembers(eng::rt::ClassBuilder<ConditionEditDialog>&) {
    // Seen by the two editors that derive from it.
    UIParamAttribute::Mark(0, &ConditionEditDialog::origin, "origin", UIParamAccess::Protected);
    UIParamAttribute::Mark(1, &ConditionEditDialog::callback, "callback", UIParamAccess::Protected);
}

// W may be any wrapper that has these three buttons and the operation dropdown, which is how both
// editors use the same wiring.
template <class W>
void ConditionEditDialog::InitButtons(W& w) {
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto dialog = [self] {
        auto d = std::dynamic_pointer_cast<ConditionEditDialog>(self.lock());
        return d && !IsNone(d) ? d : nullptr;
    };
    auto hide = [dialog] {
        if (auto d = dialog()) d->Hide();
    };
    if (w.Btn_bg) w.Btn_bg->on_click.add_listener(hide);
    if (w.Btn_cancel) w.Btn_cancel->on_click.add_listener(hide);
    if (w.Btn_confirm)
        w.Btn_confirm->on_click.add_listener([dialog] {
            auto d = dialog();
            if (!d) return;
            // Runs before Hide, while the dialog still holds the edited condition, and passes on
            // the result of Copy() rather than the working object.
            if (d->callback) d->callback(d->Copy());
            d->Hide();
        });
    // The options are filled before the listener is added, so rebuilding the list cannot change
    // the operation.
    if (eng::Dropdown* list = w.Dropdown_operation.get()) {
        list->clear_options();
        list->add_options(ConditionOperations());
        list->on_value_changed.add_listener([dialog](int operation) {
            auto d = dialog();
            if (d && operation >= 0) d->SetOperation(operation);
        });
    }
}

void LevelConditionDialog::RegisterMembers(eng::rt::ClassBuilder<LevelConditionDialog>&) {}

void LevelConditionDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_LevelConditionDialog>(*this);
    if (!wrapper) return;
    // Fills the operation list, which has to exist before OnShown selects an entry in it.
    InitButtons(*wrapper);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    if (eng::InputField* value = wrapper->InputField_value.get())
        value->on_value_changed.add_listener([self](const std::string& text) {
            auto d = std::dynamic_pointer_cast<LevelConditionDialog>(self.lock());
            int v = 0;
            // Empty text, or text that is no whole number, keeps the value.
            if (d && !IsNone(d) && d->condition && NodeDialog::ParseNumber(text, v)) d->condition->value = v;
        });
}

void LevelConditionDialog::OnShown() {
    // A fresh object on every showing, which is why the listeners look up `condition` through the
    // dialog instead of capturing it.
    condition = std::make_shared<LevelCondition>();
    // Writing out and reading back gives separate values, so cancelling leaves `origin` as it was.
    // Without an origin the defaults of a new condition are shown.
    if (origin) condition->Read(origin->Write());
    if (!wrapper) return;
    if (wrapper->Text_key) wrapper->Text_key->set_text(condition->key());
    NodeDialog::ShowNumber(wrapper->InputField_value.get(), condition->value);
    NodeDialog::ShowIndex(wrapper->Dropdown_operation.get(), condition->operation);
}

void GlobalVarsConditionDialog::RegisterMembers(eng::rt::ClassBuilder<GlobalVarsConditionDialog>&) {}

void GlobalVarsConditionDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_GlobalVarsConditionDialog>(*this);
    if (!wrapper) return;
    InitButtons(*wrapper);
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Builds a listener that parses the text and lets `store` choose the field to write. Typing 7
    // in the name box sets `index` to 7 and leaves `name` alone; text that does not parse changes
    // nothing.
    auto number = [self](auto store) {
        return [self, store](const std::string& text) {
            auto d = std::dynamic_pointer_cast<GlobalVarsConditionDialog>(self.lock());
            int v = 0;
            if (d && !IsNone(d) && d->condition && NodeDialog::ParseNumber(text, v)) store(*d->condition, v);
        };
    };
    if (eng::InputField* value = wrapper->InputField_value.get())
        value->on_value_changed.add_listener(number([](GlobalVarsCondition& c, int v) { c.value = v; }));
    // Shows the name, stores the typed number as the variable's index.
    if (eng::InputField* name = wrapper->InputField_name.get())
        name->on_value_changed.add_listener(number([](GlobalVarsCondition& c, int v) { c.index = v; }));
}

void GlobalVarsConditionDialog::OnShown() {
    condition = std::make_shared<GlobalVarsCondition>();
    if (origin) condition->Read(origin->Write());
    if (!wrapper) return;
    if (wrapper->Text_key) wrapper->Text_key->set_text(condition->key());
    // Copies: a shown name that reads as a number lands in the index.
    const std::string name = condition->name;
    // Read before any widget is filled, since the listeners from OnInit are already attached and
    // can write to the condition while it is being shown.
    const int value = condition->value, operation = condition->operation;
    NodeDialog::ShowNumber(wrapper->InputField_value.get(), value);
    NodeDialog::ShowIndex(wrapper->Dropdown_operation.get(), operation);
    NodeDialog::ShowText(wrapper->InputField_name.get(), name);
}
