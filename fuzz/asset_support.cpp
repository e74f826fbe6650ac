/*
 * Takes a pack held in memory through a whole engine session: open, load, instantiate, run one
 * frame, unload, reset. asset_engine makes the lasting registrations and has to run before the
 * first open_and_load, which sets up the script domain and the updater anew for each pack. The
 * templates here are seed texts shared by the targets, and their paths count on the entries those
 * targets put in their packs.
 */
#include "fuzz/asset_support.h"

#include "app/ClassRegistry.h"
#include "data/DataClasses.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/error.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotAppDomain.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/png_header.h"

namespace zr_fuzz {

// References go by "id", not by name: "label" is referred to inside its own components, before the
// "id" key that ends the object. Keep the asset paths equal to the entries the packs add, or the
// references lead nowhere.
const char* const kDialogTemplate = R"({"format":"zr.template/1","root":{"id":"root","name":"Dialog","layer":5,
 "components":[{"type":"HotBehaviourRef","hotBehaviourName":"LanguageImageInit","_referencesCommon":{"k":"v"},
                "_referencesObject":{"btn":{"ref":"btn"},"list[0]":{"ref":"btn","component":"Image","index":0}}}],
 "children":[{"id":"btn","name":"Btn_Ok","tag":"Button",
   "transform":{"position":[1,2,3],"rotation":[0,0,0,1],"scale":[1,1,1]},
   "components":[{"type":"Image","color":[1,1,1,0.5],
                  "sprite":{"asset":"Assets/ResourcesHot/BuildOut/SpriteAtlas/Common.spriteatlas","sprite":"btn_ok"},
                  "material":{"asset":"Assets/ResourcesHot/BuildOut/Materials/Gray.mat"}},
                 {"type":"Button","on_click":[{"target":{"ref":"root"},"method":"OnClickOk","args":["1"]}]}]},
  {"name":"Label","active":false,"components":[
     {"type":"Text","text":"hi","font":{"asset":"Assets/ResourcesHot/BuildOut/Fonts/Main.ttf"}},
     {"type":"ZRLanguageText","defaultStr":"确定","index":"common_ok","text":{"ref":"label","component":"Text","index":0}},
     {"type":"HotImage","path":"BuildOut/Textures/face.png","atlasName":"Common","spriteName":"btn_ok"},
     {"type":"HotText","text":"t"},
     {"type":"RawImage","texture":{"asset":"Assets/ResourcesHot/BuildOut/Textures/face.png"}}],"id":"label"}]}})";

const char* const kArenaScene =
    R"({"format":"zr.scene/1","roots":[{"name":"Map","children":[{"name":"Tile"}]},{"name":"Camera","components":[{"type":"SpriteRenderer"}]}]})";

std::string png(int w, int h) { return testing_support::png_header(w, h); }

// Run once from a target's init. open_and_load does not repeat these registrations after its
// reset.
void asset_engine() {
    quiet_engine();
    RegisterAllClasses();
    RegisterDataTemplateComponents();
}

void open_and_load(std::string_view name, eng::ByteView pack) {
    // As after start-up: the compiled-in script domain and the frame pump, so
    // script hosts of a template make their scripts.
    ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                         std::make_shared<HotInterfaceCLRBinding>(), "");
    HotUpdater::Begin();
    const std::string file = "fuzz/" + std::string(name);
    // The reader refers to the locals `file` and `pack`, so it must not be called after this
    // function returns; the next call installs its own. It serves that one path and reports an
    // error for others.
    eng::assets::set_file_reader([&](const std::string& path) {
        eng::LoadResult r;
        if (path == file) r.bytes = eng::Bytes(pack.begin(), pack.end());
        else r.error = "no such file";
        return r;
    });
    // One try covers the whole session, so the first asset or scene that throws ends the work on
    // this pack and also skips unload().
    try {
        std::string error;
        // A refused pack gives a null result, and control goes straight to the reset.
        if (auto open = eng::assets::AssetPack::open(file, &error)) {
            for (const std::string& path : open->asset_paths()) {
                // The reference keeps the asset alive while it is instantiated. The cast gives
                // null for assets that are not scene objects, which are only loaded.
                eng::Ref<eng::Object> asset = open->load(path);
                if (auto* proto = dynamic_cast<eng::SceneObject*>(asset.get())) eng::instantiate(*proto);
            }
            for (const std::string& scene : open->scene_names()) eng::Scenes::load(scene);
            // A single frame of 1/45 second lets the new objects and scripts update while the pack
            // is still open.
            eng::run_frames(1, 1.0f / 45);
            open->unload();
        }
    } catch (const eng::Exception&) {
    }
    // Stands after the try so that it also runs when loading failed with an engine exception;
    // otherwise objects of one input would still be there for the next.
    eng::Engine::instance().reset();
}

}  // namespace zr_fuzz
