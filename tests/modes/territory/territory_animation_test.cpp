// The teleport's territory dialog against a local game server, on the virtual
// clock: the face's move and the zoom-out, the first arrival's occupation and
// battle flags, the other era, a failed request, a view change, and the
// occupation mode; with the number of times the caller is called back.
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"
#include "modes/TerritoryAnimationDialogCtrl.h"
#include "modes/adventure/AdventureView.h"
#include "modes/territory/TerritorySequences.h"
#include "tests/modes/territory/territory_fixture.h"
#include "ui/core/HotBaseDialog.h"

namespace {

using namespace territory_testing;
using Dialog = TerritoryAnimationDialogCtrl;

// Each test queues one territory reply, shows the dialog and steps the frames by hand, so the
// times of a sequence can be checked. The callback given to the dialog only counts, which makes a
// missing or doubled call visible.
class TerritoryAnimationTest : public TerritoryFixture {
protected:
    // The second number of a territory is its state: 1 shows as the player's own, 2 as open. The
    // outer isFirst alone varies between tests, as a bool or as a string, and decides whether the
    // arrival sequences run.
    void Reply(const eng::Json& isFirst) {
        peer.reply_once(TerritoryHelper::kInfoCmd,
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"playerTerritoryInfo", eng::Json::array({Territory(301, 1), Territory(302, 2), Territory(303, 2)})},
                                       {"dynastyData", eng::Json::array({{{"dynastyId", "1"}, {"isFirst", "True"}}})},
                                       {"isFirst", isFirst}}));
    }
    // Settles before it returns, so without a first arrival the callback has already run once when
    // the caller looks.
    std::shared_ptr<Dialog> Show(int from, int to) {
        auto dialog = Dialog::ShowChangeMapAnmi(from, to, [this] { ++calls; });
        Settle();
        return dialog;
    }
    // A dialog may be gone in three ways: it was never returned, its component is destroyed, or
    // its object is released. Asking all three in this order avoids reading a null pointer.
    static bool Gone(const std::shared_ptr<Dialog>& d) { return !d || IsNone(d) || !d->gameObject; }
    // Gives -1 without a marker, so a missing marker can't pass for one that is hidden at 0.
    static float FightAlpha(const std::shared_ptr<TerritoryItemCtrl>& c) {
        eng::CanvasGroup* g = c && c->CityCtrl() ? c->CityCtrl()->FightGroup() : nullptr;
        return g ? g->alpha : -1;
    }
    static std::shared_ptr<TerritoryItemCtrl> Of(const Dialog& d, int map) {
        return territory_sequences::ByMap(d.LstTerritoryItemCtrl(), map);
    }
    // Ten frames of 0.02 s.
    static constexpr double kSlack = 0.2;
    static eng::CanvasGroup* FightGroupOf(const std::shared_ptr<TerritoryItemCtrl>& c) {
        return c && c->CityCtrl() ? c->CityCtrl()->FightGroup() : nullptr;
    }
    // What happened when, in frames of 0.02 s; each wait of a sequence may
    // end up to a frame late, so the slack grows with the steps.
    struct Timeline {
        int blinks = 0;
        // -1 stands for an event that has not been seen, so each time is recorded once, at its
        // first occurrence.
        double lastBlinkEnd = -1, ownFlagOut = -1, gone = -1;
        std::vector<double> calls;
    };
    Timeline Run(const std::shared_ptr<Dialog>& dialog, const eng::Ref<eng::Image>& region, eng::CanvasGroup* flag,
                 double seconds) {
        Timeline t;
        // A blink counts when the region drops below 0.02, and the next one only after it has
        // risen above 0.98. The gap keeps the frames of one fade from being counted several times.
        bool low = false;
        const int before = calls;
        for (double now = 0; now < seconds; now += 0.02) {
            frame(0.02f);
            // The state is read after the frame has run, so it belongs to the end of that frame.
            const double at = now + 0.02;
            if (region) {
                if (!low && region->color.a < 0.02f) {
                    low = true;
                    ++t.blinks;
                } else if (low && region->color.a > 0.98f) {
                    low = false;
                    t.lastBlinkEnd = at;
                }
            }
            // The marker is a plain pointer that dies with the dialog, so Gone has to be asked
            // before it is read. The region is a reference that turns false by itself.
            if (t.ownFlagOut < 0 && flag && !Gone(dialog) && flag->alpha < 0.02f) t.ownFlagOut = at;
            while (static_cast<int>(t.calls.size()) < calls - before) t.calls.push_back(at);
            if (t.gone < 0 && Gone(dialog)) t.gone = at;
        }
        return t;
    }
    int calls = 0;
};

