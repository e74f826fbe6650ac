/*
 * Fills the mission editor's widgets from shared mission records and writes what is typed or
 * chosen straight back into them. OnInit copies the store's mission list and adds the listeners;
 * OnShown then picks a tab, whose page lists that mission's steps. Choosing a step goes from the
 * page through MakeCurrent to the dialog's SetCurrent, and the page's callback then redraws the
 * details with ShowDialog. Page and dialog share one current step, kept as an owner and an index,
 * which has to be set before the redraw.
 */
#include "tools/editor/EditMissionDialog.h"

#include <algorithm>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "engine/log.h"
#include "fmt/format.h"
#include "framework/Modules.h"
#include "framework/ZRUtilPlatform.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/NodeDialog.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace {

// The page's and the dialog's handlers reach them only while they live.
template <class T, class F>
auto MissionEditorGuard(const std::weak_ptr<HotBehaviour>& self, F f) {
    // The weak pointer is locked anew on each call, so a handler left in a widget's event neither
    // keeps its owner alive nor runs once the owner is gone. While f runs, d holds a reference, so
    // the owner can't vanish in the middle of its own handler.
    return [self, f](auto&&... args) {
        auto d = std::dynamic_pointer_cast<T>(self.lock());
        if (!d || IsNone(d)) return;
        f(*d, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// ---------------------------------------------------------------- page

void EditMissionPage::RegisterMembers(eng::rt::ClassBuilder<EditMissionPage>&) {}

// The number is padded to four digits but not cut to them: 12 gives "0012:" and 12345 stays
// "12345:".
std::string EditMissionPage::EntryText(size_t index, const MissionContent& content) {
    std::string text;
    NodeDialog::LanguageDesc(content.title, text);
    return fmt::format("{0:04}:{1}", index, text);
}

// Has to run before OpenPage, which does nothing without the wrapper and mission set here. The
// owner is kept as a weak pointer, since the page hangs below the dialog and a strong one could
// tie the two in a cycle. When the bind fails, the page gets no listeners and no steps.
void EditMissionPage::Setup(const std::shared_ptr<EditMissionDialog>& owner, std::shared_ptr<MissionItem> shown,
                            ZRCallBackVoid refresh) {
    dialog = owner;
    mission = std::move(shown);
    callback = std::move(refresh);
    wrapper = gameObject ? UIWrapper::UIWrapper_EditMissionPage::BindValue(*gameObject) : nullptr;
    if (!wrapper) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    if (UIGrid* grid = wrapper->progresses.get()) {
        // Added before ShowSteps sets the count at the end, so the first filling already finds a
        // renderer for its titles.
        grid->itemRenderer.AddListener(MissionEditorGuard<EditMissionPage>(self, [](EditMissionPage& p, int index, UIBase* item) {
            if (item && p.mission && index >= 0 && index < static_cast<int>(p.mission->contents.size()))
                item->set_title(EntryText(static_cast<size_t>(index), p.mission->contents[static_cast<size_t>(index)]));
        }));
        grid->onClick.AddListener(
            MissionEditorGuard<EditMissionPage>(self, [](EditMissionPage& p, int index, UIBase*) { p.MakeCurrent(index); }));
    }
    if (EditMap::Button* add = wrapper->addProgressBtn.get())
        add->onClick().add_listener(MissionEditorGuard<EditMissionPage>(self, [](EditMissionPage& p) {
            if (!p.mission) return;
            // The list is refilled before the step becomes current, because MakeCurrent selects
            // its entry in the grid. With three steps, the new one has index 3.
            p.mission->contents.emplace_back();
            p.ShowSteps();
            p.MakeCurrent(static_cast<int>(p.mission->contents.size()) - 1);
        }));
    if (EditMap::Button* insert = wrapper->insertProgressBtn.get())
        insert->onClick().add_listener(MissionEditorGuard<EditMissionPage>(self, [](EditMissionPage& p) {
            auto d = p.dialog.lock();
            UIGrid* grid = p.wrapper->progresses.get();
            if (!d || !d->current() || !p.mission || !grid) return;
            // Read before ShowSteps, which resets the selection to -1. The new step takes this
            // position and the rest move up: with B selected in A, B, C, at is 1, the list becomes
            // A, new, B, C, and the new step is current.
            const int at = grid->selectedIndex();
            if (at < 0 || at > static_cast<int>(p.mission->contents.size())) return;
            p.mission->contents.insert(p.mission->contents.begin() + at, MissionContent());
            p.ShowSteps();
            p.MakeCurrent(at);
        }));
    if (EditMap::Button* remove = wrapper->deleteProgressBtn.get())
        remove->onClick().add_listener(MissionEditorGuard<EditMissionPage>(self, [](EditMissionPage& p) {
            auto d = p.dialog.lock();
            UIGrid* grid = p.wrapper->progresses.get();
            if (!d || !d->current() || !p.mission || !grid) return;
            const int at = grid->selectedIndex();
            if (at < 0 || at >= static_cast<int>(p.mission->contents.size())) return;
            p.mission->contents.erase(p.mission->contents.begin() + at);
            p.ShowSteps();
            // After the erase, the stored index would name the following step or run past the end,
            // so the current step is dropped. The callback then redraws the dialog, which hides
            // the details.
            d->ClearCurrent();
            if (p.callback) p.callback();
        }));
    if (eng::InputField* rewards = wrapper->InputField_rewards.get())
        rewards->on_value_changed.add_listener(MissionEditorGuard<EditMissionPage>(self, [](EditMissionPage& p, const std::string& text) {
            if (p.mission) p.mission->rewards = text;
        }));
    ShowSteps();
}

// Refills the list after its steps changed and drops the selection; a caller that wants an entry
// marked calls MakeCurrent afterwards.
void EditMissionPage::ShowSteps() {
    UIGrid* grid = wrapper ? wrapper->progresses.get() : nullptr;
    if (!grid || !mission) return;
    grid->set_Count(static_cast<int>(mission->contents.size()));
    grid->set_selectedIndex(-1);
}

// The index is checked before anything changes, so the dialog isn't handed a step that doesn't
// exist. The callback comes last, because it redraws the details from the step that SetCurrent has
// just stored.
void EditMissionPage::MakeCurrent(int index) {
    auto d = dialog.lock();
    if (!d || !mission || index < 0 || index >= static_cast<int>(mission->contents.size())) return;
    if (UIGrid* grid = wrapper ? wrapper->progresses.get() : nullptr) grid->SetSelectedIndex(index);
    d->SetCurrent(mission, index);
    if (callback) callback();
}

void EditMissionPage::OpenPage() {
    if (!wrapper || !mission) return;
    auto d = dialog.lock();
    // The current step may belong to another mission, and then this list shows no selection.
    // Records are compared, not keys, so a rename doesn't upset the match.
    if (UIGrid* grid = wrapper->progresses.get())
        grid->SetSelectedIndex(d && d->currentOwner == mission ? d->currentIndex : -1);
    if (eng::InputField* rewards = wrapper->InputField_rewards.get()) rewards->set_text(mission->rewards);
}

// ---------------------------------------------------------------- dialog

void EditMissionDialog::RegisterMembers(eng::rt::ClassBuilder<EditMissionDialog>&) {
    // The numbers are positions in the arguments passed when the dialog is shown, so a change here
    // has to be made at the callers too: the menu bar passes a string, then an int.
    UIParamAttribute::Mark(0, &EditMissionDialog::key, "key");
    UIParamAttribute::Mark(1, &EditMissionDialog::progress, "progress");
}

// Gives a plain pointer into an object the module holds, so callers fetch it for each use and
// don't keep it. A module that isn't registered and a null module both give nullptr; adding,
// renaming and deleting then change only the dialog's own records.
MissionConfig* EditMissionDialog::Store() {
    try {
        auto module = Modules::Get<TilemapModule>();
        return module ? module->missions().get() : nullptr;
    } catch (const eng::KeyNotFoundError&) {
        return nullptr;
    }
}

// The step is looked up again on each call, because adding or erasing steps can move the vector's
// elements. The pointer is good only until the next such change. Null means that no step is chosen
// or that the index no longer fits.
MissionContent* EditMissionDialog::current() const {
    if (!currentOwner || currentIndex < 0 || currentIndex >= static_cast<int>(currentOwner->contents.size())) return nullptr;
    return &currentOwner->contents[static_cast<size_t>(currentIndex)];
}

// Stores the pair unchecked; current() tests the range whenever the step is read.
void EditMissionDialog::SetCurrent(std::shared_ptr<MissionItem> owner, int index) {
    currentOwner = std::move(owner);
    currentIndex = index;
}

void EditMissionDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_EditMissionDialog>(*this);
    unitUids.clear();
    missions.clear();
    // The order of this list gives the tab numbers. It is separate from the store's own
    // collection, so adding and deleting have to change both.
    if (MissionConfig* store = Store()) missions = store->GetAllMission();
    if (!wrapper) return;
    std::weak_ptr<HotBehaviour> self = weak_from_this();
    if (UITabs* tabs = wrapper->missions.get()) {
        tabs->itemRenderer.AddListener(MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d, int index, UIBase* item) {
            if (item && index >= 0 && index < static_cast<int>(d.missions.size()))
                item->set_title(d.missions[static_cast<size_t>(index)]->key);
        }));
        // The closure is held by a widget below the dialog, so it captures only a weak pointer, as
        // does the refresh callback given to the page. A template without a pages holder gets its
        // pages under the dialog's content.
        tabs->AddCreatePage(UITabs::CreatePage([self](int index) -> std::shared_ptr<UIBase> {
            auto d = std::dynamic_pointer_cast<EditMissionDialog>(self.lock());
            if (!d || IsNone(d) || index < 0 || index >= static_cast<int>(d->missions.size())) return nullptr;
            eng::Transform* holder = d->wrapper->GO_pages ? &d->wrapper->GO_pages->transform() : &d->content().transform();
            auto page = UIUtils::CreateUIElement<EditMissionPage>(holder, EditMissionPage::kPath);
            std::weak_ptr<HotBehaviour> weak = d;
            page->Setup(d, d->missions[static_cast<size_t>(index)], ZRCallBackVoid([weak] {
                            if (auto owner = std::dynamic_pointer_cast<EditMissionDialog>(weak.lock()); owner && !IsNone(owner))
                                owner->ShowDialog();
                        }));
            return page;
        }));
        tabs->onPageChanged.AddListener(MissionEditorGuard<EditMissionDialog>(
            self, [](EditMissionDialog& d, int index, UIBase* page) { d.OnTab(index, page); }));
    }
    if (eng::Dropdown* maps = wrapper->Dropdown_map.get()) {
        // One entry stands before the ids. When the query fails, the error is logged and the
        // dropdown offers what was read up to then.
        std::vector<std::string> ids{""};
        try {
            for (const auto& row : ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql("t_adv_map_info")))
                if (const std::string* id = row->Find("id")) ids.push_back(*id);
        } catch (const std::exception& e) {
            eng::log::error(std::string("t_adv_map_info: ") + e.what());
        }
        maps->clear_options();
        maps->add_options(ids);
        // Added after the options are filled in, so the filling can't run ChooseMap and write into
        // a step.
        maps->on_value_changed.add_listener(
            MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d, int index) { d.ChooseMap(index); }));
    }
    if (eng::Dropdown* units = wrapper->Dropdown_unit.get())
        units->on_value_changed.add_listener(MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d, int index) {
            MissionContent* step = d.current();
            if (!step || d.unitUids.empty() || index < 0 || index >= static_cast<int>(d.unitUids.size())) return;
            step->npc = d.unitUids[static_cast<size_t>(index)];
        }));
    if (eng::InputField* name = wrapper->InputField_name.get())
        name->on_value_changed.add_listener(
            MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d, const std::string& text) { d.Rename(text); }));
    // The order matters: the position is the number KeyChanged switches on, 0 for the title, 1 for
    // the description and 2 for the target. A missing field is skipped without shifting the
    // others.
    const std::vector<eng::InputField*> keys{wrapper->InputField_titleKey.get(), wrapper->InputField_descKey.get(),
                                             wrapper->InputField_targetKey.get()};
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i])
            keys[i]->on_value_changed.add_listener(MissionEditorGuard<EditMissionDialog>(
                self, [i](EditMissionDialog& d, const std::string& text) { d.KeyChanged(static_cast<int>(i), text); }));
    if (EditMap::Button* add = wrapper->add.get())
        add->onClick().add_listener(MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d) { d.AddMission(); }));
    if (EditMap::Button* remove = wrapper->delete_.get())
        remove->onClick().add_listener(MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d) { d.DeleteMission(); }));
    if (EditMap::Frame* frame = wrapper->Frame.get()) {
        // Serves both close and cancel. Neither takes edits back, since the field handlers have
        // already written them into the records.
        auto hide = MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d) { d.Hide(); });
        if (UIButton* b = frame->closeBtn()) b->onClick().add_listener(hide);
        if (EditMap::Button* b = frame->cancelBtn()) b->onClick().add_listener(hide);
        if (EditMap::Button* b = frame->applyBtn())
            b->onClick().add_listener(MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d) { d.Save(); }));
        if (EditMap::Button* b = frame->confirmBtn())
            b->onClick().add_listener(MissionEditorGuard<EditMissionDialog>(self, [](EditMissionDialog& d) {
                d.Save();
                d.Hide();
            }));
    }
}

