// Temporary render textures and their live count, particle systems that stop
// by themselves, the template values of cameras and particle systems, meshes
// combined entry by entry, immediate draws and the camera replacement shader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/store.h"
#include "engine/graphics.h"
#include "engine/particle_system.h"
#include "engine/perspective_camera.h"
#include "engine/render_texture.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "tests/support/engine_fixture.h"

namespace {

using testing_support::EngineTest;
using eng::RenderTexture;

// Checks rendering by its bookkeeping instead of by pixels: textures, blits and mesh draws leave
// counts and records that are read back through static functions. What depends on time, such as
// draws that last one frame and the playing time of particle systems, moves on with step(). The
// live count and the draw records are shared by the whole engine, so the exact numbers expected
// here assume that nothing is left over when a test starts.
TEST_F(EngineTest, TemporaryTexturesCountWhileTheirMemoryIsHeld) {
    auto a = RenderTexture::get_temporary(300, 400);
    auto b = RenderTexture::get_temporary(8, 8, 24, eng::RenderTextureFormat::Depth);
    RenderTexture plain(4, 4);
    EXPECT_EQ(RenderTexture::live_temporary_count(), 2) << "a plain texture is not counted";
    EXPECT_TRUE(a->is_temporary());
    EXPECT_EQ(b->depth(), 24);
    RenderTexture::release_temporary(a.get());
    RenderTexture::release_temporary(a.get());  // a second release frees nothing more
    RenderTexture::release_temporary(nullptr);
    // Of the three release calls only the first freed memory, and only that one is counted; null
    // is accepted and ignored.
    EXPECT_EQ(a->release_count(), 1);
    EXPECT_EQ(RenderTexture::live_temporary_count(), 1);
    b.reset();  // destroyed without a release: its memory went with it
    EXPECT_EQ(RenderTexture::live_temporary_count(), 0);
    // A released temporary is still a temporary object, so giving it memory again raises the live
    // count from 0 to 1.
    a->create();
    EXPECT_EQ(RenderTexture::live_temporary_count(), 1) << "taken again";
    // Releasing through the object itself lowers the count just as release_temporary does.
    a->release();
    EXPECT_EQ(RenderTexture::live_temporary_count(), 0);
}

TEST_F(EngineTest, ARawImageShowsARenderTarget) {
    auto rt = RenderTexture::get_temporary(2, 2);
    auto go = eng::SceneObject::create("Image");
    auto& raw = go->add<eng::RawImage>();
    raw.texture = eng::Ref<eng::Texture>(rt.get());
    auto& cam = go->add<eng::Camera>();
    cam.target_texture = eng::Ref<RenderTexture>(rt.get());
    EXPECT_EQ(raw.texture.get(), rt.get());
    // The two Refs do not keep the texture alive: rt is its owner, so this destroys it and both
    // references must notice.
    rt.reset();
    EXPECT_FALSE(raw.texture) << "a destroyed target reads as none";
    EXPECT_FALSE(cam.target_texture);
}

TEST_F(EngineTest, ScreenGrabsAndBlitsAreRecorded) {
    eng::Screen::set_size(800, 600);
    auto screen = eng::graphics::grab_screen();
    EXPECT_EQ(screen->width(), 800);
    EXPECT_EQ(screen->height(), 600);
    auto dst = RenderTexture::get_temporary(200, 150);
    eng::Material m("Blur");
    eng::graphics::blit(screen.get(), dst.get(), &m, 1);
    // Without a material the record holds an empty name, and the same texture may be both source
    // and destination.
    eng::graphics::blit(dst.get(), dst.get());
    ASSERT_EQ(eng::graphics::blits().size(), 2u);
    EXPECT_EQ(eng::graphics::blits()[0].material, "Blur");
    EXPECT_EQ(eng::graphics::blits()[0].pass, 1);
    // The recorded size is the destination's 200, not the 800 of the grabbed screen.
    EXPECT_EQ(eng::graphics::blits()[0].width, 200);
    EXPECT_EQ(eng::graphics::blits()[1].material, "");
    EXPECT_EQ(eng::graphics::grab_count(), 1);
    EXPECT_TRUE(eng::graphics::shader_supported("Any"));
    // A shader name counts as supported until it is declared otherwise, so only the unsupported
    // case has to be set up.
    eng::graphics::set_shader_supported("Any", false);
    EXPECT_FALSE(eng::graphics::shader_supported("Any"));
}

TEST_F(EngineTest, UnmergedMeshesKeepAnEntryPerSubMeshAndDrawsOnceLastOneFrame) {
    eng::Mesh tri("tri");
    tri.set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    tri.set_triangles({0, 1, 2});
    eng::Mesh out("out");
    // The middle entry has no mesh and the last argument turns merging off. Sub-mesh numbers
    // therefore match entry numbers, which lets a caller find an entry's triangles even when an
    // earlier one was empty.
    eng::combine_meshes(out,
                        {{eng::Ref<eng::Mesh>(&tri), eng::Mat4::translation({5, 0, 0}), 0},
                         {{}, eng::Mat4::identity()},
                         {eng::Ref<eng::Mesh>(&tri), eng::Mat4::scale({2, 2, 2}), 0}},
                        false);
    ASSERT_EQ(out.sub_mesh_count(), 3) << "an entry that adds nothing keeps its, empty, sub-mesh";
    EXPECT_TRUE(out.sub_mesh_triangles(1).empty());
    const auto last = out.sub_mesh_triangles(2);
    ASSERT_EQ(last.size(), 3u);
    // The last corner (0, 1, 0) scaled by 2 gives (0, 2, 0). Looking it up through the index also
    // proves that indices are shifted past the vertices of earlier entries: an unshifted 2 would
    // find the first copy's corner at (5, 1, 0).
    EXPECT_EQ(out.vertices()[static_cast<size_t>(last[2])], (eng::Vec3{0, 2, 0}));
    // The second corner (1, 0, 0) of the first entry, moved by 5 along x.
    EXPECT_EQ(out.vertices()[static_cast<size_t>(out.sub_mesh_triangles(0)[1])], (eng::Vec3{6, 0, 0}));

    eng::Material ghost("ghost");
    ghost.shader = eng::Shader::builtin("Shaders/builtin_shaders/DefaultResourcesExtra/Alpha-Diffuse");
    // Built-in shaders are looked up by resource path, but the shader carries its own display
    // name, which differs from the path; an unknown path gives none.
    ASSERT_TRUE(ghost.shader);
    EXPECT_EQ(ghost.shader->name(), "Legacy Shaders/Transparent/Diffuse");
    EXPECT_FALSE(eng::Shader::builtin("Shaders/builtin_shaders/Unknown"));
    ghost.set_color("_Color", {1, 1, 1, 0.25f});
    eng::graphics::draw_mesh_once(out, 2, eng::Mat4::translation({0, 3, 0}), ghost, 9);
    ghost.set_color("_Color", {1, 1, 1, 1});  // the draw keeps the colour of its call
    ASSERT_EQ(eng::graphics::mesh_draws().size(), 1u);
    const auto& draw = eng::graphics::mesh_draws().front();
    EXPECT_EQ(draw.mesh.get(), &out);
    EXPECT_EQ(draw.sub_mesh, 2);
    EXPECT_EQ(draw.layer, 9);
    EXPECT_FLOAT_EQ(draw.color.a, 0.25f);
    // The matrix is indexed by row, then column, with the translation in the last column, so the y
    // offset of 3 is at [1][3].
    EXPECT_FLOAT_EQ(draw.matrix.m[1][3], 3);
    step();
    EXPECT_TRUE(eng::graphics::mesh_draws().empty()) << "drawn for one frame only";
}

// The replacement shader and its tag are set together and cleared together: after the reset the
// shader is null again and the tag is empty.
TEST_F(EngineTest, ACameraDrawsWithItsReplacementShaderUntilReset) {
    auto go = eng::SceneObject::create("Camera3D");
    auto& lens = go->add<eng::PerspectiveCamera>();
    EXPECT_EQ(lens.replacement_shader(), nullptr);
    lens.set_replacement_shader(eng::Shader::find("KillEffect"), "RenderType");
    ASSERT_NE(lens.replacement_shader(), nullptr);
    EXPECT_EQ(lens.replacement_shader()->name(), "KillEffect");
    EXPECT_EQ(lens.replacement_tag(), "RenderType");
    lens.reset_replacement_shader();
    EXPECT_EQ(lens.replacement_shader(), nullptr);
    EXPECT_EQ(lens.replacement_tag(), "");
}

TEST_F(EngineTest, ParticleSystemsStopAfterTheirDurationUnlessTheyLoop) {
    auto go = eng::SceneObject::create("Fx");
    auto& once = go->add<eng::ParticleSystem>();
    once.duration = 0.5f;
    // One object may hold two components of the same class, and the reference to the first stays
    // valid when the second is added.
    auto& loop = go->add<eng::ParticleSystem>();
    loop.duration = 0.5f;
    loop.loop = true;
    EXPECT_FALSE(once.is_playing());
    once.play();
    loop.play();
    // Four steps make 0.4 s, still below the duration of 0.5. The two that follow reach 0.6, past
    // the limit, so the rounding of summed floats at exactly 0.5 does not decide the result.
    step(4, 0.1f);
    EXPECT_TRUE(once.is_playing());
    step(2, 0.1f);
    EXPECT_FALSE(once.is_playing());
    EXPECT_TRUE(loop.is_playing());
    once.play();
    EXPECT_TRUE(once.is_playing());
    // Playing again after the system stopped by itself starts from zero instead of from the old
    // end time, which would stop it at once.
    EXPECT_EQ(once.time(), 0);
    EXPECT_EQ(once.play_count(), 2);
    loop.stop();
    EXPECT_FALSE(loop.is_playing());
}

TEST_F(EngineTest, TemplatesCarryCamerasAndParticleSystems) {
    auto root = device_root / "Resources";
    std::filesystem::create_directories(root / "UI");
    // The stream is a temporary that closes at the end of this statement, so the whole template is
    // on disk before it is loaded below.
    std::ofstream(root / "UI" / "Rig.prefab")
        << R"({"format":"zr.template/1","root":{"name":"Rig","components":[{"type":"Camera","orthographic_size":2.5},)"
           R"({"type":"ParticleSystem","duration":1.5,"loop":true}]}})";
    eng::assets::BuiltIn::set_root(root);
    // The path is relative to the root set above and leaves out the extension. The type passed
    // here is what makes the static_cast below valid.
    auto proto = eng::assets::BuiltIn::load("UI/Rig", &eng::rt::type_of<eng::SceneObject>());
    ASSERT_TRUE(proto);
    auto copy = eng::instantiate(*static_cast<eng::SceneObject*>(proto.get()));
    ASSERT_NE(copy->get<eng::Camera>(), nullptr);
    EXPECT_FLOAT_EQ(copy->get<eng::Camera>()->orthographic_size, 2.5f);
    ASSERT_NE(copy->get<eng::ParticleSystem>(), nullptr);
    EXPECT_FLOAT_EQ(copy->get<eng::ParticleSystem>()->duration, 1.5f);
    EXPECT_TRUE(copy->get<eng::ParticleSystem>()->loop);
}

}  // namespace

