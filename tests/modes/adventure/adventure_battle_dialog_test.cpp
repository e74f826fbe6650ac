// The adventure battle dialog against the real game server: opened through
// BaseBattleDialog::Show, its captions and detail request, the boss layout,
// the start routine of each mode and team (mask, unlock check, "Enter", the
// check request, then the entry), the refusals, the rules and the close.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseBattleDialog.h"
#include "battle/WorldBossBattleDialog.h"
#include "cards/screens/CardDetailInfoDialogCtrl.h"
#include "engine/ui/layout_group.h"
#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "modes/adventure/AdventureBattleDialog.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResSimpleItem.h"
#include "player/ResourceData.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"
#include "sdk/OutsideServices.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/adv_battle_templates.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/bindings/generated/Adventure.h"

namespace {

using namespace battle_setup_testing;
using testing_support::Cells;

constexpr const char* kDetail = AdventureBattleDialog::kDetailCommand;
constexpr const char* kCheck = AdventureBattleDialog::kCheckCommand;

// Runs the dialog against a scripted peer: a test sets the reply for a command, opens the dialog
// and pumps until the answer has taken effect. What the dialog reports to its opener is collected
// in heard.
class AdventureBattleDialogTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        testing_support::adv_battle_templates::WriteTemplates(store());
        // By default the detail is an empty object, so a test that does not care about awards
        // still gets a successful answer.
        peer.reply(kDetail, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // Both profiles are always in the reply because a co-operative start asks for p1 and t1
        // together.
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1"), Profile("t1")}}}));
    }
    // N1 has no boss, W11 carries mode 11 in its own row, and W2 begins with a boss and ends with
    // a second one.
    std::vector<Cells> ExtraBattleRows() override {
        return {testing_support::BattleInfoRow("N1", "m1", "1", {{"event_id", ""}}),
                testing_support::BattleInfoRow("W11", "m2", "1", {{"event_id", ""}, {"battleMode", "11"}}),
                testing_support::BattleInfoRow("W2", "m2;m1;m3", "1;2;3", {{"event_id", ""}})};
    }
    std::vector<Cells> ExtraMonsterRows() override {
        return {testing_support::BattleMonsterRow("m3", {{"boss", "1"}})};
    }
    // Only mode 8 has a rule row, which leaves the other modes to show what happens without one.
    // The award table has no rows but must exist to be queried.
    std::vector<ConfigTable> ExtraTables() override {
        return {ConfigTable{"t_battle_mode_config", {"id", "mode", "rule"}, {{"1", "8", "三局两胜"}}},
                ConfigTable{"t_world_boss_config", {"id", "introduction", "times"}, {{"1", "boss", "3"}}},
                ConfigTable{"t_world_boss_award", {"id", "damage", "award", "res_icon", "res_rarity"}, {}}};
    }

    // An empty mode leaves the choice to the battle's row. The cast is checked first, so the hook
    // is set only on a dialog that really is of this class.
    std::shared_ptr<AdventureBattleDialog> Open(const std::string& battleId, const std::string& mode = "") {
        auto dialog = std::dynamic_pointer_cast<AdventureBattleDialog>(BaseBattleDialog::Show(battleId, "t5", mode));
        EXPECT_TRUE(dialog);
        if (dialog) dialog->behaviour = [this](const std::string& what) { heard.push_back(what); };
        return dialog;
    }
    // Opens and waits for the detail answer.
    std::shared_ptr<AdventureBattleDialog> OpenShown(const std::string& battleId, const std::string& mode = "") {
        // Tests open several dialogs in a row, so the wait below compares with the number of
        // earlier requests; without it an old request would end the wait at once.
        const size_t before = peer.requests_for(kDetail).size();
        auto dialog = Open(battleId, mode);
        EXPECT_TRUE(pump_until([&] { return peer.requests_for(kDetail).size() > before; }));
        // The detail request holds a mask too. When no mask is left the answer has been handled,
        // and a later mask count belongs to the test's own click.
        EXPECT_TRUE(pump_until([] { return OpenMasks() == 0; }));
        return dialog;
    }
    static std::vector<eng::Transform*> Children(const eng::Ref<eng::SceneObject>& go) {
        std::vector<eng::Transform*> out;
        for (int i = 0; i < go->transform().child_count(); ++i) out.push_back(&go->transform().child(i));
        return out;
    }
    // Returns the hero pointer itself, so callers can check that the item shows the same object as
    // the deck and not an equal one.
    static std::shared_ptr<CardHeroModel> item_card(eng::Transform* item) {
        return UIWrapper::UIWrapper_AdvBattleCardItem::BindValue(item->owner())->card->hero;
    }
    // With lead set the front member becomes the leader, otherwise the last one. The leader is
    // chosen before the list is shortened, because the shortening removes the last member.
    void JoinTeamAs(const std::string& mate, bool lead, bool full) {
        JoinTeam(mate);
        auto& data = *TeamManager::Instance().CurrenTeamCtrl()->TeamData();
        data.TeamLeaderPlayerId = lead ? data.MemberList.front()->Pid : data.MemberList.back()->Pid;
        if (!full) data.MemberList.pop_back();
    }

