// The dialogs of the arena map's boards against the real game server: the
// daily missions (order, states, collect, reset hour, count, a reply that
// lacks parts), the battle records with their rank changes, and the rules
// with their line breaks and award bands.
#include "engine/platform.h"
#include "modes/arena/ArenaBoardDialogs.h"
#include "modes/arena/ArenaRankAwards.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResourceSystem.h"
#include "services/reddot/RedDotHooks.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/modes/arena/arena_dialog_fixture.h"

namespace arena_testing {
namespace {

// The id doubles as the content's parameter, so mission "A" reads "win A" once the text is
// formatted. With award false the missionAward key is left out altogether; otherwise it previews
// five of resource 2, which Awards later reads as "5,2,5".
eng::Json Mission(const std::string& id, int state, int type = 0, bool award = true) {
    eng::Json m{{"missionId", id}, {"missionType", type}, {"missionState", state}, {"missionContent", "win {0}"},
                {"missionParam", id}};
    if (award) m["missionAward"] = {{"previewResource", CommonGain(2, 5)["addResource"]}};
    return m;
}

class ArenaBoardTest : public ArenaDialogTest {
protected:
    // The unlock hook answers yes to whatever it is asked, so an unlock condition cannot hold back
    // a badge. It is set before the badges start, and both steps come after the base set-up that
    // loads the modules.
    void SetUp() override {
        ArenaDialogTest::SetUp();
        RedDotHooks::inst().functionUnlocked.Set([](UnlockContentType, const std::string&) { return true; });
        RedDotManager::Startup();
    }
    // Undoes the set-up in reverse: the badges go while the base fixture still stands.
    void TearDown() override {
        RedDotManager::Clear();
        ArenaDialogTest::TearDown();
    }
    std::shared_ptr<ArenaDailyMissionDialogCtrl> OpenMissions(const eng::Json& reply) {
        // Queued first, because opening the dialog sends the request.
        peer.reply_once(arena_commands::kGetArenaDailyMission, Rule(Rule::Kind::Now, "", reply));
        auto dialog = ArenaDailyMissionDialogCtrl::Show();
        // The wait needs a list with at least one mission; an empty one would run into the timeout
        // and fail here. EXPECT does not leave the helper, so callers still test the returned
        // dialog for null.
        EXPECT_TRUE(dialog && pump_until([&] { return OpenBoxes() == 0 && !dialog->MissionList().empty(); }));
        step();
        return dialog;
    }
    // Keeps the container's child order, which the order checks rely on.
    static std::vector<std::shared_ptr<ArenaMissionItemCtrl>> Rows(const ArenaDailyMissionDialogCtrl& d) {
        std::vector<std::shared_ptr<ArenaMissionItemCtrl>> rows;
        for (int i = 0; i < d.MissionListContainer->transform().child_count(); ++i)
            rows.push_back(HotGameObjectExt::GetHotComponent<ArenaMissionItemCtrl>(
                d.MissionListContainer->transform().child(i).owner()));
        return rows;
    }
    static std::vector<std::string> RowIds(const ArenaDailyMissionDialogCtrl& d) {
        std::vector<std::string> ids;
        for (const auto& row : Rows(d)) ids.push_back(row->curMissionData()->MissionId());
        return ids;
    }
};

TEST_F(ArenaBoardTest, TheMissionsListOpenOnesFirstInServerOrderWithTheirStateWidgets) {
    // States 0 and 1 count as open and keep their server order, so B stays before C although C is
    // the one with the collect button; the collected A and D follow in theirs.
    auto dialog = OpenMissions({{"missionDataList", {Mission("A", 2), Mission("B", 0), Mission("C", 1), Mission("D", 2)}},
                                {"thisWeekChallengeCount", 12}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(peer.requests_for(arena_commands::kGetArenaDailyMission)[0]["data"], eng::Json::object());
    EXPECT_EQ(dialog->TitleText->text, "T201");
    EXPECT_EQ(dialog->ResetTipsText->text, "T226[5]") << "the hour of 5:30";
    EXPECT_EQ(dialog->TodayCountText->text, "T227[12]");
    EXPECT_EQ(RowIds(*dialog), (std::vector<std::string>{"B", "C", "A", "D"}));
    struct State {
        bool notReach, received, button;
    };
    // D is left out, as it shares A's state; for it the loop stops after the content and award
    // checks.
    const std::map<std::string, State> states{
        {"B", {true, false, false}}, {"C", {false, false, true}}, {"A", {false, true, false}}};
    for (const auto& row : Rows(*dialog)) {
        const std::string& id = row->curMissionData()->MissionId();
        SCOPED_TRACE(id);
        EXPECT_EQ(row->MissionContentText->text, "win " + id);
        EXPECT_EQ(Awards(row->AwardListContainerGO), (std::vector<std::string>{"5,2,5"}));
        if (!states.count(id)) continue;
        EXPECT_EQ(Shown(row->NotReachImg), states.at(id).notReach);
        EXPECT_EQ(Shown(row->ReceiveAwardImg), states.at(id).received);
        EXPECT_EQ(Shown(row->GetAwardBtn), states.at(id).button);
    }
    EXPECT_EQ(OpenLoadingMasks(), 0u);
}

TEST_F(ArenaBoardTest, ACollectShowsTheAwardAsksTheListAgainAndRechecksOnlyTheDailyBadge) {
    struct Case {
        int type;
        bool badge;
    };
    int applied = 0;
    ResourceSystem::OnResourceUpdateEvent() += [&] { ++applied; };
    // Collecting a mission of type 0 must leave the daily badge dirty, one of type 1 must leave it
    // alone.
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        SCOPED_TRACE(c.type);
        // Without mission awards: their previews would count as resource changes too.
        auto dialog = OpenMissions(
            {{"missionDataList", {Mission("A", 1, c.type, false), Mission("B", 0, 0, false)}}, {"thisWeekChallengeCount", "3"}});
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->TodayCountText->text, "T227[3]");
        const bool dirtyBefore = RedDotManager::arenaDailyMission().dirty();
        EXPECT_FALSE(dirtyBefore);
        const size_t mark = Sent().size();
        const int appliedBefore = applied;
        // Both replies are queued before the click, since the collect asks for the list again
        // without another step by the test.
        peer.reply_once(arena_commands::kGetDailyMissionAward, Rule(Rule::Kind::Now, "", CommonGain(7, 30)));
        peer.reply_once(arena_commands::kGetArenaDailyMission,
                        Rule(Rule::Kind::Now, "",
                             eng::Json{{"missionDataList", {Mission("A", 2, c.type, false), Mission("B", 0, 0, false)}},
                                       {"thisWeekChallengeCount", 3}}));
        // Row 0 is A: its state 1 and B's state 0 are both open, so the server order stands.
        Rows(*dialog)[0]->OnClickGetAwardBtn();
        // The second reply gives A state 2, which moves it behind B. The new order therefore
        // proves that this reply was shown, not just that the wait box closed.
        ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && RowIds(*dialog) == std::vector<std::string>{"B", "A"}; }));
        EXPECT_EQ(CommandsSince(mark), (std::vector<std::string>{arena_commands::kGetDailyMissionAward,
                                                                  arena_commands::kGetArenaDailyMission}))
            << "the whole list again";
        EXPECT_EQ(peer.requests_for(arena_commands::kGetDailyMissionAward).back()["data"], (eng::Json{{"missionId", "A"}}));
        EXPECT_EQ(RedDotManager::arenaDailyMission().dirty(), c.badge);
        auto awards = LiveDialogs<AwardReceiveDialog>();
        ASSERT_EQ(awards.size(), 1u);
        EXPECT_EQ(awards[0]->txtTitle->text, "T194");
        EXPECT_EQ(applied, appliedBefore + 1) << "the gain is applied once";
        ASSERT_EQ(Awards(awards[0]->AwardContainer), (std::vector<std::string>{"5,7,30"}));
        // Both dialogs close before the next case, which again expects exactly one live award
        // dialog.
        awards[0]->OnClickClose();
        dialog->OnClickClose();
        step(3);
        EXPECT_TRUE(IsNone(dialog));
        // Cleans the badge that the type 0 case left dirty; the next case starts by expecting it
        // clean.
        RedDotManager::arenaDailyMission().UpdateValue(false, 0);
    }
}

