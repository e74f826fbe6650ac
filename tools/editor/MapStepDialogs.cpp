/*
 * Connects the edit dialogs of the battle, reward, teleport, domain and plot steps to the step
 * each one edits. OnInit binds the template's widgets, attaches the handlers and ends with
 * InitFrame; it stops early when no wrapper could be made. Fill goes the other way and shows the
 * step's values in the widgets. Handlers write straight into the step, except that a clicked
 * battle row waits in the selection for BeforeCallback, and typed reward text waits for the import
 * button.
 */
#include "tools/editor/MapStepDialogs.h"

#include <algorithm>

#include "data/ZRResources.h"
#include "engine/log.h"
#include "player/ResourceItem.h"
#include "tools/editor/EditImageDialog.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/lists/UIGrid.h"

// ---------------------------------------------------------------- battle

void BattleNodeDialog::RegisterMembers(eng::rt::ClassBuilder<BattleNodeDialog>&) {
    UIParamAttribute::Mark(0, &BattleNodeDialog::node, "node");
}

void BattleNodeDialog::OnInit() {
    try {
        // A failed query is only logged: configs stays empty, the rest of the set-up still runs,
        // and with no row to match the step keeps its stored battle id.
        configs = ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql("t_adv_battle_info"));
    } catch (const std::exception& e) {
        eng::log::error(std::string("t_adv_battle_info: ") + e.what());
    }
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_BattleNodeDialog>(*this);
    if (!wrapper) return;
    if (EditMap::CommonGrid* grid = wrapper->grid.get()) {
        grid->itemRenderer.AddListener(Guard<BattleNodeDialog>([](BattleNodeDialog& d, int index, UIBase* item) {
            if (!item || index < 0 || index >= static_cast<int>(d.configs.size())) return;
            const ZRSqliteRow& row = *d.configs[static_cast<size_t>(index)];
            // A missing column leaves its part of the title empty, so a row with id 12 and no name
            // reads "12: ".
            const std::string* id = row.Find("id");
            const std::string* name = row.Find("name");
            item->set_title((id ? *id : std::string()) + ": " + (name ? *name : std::string()));
        }));
        // A click only marks the change: the row is taken when the step is stored.
        grid->onItemClick.AddListener(Guard<BattleNodeDialog>([](BattleNodeDialog& d, int index, UIBase*) {
            d.selection = index;
            d.SetDirty();
        }));
    }
    if (eng::Toggle* fail = wrapper->Toggle_fail.get())
        fail->on_value_changed.add_listener(Guard<BattleNodeDialog>([](BattleNodeDialog& d, bool on) {
            // Unlike the chosen row, the toggle reaches the step at once and does not wait for the
            // store.
            d.node->enableFail = on;
            d.SetDirty();
        }));
    InitFrame();
}

void BattleNodeDialog::Fill() {
    if (eng::Toggle* fail = wrapper->Toggle_fail.get()) fail->set_is_on(node->enableFail);
    selection = -1;
    // The ids are compared as text and the loop runs to the end, so the last match wins: rows 7,
    // 9, 7 with battle id 7 give selection 2. Without a match the selection stays -1.
    for (size_t i = 0; i < configs.size(); ++i)
        if (const std::string* id = configs[i]->Find("id"); id && *id == node->battleId) selection = static_cast<int>(i);
    EditMap::CommonGrid* grid = wrapper->grid.get();
    if (!grid) return;
    // The count comes before the selection, because the index refers to a row the grid must
    // already have.
    grid->set_Count(static_cast<int>(configs.size()));
    if (selection >= 0) grid->SetSelectedIndex(selection);
    else if (UIGrid* slots = grid->items.get()) slots->SetSelectedIndex(-1);
}

void BattleNodeDialog::BeforeCallback() {
    // With five rows only 0 to 4 pass. An index of -1, or an empty table, leaves the step's battle
    // id as it was.
    if (selection < 0 || selection >= static_cast<int>(configs.size())) return;
    if (const std::string* id = configs[static_cast<size_t>(selection)]->Find("id")) node->battleId = *id;
}

// ---------------------------------------------------------------- reward

void RewardNodeDialog::RegisterMembers(eng::rt::ClassBuilder<RewardNodeDialog>&) {
    UIParamAttribute::Mark(0, &RewardNodeDialog::node, "node");
}

void RewardNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_RewardNodeDialog>(*this);
    if (!wrapper) return;
    // The list position is cast directly to RewardType, and Fill casts back the same way, so the
    // labels must stay in the order of the enum's values: "Normal" at 0, "Pickup" at 1.
    FixedList<RewardNodeDialog>(wrapper->Dropdown_type.get(), {"Normal", "Pickup"},
                                [](RewardNodeDialog& d, int type) { d.node->type = static_cast<RewardType>(type); });
    if (UIGrid* grid = wrapper->resources.get())
        grid->itemRenderer.AddListener(Guard<RewardNodeDialog>([](RewardNodeDialog& d, int index, UIBase* item) {
            // The cast skips a cell that is no ResourceItem, since only that type can show a
            // record.
            auto* face = dynamic_cast<ResourceItem*>(item);
            if (face && index >= 0 && index < static_cast<int>(d.records.size()))
                face->BindValue(d.records[static_cast<size_t>(index)], true, true);
        }));
    if (EditMap::Button* import = wrapper->import.get())
        import->onClick().add_listener(Guard<RewardNodeDialog>([](RewardNodeDialog& d) {
            // Typed text reaches the step only through this click. A template without the input
            // field imports an empty string.
            d.ShowResources(d.wrapper->InputField_rewards ? d.wrapper->InputField_rewards->text() : std::string());
            d.SetDirty();
        }));
    InitFrame();
}

