// The dispatch dialog against the real game server: the two conditions over
// the slots, the selection panel's order, filters and greyed cards,
// quick-send with its shortfall texts, sending out and closing, and the
// dialog's masks and requests when the board goes away under it.
#include <string>
#include <vector>

#include "app/Startup.h"
#include "services/bounty/BountyListMissionDetailDialog.h"
#include "tests/services/bounty/bounty_fixture.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/widgets/StyledButtons.h"

namespace bounty_testing {
namespace {

using Dialog = BountyListMissionDetailDialogCtrl;

// Each test follows the same path: Board answers the server request and opens the view, Tap opens
// the dialog of one mission, and the static helpers turn slots, panel and button state into plain
// values to compare. Tests about an animation under way skip Tap and click the item themselves,
// because Tap waits until the opening is over.
class DispatchTest : public BountyTest {
protected:
    // The cards are replaced in the constructor because SetUp turns the list into the owned cards,
    // so a later change would have no effect. Their order counts as well: they enter the card
    // module in this order, which quick-send follows, while the panel sorts by power.
    DispatchTest() {
        // a1 country 1 4★, a2 country 2 2★, a3 country 2 3★, a4 country 4 5★, a5 country 1 0★.
        cards = {{"a1", 1001, 4, 50}, {"a2", 1002, 2, 90}, {"a3", 1002, 3, 70}, {"a4", 1004, 5, 10}, {"a5", 1001, 0, 30}};
    }
    // A board with the open mission "open" of `missionId` holding `picks` at
    // place 0, "away" running with `away`, and "done" completed with a5.
    std::shared_ptr<BountyListView> Board(const std::string& missionId, eng::Json picks,
                                          eng::Json away = eng::Json::array({"a4"}), int today = 0) {
        // Each board carries all three missions. a5 therefore sits on a completed mission in every
        // test, and a4 is away unless the test passes another list.
        eng::Json missions = {Mission("open", missionId, 0, 0, kNow, std::move(picks)),
                              Mission("away", "m2", 1, 1, kNow + 3600, std::move(away)),
                              Mission("done", "m2", 2, 2, kNow - 1, {"a5"})};
        // Level 2 allows 5 missions, so passing 5 as `today` reaches the daily maximum and the
        // default 0 stays clear of it.
        return Open(eng::Json{{"playerBountyListData", Level(2, today)}, {"playerBountyListMissionList", missions}});
    }
    // Taps the open mission and waits for its dialog's open animation.
    std::shared_ptr<Dialog> Tap(const BountyListView& board, const std::string& id = "open") {
        // An unknown id records a failure and gives null, as does a dialog that never appeared, so
        // callers assert on the result before using it.
        auto item = Item(board, id);
        EXPECT_NE(item, nullptr);
        if (!item) return nullptr;
        item->ClickAreaBtn->on_click.invoke();
        // Exactly one live dialog is expected, so a test that opens several in turn has to close
        // each before the next tap.
        auto dialogs = LiveDialogs<Dialog>();
        EXPECT_EQ(dialogs.size(), 1u);
        advance(0.7);
        return dialogs.empty() ? nullptr : dialogs.front();
    }
    // An empty slot reads as "-", which keeps positions visible: {"a3", "-", "a2"} says that the
    // middle slot is free and that a2 did not move up.
    static std::vector<std::string> Slots(const Dialog& d) {
        std::vector<std::string> out;
        for (const auto& slot : d.Slots()) out.push_back(slot->Card() ? slot->Card()->pcid : "-");
        return out;
    }
    // The ids come out in display order, so one comparison covers both which cards pass the
    // filters and how they are sorted.
    static std::vector<std::string> Panel(const Dialog& d) {
        std::vector<std::string> out;
        for (const auto& [pcid, item] : d.PanelCards()) out.push_back(pcid);
        return out;
    }
    // Gives null for a card the current filters leave out. Ask only for cards that are listed when
    // the result is used directly.
    static std::shared_ptr<BountyListCardItemCtrl> PanelItem(const Dialog& d, const std::string& pcid) {
        for (const auto& [id, item] : d.PanelCards())
            if (id == pcid) return item;
        return nullptr;
    }
    // A missing button, or one of another type, reads as disabled.
    static bool SendEnabled(const Dialog& d) {
        auto* send = dynamic_cast<ZrCommonButton*>(d.SendCardBtn.get());
        return send && send->IsEnable();
    }
    // Without a loading alert instance the list is empty, so "no mask" reads the same whether or
    // not the alert was ever created.
    static std::vector<std::string> OpenMasks() {
        return AlertLoading::Instance() ? AlertLoading::Instance()->OpenIds() : std::vector<std::string>{};
    }
    // The dialog's close animation and the dialog hide, then the requests they sent.
    void Close(Dialog& d) {
        // Time has to pass before the wait on requests: a save may go out only while the dialog
        // closes, and an earlier check could find nothing pending yet.
        d.OnClickClose();
        advance(2.0);
        pump_until_frozen([this] { return rpc->PendingCount() == 0; });
    }
};

TEST_F(DispatchTest, TheStarAndCountryConditionsCountTheSlotsEachCardServingOneCondition) {
    struct Case {
        const char* name;
        const char* mission;
        eng::Json picks;
        std::string starText;
        bool star, country;
        std::vector<bool> marks;
    };
    // m3 asks for two cards of 3★ or more and two of country 2. With a1, a2 and a3, the stars 4
    // and 3 count, giving 2/2, and a2 and a3 fill one country condition each. With a1 and a2 only
    // the 4★ counts, giving 1/2, and a2 fills the first condition but not the second. m4 has the
    // star rule 0,0, so even the 0★ a5 counts and gives 1/0.
    const std::vector<Case> cases{
        {"4★, 2★, 3★ against 3 stars for 2", "m3", {"a1", "a2", "a3"}, "2/2", true, true, {true, true}},
        {"one card of country 2 for two conditions of it", "m3", {"a1", "a2"}, "1/2", false, false, {true, false}},
        {"no star rule: every card counts", "m4", {"a5"}, "1/0", true, false, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Board(c.mission, c.picks);
        ASSERT_NE(b, nullptr);
        auto d = Tap(*b);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->CheckSendCardStarCondition(), c.star);
        EXPECT_EQ(d->CheckCountryCondition(), c.country);
        EXPECT_EQ(d->StarConditionText->text, c.starText);
        std::vector<bool> marks;
        // A mark is read from whether its object is switched on, in the order of the mission's
        // country conditions.
        for (const auto& item : d->Conditions()) marks.push_back(item->ReachecMarkImg->owner().active_self());
        EXPECT_EQ(marks, c.marks);
        // Without a star rule the text is still computed, as the 1/0 above shows, but its object
        // and the star row are hidden.
        const bool noStarRule = std::string(c.mission) == "m4";
        EXPECT_EQ(d->StarConditionText->owner().active_self(), !noStarRule);
        EXPECT_EQ(d->EmptyStarImgContainer->active_self(), !noStarRule);
        EXPECT_EQ(d->StarImgArr[2]->owner().active_self(), !noStarRule) << "three stars shown for 3";
        EXPECT_FALSE(d->StarImgArr[3]->owner().active_self());
        // Both conditions are needed: the third case meets the star rule, yet the button stays
        // disabled because countries 2 and 4 are unfilled.
        EXPECT_EQ(SendEnabled(*d), c.star && c.country);
        Close(*d);
    }
    // The condition items carry their country's emblem and name.
    auto b = Board("m4", eng::Json::array());
    auto d = Tap(*b);
    ASSERT_NE(d, nullptr);
    // m4 lists countries 2,4, so the second item is country 4, the row named Shan in the fixture's
    // country table.
    ASSERT_EQ(d->Conditions().size(), 2u);
    EXPECT_EQ(d->Conditions()[1]->CardCountry(), Country::Shan);
    EXPECT_EQ(d->MissionNameText->text, "Walk");
    EXPECT_EQ(d->SendCardTitleText->text, "T263");
}

TEST_F(DispatchTest, ThePanelListsFreeCardsFirstByPowerAndGreysTheCardsAwayOnOtherMissions) {
    // Expected order: the free cards a2 (90), a3 (70) and a5 (30) come first, then a1 (50) and a4
    // (10). a1 stands behind the weaker a5, so being free outranks power.
    auto b = Board("m3", {"a1"});
    ASSERT_NE(b, nullptr);
    auto d = Tap(*b);
    ASSERT_NE(d, nullptr);
    // a5 is on a completed mission, so it is free; a1 is this mission's, a4 away.
    EXPECT_EQ(Panel(*d), (std::vector<std::string>{"a2", "a3", "a5", "a1", "a4"}));
    // A card of this mission and one away on another both show as selected. CanSelect tells them
    // apart: a1 can still be taken out here, a4 cannot be touched.
    auto away = PanelItem(*d, "a4"), mine = PanelItem(*d, "a1"), free = PanelItem(*d, "a2");
    EXPECT_TRUE(away->IsSelected());
    EXPECT_FALSE(away->CanSelect());
    EXPECT_TRUE(mine->IsSelected());
    EXPECT_TRUE(mine->CanSelect());
    EXPECT_FALSE(free->IsSelected());
    ASSERT_NE(away->grayMaterial(), nullptr);
    EXPECT_EQ(free->grayMaterial(), nullptr);
    // The images under the card share the item's single grey material rather than holding one
    // each, so the item alone decides how long it lives.
    for (eng::Graphic* g : away->CardContainerGo->get_all_in_children<eng::Graphic>(true))
        if (dynamic_cast<eng::Image*>(g) || dynamic_cast<eng::RawImage*>(g)) {
            EXPECT_EQ(g->material.get(), away->grayMaterial().get());
        }
    // Held weakly so that the test does not keep the material alive itself. The strong `away`
    // pointer must also be dropped before the expiry check below.
    std::weak_ptr<eng::Material> grey = away->grayMaterial();
    // A tap on a greyed face does nothing.
    away->OnClickCard("a4");
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a1", "-", "-"}));

    // Filters take the last toggle on, the hidden fifth included.
    d->StarFilterToggles[2]->set_is_on(true);
    d->StarFilterToggles[4]->set_is_on(true);
    EXPECT_EQ(Panel(*d), (std::vector<std::string>{"a4"}));
    EXPECT_EQ(d->StarFilterNumText->text, "5");
    // a4 is still listed after the filter change, so the old material can only go if the panel
    // built a new item for the card.
    away.reset();
    step();
    EXPECT_TRUE(grey.expired()) << "the grey material goes with its item";
    d->StarFilterToggles[4]->set_is_on(false);
    EXPECT_EQ(Panel(*d), (std::vector<std::string>{"a3", "a1", "a4"}));
    // The star filter stays in force. Index 1 selects country 2, not the second row of the country
    // table, which is country 1 and would leave a1. Of a2 and a3, only a3 has 3 stars.
    d->CountryFilterToggles[1]->set_is_on(true);
    EXPECT_EQ(Panel(*d), (std::vector<std::string>{"a3"}));
    // The star popup opens and closes with its toggle.
    d->StarFilterToggle->set_is_on(true);
    EXPECT_TRUE(d->StarFilterDialogBgImg->owner().active_self());
    d->StarFilterToggle->set_is_on(false);
    EXPECT_FALSE(d->StarFilterDialogBgImg->owner().active_self());
}

TEST_F(DispatchTest, TapsMoveCardsBetweenThePanelAndTheSlotsAndTheItemFollows) {
    auto b = Board("m3", eng::Json::array());
    auto d = Tap(*b);
    ASSERT_NE(d, nullptr);
    // Each tap fills the first empty slot, so the slots take the order of the taps and not that of
    // the panel.
    for (const char* pcid : {"a3", "a1", "a2"}) PanelItem(*d, pcid)->OnClickCard(pcid);
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a3", "a1", "a2"}));
    EXPECT_TRUE(PanelItem(*d, "a1")->IsSelected());
    // a3 and a1 meet the star rule, a3 and a2 the two country conditions.
    EXPECT_TRUE(SendEnabled(*d));
    // The picks reach the item's record while the dialog is still open, before any save or start
    // request.
    ASSERT_EQ(Item(*b, "open")->CurMissionData()->SendedCardList().size(), 3u) << "the shared record follows";
    // A fourth has no empty slot; a slot tap empties it and unmarks the card.
    PanelItem(*d, "a5")->OnClickCard("a5");
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a3", "a1", "a2"}));
    // Emptying the middle slot leaves its neighbours in place. The button goes off because only a3
    // still has 3 stars, one card short of the two m3 needs.
    d->Slots()[1]->OnClickCard("a1");
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a3", "-", "a2"}));
    EXPECT_FALSE(PanelItem(*d, "a1")->IsSelected());
    EXPECT_FALSE(SendEnabled(*d));
    // A panel tap on a slotted card takes it out again; an empty slot's tap does nothing.
    PanelItem(*d, "a2")->OnClickCard("a2");
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a3", "-", "-"}));
    d->Slots()[1]->NoCardBgBtn->on_click.invoke();
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a3", "-", "-"}));
}

TEST_F(DispatchTest, QuickSendFillsWhatItCanAndNamesWhatIsMissing) {
    struct Case {
        const char* name;
        const char* mission;
        eng::Json picks, away;
        std::string text268;
        std::vector<std::string> slots;
        std::string toast;  // "" for none
        bool enabled;
    };
    // Traces of the less obvious cases. m5 with a2 picked takes a1 before a3, though a3 is
    // stronger, because the card map and not the panel order decides. For m4 the free a1 and a5
    // are of country 1, so nothing is placed, and the missing names come in country table order,
    // Shan before Lin, though the mission lists 2,4. In the fifth case a5 counts as away although
    // it is also on the completed mission. m8 places a3 alone, since the free a2 and a5 have fewer
    // than 3 stars.
    const std::vector<Case> cases{
        {"conditions met: the rest take the first free cards of the card map", "m5", {"a2"}, {"a4"}, "T268",
         {"a2", "a1", "a3"}, "", true},
        {"too few slots and no card meeting both", "m6", eng::Json::array(), {"a4"}, "T268", {"-"}, "T266[5]LinT267", false},
        {"star met, countries 2 and 4 unreached", "m4", eng::Json::array(), {"a2", "a3", "a4"}, "T268", {"-", "-"},
         "T268,T270Shan,LinT271", false},
        {"the same with a short text 268: no comma", "m4", eng::Json::array(), {"a2", "a3", "a4"}, "缺", {"-", "-"},
         "缺T270Shan,LinT271", false},
        {"star and countries met, too few free cards", "m5", eng::Json::array(), {"a1", "a3", "a4", "a5"}, "T268",
         {"a2", "-", "-"}, "T268T271", false},
        {"star unmet", "m8", eng::Json::array(), {"a1", "a4"}, "T268", {"a3", "-"}, "T268T269[3]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The language lookup reads this map at each call, so the change holds for the board and
        // dialog built next. The one-character text drops the comma that follows the
        // four-character T268.
        texts["268"] = c.text268;
        auto b = Board(c.mission, c.picks, c.away);
        ASSERT_NE(b, nullptr);
        auto d = Tap(*b);
        ASSERT_NE(d, nullptr);
        // Toasts are counted in the log, so the messages of earlier cases have to go before the
        // press.
        log->clear();
        d->QuickSendBtn->on_click.invoke();
        EXPECT_EQ(Slots(*d), c.slots);
        if (!c.toast.empty()) {
            EXPECT_EQ(Toasts(c.toast), 1);
        }
        EXPECT_EQ(SendEnabled(*d), c.enabled);
        Close(*d);
    }
}

TEST_F(DispatchTest, SendingOutChecksInOrderStartsTheMissionAndClosesIntoTheItem) {
    auto b = Board("m5", eng::Json::array(), {"a4"});
    ASSERT_NE(b, nullptr);
    auto d = Tap(*b);
    ASSERT_NE(d, nullptr);
    // Tap has waited out the opening, so a mask still held here would block the player's input for
    // good.
    EXPECT_TRUE(OpenMasks().empty()) << "the open animation let go of its mask";
    // The start button is grey, yet answers with its checks: 275 last wins.
    d->SendCardBtn->on_click.invoke();
    EXPECT_EQ(Toasts("T275"), 1);
    // a1 is put in and taken out again first, so that quick-send starts from slots that were used
    // and emptied. m5 needs one card of country 2, which a2 fills as the first in the map. The two
    // places left go to a1 and a3.
    PanelItem(*d, "a1")->OnClickCard("a1");
    d->Slots()[0]->OnClickCard("a1");
    d->QuickSendBtn->on_click.invoke();
    ASSERT_EQ(Slots(*d), (std::vector<std::string>{"a2", "a1", "a3"}));

    // The server's answer is the running record: state 1 and an end 1800 seconds ahead, which is
    // m5's 30 minutes. The reply is set before the press so that the request finds it.
    const eng::Json started = Mission("open", "m5", 0, 1, kNow + 1800, {"a2", "a1", "a3"});
    peer.reply_once(Dialog::kStartCmd, Rule(Rule::Kind::Now, "", started));
    d->SendCardBtn->on_click.invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(Dialog::kStartCmd).size() == 1 && rpc->PendingCount() == 0; }));
    // The card ids travel as one comma-joined string in slot order.
    EXPECT_EQ(peer.requests_for(Dialog::kStartCmd)[0]["data"],
              (eng::Json{{"missionMgId", "open"}, {"missionStaticId", "m5"}, {"sendCardIds", "a2,a1,a3"}}));
    // The item changes as soon as the answer is in, before the dialog has finished closing.
    auto item = Item(*b, "open");
    EXPECT_EQ(item->CurMissionData()->MissionState(), BountyListMissionState::Underway);
    EXPECT_NE(item->timer(), nullptr) << "its countdown runs";
    EXPECT_TRUE(item->FlashAnimGo->active_self());
    advance(2.0);
    pump_until_frozen([this] { return rpc->PendingCount() == 0; });
    EXPECT_TRUE(LiveDialogs<Dialog>().empty()) << "closed back into the item";
    // Closing an open mission saves its picks with this command. Here the mission has already
    // started, so no save may follow the start request.
    EXPECT_EQ(SentOf(Dialog::kUpdateCmd).size(), 0u) << "a running mission saves nothing";
    EXPECT_EQ(item->transform->local_scale().x, 1);
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_EQ(OpenBoxes(), 0);
}

