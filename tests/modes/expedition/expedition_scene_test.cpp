// The expedition view against the real game server: its order of entry (the
// cover, the run state before the view shows, the map and reset requests once
// shown, the battle closed when the map has loaded), the entry parameter, the
// run state's records and buffs, the reset countdown, the title's fade, the
// buff button and its fly, the way back when a request fails, and the main
// city's expedition building opening it.
#include <algorithm>

#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "modes/expedition/ExpeditionRecords.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "tests/modes/expedition/expedition_fixture.h"
#include "tests/support/server_clock.h"
#include "ui/effects/CloudAnimDialog.h"

namespace {

using namespace expedition_testing;

constexpr const char* kExitReport = "main.logic_multiplayerSync.on_UpdatePlayerExitBattle";

// Default answers for the tests below: the run state comes at once with one killed entry on tile
// 20, and the reset request stays unanswered, so the countdown label keeps its prefab text
// "template". A test that needs something else calls peer.reply again for the same command before
// the request goes out.
class ExpeditionViewTest : public ExpeditionSceneTest {
protected:
    void SetUp() override {
        ExpeditionSceneTest::SetUp();
        peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState({KilledEntry("20")})));
        peer.reply(kReset, Rule(Rule::Kind::Never));
    }
    static std::string Label(const eng::Ref<eng::Text>& text) { return text ? text->text : "<none>"; }
};

TEST_F(ExpeditionViewTest, TheRunStateComesUnderTheCoverBeforeTheViewAndTheMapOnlyOnceItShows) {
    // A battle id is set beforehand so that the empty value checked at the end proves the entry
    // closed that battle.
    battles->current = "B7";
    // Both samples start at values that the expectations below refuse, so the checks pass only
    // when the samples were really taken.
    bool shownAtRunState = true;
    size_t mapsAtRunState = 99;
    UIRoot::Forward(ExpeditionAdventureSceneCtrl::Command);
    // The cover closes for 1 s before its action asks for the run state.
    advance(0.9);
    // 0.9 s is still inside the closing second. The short real wait gives a request sent too early
    // the time to arrive, otherwise the empty list would prove nothing.
    pump_real(0.05);
    EXPECT_TRUE(peer.requests_for(kRunState).empty());
    ASSERT_TRUE(Entering());
    EXPECT_FALSE(Entering()->wrapper->GO_TopContainer->active_self()) << "hidden from the entry on";
    // The rule changes to a held reply before the last 0.1 s runs out. Holding it keeps the entry
    // between request and answer, where the view must not exist yet and no map may have been asked
    // for.
    peer.reply(kRunState, Rule(Rule::Kind::Later, "", RunState({KilledEntry("20")})));
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kRunState).empty(); }));
    shownAtRunState = View() != nullptr;
    mapsAtRunState = peer.requests_for(kMap).size();
    EXPECT_FALSE(shownAtRunState) << "the view shows only after the run state";
    EXPECT_EQ(mapsAtRunState, 0u);
    peer.release_later(1);
    auto view = Enter();
    ASSERT_TRUE(view);

    const auto sent = Sent({kRunState, kMap, kReset, kExitReport});
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], kRunState);
    // The map and the reset request are both sent once the view shows, and neither waits for the
    // other's answer, so either order is accepted. Only the first and the last place are fixed.
    EXPECT_TRUE((sent[1] == kMap && sent[2] == kReset) || (sent[1] == kReset && sent[2] == kMap));
    EXPECT_EQ(sent[3], kExitReport) << "the battle is closed once the map has loaded";
    EXPECT_EQ(peer.requests_for(kMap)[0]["data"], (Json{{"mapId", "198"}}));
    EXPECT_EQ(peer.requests_for(kRunState)[0]["data"], Json::object());
    EXPECT_TRUE(battles->current.empty());
    EXPECT_EQ(TilemapDialog::Current_Map_ID(), "198");
    EXPECT_EQ(Label(view->wrapper->Text_mapName), "远征之地");
    EXPECT_TRUE(view->wrapper->GO_MapName->active_self());
    EXPECT_TRUE(Open().empty()) << "the cover's and the requests' masks are closed";
}