void RewardNodeDialog::Fill() {
    // Taken as a copy because ShowResources receives a reference and itself assigns node->rewards.
    const std::string rewards = node->rewards;
    ShowResources(rewards);
    // Typing alone changes nothing, so the field has no handler to run.
    ShowText(wrapper->InputField_rewards.get(), rewards);
    ShowIndex(wrapper->Dropdown_type.get(), static_cast<int>(node->type));
}

void RewardNodeDialog::ShowResources(const std::string& rewards) {
    // Text can be refused in two ways, by an exception or by an empty result. Both return before
    // the records, the grid or the step are touched, so the three keep agreeing with each other.
    std::optional<std::vector<ResRecord>> parsed;
    try {
        parsed = ResRecord::GetRecordsByStr(rewards);
    } catch (const std::exception& e) {
        // An entry that is no whole number.
        eng::log::error("RewardNodeDialog: " + rewards + ": " + e.what());
        return;
    }
    if (!parsed) return;
    // The records are replaced before the count is set, since the grid's renderer reads them by
    // index.
    records = std::move(*parsed);
    if (UIGrid* grid = wrapper ? wrapper->resources.get() : nullptr) grid->set_Count(static_cast<int>(records.size()));
    // The step stores the text as given rather than one rebuilt from the records.
    node->rewards = rewards;
}

// ---------------------------------------------------------------- teleport

void TeleportNodeDialog::RegisterMembers(eng::rt::ClassBuilder<TeleportNodeDialog>&) {
    UIParamAttribute::Mark(0, &TeleportNodeDialog::node, "node");
}

void TeleportNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_TeleportNodeDialog>(*this);
    if (!wrapper) return;
    if (eng::Toggle* back = wrapper->Toggle_ReturnPreView.get())
        back->on_value_changed.add_listener(Guard<TeleportNodeDialog>([](TeleportNodeDialog& d, bool on) {
            d.node->isBackPreView = on;
            // The widgets follow the toggle at once; the ids already in the step are kept while
            // they are hidden.
            d.ShowTarget(on);
            d.SetDirty();
        }));
    TextField<TeleportNodeDialog>(wrapper->InputField_mapID.get(),
                                  [](TeleportNodeDialog& d, const std::string& text) { d.node->mapId = text; });
    TextField<TeleportNodeDialog>(wrapper->InputField_tileID.get(),
                                  [](TeleportNodeDialog& d, const std::string& text) { d.node->tileId = text; });
    InitFrame();
}

void TeleportNodeDialog::ShowTarget(bool back) {
    // The owning object is switched rather than the component, so each label disappears together
    // with its field. Widgets the template lacks are skipped.
    for (eng::Component* c : std::initializer_list<eng::Component*>{wrapper->InputField_mapID.get(), wrapper->InputField_tileID.get(),
                                                                    wrapper->Text_mapID.get(), wrapper->Text_tileID.get()})
        if (c) c->owner().set_active(!back);
}

void TeleportNodeDialog::Fill() {
    const bool back = node->isBackPreView;
    // Both ids are copied before a widget is touched, so whatever a handler writes into the step
    // meanwhile, the fields show the values it had on entry.
    const std::string mapId = node->mapId, tileId = node->tileId;
    if (eng::Toggle* toggle = wrapper->Toggle_ReturnPreView.get()) toggle->set_is_on(back);
    ShowTarget(back);
    if (back) return;
    if (!mapId.empty()) ShowText(wrapper->InputField_mapID.get(), mapId);
    if (!tileId.empty()) ShowText(wrapper->InputField_tileID.get(), tileId);
}

// ---------------------------------------------------------------- map and domains

void MapOccupyNodeDialog::RegisterMembers(eng::rt::ClassBuilder<MapOccupyNodeDialog>&) {
    UIParamAttribute::Mark(0, &MapOccupyNodeDialog::node, "node");
}

void MapOccupyNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_MapOccupyNodeDialog>(*this);
    if (!wrapper) return;
    // The step stores the map's id, not its place in the list, and Fill hands the same id back to
    // the dropdown.
    TableList<MapOccupyNodeDialog>(wrapper->Dropdown_id.get(), "t_adv_map_info", "mapName",
                                   [](MapOccupyNodeDialog& d, const std::string& id) { d.node->mapId = id; });
    InitFrame();
}

void MapOccupyNodeDialog::Fill() { ShowId(wrapper->Dropdown_id.get(), node->mapId); }

