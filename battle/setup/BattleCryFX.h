#pragma once
// After-images of a hero's model for its war cry: snapshots of its meshes in
// their current pose, drawn half-transparent each frame, drifting backwards
// along the model's facing, swelling and fading out. Nothing in the battle
// starts one yet; the script draws its (empty) list wherever it sits.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/mesh.h"
#include "engine/renderer.h"
#include "engine/routine.h"
#include "framework/HotBehaviour.h"

class BattleCryFX : public HotBehaviour {
    ZR_CLASS(BattleCryFX, HotBehaviour, "BattleCryFX")

public:
    static constexpr const char* kGhostShaderPath = "Shaders/builtin_shaders/DefaultResourcesExtra/Alpha-Diffuse";
    static constexpr const char* kHeroSign = "hero_";

    // One after-image: the snapshot in its root's local space at capture
    // time, one sub-mesh and one material copy per captured renderer.
    class GhostImage {
    public:
        static std::unique_ptr<GhostImage> Create(const eng::Material& material,
                                                  const std::vector<eng::SkinnedMeshRenderer*>& skinned,
                                                  const std::vector<eng::Renderer*>& meshes, eng::Transform& root);
        void Draw(eng::Vec3 translate, float scale, float alpha);
        void Dispose();

        eng::Ref<eng::Transform> _trans;
        std::shared_ptr<eng::Mesh> combinedMesh;
        std::vector<std::shared_ptr<eng::Material>> materials;
        float lifetime = 0;
        float fadeoutTime = 0;
        float alpha = 1;
        float scale = 1;
    };

    int imageCount = 1;
    float interval = 0.1f;
    float fadeoutTime = 1.6f;
    float startAlpha = 0.8f;
    float startScale = 1;
    float endScale = 2.3f;
    float frontBackTranslate = -8;
    float alphaTween = 2;
    float scaleTween = 0.11f;
    float translateTween = 0.21f;
    eng::Ref<eng::Material> material;

    void Awake();
    void OnDestroy();
    void LateUpdate() override;

    // The war cry: after 8 frames the hero's banner, then one after-image of
    // its hands and horse with its body.
    void ShowShadow(int bid);
    // One burst with the settings.
    void Play();
    // One burst; the root names limit the capture, none captures everything.
    void Play(int count, float gap, float fadeout, std::optional<std::vector<std::string>> rootNodes);

    const std::vector<std::unique_ptr<GhostImage>>& imageList() const { return _imageList; }

private:
    eng::Routine PlayRoutine(int count, float gap, float fadeout, std::optional<std::vector<std::string>> rootNodes);
    eng::Routine ShowShadowRoutine(int bid);
    void AddImage(float fadeout, const std::optional<std::vector<std::string>>& rootNodes);

    std::vector<std::unique_ptr<GhostImage>> _imageList;
    eng::Ref<eng::Transform> _trans;
    std::shared_ptr<eng::Material> _ownMaterial;  // made at wake when none is set
};
