/*
 * Runs the map editor's main view: it creates the dialogs and the menu bar on entry, then loads a
 * map and lays a marker over each of its tiles. A click on the map is turned into a tile, and
 * FindUnit stores that tile and its unit as the selection that the menu actions work on. Edits
 * change the current TileGrid in memory at once and redraw the markers concerned; Save hands the
 * writing to the map module. The current grid and the dialogs are reached through static
 * accessors, so callbacks can use them without a view.
 */
#include "tools/editor/EditTileMapUIView.h"

#include <algorithm>

#include "engine/error.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene_async.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMCameraGestureController.h"
#include "tilemap/engine/ZRTMGestureTrigger.h"
#include "tilemap/engine/ZRTMResourceLoader.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "tilemap/engine/ZRTMTile.h"
#include "tilemap/TilemapModule.h"
#include "tools/editor/EditMapWidgets.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"

void EditTileMapUIView::RegisterMembers(eng::rt::ClassBuilder<EditTileMapUIView>& c) {
    c.static_field("Command", &EditTileMapUIView::Command);
}

namespace {

// Turns a module that isn't registered into a logged error and a null result, which each caller
// here tests for.
std::shared_ptr<TilemapModule> EditTileMapModule() {
    try {
        return Modules::Get<TilemapModule>();
    } catch (const eng::KeyNotFoundError&) {
        eng::log::error("EditTileMapUIView: the map content module is not loaded");
        return nullptr;
    }
}

// Takes the slot by reference and empties it, so the menu actions that test a slot before showing
// its dialog find nothing after the view is disposed. A dialog that is already gone isn't disposed
// a second time.
template <class T>
void EditTileMapDispose(std::shared_ptr<T>& dialog) {
    if (dialog && !IsNone(dialog)) dialog->Dispose();
    dialog = nullptr;
}

}  // namespace

// An engine exception from EnterGame or from the template is logged and entry goes on, so the
// caller still gets its callback. The callback comes last, when the dialogs and the menu bar are
// in place.
void EditTileMapUIView::OnEnter(Done callback) {
    // Entering again discards unsaved edits of the three configuration files.
    if (auto module = EditTileMapModule()) {
        try {
            module->EnterGame();
        } catch (const eng::Exception& e) {
            eng::log::error("EditTileMapUIView: " + e.full_text());
        }
    }
    try {
        wrapper = UIWrapper::UIWrapper_EditTileMapUIView::CreateWrapper(transform.get());
    } catch (const eng::Exception& e) {
        // Without its template the view still enters, with no menu bar.
        eng::log::error("EditTileMapUIView: " + e.full_text());
    }
    MakeDialogs();
    FillMenuBar();
    if (callback) callback();
}

void EditTileMapUIView::MakeDialogs() {
    // The accessor has the same name as the dialog class and hides it inside this view, hence the
    // leading colons on the type. A dialog added here also needs its line in OnDispose.
    ConditionSelectDialog() = UIDialog::CreateDialog<::ConditionSelectDialog>();
    LevelConditionDialog() = UIDialog::CreateDialog<::LevelConditionDialog>();
    GlobalVarsConditionDialog() = UIDialog::CreateDialog<::GlobalVarsConditionDialog>();
    NodeSelectDialog() = UIDialog::CreateDialog<::NodeSelectDialog>();
    EditUnitDialog() = UIDialog::CreateDialog<::EditUnitDialog>();
    EditMissionDialog() = UIDialog::CreateDialog<::EditMissionDialog>();
    EditVariableDialog() = UIDialog::CreateDialog<::EditVariableDialog>();
    EditImageDialog() = UIDialog::CreateDialog<::EditImageDialog>();
    TilemapSelectDialog() = UIDialog::CreateDialog<::TilemapSelectDialog>();
}

void EditTileMapUIView::OnDispose() {
    EditTileMapDispose(ConditionSelectDialog());
    EditTileMapDispose(LevelConditionDialog());
    EditTileMapDispose(GlobalVarsConditionDialog());
    EditTileMapDispose(NodeSelectDialog());
    EditTileMapDispose(EditUnitDialog());
    EditTileMapDispose(EditMissionDialog());
    EditTileMapDispose(EditVariableDialog());
    EditTileMapDispose(EditImageDialog());
    EditTileMapDispose(TilemapSelectDialog());
    // The base class goes last, after the view has let go of its dialogs.
    UIView::OnDispose();
}

