// The endless cave's battle dialog against the real game server: the floor's
// scaling of the monsters and of the entry, the boss layout, the tile's
// awards, the start of each mode with the check request, the refusals and the
// cave's return mark.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/HotGameObjectExt.h"
#include "modes/endless_cave/EndlessCaveBattleDialog.h"
#include "modes/endless_cave/EndlessCaveTileData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResSimpleItem.h"
#include "sdk/OutsideServices.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/modes/endless_cave/cave_fixture.h"
#include "tests/support/adv_battle_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "ui/alerts/ClickTips.h"

namespace {

using namespace battle_setup_testing;
using testing_support::Cells;
namespace cave_cmd = endless_cave_commands;

// Opens the battle dialog on a tile of the cave module's current floor, answers its requests, and
// checks what it shows and where a start leads. The fixture writes the templates, sets standing
// answers and loads floor 12 first, because both the tile's floor number and the scaling are taken
// from the module. Open returns once the dialog exists, while OpenShown also waits for the enemy
// deck that follows the detail answer. The start tests then answer the check command, click, and
// pump until a battle runs or the mask closes. Loops over cases reset the return mark, and where
// needed the team and battle, by hand.
constexpr const char* kDetail = NpcBattleDialog::kDetailCommand;
constexpr const char* kCheck = NpcBattleDialog::kCheckCommand;

// Adds the cave's tables, its choice battles and a loaded floor to the battle set-up, so that a
// test can name a dialog by choice id, boss flag and mode.
class EndlessCaveBattleDialogTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        testing_support::adv_battle_templates::WriteTemplates(store());
        testing_support::WriteAwardTemplates(store());
        testing_support::WriteCardScreenTemplates(store());
        testing_support::award_templates::WriteFile(store() / "BuildOut/SpriteAtlas/UIBattleAtlas.spriteatlas",
                                                    R"({"any_name": true})");
        UtilResManager::InitResManager();
        // The set-up's campsite registered the module.
        cave = Modules::Get<EndlessCaveModule>();
        // This answer stands until another reply replaces it, so a loop can open the dialog
        // repeatedly without queuing more. An empty object is enough for the enemy deck, since the
        // monsters come from the configured battle and not from the detail.
        peer.reply(kDetail, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1"), Profile("t1")}}}));
        LoadFloor(12);
    }
    // Takes the cave's own tables with two changes, the boss award and the choice battles, and
    // hands over the ones the battle set-up does not supply in its own way. The ordinary battle
    // award is left as the cave fixture has it.
    std::vector<ConfigTable> ExtraTables() override {
        cave_testing::CaveTables cave;
        // The boss's battle award: gold and wood, both common resources.
        for (auto& row : cave.difficulty)
            for (auto& [key, value] : row)
                if (key == "bossBattleAward") value = "5,2,7,5,3,8";
        // The choice battles fight the set-up's battles: B1 has the boss m2, N1 none.
        cave.battles = {ChoiceBattle("c1", "B1"), ChoiceBattle("c2", "N1"), ChoiceBattle("c3", "W2"),
                        ChoiceBattle("L0", "N1"), ChoiceBattle("L1", "N1"), ChoiceBattle("L2", "N1")};
        std::vector<ConfigTable> tables;
        // Leaving out t_adv_battle_info makes the battle ids above resolve against the set-up's
        // battle rows, N1 and W2 from ExtraBattleRows among them, and not against the cave
        // fixture's rows.
        for (auto& table : cave.Tables())
            if (table.name != "t_adv_battle_info" && table.name != "t_config" &&
                table.name != "t_resourece_info") tables.push_back(std::move(table));
        // Mode 8 alone gets a rule text here. The rule test depends on that: the duel finds this
        // row, while a dialog opened without a mode finds none.
        tables.push_back(ConfigTable{"t_battle_mode_config", {"id", "mode", "rule"}, {{"1", "8", "三局两胜"}}});
        return tables;
    }
    // N1 holds two ordinary monsters, which is why a scaled deck is expected as two equal cards.
    // W2 puts the boss m2 last, at index 2, so the layout test can tell a boss found by its row
    // from one assumed to be first.
    std::vector<Cells> ExtraBattleRows() override {
        return {testing_support::BattleInfoRow("N1", "m1;m1", "1;2", {{"event_id", ""}}),
                testing_support::BattleInfoRow("W2", "m1;m1;m2", "1;2;3", {{"event_id", ""}})};
    }
    // Keeps the choice id apart from the battle id, so a request that carried the wrong one would
    // show: a tile with staticId c2 must ask the server about N1.
    static Cells ChoiceBattle(const std::string& id, const std::string& battle) {
        Cells row = cave_testing::Battle(id);
        for (auto& [key, value] : row)
            if (key == "battleId") value = battle;
        return row;
    }
    // Brings the module to the given floor through its normal request. The asserts end this helper
    // only, not the test that calls it, so a caller that depends on the floor has to check it
    // again, as the campsite test does through the missing difficulty row.
    void LoadFloor(int floor) {
        peer.reply_once(cave_cmd::kGetPlayerEndlessCaveData,
                        Rule(Rule::Kind::Now, "", cave_testing::Reply(cave_testing::Block(floor))));
        // Three outcomes are kept apart: empty means no answer yet, true the success callback and
        // false the failure callback. A plain bool could not tell a failure from a wait that ran
        // out.
        std::optional<bool> done;
        cave->GetPlayerEndlessCaveData([&] { done = true; }, false, [&] { done = false; });
        ASSERT_TRUE(pump_until([&] { return done.has_value(); }));
        std::string logged;
        for (const auto& e : log->entries()) logged += e.text + "\n";
        ASSERT_TRUE(*done) << logged;
        ASSERT_EQ(cave->CurFloorNum(), floor);
    }
    // The floor number is read from the module at the moment of the call, so LoadFloor has to come
    // first. The checks are EXPECT because a function that returns a value cannot use ASSERT;
    // callers test the pointer themselves.
    std::shared_ptr<EndlessCaveBattleDialog> Open(const std::string& choice, bool boss, const std::string& mode = "") {
        auto tile = std::make_shared<EndlessCaveBattleTileData>(
            eng::Json{{"type", 3}, {"tileId", 4}, {"staticId", choice}, {"isVisible", true}, {"isExcavated", true},
                      {"isDisabled", false}, {"clumpId", "7000100"}},
            cave->CurFloorNum(), boss);
        auto dialog = EndlessCaveBattleDialog::Show(tile, "t5", mode);
        EXPECT_TRUE(dialog);
        // Attached after Show has returned, so whatever the dialog reports while it is being
        // opened does not reach the list.
        if (dialog) dialog->behaviour = [this](const std::string& what) { heard.push_back(what); };
        return dialog;
    }
    // The deck is filled after Show returns, so a test that reads cards, costs or awards must wait
    // for it. On a timeout the dialog is still returned, with the failure recorded.
    std::shared_ptr<EndlessCaveBattleDialog> OpenShown(const std::string& choice, bool boss,
                                                       const std::string& mode = "") {
        auto dialog = Open(choice, boss, mode);
        EXPECT_TRUE(dialog && pump_until([&] { return dialog->enemyDeck != nullptr; }));
        return dialog;
    }
    // Lists direct children in sibling order, so the size counts the cards placed under an anchor
    // and not the parts inside each card.
    static std::vector<eng::Transform*> Children(const eng::Ref<eng::SceneObject>& go) {
        std::vector<eng::Transform*> out;
        for (int i = 0; i < go->transform().child_count(); ++i) out.push_back(&go->transform().child(i));
        return out;
    }
    // The enemy cards of the battle entered: "level/star/rarity" each.
    static std::vector<std::string> EnemyCards() {
        std::vector<std::string> out;
        const auto& groups = Battle::current()->data.dicBattleCards;
        for (const auto& pid : groups.Keys()) {
            // Every group but the player's own counts as the enemy. A teammate's group stored
            // under another id would therefore lengthen the list and fail the comparison with two
            // monsters.
            if (pid == "p1") continue;
            for (const auto& hero : (*groups.Find(pid))->Heros)
                out.push_back(std::to_string(hero->card_level) + "/" + std::to_string(hero->card_star) + "/" +
                              std::to_string(hero->EquipRarity));
        }
        return out;
    }
    // Shapes the team for the co-operative cases by editing the data after joining, with the
    // player expected at the front of the member list and the mate at the back.
    void JoinTeamAs(const std::string& mate, bool lead, bool full) {
        JoinTeam(mate);
        auto& data = *TeamManager::Instance().CurrenTeamCtrl()->TeamData();
        // The leader is chosen before the list is shortened, because the last member's id is still
        // needed here when the player is not to lead.
        data.TeamLeaderPlayerId = lead ? data.MemberList.front()->Pid : data.MemberList.back()->Pid;
        if (!full) data.MemberList.pop_back();
    }