TEST_F(DispatchTest, TheDailyMaximumAndTheServersRefusalsAreAnswered) {
    {
        // The three picks meet m5's conditions, so the daily count of 5 is the only thing that can
        // stop the start.
        auto b = Board("m5", {"a2", "a1", "a3"}, {"a4"}, 5);
        auto d = Tap(*b);
        ASSERT_NE(d, nullptr);
        d->SendCardBtn->on_click.invoke();
        EXPECT_EQ(Toasts("T272"), 1) << "even with every condition met";
        Close(*d);
    }
    struct Case {
        const char* error;
        bool closes;
    };
    // The two refusals differ in what happens to the dialog: "data not found" shows text 276 and
    // closes it, any wait on "busy" leaves it open. Both log the error and leave the mission
    // unreceived.
    for (const Case& c : {Case{"data not found", true}, Case{"busy", false}}) {
        SCOPED_TRACE(c.error);
        auto b = Board("m5", {"a2", "a1", "a3"});
        auto d = Tap(*b);
        ASSERT_NE(d, nullptr);
        log->clear();
        peer.reply_once(Dialog::kStartCmd, Rule(Rule::Kind::Now, c.error, eng::Json::object()));
        d->SendCardBtn->on_click.invoke();
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && logged(eng::LogLevel::Error, c.error); }));
        advance(2.0);
        EXPECT_EQ(Toasts("T276"), c.closes ? 1 : 0);
        EXPECT_EQ(LiveDialogs<Dialog>().empty(), c.closes);
        EXPECT_EQ(Item(*b, "open")->CurMissionData()->MissionState(), BountyListMissionState::Unreceived);
        // After the first refusal the dialog is already gone, so only the second needs closing
        // here.
        if (!c.closes) Close(*d);
    }
    // The star and country messages, the later one replacing the earlier.
    auto b = Board("m3", {"a1", "a5", "a3"});
    auto d = Tap(*b);
    ASSERT_NE(d, nullptr);
    log->clear();
    // a1 (4★) and a3 (3★) satisfy the star rule with 2/2, while a3 is the only card of country 2
    // where two are needed. The answer is therefore the country text 274.
    d->SendCardBtn->on_click.invoke();
    EXPECT_EQ(Toasts("T274"), 1);
    EXPECT_EQ(Toasts("T273"), 0);
}