TEST_F(ExpeditionViewTest, TheEntryParameterIsReadOnceAndABattleIdAloneIsNoReturnFromBattle) {
    struct Case {
        const char* name;
        eng::rt::Any param;
        bool fromBattle;
        std::optional<std::string> battleId;
    };
    // The battle id is turned into text, so the number 17 is read as "17", and it leaves the
    // return flag false. For the flag, the text "True" counts as true while the number 3 counts as
    // false. Absent keys give false and no id.
    const std::vector<Case> cases{
        {"none", eng::rt::Any(), false, std::nullopt},
        {"from the settlement", Json{{"isFromBattle", true}, {"isVictory", false}, {"battleId", "EB1"}}, true, "EB1"},
        {"a battle id alone", Json{{"battleId", 17}}, false, "17"},
        {"the flag as text", Json{{"isFromBattle", "True"}}, true, std::nullopt},
        {"a flag that is no boolean", Json{{"isFromBattle", 3}}, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Enter(c.param);
        ASSERT_TRUE(view);
        EXPECT_EQ(view->isFromBattle, c.fromBattle);
        EXPECT_EQ(view->lastKilledBattleId, c.battleId);
        EXPECT_TRUE(view->model->objParam.is_null()) << "a later show of the record must not see it";
        // Each case has to leave fully before the next one enters, otherwise the next Enter could
        // find the view that read the previous parameter.
        UIRoot::Forward("MainCity");
        ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    }
}

TEST_F(ExpeditionViewTest, TheRunStateKeepsTheLaterOfTwoEntriesSkipsOneWithoutItsRowAndCountsTheBuffs) {
    // Of the five entries, 20 is stored, 99 is skipped for want of a table row, the second 20
    // replaces the first, 21 is dropped because it is not killed and lacks the opponent keys, and
    // 22 is stored. That leaves the tiles 20 and 22. The buff ids arrive as the number 201 and the
    // text "202", and both end up as text.
    peer.reply(kRunState,
               Rule(Rule::Kind::Now, "",
                    RunState({KilledEntry("20", false), KilledEntry("99"), KilledEntry("20", true),
                              {{"tileId", "21"}, {"isKilled", false}, {"isVisible", true}, {"isGetAward", false}},
                              KilledEntry("22")},
                             {201, "202"})));
    auto view = Enter();
    ASSERT_TRUE(view);
    std::vector<std::string> tiles;
    for (const auto& [tile, record] : view->BattleTileInfoDic()) tiles.push_back(tile);
    EXPECT_EQ(tiles, (std::vector<std::string>{"20", "22"}));
    EXPECT_TRUE(view->BattleTileInfoDic().at("20")->IsGetAward()) << "the later entry replaces the earlier";
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "t_expedition_battle_info has no row of tile 99"));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "'playerBattleInfo'")) << "an entry not killed needs its opponent keys";
    EXPECT_EQ(view->BuffIdList(), (std::vector<std::string>{"201", "202"}));
    EXPECT_EQ(Label(view->wrapper->Text_BuffNum), "2");

    view->OnConfimSelectCard("22");
    EXPECT_TRUE(view->BattleTileInfoDic().at("22")->IsGetAward());
    view->OnConfimSelectCard("77");  // no such tile: nothing
}

TEST_F(ExpeditionViewTest, AnEmptyBuffListIsGreyAndStillOpensTheExhibitionALongerOneIsNot) {
    peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState({}, Json::array())));
    auto view = Enter();
    ASSERT_TRUE(view);
    // The grey look is carried by the image's material alone: set while the list is empty, null as
    // soon as there is one buff. The button itself is not disabled, which is why the click below
    // still opens the dialog.
    eng::Image* image = view->wrapper->Btn_Buff->owner().get<eng::Image>();
    EXPECT_EQ(Label(view->wrapper->Text_BuffNum), "0");
    ASSERT_TRUE(image->material);
    EXPECT_EQ(image->material->shader_name, "Q41/UI/Gray");

    view->wrapper->Btn_Buff->on_click.invoke();
    auto dialog = Live<ExpeditionBuffExhibitionDialogCtrl>();
    ASSERT_TRUE(dialog) << "the button stays clickable";
    EXPECT_EQ(dialog->BuffContainerGo->transform().child_count(), ExpeditionBuffExhibitionDialogCtrl::kSlots)
        << "twelve empty slots";

    // RefreshBuffList replaces the whole list, number and look included, so going from none to
    // three and back to none has to clear the material and then set it again.
    view->RefreshBuffList({"201", "202", "203"});
    EXPECT_FALSE(image->material) << "the grey look goes";
    EXPECT_EQ(Label(view->wrapper->Text_BuffNum), "3");
    EXPECT_EQ(view->BuffIdList().size(), 3u);
    view->RefreshBuffList({});
    EXPECT_TRUE(image->material);
}