    // The registered module itself, shared with the dialog, so changing its floor or its return
    // mark here changes what the dialog sees.
    std::shared_ptr<EndlessCaveModule> cave;
    // What the dialogs opened through Open have reported, in order; it runs on across dialogs
    // until a test clears it.
    std::vector<std::string> heard;
};

// Both cases fight the same battle N1 on the same floor, so the tile's boss flag is the sole cause
// of the different numbers.
TEST_F(EndlessCaveBattleDialogTest, TheFloorScalesEveryMonsterByTheTilesKindOfColumns) {
    struct Case {
        const char* name;
        const char* choice;
        bool boss;
        std::string card;  // level/star/rarity of every monster card
    };
    // Floor 12 takes the difficulty row of floor 10: common 5 x 12, star 2,
    // rarity 1; boss 8 x 12, star 3, rarity 2.
    for (const Case& c : {Case{"ordinary", "c2", false, "60/2/1"}, Case{"boss", "c2", true, "96/3/2"}}) {
        SCOPED_TRACE(c.name);
        auto d = OpenShown(c.choice, c.boss);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->additionConfig.dump(), c.boss ? R"({"cardLevel":96,"cardStar":3,"equipRarity":2})"
                                                   : R"({"cardLevel":60,"cardStar":2,"equipRarity":1})");
        ASSERT_EQ(d->enemyDeck->Heros.size(), 2u);
        for (const auto& hero : d->enemyDeck->Heros)
            EXPECT_EQ(std::to_string(hero->card_level) + "/" + std::to_string(hero->card_star) + "/" +
                          std::to_string(hero->EquipRarity),
                      c.card);
        EXPECT_EQ(d->TxtTitle->text, "Bandits");
        // The choice id c2 has been turned into its battle id before the request is sent.
        EXPECT_EQ(peer.requests_for(kDetail).back()["data"].dump(), R"({"battleId":"N1","playerLevel":9})");
        EXPECT_EQ(BaseBattleDialog::Shown(), d);
        d->OnClickClose();
        EXPECT_EQ(heard.back(), "Close");
    }
}