// This test stands outside the unnamed namespace, yet EngineTest and RenderTexture still resolve,
// because names from an unnamed namespace are visible in the scope around it.
TEST_F(EngineTest, ARawImageTakesItsTexturesPixelSizeTimesItsUvRectangle) {
    auto go = eng::SceneObject::create("Raw");
    auto& rect = go->add<eng::LayoutRect>();
    rect.set_size_delta({10, 10});
    auto& raw = go->add<eng::RawImage>();
    raw.set_native_size();
    EXPECT_EQ(rect.size_delta(), (eng::Vec2{10, 10})) << "no texture: unchanged";
    auto rt = RenderTexture::get_temporary(600, 300);
    raw.texture = eng::Ref<eng::Texture>(rt.get());
    raw.set_native_size();
    EXPECT_EQ(rect.size_delta(), (eng::Vec2{600, 300}));
    raw.uv_rect = {0, 0, 0.5f, 0.25f};
    raw.set_native_size();
    // 600 * 0.5 = 300 and 300 * 0.25 = 75. The size is worked out from the texture each time, not
    // from the current rectangle, so repeated calls do not shrink it further.
    EXPECT_EQ(rect.size_delta(), (eng::Vec2{300, 75}));
    RenderTexture::release_temporary(rt.get());
}