    // Events the dialog reported, in order, such as "Enter" and "Close". Tests that loop over
    // cases clear it themselves.
    std::vector<std::string> heard;
};

TEST_F(AdventureBattleDialogTest, OpensWithTheModesCaptionAndAsksForTheDetail) {
    struct Case {
        std::string mode;
        int caption;
        bool tip;
    };
    // Only 8 and 10 take caption 117, and only 9 shows the tip. An empty mode behaves like 2, the
    // mode in B1's row.
    const std::vector<Case> cases{{"", 118, false}, {"8", 117, false}, {"10", 117, false}, {"9", 118, true},
                                  {"4", 118, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mode '" + c.mode + "'");
        auto d = OpenShown("B1", c.mode);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->transform->parent(), UIRootCtrl::DefaultPanel());
        EXPECT_EQ(d->battleMode, c.mode.empty() ? 2 : std::stoi(c.mode)) << "no mode: the row's";
        EXPECT_EQ(d->battleId, "B1");
        EXPECT_EQ(d->tileId, "t5");
        EXPECT_EQ(d->TxtTitle->text, "Bandits");
        EXPECT_EQ(d->StartBattleText->text, HotBehaviour::LANG(c.caption));
        EXPECT_EQ(d->txtTip->owner().active_self(), c.tip);
        EXPECT_FALSE(d->SelectGroupBtn->active_self());
        EXPECT_FALSE(d->HeadIcon->owner().active_self());
        // The request carries the battle and the player's level but not the mode, so it is the
        // same text for every case.
        EXPECT_EQ(peer.requests_for(kDetail).back()["data"].dump(), R"({"battleId":"B1","playerLevel":9})");
        EXPECT_EQ(BaseBattleDialog::Shown(), d);
        d->OnClickClose();
    }
}

