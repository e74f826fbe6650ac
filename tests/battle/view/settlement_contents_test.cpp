// What the settlement panel's sections hold: honours by strictly larger
// values (the first of equals), matched to the cards by containment; the
// arena's rank, arrow, captions and fixed rewards without the player's
// experience; the expedition's cards; the co-operative count; the damage
// rows; the defeat advice rows and their clicks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "cards/CardGroupManager.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Modules.h"
#include "modes/modules/DomainModule.h"
#include "tests/battle/view/settlement_fixture.h"
#include "tests/support/team_news_templates.h"

namespace {

using namespace settlement_testing;

// Builds one army's statistics entry with just the keys given, so a test can leave a value out
// altogether instead of setting it to 0.
BattleModule::StatisticsTable::mapped_type Stats(std::initializer_list<std::pair<const char*, float>> values) {
    BattleModule::StatisticsTable::mapped_type s;
    for (const auto& [k, v] : values) s.Set(k, v);
    return s;
}

// A resource list of common resources (id, count), the server's form.
Json Common(std::initializer_list<std::pair<int, int>> items) {
    // Both halves are keyed by the type "5" and then by the id as text, and an id has to stand in
    // both: the dynamic half carries the amount, the static half describes the resource.
    // Common({{2, 10}}) gives dynamic "5"/"2" with r_num and add_num 10. An id listed twice keeps
    // the later count, and an empty list leaves both halves without a "5" entry.
    Json dynamic = Json::object(), statics = Json::object();
    for (const auto& [id, count] : items) {
        dynamic["5"][std::to_string(id)] = {{"r_num", count}, {"add_num", count}};
        statics["5"][std::to_string(id)] = {{"r_type", 5}, {"r_id", id}, {"name", "r"}, {"desc", ""},
                                           {"img", "i;i"}, {"params", ""}, {"forward", ""}, {"rarity", 1}};
    }
    return {{"common", {{"dynamic_data", dynamic}, {"static_data", statics}}}};
}

class SettlementContentsTest : public SettlementTest {
protected:
    // A Test-mode panel: nothing is sent, the contents are filled by hand.
    std::shared_ptr<BattleSettlementCtrl> Quiet(BattleResult result = BattleResult::VICTORY) {
        return Panel(Record(BattleMode::Test, result));
    }
    // Names of the direct children in sibling order. A null reference gives an empty list, so a
    // missing container reads the same as an empty one here, while ChildCount tells them apart
    // with -1.
    static std::vector<std::string> ChildNames(const eng::Ref<eng::SceneObject>& go) {
        std::vector<std::string> names;
        if (!go) return names;
        for (int i = 0; i < go->transform().child_count(); ++i)
            names.push_back(go->transform().child(i).owner().name());
        return names;
    }
};

// A later army takes an honour only with a larger value than the best so far. For MvpScore A_1
// leads with 5, B_2 replaces it with 7, and C_3 with its own 7 does not. Damage stays with A_1,
// because the 10 of B_2 only equals it.
TEST_F(SettlementContentsTest, HonoursGoToTheFirstStrictlyLargestValueAndNobodyForZero) {
    BattleSettlementCtrl::Table table;
    table.Set("A_1", Stats({{"MvpScore", 5}, {"Damage", 10}, {"ReduceHp", 0}, {"AddHp", 0}, {"KillCount", 1}}));
    table.Set("B_2", Stats({{"MvpScore", 7}, {"Damage", 10}, {"ReduceHp", 0}, {"AddHp", 0}, {"KillCount", 2}}));
    table.Set("C_3", Stats({{"MvpScore", 7}, {"Damage", 3}, {"ReduceHp", 0}, {"AddHp", 0}, {"KillCount", 2}}));
    const auto holders = BattleSettlementCtrl::HonourHolders(table);
    EXPECT_EQ(holders.Get("MvpScore"), "B_2");
    EXPECT_EQ(holders.Get("Damage"), "A_1") << "a tie keeps the first";
    EXPECT_EQ(holders.Get("KillCount"), "B_2");
    // An honour without a holder reads as an empty key. The three armies have 0 here, and a value
    // must exceed 0 to win, so being first in the table is not enough.
    EXPECT_EQ(holders.Get("ReduceHp"), "") << "nobody above 0";
    EXPECT_EQ(holders.Get("AddHp"), "");
}

// The honours come from the module's own-side statistics and not from the reply. Both faces are
// expected to match one key built from the name of c1, so the name of c2 has to be contained in
// that key as well.
TEST_F(SettlementContentsTest, TheVictoryShowsEachCardWithTheHonoursItsNameIsContainedIn) {
    const std::string name = Card("c1")->name();
    // This army wins MvpScore by 9 to 1 and Damage by 4 to 1 but loses KillCount by 0 to 2. The
    // MVP has its own object on the face, which leaves "damage" as the single child of the honour
    // list.
    module->ownBattleData.Set(name + "Yun_3", Stats({{"MvpScore", 9}, {"Damage", 4}, {"KillCount", 0}}));
    module->ownBattleData.Set("Other_1", Stats({{"MvpScore", 1}, {"Damage", 1}, {"KillCount", 2}}));
    for (bool repeated : {false, true}) {
        SCOPED_TRACE(repeated);
        auto panel = Quiet();
        Json reply = {{"awardRes", {{"addResource", Common({{2, 10}})}}}};
        // A battle passed before still shows its cards but gives no award: the same reply with one
        // resource fills the award container with 1 child the first time and 0 when repeated.
        if (repeated) reply["repeatPassed"] = 1;
        panel->RefreshDefaultUI(reply);
        ASSERT_EQ(ChildCount(panel->HeroCardExpUpGo), 2) << "one face per card";
        for (int i = 0; i < 2; ++i) {
            auto face = HotGameObjectExt::GetHotComponent<CardStandardCardCtrl>(
                panel->HeroCardExpUpGo->transform().child(i).owner());
            ASSERT_NE(face, nullptr);
            EXPECT_TRUE(face->MVP->active_self()) << "the name is contained in the MVP's key";
            EXPECT_EQ(ChildNames(face->honor), std::vector<std::string>{"damage"}) << "kills went to another army";
        }
        EXPECT_EQ(ChildCount(panel->CommondBattleAwardGo), repeated ? 0 : 1);
        // The panel goes before the next round makes its own, so two panels never stand under the
        // UI panel together.
        eng::destroy_now(*panel->gameObject);
    }
}

// The arena has two reward lists from different places: the rank list from addAward's
// previewResource and the fixed list from battleFixedAward's addResource. Only the fixed list
// drops the player's experience, type 5 with id 4, so of the ids 4 and 3 one item remains, while
// the rank list keeps both 2 and 4.
TEST_F(SettlementContentsTest, TheArenaShowsRanksArrowAndFixedRewardsWithoutThePlayersExperience) {
    struct Case {
        int up;
        bool arrow;
    } cases[] = {{0, false}, {3, true}};
    // A rise of 0 hides the arrow but is still written as the text "0"; a rise of 3 shows both.
    for (const Case& c : cases) {
        auto panel = Quiet();
        panel->RefreshArenaUI({{"awardRes",
                                {{"addAward", {{"previewResource", Common({{2, 5}, {4, 7}})}}},
                                 {"battleFixedAward", {{"addResource", Common({{4, 9}, {3, 1}})}}},
                                 {"awardRank", 12},
                                 {"UpRankNum", c.up}}}});
        EXPECT_EQ(panel->MyRank->text, "12");
        EXPECT_EQ(panel->UpRank->text, std::to_string(c.up));
        EXPECT_EQ(panel->JianTou->active_self(), c.arrow);
        EXPECT_EQ(panel->ArenaFixedAwardText->text, "L498");
        EXPECT_EQ(panel->ArenaDailyRankAwardText->text, "L499");
        EXPECT_EQ(ChildCount(panel->ArenaDailyRankAwardGo), 2) << "rank rewards are not filtered";
        EXPECT_EQ(ChildCount(panel->ArenaFixedAwardGo), 1) << "the experience (5, 4) is left out";
        eng::destroy_now(*panel->gameObject);
    }
    // After a defeat the fixed reward's caption moves under ArenaFailContent and the rank parts
    // are hidden. The reply here has battleFixedAward at the top level, without the awardRes
    // wrapper of the victory case, and is read all the same.
    auto panel = Quiet(BattleResult::LOSE);
    panel->RefreshArenaUI({{"battleFixedAward", {{"addResource", Common({{4, 9}, {3, 1}})}}}});
    // The addresses are compared because the caption must hang under that very object, not under
    // one that merely has the same name.
    EXPECT_EQ(&panel->ArenaFixedAwardText->owner().transform().parent()->owner(), panel->ArenaFailContent.get());
    auto* rect = eng::LayoutRect::of(panel->ArenaFixedAwardText->owner());
    ASSERT_NE(rect, nullptr);
    // The anchored position is relative to the parent, so it has to be reset to zero after the
    // move for the caption to sit at the new container's anchor.
    EXPECT_EQ(rect->anchored_position(), (eng::Vec2{0, 0}));
    EXPECT_FALSE(panel->ArenaDailyRankAwardText->owner().active_self());
    EXPECT_FALSE(panel->ArenaNowRankInfo->active_self());
    EXPECT_FALSE(panel->TopLine->active_self());
    // The experience filter holds after a defeat too: of the ids 4 and 3 only 3 is shown.
    EXPECT_EQ(ChildCount(panel->ArenaFixedAwardGo), 1);
}

// The ratios come from the record's parameter map, looked up by card id, and not from the reply,
// which is empty. The card c1 has 0.75 health and 0.5 cooldown; c2 has neither entry, which counts
// as 0 for both.
TEST_F(SettlementContentsTest, TheExpeditionCardsShowTheirRatiosAndADeadHeroShowsZero) {
    auto record = Record(BattleMode::Test, BattleResult::VICTORY,
                         {{"cardHpDic", {{"c1", 0.75}}}, {"cardCdDic", {{"c1", 0.5}}}});
    auto panel = Panel(record);
    panel->RefreshExpeditionUI(Json::object());
    ASSERT_EQ(ChildCount(panel->HeroCardExpUpGo), 2);
    // The items follow the order of the record's cards, so item(0) belongs to c1 and item(1) to
    // c2.
    auto item = [&](int i) {
        return HotGameObjectExt::GetHotComponent<BattleEndExpeditionCardItem>(
            panel->HeroCardExpUpGo->transform().child(i).owner());
    };
    ASSERT_NE(item(0), nullptr);
    EXPECT_FLOAT_EQ(item(0)->hpSlider->value(), 0.75f);
    EXPECT_FLOAT_EQ(item(1)->hpSlider->value(), 0.f) << "no entry: the hero died";
    EXPECT_EQ(item(1)->txtCd->text, "0");
    EXPECT_EQ(ChildCount(item(0)->goCard), 1) << "the card face";
    // A repeated expedition shows no cards at all, unlike the default victory, which keeps the
    // cards and drops only the award.
    auto repeated = Panel(record);
    repeated->RefreshExpeditionUI({{"repeatPassed", true}});
    EXPECT_EQ(ChildCount(repeated->HeroCardExpUpGo), 0);
}

TEST_F(SettlementContentsTest, TheCooperativeCountAndTheDamageRows) {
    // The damage rows show the members' heads from their template.
    testing_support::award_templates::WriteTemplate(store(), "BuildOut/ScenePrefabs/FinallyDialog/TeamHead.prefab",
                                                    testing_support::team_news_templates::TeamHead());
    auto panel = Quiet();
    // The flag and the numbers may come as text: "False" has to be read as false, although it is a
    // non-empty string, and "3" and "10" give "3 / 10". Without the flag the award in the reply is
    // not shown.
    panel->RefreshCooperationUI({{"hasAward", "False"}, {"hasObtainChivalrous", "3"}, {"maxChivalrous", "10"},
                                 {"awardRes", {{"addResource", Common({{2, 1}})}}}});
    EXPECT_EQ(panel->txtCooperateAwardPercent->text, "3 / 10");
    EXPECT_EQ(ChildCount(panel->cooperateAwardAnchor), 0);
    // The same panel is refreshed again, now with plain numbers. Two resources arrive, and one
    // item is made.
    panel->RefreshCooperationUI({{"hasAward", "True"}, {"hasObtainChivalrous", 4}, {"maxChivalrous", 10},
                                 {"awardRes", {{"addResource", Common({{2, 1}, {3, 1}})}}}});
    EXPECT_EQ(ChildCount(panel->cooperateAwardAnchor), 1) << "the first award only";

    // The player p2 must be in the team before the rows are built, since a row takes its head from
    // the team member with the same id.
    JoinTeam("p2");
    // The lists in outputRecord may be empty, and costRes and awardRes may be null; the rows are
    // shown regardless.
    panel->RefreshActivityUI(
        {{"outputRecord",
          {{"MainPlayer",
            {{{"isMe", true}, {"totalDamage", 100}, {"selfDamage", 40}, {"Playerinfo", {{"_id", "p2"}, {"player_nickname", "Bo"}}}},
             {{"isShowAddFriend", "true"}, {"selfDamage", 7}, {"Playerinfo", {{"player_id", "p9"}}}}}},
           {"TeamMenber", Json::array()}}},
         {"costRes", nullptr},
         {"awardRes", nullptr}});
    ASSERT_EQ(ChildCount(panel->PlayersDamageGo), 2);
    auto row = HotGameObjectExt::GetHotComponent<PVEPlayerDamageRecordCtrl>(
        panel->PlayersDamageGo->transform().child(0).owner());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->nameTxt->text, "Bo");
    EXPECT_EQ(row->damageTxt->text, "40");
    // The row's bar runs up to totalDamage and stands at selfDamage, here 40 of 100, while the
    // text shows selfDamage alone.
    EXPECT_FLOAT_EQ(row->slider->max_value(), 100.f);
    EXPECT_FLOAT_EQ(row->slider->value(), 40.f);
    EXPECT_TRUE(row->LogoIsMe->active_self());
    EXPECT_FALSE(row->addFriend->active_self());
    EXPECT_EQ(ChildCount(row->headContainer), 1) << "the member matched by \"_id\"";
    auto other = HotGameObjectExt::GetHotComponent<PVEPlayerDamageRecordCtrl>(
        panel->PlayersDamageGo->transform().child(1).owner());
    // The flag arrives as the text "true" and still turns the button on. The player p9 never
    // joined the team, so this row has no head.
    EXPECT_TRUE(other->addFriend->active_self());
    EXPECT_EQ(ChildCount(other->headContainer), 0);
}