TEST_F(ArenaBoardTest, AReplyWithoutItsCountOrAResetTimeWithoutAnHourLeavesThoseTextsAsTheyWere) {
    // Index 3 is the reset time row of the fixture's configRows, and "x" gives no number to read
    // as the hour.
    configRows[3] = {"dailyMissionResetTime", "x:30"};
    // The rows reach the database during set-up, so a changed row needs the fixture rebuilt.
    // Naming the base class keeps this fixture's own badge steps from running again.
    ArenaDialogTest::TearDown();
    ArenaDialogTest::SetUp();
    auto dialog = OpenMissions({{"missionDataList", {Mission("A", 0)}}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->ResetTipsText->text, "T225") << "the placeholder stays";
    // "text" is what the template holds, so the label was not written.
    EXPECT_EQ(dialog->TodayCountText->text, "text");
    EXPECT_EQ(RowIds(*dialog), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "thisWeekChallengeCount"));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "x:30"));
}

// ---------------------------------------------------------------- records and rules

constexpr int64_t kNow = 1'700'000'000;

// The opponent is p7 whoever attacks, so attacker and winner alone decide the row's side and
// result. The battle lies 120 seconds before kNow, which the row shows as two minutes, "T214:2".
eng::Json Record(const std::string& attacker, const std::string& winner, int attackRank, int defenseRank) {
    return {{"opponentPlayerInfo", PlayerMap("p7", "1002")},
            {"attackPid", attacker},
            {"winnerPid", winner},
            {"battleTime", kNow - 120},
            {"attackRankNum", attackRank},
            {"defenseRankNum", defenseRank}};
}