TEST_F(EndlessCaveBattleDialogTest, AFloorWithoutADifficultyRowLeavesTheMonstersUnscaled) {
    // The tile is made by hand with floor 12 while the module is about to stand at floor 0. That
    // the monsters stay unscaled shows the scaling follows the module's current floor and not the
    // number held by the tile.
    auto tile = std::make_shared<EndlessCaveBattleTileData>(
        eng::Json{{"type", 3}, {"tileId", 4}, {"staticId", "c2"}, {"isVisible", true}, {"isExcavated", true},
                  {"isDisabled", false}, {"clumpId", "7000100"}},
        12, false);
    LoadFloor(0);  // the campsite has no difficulty row
    ASSERT_EQ(cave->CurFloorDifficultyConfig(), nullptr);
    // Cleared after loading, so the error looked for below can only come from opening the dialog.
    log->clear();
    auto d = EndlessCaveBattleDialog::Show(tile, "t5", "");
    ASSERT_TRUE(d);
    ASSERT_TRUE(pump_until([&] { return d->enemyDeck != nullptr; }));
    EXPECT_TRUE(d->additionConfig.empty());
    EXPECT_TRUE(log->has(LogLevel::Error, "not scaled"));
    for (const auto& hero : d->enemyDeck->Heros) EXPECT_EQ(hero->card_level, 3) << "the configured level";
}

