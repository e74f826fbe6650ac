/*
 * Captures a posed model as a ghost mesh and redraws it until its time is up. Awake stores the
 * root and secures a material; both Play overloads lead to a routine that calls AddImage at
 * intervals, which gathers renderers and hands them to GhostImage::Create. The finished images sit
 * in _imageList, where LateUpdate ages, draws and removes them. Awake must have run first, because
 * AddImage does nothing without a root and a material.
 */
#include "battle/setup/BattleCryFX.h"

#include <cmath>

#include "battle/skills/SkillManager.h"
#include "engine/graphics.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/TransformHelper.h"

void BattleCryFX::RegisterMembers(eng::rt::ClassBuilder<BattleCryFX>& c) {
    c.field("imageCount", &BattleCryFX::imageCount);
    c.field("interval", &BattleCryFX::interval);
    c.field("fadeoutTime", &BattleCryFX::fadeoutTime);
    c.field("startAlpha", &BattleCryFX::startAlpha);
    c.field("startScale", &BattleCryFX::startScale);
    c.field("endScale", &BattleCryFX::endScale);
    c.field("frontBackTranslate", &BattleCryFX::frontBackTranslate);
    c.field("alphaTween", &BattleCryFX::alphaTween);
    c.field("scaleTween", &BattleCryFX::scaleTween);
    c.field("translateTween", &BattleCryFX::translateTween);
    c.field("material", &BattleCryFX::material);
}

namespace {

// Scales first, then rotates, then moves, so the scale acts along the object's own axes.
eng::Mat4 GhostTRS(eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale) {
    return eng::Mat4::translation(position) * eng::Mat4::rotation(rotation) * eng::Mat4::scale(scale);
}

// A power curve over the share of life: at p = 0.5 an exponent of 2 gives 0.25 (slow start), while
// 0.11 gives about 0.93 (nearly done at once).
float TweenProgress(float p, float tween) { return std::pow(p, tween); }

// The ghost material with the renderer's own main texture.
std::shared_ptr<eng::Material> GhostMaterial(const eng::Material& ghost, eng::Renderer& renderer) {
    // A copy per renderer, since Draw writes the alpha into it; with a shared material the images
    // would overwrite each other's fade.
    auto copy = std::make_shared<eng::Material>(ghost);
    const eng::Material* own = renderer.shared_materials.empty() ? nullptr : renderer.shared_materials.front().get();
    copy->main_texture = own ? own->main_texture : nullptr;
    return copy;
}

// Skinned renderers are Renderers too, so without this test AddImage would take them a second
// time, unbaked.
bool IsMeshRenderer(eng::Renderer& r) {
    return !dynamic_cast<eng::SkinnedMeshRenderer*>(&r) && r.owner().get<eng::MeshFilter>() != nullptr;
}

}  // namespace

// ---------------------------------------------------------------- one after-image

std::unique_ptr<BattleCryFX::GhostImage> BattleCryFX::GhostImage::Create(
    const eng::Material& ghost, const std::vector<eng::SkinnedMeshRenderer*>& skinned,
    const std::vector<eng::Renderer*>& meshes, eng::Transform& root) {
    auto image = std::make_unique<GhostImage>();
    image->_trans = root;
    // The root's inverse turns world placement into root space, so Draw can put the image at the
    // root's later position.
    const eng::Mat4 w = root.world_to_local();
    std::vector<eng::CombineInstance> entries;
    // The baked poses only feed the combination: they go when it is made.
    std::vector<std::shared_ptr<eng::Mesh>> baked;
    for (eng::SkinnedMeshRenderer* r : skinned) {
        auto pose = std::make_shared<eng::Mesh>("baked");
        r->bake_mesh(*pose);
        baked.push_back(pose);
        const eng::Transform& t = r->owner().transform();
        // The baked pose is placed with scale 1, unlike the plain meshes below, which take the
        // lossy scale of their transform.
        entries.push_back({eng::Ref<eng::Mesh>(pose.get()), w * GhostTRS(t.position(), t.rotation(), {1, 1, 1}), 0});
        // Materials are pushed in the order of the entries, because Draw uses one index for
        // sub-mesh and material.
        image->materials.push_back(GhostMaterial(ghost, *r));
    }
    for (eng::Renderer* r : meshes) {
        const eng::Transform& t = r->owner().transform();
        eng::MeshFilter* filter = r->owner().get<eng::MeshFilter>();
        entries.push_back({filter ? filter->shared_mesh : nullptr, w * GhostTRS(t.position(), t.rotation(), t.lossy_scale()),
                           -1});
        image->materials.push_back(GhostMaterial(ghost, *r));
    }
    image->combinedMesh = std::make_shared<eng::Mesh>("ghost");
    eng::combine_meshes(*image->combinedMesh, entries, false);
    return image;
}

void BattleCryFX::GhostImage::Draw(eng::Vec3 translate, float drawScale, float drawAlpha) {
    eng::Transform* root = _trans.get();
    if (!root || !combinedMesh) return;
    // Reads the root's present position and rotation, so a ghost follows the model instead of
    // staying where it was captured.
    const eng::Mat4 m = GhostTRS(root->position() + translate, root->rotation(), root->lossy_scale() * drawScale);
    const int layer = root->owner().layer();
    for (size_t i = 0; i < materials.size(); ++i) {
        eng::Material& mat = *materials[i];
        eng::Color color = mat.get_color("_Color");
        color.a = drawAlpha;
        mat.set_color("_Color", color);
        eng::graphics::draw_mesh_once(*combinedMesh, static_cast<int>(i), m, mat, layer);
    }
}

