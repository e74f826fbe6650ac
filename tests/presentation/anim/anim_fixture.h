#pragma once
// Vertex-animated models for the animation tests: an animator over targets of
// given vertex counts per level and hook counts, set up inactive and then
// woken (as a template's animator is), and clips from ClipAssetBuilder.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/mesh.h"
#include "engine/renderer.h"
#include "presentation/anim/ZRAnimator.h"
#include "tests/support/clip_asset_builder.h"
#include "tests/support/engine_fixture.h"

namespace anim_test {

using namespace ZRAnimation;
using testing_support::ClipAssetBuilder;

struct TargetShape {
    std::vector<int> lodVertexCounts;
    int hooks = -1;  // -1: the target has no hook list
};

class AnimTest : public testing_support::EngineTest {
protected:
    ZRAnimator& MakeAnimator(const std::vector<TargetShape>& shapes, const std::string& name = "Model") {
        auto root = eng::SceneObject::create(name);
        root->set_active(false);
        std::vector<AnimateTarget> targets;
        for (size_t t = 0; t < shapes.size(); ++t) {
            AnimateTarget target;
            for (size_t l = 0; l < shapes[t].lodVertexCounts.size(); ++l) {
                auto obj = eng::SceneObject::create("Body" + std::to_string(t) + "_LOD" + std::to_string(l),
                                                    &root->transform());
                auto mesh = std::make_shared<eng::Mesh>(obj->name());
                mesh->set_vertices(std::vector<eng::Vec3>(static_cast<size_t>(shapes[t].lodVertexCounts[l])));
                meshes.push_back(mesh);
                auto& filter = obj->add<eng::MeshFilter>();
                filter.shared_mesh = eng::Ref<eng::Mesh>(*mesh);
                auto& renderer = obj->add<eng::Renderer>();
                target.lods.push_back({obj, eng::Ref<eng::MeshFilter>(filter), eng::Ref<eng::Renderer>(renderer)});
            }
            if (shapes[t].hooks >= 0) {
                target.hooks.emplace();
                for (int h = 0; h < shapes[t].hooks; ++h)
                    target.hooks->push_back(
                        eng::SceneObject::create("hook" + std::to_string(h), &root->transform())->transform());
            }
            targets.push_back(std::move(target));
        }
        auto& animator = root->add<ZRAnimator>();
        animator.animTargets = std::move(targets);
        root->set_active(true);
        return animator;
    }

    // A decoded clip of the builder's JSON, named.
    static std::shared_ptr<ZRAnimClipAsset> Clip(const ClipAssetBuilder& b, const std::string& name) {
        return ZRAnimClipAsset::Decode(name, b.text());
    }
    // One mesh of 4 vertices at two levels: the shape of MakeAnimator({{{4, 2}}}).
    static ClipAssetBuilder Shape(float length = 1, int rate = 30) {
        return ClipAssetBuilder().frameRate(rate).length(length).mesh({4, 2});
    }

    std::vector<std::string> errors() const { return log->texts(eng::LogLevel::Error); }

    std::vector<std::shared_ptr<eng::Mesh>> meshes;
};

}  // namespace anim_test
