/*
 * A single call tells the engine about the script classes, asset kinds and template components of
 * this layer. Script classes go in first, then the asset kinds, then the components that templates
 * name by string. The value readers of most such components sit behind
 * RegisterPresentationTemplateComponents, called in the middle.
 */
#include "presentation/PresentationClasses.h"

#include "engine/assets/template.h"
#include "presentation/BGMManager.h"
#include "presentation/GrabBlurTexture.h"
#include "presentation/ScreenEffects.h"
#include "presentation/SkinnedMeshCombiner.h"
#include "presentation/ZRAudio.h"
#include "presentation/render/MaterialBatchSplitter.h"
#include "presentation/render/ModelEffects.h"
#include "presentation/anim/ZRAnimClip.h"
#include "presentation/ZRTMAnimationClip.h"
#include "presentation/audio/Tamblo.h"

void RegisterPresentationClasses() {
    eng::rt::register_class<GrabBlurTexture>();
    eng::rt::register_class<BGScale>();
    eng::rt::register_class<MapPlayerLightmapLoader>();
    eng::rt::register_class<ZRAudio>();
    eng::rt::register_class<BGMManager>();
    eng::rt::register_class<MaterialBatchSplitter>();
    eng::rt::register_class<ModelEffectBase>();
    eng::rt::register_class<ModelRenderCtrl>();
    eng::rt::register_class<ModelGlitter>();
    eng::rt::register_class<ModelMeltCtrl>();
    eng::rt::register_class<StatueRenderer>();
    eng::rt::register_class<ShadowCtrl>();
    TAudioClip::RegisterAssetKind();
    ZRAnimation::ZRAnimClipAsset::RegisterAssetKind();
    // The image-sequence animator plays them.
    ZRTMAnimationClip::RegisterAssetKind();
    // Does its work on the first call only, because a static flag inside it remembers that it has
    // run.
    RegisterPresentationTemplateComponents();
    // Character model templates carry it; it has no values of its own yet.
    eng::assets::register_component<SkinnedMeshCombiner>("SkinnedMeshCombiner", {});
    // Markers of the audio library that scenes may carry.
    eng::assets::register_component<TAudioLOD>("TAudioLOD", {});
    // The empty braces stand where other components pass a reader, so nothing from the template is
    // copied into it.
    eng::assets::register_component<TEditorPlayer>("TEditorPlayer", {});
}
