// Baked clips: the stored fields under current and older names, runtime copies
// (shared arrays, own events, read-only), reference copies, and loading from a
// pack with malformed clips refused.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/store.h"
#include "engine/error.h"
#include "presentation/PresentationClasses.h"
#include "tests/presentation/anim/anim_fixture.h"

namespace anim_test {
namespace {

// Exercises baked animation clips from stored form to pack loading. Builders produce the stored
// fields, Clip turns them into an asset, and the frames are read back and compared. Runtime copies
// and reference copies are then taken from such assets: pointer equality shows which arrays are
// shared, and later edits show which are not. The last test sends one good clip and several
// damaged ones through a pack on disk, where the order of write, open, load and unload matters.
class ClipTest : public AnimTest {};

// The two meshes differ in level count (3 and 2 vertices against a single vertex) and in hooks
// (two against none), so code that mixes up mesh, level or hook indices reads a wrong value or a
// wrong size.
ClipAssetBuilder TwoMeshes() {
    return ClipAssetBuilder()
        .frameRate(15)
        .length(0.4f)
        .mesh({3, 2}, 2)
        .mesh({1}, 0)
        .hooks(true)
        .event("OnAttackTrigger", "1", 0.2f)
        .event("OnAttackEnd", "", 0.4f);
}

// Compares contents and not pointers, because clips built separately hold separate arrays. Name
// and clipID are left out: the clipID differs even between two assets of the same data.
void ExpectSameClip(const ZRAnimClip& a, const ZRAnimClip& b) {
    EXPECT_EQ(a.frameRate(), b.frameRate());
    EXPECT_EQ(a.length(), b.length());
    EXPECT_EQ(a.meshCount(), b.meshCount());
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its next
    // form.
    ASSERT_TRUE(a.meshVertexCount() && b.meshVertexCount());
    ASSERT_EQ(a.meshVertexCount()->size(), b.meshVertexCount()->size());
    for (size_t m = 0; m < a.meshVertexCount()->size(); ++m)
        EXPECT_EQ((*a.meshVertexCount())[m].lodVertexCount, (*b.meshVertexCount())[m].lodVertexCount);
    // The hook arrays are dereferenced without a null check here and in the frame loop, so both
    // clips must store hooks, as TwoMeshes does.
    EXPECT_EQ(*a.hookCount(), *b.hookCount());
    EXPECT_EQ(a.containsVertices(), b.containsVertices());
    EXPECT_EQ(a.containsNormals(), b.containsNormals());
    EXPECT_EQ(a.containsBounds(), b.containsBounds());
    EXPECT_EQ(a.containsHooks(), b.containsHooks());
    // The count is asserted rather than expected because the loops below use a's indices on both
    // clips.
    ASSERT_EQ(a.frameCount(), b.frameCount());
    for (int f = 0; f < a.frameCount(); ++f)
        for (int m = 0; m < a.meshCount(); ++m) {
            const MeshFrame& x = *(*a.frames())[f].meshes[m];
            const MeshFrame& y = *(*b.frames())[f].meshes[m];
            ASSERT_EQ(x.lodVertices.size(), y.lodVertices.size());
            for (size_t l = 0; l < x.lodVertices.size(); ++l) {
                // Floats are compared exactly, so a stored form that loses even the last bit of a
                // coordinate fails.
                EXPECT_EQ(*x.lodVertices[l].vertices, *y.lodVertices[l].vertices);
                EXPECT_EQ(*x.lodVertices[l].normals, *y.lodVertices[l].normals);
            }
            EXPECT_EQ(x.bounds, y.bounds);
            ASSERT_EQ(x.hooks->size(), y.hooks->size());
            for (size_t h = 0; h < x.hooks->size(); ++h) {
                EXPECT_EQ((*x.hooks)[h].position, (*y.hooks)[h].position);
                EXPECT_EQ((*x.hooks)[h].rotation, (*y.hooks)[h].rotation);
            }
        }
    ASSERT_EQ(a.eventCount(), b.eventCount());
    for (int e = 0; e < a.eventCount(); ++e) {
        EXPECT_EQ((*a.events())[e].name, (*b.events())[e].name);
        EXPECT_EQ((*a.events())[e].param, (*b.events())[e].param);
        EXPECT_EQ((*a.events())[e].time, (*b.events())[e].time);
    }
}

TEST_F(ClipTest, OlderFieldNamesAndCompactArraysGiveTheSameClip) {
    auto current = Clip(TwoMeshes(), "attack");
    // The builder's own poses, read back from the current form.
    const MeshFrame& f2 = *(*current->frames())[2].meshes[0];
    // The arguments run frame, mesh, level, vertex. Level 1 of mesh 0 has two vertices, so index 1
    // is its last one, just as index 2 is the last of the three normals at level 0 below.
    EXPECT_EQ((*f2.lodVertices[1].vertices)[1], ClipAssetBuilder::Vertex(2, 0, 1, 1));
    EXPECT_EQ((*f2.lodVertices[0].normals)[2], ClipAssetBuilder::Normal(2, 0, 0, 2));
    EXPECT_EQ(f2.bounds.center, ClipAssetBuilder::Center(2, 0));
    EXPECT_EQ((*f2.hooks)[1].position, ClipAssetBuilder::HookPosition(2, 0, 1));
    EXPECT_EQ((*f2.hooks)[1].rotation, ClipAssetBuilder::HookRotation(2));
    EXPECT_EQ(current->frameCount(), 7);  // ceil(0.4 x 15) + 1

    const struct {
        const char* form;
        ClipAssetBuilder builder;
    } forms[] = {
        {"older names", TwoMeshes().olderNames()},
        {"compact floats", TwoMeshes().compact()},
        {"older names, compact floats", TwoMeshes().olderNames().compact()},
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.form);
        // The name is the same for each form, so only the stored layout varies between the two
        // sides.
        ExpectSameClip(*current, *Clip(f.builder, "attack"));
    }
}

TEST_F(ClipTest, RuntimeCopiesShareTheAssetButOwnTheirEvents) {
    auto asset = Clip(TwoMeshes(), "attack");
    auto a = asset->RuntimeCopy();
    auto b = asset->RuntimeCopy();
    EXPECT_EQ(a->clipID(), asset->clipID());
    EXPECT_EQ(b->clipID(), asset->clipID());
    // Equal pointers mean that both copies read one frame array, so copying a clip does not
    // duplicate its vertex data.
    EXPECT_EQ(a->frames(), b->frames());
    EXPECT_EQ(a->frames(), asset->frames());
    EXPECT_EQ(a->name(), "attack");

    a->AddEvent("OnCastStart", "x", 0.1f);
    (*b->events())[0].time = 0.3f;  // as the battle's animator places its events
    EXPECT_EQ(a->events()->size(), 3u);
    EXPECT_EQ(b->events()->size(), 2u);
    EXPECT_EQ(asset->eventCount(), 2);
    // On a copy, eventCount() does not follow the copy's own array: a now holds three events but
    // still reports two. Code that walks a copy's events must use events()->size().
    EXPECT_EQ(a->eventCount(), 2);  // the asset's count
    // The write to b moved its first event from 0.2 to 0.3. Seeing 0.2 here and in the asset shows
    // that the event elements are copied, not just the array that holds them.
    EXPECT_EQ((*a->events())[0].time, 0.2f);
    EXPECT_EQ((*asset->events())[0].time, 0.2f);
    EXPECT_EQ((*a->events())[2].name, "OnCastStart");

    // A different asset of the same data is a different clip.
    EXPECT_NE(Clip(TwoMeshes(), "attack")->clipID(), asset->clipID());
}

TEST_F(ClipTest, AClipWithoutEventsGivesCopiesWithoutAnArray) {
    auto asset = Clip(Shape(), "idle");
    EXPECT_EQ(asset->eventCount(), 0);
    auto copy = asset->RuntimeCopy();
    // Without events the array pointer is null rather than pointing to an empty array, so readers
    // must check it before use. The first AddEvent creates the array on the copy alone.
    EXPECT_EQ(copy->events(), nullptr);
    copy->AddEvent("OnAttackTrigger", "", 0.5f);
    ASSERT_NE(copy->events(), nullptr);
    EXPECT_EQ(copy->events()->size(), 1u);
    EXPECT_EQ(asset->events(), nullptr);
    EXPECT_EQ(asset->eventCount(), 0);

    auto empty = ZRAnimClipAsset::Create();
    EXPECT_EQ(empty->frameCount(), 0);
    EXPECT_EQ(empty->meshCount(), 0);
    EXPECT_FALSE(empty->containsVertices() || empty->containsNormals() || empty->containsBounds() ||
                 empty->containsHooks());
    // AddEvent on the asset itself does raise eventCount(), unlike the same call on a runtime
    // copy.
    empty->AddEvent("a", "b", 1);
    EXPECT_EQ(empty->eventCount(), 1);
}

TEST_F(ClipTest, RuntimeSettersOtherThanEventsAreNotImplemented) {
    auto copy = Clip(Shape(), "idle")->RuntimeCopy();
    const std::vector<std::pair<const char*, std::function<void()>>> setters = {
        {"name", [&] { copy->set_name("x"); }},
        {"frameRate", [&] { copy->set_frameRate(1); }},
        {"length", [&] { copy->set_length(1); }},
        {"meshCount", [&] { copy->set_meshCount(1); }},
        {"meshVertexCount", [&] { copy->set_meshVertexCount(nullptr); }},
        {"hookCount", [&] { copy->set_hookCount(nullptr); }},
        {"containsVertices", [&] { copy->set_containsVertices(false); }},
        {"containsNormals", [&] { copy->set_containsNormals(false); }},
        {"containsBounds", [&] { copy->set_containsBounds(false); }},
        {"containsHooks", [&] { copy->set_containsHooks(false); }},
        {"frames", [&] { copy->set_frames(nullptr); }},
    };
    // Each setter runs in its own try block, so one that returns normally is reported under its
    // name and the remaining ones are still checked.
    for (auto& [what, set] : setters) {
        SCOPED_TRACE(what);
        try {
            set();
            ADD_FAILURE() << "no exception";
        } catch (const eng::NotImplementedError& e) {
            EXPECT_STREQ(e.what(), "not implemented");
        }
    }
    // The refused calls must also leave the values alone: the name is not "x" and the rate is not
    // 1.
    EXPECT_EQ(copy->name(), "idle");
    EXPECT_EQ(copy->frameRate(), 30);
    auto events = std::make_shared<std::vector<Event>>(1);
    copy->set_events(events);
    // The given array is stored as it is, not copied, so the caller and the clip go on sharing it.
    EXPECT_EQ(copy->events(), events);
}

TEST_F(ClipTest, AReferenceCopySharesTheArrays) {
    auto a = Clip(TwoMeshes(), "attack");
    auto b = ZRAnimClipAsset::Create();
    b->ReferenceCopy(*a);
    EXPECT_EQ(b->name(), "attack");
    EXPECT_EQ(b->frames(), a->frames());
    EXPECT_EQ(b->meshVertexCount(), a->meshVertexCount());
    EXPECT_EQ(b->frameRate(), 15);
    EXPECT_TRUE(b->containsHooks());
    // The identity is not part of a reference copy, whereas a runtime copy reports the clipID of
    // its asset.
    EXPECT_NE(b->clipID(), a->clipID());
    (*(*a->frames())[1].meshes[0]->lodVertices[0].vertices)[0] = {9, 9, 9};
    // The write went through a and is read through b, so sharing reaches down to the single vertex
    // arrays.
    EXPECT_EQ((*(*b->frames())[1].meshes[0]->lodVertices[0].vertices)[0], (eng::Vec3{9, 9, 9}));
    // An event added later to one is not seen by the other (the array is replaced, as arrays grow).
    b->AddEvent("late", "", 0);
    EXPECT_EQ(a->eventCount(), 2);
    EXPECT_EQ(b->eventCount(), 3);
}

TEST_F(ClipTest, ClipsLoadFromPacksAndMalformedOnesAreRefused) {
    RegisterPresentationClasses();
    eng::assets::PackWriter pack("units.ab");
    TwoMeshes().addTo(pack, "Assets/BuildOut/ArmyVertAnimator/Pawn_q41/attack.asset");
    eng::Json tooFewFrames = Shape().json();
    // Each damaged clip starts from valid JSON and has one thing broken, so a refusal can be put
    // down to that one change.
    tooFewFrames["_frames"].erase(tooFewFrames["_frames"].size() - 1);
    eng::Json wrongVertices = Shape().json();
    wrongVertices["_frames"][3]["meshes"][0]["lodVertices"][1]["vertices"].erase(0);
    eng::Json missingMesh = Shape().json();
    missingMesh["_frames"][0]["meshes"].clear();
    // This case needs stored hooks, so it builds its own clip: two hooks are declared and frame 1
    // keeps only one.
    eng::Json wrongHooks = ClipAssetBuilder().mesh({2}, 2).hooks(true).json();
    wrongHooks["_frames"][1]["meshes"][0]["hooks"].erase(0);
    eng::Json badNumber = Shape().json();
    badNumber["_frames"][0]["meshes"][0]["lodVertices"][0]["vertices"][0][1] = "x";
    eng::Json badBase64 = Shape().compact().json();
    // Padded base64 comes in groups of four characters. Three characters are not a full group, and
    // could not hold one 4-byte float either.
    badBase64["_frames"][0]["meshes"][0]["lodVertices"][0]["vertices"]["f32le"] = "AAA";
    eng::Json negativeCount = Shape().json();
    negativeCount["_meshVertexCount"][0]["lodVertexCount"][0] = -4;
    const std::vector<std::pair<std::string, eng::Json>> bad = {
        {"too_few_frames", tooFewFrames}, {"wrong_vertices", wrongVertices}, {"missing_mesh", missingMesh},
        {"wrong_hooks", wrongHooks},      {"bad_number", badNumber},         {"bad_base64", badBase64},
        {"negative_count", negativeCount},
    };
    for (auto& [name, j] : bad) pack.add_json("Assets/BuildOut/Bad/" + name + ".asset", j);
    pack.write(device_root / "units.ab");

    std::string error;
    auto p = eng::assets::AssetPack::open((device_root / "units.ab").string(), &error);
    ASSERT_TRUE(p) << error;
    // The handle returned by load is a temporary, so this raw pointer relies on the pack keeping
    // the asset loaded. It is not used after unload.
    auto* clip = dynamic_cast<ZRAnimClipAsset*>(p->load("attack").get());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "attack");
    EXPECT_EQ(clip->meshCount(), 2);
    auto copy = clip->RuntimeCopy();  // the pack's asset is shared, not copied
    EXPECT_EQ(copy->meta().get(), clip);
    for (auto& [name, j] : bad) {
        SCOPED_TRACE(name);
        // Clearing the log for each clip makes every refusal produce an error of its own instead
        // of passing on an earlier one.
        log->clear();
        EXPECT_FALSE(p->load(name)) << name;
        EXPECT_FALSE(errors().empty());
    }
    // A runtime copy keeps its asset's data after the pack is gone.
    p->unload();
    EXPECT_EQ(copy->frameCount(), 7);
}

}  // namespace
}  // namespace anim_test