TEST_F(EndlessCaveBattleDialogTest, OnlyAMonsterRowWithTheBossFlagStandsApart) {
    struct Case {
        const char* name;
        const char* choice;
        bool bossTile;
        size_t strip;
        // Position of the boss in the configured monster list, or -1 for none. A boss leaves the
        // strip: W2 has three monsters, so two stay in the strip and one goes to the boss anchor.
        int bossIndex;
        // x is the expected position itself, while dy is the shift from where the scroll stood
        // before the layout.
        float x, dy;
    };
    // N1 has no boss row even on the boss tile; W2's boss m2 is its third card.
    const std::vector<Case> cases{{"boss tile, no boss row", "c2", true, 2, -1, -45, 0},
                                  {"boss at index 2", "c3", false, 2, 2, 108, -8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Open and not OpenShown, because the scroll's starting position has to be read before the
        // deck arrives and the layout moves it.
        auto d = Open(c.choice, c.bossTile);
        ASSERT_TRUE(d);
        const eng::Vec3 before = d->Scroll->transform().local_position();
        ASSERT_TRUE(pump_until([&] { return d->enemyDeck != nullptr; }));
        EXPECT_EQ(d->isHaveBoss, c.bossIndex >= 0);
        EXPECT_EQ(d->bossIndex, c.bossIndex);
        const auto strip = Children(d->EnemyCardGroupAnchor);
        ASSERT_EQ(strip.size(), c.strip);
        for (eng::Transform* item : strip) EXPECT_EQ(item->local_scale(), (eng::Vec3{0.9f, 0.9f, 0.9f}));
        const auto boss = Children(d->bossAnchor);
        ASSERT_EQ(boss.size(), c.bossIndex >= 0 ? 1u : 0u);
        EXPECT_EQ(d->BossTip->active_self(), c.bossIndex >= 0);
        if (!boss.empty()) {
            EXPECT_EQ(boss[0]->local_position(), (eng::Vec3{0, -29, 0}));
            EXPECT_TRUE(boss[0]->find("GO_boss")->owner().active_self());
        }
        const eng::Vec3 scroll = d->Scroll->transform().local_position();
        EXPECT_EQ(scroll.x, c.x);
        EXPECT_EQ(scroll.y, before.y + c.dy);
        EXPECT_EQ(scroll.z, before.z);
        d->OnClickClose();
    }
}

// Resource records as the detail answer carries them: (type, id, count).
eng::Json Preview(int type, int id, int count) {
    const std::string t = std::to_string(type), i = std::to_string(id);
    eng::Json dynamicData = eng::Json::object(), staticData = eng::Json::object();
    // Both halves are keyed by type and then id as strings, with the count in the dynamic half and
    // the description in the static one. Preview(5, 5, 4) puts r_num 4 under "5", "5", which the
    // dialog shows as 5x4.
    dynamicData[t][i] = {{"r_num", count}};
    staticData[t][i] = {{"r_type", t}, {"r_id", id}, {"name", "res" + i}, {"desc", "d"}, {"img", "big;small"},
                        {"params", ""}, {"forward", "7"}, {"rarity", 1}};
    return {{"previewResource", {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
}

TEST_F(EndlessCaveBattleDialogTest, TheCostComesFromTheDetailAndTheAwardsFromTheTile) {
    // Common resources are drawn with a different item class from the others, so two readers are
    // needed, and an award drawn with the wrong class is missed by one and caught by the other.
    auto commons = [](const eng::Ref<eng::SceneObject>& anchor) {
        std::vector<std::string> out;
        for (const auto& item : HotGameObjectExt::GetHotComponentsInChildren<CommonSimpleResItem>(*anchor, true))
            out.push_back(std::to_string(item->_awardData->ResId) + "x" + std::to_string(item->_awardData->Count));
        return out;
    };
    auto items = [](const eng::Ref<eng::SceneObject>& anchor) {
        std::vector<std::string> out;
        for (const auto& item : HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*anchor, true))
            out.push_back(std::to_string(item->data()->ResId) + "x" + std::to_string(item->data()->Count));
        return out;
    };
    // The detail's own awards are not the cave's: the floor's "5,2,7" for an
    // ordinary tile and "5,2,7,5,3,8" for the boss are, all common.
    peer.reply(kDetail, Rule(Rule::Kind::Now, "",
                             eng::Json{{"costRes", Preview(5, 5, 4)}, {"certainAwardRes", Preview(7, 3, 1)}}));
    // The award text is read in threes of type, id and count: "5,2,7" becomes 2x7. The detail
    // offers 3x1 as a certain award, and its absence shows that the tile's award is used.
    auto ordinary = OpenShown("c1", false);
    EXPECT_EQ(items(ordinary->CostResAnchor), std::vector<std::string>{"5x4"});
    EXPECT_TRUE(items(ordinary->CertainAwardAnchor).empty()) << "not the detail's book";
    EXPECT_EQ(commons(ordinary->CommonAwardAnchor), std::vector<std::string>{"2x7"});
    EXPECT_TRUE(ordinary->CertainAwardDragPanelScrollCtrl->active_self());
    ordinary->OnClickClose();

    // Replaces the earlier answer, so the boss dialog gets no cost at all. The award "5,2,7,5,3,8"
    // still gives 2x7 and 3x8, independent of the detail.
    peer.reply(kDetail, Rule(Rule::Kind::Now, "", eng::Json::object()));
    log->clear();
    auto boss = OpenShown("c1", true);
    EXPECT_TRUE(items(boss->CostResAnchor).empty());
    EXPECT_TRUE(log->has(LogLevel::Warning, "costRes")) << "no cost in the answer is told";
    EXPECT_EQ(commons(boss->CommonAwardAnchor), (std::vector<std::string>{"2x7", "3x8"}));
    EXPECT_TRUE(items(boss->CertainAwardAnchor).empty());
}

TEST_F(EndlessCaveBattleDialogTest, TheStartTakesTheEntryOfItsModeWithTheFloorsScaling) {
    // mode is what the dialog is opened with, and entered is the mode of the battle that results.
    // They part when a co-operative start lacks a full team led by the player and falls back to an
    // adventure battle.
    struct Case {
        const char* name;
        std::string mode;
        std::function<void()> team;
        BattleMode entered;
        const char* sprite;
        bool tip;
    };
    const std::vector<Case> cases{
        {"row's mode", "", [] {}, BattleMode::Adventure, "fight_button_kz", false},
        {"duel", "8", [] {}, BattleMode::PK, "fight_button_kz_1", false},
        {"best of five", "10", [] { CardGroupManager::inst().GetCurrentPreset()->Pcids.assign(5, "c"); },
         BattleMode::BO5, "fight_button_kz_2", false},
        {"co-operative, full and led", "9", [this] { JoinTeamAs("t1", true, true); }, BattleMode::Cooperate,
         "fight_button_kz", true},
        {"co-operative alone", "9", [] {}, BattleMode::Adventure, "fight_button_kz", true},
        {"co-operative, not full", "9", [this] { JoinTeamAs("t1", true, false); }, BattleMode::Adventure,
         "fight_button_kz", true},
        {"co-operative, not the leader", "9", [this] { JoinTeamAs("t1", false, true); }, BattleMode::Adventure,
         "fight_button_kz", true},
        {"world boss", "11", [] {}, BattleMode::WorldBoss, "fight_button_kz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without leaving the previous case's battle, the wait for a current battle further down
        // would succeed at once on the old one.
        Leave();
        testing_support::DropTeam();
        // The best-of-five case stretches the preset to five cards, so it is put back to two
        // before each case's own team step.
        CardGroupManager::inst().GetCurrentPreset()->Pcids = {"c1", "c2"};
        c.team();
        heard.clear();
        cave->isBackFromBattle = false;
        auto d = OpenShown("c2", false, c.mode);
        ASSERT_TRUE(d);
        ASSERT_TRUE(d->StartBattleBtnIcon->sprite);
        EXPECT_EQ(d->StartBattleBtnIcon->sprite->name(), c.sprite);
        // The tip goes with mode 9 itself, whatever the state of the team.
        EXPECT_EQ(d->txtTip->owner().active_self(), c.tip);
        EXPECT_FALSE(d->SelectGroupBtn->active_self());
        peer.reply(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}));
        d->OnClickBattle();
        EXPECT_FALSE(cave->isBackFromBattle) << "not before the server allows the battle";
        EXPECT_EQ(OpenMasks(), 1u);
        EXPECT_EQ(heard, std::vector<std::string>{"Enter"});
        ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
        EXPECT_TRUE(cave->isBackFromBattle);
        EXPECT_EQ(peer.requests_for(kCheck).back()["data"].dump(), R"({"battleId":"N1"})");
        EXPECT_EQ(Battle::current()->data.battleMode, c.entered);
        EXPECT_EQ(Battle::current()->data.battleId, "N1");
        const std::vector<std::string> scaled(2, "60/2/1");
        // N1's monsters are the same here, so only the missing scaling can make the list differ
        // from two cards of 60/2/1.
        if (c.entered == BattleMode::WorldBoss) {
            EXPECT_NE(EnemyCards(), scaled) << "the world boss is fought unscaled";
        } else {
            EXPECT_EQ(EnemyCards(), scaled);
        }
        EXPECT_EQ(OpenMasks(), 0u);
        // Indexed by mode number, with 2 standing in for an empty mode. Tracking names the mode
        // asked for: a co-operative start that falls back to adventure is still expected as
        // "Cooperate".
        const char* names[] = {"", "", "Adventure", "", "", "", "", "", "PK", "Cooperate", "BO5", "WorldBoss"};
        const int mode = c.mode.empty() ? 2 : std::stoi(c.mode);
        EXPECT_EQ(outside::Outside().analytics.lastArgs("Track"),
                  (eng::Json{{"event", "click_battle"}, {"properties", {{"battleMode", names[mode]}}}}));
    }
}

// A start that never became a battle leaves the next cave entry a plain one.
TEST_F(EndlessCaveBattleDialogTest, ARefusedOrFailedStartClosesTheMaskAndLeavesTheReturnUnmarked) {
    // An empty toast means the error must stay silent; the test then counts "NOT_NOW" and expects
    // no increase.
    struct Case {
        const char* name;
        std::string mode;
        Rule answer;
        std::string toast;
    };
    const std::vector<Case> cases{
        {"state 0", "", Rule(Rule::Kind::Now, "", eng::Json{{"state", "0"}}), HotBehaviour::LANG(132)},
        {"state no number", "", Rule(Rule::Kind::Now, "", eng::Json{{"state", "x"}}), HotBehaviour::LANG(132)},
        {"error, ordinary", "", Rule(Rule::Kind::Now, "NOT_NOW"), ""},
        {"error, co-operative", "9", Rule(Rule::Kind::Now, "NOT_NOW"), ""},
        {"error, duel", "8", Rule(Rule::Kind::Now, "NOT_NOW"), "NOT_NOW"},
        {"error, best of five", "10", Rule(Rule::Kind::Now, "NOT_NOW"), "NOT_NOW"},
        {"error, world boss", "11", Rule(Rule::Kind::Now, "NOT_NOW"), "NOT_NOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        cave->isBackFromBattle = false;
        auto d = OpenShown("c2", false, c.mode);
        ASSERT_TRUE(d);
        peer.reply(kCheck, c.answer);
        // Counted before the click and compared as a difference, because several cases share the
        // same text and earlier toasts may still be counted.
        const int toasts = Toasts(c.toast.empty() ? "NOT_NOW" : c.toast);
        d->OnClickBattle();
        ASSERT_TRUE(pump_until([&] { return OpenMasks() == 0; }));
        // The condition is never true, so this simply runs 0.3 seconds more and gives a late
        // battle or toast the chance to appear before the checks that there is none.
        pump_until([] { return false; }, 0.3);
        EXPECT_EQ(Battle::current(), nullptr);
        EXPECT_FALSE(cave->isBackFromBattle) << "no battle ran";
        EXPECT_EQ(Toasts(c.toast.empty() ? "NOT_NOW" : c.toast), toasts + (c.toast.empty() ? 0 : 1));
        ASSERT_TRUE(d->gameObject) << "the dialog stays";
        d->OnClickClose();
        // Waits until the dialog is really gone, so the next case does not open over one that is
        // still closing.
        ASSERT_TRUE(pump_until([&] { return !d->gameObject; }));
    }
}

TEST_F(EndlessCaveBattleDialogTest, RulesComeFromTheModesRow) {
    auto duel = OpenShown("c2", false, "8");
    duel->OnClickRule();
    auto rule =
        HotGameObjectExt::GetHotComponentInChildren<CommonRuleDialog>(UIRootCtrl::DefaultPanel()->owner(), true);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->RuleContentText->text, "三局两胜");
    rule->OnClickClose();
    auto plain = OpenShown("c2", false);
    // With no mode given there is no rule row to show, and a toast takes the dialog's place; the
    // count before the click separates it from earlier ones.
    const int toasts = Toasts(HotBehaviour::LANG(120));
    plain->OnClickRule();
    EXPECT_EQ(Toasts(HotBehaviour::LANG(120)), toasts + 1);
}

}  // namespace