TEST_F(TerritoryAnimationTest, NotAFirstArrivalTheFaceGlidesTwoSecondsThenTheMapZoomsOutAsTheDialogCloses) {
    Reply("False");
    auto dialog = Show(301, 302);
    ASSERT_TRUE(dialog);
    // The information is asked for the target map, sent as a string, and not for the map the
    // player leaves.
    EXPECT_EQ(peer.requests_for(TerritoryHelper::kInfoCmd).back()["data"], (eng::Json{{"playerId", "p-1"}, {"mapId", "302"}}));
    EXPECT_EQ(dialog->curMapId, 301);
    EXPECT_EQ(dialog->targetMapId, 302);
    EXPECT_EQ(dialog->era, "1");
    EXPECT_EQ(dialog->territoryCount, 4) << "era 1's readable rows";
    frame(0.0f);  // batched texture loads
    EXPECT_TRUE(dialog->TerritoryMapRawImg->texture) << "the era's map";
    EXPECT_EQ(calls, 1) << "at the move's start";
    ASSERT_TRUE(dialog->playerFaceCtrl);
    // Held as a reference, so it turns false when the dialog takes the face with it, and that ends
    // the loop further down.
    eng::Ref<eng::Transform> face(dialog->playerFaceCtrl->gameObject->transform());
    EXPECT_EQ(face->parent(), dialog->TemplateAnchor->transform().parent()) << "above the map";
    EXPECT_EQ(Of(*dialog, 301)->Flag, TerritoryFlag::Own);
    EXPECT_EQ(Of(*dialog, 302)->Flag, TerritoryFlag::Open);
    EXPECT_EQ(Of(*dialog, 1001)->Flag, TerritoryFlag::None) << "unlisted";
    // Read before the zoom starts, as the end of the move is compared with it later.
    const eng::Vec3 city = Of(*dialog, 302)->GetCityPosition();
    // Half of the two-second move: the dialog is still open and the zoom hasn't begun, so the
    // scale is 1.
    advance(1.0, 0.02f);
    ASSERT_FALSE(Gone(dialog));
    EXPECT_EQ(dialog->ParentCanvasGroup->owner().transform().local_scale().x, 1.0f);
    // Where the face stood last, once the dialog is gone.
    eng::Vec3 last{};
    for (int i = 0; i < 100 && face; ++i) {
        // Stored before each frame, because the frame that closes the dialog leaves no face to
        // ask.
        last = face->local_position();
        frame(0.02f);
    }
    EXPECT_NEAR(last.x, city.x, 0.5f);
    // The face stops 50 units above the city.
    EXPECT_NEAR(last.y, city.y + 50, 0.5f);
    EXPECT_TRUE(Gone(dialog)) << "closed with the zoom";
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(TerritoryAnimationTest, AFirstArrivalOffTheMainLineBlinksThreeTimesRaisesTheFlagsAndCallsBackTwice) {
    Reply(true);
    auto dialog = Show(303, 302);
    ASSERT_TRUE(dialog);
    auto peak = Of(*dialog, 303);
    ASSERT_TRUE(peak);
    eng::Ref<eng::Image> region = peak->TemplateCtrl()->TemplateImg;
    ASSERT_EQ(region->owner().children().size(), 1u);
    EXPECT_EQ(region->owner().children().front()->name().rfind("ef_ui_yanhua", 0), 0u) << "fireworks on the region";
    EXPECT_FALSE(peak->CityCtrl()->MainLineArrowImg->owner().active_self()) << "off the main line: no arrow";
    // Nine seconds go well past the expected end at 5.8, so a third callback would still be
    // caught. Three blinks of 0.8 s end at 2.4, the 0.4 s fade at 2.8, the pause at 3.8 and the
    // move at 5.8.
    const Timeline t = Run(dialog, region, FightGroupOf(peak), 9.0);
    EXPECT_EQ(t.blinks, 3);
    EXPECT_NEAR(t.lastBlinkEnd, 2.4, kSlack);
    EXPECT_NEAR(t.ownFlagOut, 2.8, kSlack) << "its own marker fades after the blinks";
    ASSERT_EQ(t.calls.size(), 2u);
    EXPECT_NEAR(t.calls[0], 3.8, kSlack) << "1 s after the flags, the move";
    EXPECT_NEAR(t.gone, 5.8, kSlack) << "a 2 s move";
    EXPECT_NEAR(t.calls[1], t.gone, 0.05) << "and again as the close callback";
}

// Here the start is 302 and the earlier stop on the main line is 301, so two arrows take part. The
// steps for them delay the move by 2 s compared with a start off the main line.
TEST_F(TerritoryAnimationTest, OnTheMainLineTheEarlierArrowFadesAndTheOwnArrowBlinksTwice) {
    Reply("True");
    auto dialog = Show(302, 301);
    ASSERT_TRUE(dialog);
    auto hills = Of(*dialog, 301);
    auto marsh = Of(*dialog, 302);
    eng::Ref<eng::Image> earlier = hills->CityCtrl()->MainLineArrowImg;
    eng::Ref<eng::Image> own = marsh->CityCtrl()->MainLineArrowImg;
    EXPECT_TRUE(earlier->owner().active_self());
    EXPECT_EQ(earlier->sprite->name(), "arrow_a");
    EXPECT_EQ(eng::LayoutRect::of(earlier->owner())->anchored_position(), (eng::Vec2{120.5f, -40}));
    EXPECT_TRUE(own->owner().active_self());
    EXPECT_EQ(eng::LayoutRect::of(own->owner())->anchored_position(), (eng::Vec2{10, 20}));
    EXPECT_FLOAT_EQ(own->color.a, 0) << "hidden at first";
    double earlierOut = -1;
    int ownBlinks = 0;
    bool high = false;
    std::vector<double> calledAt;
    for (double now = 0; now < 9.0 && !Gone(dialog); now += 0.02) {
        frame(0.02f);
        // Looked for only after 2.5 s, when the region's blinks, which end at 2.4, are over.
        if (earlierOut < 0 && earlier && earlier->color.a < 0.02f && now > 2.5) earlierOut = now;
        // With an earlier arrow the own one starts hidden: each blink ends shown.
        if (own && !high && own->color.a > 0.98f) {
            ++ownBlinks;
            high = true;
        }
        // Re-arms the count once the arrow has faded out again, so one shown phase counts as one
        // blink.
        if (own && high && own->color.a < 0.02f) high = false;
        while (static_cast<int>(calledAt.size()) < calls) calledAt.push_back(now);
    }
    EXPECT_NEAR(earlierOut, 2.8, kSlack) << "the earlier arrow fades after the blinks";
    EXPECT_EQ(ownBlinks, 2);
    ASSERT_EQ(calledAt.size(), 2u);
    // In order: the region's blinks, the earlier arrow's fade, two blinks of the own arrow at 0.8
    // s each, the flags and the pause, 5.8 s in all. More steps add up to more late frames, hence
    // the wider slack.
    EXPECT_NEAR(calledAt[0], 5.8, 1.5 * kSlack) << "2.4 + 0.4 + 1.6 + 0.4 + 1";
}

TEST_F(TerritoryAnimationTest, AnotherErasTargetCallsBackAtOnceAndClosesASecondLater) {
    Reply("False");
    auto dialog = Show(301, 401);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(calls, 1);
    // With the target in another era there is no city to glide to on this map, so the position has
    // to stay the same until the close.
    const eng::Vec3 face = dialog->playerFaceCtrl->gameObject->transform().local_position();
    advance(0.9, 0.02f);
    ASSERT_FALSE(Gone(dialog));
    EXPECT_EQ(dialog->playerFaceCtrl->gameObject->transform().local_position(), face) << "the face stays";
    advance(0.5, 0.02f);
    EXPECT_TRUE(Gone(dialog));
    EXPECT_EQ(calls, 1);

    // An era whose map image would leave its folder: nothing loads, the move goes on.
    Reply("False");
    log->clear();
    auto far = Show(401, 301);
    ASSERT_TRUE(far);
    EXPECT_FALSE(far->TerritoryMapRawImg->texture);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "x.jpg"));
    // One call from each of the two dialogs.
    EXPECT_EQ(calls, 2);
    advance(1.5, 0.02f);
    EXPECT_TRUE(Gone(far));
}

