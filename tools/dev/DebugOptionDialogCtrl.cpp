/*
 * Builds a dialog of editable rows out of reflected field descriptors. Show creates the dialog and
 * Init wires its buttons, then passes the public fields of the options class to AddRow, which
 * picks a dropdown, toggle or input row by the field's kind. Toggle and input rows write the live
 * object and a text entry in the preferences, while a dropdown row writes the preferences alone.
 * The listeners hold the live object weakly, so one that outlives it still stores the text.
 */
#include "tools/dev/DebugOptionDialogCtrl.h"

#include <algorithm>
#include <fmt/format.h>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/ui/layout_group.h"
#include "framework/LogicUtils.h"
#include "tools/dev/switches/Options.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/WireClick.h"

namespace {
using eng::rt::FieldInfo;
using eng::rt::Kind;

// Each row class brings its own kPath, so one template serves all three Show functions; the result
// may be null, which the callers test.
template <class Row>
std::shared_ptr<Row> AddDebugOptionRow(eng::Transform* parent) {
    return LogicUtils::AddHotChild<Row>(parent, Row::kPath, false);
}

void SetDebugOptionLabel(const eng::Ref<eng::Text>& label, const std::string& caption) {
    // The label is optional: a row without one still works, just uncaptioned.
    if (label) label->set_text(caption);
}

// The field's value as its input row shows it.
std::string DebugOptionText(const eng::rt::Any& value) {
    // The fmt form is the shortest that reads back to the same number, so 0.1f shows as "0.1"
    // where std::to_string would give "0.100000".
    if (value.holds<float>()) return fmt::format("{}", value.get<float>());
    if (value.holds<double>()) return fmt::format("{}", value.get<double>());
    if (value.holds<int32_t>()) return std::to_string(value.get<int32_t>());
    if (value.holds<std::string>()) return value.get<std::string>();
    // Any other held type gives an empty text; AddRow lets none of those reach this function.
    return {};
}
}  // namespace

// ---------------------------------------------------------------- rows

void DebugOptionToggleCtrl::RegisterMembers(eng::rt::ClassBuilder<DebugOptionToggleCtrl>& c) {
    c.field("CurToggle", &DebugOptionToggleCtrl::CurToggle);
    c.field("LableText", &DebugOptionToggleCtrl::LableText);
}

std::shared_ptr<DebugOptionToggleCtrl> DebugOptionToggleCtrl::Show(eng::Transform* parent) {
    return AddDebugOptionRow<DebugOptionToggleCtrl>(parent);
}

void DebugOptionInputCtrl::RegisterMembers(eng::rt::ClassBuilder<DebugOptionInputCtrl>& c) {
    c.field("InputField", &DebugOptionInputCtrl::InputField);
    c.field("CommitBtn", &DebugOptionInputCtrl::CommitBtn);
    c.field("ContentText", &DebugOptionInputCtrl::ContentText);
    c.field("LableText", &DebugOptionInputCtrl::LableText);
}

std::shared_ptr<DebugOptionInputCtrl> DebugOptionInputCtrl::Show(eng::Transform* parent) {
    return AddDebugOptionRow<DebugOptionInputCtrl>(parent);
}

void DebugOptionDropDownCtrl::RegisterMembers(eng::rt::ClassBuilder<DebugOptionDropDownCtrl>& c) {
    c.field("LableText", &DebugOptionDropDownCtrl::LableText);
    c.field("Dropdown", &DebugOptionDropDownCtrl::Dropdown);
}

std::shared_ptr<DebugOptionDropDownCtrl> DebugOptionDropDownCtrl::Show(eng::Transform* parent,
                                                                       const FieldInfo& fieldInfo) {
    auto row = AddDebugOptionRow<DebugOptionDropDownCtrl>(parent);
    // The entries must be in place before Show returns, because AddRow then searches them for the
    // current value.
    if (row) row->Init(fieldInfo);
    return row;
}

void DebugOptionDropDownCtrl::Init(const FieldInfo& fieldInfo) {
    if (!Dropdown || !fieldInfo.type) return;
    // A copy, so that sorting leaves the descriptor's own member order alone.
    std::vector<std::pair<std::string, int64_t>> members = fieldInfo.type->enum_members;
    // Stable, so members sharing a value keep their declared order: B=2, A=0, C=2 becomes A, B, C.
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::string> texts;
    for (const auto& m : members) texts.push_back(m.first);
    // Drops whatever entries the template came with, so that entry i is sorted member i.
    Dropdown->clear_options();
    Dropdown->add_options(texts);
}

// ---------------------------------------------------------------- the dialog

void DebugOptionDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<DebugOptionDialogCtrl>& c) {
    c.field("MaskRawImg", &DebugOptionDialogCtrl::MaskRawImg);
    c.field("OptionsContainerGo", &DebugOptionDialogCtrl::OptionsContainerGo);
    c.field("ResetBtn", &DebugOptionDialogCtrl::ResetBtn);
    c.static_method("Show", &DebugOptionDialogCtrl::Show);
}

std::shared_ptr<DebugOptionDialogCtrl> DebugOptionDialogCtrl::Show() {
    auto dialog = LogicUtils::AddHotChild<DebugOptionDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath, false);
    if (dialog) dialog->Init();
    return dialog;
}

