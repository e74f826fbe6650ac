#pragma once
// The map editor's main view. Least form: only its editor-wide dialogs that
// the map layer reaches (the three condition dialogs and the map picker); the
// editor issue builds the view, which makes them each time it is entered.
#include <memory>

#include "tools/ConditionDialogs.h"
#include "tools/TilemapSelectDialog.h"

class EditTileMapUIView {
public:
    EditTileMapUIView() = delete;

    static constexpr const char* Command = "EditTileMap";

    static inline std::shared_ptr<::ConditionSelectDialog> ConditionSelectDialog;
    static inline std::shared_ptr<::LevelConditionDialog> LevelConditionDialog;
    static inline std::shared_ptr<::GlobalVarsConditionDialog> GlobalVarsConditionDialog;
    static inline std::shared_ptr<::TilemapSelectDialog> TilemapSelectDialog;
};