TEST_F(DispatchTest, ClosingSavesThePicksOfAnOpenMissionAndDropsACardAwaySinceItWasPicked) {
    // a4 was picked for this mission and has since gone on another.
    auto b = Board("m4", {"a2", "a4"});
    ASSERT_NE(b, nullptr);
    auto d = Tap(*b);
    ASSERT_NE(d, nullptr);
    // a4 is on the running mission too, so opening the dialog leaves its slot empty and the save
    // below carries a2 alone.
    EXPECT_EQ(Slots(*d), (std::vector<std::string>{"a2", "-"}));
    peer.reply_once(Dialog::kUpdateCmd, Rule(Rule::Kind::Now, "", Mission("open", "m4", 0, 0, kNow, {"a2"})));
    Close(*d);
    const auto sent = SentOf(Dialog::kUpdateCmd);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"missionMgId", "open"}, {"cardIds", "a2"}, {"isChecked", true}}));
    EXPECT_TRUE(OpenMasks().empty());

    // A running mission's dialog shows what was sent, takes no tap and saves nothing.
    auto running = Tap(*b, "away");
    ASSERT_NE(running, nullptr);
    EXPECT_FALSE(running->QuickSendBtn->owner().active_self());
    EXPECT_FALSE(running->SendCardBtn->owner().active_self());
    EXPECT_EQ(Slots(*running), (std::vector<std::string>{"a4", "-", "-"}));
    // a2 is a card with empty slots to go to, so it is the running state that makes the tap do
    // nothing.
    PanelItem(*running, "a2")->OnClickCard("a2");
    EXPECT_EQ(Slots(*running), (std::vector<std::string>{"a4", "-", "-"}));
    Close(*running);
    // The one request is the save from the first dialog, and closing the running one added none.
    EXPECT_EQ(SentOf(Dialog::kUpdateCmd).size(), 1u);
}

