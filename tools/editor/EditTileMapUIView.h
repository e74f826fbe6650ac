#pragma once
// The map editor's main view, under "EditTileMap": its static members are the
// editor's shared registry (the map being edited, the terrain mode and the
// nine shared dialogs, made each time the view is entered and disposed with
// it). The menu bar, the click steps on a tile, the unit commands with the
// clipboard, the unit editor's working copy, terrain mode, Convert and Save.
//
// The edited map is built in the tile-map engine with the camera's limits and
// the view's gesture handlers (a map's handlers go with its engine map), with
// a marker on every tile and the selection marker.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/runtime.h"
#include "tilemap/TileGrid.h"
#include "tools/editor/ConditionDialogs.h"
#include "tools/editor/EditImageDialog.h"
#include "tools/editor/EditVariableDialog.h"
#include "tools/editor/EditorDialogs.h"
#include "tools/editor/GizmosUI.h"
#include "tools/editor/TilemapSelectDialog.h"
#include "ui/bindings/generated/EditMap.h"
#include "ui/core/UIView.h"

class EditTileMapUIView : public UIView {
    ZR_CLASS(EditTileMapUIView, UIView, "EditTileMapUIView")

public:
    static constexpr const char* Command = "EditTileMap";
    // The map the editor always opens on.
    static constexpr const char* kFirstMap = "195";
    static constexpr const char* kPlayerScene = "Map_Player";
    static constexpr float kDoubleClick = 0.5f;

    // Editor-wide, none until the view has made them.
    static std::shared_ptr<::ConditionSelectDialog>& ConditionSelectDialog() { return State().conditionSelect; }
    static std::shared_ptr<::LevelConditionDialog>& LevelConditionDialog() { return State().level; }
    static std::shared_ptr<::GlobalVarsConditionDialog>& GlobalVarsConditionDialog() { return State().globalVars; }
    static std::shared_ptr<::NodeSelectDialog>& NodeSelectDialog() { return State().nodeSelect; }
    static std::shared_ptr<::EditUnitDialog>& EditUnitDialog() { return State().editUnit; }
    static std::shared_ptr<::EditMissionDialog>& EditMissionDialog() { return State().editMission; }
    static std::shared_ptr<::EditVariableDialog>& EditVariableDialog() { return State().editVariable; }
    static std::shared_ptr<::EditImageDialog>& EditImageDialog() { return State().editImage; }
    static std::shared_ptr<::TilemapSelectDialog>& TilemapSelectDialog() { return State().tilemapSelect; }
    static std::shared_ptr<TileGrid>& current() { return State().current; }
    static bool& Edit_Terrain() { return State().editTerrain; }

    std::shared_ptr<UIWrapper::UIWrapper_EditTileMapUIView> wrapper;
    // The unit on the selected tile, set by every click; the clipboard holds a
    // unit itself, not a copy.
    std::shared_ptr<TileUnit> unit;
    std::shared_ptr<TileUnit> tmp;
    int selectedTile = -1;
    // One marker per tile of the current map, by tile id.
    std::vector<std::shared_ptr<GizmosUI>> gizmoses;
    // The selection marker's map sprite: its tile is the selected tile.
    eng::Ref<ZRTMSpriteImpl> selected;
    float t = -1e9f;
    float t1 = 0;

    void LoadMap(const std::string& id);
    void LoadTilemap(const std::string& id);
    void ShowGizmos();
    void RefreshGizmos();
    void ShowUnitGizmos(int tileId);

    // A release of `button` (0 primary, 1 secondary) on `tile` at the screen
    // point `screen`: the click steps. A tile outside the map changes nothing.
    void ClickTile(int tile, int button, eng::Vec2 screen);
    // The map's click: the tile under the pointer and the button released
    // in this frame.
    void OnMapClick();
    void FindUnit(int tile);
    void OnTerrainClick();
    void OnDoubleClick(int button);
    void OnButtonLeftClick(int button, eng::Vec2 screen);

    void Delete();
    void Copy();
    void Cut();
    void Paste();
    // Opens the unit editor on a working copy of `origin` (none: a new unit).
    void EditUnit(const std::shared_ptr<TileUnit>& origin);
    void SetTerrainMode(bool on);
    // Enlarges the current map by 3 rows above and below and 4 columns left
    // and right, fences the old area, saves and loads it again.
    void Convert();
    void Save();

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnDispose() override;

private:
    struct Dialogs {
        std::shared_ptr<::ConditionSelectDialog> conditionSelect;
        std::shared_ptr<::LevelConditionDialog> level;
        std::shared_ptr<::GlobalVarsConditionDialog> globalVars;
        std::shared_ptr<::NodeSelectDialog> nodeSelect;
        std::shared_ptr<::EditUnitDialog> editUnit;
        std::shared_ptr<::EditMissionDialog> editMission;
        std::shared_ptr<::EditVariableDialog> editVariable;
        std::shared_ptr<::EditImageDialog> editImage;
        std::shared_ptr<::TilemapSelectDialog> tilemapSelect;
        std::shared_ptr<TileGrid> current;
        bool editTerrain = false;
    };
    static Dialogs& State() { return eng::reset_static<Dialogs>(); }

    void MakeDialogs();
    void FillMenuBar();
    bool HasTile(int tile) const;
};