void BattleCryFX::GhostImage::Dispose() {
    combinedMesh.reset();
    materials.clear();
}

// ---------------------------------------------------------------- the script

void BattleCryFX::Awake() {
    _trans = transform;
    if (!material) {
        // The member owns the new material; held by a local pointer alone, it would be released
        // when Awake returns.
        _ownMaterial = std::make_shared<eng::Material>("GhostImage");
        _ownMaterial->shader = eng::Shader::builtin(kGhostShaderPath);
        _ownMaterial->set_color("_Color", {1, 1, 1, 1});
        material = eng::Ref<eng::Material>(_ownMaterial.get());
    }
}

void BattleCryFX::OnDestroy() {
    for (auto& image : _imageList) image->Dispose();
    _imageList.clear();
}

void BattleCryFX::ShowShadow(int bid) { StartCoroutine(ShowShadowRoutine(bid)); }

eng::Routine BattleCryFX::ShowShadowRoutine(int bid) {
    // The wait is computed once from the current frame's length: at 0.02 s a frame it is 0.16 s,
    // even if later frames run longer.
    co_await eng::wait_seconds(8 * eng::Time::delta_time());
    BattleLogic::SkillManager::Inst().ShowSkillPerson(bid);
    Play(1, 0.05f, 1, std::vector<std::string>{"L_Hand", "R_Hand", "hero_horse"});
}

void BattleCryFX::Play() { Play(imageCount, interval, fadeoutTime, std::nullopt); }

void BattleCryFX::Play(int count, float gap, float fadeout, std::optional<std::vector<std::string>> rootNodes) {
    // The names are moved into the routine by value, because it goes on after this call has
    // returned.
    StartCoroutine(PlayRoutine(count, gap, fadeout, std::move(rootNodes)));
}

eng::Routine BattleCryFX::PlayRoutine(int count, float gap, float fadeout,
                                      std::optional<std::vector<std::string>> rootNodes) {
    // The gap follows each image: three images with a gap of 0.1 s come at about 0, 0.1 and 0.2 s.
    // A count of 0 takes none.
    for (int i = 0; i < count; ++i) {
        AddImage(fadeout, rootNodes);
        co_await eng::wait_seconds(gap);
    }
}

void BattleCryFX::AddImage(float fadeout, const std::optional<std::vector<std::string>>& rootNodes) {
    eng::Transform* root = _trans.get();
    if (!root || !material) return;
    std::vector<eng::SkinnedMeshRenderer*> skinned;
    std::vector<eng::Renderer*> meshes;
    auto take = [&](eng::SceneObject& from) {
        for (eng::SkinnedMeshRenderer* r : from.get_all_in_children<eng::SkinnedMeshRenderer>()) skinned.push_back(r);
        for (eng::Renderer* r : from.get_all_in_children<eng::Renderer>())
            if (IsMeshRenderer(*r)) meshes.push_back(r);
    };
    if (rootNodes) {
        for (const std::string& name : *rootNodes)
            if (eng::Transform* node = TransformHelper::FindChildContainsNameRecursive(*root, name)) take(node->owner());
    } else {
        take(root->owner());
    }
    // The body always comes along (twice when everything was taken).
    for (eng::SkinnedMeshRenderer* r : root->owner().get_all_in_children<eng::SkinnedMeshRenderer>())
        if (r->owner().name().rfind(kHeroSign, 0) == 0) skinned.push_back(r);
    if (skinned.empty() && meshes.empty()) return;
    auto image = GhostImage::Create(*material, skinned, meshes, *root);
    image->fadeoutTime = fadeout;
    image->scale = startScale;
    image->alpha = startAlpha;
    image->lifetime = 0;
    _imageList.push_back(std::move(image));
}

void BattleCryFX::LateUpdate() {
    eng::Transform* root = _trans.get();
    const float dt = eng::Time::delta_time();
    // The index moves on only when the image stays: an erase brings the next one to the same
    // place.
    for (size_t i = 0; i < _imageList.size();) {
        GhostImage& image = *_imageList[i];
        image.lifetime += dt;
        if (image.lifetime > fadeoutTime) {
            image.Dispose();
            _imageList.erase(_imageList.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // A fade time of 0 counts as finished, which avoids the division.
        const float p = image.fadeoutTime > 0 ? image.lifetime / image.fadeoutTime : 1;
        const eng::Vec3 forward = root ? root->rotation().rotate({0, 0, 1}) : eng::Vec3{0, 0, 1};
        // With the default settings and p = 0.5, the shift is about -6.9 along the facing, the
        // scale about 2.2 and the alpha 0.8 - 0.25 = 0.55.
        image.Draw(forward * (frontBackTranslate * TweenProgress(p, translateTween)),
                   image.scale + (endScale - image.scale) * TweenProgress(p, scaleTween),
                   image.alpha - TweenProgress(p, alphaTween));
        ++i;
    }
}