void EditMissionDialog::OnShown() {
    if (!wrapper) return;
    ShowTabs();
    if (missions.empty()) {
        mission = nullptr;
        ShowDialog();
        return;
    }
    // An unknown key falls back to the first tab, which exists because the empty list was dealt
    // with above.
    const auto found = std::find_if(missions.begin(), missions.end(), [&](const auto& m) { return m->key == key; });
    const int index = found == missions.end() ? 0 : static_cast<int>(found - missions.begin());
    const auto& chosen = missions[static_cast<size_t>(index)];
    // Set before the tab is switched, because the page's OpenPage reads it to mark the entry. With
    // five steps, a progress of 0 to 4 is taken, while -1 or 5 leaves the current step as it was.
    if (progress >= 0 && progress < static_cast<int>(chosen->contents.size())) SetCurrent(chosen, progress);
    SelectTab(index);
    ShowDialog();
}

void EditMissionDialog::ShowTabs() {
    if (UITabs* tabs = wrapper ? wrapper->missions.get() : nullptr) {
        tabs->set_Count(static_cast<int>(missions.size()));
        tabs->set_selectedIndex(-1);
    }
}

void EditMissionDialog::SelectTab(int index) {
    if (UITabs* tabs = wrapper ? wrapper->missions.get() : nullptr) tabs->TogglePage(index);
}