void DebugOptionDialogCtrl::Init() {
    // shared_from_this needs a shared_ptr that already owns the dialog, so Init can't be moved
    // into a constructor.
    auto self = std::static_pointer_cast<DebugOptionDialogCtrl>(shared_from_this());
    if (MaskRawImg) {
        EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImg.get());
        WireClick(MaskRawImg->owner().get<eng::Button>(), self, &DebugOptionDialogCtrl::OnClickMask);
    }
    // Captures nothing, as the reset is static, and is wired before the test for live options, so
    // stored entries can be cleared even when no rows are built.
    if (ResetBtn) ResetBtn->on_click.add_listener([] { ResetStoredOptions(); });
    std::shared_ptr<Options> options = Options::inst();
    if (!options) {
        eng::log::warning("DebugOptionDialog: no developer options on the UI root");
        return;
    }
    // Iterate by reference: AddRow keeps the address of each descriptor in its listeners, and a
    // loop copy would leave them dangling.
    for (const FieldInfo& field : Options::StaticClass().fields)
        if (field.is_public()) AddRow(options, field);
}

void DebugOptionDialogCtrl::RelayoutRows() {
    // The container lays out children it had when enabled; rows come later.
    if (OptionsContainerGo)
        if (auto* layout = OptionsContainerGo->get<eng::LayoutGroup>()) layout->set_dirty();
}

void DebugOptionDialogCtrl::OnClickMask() { HideDialog(); }

void DebugOptionDialogCtrl::ResetStoredOptions() {
    // Captions are not looked at here, so the entries of public fields that get no row are deleted
    // too.
    for (const FieldInfo& field : Options::StaticClass().fields)
        if (field.is_public() && eng::Prefs::has_key(field.name)) eng::Prefs::delete_key(field.name);
}

void DebugOptionDialogCtrl::AddRow(const std::shared_ptr<eng::rt::Reflected>& target, const FieldInfo& field) {
    // A setter is demanded of every kind, although the dropdown row never calls it.
    if (!target || !field.type || !field.get || !field.set) return;
    if (field.name == "buildTypeInEditor" || field.caption.empty()) return;
    eng::Transform* parent = OptionsContainerGo ? &OptionsContainerGo->transform() : nullptr;
    RelayoutRows();
    // Rows keep the target weakly and the field by its descriptor, which the
    // registry keeps for the process.
    std::weak_ptr<eng::rt::Reflected> weak = target;
    const FieldInfo* info = &field;
    const Kind kind = field.type->kind;

    if (kind == Kind::Enum) {
        auto row = DebugOptionDropDownCtrl::Show(parent, field);
        if (!row || !row->Dropdown) return;
        SetDebugOptionLabel(row->LableText, field.caption);
        const int64_t current = field.get(*target).enum_value();
        // The dropdown is sorted by value but enum_members is not, so the selection goes by name.
        // With B=1, A=0 declared and 1 current, "B" is found at entry 1, not 0. If several members
        // share the current value, the last one declared ends up selected.
        for (const auto& [name, value] : field.type->enum_members) {
            if (value != current) continue;
            const auto& entries = row->Dropdown->options;
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].text == name) row->Dropdown->set_value_without_notify(static_cast<int>(i));
        }
        // Stored only: the choice takes effect at the next initialisation.
        eng::Ref<eng::Dropdown> dropdown = row->Dropdown;
        // Added after the selection is made. The index is checked against the entries at the time
        // of the change, and the member's name is stored rather than its number.
        row->Dropdown->on_value_changed.add_listener([info, dropdown](int index) {
            if (!dropdown || index < 0 || static_cast<size_t>(index) >= dropdown->options.size()) return;
            eng::Prefs::set_text(info->name, dropdown->options[static_cast<size_t>(index)].text);
        });
        return;
    }
    if (kind == Kind::Bool) {
        auto row = DebugOptionToggleCtrl::Show(parent);
        if (!row || !row->CurToggle) return;
        SetDebugOptionLabel(row->LableText, field.caption);
        // Set before the listener is added, so filling the row does not write a preference.
        row->CurToggle->set_is_on(field.get(*target).get<bool>());
        row->CurToggle->on_value_changed.add_listener([weak, info](bool on) {
            // When the target is gone only the preference is written.
            if (auto live = weak.lock()) info->set(*live, eng::rt::Any(on));
            eng::Prefs::set_text(info->name, on ? "True" : "False");
        });
        return;
    }
    // These four kinds match the types DebugOptionText can print; a further kind needs a branch
    // there as well, or its row opens empty.
    if (kind != Kind::Float && kind != Kind::Double && kind != Kind::Int32 && kind != Kind::String) return;
    auto row = DebugOptionInputCtrl::Show(parent);
    if (!row || !row->InputField) return;
    SetDebugOptionLabel(row->LableText, field.caption);
    row->InputField->content_type = kind == Kind::Int32    ? eng::InputField::ContentType::IntegerNumber
                                    : kind == Kind::String ? eng::InputField::ContentType::Standard
                                                           : eng::InputField::ContentType::DecimalNumber;
    row->InputField->set_text(DebugOptionText(field.get(*target)));
    // Without a commit button the row only displays the value.
    if (!row->CommitBtn) return;
    eng::Ref<eng::Text> content = row->ContentText;
    row->CommitBtn->on_click.add_listener([weak, info, content] {
        // Read at the click from the content label, not from the input field; a missing label
        // counts as empty text.
        const std::string text = content ? content->text : std::string();
        // An empty commit, or one that does not convert, changes and stores nothing.
        if (text.empty()) return;
        std::optional<eng::rt::Any> value = Options::ConvertText(*info, text);
        if (!value) return;
        if (auto live = weak.lock()) info->set(*live, *value);
        // Stores the text as typed, not the converted value printed again, so "1.50" stays "1.50".
        eng::Prefs::set_text(info->name, text);
    });
}
