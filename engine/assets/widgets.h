#pragma once
// The picture and text widgets as plain data: what they show (sprite, texture,
// text, font, material) and whether they are enabled. Layout, drawing and
// events belong to the UI kit, which builds on these.
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/math.h"
#include "engine/scene.h"

namespace eng {

class Graphic : public Behaviour {
public:
    Ref<Material> material;
    Color color{1, 1, 1, 1};

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

class Image : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;
    ENG_CLONEABLE(Image)
    Ref<Sprite> sprite;
};

class RawImage : public Graphic {
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;
    ENG_CLONEABLE(RawImage)
    Ref<Texture2D> texture;
};

class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;
    ENG_CLONEABLE(Text)
    std::string text;
    Ref<Font> font;
};

// A 2D sprite drawn in the world.
class SpriteRenderer : public Behaviour {
public:
    SpriteRenderer() = default;
    SpriteRenderer(const SpriteRenderer&) = default;
    ENG_CLONEABLE(SpriteRenderer)
    Ref<Sprite> sprite;
    Color color{1, 1, 1, 1};
};

// Particles drawn inside the UI; their look comes from the material's main texture.
class UiParticleRenderer : public Graphic {
public:
    UiParticleRenderer() = default;
    // A copy starts without a material of its own.
    UiParticleRenderer(const UiParticleRenderer& other) : Graphic(other) {}
    ENG_CLONEABLE(UiParticleRenderer)
    // The material, made as a copy of the shared one on first use so a change
    // stays on this renderer.
    Material& material_instance() {
        if (!instance_) {
            instance_ = material ? std::make_shared<Material>(*material) : std::make_shared<Material>("Default-Particle");
            material = Ref<Material>(instance_.get());
        }
        return *instance_;
    }

private:
    std::shared_ptr<Material> instance_;
};

// What a button calls when clicked, as a template stores it: the target (a scene
// object or one of its components), the operation's name and its text
// arguments. The UI kit's button reads these; here they are data only.
class ButtonClickTargets : public Component {
public:
    struct Target {
        Ref<Object> target;
        std::string method;
        std::vector<std::string> args;
    };
    ButtonClickTargets() = default;
    ButtonClickTargets(const ButtonClickTargets& other) : Component(other), on_click(other.on_click) {}
    ENG_CLONEABLE(ButtonClickTargets)
    void remap(const CloneMap& map) override {
        for (auto& t : on_click) t.target = map.remap(t.target);
    }
    std::vector<Target> on_click;
};

}  // namespace eng
