#pragma once
// The map editor's main view. Least form: only its editor-wide dialogs that
// the map layer reaches (the three condition dialogs and the map picker); the
// editor issue builds the view, which makes them each time it is entered.
#include <memory>

#include "engine/runtime.h"
#include "tools/editor/ConditionDialogs.h"
#include "tools/editor/TilemapSelectDialog.h"

class EditTileMapUIView {
public:
    EditTileMapUIView() = delete;

    static constexpr const char* Command = "EditTileMap";

    // Editor-wide, none until the view has made them.
    static std::shared_ptr<::ConditionSelectDialog>& ConditionSelectDialog() { return State().conditionSelect; }
    static std::shared_ptr<::LevelConditionDialog>& LevelConditionDialog() { return State().level; }
    static std::shared_ptr<::GlobalVarsConditionDialog>& GlobalVarsConditionDialog() { return State().globalVars; }
    static std::shared_ptr<::TilemapSelectDialog>& TilemapSelectDialog() { return State().tilemapSelect; }

private:
    struct Dialogs {
        std::shared_ptr<::ConditionSelectDialog> conditionSelect;
        std::shared_ptr<::LevelConditionDialog> level;
        std::shared_ptr<::GlobalVarsConditionDialog> globalVars;
        std::shared_ptr<::TilemapSelectDialog> tilemapSelect;
    };
    static Dialogs& State() { return eng::reset_static<Dialogs>(); }
};
