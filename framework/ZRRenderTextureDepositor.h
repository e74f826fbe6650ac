#pragma once
// Keeps the render textures made for a scene object (a dialog's blurred
// background) and frees them when the object or this component is destroyed.
// Textures handed in belong to the depositor; one handed in twice is freed once.
#include <memory>
#include <vector>

#include "engine/render_texture.h"
#include "engine/scene.h"

class ZRRenderTextureDepositor : public eng::Behaviour {
public:
    ZRRenderTextureDepositor() = default;

    // On the holder's scene object, adding the depositor when missing.
    static void Deposit(eng::Component& holder, std::shared_ptr<eng::RenderTexture> renderTexture);
    static void Deposit(eng::SceneObject& holder, std::shared_ptr<eng::RenderTexture> renderTexture);

    void Deposit(std::shared_ptr<eng::RenderTexture> renderTexture);
    // Each texture that still exists, in order: GPU memory released, then the
    // texture destroyed. The list is emptied.
    void ReleaseAll();

    size_t Count() const { return _renderTextures.size(); }

    // A copy keeps no textures: they belong to the original.
    std::shared_ptr<eng::Component> clone() const override;

protected:
    void on_destroy() override { ReleaseAll(); }

private:
    ZRRenderTextureDepositor(const ZRRenderTextureDepositor& other) : eng::Behaviour(other) {}

    std::vector<std::shared_ptr<eng::RenderTexture>> _renderTextures;
};