TEST_F(ExpeditionViewTest, ARunStateOrMapFailureTakesThePlayerBackWithTheErrorAndNoMaskOpen) {
    for (const char* failing : {kRunState, kMap}) {
        SCOPED_TRACE(failing);
        // Both commands get a good answer at the start of each pass, so the failure set up in the
        // previous pass cannot leak into this one. Then only the command under test is made to
        // fail.
        peer.reply(kRunState, Rule(Rule::Kind::Now, "", RunState({})));
        peer.reply(kMap, Rule(Rule::Kind::Now, "", MapReply()));
        // The entry starts from the main city so that there is a place to go back to.
        UIRoot::Forward("MainCity");
        ASSERT_TRUE(pump_until([] { return UIRoot::current() && !UIRoot::loading(); }));
        // Requests add up over the passes, so the check for a failed run state compares against
        // this count and not against zero.
        const size_t maps = peer.requests_for(kMap).size();
        peer.reply(failing, Rule(Rule::Kind::Now, "no run"));
        UIRoot::Forward(ExpeditionAdventureSceneCtrl::Command);
        ASSERT_TRUE(pump_until([] {
            auto current = UIRoot::current();
            return current && current->model->cmd == "MainCity" && !UIRoot::loading() && Open().empty();
        }, 8));
        EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(failing) + " failed: no run"));
        EXPECT_EQ(Toasts("no run"), 1) << "the error is toasted";
        log->clear();
        if (std::string(failing) == kRunState) {
            EXPECT_EQ(peer.requests_for(kMap).size(), maps) << "no map is asked for a run that did not come";
        }
        // The cover can still be playing when the main city is current again, so its end gets a
        // wait of its own.
        auto cloud = Dialogs::CloudAnimDialog();
        ASSERT_TRUE(pump_until([&] { return !cloud->gameObject->active_self(); }, 3)) << "the cover is gone";
    }
}

TEST_F(ExpeditionViewTest, TheTitleShowsForOneAndAHalfSecondsFadesForThreeAndEndsInactiveAtFullAlpha) {
    // Holding the map reply gives the title a known starting moment, from which the phases below
    // are measured.
    peer.reply(kMap, Rule(Rule::Kind::Later, "", MapReply()));
    UIRoot::Forward(ExpeditionAdventureSceneCtrl::Command);
    ASSERT_TRUE(pump_until([&] { return !peer.requests_for(kMap).empty(); }));
    auto view = View();
    ASSERT_TRUE(view);
    eng::Text* title = view->wrapper->Text_effect.get();
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return Label(view->wrapper->Text_mapName) == "远征之地"; }));
    EXPECT_FALSE(title->owner().active_self()) << "shown by the routine the frame after the reply";
    // One frame without time passing lets the routine start the title while its time still stands
    // at zero.
    step(1, 0);
    EXPECT_TRUE(title->owner().active_self());
    EXPECT_EQ(title->text, "远征之地");
    // Counted from the title's start: at 1.4 s it is still opaque, at 3.0 s it is 1.5 s into the 3
    // s fade, at 4.4 s it is barely visible but active, and at 4.6 s it is past the end at 1.5 + 3
    // = 4.5 s. The alpha is put back to 1 when the title goes inactive, so the next showing does
    // not start transparent.
    advance(1.4);
    EXPECT_FLOAT_EQ(title->color.a, 1.0f);
    advance(1.6);
    EXPECT_GT(title->color.a, 0.0f) << "half way through the fade";
    EXPECT_LT(title->color.a, 1.0f);
    EXPECT_TRUE(title->owner().active_self());
    advance(1.4);
    EXPECT_TRUE(title->owner().active_self()) << "the fade lasts 3 s";
    advance(0.2);
    EXPECT_FALSE(title->owner().active_self());
    EXPECT_FLOAT_EQ(title->color.a, 1.0f);
    EXPECT_EQ(Label(view->wrapper->Text_mapName), "远征之地") << "the map name stays";
}

