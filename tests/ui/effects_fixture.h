#pragma once
// The UI root with the effect materials and noise textures written as asset
// files, and UI elements made inactive so their settings are in place before
// they wake.
#include <string>

#include "engine/runtime.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "tests/ui/dialog_fixture.h"
#include "ui/effects/UIEffect.h"

namespace testing_support {

class EffectsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        for (const char* m : {"GaussianBlur", "RadialBlur", "DistortionEffect", "Melt", "Palette", "IconStreamer",
                              "OutlineGlowEffect", "OutlineFlowEffect", "FadeText", "Flag", "Motion"})
            write(std::string("BuildOut/Materials/UI_effect/") + m + ".mat", R"({"shader":"UI/Effect"})");
        write("BuildOut/Textures/OtherTextures/NoiseTextures/noise4.png", R"({"width":64,"height":64})");
        write("BuildOut/Textures/OtherTextures/NoiseTextures/noise7.png", R"({"width":64,"height":64})");
    }

    // An inactive UI element under the panel with a graphic of type G.
    template <class G = eng::Image>
    eng::Ref<eng::SceneObject> element(const char* name = "Element") {
        auto go = eng::SceneObject::create(name, &panel->transform());
        go->set_active(false);
        go->add<eng::LayoutRect>().set_size_delta({100, 100});
        go->add<G>();
        return go;
    }

    // Frames of `dt` until `seconds` of game time have passed.
    void run_for(float seconds, float dt = 0.05f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        step(frames, dt);
    }
};

}  // namespace testing_support
