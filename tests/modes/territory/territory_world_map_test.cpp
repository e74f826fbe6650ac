// The territory world map against a local game server, on a map of two eras:
// which eras are listed, switching by buttons, swipe, list and drop-down, the
// flags with the player's face, the era-unlock mode's sequences, unlock step
// and jump, the tutorial's special step, and that every path lets go of the
// loading masks and the tutorial's tokens.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/canvas.h"
#include "engine/ui/pointer_driver.h"
#include "engine/ui/rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/Modules.h"
#include "modes/ModeViews.h"
#include "modes/territory/TerritorySequences.h"
#include "player/PlayerModule.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "services/missions/MissionItemCtrl.h"
#include "tests/modes/territory/territory_fixture.h"
#include "tests/support/adventure_templates.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/guidance_templates.h"
#include "ui/effects/Anim2DUI.h"

namespace {

using namespace territory_testing;
using Scene = TerritorySceneCtrl;

// Drives the whole view instead of single controls: a test sets the server's answer with Reply and
// the player's place with Locate, then calls Enter and works on the scene it returns. Both must be
// set before Enter, because the view reads them while it opens.
class TerritoryWorldMapTest : public TerritoryFixture {
protected:
    void SetUp() override {
        TerritoryFixture::SetUp();
        testing_support::territory_templates::WriteTerritoryScene(store);
        testing_support::guidance_templates::WriteGuidanceTemplates(store);
        // The adventure view a territory leads to opens its scene; its map answer is an error, which it survives.
        testing_support::award_templates::WriteFile(store / UIWrapper::UIWrapper_AdventureScene::PATH,
                                                    testing_support::award_templates::TemplateText(testing_support::adventure_templates::AdventureScene()));
        peer.reply(AdventureView::kMapDataCmd, Rule(Rule::Kind::Now, "no map"));
        players = Modules::PlayerModule();
        // The player module may already hold data from elsewhere. It is entered only if it has
        // none, and the flag makes TearDown leave it only in that case.
        if (players && !players->data) {
            players->OnEnter();
            entered = true;
        }
        Locate(301);
        log->clear();
    }
    void TearDown() override {
        // The tutorial is cleared first, while the player module and the base fixture are still
        // up, and the base is taken down last.
        GuidanceSystemManager::Clear();
        if (entered) players->OnExit();
        TerritoryFixture::TearDown();
    }
    std::vector<Cells> Rows() override {
        auto rows = TerritoryFixture::Rows();
        // Gives era 2 a second territory, so its count of 2 differs from era 1's 4, and a jump has
        // a choice between 401 and 402.
        rows.push_back(TerritoryRow("4020", "Far2", "2", "402"));
        return rows;
    }
    // Changes the location the way a server update of t_player would, so it also works between two
    // entries of one test.
    void Locate(int map) {
        players->ProcessDefaultRespond({{"t_player", {{"today_online_time", 0}, {"locationMapId", map}}}});
    }
    // The player's territories (map, flag) and the eras the server reports.
    void Reply(const std::vector<std::pair<int, int>>& flags,
               eng::Json eras = eng::Json::array({{{"dynastyId", "1"}}, {{"dynastyId", "2"}}})) {
        // Each pair is a map and a flag: 1 is owned, 2 open, 3 locked. Both eras are reported by
        // default, so an era missing from the view was filtered out by its territories and not by
        // the server.
        eng::Json list = eng::Json::array();
        for (const auto& [map, flag] : flags) list.push_back(Territory(map, flag));
        peer.reply(TerritoryHelper::kInfoCmd,
                   Rule(Rule::Kind::Now, "", eng::Json{{"playerTerritoryInfo", list}, {"dynastyData", eras}}));
    }
    // Returns a bare pointer into the current view's wrapper, so it must not be used once another
    // view has replaced this one. It is null when the view has no wrapper, as when its template is
    // missing.
    Scene* Enter(const eng::Json& param = nullptr) {
        if (param.is_null()) UIRoot::Forward(TerritoryView::Command);
        else UIRoot::Forward(TerritoryView::Command, param);
        EXPECT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Territory"; }));
        Settle();
        auto view = std::dynamic_pointer_cast<TerritoryView>(UIRoot::current());
        return view && view->wrapper ? view->wrapper.get() : nullptr;
    }
    // Looks only among the territories of the era shown; a map of the other era gives null.
    static std::shared_ptr<TerritoryItemCtrl> Of(const Scene& s, int map) {
        return territory_sequences::ByMap(s.LstTerritoryItemCtrl(), map);
    }
    static bool Shown(const eng::Ref<eng::Button>& b) { return b && b->owner().active_self(); }
    // Gives -1 when the control, its city or the fade group is missing, so that a missing group
    // cannot pass for one faded to 0.
    static float FightAlpha(const std::shared_ptr<TerritoryItemCtrl>& c) {
        eng::CanvasGroup* g = c && c->CityCtrl() ? c->CityCtrl()->FightGroup() : nullptr;
        return g ? g->alpha : -1;
    }
    // A drag over the swipe area through the event system, by these moves.
    void Drag(const Scene& s, const std::vector<eng::Vec2>& moves) {
        eng::ui::PointerDriver driver{[this] { frame(0.0f); }};
        eng::Vec2 at;
        ASSERT_TRUE(eng::ui::PointerDriver::locate(PathOf(*s.gesture), at));
        // Clear of the buttons and the drop-down at the centre.
        at.y += 300;
        driver.press(at);
        // The moves are offsets from the previous point, each sent as one step. The last entry is
        // therefore the last drag delta, the one the swipe is judged by.
        for (const eng::Vec2& m : moves) {
            at = {at.x + m.x, at.y + m.y};
            driver.move_to(at);
        }
        driver.release();
    }
    static std::vector<std::string> Tokens() { return GuidanceSystemManager::Instance().MaskTokens(); }
    // No loading mask and no tutorial token is held.
    void ExpectReleased(const char* what) {
        // Masks and tokens are checked together because either one left behind keeps the player
        // from using the screen. The text tells which case or path failed.
        EXPECT_TRUE(OpenMasks().empty()) << what;
        EXPECT_TRUE(Tokens().empty()) << what;
    }

