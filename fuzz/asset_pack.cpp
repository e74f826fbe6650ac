// A downloaded asset pack file: magic, header, entries; every asset it holds
// is loaded, templates instantiated and scenes loaded. A malformed pack is
// refused with its reason.
#include "engine/assets/store.h"
#include "engine/json.h"
#include "fuzz/asset_support.h"
#include "fuzz/fuzz_support.h"

// The unqualified asset_engine(), like png() and the templates in seeds(), is found because this
// function is a member of zr_fuzz. The entry point at the end is outside the namespace and has to
// qualify its calls.
void zr_fuzz::init() { asset_engine(); }

void zr_fuzz::seeds(Seeds& out) {
    using eng::assets::PackWriter;
    const std::string ui = "Assets/ResourcesHot/BuildOut/";
    // The assets refer to each other by full path, so the template finds its atlas, font and
    // material in this same pack. The dependency is different: the reader in open_and_load serves
    // one file only and answers any other path with "no such file".
    out.add("ui", eng::ByteView(PackWriter("hot_ui.ab")
                                    .add(ui + "UI/Tip.txt", std::string_view("tip"))
                                    .add(ui + "Textures/face.png", png(4, 2))
                                    .add(ui + "SpriteAtlas/Common.spriteatlas",
                                         std::string_view(R"({"texture":"Assets/ResourcesHot/BuildOut/Textures/face.png","sprites":["btn_ok"]})"))
                                    .add(ui + "Fonts/Main.ttf", std::string_view(R"({"name":"Main","size":20})"))
                                    .add(ui + "Materials/Gray.mat", std::string_view(R"({"shader":"UI/Gray","main_texture":"Assets/ResourcesHot/BuildOut/Textures/face.png"})"))
                                    .add(ui + "UI/Dialog.prefab", std::string_view(kDialogTemplate))
                                    .depends_on("hot_spriteatlas.ab")
                                    .build()));
    out.add("scene", eng::ByteView(PackWriter("unity_arena.unity.ab")
                                       .add(ui + "Scenes/Arena.unity", std::string_view(kArenaScene))
                                       .build()));
    // A valid pack without entries, for which the loops over assets and scenes have nothing to
    // visit.
    out.add("empty", eng::ByteView(PackWriter("empty.ab").build()));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input is used as the whole file, with no selector byte, and is opened as "fuzz/fuzz.ab"
    // whatever name a seed's writer was given.
    zr_fuzz::open_and_load("fuzz.ab", zr_fuzz::bytes(data, size));
    return 0;
}
