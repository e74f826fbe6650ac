#include "ui/Dialogs.h"

#include "engine/runtime.h"
#include "framework/CallRecord.h"
#include "tilemap/TilemapDialog.h"

namespace {
std::shared_ptr<TilemapDialog>& Map() {
    struct Tag;
    return eng::reset_static<std::shared_ptr<TilemapDialog>, Tag>();
}
}  // namespace

std::shared_ptr<TilemapDialog> Dialogs::TilemapDialog() { return Map(); }
void Dialogs::SetTilemapDialog(std::shared_ptr<::TilemapDialog> dialog) { Map() = std::move(dialog); }

void Dialogs::Clear() {
    zr_calls::Note("Dialogs.Clear");
    Map() = nullptr;
}