    std::shared_ptr<PlayerModule> players;
    bool entered = false;
};

TEST_F(TerritoryWorldMapTest, OnlyErasWithAnOwnedOrOpenTerritoryAreListedAndTheLocationsEraIsShown) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> flags;
        int location;
        std::vector<std::string> listed;
        std::string shown;
        int faceMap;  // 0: no face
    };
    // In the first case era 2 has only locked territories, in the second it has none in the reply:
    // both leave it out. Location 402 picks era 2 even though era 1 also qualifies, while 999
    // belongs to no territory and falls back to the first listed era.
    const std::vector<Case> cases{
        {"era 2 all locked, reported all the same", {{301, 1}, {302, 2}, {401, 3}, {402, 3}}, 301, {"1"}, "1", 301},
        {"era 2 unlisted", {{302, 2}}, 302, {"1"}, "1", 302},
        {"both eras, the location in the second", {{301, 1}, {402, 2}}, 402, {"1", "2"}, "2", 402},
        {"a location of no territory: the first era, no face", {{301, 1}, {402, 2}}, 999, {"1", "2"}, "1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reply(c.flags);
        Locate(c.location);
        Scene* s = Enter();
        ASSERT_TRUE(s);
        EXPECT_EQ(peer.requests_for(TerritoryHelper::kInfoCmd).back()["data"], (eng::Json{{"playerId", "p-1"}, {"mapId", ""}}));
        EXPECT_EQ(s->dynastyIds, c.listed);
        EXPECT_EQ(s->_dynastyCtrlList.size(), c.listed.size());
        EXPECT_EQ(s->era, c.shown);
        // The buttons follow the index in the filtered list. With one era listed the index is both
        // first and last, so neither button shows.
        const bool last = s->_currentIndex + 1 == static_cast<int>(c.listed.size());
        EXPECT_EQ(Shown(s->NextDynastyBtn), !last);
        EXPECT_EQ(Shown(s->PreDynastyBtn), s->_currentIndex != 0);
        // Era 1 has 3010, 3020, 3030 and 10010; its fifth row "x" is unreadable and not counted.
        // Era 2 has 4010 and 4020. The count includes territories the reply does not mention.
        EXPECT_EQ(s->territoryCount, c.shown == "1" ? 4 : 2) << "the readable rows of the era shown";
        EXPECT_EQ(s->LstTerritoryItemCtrl().size(), static_cast<size_t>(s->territoryCount));
        auto here = c.faceMap ? Of(*s, c.faceMap) : nullptr;
        if (here) {
            ASSERT_TRUE(s->_playerFaceCtrl);
            // Being the first child matters for the order among the city's children, so the check
            // compares the object itself and not just whether a face exists.
            EXPECT_EQ(&here->CityCtrl()->gameObject->transform().child(0).owner(), s->_playerFaceCtrl->gameObject.get())
                << "the face is the city's first child";
            for (const auto& [map, flag] : c.flags)
                if (map == c.faceMap) { EXPECT_EQ(here->Flag, static_cast<TerritoryFlag>(flag)); }
        } else {
            EXPECT_FALSE(s->_playerFaceCtrl);
        }
        ExpectReleased(c.what);
    }
    // Era 1's map loads; era 2's would leave its folder and loads nothing.
    Reply({{301, 1}, {402, 2}});
    Locate(301);
    Scene* s = Enter();
    ASSERT_TRUE(s);
    frame(0.0f);
    EXPECT_TRUE(s->MapRawImg->texture);
    // Era 2's mapImg is "../x". The texture must be empty afterwards, so a rejected name also has
    // to clear the picture of era 1 and not leave it standing.
    s->OnClickNext();
    frame(0.0f);
    EXPECT_FALSE(s->MapRawImg->texture);
    EXPECT_TRUE(peer.requests_for(TerritoryHelper::kChangeDynastyCmd).empty()) << "not in era-unlock mode";
}