// Map 999 has no row, so neither markers nor a face are built. The reply still says first arrival,
// which is why closing calls back a second time.
TEST_F(TerritoryAnimationTest, AStartWithoutATerritoryRowSkipsTheSequencesButStillMovesAndCallsBack) {
    Reply(true);
    log->clear();
    auto dialog = Show(999, 301);
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->LstTerritoryItemCtrl().empty());
    EXPECT_FALSE(dialog->playerFaceCtrl);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "未找到当前所在地区"));
    int frames = 0;
    // Counts frames until the close, with 6 s as the limit so that a dialog that stays open fails
    // the test and doesn't hang it.
    for (; frames < 300 && !Gone(dialog); ++frames) frame(0.02f);
    EXPECT_TRUE(Gone(dialog));
    EXPECT_NEAR(frames * 0.02, 2.4, 0.2) << "the flags' 0.4 s, 1 s, then another era's second";
    EXPECT_EQ(calls, 2) << "at the move and on closing";
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(TerritoryAnimationTest, AFailedRequestClosesTheDialogAndThenCallsBackOnce) {
    peer.reply_once(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "territory down"));
    auto dialog = Show(301, 302);
    // The dialog isn't asserted to exist first, since the failed request may have closed it
    // already; Gone covers both.
    advance(0.5, 0.02f);
    EXPECT_TRUE(Gone(dialog));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(OpenMasks().empty());
}