TEST_F(DispatchTest, TheDeveloperCompletionIsThereInADebugBuildOnlyAndSendsNothing) {
    for (ZRBuildType type : {ZRBuildType::Release, ZRBuildType::Debug}) {
        SCOPED_TRACE(static_cast<int>(type));
        ZRBuildConfig config;
        config.buildType = type;
        // The build type is set before the board and dialog exist, so both are built under it.
        Startup::SetBuildConfig(config);
        auto b = Board("m4", eng::Json::array());
        auto d = Tap(*b, "away");
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->TestQuickCompleteBtn->owner().active_self(), type == ZRBuildType::Debug);
        // Counted just before the press, so the later comparison covers the press alone and not
        // the requests that opened the board.
        const size_t sent = Sent().size();
        // Pressed even where hidden: the item's completion still refuses outside Debug.
        d->TestQuickCompleteBtn->on_click.invoke();
        const bool debug = type == ZRBuildType::Debug;
        if (debug) {
            EXPECT_EQ(Toasts("T262"), 1);
        }
        EXPECT_EQ(Item(*b, "away")->CurMissionData()->MissionState(),
                  debug ? BountyListMissionState::Completed : BountyListMissionState::Underway);
        EXPECT_EQ(Sent().size(), sent);
        log->clear();
        Close(*d);
    }
}