// No refresh is called: a lost Test battle fills the advice list while the panel is being shown.
TEST_F(SettlementContentsTest, TheDefeatAdviceListsTheShownRowsInTableOrder) {
    auto panel = Quiet(BattleResult::LOSE);
    std::vector<std::string> titles;
    for (int i = 0; i < ChildCount(panel->failItemCon); ++i) {
        auto item = HotGameObjectExt::GetHotComponent<BattleFailItemCtrl>(panel->failItemCon->transform().child(i).owner());
        ASSERT_NE(item, nullptr);
        // Joining title and command lets one comparison check the text, the target and the order
        // of the rows.
        titles.push_back(item->Title->text + ":" + item->commond);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Train:CardsInfoScene", "Draw:Divination"}));
    EXPECT_TRUE(panel->FailurePanel->active_self());
}

// The first row is the card advice, which leads to CardsInfoScene. That view needs a hero in the
// current deck, so the click ends in a warning instead.
TEST_F(SettlementContentsTest, TheCardAdviceWithAnEmptyDeckWarnsAndStays) {
    auto panel = Quiet(BattleResult::LOSE);
    ASSERT_GE(ChildCount(panel->failItemCon), 1);
    auto item = HotGameObjectExt::GetHotComponent<BattleFailItemCtrl>(panel->failItemCon->transform().child(0).owner());
    // The deck is emptied after the row was made, so the check has to happen at the click and not
    // when the list is filled.
    CardGroupManager::inst().GetCurrentPreset()->Heros.clear();
    item->OnClickTurnScene();
    // A frame passes before the check, so a view change put off until then would be noticed too.
    frame();
    EXPECT_TRUE(log->has(LogLevel::Warning, "the current deck has no hero"));
    EXPECT_EQ(UIRoot::model()->cmd, EndlessCaveSceneCtrl::Command) << "no view change";
}

// The domain row is made directly, because it is not among the rows that the defeat list shows in
// this setup.
TEST_F(SettlementContentsTest, TheDomainAdviceBeforeTheDomainStartedToastsAndStays) {
    auto panel = Quiet(BattleResult::LOSE);
    auto domains = std::make_shared<DomainModule>();
    Modules::Add(DomainModule::Command, domains);
    auto item = BattleFailItemCtrl::show(panel->failItemCon.get(), "Land", "icon_land", "Domain");
    ASSERT_NE(item, nullptr);
    // The log keeps earlier messages, so the toasts are counted from here on.
    const int before = log->count(LogLevel::Info, HotBehaviour::LANG(875));
    struct Case {
        std::optional<int64_t> start;
        bool stays;
    };
    // Two states mean not started: no data at all, and data whose start time is 0. Each gives one
    // toast, which makes the count before + 2 after the loop.
    for (const Case c : {Case{std::nullopt, true}, Case{0, true}}) {
        if (c.start) domains->data = DomainRewardData{*c.start};
        item->OnClickTurnScene();
        frame();
        EXPECT_EQ(UIRoot::model()->cmd, EndlessCaveSceneCtrl::Command) << "no view change";
    }
    EXPECT_EQ(log->count(LogLevel::Info, HotBehaviour::LANG(875)), before + 2);
    // A started period opens the domain view.
    domains->data = DomainRewardData{1700000000};
    // With a start time other than 0 the same row changes the view within the click, so no frame
    // is needed before the command is checked, and the toast count stays put.
    item->OnClickTurnScene();
    EXPECT_EQ(log->count(LogLevel::Info, HotBehaviour::LANG(875)), before + 2);
    EXPECT_EQ(UIRoot::model()->cmd, "Domain");
}

}  // namespace