TEST_F(ExpeditionViewTest, TheCountdownShowsEachSecondAndAsksAgainAfterItsLastTick) {
    peer.reply(kReset, Rule(Rule::Kind::Later, "", Json{{"resetTime", "1002"}}));
    auto view = Enter();
    ASSERT_TRUE(view);
    // The clock has to be set before the held reply is released, because the label shows the reset
    // time minus the server clock: 1002 - 1000 = 2 seconds.
    ASSERT_TRUE(testing_support::set_server_clock(peer, 1000));
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return Label(view->wrapper->Text_ResetTime) != "template"; }));
    EXPECT_EQ(Label(view->wrapper->Text_ResetTime), "00:00:02L467");
    // The second request must stay unanswered. A repeated 1002 would start another countdown and
    // hide whether the old label is kept.
    peer.reply(kReset, Rule(Rule::Kind::Never));
    // After 1.1 s one second is left and nothing new has been asked. After 2.1 s the last tick is
    // over, which sends the second request.
    advance(1.1);
    EXPECT_EQ(Label(view->wrapper->Text_ResetTime), "00:00:01L467");
    EXPECT_EQ(peer.requests_for(kReset).size(), 1u);
    advance(1.0);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kReset).size() == 2; }));
    EXPECT_EQ(Label(view->wrapper->Text_ResetTime), "00:00:01L467") << "kept until the answer";
    EXPECT_EQ(peer.requests_for(kReset)[1]["data"], Json::object());
}

TEST_F(ExpeditionViewTest, AResetTimeAlreadyPastOrUnreadableStartsNoFurtherRequest) {
    struct Case {
        Json reply;
        const char* label;
    };
    // With the clock at 1000, a reset at 1000 leaves 0 s, and one at 990 would leave -10 s but is
    // shown as zero. The text "soon" is no number, so the label is left untouched and a warning is
    // logged.
    for (const Case& c : {Case{Json{{"resetTime", 1000}}, "00:00:00L467"},
                          Case{Json{{"resetTime", 990}}, "00:00:00L467"}, Case{Json{{"resetTime", "soon"}}, "template"}}) {
        SCOPED_TRACE(c.label);
        peer.reply(kReset, Rule(Rule::Kind::Later, "", c.reply));
        // Taken before the entry, so the entry's own request accounts for the one extra that is
        // allowed.
        const size_t before = peer.requests_for(kReset).size();
        auto view = Enter();
        ASSERT_TRUE(view);
        ASSERT_TRUE(testing_support::set_server_clock(peer, 1000));
        peer.release_later(1);
        ASSERT_TRUE(pump_until([&] { return peer.requests_for(kReset).size() == before + 1; }));
        pump_real(0.1);
        // Three seconds cover several ticks. A countdown started from zero or from a negative rest
        // would ask again within that time and raise the count.
        advance(3, 0.05f);
        pump_real(0.1);
        EXPECT_EQ(Label(view->wrapper->Text_ResetTime), c.label);
        EXPECT_EQ(peer.requests_for(kReset).size(), before + 1);
        UIRoot::Forward("MainCity");
        ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no reset time"));
}

TEST_F(ExpeditionViewTest, LeavingDropsTheRunAndUnloadsTheMap) {
    auto view = Enter();
    ASSERT_TRUE(view);
    UIRoot::Forward("MainCity");
    ASSERT_TRUE(pump_until([] { return !View() && !UIRoot::loading(); }));
    EXPECT_FALSE(TilemapDialog::Current_Map_ID());
    EXPECT_FALSE(Dialogs::TilemapDialog()->gameObject->active_self());
}

TEST_F(ExpeditionViewTest, TheMainCitysExpeditionBuildingOpensTheView) {
    MainCityBuildingData building;
    building.buildingId = "14#1";
    building.type = MainCityBuildingType::Expedition;
    building.sequence = 1;
    building.level = 1;
    // EnterTarget yields an optional pair, the command and its parameter, so it is checked before
    // both parts are handed to Forward as they are.
    const auto target = MainCityTMSceneCtrl::EnterTarget(building);
    ASSERT_TRUE(target);
    UIRoot::Forward(target->first, target->second);
    ASSERT_TRUE(pump_until([] { return View() && !UIRoot::loading(); }));
    EXPECT_EQ(View()->model->cmd, "Expedition");
}

}  // namespace
