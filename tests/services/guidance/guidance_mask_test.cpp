// The tutorial's input blocker: tokens share one "GuidanceMaskContent" under
// the UI panel, drawn last and stretched over it, which goes with the last
// token, with a forced release, and at logout.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/guid_form.h"
#include "tests/support/ui_root.h"
#include "ui/anim/UIUtilities.h"

namespace {

// Each test starts from a fresh UI root and ends with a forced release, because the manager is
// reached through Instance() and is not part of the fixture: a token left by a failed test could
// otherwise hold the blocker into the next one.
class GuidanceMaskTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui = testing_support::StartUiRoot(device_root / "Resources");
    }
    void TearDown() override {
        GuidanceSystemManager::Instance().HideMaskForce();
        EngineTest::TearDown();
    }
    // The blocker as the panel holds it; none when it is gone.
    eng::SceneObject* Blocker() {
        // A frame runs first, so that a release made just before the call has taken effect when
        // the children are read.
        step();
        eng::Transform& panel = ui.panel->transform();
        eng::SceneObject* found = nullptr;
        // The loop does not stop at the first match, so a second blocker is caught too.
        for (int i = 0; i < panel.child_count(); ++i)
            if (panel.child(i).owner().name() == GuidanceSystemManager::kMaskContentName) {
                EXPECT_EQ(found, nullptr) << "one blocker";
                found = &panel.child(i).owner();
            }
        // Panel and manager must agree, also when both have none.
        EXPECT_EQ(found, GuidanceSystemManager::Instance().MaskContent());
        return found;
    }
    testing_support::UiRootScene ui;
};

TEST_F(GuidanceMaskTest, TokensShareOneBlockerThatGoesWithTheLast) {
    auto& guidance = GuidanceSystemManager::Instance();
    eng::SceneObject::create("OlderDialog", &ui.panel->transform());
    const std::string a = guidance.ShowMask();
    eng::SceneObject::create("NewerDialog", &ui.panel->transform());
    const std::string b = guidance.ShowMask();
    EXPECT_TRUE(testing_support::is_guid_text(a));
    EXPECT_NE(a, b);

    // An empty token must release nothing, and releasing a must leave b's hold in place.
    guidance.HideMask("");
    guidance.HideMask(a);
    eng::SceneObject* blocker = Blocker();
    ASSERT_NE(blocker, nullptr) << "B still holds it";
    EXPECT_TRUE(blocker->active_self());
    // NewerDialog was added after the first token, so the second ShowMask has to move the existing
    // blocker to the end again.
    EXPECT_EQ(blocker->transform().sibling_index(), ui.panel->transform().child_count() - 1) << "drawn over the newer dialog";
    EXPECT_NE(blocker->get<Empty4Raycast>(), nullptr);
    auto* rect = blocker->get<eng::LayoutRect>();
    ASSERT_NE(rect, nullptr);
    // Anchors from 0,0 to 1,1 with zero offsets keep the blocker as large as its parent at
    // whatever size that has.
    EXPECT_EQ(rect->anchor_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(rect->anchor_max(), (eng::Vec2{1, 1}));
    EXPECT_EQ(rect->offset_min(), (eng::Vec2{0, 0}));
    EXPECT_EQ(rect->offset_max(), (eng::Vec2{0, 0}));
    EXPECT_EQ(guidance.MaskTokens(), (std::vector<std::string>{b}));

    guidance.HideMask(b);
    EXPECT_EQ(Blocker(), nullptr);
    EXPECT_TRUE(guidance.MaskTokens().empty());

    // A new token after that builds the blocker again.
    const std::string c = guidance.ShowMask();
    EXPECT_NE(Blocker(), nullptr);
    guidance.HideMask(c);
    EXPECT_EQ(Blocker(), nullptr);
}

TEST_F(GuidanceMaskTest, AForcedReleaseAndTheLogoutDropEveryToken) {
    auto& guidance = GuidanceSystemManager::Instance();
    // The returned tokens are dropped on purpose: the forced release needs none.
    guidance.ShowMask();
    guidance.ShowMask();
    guidance.HideMaskForce();
    EXPECT_EQ(Blocker(), nullptr);
    EXPECT_TRUE(guidance.MaskTokens().empty());

    const std::string held = guidance.ShowMask();
    GuidanceSystemManager::Clear();
    EXPECT_EQ(Blocker(), nullptr) << "nothing stays locked into the next login";
    EXPECT_TRUE(guidance.MaskTokens().empty());
    // Releasing a token that Clear has already dropped must change nothing.
    guidance.HideMask(held);
    EXPECT_EQ(Blocker(), nullptr);
}

}  // namespace