TEST_F(TerritoryWorldMapTest, ErasSwitchByButtonsSwipeAndListWithToastsAtTheEnds) {
    Reply({{301, 1}, {302, 2}, {402, 1}});
    Scene* s = Enter();
    ASSERT_TRUE(s);
    ASSERT_EQ(s->dynastyIds, (std::vector<std::string>{"1", "2"}));
    ASSERT_EQ(s->era, "1");
    // At the first era going back changes nothing and says L1123; L1122 is its counterpart at the
    // last. The buttons are hidden at those ends, so the methods are called directly there.
    s->OnClickPre();
    EXPECT_TRUE(Toasted("L1123"));
    s->NextDynastyBtn->press();
    EXPECT_EQ(s->era, "2");
    EXPECT_EQ(s->territoryCount, 2);
    // Switching builds new controls for the other era, and the flags from the one reply on entry
    // have to be applied to them again.
    EXPECT_EQ(Of(*s, 402)->Flag, TerritoryFlag::Own);
    EXPECT_FALSE(Of(*s, 301)) << "the first era's territories are gone";
    log->clear();
    s->OnClickNext();
    EXPECT_TRUE(Toasted("L1122"));
    s->PreDynastyBtn->press();
    EXPECT_EQ(s->era, "1");

    // The swipe judges the last drag delta only, however far the drag went.
    struct Swipe {
        const char* what;
        std::vector<eng::Vec2> moves;
        std::string era;
        const char* toast;
    };
    // The cases share one scene and build on each other: "to the left" moves to era 2, the next
    // case needs era 2 to hit the end, and the last returns to era 1. A last move of 3 is too
    // short, one of 20 is enough, and (-20, -30) fails because its vertical part is larger.
    const std::vector<Swipe> swipes{
        {"a long drag whose last move is small", {{-150, 0}, {-150, 0}, {-3, 0}}, "1", nullptr},
        {"mostly vertical", {{-150, 0}, {-20, -30}}, "1", nullptr},
        {"to the right at the first era", {{150, 0}, {20, 0}}, "1", "L1123"},
        {"to the left", {{-150, 0}, {-20, 0}}, "2", nullptr},
        {"to the left at the last era", {{-150, 0}, {-20, 0}}, "2", "L1122"},
        {"to the right", {{150, 0}, {20, 0}}, "1", nullptr},
    };
    for (const Swipe& w : swipes) {
        SCOPED_TRACE(w.what);
        log->clear();
        Drag(*s, w.moves);
        EXPECT_EQ(s->era, w.era);
        // Compares "some end toast appeared" with "one is expected", so a case without a toast
        // also fails if either text shows up.
        EXPECT_EQ(Toasted("L1122") || Toasted("L1123"), w.toast != nullptr);
        if (w.toast) { EXPECT_TRUE(Toasted(w.toast)); }
    }
    EXPECT_TRUE(peer.requests_for(TerritoryHelper::kChangeDynastyCmd).empty());

    // The list: switching the second entry on shows its era.
    ASSERT_EQ(s->_dynastyCtrlList.size(), 2u);
    // The last swipe ended at era 1, so this is a real change. The toggle must move both the era
    // and the index, since the buttons and swipes count on from the index.
    s->_dynastyCtrlList[1]->ItemToggle->set_is_on(true);
    EXPECT_EQ(s->era, "2");
    EXPECT_EQ(s->_currentIndex, 1);
    ExpectReleased("switching");
}

