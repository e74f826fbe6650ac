/*
 * Wires the unit editor's widgets once in OnInit and refills them from the unit in OnShown. Every
 * field handler writes straight into that unit, so the commit action has nothing to collect when
 * Apply or Confirm runs it. Adding, copying and removing a flow change the unit's list first and
 * then go through ShowFlows, which brings the tabs back in line with it. OnHide drops the unit, so
 * a handler that fires on a hidden dialog finds none and does nothing.
 */
#include "tools/editor/EditUnitDialog.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "flow/FlowConditions.h"
#include "tools/editor/EditTileMapUIView.h"
#include "tools/editor/FlowDetailsPage.h"
#include "tools/editor/NodeDialog.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/ChoiceWidgets.h"

// These strings are both the dropdown's options and the values stored in the unit's type, so an
// option's index must equal its position here: index 1 stores "Npc".
const std::vector<std::string>& EditUnitDialog::Types() {
    static const std::vector<std::string> types{"None", "Npc", "Terrain"};
    return types;
}

// The numbers are positions in the arguments of a show: the unit first, the commit action second.
void EditUnitDialog::RegisterMembers(eng::rt::ClassBuilder<EditUnitDialog>&) {
    UIParamAttribute::Mark(0, &EditUnitDialog::unit, "unit");
    UIParamAttribute::Mark(1, &EditUnitDialog::callback, "callback");
}

void EditUnitDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_EditUnitDialog>(*this);
    if (!wrapper) return;
    // Listeners hold a weak pointer because the widgets keep them; a strong one would let the
    // dialog's own widgets keep it alive.
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    // Handlers reach the dialog only while it lives and holds a unit.
    auto guard = [self](auto f) {
        return [self, f](auto&&... args) {
            auto d = std::dynamic_pointer_cast<EditUnitDialog>(self.lock());
            if (!d || IsNone(d) || !d->unit) return;
            f(*d, std::forward<decltype(args)>(args)...);
        };
    };
    if (UITabs* tabs = wrapper->flows.get()) {
        // Tab titles count from 1 while flow indices count from 0: flow 0 is titled 事件1.
        tabs->itemRenderer.AddListener([](int index, UIBase* item) {
            if (item) item->set_title("事件" + std::to_string(index + 1));
        });
        // A page is built from the flow that has the tab's index at that moment; an index outside
        // the list yields no page.
        tabs->AddCreatePage(UITabs::CreatePage([self](int index) -> std::shared_ptr<UIBase> {
            auto d = std::dynamic_pointer_cast<EditUnitDialog>(self.lock());
            if (!d || IsNone(d) || !d->unit || index < 0 || index >= static_cast<int>(d->unit->flows.size())) return nullptr;
            const eng::rt::Args args{
                eng::rt::Any::boxed(d->unit->flows[static_cast<size_t>(index)], eng::rt::type_of<Flow>())};
            return UIUtils::CreateUIElementWithParams<FlowDetailsPage>(&d->content().transform(), FlowDetailsPage::kPath, args);
        }));
    }
    if (eng::Dropdown* type = wrapper->Dropdown_type.get()) {
        type->clear_options();
        type->add_options(Types());
        type->on_value_changed.add_listener(guard([](EditUnitDialog& d, int index) {
            if (index < 0 || index >= static_cast<int>(Types().size())) return;
            d.unit->type = Types()[static_cast<size_t>(index)];
            d.SetDirty();
        }));
    }
    if (eng::InputField* tag = wrapper->InputField_tag.get())
        tag->on_value_changed.add_listener(guard([](EditUnitDialog& d, const std::string& text) { d.SetTag(text); }));
    if (eng::InputField* sort = wrapper->InputField_sort.get())
        sort->on_value_changed.add_listener(guard([](EditUnitDialog& d, const std::string& text) {
            // Text that is no number stores layer 0 instead of keeping the previous layer.
            int layer = 0;
            if (!NodeDialog::ParseNumber(text, layer)) layer = 0;
            d.unit->layer = layer;
            d.SetDirty();
        }));
    if (EditMap::Button* add = wrapper->addBtn.get()) add->onClick().add_listener(guard([](EditUnitDialog& d) { d.AddFlow(); }));
    if (EditMap::Button* copy = wrapper->copyBtn.get()) copy->onClick().add_listener(guard([](EditUnitDialog& d) { d.CopyFlow(); }));
    if (EditMap::Button* remove = wrapper->removeBtn.get())
        remove->onClick().add_listener(guard([](EditUnitDialog& d) { d.RemoveFlow(); }));
    if (EditMap::Frame* frame = wrapper->Frame.get()) {
        // Closing asks for no unit, unlike the guarded handlers, so the dialog can be closed even
        // when it holds none.
        auto hide = [self] {
            if (auto d = std::dynamic_pointer_cast<EditUnitDialog>(self.lock()); d && !IsNone(d)) d->Hide();
        };
        auto commit = [self](bool close) {
            auto d = std::dynamic_pointer_cast<EditUnitDialog>(self.lock());
            if (!d || IsNone(d)) return;
            // The commit action must run before Hide, because OnHide clears the unit.
            if (d->unit && d->callback) d->callback();
            if (close) d->Hide();
        };
        if (UIButton* b = frame->closeBtn()) b->onClick().add_listener(hide);
        if (EditMap::Button* b = frame->cancelBtn()) b->onClick().add_listener(hide);
        if (EditMap::Button* b = frame->applyBtn()) b->onClick().add_listener([commit] { commit(false); });
        if (EditMap::Button* b = frame->confirmBtn()) b->onClick().add_listener([commit] { commit(true); });
    }
}

