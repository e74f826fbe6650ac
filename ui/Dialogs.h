#pragma once
// The long-lived dialogs, reached by the screens that share them. So far the
// map dialog, which the map layer installs; none until then.
#include <memory>

class TilemapDialog;

class Dialogs {
public:
    static std::shared_ptr<::TilemapDialog> TilemapDialog();
    static void SetTilemapDialog(std::shared_ptr<::TilemapDialog> dialog);
    // The client reset: the long-lived dialogs are forgotten.
    static void Clear();
};