void OccupyDomainNodeDialog::RegisterMembers(eng::rt::ClassBuilder<OccupyDomainNodeDialog>&) {
    UIParamAttribute::Mark(0, &OccupyDomainNodeDialog::node, "node");
}

void OccupyDomainNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_CommonNodeDialog>(*this);
    if (!wrapper) return;
    // The template is shared with CheckDomainNodeDialog, so the field is called id although its
    // number goes into the step's type.
    NumberField<OccupyDomainNodeDialog>(wrapper->InputField_id.get(), [](OccupyDomainNodeDialog& d, int v) { d.node->type = v; });
    InitFrame();
}

void OccupyDomainNodeDialog::Fill() { ShowNumber(wrapper->InputField_id.get(), node->type); }

void CheckDomainNodeDialog::RegisterMembers(eng::rt::ClassBuilder<CheckDomainNodeDialog>&) {
    UIParamAttribute::Mark(0, &CheckDomainNodeDialog::node, "node");
}

void CheckDomainNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_CommonNodeDialog>(*this);
    if (!wrapper) return;
    // As in OccupyDomainNodeDialog, the shared id field edits the step's type.
    NumberField<CheckDomainNodeDialog>(wrapper->InputField_id.get(), [](CheckDomainNodeDialog& d, int v) { d.node->type = v; });
    InitFrame();
}

void CheckDomainNodeDialog::Fill() { ShowNumber(wrapper->InputField_id.get(), node->type); }

// ---------------------------------------------------------------- story animation

void PlotAnimNodeDialog::RegisterMembers(eng::rt::ClassBuilder<PlotAnimNodeDialog>&) {
    UIParamAttribute::Mark(0, &PlotAnimNodeDialog::node, "node");
}

void PlotAnimNodeDialog::OnInit() {
    wrapper = MakeEditorDialogWrapper<UIWrapper::UIWrapper_PlotAnimNodeDialog>(*this);
    if (!wrapper) return;
    if (UIGrid* grid = wrapper->prefabs.get()) {
        grid->itemRenderer.AddListener(Guard<PlotAnimNodeDialog>([](PlotAnimNodeDialog& d, int index, UIBase* item) {
            if (item && index >= 0 && index < static_cast<int>(d.paths.size())) item->set_title(d.paths[static_cast<size_t>(index)]);
        }));
        // Choosing a plot is no change of the frame.
        grid->onClick.AddListener(Guard<PlotAnimNodeDialog>([](PlotAnimNodeDialog& d, int index, UIBase*) { d.ShowPlot(index); }));
    }
    InitFrame();
}

void PlotAnimNodeDialog::Fill() {
    paths = EditorTemplateNames(kPlots, std::string(kPlots) + "/");
    UIGrid* grid = wrapper->prefabs.get();
    if (grid) grid->set_Count(static_cast<int>(paths.size()));
    // No plot: an empty grid, and the step keeps its path.
    if (paths.empty()) return;
    // A stored path that is not in the list falls back to index 0, and ShowPlot then writes that
    // plot into the step: with plots "a" and "b" and a stored "c", the step ends up with "a".
    const auto found = std::find(paths.begin(), paths.end(), node->path);
    const int index = found == paths.end() ? 0 : static_cast<int>(found - paths.begin());
    if (grid) grid->SetSelectedIndex(index);
    // Called directly, so that the path and the preview depend neither on the grid existing nor on
    // its selection raising a click.
    ShowPlot(index);
}

void PlotAnimNodeDialog::ShowPlot(int index) {
    if (!node || index < 0 || index >= static_cast<int>(paths.size())) return;
    // The path is set before the preview is looked up, so a template without a render image can
    // still choose a plot.
    node->path = paths[static_cast<size_t>(index)];
    UIRenderImage* render = wrapper ? wrapper->render.get() : nullptr;
    if (!render) return;
    // Rebuilds the full path from the short one: "a/b" is loaded from "BuildOut/Plots/a/b.prefab".
    // If nothing loads, the preview is emptied so that the previous plot does not stay beside the
    // new path.
    eng::Ref<eng::SceneObject> plot = ZRResources::Load<eng::SceneObject>(std::string(kPlots) + "/" + node->path + ".prefab", true);
    if (plot) render->LoadModel(*plot);
    else render->UnloadModel();
}

void PlotAnimNodeDialog::OnDispose() {
    // The preview model is released before the base class disposes of the dialog; the wrapper may
    // be null if OnInit failed to make it.
    if (UIRenderImage* render = wrapper ? wrapper->render.get() : nullptr) render->UnloadModel();
    NodeDialog::OnDispose();
}

// Has to run before one of these dialogs is made by its class name, so a dialog class added here
// needs its own line below.
void RegisterMapStepDialogClasses() {
    eng::rt::register_class<BattleNodeDialog>();
    eng::rt::register_class<RewardNodeDialog>();
    eng::rt::register_class<TeleportNodeDialog>();
    eng::rt::register_class<MapOccupyNodeDialog>();
    eng::rt::register_class<OccupyDomainNodeDialog>();
    eng::rt::register_class<CheckDomainNodeDialog>();
    eng::rt::register_class<PlotAnimNodeDialog>();
}
