/*
 * Shared working parts of the step dialogs: reading field text, filling widgets, and running the
 * frame's buttons. A derived dialog binds its change handlers in OnInit and ends with InitFrame;
 * OnShown then sets the caption and calls the virtual Fill, which goes through the Show helpers.
 * Showing a value can run those handlers and so write into the step, which is why they must be
 * bound before Fill runs.
 */
#include "tools/editor/NodeDialog.h"

#include <algorithm>
#include <cmath>

#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "fmt/format.h"
#include "framework/Modules.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/EditTileMapUIView.h"
#include "ui/core/UIUtils.h"

void NodeDialog::RegisterMembers(eng::rt::ClassBuilder<NodeDialog>&) {
    // Seen by every step dialog that derives from it; each marks its own step 0.
    UIParamAttribute::Mark(1, &NodeDialog::callback, "callback", UIParamAccess::Protected);
}

bool NodeDialog::ParseNumber(const std::string& text, int& out) {
    try {
        // A failed parse throws before the assignment, so `out` keeps its old value.
        out = eng::cs::parse_int32(text);
        return true;
    } catch (const eng::Exception&) {
        return false;
    }
}

bool NodeDialog::ParseFloat(const std::string& text, float& out) {
    // Clearing a float field therefore stores 0, while clearing a number field leaves the step's
    // last value.
    if (text.empty()) {
        out = 0;
        return true;
    }
    try {
        const float v = eng::cs::parse_float(text);
        // "Infinity" and "NaN" read as floats, but no duration is either.
        if (!std::isfinite(v)) return false;
        // Written only after the finite check, so a rejected text leaves `out` untouched.
        out = v;
        return true;
    } catch (const eng::Exception&) {
        return false;
    }
}

bool NodeDialog::LanguageDesc(const std::string& key, std::string& desc) {
    if (key.empty()) return false;
    std::shared_ptr<TilemapModule> module;
    try {
        module = Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        return false;
    }
    if (!module || !module->cache_t_language_map()) return false;
    try {
        auto row = module->cache_t_language_map()->Get(key);
        if (!row) return false;
        // `desc` changes only when a row is found; KeyField relies on the result to leave the old
        // preview standing for an unknown key.
        desc = row->desc;
        return true;
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_language_map: ") + e.what());
        return false;
    }
}

// Without a ":" find returns npos and substr keeps the whole text; "12: Cave" gives "12".
std::string NodeDialog::OptionId(const std::string& text) { return text.substr(0, text.find(':')); }

std::string NodeDialog::VariableLabel(int index) {
    std::shared_ptr<TilemapModule> module;
    try {
        module = Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        return "";
    }
    auto value = module && module->values_config() ? module->values_config()->GetValue(index) : nullptr;
    // The width is a minimum: 7 reads "0007", while 12345 keeps its five digits.
    return value ? fmt::format("{:04} : {}", index, value->name) : std::string();
}

void NodeDialog::PickVariable(int current, std::function<void(int)> chosen) {
    const std::shared_ptr<::EditVariableDialog>& picker = EditTileMapUIView::EditVariableDialog();
    if (!picker || IsNone(picker)) {
        eng::log::error("the editor's EditVariableDialog is not made");
        return;
    }
    // The order is the contract with the picker: current index first, then the callback boxed
    // under its ZRCallBackInt type.
    const eng::rt::Args args{current, eng::rt::Any::boxed(std::make_shared<ZRCallBackInt>(std::move(chosen)),
                                                          eng::rt::type_of<ZRCallBackInt>())};
    UIUtils::ShowModal(picker, &args);
}

