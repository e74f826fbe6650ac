// The card-detail pop-up: its timeline in the draw style and the plain style,
// its one callback however it closes, the debris of an owned card, and what
// it shows of the card: texts, sprites, skills and the model picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "engine/anim_events.h"
#include "engine/render_texture.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "tests/modes/collection/carddraw/carddraw_fixture.h"

namespace carddraw_testing {
namespace {

// One frame is about 0.022 s, so the checks made 0.05 s before and after a moment on the timeline
// each stand about two frames clear of it.
constexpr float kDt = 1.0f / 45;

class InfoAlertTest : public CardDrawTest {
protected:
    // Frames of 1/45 s until `seconds` of game time have passed since Show.
    void RunTo(double seconds) {
        // The time is absolute and rounded to the nearest frame, and just the difference is
        // stepped. RunTo(0.75) gives frame 34 (0.756 s), then RunTo(0.85) gives frame 38 and runs
        // 4 more. Times within one test must rise, since an earlier one would ask for a negative
        // number of steps.
        const int target = static_cast<int>(seconds * 45 + 0.5);
        step(target - frames, kDt);
        frames = target;
    }
    // Restarts the frame count, so a later RunTo is measured from this pop-up. Both callbacks
    // write to the same list, which shows how often and in which order they ran. The list is not
    // emptied here, so a test that shows several pop-ups clears it itself.
    std::shared_ptr<DivinationInfoAlertCtrl> Show(CardOwnedState state, bool drawStyle) {
        frames = 0;
        auto popup = DivinationInfoAlertCtrl::Show(
            Card("pc-1", 5), state, [this] { calls.push_back("cb"); }, drawStyle,
            [this] { calls.push_back("skip"); });
        EXPECT_TRUE(popup);
        return popup;
    }
    // Reads the object's own active flag, so a hidden parent does not matter. A null reference
    // counts as not shown.
    static bool On(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class C>
    static bool On(const eng::Ref<C>& c) {
        return c && c->owner().active_self();
    }
    // Searches the animator's whole list of played states, so the state counts wherever it stands
    // in that list.
    static bool PlayedFirstTime(const DivinationInfoAlertCtrl& popup) {
        const auto& states = popup.gameObject->get<eng::Animator>()->played_states();
        return std::find(states.begin(), states.end(), DivinationInfoAlertCtrl::kFirstTimeState) != states.end();
    }

    // Frames stepped since the last Show; RunTo needs it to turn an absolute time into steps.
    int frames = 0;
    std::vector<std::string> calls;
};

TEST_F(InfoAlertTest, ANewCardInTheDrawStyleShowsItsPictureThenItsDetailsAndClosesItselfOnce) {
    auto popup = Show(CardOwnedState::CARD_OWN_STATE_NO, true);
    EXPECT_EQ(DivinationInfoAlertCtrl::_ins(), popup);
    EXPECT_TRUE(On(popup->MiddleHeroRawImg));
    EXPECT_FALSE(On(popup->MainContentGo));
    EXPECT_FALSE(On(popup->CloseMaskBtn));
    EXPECT_TRUE(On(popup->SkipBtn) && On(popup->DivinationRawImg));
    EXPECT_EQ(popup->SkipText->text, "450");
    EXPECT_FALSE(On(popup->DebrisTipsText));
    EXPECT_FALSE(On(popup->TipsDebrisCount));

    // Each moment is bracketed by two checks. Here frames 34 and 38, at 0.756 s and 0.844 s,
    // enclose 0.8 s; frames 65 and 70 below enclose 1.5 s in the same way.
    RunTo(0.75);
    EXPECT_FALSE(On(popup->CloseMaskBtn));
    RunTo(0.85);
    EXPECT_TRUE(On(popup->CloseMaskBtn)) << "the tap area at 0.8 s";
    RunTo(1.45);
    EXPECT_FALSE(On(popup->MainContentGo));
    EXPECT_FALSE(PlayedFirstTime(*popup));
    RunTo(1.55);
    EXPECT_TRUE(On(popup->MainContentGo)) << "the details at 1.5 s";
    EXPECT_FALSE(On(popup->MiddleHeroRawImg));
    EXPECT_TRUE(PlayedFirstTime(*popup));

    // Frames 227 and 232, at 5.044 s and 5.156 s, enclose the auto close at 5.1 s.
    RunTo(5.05);
    EXPECT_TRUE(calls.empty());
    RunTo(5.15);
    EXPECT_EQ(calls, std::vector<std::string>{"cb"}) << "the auto close 0.1 + 5 s after opening";
    EXPECT_TRUE(popup->autoClosed());
    // The tap that comes in the same frame as the auto close is the same close.
    popup->Destroy();
    // Running on well past the close would show a second callback, whether from the timer or from
    // Destroy.
    RunTo(7);
    EXPECT_EQ(calls, std::vector<std::string>{"cb"});
    EXPECT_TRUE(IsNone(popup));
}

TEST_F(InfoAlertTest, ATapOrTheSkipClosesOnceAndStopsTheAutoClose) {
    // The first round taps the mask and the second presses the skip. The tap waits until 1.0 s
    // because the mask is not active before 0.8 s.
    for (const bool skip : {false, true}) {
        calls.clear();
        auto popup = Show(CardOwnedState::CARD_OWN_STATE_NO, true);
        RunTo(1.0);
        if (skip) popup->SkipBtn->press();
        else popup->CloseMaskBtn->press();
        // The skip reports itself first and then closes through the common callback, so "skip"
        // must stand before "cb".
        EXPECT_EQ(calls, skip ? (std::vector<std::string>{"skip", "cb"}) : std::vector<std::string>{"cb"}) << skip;
        // 6 s lies beyond the 5.1 s of the auto close, so a timer that survived the press would
        // add another entry to the list.
        RunTo(6);
        EXPECT_EQ(calls.size(), skip ? 2u : 1u) << "nothing more at 5.1 s: " << skip;
        EXPECT_FALSE(popup->autoClosed());
        EXPECT_TRUE(IsNone(popup)) << skip;
    }
}

TEST_F(InfoAlertTest, AnOwnedCardShowsItsDebrisAtOnceAndNoFirstAcquisition) {
    auto popup = Show(CardOwnedState::CARD_OWN_STATE_YES, true);
    const eng::Transform& tips = popup->DebrisTipsContainer->transform();
    // Asserted rather than expected, because the lines below read child 0.
    ASSERT_EQ(tips.child_count(), 1);
    EXPECT_EQ(tips.child(0).owner().name(), "CardDebrisUI");
    EXPECT_EQ(tips.child(0).local_rotation(), eng::Quat{});
    EXPECT_TRUE(On(popup->DebrisTipsText));
    EXPECT_EQ(popup->DebrisTipsText->text, "449");
    EXPECT_TRUE(On(popup->TipsDebrisCount));
    EXPECT_EQ(popup->TipsDebrisCount->text, "T451(30)") << "hero 1001's debris count";
    EXPECT_FALSE(On(popup->firstTimeAward));
    // Past 1.5 s, when a new card would have changed to its details. An owned card keeps its
    // picture, yet gets its tap area as usual.
    RunTo(1.6);
    EXPECT_FALSE(On(popup->MainContentGo));
    EXPECT_TRUE(On(popup->MiddleHeroRawImg));
    EXPECT_TRUE(On(popup->CloseMaskBtn));
    EXPECT_FALSE(PlayedFirstTime(*popup));
}

TEST_F(InfoAlertTest, ThePlainStyleHasNoSkipAndGivesTheTapAreaBackThoughTheCallerHidIt) {
    auto popup = Show(CardOwnedState::CARD_OWN_STATE_NO, false);
    // Hidden by hand right after Show, so that finding it active at 0.844 s proves the 0.8 s step
    // turned it on.
    popup->CloseMaskBtn->owner().set_active(false);
    EXPECT_FALSE(On(popup->SkipBtn));
    EXPECT_FALSE(On(popup->DivinationRawImg));
    EXPECT_FALSE(On(popup->MiddleHeroRawImg));
    // The plain style starts with the details, without the 1.5 s of picture that the draw style
    // puts first.
    EXPECT_TRUE(On(popup->MainContentGo));
    EXPECT_TRUE(On(popup->firstTimeAward));
    RunTo(0.85);
    EXPECT_TRUE(On(popup->CloseMaskBtn));
    popup->CloseMaskBtn->press();
    EXPECT_EQ(calls, std::vector<std::string>{"cb"});
}

TEST_F(InfoAlertTest, ItShowsTheCardsTextsSpritesSkillsAndModelPicture) {
    // Taken before Show, so textures already alive elsewhere do not disturb the comparison at the
    // end.
    const size_t texturesBefore = eng::RenderTexture::live_temporary_count();
    auto popup = Show(CardOwnedState::CARD_OWN_STATE_NO, false);
    EXPECT_EQ(popup->heroName->text, "hero1001");
    EXPECT_EQ(popup->DesignPurpose->text, "为战而生");
    EXPECT_EQ(popup->jobName->text, "骑兵");
    EXPECT_EQ(SpriteOf(popup->quality), "public_card_o_icon2");
    EXPECT_EQ(SpriteOf(popup->CountryRarityColorImg), "public_card_c_1");
    EXPECT_EQ(SpriteOf(popup->CountryImg), "flag_feng1");
    EXPECT_EQ(SpriteOf(popup->CountryBgImg), "public_card_c_1bg");
    EXPECT_TRUE(Asked("CardAtlas", "public_card_o_icon2"));
    EXPECT_TRUE(Asked("CardAtlas", "public_card_c_1"));
    EXPECT_TRUE(Asked("CardDetailSceneAtlas", "job_icon_1"));
    EXPECT_FALSE(On(popup->Zlight));
    EXPECT_FALSE(On(popup->CLight));

    // The first skill, then the passive lines that are not empty, at the card's level 5.
    const auto skills = HotGameObjectExt::GetHotComponentsInChildren<CardDetailSkillInfoItemCtrl>(
        *popup->ActiveSkillListContainer, true);
    // The IDs are gathered in the order of the items under the container, so the comparison checks
    // their sequence as well as which skills appear.
    std::vector<int> ids;
    for (const auto& item : skills) ids.push_back(item->CurSkillInfo()->ID);
    EXPECT_EQ(ids, (std::vector<int>{51, 201, 202}));
    EXPECT_EQ(popup->activeSkillItem(), skills.front());
    for (const auto& item : skills) {
        EXPECT_TRUE(item->CanClick());
        EXPECT_EQ(item->UnlockStarNum(), 0);
    }

    auto capture = HotGameObjectExt::GetHotComponentInChildren<CardModelPictureCaptureCtrl>(*popup->ModelGo, true);
    ASSERT_TRUE(capture);
    EXPECT_EQ(capture->CaptureCamera->owner().transform().local_position(), (eng::Vec3{150, 370, -900}));
    ASSERT_TRUE(capture->renderTexture);
    EXPECT_EQ(capture->renderTexture->width(), 2048);
    EXPECT_EQ(capture->PlayerId, "p-1");
    // Compares the texture pointers: both images must show the one texture the capture renders
    // into, not copies of it.
    EXPECT_EQ(popup->HeroModel->texture.get(), capture->renderTexture.get());
    EXPECT_EQ(popup->MiddleHeroRawImg->texture.get(), capture->renderTexture.get());
    auto viewer = HotGameObjectExt::GetHotComponent<HeroDragRotateModel>(*popup->drag);
    ASSERT_TRUE(viewer);
    // Holds in both cases: with a rendered hero the viewer must have a locator, without one it
    // must have none.
    EXPECT_EQ(viewer->locator() != nullptr, static_cast<bool>(capture->HeroModelGO))
        << "the viewer turns the rendered hero when there is one";

    popup->Destroy();
    RunTo(1);
    EXPECT_EQ(eng::RenderTexture::live_temporary_count(), texturesBefore) << "the picture goes with the pop-up";
}

}  // namespace
}  // namespace carddraw_testing