TEST_F(AdventureBattleDialogTest, OnlyTheFirstBossInDeckOrderStandsApart) {
    struct Case {
        const char* battle;
        size_t grid;  // cards in the grid
        bool boss;
        float x, dy;
        int bossIndex;
    };
    // B1 is m1 then the boss m2; W2 is the boss m2, m1, then the second boss m3.
    const std::vector<Case> cases{
        {"B1", 1, true, 150, 99, 1}, {"N1", 1, false, -53, 90, -1}, {"W2", 2, true, 150, 99, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.battle);
        // Open is used instead of OpenShown, because the scroll position has to be read before the
        // answer moves it.
        auto d = Open(c.battle);
        ASSERT_TRUE(d);
        const eng::Vec3 scrollBefore = d->Scroll->transform().local_position();
        // The deck is set only when the detail has been handled, so it serves as the sign that the
        // layout is done.
        ASSERT_TRUE(pump_until([&] { return d->enemyDeck != nullptr; }));
        EXPECT_EQ(d->isHaveBoss, c.boss);
        EXPECT_EQ(d->HeroBG->active_self(), c.boss);
        EXPECT_EQ(d->BossTip->active_self(), c.boss);
        const auto grid = Children(d->EnemyCardGroupAnchor);
        ASSERT_EQ(grid.size(), c.grid);
        // In W2 the second boss, m3, lies in this grid too and must look like an ordinary card,
        // without its boss mark.
        for (eng::Transform* item : grid) {
            EXPECT_EQ(item->local_scale(), (eng::Vec3{0.9f, 0.9f, 0.9f}));
            EXPECT_FALSE(item->find("GO_boss")->owner().active_self());
        }
        EXPECT_EQ(d->EnemyCardGroupAnchor->get<eng::GridLayoutGroup>()->spacing, (eng::Vec2{40, 0}));
        const auto boss = Children(d->bossAnchor);
        ASSERT_EQ(boss.size(), c.boss ? 1u : 0u);
        if (c.boss) {
            EXPECT_EQ(boss[0]->local_position(), (eng::Vec3{0, -29, 0}));
            EXPECT_TRUE(boss[0]->find("GO_boss")->owner().active_self());
            EXPECT_EQ(d->bossIndex, c.bossIndex);
            // bossIndex counts in the whole deck, not in the grid: for B1 it is 1 although the
            // grid holds a single card.
            EXPECT_EQ(item_card(boss[0]), d->enemyDeck->Heros[static_cast<size_t>(c.bossIndex)]);
            EXPECT_EQ(d->BossTip->transform().sibling_index(), 0);
        }
        const eng::Vec3 scroll = d->Scroll->transform().local_position();
        EXPECT_EQ(scroll.x, c.x);
        // The height is a shift from where the template put the scroll, 99 with a boss and 90
        // without, while x is set outright.
        EXPECT_EQ(scroll.y, scrollBefore.y + c.dy);
        EXPECT_EQ(scroll.z, scrollBefore.z);
        d->OnClickClose();
        // The condition never holds, so this simply runs half a second and lets the closed dialog
        // go before the next case.
        pump_until([] { return false; }, 0.5);
    }
}