// Call it once, after the template's wrapper is set: frame() reads the wrapper, and a second call
// would add every listener again.
void NodeDialog::InitFrame(bool applyHides) {
    EditMap::Frame* f = frame();
    if (!f) {
        eng::log::error(std::string(GetClass().full_name) + ": the template has no editor frame");
        return;
    }
    // Passing true for anyStep lets the dialog close even when no step was bound.
    auto hide = Guard<NodeDialog, true>([](NodeDialog& d) { d.Hide(); });
    auto commit = [](NodeDialog& d) {
        // No step means nothing to hand over, so both BeforeCallback and the callback are skipped.
        if (!d.step()) return;
        d.BeforeCallback();
        if (d.callback) d.callback();
    };
    if (UIButton* close = f->closeBtn()) close->onClick().add_listener(hide);
    if (UIButton* cancel = f->cancelBtn()) cancel->onClick().add_listener(hide);
    if (UIButton* confirm = f->confirmBtn())
        confirm->onClick().add_listener(Guard<NodeDialog, true>([commit](NodeDialog& d) {
            // The commit comes first because hiding runs OnHide, which disposes the dialog.
            commit(d);
            d.Hide();
        }));
    if (UIButton* apply = f->applyBtn())
        apply->onClick().add_listener(Guard<NodeDialog, true>([commit, applyHides](NodeDialog& d) {
            commit(d);
            if (applyHides) d.Hide();
        }));
}

void NodeDialog::SetDirty() {
    if (EditMap::Frame* f = frame()) f->SetDirty();
}

void NodeDialog::OnShown() {
    // Fill overrides read the step without checking it, so they must not run when it is missing.
    if (!step()) {
        eng::log::error(std::string(GetClass().full_name) + ": shown without a step");
        return;
    }
    if (EditMap::Frame* f = frame()) f->set_title(step()->key());
    Fill();
}

void NodeDialog::OnHide() { Dispose(); }

void NodeDialog::ShowText(eng::InputField* field, const std::string& text) {
    if (field) field->set_text(text);
}

void NodeDialog::ShowNumber(eng::InputField* field, int value) { ShowText(field, std::to_string(value)); }

// fmt prints the shortest decimal that reads back as the same float: 0.1f shows as "0.1", where
// std::to_string would give "0.100000".
void NodeDialog::ShowFloat(eng::InputField* field, float value) { ShowText(field, fmt::format("{}", value)); }

void NodeDialog::ShowIndex(eng::Dropdown* list, int index, bool held) {
    // An empty list would give clamp an upper bound of -1, below its lower bound of 0, which is
    // undefined.
    if (!list || list->options.empty()) return;
    const int target = std::clamp(index, 0, static_cast<int>(list->options.size()) - 1);
    if (list->value() != target) {
        list->set_value(target);
        return;
    }
    list->refresh_shown_value();
    // Setting an equal value changes nothing, so the handlers are run by hand. With 4 options, the
    // list at 3 and a step holding 7, target is 3, and the step takes 3.
    if (!held || target != index) list->on_value_changed.invoke(target);
}

void NodeDialog::ShowId(eng::Dropdown* list, const std::string& id) {
    if (!list || list->options.empty()) return;
    for (size_t i = 0; i < list->options.size(); ++i)
        if (OptionId(list->options[i].text) == id) return ShowIndex(list, static_cast<int>(i));
    // The list may already stand at 0; `held` false makes the handler run anyway, replacing the
    // unmatched id in the step.
    ShowIndex(list, 0, false);
}

void NodeDialog::ShowOptionText(eng::Dropdown* list, const std::string& text) {
    if (!list || list->options.empty()) return;
    for (size_t i = 0; i < list->options.size(); ++i)
        if (list->options[i].text == text) return ShowIndex(list, static_cast<int>(i));
    ShowIndex(list, 0, false);
}

std::vector<std::string> NodeDialog::TableOptions(const std::string& table, const std::string& nameColumn) {
    std::vector<std::string> out;
    try {
        for (const ZRSqliteRowPtr& row : ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql(table))) {
            const std::string* id = row->Find("id");
            const std::string* name = row->Find(nameColumn);
            // A missing column counts as empty text, so a row without an id becomes ": name", and
            // OptionId reads "" from it.
            out.push_back((id ? *id : std::string()) + ": " + (name ? *name : std::string()));
        }
    } catch (const std::exception& e) {
        // A failed query is logged and the options gathered so far are returned, so the caller
        // still gets a usable, perhaps empty, list.
        eng::log::error(table + ": " + e.what());
    }
    return out;
}
