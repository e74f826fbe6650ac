// The battle view's story panels in a running test battle: the video holds
// the battle clock's "PlayCG" pause exactly from prepared to end and calls its
// callback once, a missing clip ends at once, and a plate hides at its own
// timer even when a second plate followed.
#include <memory>
#include <string>
#include <vector>

#include "battle/core/EventDef.h"
#include "battle/view/StoryPanels.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/battle_effect_templates.h"

namespace {

using namespace battle_setup_testing;
namespace tpl = testing_support::award_templates;

class StoryPanelsTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        tpl::WriteTemplate(store(), PlayCGComp::kPath, testing_support::battle_effect_templates::PlayCG());
        tpl::WriteTemplate(store(), PlayPlateComp::kPath, testing_support::battle_effect_templates::PlayPlate());
        // The clip is JSON text under an mp4 name: its length decides when playback ends, and its
        // size comes back in the texture checks.
        testing_support::award_templates::WriteFile(store() / "BuildOut/MP4/intro.mp4",
                                                    R"({"length": 0.5, "width": 640, "height": 360})");
        testing_support::award_templates::WriteFile(store() / "BuildOut/MP4/short.mp4",
                                                    R"({"length": 0.2, "width": 64, "height": 32})");
        UIRoot::Forward(HomeView::Command);
        module->EnterTestBattle();
        view = std::dynamic_pointer_cast<BattleView>(UIRoot::current());
    }
    bool Paused() const {
        const auto& tags = Battle::current()->BChronosComp->lstPause();
        return std::find(tags.begin(), tags.end(), PlayCGComp::kPauseTag) != tags.end();
    }
    std::shared_ptr<BattleView> view;
};

TEST_F(StoryPanelsTest, TheVideoPausesTheBattleFromPreparedToEnd) {
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->PlayCGComp, nullptr);
    auto cg = view->PlayCGComp;
    Battle::current()->GetEvent<EVENT_DEF::COMMAND_PLAY_CG>().Call("intro");
    // Holding this reference keeps the texture readable after the panel drops its own, which the
    // release count at the end relies on.
    auto texture = cg->renderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width(), 640);
    EXPECT_EQ(texture->height(), 360);
    EXPECT_EQ(texture->depth(), 16);
    EXPECT_EQ(cg->renderRI->texture.get(), texture.get());
    EXPECT_FALSE(Paused()) << "not before the clip is prepared";

    frame(0.1f);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(cg->renderRI->owner().active_self());
    // The first frame went to preparing the clip, so these three make 0.3 s of playback; the two
    // after the check reach 0.5.
    frame(0.1f);
    frame(0.1f);
    frame(0.1f);
    EXPECT_TRUE(Paused()) << "0.3 s of 0.5";
    frame(0.1f);
    frame(0.1f);
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(cg->renderRI->owner().active_self());
    EXPECT_EQ(cg->renderTexture(), nullptr);
    EXPECT_EQ(texture->release_count(), 1) << "released at the stop";
}

// The test battle gives up loading after 0.96 s of game time: each case stays short of it.
TEST_F(StoryPanelsTest, TheCallbackComesOnceAtTheEndAndAMissingClipEndsAtOnce) {
    ASSERT_NE(view, nullptr);
    auto cg = view->PlayCGComp;
    int calls = 0;
    cg->LoadAndAutoPlay("short", [&] { ++calls; });
    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(calls, 0);
    // Frame one prepares, frames two and three play the 0.2 s, so the callback comes here.
    frame(0.1f);
    EXPECT_EQ(calls, 1);
    frame(0.1f);
    EXPECT_EQ(calls, 1);

    cg->LoadAndAutoPlay("short", [&] { ++calls; });
    auto first = cg->renderTexture();
    // This load replaces the first before it ends, and the first callback is dropped: the count
    // goes from 1 to 2, not 3.
    cg->LoadAndAutoPlay("short", [&] { ++calls; });
    EXPECT_EQ(first->release_count(), 1) << "released before the next load";
    for (int i = 0; i < 3; ++i) frame(0.1f);
    EXPECT_EQ(calls, 2);

    cg->LoadAndAutoPlay("missing", [&] { ++calls; });
    // No frame has run since the call, so a missing clip calls back from inside LoadAndAutoPlay.
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(log->has(LogLevel::Error, "BuildOut/MP4/missing"));
    frame(0.1f);
    EXPECT_FALSE(Paused());
}

TEST_F(StoryPanelsTest, APlateHidesAtItsOwnTimer) {
    ASSERT_NE(view, nullptr);
    auto plate = view->PlayPlateComp;
    ASSERT_NE(plate, nullptr);
    Battle::current()->GetEvent<EVENT_DEF::COMMAND_PLAY_PLATE>().Call("a", eng::Vec3{10, 20, 0}, 0.6f);
    EXPECT_TRUE(plate->content->active_self());
    EXPECT_EQ(plate->rimgPlate->owner().transform().local_position(), (eng::Vec3{10, 20, 0}));
    frame(0.2f);
    // Started at 0.2 s, this plate's own 0.6 s would last to 0.8. The checks fall at 0.55 and
    // 0.65, on both sides of the first plate's end.
    plate->LoadAndPlay("b", {5, 5, 0}, 0.6f);
    frame(0.2f);
    frame(0.15f);
    EXPECT_TRUE(plate->content->active_self());
    frame(0.1f);
    EXPECT_FALSE(plate->content->active_self()) << "the first plate's timer hides the second";
}

}  // namespace