TEST_F(TerritoryWorldMapTest, WithOneEraNoButtonShowsAndSwipesSaySilentlyNothing) {
    Reply({{301, 1}});
    Scene* s = Enter();
    ASSERT_TRUE(s);
    EXPECT_FALSE(Shown(s->NextDynastyBtn));
    EXPECT_FALSE(Shown(s->PreDynastyBtn));
    // Each drag ends with a delta of 20, which does switch eras when there are two. Here the same
    // gesture also passes both ends, yet says neither end's text.
    for (float dx : {-20.0f, 20.0f}) {
        Drag(*s, {{dx * 5, 0}, {dx, 0}});
        EXPECT_EQ(s->era, "1");
    }
    EXPECT_FALSE(Toasted("L1122"));
    EXPECT_FALSE(Toasted("L1123"));
}

TEST_F(TerritoryWorldMapTest, TheDropDownRollsOpenAndShutAndIgnoresInputWhileRolling) {
    Reply({{301, 1}, {402, 1}});
    Scene* s = Enter();
    ASSERT_TRUE(s);
    // Reads the rectangle anew at each call, so the same helper shows the size before, during and
    // after a roll.
    auto size = [&] { return eng::LayoutRect::of(*s->DropDownInfo)->size_delta(); };
    eng::Image* catcher = s->DropDownInfo->transform().parent()->owner().get<eng::Image>();
    s->_currentIndex = 1;  // as a swipe would leave it, with the list not told
    // Opening brings the toggles in line with the index but must not fire their change handlers.
    // Otherwise merely opening the list would switch the map, and the era would no longer read
    // "1".
    s->DropDownOpen();
    EXPECT_TRUE(s->_dynastyCtrlList[1]->ItemToggle->is_on());
    EXPECT_FALSE(s->_dynastyCtrlList[0]->ItemToggle->is_on());
    EXPECT_EQ(s->era, "1") << "switched on without telling";
    EXPECT_FALSE(s->DropDownBg->active_self());
    EXPECT_TRUE(s->DropDownInfo->active_self());
    EXPECT_TRUE(catcher->raycast_target);
    EXPECT_EQ(size(), (eng::Vec2{268, 0}));
    EXPECT_TRUE(s->_isRolling);
    // At 0.1 s the roll is still under way, so the close that follows must be dropped. After 0.3 s
    // more the panel stands at its full 360, which shows that the ignored call neither stopped nor
    // turned the roll.
    advance(0.1, 0.02f);
    s->DropDownClose();
    EXPECT_TRUE(s->DropDownInfo->active_self()) << "ignored while rolling";
    advance(0.3, 0.02f);
    EXPECT_FALSE(s->_isRolling);
    EXPECT_EQ(size(), (eng::Vec2{268, 360}));
    EXPECT_TRUE(s->DynastyListParent->owner().active_self());

    // Closing does not mirror opening in its order: the list is hidden and the catcher stops
    // taking input at once, while the panel still has its full height and then shrinks.
    s->DropDownClose();
    EXPECT_FALSE(s->DynastyListParent->owner().active_self());
    EXPECT_FALSE(catcher->raycast_target);
    EXPECT_EQ(size(), (eng::Vec2{268, 360}));
    advance(0.1, 0.02f);
    s->DropDownOpen();
    EXPECT_FALSE(s->DropDownBg->active_self()) << "ignored while rolling";
    advance(0.3, 0.02f);
    EXPECT_EQ(size(), (eng::Vec2{268, 0}));
    // The closed look returns only with the end of the roll; the DropDownOpen called during it
    // left no trace.
    EXPECT_TRUE(s->DropDownBg->active_self());
    EXPECT_FALSE(s->DropDownInfo->active_self());
}