void EditUnitDialog::OnShown() {
    if (!wrapper || !unit) return;
    const auto grid = EditTileMapUIView::current();
    // Without a map, or with one of no columns, 1 stands in so that the division below never
    // divides by zero. With 10 columns, location 25 is shown as (2,5): row first, then column.
    const int columns = grid && grid->col > 0 ? grid->col : 1;
    if (EditMap::Frame* frame = wrapper->Frame.get())
        frame->set_title(fmt::format(kTitle, unit->location, unit->location / columns, unit->location % columns));
    // A second owner keeps the unit alive while the fields are filled, even if the member is
    // cleared meanwhile.
    const std::shared_ptr<TileUnit> shown = unit;
    NodeDialog::ShowText(wrapper->InputField_tag.get(), shown->tag());
    NodeDialog::ShowOptionText(wrapper->Dropdown_type.get(), shown->type);
    NodeDialog::ShowNumber(wrapper->InputField_sort.get(), shown->layer);
    ShowFlows(0);
    ShowButtons();
}

// Relies on the caller for a non-null unit, which the guard in OnInit ensures. The old custom flag
// has to be read before the tag is set, since setting the tag can change it. When the unit stops
// being custom, its flows are cleared so that built-in ones don't stay behind as editable flows.
// Buttons and tabs are refreshed in either case.
void EditUnitDialog::SetTag(const std::string& text) {
    const bool wasCustom = unit->custom;
    unit->tag(text);
    if (wasCustom && !unit->custom) unit->flows.clear();
    ShowButtons();
    ShowFlows(0);
}

void EditUnitDialog::ShowButtons() {
    if (!wrapper || !unit) return;
    for (EditMap::Button* b : {wrapper->addBtn.get(), wrapper->copyBtn.get(), wrapper->removeBtn.get()})
        if (b) b->set_enable(!unit->custom);
}

void EditUnitDialog::ShowFlows(int select) {
    UITabs* tabs = wrapper ? wrapper->flows.get() : nullptr;
    if (!tabs || !unit) return;
    // The count is set first so that the range check sees the new number of tabs. With no flows
    // even index 0 fails the check, and no page is opened.
    tabs->set_Count(static_cast<int>(unit->flows.size()));
    if (select >= 0 && select < tabs->Count()) tabs->TogglePage(select);
}

void EditUnitDialog::SetDirty() {
    if (EditMap::Frame* frame = wrapper ? wrapper->Frame.get() : nullptr) frame->SetDirty();
}

// Gives -1 when there is no unit, no tab widget or no selection, or when the selected tab has no
// flow behind it, so callers can index the list with any result from 0 up.
int EditUnitDialog::SelectedFlow() const {
    UITabs* tabs = wrapper ? wrapper->flows.get() : nullptr;
    const int i = tabs ? tabs->selectedIndex() : -1;
    return unit && i >= 0 && i < static_cast<int>(unit->flows.size()) ? i : -1;
}

// Needs a unit; the add button's guard provides it. The flow goes to the end and its tab is
// opened: after two flows the new one has index 2.
void EditUnitDialog::AddFlow() {
    auto flow = std::make_shared<Flow>();
    // Four switched-off slots: two variables, the switch and the configured rule.
    const std::vector<std::shared_ptr<Condition>> slots{std::make_shared<GlobalVarsCondition>(),
                                                        std::make_shared<GlobalVarsCondition>(),
                                                        std::make_shared<ToggleCondition>(), std::make_shared<OtherCondition>()};
    for (const auto& c : slots) flow->AddCondition(c)->enable = false;
    unit->flows.push_back(flow);
    ShowFlows(static_cast<int>(unit->flows.size()) - 1);
    SetDirty();
}

// Copies by writing the selected flow out and reading it into a new one, so that the two don't
// share condition objects. The copy goes to the end of the list, not next to its source.
void EditUnitDialog::CopyFlow() {
    const int i = SelectedFlow();
    if (i < 0) return;
    auto copy = std::make_shared<Flow>();
    // Kept from before Read, which may replace it with the source's; putting it back gives the
    // copy an identity of its own.
    const std::string uuid = copy->uuid;
    try {
        copy->Read(unit->flows[static_cast<size_t>(i)]->Write());
    } catch (const std::exception& e) {
        eng::log::error(std::string("EditUnitDialog: ") + e.what());
        // The copy joins the list only after a complete read, so a failure leaves the unit as it
        // was.
        return;
    }
    copy->uuid = uuid;
    unit->flows.push_back(copy);
    ShowFlows(static_cast<int>(unit->flows.size()) - 1);
    SetDirty();
}

void EditUnitDialog::RemoveFlow() {
    const int i = SelectedFlow();
    if (i < 0) return;
    unit->flows.erase(unit->flows.begin() + i);
    // Later flows move down by one, so the tabs are rebuilt and the first is opened, or none if
    // the list is now empty.
    ShowFlows(0);
    SetDirty();
}