TEST_F(TerritoryAnimationTest, AViewChangeAfterTheFlagsRunsTheCloseCallback) {
    Reply(true);
    auto dialog = Show(303, 302);
    // The first callback marks the start of the move, about 3.8 s in. Stopping there puts the view
    // change in the middle of the sequence.
    for (int i = 0; i < 300 && calls == 0; ++i) frame(0.02f);
    ASSERT_EQ(calls, 1);
    HotBaseDialog::OnChangeView();
    EXPECT_TRUE(Gone(dialog));
    EXPECT_EQ(calls, 2);
    // Longer than the two-second move, so a tween that outlived the dialog would have called back
    // by now.
    advance(3.0, 0.02f);
    EXPECT_EQ(calls, 2) << "nothing more once it is gone";
}

TEST_F(TerritoryAnimationTest, TheOccupationModeReportsTheTerritoryAndHidesTheFightMarkers) {
    Reply("False");
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(*UIRootCtrl::DefaultPanel(), Dialog::kPath);
    ASSERT_TRUE(go);
    auto dialog = HotGameObjectExt::GetHotComponent<Dialog>(*go);
    // Set up by hand through Init, because ShowChangeMapAnmi is the entry for the map change. The
    // map reported as occupied is the start, 301, sent as a number.
    dialog->Init(false, [this] { ++calls; }, 301, 302, false);
    Settle();
    ASSERT_EQ(peer.requests_for(TerritoryHelper::kOccupyCmd).size(), 1u);
    EXPECT_EQ(peer.requests_for(TerritoryHelper::kOccupyCmd)[0]["data"], (eng::Json{{"mapId", 301}}));
    // Since a missing marker gives -1, this also requires each territory to have one.
    for (const auto& c : dialog->LstTerritoryItemCtrl()) EXPECT_FLOAT_EQ(FightAlpha(c), 0) << c->id();
    advance(3.5, 0.02f);
    EXPECT_TRUE(Gone(dialog));
}

}  // namespace
