/*
 * Brings up the start screen from its built-in template and guards how scenes are entered. The
 * work happens in the awake methods: one instantiates the template, one sends a client that has
 * not begun to the startup scene, and one keeps a single instance through a reference in the
 * process state. The registration function makes these components and Startup known to the
 * template reader, so it has to run before a template that names them is read.
 */
#include "app/StartScene.h"

#include "app/Startup.h"
#include "sdk/ZRWebViewInterface.h"
#include "app/state/ProcessState.h"
#include "engine/assets/store.h"
#include "engine/assets/template.h"
#include "engine/log.h"
#include "engine/reflect.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"

void LoadStartup::awake() {
    auto proto = eng::assets::BuiltIn::load(kTemplate, &eng::rt::type_of<eng::SceneObject>());
    // The cast of a null pointer is null, so a template that failed to load and one whose root is
    // not a SceneObject both end in the error below.
    auto* root = dynamic_cast<eng::SceneObject*>(proto.get());
    if (!root) {
        eng::log::error(std::string("path:") + kTemplate + " 加载失败");
        return;
    }
    eng::Ref<eng::SceneObject> go = eng::instantiate(*root, &owner().transform(), false);
    if (!go) return;
    if (auto* rect = go->get<eng::LayoutRect>()) {
        rect->set_size_delta({0, 0});
        rect->set_anchored_position({0, 0});
    }
    go->transform().set_local_scale(eng::Vec3::one());
}

void CheckStartupScene::awake() {
    if (!Startup::isBegin()) Startup::ChangeToStartupScene();
}

void CheckOnlyOne::awake() {
    // A reference to the slot itself, so the assignment at the end is what later instances see.
    eng::Ref<eng::Object>& first = ProcessState::current().checkOnlyOne;
    if (first && first.get() != this) {
        // Takes the whole object with it, not just this component, and leaves the slot pointing at
        // the first instance.
        eng::destroy(owner());
        return;
    }
    first = eng::Ref<eng::Object>(this);
}

void RegisterStartTemplateComponents() {
    // The initialiser of a static local runs once, so repeated calls register nothing twice.
    static const bool done = [] {
        using eng::Json;
        using eng::assets::TemplateReader;
        namespace a = eng::assets;
        auto enabled = [](eng::Behaviour& b, const Json& s) { b.set_enabled(TemplateReader::flag(s, "enabled", true)); };
        a::register_component<LoadStartup>("LoadStartup",
                                           [enabled](LoadStartup& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<CheckStartupScene>(
            "CheckStartupScene", [enabled](CheckStartupScene& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<CheckOnlyOne>(
            "CheckOnlyOne", [enabled](CheckOnlyOne& c, const Json& s, TemplateReader&) { enabled(c, s); });
        a::register_component<Startup>(
            "Startup", [enabled](Startup& c, const Json& s, TemplateReader&) { enabled(c, s); },
            [](Startup& c, const Json& s, TemplateReader& r) {
                // A key missing from the template leaves its field untouched.
                if (s.contains("ProgressBar")) c.ProgressBar = r.resolve_as<eng::Slider>(s["ProgressBar"]);
                if (s.contains("TextProgress")) c.TextProgress = r.resolve_as<eng::Text>(s["TextProgress"]);
                if (s.contains("TextDownloadInfo")) c.TextDownloadInfo = r.resolve_as<eng::Text>(s["TextDownloadInfo"]);
                if (s.contains("TextVersion")) c.TextVersion = r.resolve_as<eng::Text>(s["TextVersion"]);
            });
        RegisterWebViewTemplateComponents();
        return true;
    }();
    (void)done;
}