TEST_F(TerritoryWorldMapTest, NoQualifyingEraOrAFailedRequestLeavesAnEmptyMapAndNoMask) {
    struct Case {
        const char* what;
        std::function<void()> reply;
        eng::Json param;
        bool pendingStep;
    };
    auto& manager = GuidanceSystemManager::Instance();
    // Four ways to end with no era to show. They matter because the masks and tokens taken on
    // entry are normally released by later steps that run on territories, and here there are none
    // to run on.
    const std::vector<Case> cases{
        {"an empty list in era-unlock mode", [&] { Reply({}); }, {{"needShowDynastyUnlockAnim", true}}, false},
        {"a reply without the list, a tutorial step pending",
         [&] { peer.reply(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "", eng::Json::object())); }, nullptr, true},
        {"only locked territories", [&] { Reply({{301, 3}, {401, 3}}); }, nullptr, false},
        {"a failed request in era-unlock mode",
         [&] { peer.reply(TerritoryHelper::kInfoCmd, Rule(Rule::Kind::Now, "territory down")); },
         {{"needShowDynastyUnlockAnim", true}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->clear();
        // Each case starts without tutorial steps; a step left by the case before would change
        // what is being tested. The one pending step names 3010, which cannot be focused because
        // no territory is built.
        manager.GuidanceStepStack.clear();
        if (c.pendingStep)
            manager.GuidanceStepStack = {GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Step(
                7, 1, 1, {{"highlightContentType", "SpecialScene"}, {"triggerSceneCommand", "TerritoryScene"}, {"hightlightContent", "3010"}})))};
        c.reply();
        Scene* s = Enter(c.param);
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->dynastyIds.empty());
        EXPECT_TRUE(s->LstTerritoryItemCtrl().empty());
        EXPECT_FALSE(Shown(s->NextDynastyBtn));
        EXPECT_FALSE(Shown(s->PreDynastyBtn));
        EXPECT_FALSE(s->MapRawImg->texture);
        // Eight seconds is longer than the 5.8 s the unlock sequences take, so a mask put up late
        // by a sequence that should not have started would be noticed.
        advance(8.0, 0.1f);
        ExpectReleased(c.what);
    }
    // The log is cleared at the start of each case, so this finds only the last one. The failed
    // request must stay at the end of the list.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "territory down"));
}