void EditTileMapUIView::FillMenuBar() {
    EditMap::TopMenu* bar = wrapper ? wrapper->top.get() : nullptr;
    if (!bar) {
        eng::log::error("EditTileMapUIView: the template has no menu bar");
        return;
    }
    // The menu's closures are held by widgets below the view, so a strong pointer here would keep
    // the view alive through its own menu.
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // An action on the view while it lives.
    auto act = [weak](void (*op)(EditTileMapUIView&)) {
        return [weak, op] {
            auto view = std::dynamic_pointer_cast<EditTileMapUIView>(weak.lock());
            if (view && !IsNone(view)) op(*view);
        };
    };
    // Gives an entry's enabled test; once the view is gone it answers false. Like act, it takes a
    // plain function pointer, so the lambdas passed in can't capture and have to use the view they
    // are given.
    auto test = [weak](bool (*op)(const EditTileMapUIView&)) {
        return [weak, op] {
            auto view = std::dynamic_pointer_cast<EditTileMapUIView>(weak.lock());
            return view && !IsNone(view) && op(*view);
        };
    };
    // Entries with this test stay disabled and therefore carry no handler.
    auto never = [] { return false; };
    auto always = [] { return true; };
    // These two depend on the last click, so they belong in drop-down menus, which test their
    // entries at each opening. A direct bar entry is tested only once, when it is added.
    auto hasUnit = test([](const EditTileMapUIView& v) { return v.unit != nullptr; });
    auto canPaste = test([](const EditTileMapUIView& v) { return v.tmp && !v.unit; });
    using Data = EditMap::TopMenu::MenuItemData;

    bar->AddMenu("文件", {Data{"新建", never, nullptr}, Data{"移除", never, nullptr},
                          Data{"导入", always, act([](EditTileMapUIView& v) {
                                   auto picker = TilemapSelectDialog();
                                   // The current map's id is passed to the picker, so without a
                                   // loaded map there is nothing to open it with.
                                   if (!picker || !current()) return;
                                   std::weak_ptr<HotBehaviour> self = v.weak_from_this();
                                   // The view is locked again here, because the choice comes later
                                   // than the menu click and act guards only the click.
                                   ZRCallBackString load([self](const std::string& id) {
                                       auto view = std::dynamic_pointer_cast<EditTileMapUIView>(self.lock());
                                       if (view && !IsNone(view)) view->LoadMap(id);
                                   });
                                   const eng::rt::Args args{current()->id,
                                                            eng::rt::Any::boxed(std::make_shared<ZRCallBackString>(std::move(load)),
                                                                                eng::rt::type_of<ZRCallBackString>())};
                                   UIUtils::ShowModal(picker, &args);
                               })},
                          Data{"保存", always, act([](EditTileMapUIView& v) { v.Save(); })}});
    bar->AddMenu("编辑", {Data{"打开", hasUnit, act([](EditTileMapUIView& v) { v.EditUnit(v.unit); })},
                          Data{"删除", hasUnit, act([](EditTileMapUIView& v) { v.Delete(); })},
                          Data{"复制", hasUnit, act([](EditTileMapUIView& v) { v.Copy(); })},
                          Data{"剪切", hasUnit, act([](EditTileMapUIView& v) { v.Cut(); })},
                          Data{"粘贴", canPaste, act([](EditTileMapUIView& v) { v.Paste(); })}});
    bar->AddItem(Data{"全局变量", always, [] {
                          if (!EditVariableDialog()) return;
                          const eng::rt::Args args{0, eng::rt::Any::boxed(std::make_shared<ZRCallBackInt>(),
                                                                          eng::rt::type_of<ZRCallBackInt>())};
                          UIUtils::ShowModal(EditVariableDialog(), &args);
                      }});
    bar->AddItem(Data{"全局开关", never, nullptr});
    // The arguments follow the positions the mission dialog marks: the key, then the step, here 0.
    // This dialog opens with Show, while the map picker and the variable dialog open as modal
    // ones.
    bar->AddItem(Data{"任务", always, [] {
                          if (!EditMissionDialog()) return;
                          const eng::rt::Args args{std::string(), 0};
                          UIUtils::Show(EditMissionDialog(), &args);
                      }});
    bar->AddItem(Data{"事件", always, act([](EditTileMapUIView& v) { v.SetTerrainMode(false); })});
    bar->AddItem(Data{"路基", always, act([](EditTileMapUIView& v) { v.SetTerrainMode(true); })});
    // Convert enlarges the map further on each run and saves at once, so it runs only from the
    // confirm callback; the cancel callback is empty.
    bar->AddItem(Data{"转换", always, [weak] {
                          AlertManager::ShowModal(
                              "确认转换？",
                              ZRCallBackVoid([weak] {
                                  auto view = std::dynamic_pointer_cast<EditTileMapUIView>(weak.lock());
                                  if (view && !IsNone(view)) view->Convert();
                              }),
                              ZRCallBackVoid());
                      }});
}