// Changes the mission that renaming and deleting act on, but not the current step, so the details
// may go on showing a step of another mission. The name is set without notifying, as it comes from
// the record and is no rename.
void EditMissionDialog::OnTab(int index, UIBase* page) {
    if (index < 0 || index >= static_cast<int>(missions.size())) return;
    mission = missions[static_cast<size_t>(index)];
    if (eng::InputField* name = wrapper->InputField_name.get()) name->set_text_without_notify(mission->key);
    if (auto* shown = dynamic_cast<EditMissionPage*>(page)) shown->OpenPage();
}

void EditMissionDialog::ShowDialog() {
    if (!wrapper) return;
    MissionContent* step = current();
    if (wrapper->GO_details) wrapper->GO_details->set_active(step != nullptr);
    if (!step) return;
    // A copy, because filling a key field can run KeyChanged, which writes into this same step;
    // the values still to be shown mustn't change meanwhile.
    const MissionContent shown = *step;
    // Setting a key field shows its text where the key has a row.
    NodeDialog::ShowText(wrapper->InputField_titleKey.get(), shown.title);
    NodeDialog::ShowText(wrapper->InputField_descKey.get(), shown.desc);
    NodeDialog::ShowText(wrapper->InputField_targetKey.get(), shown.target);
    if (eng::Dropdown* maps = wrapper->Dropdown_map.get()) {
        // The dropdown's value is a position among its options, so the map's id is searched for in
        // them; -1 remains when it isn't there.
        int at = -1;
        for (size_t i = 0; i < maps->options.size(); ++i)
            if (maps->options[i].text == shown.map) at = static_cast<int>(i);
        maps->set_value_without_notify(at);
        if (at >= 0) ShowUnits(shown.map);
    }
    SelectUnit();
}

