/*
 * Edits the list of global variables on a private copy, with a small second dialog that asks for
 * their number. OnShown fills the copy from the map content module, and renaming and resizing
 * touch only that copy. Save writes it back and hands the selected index to the callback, so
 * hiding without Save discards the edits. The count dialog returns its number through a callback
 * that ends in Resize, which checks the range.
 */
#include "tools/editor/EditVariableDialog.h"

#include <charconv>

#include "engine/log.h"
#include "engine/ui/input_field.h"
#include "fmt/format.h"
#include "framework/Modules.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/EditMapWidgets.h"
#include "ui/core/UIUtils.h"

// ---------------------------------------------------------------- count dialog

void ChangeVariableRangeDialog::RegisterMembers(eng::rt::ClassBuilder<ChangeVariableRangeDialog>&) {
    // Position 0 is the count to start from and position 1 the receiver of the new count; the edit
    // button of the variable editor passes them in this order.
    UIParamAttribute::Mark(0, &ChangeVariableRangeDialog::origin, "origin");
    UIParamAttribute::Mark(1, &ChangeVariableRangeDialog::callback, "callback");
}

void ChangeVariableRangeDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_ChangeVariableRangeDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Wraps an action so that it runs only while the dialog still exists; the weak pointer keeps
    // the buttons from owning the dialog they belong to.
    auto with = [self](auto act) {
        return [self, act] {
            auto d = std::dynamic_pointer_cast<ChangeVariableRangeDialog>(self.lock());
            if (d && !IsNone(d)) act(*d);
        };
    };
    auto hide = with([](ChangeVariableRangeDialog& d) { d.Hide(); });
    if (wrapper->Btn_bg) wrapper->Btn_bg->on_click.add_listener(hide);
    if (wrapper->Btn_cancel) wrapper->Btn_cancel->on_click.add_listener(hide);
    if (wrapper->Btn_confirm)
        wrapper->Btn_confirm->on_click.add_listener(with([](ChangeVariableRangeDialog& d) {
            // Passes on the last accepted number, not the field's text, which may be something
            // OnValueChanged refused.
            if (d.callback) d.callback(d.currentValue);
            d.Hide();
        }));
    if (wrapper->InputField_value)
        wrapper->InputField_value->on_value_changed.add_listener([self](const std::string& text) {
            auto d = std::dynamic_pointer_cast<ChangeVariableRangeDialog>(self.lock());
            if (d && !IsNone(d)) d->OnValueChanged(text);
        });
}

void ChangeVariableRangeDialog::OnShown() {
    // Uses the notifying setter, so that OnValueChanged also takes the starting count as
    // currentValue and confirming without typing returns it.
    if (wrapper && wrapper->InputField_value) wrapper->InputField_value->set_text(std::to_string(origin));
}

// Empty text counts as 0. After "12", typing "12x" keeps 12, because parsing stops before the end,
// and "3000000000" is refused as too large for an int. A negative such as "-5" is accepted here
// and turned down later by Resize.
void ChangeVariableRangeDialog::OnValueChanged(const std::string& text) {
    if (text.empty()) {
        currentValue = 0;
        return;
    }
    // A 32-bit decimal, all of the text; anything else keeps the last number.
    int parsed = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, parsed);
    if (ec == std::errc() && at == end) currentValue = parsed;
}

// ---------------------------------------------------------------- variable editor

void EditVariableDialog::RegisterMembers(eng::rt::ClassBuilder<EditVariableDialog>&) {
    // Position 0 is the row to select on showing; position 1 receives the selected row on Save.
    UIParamAttribute::Mark(0, &EditVariableDialog::current, "current");
    UIParamAttribute::Mark(1, &EditVariableDialog::callback, "callback");
}

namespace {

// Turns the exception for an unloaded module into a logged null, so callers test the pointer.
// OnShown then shows an empty list, and Save writes nothing but still runs the callback.
std::shared_ptr<TilemapModule> EditVariableModule() {
    try {
        return Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        eng::log::error("EditVariableDialog: the map content module is not loaded");
        return nullptr;
    }
}

}  // namespace