// Each showing starts from kFirstMap, whatever map was open before.
void EditTileMapUIView::OnShown() {
    // The player's map scene, when one is loaded, goes without waiting.
    for (eng::Scene* scene : eng::Scenes::loaded())
        if (scene && scene->name() == kPlayerScene) {
            eng::unload_scene_async(*scene);
            break;
        }
    LoadMap(kFirstMap);
}

// The old map is destroyed before the new one is built, and an engine exception while loading is
// logged here, so it doesn't reach the menu or the picker.
void EditTileMapUIView::LoadMap(const std::string& id) {
    // The old map goes with its gesture handlers.
    ZRTileMapEngine::Destroy();
    try {
        LoadTilemap(id);
    } catch (const eng::Exception& e) {
        eng::log::error("EditTileMapUIView: map " + id + ": " + e.full_text());
    }
    // Unit and tile belong to the map that was just destroyed, so they are reset even when loading
    // failed. With -1, pasting, unit editing and terrain changes refuse to act until a tile is
    // clicked. The copied unit in tmp is left alone, so it can be pasted into another map.
    unit = nullptr;
    selectedTile = -1;
    ShowGizmos();
}

// Rebuilds the markers for the current grid, disposing the old ones first. They are created in
// tile order, so a marker's index is its tile id: a grid of 6 rows and 10 columns gets markers 0
// to 59. ShowUnitGizmos relies on that order.
void EditTileMapUIView::ShowGizmos() {
    for (auto& marker : gizmoses)
        if (marker && !IsNone(marker)) marker->Dispose();
    gizmoses.clear();
    const auto grid = current();
    if (!grid || !transform) return;
    const int tiles = std::max(grid->row * grid->col, 0);
    gizmoses.reserve(static_cast<size_t>(tiles));
    for (int tile = 0; tile < tiles; ++tile) {
        const eng::rt::Args args{eng::rt::Any::boxed(grid, eng::rt::type_of<TileGrid>()), tile};
        std::shared_ptr<GizmosUI> marker;
        try {
            marker = UIUtils::CreateUIElementWithParams<GizmosUI>(transform.get(), UIWrapper::UIWrapper_GizmosUI::PATH, args);
        } catch (const eng::Exception& e) {
            eng::log::error("EditTileMapUIView: " + e.full_text());
            gizmoses.clear();
            return;
        }
        marker->Show();
        gizmoses.push_back(std::move(marker));
    }
    // Cleared before the new mark is made, so when that fails, FindUnit finds no mark and simply
    // skips moving it.
    selected = {};
    eng::Ref<eng::SceneObject> mark;
    try {
        mark = UIUtils::CreateGameObject(transform.get(), UIWrapper::UIWrapper_SelectedGizmos::PATH);
    } catch (const eng::Exception& e) {
        eng::log::error("EditTileMapUIView: " + e.full_text());
    }
    if (!mark) return;
    ZRTMSpriteImpl* sprite = mark->get<ZRTMSpriteImpl>();
    // Uses the sprite component the template brings, or adds one when it has none.
    selected = eng::Ref<ZRTMSpriteImpl>(sprite ? sprite : &mark->add<ZRTMSpriteImpl>());
    selected->interactable = false;
}

// Shows the existing markers again without rebuilding them, which is enough when the grid's size
// hasn't changed.
void EditTileMapUIView::RefreshGizmos() {
    for (auto& marker : gizmoses)
        if (marker && !IsNone(marker)) marker->Show();
}