TEST_F(TerritoryWorldMapTest, ShowNanmanOpensTheTrainingGroundsListAfterTheFlags) {
    Reply({{301, 1}, {302, 2}});
    // SetUp has unlocked NanMan, so the parameter opens the list; while locked, the training
    // ground would show its unlock tips instead.
    Scene* s = Enter({{"showNanman", true}});
    ASSERT_TRUE(s);
    Settle();
    ASSERT_EQ(Open<Select>().size(), 1u);
    EXPECT_EQ(Open<Select>().back()->CurTrainPointId(), "1001");
    EXPECT_EQ(Of(*s, 302)->Flag, TerritoryFlag::Open) << "the flags came first";
}

TEST_F(TerritoryWorldMapTest, EraUnlockPlaysTheSequencesThenOpensTheNextEraAndJumpsIntoIt) {
    // Era 1 gives the sequences something to play on, and era 2 has one open and one owned
    // territory. Both qualify for the jump, and 402 wins as the last of them.
    Reply({{301, 1}, {302, 2}, {401, 2}, {402, 1}});
    Scene* s = Enter({{"needShowDynastyUnlockAnim", true}});
    ASSERT_TRUE(s);
    EXPECT_EQ(OpenMasks().size(), 1u) << "held while it prepares";
    // The fight markers are faded out from the start because the flags come only near the end of
    // the sequences. An alpha of 0 also proves that the group exists, as FightAlpha would
    // otherwise give -1.
    for (const auto& t : s->LstTerritoryItemCtrl()) EXPECT_FLOAT_EQ(FightAlpha(t), 0) << t->id();
    eng::Transform* fireworks = nullptr;
    for (const auto& child : s->CityAnchor->children())
        if (child->name().rfind("ef_ui_yanhua", 0) == 0) fireworks = &child->transform();
    ASSERT_NE(fireworks, nullptr) << "under the city layer";
    EXPECT_EQ(fireworks->local_scale(), (eng::Vec3{5, 5, 5}));

    // Blinks (2.4 s), the arrow (0.4 s) and its blinks (1.6 s), the flags (0.4 s), then 1 s.
    double pressed = -1, modelGone = -1, masksGone = -1;
    eng::Ref<eng::SceneObject> model;
    // The three times stay at -1 until their event is seen. The loop ends when the masks are gone
    // or after 10 s, and an event that never came fails its EXPECT_NEAR below by its -1.
    for (double now = 0.02; now < 10.0 && masksGone < 0; now += 0.02) {
        frame(0.02f);
        if (pressed < 0)
            if (eng::Transform* view = s->gesture->transform().find("Anim2D_UI")) {
                pressed = now;
                auto anim = HotGameObjectExt::GetHotComponent<Anim2DUI>(view->owner());
                ASSERT_TRUE(anim);
                eng::Transform* m = anim->Anim2DAnchor->find("ef_ui_pianzhang");
                ASSERT_NE(m, nullptr);
                // Held as a reference that turns false once the object is destroyed. The loop uses
                // this to notice the frame in which the model goes, which a bare pointer could not
                // tell.
                model = eng::Ref<eng::SceneObject>(m->owner());
                EXPECT_EQ(m->local_scale(), (eng::Vec3{10, 10, 10}));
                EXPECT_EQ(eng::LayoutRect::of(anim->TargetRenderTexture->owner())->size_delta(), (eng::Vec2{1920, 1080}));
                EXPECT_EQ(s->era, "2");
                EXPECT_FALSE(s->needShowDynastyUnlockAnim);
                // The entry's mask is replaced by one belonging to the unlock step. The number
                // stays at 1, so there is no frame in which the player could click between the
                // two.
                EXPECT_EQ(OpenMasks().size(), 1u) << "the step's own mask for the entry's";
                EXPECT_FLOAT_EQ(FightAlpha(Of(*s, 401)), 1) << "the new era is no longer in era-unlock mode";
            }
        if (pressed > 0 && modelGone < 0 && !model) modelGone = now;
        if (pressed > 0 && masksGone < 0 && OpenMasks().empty()) masksGone = now;
        // Up to the unlock step the mask must be there in each frame; a single gap would let input
        // into a running sequence.
        if (pressed < 0) { EXPECT_EQ(OpenMasks().size(), 1u) << now; }
    }
    // 2.4 + 0.4 + 1.6 + 0.4 + 1.0 = 5.8 s. The clock starts only after Enter has settled, whereas
    // the two times below are measured from the step itself.
    EXPECT_NEAR(pressed, 5.8, 0.3);
    EXPECT_NEAR(modelGone - pressed, 2.0, 0.1);
    // The model stays 2.0 s, then the jump holds its own mask for 0.5 s, which makes 2.5 s from
    // the start of the step.
    EXPECT_NEAR(masksGone - pressed, 2.5, 0.1) << "the jump's mask, 0.5 s";
    EXPECT_EQ(CurrentCommand(), "Territory") << "not before the jump's mask goes";
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Adventure"; }));
    // The jump passes the map id as a string, while a click on a territory passes it as a number,
    // as the tutorial test shows. JSON comparison keeps the two apart.
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"mapId", "402"}}))
        << "the last owned or open territory of the new era";
    ASSERT_TRUE(pump_until([&] { return Sent(TerritoryHelper::kChangeDynastyCmd) >= 1; }));
    // The era reported as opened is the next one, 2, not the one on which the sequences were
    // played.
    EXPECT_EQ(peer.requests_for(TerritoryHelper::kChangeDynastyCmd)[0]["data"], (eng::Json{{"dynastyId", "2"}}));
    ExpectReleased("after the jump");
}