TEST_F(ArenaBoardTest, TheRecordsShowTheRankChangeOnlyForAWonAttackOrALostDefence) {
    // The manual clock takes milliseconds while kNow and battleTime are in seconds. It is set
    // before the rows are built, as their age text is measured from it.
    eng::wall_clock::set_manual(kNow * 1000);
    peer.reply_once(arena_commands::kGetAllArenaBattleRecord,
                    Rule(Rule::Kind::Now, "",
                         eng::Json{{"dataList",
                                    {Record("me", "me", 30, 15), Record("p7", "p7", 30, 15), Record("me", "me", 10, 15),
                                     Record("p7", "me", 30, 15), Record("me", "p7", 30, 15)}}}));
    auto dialog = ArenaBattleRecordDialogCtrl::Show();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(pump_until([&] { return OpenBoxes() == 0 && Children(dialog->BattleRecordContainerGO) == 5; }));
    EXPECT_EQ(dialog->DialogTitleText->text, "T200");
    EXPECT_EQ(dialog->WinOrFailText->text, "T208");
    EXPECT_EQ(dialog->TimeText->text, "T211");
    struct Row {
        const char* name;
        bool win, attack, up, down;
        std::string change;  // "text": the template's
    };
    // Same order as the records above. In the first, "me" attacks from 30 and beats 15, so the up
    // mark shows; in the second p7 does the same to "me", so the down mark shows. In the third the
    // attacker already stands at 10, above 15, and the win changes no rank. The last two attacks
    // failed.
    const std::vector<Row> rows{
        {"won attack of 15", true, true, true, false, "15"},
        {"lost defence of 15", false, false, false, true, "15"},
        {"won attack from above", true, true, false, false, "text"},
        {"won defence", true, false, false, false, "text"},
        {"lost attack", false, true, false, false, "text"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        auto row = HotGameObjectExt::GetHotComponent<ArenaBattleRecordItemCtrl>(
            dialog->BattleRecordContainerGO->transform().child(static_cast<int>(i)).owner());
        ASSERT_TRUE(row);
        EXPECT_EQ(Shown(row->SuccessImg), rows[i].win);
        EXPECT_EQ(Shown(row->FailImg), !rows[i].win);
        EXPECT_EQ(Shown(row->AttackImg), rows[i].attack);
        EXPECT_EQ(Shown(row->DefenseImg), !rows[i].attack);
        EXPECT_EQ(Shown(row->RankUpImg), rows[i].up);
        EXPECT_EQ(Shown(row->RankDownImg), rows[i].down);
        EXPECT_EQ(row->RankChangedText->text, rows[i].change);
        EXPECT_EQ(Shown(row->RankChangedText), rows[i].change != "text");
        EXPECT_EQ(row->OpponentPlayerNameText->text, "np7");
        EXPECT_EQ(row->OpponentPlayerLevelText->text, "7");
        EXPECT_EQ(row->OpponentPlayerFightingText->text, "10");
        EXPECT_EQ(row->BattleTimeText->text, "T214:2");
    }
    dialog->OnClickClose();
    step();
    EXPECT_TRUE(IsNone(dialog));
}

TEST_F(ArenaBoardTest, TheRulesBreakTheirLinesAndListOneRowPerBand) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> bands;
        std::vector<std::string> texts;
        std::vector<bool> medals;
    };
    // The second column is the band's rank: 2 is drawn as a medal image, 5 as a number, and the
    // range "4-10" is shown with a tilde. Without bands the list stays empty while the titles and
    // the rule text still appear.
    const std::vector<Case> cases{
        {"three bands",
         {{"1", "2", "", "", "", "", "5,2,3"}, {"2", "5", "", "", "", "", ""}, {"3", "4-10", "", "", "", "", ""}},
         {"2", "5", "4~10"},
         {true, false, false}},
        {"no bands", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigned before the rebuild, because SetUp copies the rows into the table. An empty list
        // still counts as set and so replaces the default bands with none.
        bandRows = c.bands;
        ArenaDialogTest::TearDown();
        ArenaDialogTest::SetUp();
        // The rebuild made a new arena module, so the ladder is loaded anew for each case.
        Load({Entry("me", 3), Entry("p8", 8)});
        auto dialog = ArenaRuleDialogCtrl::Show();
        ASSERT_TRUE(dialog);
        // The configured text holds a backslash followed by the letter n, which the dialog turns
        // into a real line break.
        EXPECT_EQ(dialog->RuleContentText->text, "a\nb");
        EXPECT_EQ(dialog->RulePanleTitleText->text, "T244");
        EXPECT_EQ(dialog->RuleContentTitleText->text, "T245");
        EXPECT_EQ(dialog->AwardTitleText->text, "T246");
        ASSERT_EQ(Children(dialog->AwardListContaienr), static_cast<int>(c.texts.size()));
        for (size_t i = 0; i < c.texts.size(); ++i) {
            auto row = HotGameObjectExt::GetHotComponent<ArenaRankAwardItemCtrl>(
                dialog->AwardListContaienr->transform().child(static_cast<int>(i)).owner());
            ASSERT_TRUE(row);
            EXPECT_EQ(row->RankNumText->text, c.texts[i]);
            EXPECT_EQ(Shown(row->RankImage), c.medals[i]);
            EXPECT_EQ(Shown(row->RankNumText), !c.medals[i]);
            if (c.medals[i]) {
                EXPECT_EQ(row->RankImage->sprite->name(), "NO2");
                EXPECT_EQ(Awards(row->RankAwardContainer), (std::vector<std::string>{"5,2,3"}));
            }
        }
        dialog->OnClickClose();
        step();
    }
}

}  // namespace
}  // namespace arena_testing