// The key is stored even when it has no text. The preview changes only when LanguageDesc succeeds,
// so while a key is being typed the last text found stays visible.
void EditMissionDialog::KeyChanged(int which, const std::string& text) {
    MissionContent* step = current();
    if (!step) return;
    eng::InputField* preview = nullptr;
    switch (which) {
        case 0: step->title = text; preview = wrapper->InputField_title.get(); break;
        case 1: step->desc = text; preview = wrapper->InputField_desc.get(); break;
        default: step->target = text; preview = wrapper->InputField_target.get(); break;
    }
    std::string desc;
    if (preview && NodeDialog::LanguageDesc(text, desc)) preview->set_text(desc);
}

// The option's text is the map id itself. The unit list depends on the map, so it is rebuilt
// before SelectUnit looks for the step's npc in it; the npc is not changed here.
void EditMissionDialog::ChooseMap(int index) {
    MissionContent* step = current();
    eng::Dropdown* maps = wrapper->Dropdown_map.get();
    if (!step || !maps || index < 0 || index >= static_cast<int>(maps->options.size())) return;
    step->map = maps->options[static_cast<size_t>(index)].text;
    ShowUnits(step->map);
    SelectUnit();
}

// For a chosen map, tags and unitUids run in parallel, so a dropdown position is also an index
// into unitUids. Units tagged a, untagged and b give a leading entry, a and b, and position 2
// stores b's uid. A map that fails to load leaves only the leading entry.
void EditMissionDialog::ShowUnits(const std::string& map) {
    std::vector<std::string> tags{""};
    unitUids.clear();
    if (!map.empty()) {
        unitUids.push_back("");
        std::shared_ptr<TileGrid> grid;
        try {
            if (auto module = Modules::Get<TilemapModule>()) grid = module->Load(map);
        } catch (const std::exception& e) {
            eng::log::error("EditMissionDialog: map " + map + ": " + e.what());
        }
        if (grid)
            for (const auto& unit : grid->units)
                if (unit && !unit->tag().empty()) {
                    tags.push_back(unit->tag());
                    unitUids.push_back(unit->uid);
                }
    }
    if (eng::Dropdown* units = wrapper->Dropdown_unit.get()) {
        units->clear_options();
        units->add_options(tags);
        // With a notification, the unit handler would write the first uid into the step's npc
        // before SelectUnit has read it.
        units->set_value_without_notify(0);
    }
}

