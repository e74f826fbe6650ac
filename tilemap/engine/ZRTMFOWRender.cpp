/*
 * Feeds the fog's current texture and two colours into a private material copy on every update,
 * once awake has loaded the material and bound it to the image.
 */
#include "tilemap/engine/ZRTMFOWRender.h"

#include "data/ZRResources.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMFogOfWar.h"

void ZRTMFogLayerRender::Activate(bool active) { owner().set_active(active); }
bool ZRTMFogLayerRender::IsActive() const { return owner().active_self(); }

void ZRTMFogLayerRender::awake() {
    eng::Ref<eng::Material> loaded = ZRResources::Load<eng::Material>(kMaterialPath, true);
    if (!loaded) {
        set_enabled(false);
        return;
    }
    // The shared pointer keeps the copy alive; material and the image merely refer to it.
    ownMaterial_ = std::make_shared<eng::Material>(*loaded);
    material = ownMaterial_.get();
    rawImage = owner().get<eng::RawImage>();
    if (eng::RawImage* image = rawImage.get()) {
        image->raycast_target = false;
        image->material = material;
    }
}

void ZRTMFogLayerRender::update() {
    eng::Material* mat = material.get();
    // Fetched anew each time, because stopping the fog destroys its texture and a later start
    // makes another.
    eng::Texture2D* texture = ZRTileMapEngine::fogOfWar().texture();
    if (!mat || !texture) {
        if (hidesWhenMissing_) Activate(false);
        return;
    }
    if (eng::RawImage* image = rawImage.get()) image->texture = texture;
    mat->set_color("_Unexplored", unexploredColor);
    mat->set_color("_Explored", exploredColor);
}