void EditVariableDialog::OnInit() {
    wrapper = UIWrapper::UIWrapper_EditGlobalCommonDialog::CreateWrapper(transform.get());
    if (!wrapper) return;
    set_content(wrapper->gameObject.get());
    // Made once and reused for every resize; this dialog owns it and disposes it in OnDispose.
    changeVariableRangeDialog = UIDialog::CreateDialog<ChangeVariableRangeDialog>();
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    auto with = [self](auto act) {
        return [self, act] {
            auto d = std::dynamic_pointer_cast<EditVariableDialog>(self.lock());
            if (d && !IsNone(d)) act(*d);
        };
    };
    if (EditMap::Frame* frame = wrapper->frame.get()) {
        frame->set_title("全局变量");
        auto hide = with([](EditVariableDialog& d) { d.Hide(); });
        if (UIButton* close = frame->closeBtn()) close->onClick().add_listener(hide);
        if (UIButton* cancel = frame->cancelBtn()) cancel->onClick().add_listener(hide);
        if (UIButton* apply = frame->applyBtn()) apply->onClick().add_listener(with([](EditVariableDialog& d) { d.Save(); }));
        if (UIButton* confirm = frame->confirmBtn())
            confirm->onClick().add_listener(with([](EditVariableDialog& d) {
                d.Save();
                d.Hide();
            }));
    } else {
        eng::log::error("EditVariableDialog: the template has no editor frame");
    }
    if (EditMap::CommonGrid* grid = wrapper->grid.get()) {
        grid->itemRenderer.AddListener([self](int index, UIBase* item) {
            auto d = std::dynamic_pointer_cast<EditVariableDialog>(self.lock());
            if (!d || IsNone(d) || !item) return;
            auto value = d->config.GetValue(index);
            // The index is padded to four digits: variable 7 named "gold" reads "0007 : gold". A
            // missing variable leaves the name blank.
            item->set_title(fmt::format("{:04} : {}", index, value ? value->name : std::string()));
        });
        // Picking a row marks the dialog dirty although no variable changed, because the selected
        // index is itself part of what Save reports.
        auto picked = [self](int, UIBase*) {
            auto d = std::dynamic_pointer_cast<EditVariableDialog>(self.lock());
            if (!d || IsNone(d)) return;
            d->ShowValueDetails();
            d->MarkDirty();
        };
        grid->onIndexClick.AddListener(picked);
        grid->onItemClick.AddListener(picked);
    }
    if (wrapper->InputField_name)
        wrapper->InputField_name->on_value_changed.add_listener([self](const std::string& text) {
            auto d = std::dynamic_pointer_cast<EditVariableDialog>(self.lock());
            if (d && !IsNone(d)) d->Rename(text);
        });
    if (EditMap::Button* edit = wrapper->editBtn.get())
        edit->onClick().add_listener(with([self](EditVariableDialog& d) {
            if (!d.changeVariableRangeDialog) return;
            // The callback is kept by the count dialog, so it too holds this dialog weakly and
            // does nothing once it is gone.
            ZRCallBackInt resize([self](int count) {
                auto dialog = std::dynamic_pointer_cast<EditVariableDialog>(self.lock());
                if (dialog && !IsNone(dialog)) dialog->Resize(count);
            });
            const eng::rt::Args args{d.config.Count(), eng::rt::Any::boxed(std::make_shared<ZRCallBackInt>(std::move(resize)),
                                                                           eng::rt::type_of<ZRCallBackInt>())};
            UIUtils::Show(d.changeVariableRangeDialog, &args);
        }));
}

void EditVariableDialog::OnShown() {
    // Starting from a fresh config drops edits left from an earlier showing that was cancelled.
    // Writing and reading back then makes the copy separate from the module's own config.
    config = GlobalValueConfig();
    if (auto module = EditVariableModule())
        if (module->values_config()) config.Read(module->values_config()->Write());
    if (EditMap::CommonGrid* grid = wrapper ? wrapper->grid.get() : nullptr) {
        // Rows must exist before one can be selected, and the name field is filled last because it
        // reads the grid's selection.
        grid->set_Count(config.Count());
        grid->SetSelectedIndex(current);
    }
    ShowValueDetails();
}

// The count dialog goes before the base class cleans up, unless it is already disposed; clearing
// the pointer makes the edit button do nothing afterwards.
void EditVariableDialog::OnDispose() {
    if (changeVariableRangeDialog && !IsNone(changeVariableRangeDialog)) changeVariableRangeDialog->Dispose();
    changeVariableRangeDialog = nullptr;
    UIDialog::OnDispose();
}

// Reads into the module's existing config object instead of replacing it, so whoever holds that
// object sees the new values. The callback runs after the write and gets 0 when there is no grid.
void EditVariableDialog::Save() {
    if (auto module = EditVariableModule())
        if (module->values_config()) module->values_config()->Read(config.Write());
    EditMap::CommonGrid* grid = wrapper ? wrapper->grid.get() : nullptr;
    if (callback) callback(grid ? grid->selectedIndex() : 0);
}

// Setting the text with notification would call Rename and mark the dialog dirty at each
// selection. With no variable selected the field is emptied.
void EditVariableDialog::ShowValueDetails() {
    if (!wrapper || !wrapper->InputField_name) return;
    EditMap::CommonGrid* grid = wrapper->grid.get();
    auto value = grid ? config.GetValue(grid->selectedIndex()) : nullptr;
    // Showing a name is no edit.
    wrapper->InputField_name->set_text_without_notify(value ? value->name : std::string());
}

// Changes the name in the working copy and redraws just that row; without a selected variable the
// text is ignored.
void EditVariableDialog::Rename(const std::string& name) {
    EditMap::CommonGrid* grid = wrapper ? wrapper->grid.get() : nullptr;
    if (!grid) return;
    auto value = config.GetValue(grid->selectedIndex());
    if (!value) return;
    value->name = name;
    grid->RefreshItem(grid->selectedIndex());
    MarkDirty();
}

// A count out of range is refused, not clamped, and leaves everything as it was. The config is
// resized before the grid so that the row renderer finds a variable for each new row. The name
// field is refreshed because shrinking may have removed the selected variable.
void EditVariableDialog::Resize(int count) {
    if (count < 0 || count > kMaxCount) {
        eng::log::error(fmt::format("EditVariableDialog: refused number of variables {} (0 to {})", count, kMaxCount));
        return;
    }
    config.Count(count);
    if (EditMap::CommonGrid* grid = wrapper ? wrapper->grid.get() : nullptr) grid->set_Count(count);
    ShowValueDetails();
    MarkDirty();
}

// Does nothing if the template has no frame, the case OnInit logs.
void EditVariableDialog::MarkDirty() {
    if (EditMap::Frame* frame = wrapper ? wrapper->frame.get() : nullptr) frame->SetDirty();
}