// Redraws one marker after an edit to its tile. The range test also covers an empty list, as when
// there is no map or the markers could not be made.
void EditTileMapUIView::ShowUnitGizmos(int tileId) {
    if (tileId < 0 || tileId >= static_cast<int>(gizmoses.size())) return;
    if (auto& marker = gizmoses[static_cast<size_t>(tileId)]; marker && !IsNone(marker)) marker->Show();
}

// Engine exceptions are left to LoadMap, which logs them. The gesture handlers are added on each
// load, because the trigger that held the former ones went with the old map.
void EditTileMapUIView::LoadTilemap(const std::string& id) {
    auto module = EditTileMapModule();
    if (!module) return;
    // The module's cache keeps edits of a map across switching maps.
    current() = module->Load(id);
    const std::shared_ptr<TileGrid> grid = current();
    ZRTMSettings settings;
    settings.bgRawPath = grid->path;
    settings.verticalTileCount = grid->row;
    settings.horizonTileCount = grid->col;
    settings.mapName = grid->mapName;
    settings.mapFolder = grid->mapFolder;
    settings.cameraDefaultViewHeight = grid->cameraDefaultViewHeight;
    settings.fow = grid->fow;
    settings.candela = grid->candela;
    settings.tileSize = 64;
    // A set, so a tile listed twice in the grid counts once.
    settings.terrains = std::unordered_set<int32_t>(grid->terrains.begin(), grid->terrains.end());
    ZRTMResourceLoader& loader = ZRTileMapEngine::resourceLoader();
    if (!loader.LoadMap(settings)) throw eng::InvalidOperationError("map " + id + " could not be built");
    loader.set_commonResourcePath("BuildOut/Maps");
    if (gameObject) {
        if (auto controller = HotGameObjectExt::GetHotComponent<ZRTMCameraGestureController>(*gameObject)) {
            // Attaches to the new map's gestures.
            controller->hotRef->set_enabled(false);
            controller->hotRef->set_enabled(true);
        } else {
            HotGameObjectExt::AddHotComponent<ZRTMCameraGestureController>(*gameObject);
        }
    }
    if (eng::SceneObject* mapObject = ZRTileMapEngine::mapObject()) eng::keep_across_loads(*mapObject);
    if (ZRTMCamera* camera = ZRTileMapEngine::camera()) {
        camera->MoveTo({0, 0, 0}, false);
        camera->set_minZoomScale(1);
        camera->set_maxZoomScale(1.5f);
        camera->ZoomTo(0.5f, false);
    }
    ZRTMGestureTrigger* trigger = ZRTileMapEngine::gestureTrigger();
    if (!trigger) return;
    trigger->onScrollWheel += [](float d) {
        // The camera is fetched at each event and not captured, since it is replaced whenever a
        // map is loaded.
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        if (!camera) return;
        // Each scroll unit changes the scale by 0.1: from 1, a d of 2 gives 1.2. A d of -10 would
        // give 0, and such results are ignored.
        const float zoom = 0.1f * d + camera->currentZoomScale();
        if (zoom > 0) camera->ZoomTo(zoom, true);
    };
    trigger->onDragMap += [](eng::Vec2 d) {
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        if (!camera) return;
        // Turns pixels into map units; this unit is a length and has nothing to do with the
        // selected unit. The signs are reversed so the map follows the pointer: 20 pixels to the
        // right at 0.5 units each move the camera by -10.
        const float unit = camera->currentUnitsPerPixel();
        camera->MoveBy({-d.x * unit, -d.y * unit, 0}, false);
    };
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    trigger->onClick += [weak] {
        auto view = std::dynamic_pointer_cast<EditTileMapUIView>(weak.lock());
        if (view && !IsNone(view)) view->OnMapClick();
    };
}

void EditTileMapUIView::OnMapClick() {
    ZRTMCamera* camera = ZRTileMapEngine::camera();
    if (!camera) return;
    const eng::Vec2 screen = eng::input::mouse_position();
    ZRTMTile* tile = camera->PickTile(screen);
    // The primary button wins if both were released. With neither, -1 still selects the tile, but
    // starts no double click and no menu.
    const int button = eng::input::mouse_up(0) ? 0 : eng::input::mouse_up(1) ? 1 : -1;
    // A click outside the map's tiles selects nothing.
    if (!tile) return;
    ClickTile(tile->id(), button, screen);
}

