// The combined-mesh record: the first record of a renderer stays, a renderer
// without one reads none, and Clear forgets them all with its green line.
#include <gtest/gtest.h>

#include "engine/asset.h"
#include "engine/renderer.h"
#include "presentation/MeshCombinedRecord.h"
#include "tests/support/engine_fixture.h"

namespace {

class MeshCombinedRecordTest : public testing_support::EngineTest {
protected:
    eng::Material a{"a"}, b{"b"};
};

TEST_F(MeshCombinedRecordTest, TheFirstRecordStaysAndClearForgetsAll) {
    auto& rec = MeshCombinedRecord::Instance();
    auto& r1 = eng::SceneObject::create("r1")->add<eng::Renderer>();
    auto& r2 = eng::SceneObject::create("r2")->add<eng::Renderer>();
    EXPECT_EQ(rec.GetCombinedMats(r1), nullptr);
    rec.AddRecord(r1, {eng::Ref<eng::Material>(&a)});
    rec.AddRecord(r1, {eng::Ref<eng::Material>(&b), eng::Ref<eng::Material>(&b)});
    const auto* mats = rec.GetCombinedMats(r1);
    ASSERT_NE(mats, nullptr);
    ASSERT_EQ(mats->size(), 1u);
    EXPECT_EQ((*mats)[0].get(), &a);
    EXPECT_EQ(rec.GetCombinedMats(r2), nullptr);

    rec.Clear();
    EXPECT_EQ(rec.GetCombinedMats(r1), nullptr);
    EXPECT_EQ(log->count(eng::LogLevel::Info, "<color=#00FF00FF>MeshCombinedRecord.Clear()</color>"), 1);
    rec.AddRecord(r1, {eng::Ref<eng::Material>(&b)});
    EXPECT_EQ((*rec.GetCombinedMats(r1))[0].get(), &b) << "a cleared renderer is recorded anew";
}

}  // namespace