// Resource records as the detail answer carries them: (type, id, count).
eng::Json Preview(std::initializer_list<std::tuple<int, int, int>> leaves) {
    // The same type and id index two objects: one holds the count, the other the description. (5,
    // 2, 100) puts r_num 100 under "5" then "2" in the first and the name res2 in the same place
    // in the second.
    eng::Json dynamicData = eng::Json::object(), staticData = eng::Json::object();
    for (const auto& [type, id, count] : leaves) {
        const std::string t = std::to_string(type), i = std::to_string(id);
        dynamicData[t][i] = {{"r_num", count}};
        staticData[t][i] = {{"r_type", t}, {"r_id", id}, {"name", "res" + i}, {"desc", "d"}, {"img", "big;small"},
                            {"params", ""}, {"forward", "7"}, {"rarity", 1}};
    }
    return {{"previewResource", {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
}

TEST_F(AdventureBattleDialogTest, CommonAwardsGoToTheirOwnRowAndOutOfTheLists) {
    testing_support::WriteAwardTemplates(store());
    testing_support::WriteCardScreenTemplates(store());
    // Comes after the templates are written and before the dialog opens.
    UtilResManager::InitResManager();
    // Gold (5, 2) is common, the book (7, 3) and the action points (5, 5) are not.
    peer.reply(kDetail, Rule(Rule::Kind::Now, "",
                             eng::Json{{"costRes", Preview({{5, 5, 4}})},
                                       {"certainAwardRes", Preview({{5, 2, 100}, {7, 3, 1}})},
                                       {"uncertainAwardRes", Preview({{5, 2, 50}})},
                                       {"battleMonsterPlayerId", "x"}}));
    auto d = Open("B1");
    ASSERT_TRUE(pump_until([&] { return d->enemyDeck != nullptr; }));
    EXPECT_TRUE(d->CertainAwardDragPanelScrollCtrl->active_self()) << "the certain list is shown";
    // Gives each item as its id, with "x" and the count when the count is not 0, so the four
    // action points read "5x4".
    auto items = [](const eng::Ref<eng::SceneObject>& anchor) {
        std::vector<std::string> out;
        for (const auto& item : HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*anchor, true))
            out.push_back(std::to_string(item->data()->ResId) + (item->data()->Count ? "x" + std::to_string(item->data()->Count) : ""));
        return out;
    };
    EXPECT_EQ(items(d->CostResAnchor), std::vector<std::string>{"5x4"});
    // The gold of the certain list is taken out and only the book remains.
    EXPECT_EQ(items(d->CertainAwardAnchor), std::vector<std::string>{"3x1"});
    EXPECT_TRUE(items(d->UnCertainAwardAnchor).empty()) << "a list of commons only leaves its row empty";
    // Gold stands in both lists and is not added up: 100 and 50 give two items in the common row.
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInChildren<CommonSimpleResItem>(*d->CommonAwardAnchor, true).size(),
              2u) << "the certain gold, then the possible gold";
}

TEST_F(AdventureBattleDialogTest, ACardClickOpensItsDetailWithTheEnemyDeck) {
    testing_support::WriteCardScreenTemplates(store());
    auto d = Open("N1");
    ASSERT_TRUE(pump_until([&] { return d->enemyDeck != nullptr; }));
    auto item = UIWrapper::UIWrapper_AdvBattleCardItem::BindValue(Children(d->EnemyCardGroupAnchor)[0]->owner());
    ASSERT_TRUE(item->card.get());
    EXPECT_EQ(item->card->hero, d->enemyDeck->Heros[0]);
    // The enemy card shows these three parts but not the country.
    EXPECT_TRUE(item->card->_isShowLv && item->card->_isShowPawnType && item->card->_isShowStart);
    EXPECT_FALSE(item->card->_isShowCountry);
    item->card->OnClick();
    auto sheets = HotGameObjectExt::GetHotComponentsInChildren<CardDetailInfoDialogCtrl>(
        UIRootCtrl::DefaultPanel()->owner(), true);
    ASSERT_EQ(sheets.size(), 1u);
    // The sheet receives the very card and deck of the dialog, not copies built for it.
    EXPECT_EQ(sheets[0]->card(), d->enemyDeck->Heros[0]);
    EXPECT_EQ(sheets[0]->deck(), d->enemyDeck);
}

TEST_F(AdventureBattleDialogTest, TheStartAsksTheServerThenTakesTheEntryOfItsModeAndTeam) {
    struct Case {
        const char* name;
        std::string mode;
        std::function<void()> team;
        BattleMode entered;
        std::string players;
    };
    // The mode alone does not decide the entry: mode 9 enters co-operative play only with a full
    // team led by the player, and in the other three cases falls back to the normal adventure.
    const std::vector<Case> cases{
        {"adventure", "", [] {}, BattleMode::Adventure, "p1"},
        {"duel", "8", [] {}, BattleMode::PK, "p1"},
        {"best of five", "10", [] { CardGroupManager::inst().GetCurrentPreset()->Pcids.assign(5, "c"); },
         BattleMode::BO5, "p1"},
        {"co-operative, full and led", "9", [this] { JoinTeamAs("t1", true, true); }, BattleMode::Cooperate,
         "p1,t1"},
        {"co-operative alone", "9", [] {}, BattleMode::Adventure, "p1"},
        {"co-operative, not full", "9", [this] { JoinTeamAs("t1", true, false); }, BattleMode::Adventure, "p1"},
        {"co-operative, not the leader", "9", [this] { JoinTeamAs("t1", false, true); }, BattleMode::Adventure,
         "p1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Battle, team and preset are put back first, since the case before may have left a
        // running battle, a team or a preset of five cards.
        Leave();
        testing_support::DropTeam();
        CardGroupManager::inst().GetCurrentPreset()->Pcids = {"c1", "c2"};
        c.team();
        // The result is dropped on purpose: the call takes out the requests made so far, so the
        // later check sees only this case's own.
        PlayerRequests();
        heard.clear();
        auto d = OpenShown("B1", c.mode);
        ASSERT_TRUE(d);
        const size_t noted = zr_calls::Noted().size();
        peer.reply(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}));
        d->OnClickBattle();
        // The reply is handled only while pumping, so the state checked here is the one between
        // the click and the answer.
        EXPECT_EQ(OpenMasks(), 1u) << "the mask is up until the answer";
        EXPECT_EQ(heard, std::vector<std::string>{"Enter"}) << "before the answer";
        EXPECT_EQ(zr_calls::Noted().size(), noted) << "the unlock check notes nothing of its own";
        // A running battle marks the end of the whole chain: the check request, its answer, the
        // player request and the entry.
        ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
        EXPECT_EQ(peer.requests_for(kCheck).back()["data"].dump(), R"({"battleId":"B1"})");
        EXPECT_EQ(PlayerRequests(), std::vector<std::string>{c.players});
        const FinishMatchData& data = Battle::current()->data;
        EXPECT_EQ(data.battleMode, c.entered);
        EXPECT_EQ(data.battleId, "B1");
        // The tile, map and test parameters are checked for the entries other than co-operative.
        if (c.entered != BattleMode::Cooperate) {
            EXPECT_EQ(data.battleParamDic["tileId"], "t5");
            EXPECT_EQ(data.battleParamDic["mapId"], "m1");
            EXPECT_EQ(data.battleParamDic["IsTest"], "0");
        }
        EXPECT_EQ(OpenMasks(), 0u);
        const int mode = c.mode.empty() ? 2 : std::stoi(c.mode);
        const char* names[] = {"", "", "Adventure", "", "", "", "", "", "PK", "Cooperate", "BO5"};
        // The tracked name follows the dialog's mode, not the battle entered: mode 9 without a
        // team enters Adventure but is still tracked as Cooperate.
        EXPECT_EQ(outside::Outside().analytics.lastArgs("Track"),
                  (eng::Json{{"event", "click_battle"}, {"properties", {{"battleMode", names[mode]}}}}));
    }
}