// Tile ids run row by row from 0, so with 6 rows and 10 columns 59 is the last one.
bool EditTileMapUIView::HasTile(int tile) const {
    const auto& grid = current();
    return grid && tile >= 0 && tile < grid->row * grid->col;
}

// The selection is updated first, because the steps after it work on the selected tile. In terrain
// mode a click only toggles the tile and returns. Otherwise both handlers are called, and each
// reacts to one button: 0 or 1.
void EditTileMapUIView::ClickTile(int tile, int button, eng::Vec2 screen) {
    if (!HasTile(tile)) return;
    FindUnit(tile);
    if (Edit_Terrain()) {
        OnTerrainClick();
        return;
    }
    OnDoubleClick(button);
    OnButtonLeftClick(button, screen);
}

// Sets the selection for the later actions. The rest of the view reads a null unit as an empty
// tile, which is what allows pasting there.
void EditTileMapUIView::FindUnit(int tile) {
    selectedTile = tile;
    if (ZRTMSpriteImpl* mark = selected.get()) mark->set_locationTile(tile);
    unit = current() ? current()->Find([tile](const TileUnit& u) { return u.location == tile; }) : nullptr;
}

// Works as a toggle: a tile in the terrain list is taken out, any other is added. The marker is
// redrawn after the change so that it shows the new state.
void EditTileMapUIView::OnTerrainClick() {
    const auto& grid = current();
    if (!grid || selectedTile < 0) return;
    if (std::find(grid->terrains.begin(), grid->terrains.end(), selectedTile) != grid->terrains.end())
        grid->RemoveTerrain(selectedTile);
    else
        grid->AddTerrain(selectedTile);
    ShowUnitGizmos(selectedTile);
}

void EditTileMapUIView::OnDoubleClick(int button) {
    // Only primary releases count: a secondary one after a primary click
    // would otherwise open the unit editor beside the context menu.
    if (button != 0) return;
    t1 = eng::Time::time();
    // Compares with the previous primary release, whose time is replaced on every one. If
    // kDoubleClick were 0.3, releases at 10.0 and 10.2 would open the editor, and a third at 10.4
    // would do so again.
    if (t1 - t < kDoubleClick) EditUnit(unit);
    t = t1;
}

void EditTileMapUIView::OnButtonLeftClick(int button, eng::Vec2 screen) {
    // Button 1 opens the context menu; the primary button is left to OnDoubleClick.
    if (button != 1) return;
    auto menu = EditMap::Menu::CreateMenu(screen.x, screen.y);
    if (!menu) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    auto act = [weak](void (*op)(EditTileMapUIView&)) {
        return [weak, op] {
            auto view = std::dynamic_pointer_cast<EditTileMapUIView>(weak.lock());
            if (view && !IsNone(view)) op(*view);
        };
    };
    // Open is enabled on an empty tile too, since EditUnit then starts a new unit. The other
    // entries are enabled by the selection as it is now, which the click has just set.
    menu->AddItem("打开", true, act([](EditTileMapUIView& v) { v.EditUnit(v.unit); }));
    menu->AddItem("删除", unit != nullptr, act([](EditTileMapUIView& v) { v.Delete(); }));
    menu->AddItem("复制", unit != nullptr, act([](EditTileMapUIView& v) { v.Copy(); }));
    menu->AddItem("剪切", unit != nullptr, act([](EditTileMapUIView& v) { v.Cut(); }));
    menu->AddItem("粘贴", tmp && !unit, act([](EditTileMapUIView& v) { v.Paste(); }));
}

void EditTileMapUIView::Delete() {
    if (!unit || !current()) return;
    current()->RemoveUnit(unit);
    // Redrawn after the removal, so the marker reads the grid without the unit. The view's pointer
    // still holds the unit, so its location can be read.
    ShowUnitGizmos(unit->location);
}

// Keeps the unit itself and not a copy, so edits made to it before pasting are pasted too.
void EditTileMapUIView::Copy() { tmp = unit; }

