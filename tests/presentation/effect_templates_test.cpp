// Templates set the presentation components' values and references.
#include <gtest/gtest.h>

#include "data/ZRResources.h"
#include "engine/assets/template.h"
#include "presentation/MaterialEffects.h"
#include "presentation/ScreenEffects.h"
#include "presentation/WaterEffect.h"
#include "presentation/ZRHotImageAnimator.h"
#include "tests/presentation/effects_fixture.h"

namespace {

// Loads one template that carries many presentation components and compares their fields with the
// numbers, names and references in its JSON. The atlas and the clip asset are written first,
// because the template refers to the clip and the clip to the atlas. The checks run on the loaded
// object itself, then on an instance made from it, where references have to point at the
// instance's own components.
class EffectTemplatesTest : public testing_support::PresentationEffectsTest {};

TEST_F(EffectTemplatesTest, ATemplateSetsTheEffectsValuesAndReferences) {
    write_any_atlas("Anim");
    write_asset("BuildOut/Anim/run.asset", R"({"type": "ZRTMAnimationClip", "length": 1,
        "frames": [{"sprites": [{"asset": "BuildOut/SpriteAtlas/Anim.spriteatlas", "sprite": "run0"}]}]})");
    // There are two kinds of reference here: "asset" gives the path of another file, while "ref"
    // gives the id of a node in this template and "component" picks the type on that node.
    write_asset("BuildOut/Test/Effects.prefab", R"({"format":"zr.template/1","root":{"id":"root","name":"Effects",
      "components":[
        {"type":"Image"},
        {"type":"RawImage"},
        {"type":"ZRHotImageAnimator","InitAnim":{"asset":"BuildOut/Anim/run.asset"}},
        {"type":"WaterEffect","waveWidth":32,"waveHeight":16,"radius":3,"atten":0.05},
        {"type":"ImageDistortion","image":{"ref":"root","component":"Image"}},
        {"type":"DissolveAnimUIMat","Threshold":0.4},
        {"type":"UVAnimation","textureName":"_NoiseTex","offset":[0.5,1],"offsetSpeed":2},
        {"type":"uvzouge_new","uvAnimationTileX":4,"uvAnimationTileY":2,"framesPerSecond":12,"isUI":true,"isOnce":true,
         "image":{"ref":"root","component":"RawImage"}},
        {"type":"TextureFrameAni","NextTexTime":0.2,"ResetWaitTime":1,"AniImg":{"ref":"root","component":"Image"}},
        {"type":"GrayFadeEffect","grayFactory":0.5},
        {"type":"RenderTextureCtrl","TargetRenderTexture":{"ref":"root","component":"RawImage"}}]}})");
    // Load returns the template's own object, so its fields can be read before anything is
    // instantiated.
    eng::Ref<eng::SceneObject> proto = ZRResources::Load<eng::SceneObject>("BuildOut/Test/Effects.prefab");
    ASSERT_TRUE(proto);
    const eng::SceneObject& o = *proto;
    auto* anim = o.get<ZRHotImageAnimator>();
    // Both the component and its clip are checked, because the next line reads through the two of
    // them.
    ASSERT_TRUE(anim && anim->InitAnim);
    EXPECT_FLOAT_EQ(anim->InitAnim->length, 1);
    auto* water = o.get<WaterEffect>();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->waveWidth, 32);
    EXPECT_EQ(water->waveHeight, 16);
    EXPECT_EQ(water->radius, 3);
    EXPECT_FLOAT_EQ(water->atten, 0.05f);
    // Compares addresses: the reference has to be this very Image, not an equal one.
    EXPECT_EQ(o.get<ImageDistortion>()->image.get(), o.get<eng::Image>());
    EXPECT_FLOAT_EQ(o.get<DissolveAnimUIMat>()->Threshold, 0.4f);
    auto* uv = o.get<UVAnimation>();
    EXPECT_EQ(uv->textureName, "_NoiseTex");
    EXPECT_EQ(uv->offset, (eng::Vec2{0.5f, 1}));
    EXPECT_FLOAT_EQ(uv->offsetSpeed, 2);
    auto* sheet = o.get<uvzouge_new>();
    EXPECT_EQ(sheet->uvAnimationTileX, 4);
    EXPECT_EQ(sheet->uvAnimationTileY, 2);
    EXPECT_FLOAT_EQ(sheet->framesPerSecond, 12);
    EXPECT_TRUE(sheet->isUI);
    EXPECT_TRUE(sheet->isOnce);
    // The sheet is bound to the RawImage although the node also has an Image, so the component
    // name in the reference decides.
    EXPECT_EQ(sheet->image.get(), o.get<eng::RawImage>());
    auto* frames = o.get<TextureFrameAni>();
    EXPECT_FLOAT_EQ(frames->NextTexTime, 0.2f);
    EXPECT_FLOAT_EQ(frames->ResetWaitTime, 1);
    EXPECT_EQ(frames->AniImg.get(), o.get<eng::Image>());
    EXPECT_FLOAT_EQ(o.get<GrayFadeEffect>()->grayFactory, 0.5f);
    EXPECT_EQ(o.get<RenderTextureCtrl>()->TargetRenderTexture.get(), o.get<eng::RawImage>());

    // The copy's references point into the copy, and the template clip plays.
    auto copy = eng::instantiate(*proto);
    // If the reference were copied as it stands, it would still point at the template's Image and
    // the copy would animate the wrong object.
    EXPECT_EQ(copy->get<TextureFrameAni>()->AniImg.get(), copy->get<eng::Image>());
    // No step has run yet: instantiating is enough to start the clip from InitAnim, which goes by
    // the name "init".
    EXPECT_TRUE(copy->get<ZRHotImageAnimator>()->IsPlaying("init"));
}

}  // namespace
