/*
 * Ties the life of render textures to a scene object: the static overloads lead to the component
 * on the holder, whose list is freed when it is destroyed.
 */
#include "framework/ZRRenderTextureDepositor.h"

void ZRRenderTextureDepositor::Deposit(eng::Component& holder, std::shared_ptr<eng::RenderTexture> renderTexture) {
    Deposit(holder.owner(), std::move(renderTexture));
}

void ZRRenderTextureDepositor::Deposit(eng::SceneObject& holder, std::shared_ptr<eng::RenderTexture> renderTexture) {
    holder.require<ZRRenderTextureDepositor>().Deposit(std::move(renderTexture));
}

void ZRRenderTextureDepositor::Deposit(std::shared_ptr<eng::RenderTexture> renderTexture) {
    _renderTextures.push_back(std::move(renderTexture));
}

void ZRRenderTextureDepositor::ReleaseAll() {
    if (_renderTextures.empty()) return;
    // The list is moved out first, so a Deposit reached while textures are being destroyed cannot
    // disturb the loop.
    auto list = std::move(_renderTextures);
    _renderTextures.clear();
    for (auto& rt : list) {
        // Destroyed elsewhere, or at its first place in the list: freed already.
        if (!rt || rt->destroyed()) continue;
        rt->release();
        eng::destroy_now(*rt);
    }
}

std::shared_ptr<eng::Component> ZRRenderTextureDepositor::clone() const {
    // Plain new, because make_shared cannot reach the private copy constructor.
    return std::shared_ptr<ZRRenderTextureDepositor>(new ZRRenderTextureDepositor(*this));
}
