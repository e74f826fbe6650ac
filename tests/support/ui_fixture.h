#pragma once
// A UI test: the application's built-in store, one screen-space canvas set as
// the alerts' default canvas, and a manual device clock.
#include "data/ZRClientLanguage.h"
#include "engine/assets/store.h"
#include "engine/platform.h"
#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/tree_paths.h"
#include "ui/alerts/AlertManager.h"

namespace testing_support {

// The application's built-in store and a screen-space canvas that alerts are
// made under; answers the canvas's object.
inline eng::Ref<eng::SceneObject> use_alert_canvas() {
    eng::assets::BuiltIn::set_root(ZR_BUILTIN_RESOURCES);
    RegisterUiClasses();
    auto go = eng::SceneObject::create("ScreenSpace");
    go->add<eng::LayoutRect>();
    AlertManager::set_DefaultCanvas(&go->add<eng::Canvas>());
    return go;
}

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::wall_clock::set_manual(1'700'000'000'000);
        canvas_object = use_alert_canvas();
        canvas = canvas_object->get<eng::Canvas>();
    }
    void use_language(Language lang) {
        eng::Prefs::set_text(ZRClientLanguage::kPrefKey, lang == Language::tw ? "1" : "0");
        ZRClientLanguage::Initialize();
    }
    // Frames of `dt` seconds, moving the device clock along.
    void advance(int frames, float dt) {
        for (int i = 0; i < frames; ++i) {
            eng::wall_clock::advance_ms(static_cast<int64_t>(dt * 1000));
            step(1, dt);
        }
    }
    eng::Ref<eng::SceneObject> canvas_object;
    eng::Canvas* canvas = nullptr;
};

}  // namespace testing_support