TEST_F(DispatchTest, AViewChangeUnderTheDialogStillSavesThePicksAndLeavesNoMask) {
    auto b = Board("m4", {"a2"});
    ASSERT_NE(b, nullptr);
    // Destroyed during its open animation: the mask it held is let go.
    Item(*b, "open")->ClickAreaBtn->on_click.invoke();
    // The item is clicked without Tap, whose wait would let the animation finish and release the
    // mask this test needs held.
    ASSERT_EQ(LiveDialogs<Dialog>().size(), 1u);
    EXPECT_FALSE(OpenMasks().empty());
    peer.reply(Dialog::kUpdateCmd, Rule(Rule::Kind::Now, "", Mission("open", "m4", 0, 0, kNow, {"a2"})));
    UIRoot::Forward("Friend");
    ASSERT_TRUE(pump_until_frozen([] { return !UIRoot::loading() && !std::dynamic_pointer_cast<BountyListView>(UIRoot::current()); }));
    // Nobody closes the dialog here. The view change destroys it, and still exactly one save must
    // go out.
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(Dialog::kUpdateCmd).size() == 1 && rpc->PendingCount() == 0; }));
    advance(1.0);
    EXPECT_TRUE(LiveDialogs<Dialog>().empty());
    EXPECT_TRUE(OpenMasks().empty());
    EXPECT_EQ(OpenBoxes(), 0);
    EXPECT_FALSE(logged(eng::LogLevel::Warning, "未找到id为")) << "the gone board is not asked to redraw";
}