// A uid that isn't listed, for instance that of an untagged unit, gives -1, so the first entry
// isn't shown as if it were chosen. Nothing is notified, so showing a step doesn't write to it.
void EditMissionDialog::SelectUnit() {
    eng::Dropdown* units = wrapper->Dropdown_unit.get();
    MissionContent* step = current();
    if (!units || !step) return;
    const auto found = std::find(unitUids.begin(), unitUids.end(), step->npc);
    units->set_value_without_notify(found == unitUids.end() ? -1 : static_cast<int>(found - unitUids.begin()));
}

void EditMissionDialog::Rename(const std::string& text) {
    if (!mission || text == mission->key) return;
    MissionConfig* store = Store();
    if (store && store->GetAllMissions().ContainsKey(text)) {
        eng::log::error("mission key already used: " + text);
        if (eng::InputField* name = wrapper->InputField_name.get()) name->set_text_without_notify(mission->key);
        return;
    }
    // The record still has its old key here, which Remove needs. If the key were overwritten
    // first, the entry under the old key would stay in the store.
    if (store) {
        store->Remove(mission->key);
        store->Add(text, mission);
    }
    mission->key = text;
    if (UITabs* tabs = wrapper->missions.get()) {
        // Found by pointer, not by key, so the mission keeps its place among the tabs and only the
        // title changes.
        const auto at = std::find(missions.begin(), missions.end(), mission);
        if (at != missions.end())
            if (UIBase* tab = tabs->GetItemByIndex(static_cast<int>(at - missions.begin()))) tab->set_title(text);
    }
}

void EditMissionDialog::AddMission() {
    MissionConfig* store = Store();
    if (store && store->GetAllMissions().ContainsKey("")) {
        eng::log::error("a new mission waits for its key: name it first");
        return;
    }
    auto added = std::make_shared<MissionItem>();
    // The record joins the list before its tab is made, because the title renderer and the page
    // maker look it up there by index.
    missions.push_back(added);
    if (store) store->Add("", added);
    if (UITabs* tabs = wrapper->missions.get()) {
        tabs->Add();
        SelectTab(static_cast<int>(missions.size()) - 1);
    }
    // Set here as well, so the new mission is selected even without a tabs widget. The name field
    // is then changed silently, so that Rename doesn't run.
    mission = added;
    if (eng::InputField* name = wrapper->InputField_name.get()) name->set_text_without_notify("");
}

// The store entry is removed by key, so mission is set to null only after that. No tab is selected
// afterwards, and another call does nothing until a mission is chosen or added.
void EditMissionDialog::DeleteMission() {
    if (!mission) return;
    const auto at = std::find(missions.begin(), missions.end(), mission);
    if (at != missions.end()) missions.erase(at);
    if (MissionConfig* store = Store()) store->Remove(mission->key);
    mission = nullptr;
    ClearCurrent();
    ShowTabs();
    ShowDialog();
}

// False also covers a missing module or store; Get's exception is swallowed so that the null test
// handles both. The asset refresh runs whatever the export returned, and the result speaks for the
// export alone.
bool EditMissionDialog::Save() {
    std::shared_ptr<TilemapModule> module;
    try {
        module = Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
    }
    if (!module || !module->missions()) return false;
    // A file unread at entry is skipped as the main save skips it; the edits stay in the store.
    const bool written = module->ExportMissions();
    ZRUtilPlatform::EditorRefreshAssetDatabase();
    return written;
}