TEST_F(AdventureBattleDialogTest, ARefusedOrFailedStartClosesTheMaskAndKeepsTheDialog) {
    // An empty toast means that none may appear, and an empty logged means that the log is not
    // checked.
    struct Case {
        const char* name;
        std::string mode;
        Rule answer;
        std::string toast;
        std::string logged;
    };
    // Whatever cannot be read as an accepting state is a refusal: "0", "x" and a missing state all
    // give caption 119. An error from the server is always logged, but only modes 8 and 10 also
    // show it to the player.
    const std::vector<Case> cases{
        {"state 0", "", Rule(Rule::Kind::Now, "", eng::Json{{"state", "0"}}), HotBehaviour::LANG(119), ""},
        {"state not a number", "", Rule(Rule::Kind::Now, "", eng::Json{{"state", "x"}}), HotBehaviour::LANG(119),
         ""},
        {"no state", "", Rule(Rule::Kind::Now, "", eng::Json::object()), HotBehaviour::LANG(119), ""},
        {"error, normal start", "", Rule(Rule::Kind::Now, "NOT_NOW"), "", "NOT_NOW"},
        {"error, duel", "8", Rule(Rule::Kind::Now, "NOT_NOW"), "NOT_NOW", "NOT_NOW"},
        {"error, best of five", "10", Rule(Rule::Kind::Now, "NOT_NOW"), "NOT_NOW", "NOT_NOW"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        auto d = OpenShown("B1", c.mode);
        ASSERT_TRUE(d);
        peer.reply(kCheck, c.answer);
        // Toasts are compared with the count before the click, as earlier cases may have shown the
        // same text. Where no toast is expected, the error text is the one watched.
        const int toastsBefore = Toasts(c.toast.empty() ? "NOT_NOW" : c.toast);
        d->OnClickBattle();
        ASSERT_TRUE(pump_until([&] {
            return peer.requests_for(kCheck).size() > 0 && OpenMasks() == 0 && RpcClient::inst()->PendingCount() == 0;
        }));
        // Runs on a little after the answer, so that a battle or toast arriving late would still
        // be noticed.
        pump_until([] { return false; }, 0.3);
        EXPECT_EQ(Battle::current(), nullptr);
        EXPECT_EQ(heard, std::vector<std::string>{"Enter"});
        if (c.toast.empty()) {
            EXPECT_EQ(Toasts("NOT_NOW"), toastsBefore) << "no toast for the normal start";
        } else {
            EXPECT_EQ(Toasts(c.toast), toastsBefore + 1);
        }
        if (!c.logged.empty()) {
            EXPECT_TRUE(log->has(LogLevel::Error, c.logged));
        }
        ASSERT_TRUE(d->gameObject) << "the dialog stays";
        // The refusal left the dialog usable, so it still closes in the normal way, and the opener
        // hears "Close" after the earlier "Enter".
        d->OnClickClose();
        EXPECT_EQ(heard, (std::vector<std::string>{"Enter", "Close"}));
        ASSERT_TRUE(pump_until([&] { return !d->gameObject; }));
    }
}

TEST_F(AdventureBattleDialogTest, RulesComeFromTheModesRowAndCloseTellsTheOpener) {
    auto duel = OpenShown("B1", "8");
    duel->OnClickRule();
    auto rule = HotGameObjectExt::GetHotComponentInChildren<CommonRuleDialog>(
        UIRootCtrl::DefaultPanel()->owner(), true);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->RulePanleTitleText->text, HotBehaviour::LANG(121));
    // The text comes from the row of t_battle_mode_config whose mode is 8.
    EXPECT_EQ(rule->RuleContentText->text, "三局两胜");
    rule->OnClickClose();

    auto plain = OpenShown("B1");
    const int toasts = Toasts(HotBehaviour::LANG(120));
    plain->OnClickRule();
    // Without a row for the mode no sheet opens and the player gets caption 120 instead.
    EXPECT_EQ(Toasts(HotBehaviour::LANG(120)), toasts + 1) << "mode 2 has no rule row";

    plain->OnClickClose();
    // Closing the rule sheet earlier reported nothing to the opener; the one event is from this
    // dialog.
    EXPECT_EQ(heard, std::vector<std::string>{"Close"});
    ASSERT_TRUE(pump_until([&] { return !plain->gameObject; })) << "hidden, then destroyed";
}