void EditTileMapUIView::Cut() {
    // Stored before the deletion, so tmp keeps the unit alive once the grid has let go of it.
    tmp = unit;
    Delete();
}

void EditTileMapUIView::Paste() {
    if (!tmp || unit || !current() || selectedTile < 0) return;
    // A fresh clone is placed each time, so the same unit can be pasted on several tiles. The
    // clone becomes the selected unit, which makes a second paste on this tile refuse.
    unit = tmp->Clone(selectedTile);
    current()->AddUnit(unit);
    ShowUnitGizmos(selectedTile);
}

// The dialog edits a working copy, and the map's unit changes only when the commit callback runs.
// A null origin means a new unit, which joins the grid at the first commit and not before.
void EditTileMapUIView::EditUnit(const std::shared_ptr<TileUnit>& origin) {
    if (!current() || selectedTile < 0 || !EditUnitDialog()) return;
    auto working = TileUnit::Create(selectedTile);
    if (origin) working->CopyFrom(*origin);
    // The map's unit: the one edited, or the one the first commit makes.
    struct Target {
        std::shared_ptr<TileUnit> unit;
        std::weak_ptr<TileGrid> grid;
        int tile = 0;
    };
    // Shared state, so that a second commit updates the unit the first one made and doesn't add
    // another. It has its own pointer to the unit, because origin may refer to the view's field,
    // which the next click replaces. The grid is held weakly, and a commit after it is gone does
    // nothing.
    auto target = std::make_shared<Target>(Target{origin, current(), selectedTile});
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    ZRCallBackVoid commit([target, working, weak] {
        auto grid = target->grid.lock();
        if (!grid) return;
        if (!target->unit) {
            target->unit = TileUnit::Create(target->tile);
            grid->AddUnit(target->unit);
        }
        target->unit->CopyFrom(*working);
        auto view = std::dynamic_pointer_cast<EditTileMapUIView>(weak.lock());
        // The map may have been switched while the dialog was open; the tile id would then pick a
        // marker of the wrong map.
        if (view && !IsNone(view) && EditTileMapUIView::current() == grid) view->ShowUnitGizmos(target->unit->location);
    });
    const eng::rt::Args args{eng::rt::Any::boxed(working, eng::rt::type_of<TileUnit>()),
                             eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>(std::move(commit)),
                                                 eng::rt::type_of<ZRCallBackVoid>())};
    UIUtils::ShowModal(EditUnitDialog(), &args);
}

// The mode is set before the markers are shown again, so they are redrawn under the new mode.
void EditTileMapUIView::SetTerrainMode(bool on) {
    Edit_Terrain() = on;
    RefreshGizmos();
}

void EditTileMapUIView::Convert() {
    const auto grid = current();
    if (!grid) return;
    // The old width is kept before it grows, because existing tile ids can only be split into row
    // and column with it.
    const int C = grid->col;
    grid->col += 8;
    grid->row += 6;
    const int R2 = grid->row, C2 = grid->col;
    // Adds 3 rows above and 4 columns to the left; the other half of the growth lies below and to
    // the right. When 10 columns become 18, tile 25 is row 2, column 5, and moves to row 5, column
    // 9: 5 * 18 + 9 = 99.
    auto moved = [C, C2](int tile) { return (tile / C + 3) * C2 + (tile % C + 4); };
    for (const auto& u : grid->units) u->location = moved(u->location);
    // Copied first, because the list is emptied and then refilled with the moved ids.
    const std::vector<int> old = grid->terrains;
    grid->terrains.clear();
    for (int tile : old) grid->AddTerrain(moved(tile));
    // Adds terrain along the old map's outer rows and columns, each line running on to the new
    // edges. For 6 by 10 grown to 12 by 18, these are rows 3 and 8 and columns 4 and 13.
    for (int r = 0; r < R2; ++r)
        for (int c = 0; c < C2; ++c)
            if (r == 3 || r == R2 - 4 || c == 4 || c == C2 - 5) grid->AddTerrain(r * C2 + c);
    Save();
    // The view is rebuilt for the new size. The local grid pointer keeps the id string alive while
    // LoadMap replaces the current grid.
    LoadMap(grid->id);
}

void EditTileMapUIView::Save() {
    if (auto module = EditTileMapModule()) module->Export();
}
