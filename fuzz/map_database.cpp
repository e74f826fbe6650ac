// The map backgrounds' database read from a pack: any bytes decode to a list
// of entries or end in a format error, and every entry answers its lookups.
#include "engine/error.h"
#include "fuzz/fuzz_support.h"
#include "tilemap/engine/ZRTMResourceDatabase.h"

void zr_fuzz::init() { quiet_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    out.add("two", std::string_view(R"({"type":"ZRTMResourceDatabase","_backgrounds":[
        {"rawImagePath":"Assets/ResourcesHot/BuildOut/Maps/Bg/map01.png","splitImagePath":"BuildOut/Maps/Backgrounds/bg/map01",
         "resolution":{"x":4096,"y":2048},"grids":{"x":8,"y":4},"gridSize":{"x":512,"y":512}},
        {"rawImagePath":"map02.png","splitImagePath":"B"}]})"));
    out.add("empty", std::string_view(R"({"type":"ZRTMResourceDatabase"})"));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::shared_ptr<ZRTMResourceDatabase> db;
    try {
        db = ZRTMResourceDatabase::Decode("fuzz", zr_fuzz::text(data, size));
    } catch (const eng::FormatError&) {
        return 0;
    }
    for (const BackgroundResource& b : db->AllBackgrounds()) {
        (void)db->GetSplitImageGridPath(b.rawImagePath, 2, 10);
        (void)ZRTMResourceDatabase::GetSplitImageFolder(b.rawImagePath);
    }
    return 0;
}