TEST_F(AdventureBattleDialogTest, AFailedDetailLeavesTheRowsEmptyAndTheStartWorking) {
    // Replaces the fixture's empty success with an error, so the detail never arrives.
    peer.reply(kDetail, Rule(Rule::Kind::Now, "NO_DETAIL"));
    const int toasts = Toasts("NO_DETAIL");
    auto d = OpenShown("B1");
    ASSERT_TRUE(pump_until([&] { return Toasts("NO_DETAIL") == toasts + 1; }));
    EXPECT_TRUE(log->has(LogLevel::Error, "NO_DETAIL"));
    // The null deck shows that nothing of the detail was applied, and the grid stays empty with
    // it.
    EXPECT_EQ(d->enemyDeck, nullptr);
    EXPECT_TRUE(Children(d->EnemyCardGroupAnchor).empty());
    // The state is a number here and the text "1" in the test of the modes; both are accepted. The
    // start needs nothing from the detail, so it reaches the battle without a deck.
    peer.reply(kCheck, Rule(Rule::Kind::Now, "", eng::Json{{"state", 1}}));
    d->OnClickBattle();
    ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
    EXPECT_EQ(Battle::current()->data.battleMode, BattleMode::Adventure);
}

TEST_F(AdventureBattleDialogTest, ModeElevenOpensTheWorldBossDialogOfItsOwn) {
    struct Case {
        const char* battle;
        const char* mode;
    };
    // W11's row says 11; B1's says 2, and the mode text outranks it.
    for (const Case& c : {Case{"W11", ""}, Case{"B1", "11"}}) {
        SCOPED_TRACE(c.battle);
        heard.clear();
        // Taken before opening, to show afterwards that this dialog added no detail request.
        const size_t asked = peer.requests_for(kDetail).size();
        auto d = std::dynamic_pointer_cast<WorldBossBattleDialog>(BaseBattleDialog::Show(c.battle, "", c.mode));
        ASSERT_TRUE(d);
        // Set by hand because Open casts to the adventure dialog and would not accept this one.
        d->behaviour = [this](const std::string& what) { heard.push_back(what); };
        EXPECT_EQ(d->transform->parent(), UIRootCtrl::DefaultPanel());
        EXPECT_EQ(d->battleMode, 11);
        EXPECT_EQ(d->battleId, c.battle);
        EXPECT_EQ(d->TxtTitle->text, "Bandits");
        EXPECT_TRUE(d->HeadIcon->owner().active_self()) << "the boss head shows for the world boss only";
        EXPECT_EQ(BaseBattleDialog::Shown(), d);
        // Gives a request time to reach the peer; without this wait the unchanged count would
        // prove nothing.
        pump_until([] { return false; }, 0.1);
        EXPECT_EQ(peer.requests_for(kDetail).size(), asked) << "not the adventure dialog's request";
        d->OnClickClose();
        EXPECT_EQ(heard, std::vector<std::string>{"Close"});
        ASSERT_TRUE(pump_until([&] { return !d->gameObject; })) << "hidden, then destroyed";
    }
}

}  // namespace
