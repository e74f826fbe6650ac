#pragma once
// Asset packs for the asset fuzz targets: packs are opened from memory through
// the store's file reader, and every asset of an open pack is loaded (and
// templates brought to life) before the engine is reset.
#include <string>
#include <string_view>

#include "engine/bytes.h"

namespace zr_fuzz {

// A template that names a texture, an atlas sprite, a font, a material and an
// object of its own, with the game's script host and labels.
extern const char* const kDialogTemplate;
// A scene file with two roots.
extern const char* const kArenaScene;

// The header of a small PNG of w x h.
std::string png(int w, int h);

// The engine set up for asset decoding: the game's component readers and
// classes registered, no log output.
void asset_engine();

// Opens `pack` as the file "<name>", loads every asset it holds (templates are
// instantiated, scenes loaded by name), then resets the engine.
void open_and_load(std::string_view name, eng::ByteView pack);

}  // namespace zr_fuzz