TEST_F(DispatchTest, ADialogDestroyedMidAnimationLeavesNoMaskAndLeavesTheRegistry) {
    struct Case {
        const char* name;
        bool closing;
    };
    auto b = Board("m4", {"a2"});
    ASSERT_NE(b, nullptr);
    peer.reply(Dialog::kUpdateCmd, Rule(Rule::Kind::Now, "", Mission("open", "m4", 0, 0, kNow, {"a2"})));
    for (const Case& c : {Case{"opening", false}, Case{"closing", true}}) {
        SCOPED_TRACE(c.name);
        // The raw registry is counted because LiveDialogs skips expired entries and would not
        // notice one left behind.
        const size_t registered = HotBaseDialog::GetAllDialogs().size();
        std::shared_ptr<Dialog> d;
        if (c.closing) {
            d = Tap(*b);
            ASSERT_TRUE(d);
            d->OnClickClose();
            // Closing need not raise its mask at once, so the test waits for it. Otherwise the
            // dialog might be destroyed before the closing animation had begun.
            ASSERT_TRUE(pump_until_frozen([] { return !OpenMasks().empty(); }));
        } else {
            Item(*b, "open")->ClickAreaBtn->on_click.invoke();
            ASSERT_EQ(LiveDialogs<Dialog>().size(), 1u);
            d = LiveDialogs<Dialog>().front();
            ASSERT_FALSE(OpenMasks().empty());
        }
        // Taken with the dialog open, so exactly one entry fewer is expected once it is destroyed.
        const size_t open = HotBaseDialog::GetAllDialogs().size();
        eng::destroy_now(*d->gameObject);
        // The test's own pointer must go too, or the dialog's C++ object would outlive its scene
        // object.
        d.reset();
        advance(1.0);
        pump_until_frozen([this] { return rpc->PendingCount() == 0; });
        EXPECT_TRUE(OpenMasks().empty());
        EXPECT_EQ(HotBaseDialog::GetAllDialogs().size(), open - 1) << "its entry goes with it";
        EXPECT_LE(HotBaseDialog::GetAllDialogs().size(), registered);
    }
}

}  // namespace
}  // namespace bounty_testing