TEST_F(TerritoryWorldMapTest, EraUnlockAtTheLastEraOrOutsideTheShownEraStillLetsGoOfTheMask) {
    struct Case {
        const char* what;
        int location;
        double released;  // after entry
        bool changes;
    };
    // Compared with the full 5.8 s, 4010 has no main line arrow and saves 0.4 + 1.6 s, which
    // leaves 3.8 s. With location 999 there is no territory to blink either, so 2.4 s more fall
    // away and 1.4 s remain.
    const std::vector<Case> cases{
        // Own territory 4010 off the main line: blinks, flags, 1 s.
        {"the last era", 401, 2.4 + 0.4 + 1.0, false},
        // No target: the flags' 0.4 s, 1 s, then the next era opens.
        {"a location outside the era shown", 999, 0.4 + 1.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->clear();
        const size_t changes = Sent(TerritoryHelper::kChangeDynastyCmd);
        Reply({{301, 1}, {401, 1}});
        Locate(c.location);
        Scene* s = Enter({{"needShowDynastyUnlockAnim", true}});
        ASSERT_TRUE(s);
        double released = -1;
        for (double now = 0.02; now < 4.5 && released < 0; now += 0.02) {
            frame(0.02f);
            // Watches the mask the scene holds from its entry and not the list of open masks. When
            // a next era follows, the unlock step puts up its own mask at that moment, and the
            // list would not become empty.
            if (s->maskId.empty()) released = now;
        }
        EXPECT_NEAR(released, c.released, 0.2);
        if (c.location == 999) { EXPECT_TRUE(log->has(eng::LogLevel::Error, "L1124")); }
        // Gives the unlock step time for its 2.5 s up to the end of the jump's mask, so the
        // release check below covers that step too.
        advance(3.0, 0.02f);
        pump_real(0.05);
        // At the last era there is no next one, so nothing is sent. The missing target does not
        // stop the other case: the error L1124 is logged and the era change still goes out.
        EXPECT_EQ(Sent(TerritoryHelper::kChangeDynastyCmd) > changes, c.changes);
        ExpectReleased(c.what);
    }
}

TEST_F(TerritoryWorldMapTest, TheTutorialStepFocusesItsTerritoryAndAClickEntersIt) {
    auto& manager = GuidanceSystemManager::Instance();
    // Builds a step for the territory scene; the content names the territory by its id, so "3010"
    // can be focused and "77" cannot.
    auto make = [](int id, const std::string& content) {
        return GuidanceConfigData::Parse(testing_support::MakeRow(guidance_rows::Step(
            id, 1, 1,
            {{"highlightContentType", "SpecialScene"}, {"triggerSceneCommand", "TerritoryScene"}, {"hightlightContent", content},
             {"highlightSpotSize", "100,100"}})));
    };
    Reply({{301, 1}, {302, 2}});
    manager.GuidanceStepStack = {make(21, "3010")};
    UIRoot::Forward(TerritoryView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Territory"; }));
    ASSERT_TRUE(pump_until_frozen([&] { return manager.CurGuidanceCtrl && manager.CurGuidanceCtrl->SpotClickArea; }));
    EXPECT_TRUE(OpenMasks().empty()) << "the entry's mask went with the flags";
    // The two locks have different lifetimes: the loading mask goes once the flags are set, but
    // the token must stay until the highlighted spot is clicked.
    EXPECT_FALSE(Tokens().empty()) << "held while the step waits for its click";
    // One press does two things: it finishes the tutorial step and passes the click on to the
    // territory. 3010 is owned, so that click enters its map 301.
    manager.CurGuidanceCtrl->SpotClickArea->press();
    EXPECT_TRUE(manager.GuidanceStackIsEmpty()) << "the step finished";
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Adventure"; }));
    EXPECT_EQ(UIRoot::model()->objParam.get<eng::Json>(), (eng::Json{{"isFromBattle", false}, {"mapId", 301}}))
        << "the territory's OnClick entered its map";
    Settle();
    ExpectReleased("after the click");

    // A step naming no territory of the era ends its module.
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "MainCity"; }));
    log->clear();
    manager.GuidanceStepStack = {make(22, "77")};
    UIRoot::Forward(TerritoryView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "Territory"; }));
    Settle();
    advance(0.2, 0.02f);
    // An empty stack alone would look the same after a normal finish; the logged L1125 shows that
    // the step was ended because its territory was not found.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "L1125"));
    EXPECT_TRUE(manager.GuidanceStackIsEmpty()) << "force-finished";
    EXPECT_EQ(manager.CurGuidanceCtrl, nullptr);
    ExpectReleased("a step without a territory");
}

TEST_F(TerritoryWorldMapTest, LeavingMidSequenceLetsGoOfEveryMask) {
    Reply({{301, 1}, {302, 2}, {402, 1}});
    Scene* s = Enter({{"needShowDynastyUnlockAnim", true}});
    ASSERT_TRUE(s);
    // One second in, the 2.4 s of blinking are still running, so the view is left in the middle of
    // a sequence with its mask up.
    advance(1.0, 0.02f);
    EXPECT_EQ(OpenMasks().size(), 1u);
    UIRoot::Forward(MainCityView::Command);
    ASSERT_TRUE(pump_until([&] { return !UIRoot::loading() && CurrentCommand() == "MainCity"; }));
    // Runs well past the point where the sequence would have ended. A step that went on without
    // its view could put up a new mask or announce era 2, which does qualify here through 402.
    advance(8.0, 0.1f);
    ExpectReleased("left during the occupation");
    EXPECT_TRUE(peer.requests_for(TerritoryHelper::kChangeDynastyCmd).empty());
}

TEST_F(TerritoryWorldMapTest, AScreenWithoutItsTemplateEntersWithNothingBuilt) {
    // SetUp has just written this file, so it is removed before the view loads it.
    std::filesystem::remove(store / "BuildOut/ScenePrefabs/Territory/TerritoryScene.prefab");
    Reply({{301, 1}});
    // The view still becomes the current one, only without a wrapper. The entry's mask has to be
    // released on this path too, although there is no scene to set flags on.
    EXPECT_EQ(Enter(), nullptr);
    EXPECT_EQ(CurrentCommand(), "Territory");
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "TerritoryScene"));
    ExpectReleased("no template");
}

}  // namespace
