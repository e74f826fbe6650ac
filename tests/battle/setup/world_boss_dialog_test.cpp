// The world boss's entry dialog against the real game server: the counter
// from the server's count, the award list and its shift, the boss's skills,
// the start (mask, "Enter", the check, then the spent challenge) with its
// refusals, the rules and the close.
#include <memory>
#include <string>
#include <vector>

#include "battle/BaseBattleDialog.h"
#include "battle/WorldBossBattleDialog.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/SkillInfo.h"
#include "framework/HotGameObjectExt.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/adv_battle_templates.h"
#include "ui/alerts/ClickTips.h"

namespace {

using namespace battle_setup_testing;
using testing_support::Cells;

// Opens the dialog for battle W1 against a scripted server peer and follows what it shows, sends
// and reports. The fixture supplies the battle row, the config tables and default replies; a test
// changes a reply before the action that triggers the request. OpenShown shows the dialog, hooks
// its behaviour callback into `heard` and waits for the count request. From there the tests click
// and compare request counts, toasts, scene objects and the battle that starts.
constexpr const char* kInfo = WorldBossBattleDialog::kInfoCommand;
constexpr const char* kCheck = WorldBossBattleDialog::kCheckCommand;
constexpr const char* kChallenge = WorldBossBattleDialog::kChallengeCommand;

class WorldBossDialogTest : public BattleSetupTest {
protected:
    // Text 130 is the counter's pattern, so 2 and 3 give "2/3". Other keys come back as "L" plus
    // the key, which lets a toast such as "L131" be told apart by its number. The default replies
    // are a count of 2 and one player profile.
    void SetUp() override {
        BattleSetupTest::SetUp();
        testing_support::adv_battle_templates::WriteTemplates(store());
        testing_support::WriteAwardTemplates(store());
        testing_support::WriteCardScreenTemplates(store());
        HotBehaviour::SetLanguageLookup([](const std::string& key) -> std::string {
            if (key == "130") return "{0}/{1}";
            return "L" + key;
        });
        Count(2);
        peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    }
    // Mode 11 ties this row to the mode table below, whose row for 11 holds the rule text.
    std::vector<Cells> ExtraBattleRows() override {
        return {testing_support::BattleInfoRow("W1", "m2", "1", {{"event_id", ""}, {"battleMode", "11"}})};
    }
    // The award rows are numbered from 1 and derive from their number: row 5 has damage 5000,
    // award "5,1,50", icon "box5" and rarity 5 % 5 = 0. The row count is read when the tables are
    // built, so a change to awardRows needs a new SetUp to take effect. The maximum of 3
    // challenges comes from the config row here.
    std::vector<ConfigTable> ExtraTables() override {
        ConfigTable awards{"t_world_boss_award", {"id", "damage", "award", "res_icon", "res_rarity"}, {}};
        for (int i = 1; i <= awardRows; ++i)
            awards.rows.push_back({std::to_string(i), std::to_string(i * 1000), "5,1," + std::to_string(i * 10),
                                   "box" + std::to_string(i), std::to_string(i % 5)});
        return {ConfigTable{"t_world_boss_config", {"id", "introduction", "times"}, {{"1", "A giant in the hills", "3"}}},
                awards, ConfigTable{"t_battle_mode_config", {"id", "mode", "rule"}, {{"1", "11", "Hit it hard"}}}};
    }
    // The count travels as a string, so the dialog has to parse it, negative values included.
    void Count(int had) { peer.reply(kInfo, Rule(Rule::Kind::Now, "", eng::Json{{"hadCount", std::to_string(had)}})); }

    std::shared_ptr<WorldBossBattleDialog> OpenShown() {
        // Earlier openings in the same test leave their requests on the peer, so the wait is for
        // one more than before, not for any.
        const size_t before = peer.requests_for(kInfo).size();
        auto d = std::dynamic_pointer_cast<WorldBossBattleDialog>(BaseBattleDialog::Show("W1", "t7", ""));
        EXPECT_TRUE(d);
        if (!d) return nullptr;
        // The callback is set after Show returns, so it hears what follows the opening. The
        // "+mask" suffix records whether a mask was open at the moment of the call, which a later
        // check could no longer tell.
        d->behaviour = [this](const std::string& what) { heard.push_back(what + (OpenMasks() ? "+mask" : "")); };
        EXPECT_TRUE(pump_until([&] { return peer.requests_for(kInfo).size() > before; }));
        // The predicate is never true, so this pumps for the full time and lets the reply reach
        // the dialog after the request was seen.
        pump_until([] { return false; }, 0.1);
        return d;
    }
    // The pointers lead into the live scene, so use them while the parent object still exists.
    static std::vector<eng::Transform*> Children(const eng::Ref<eng::SceneObject>& go) {
        std::vector<eng::Transform*> out;
        for (int i = 0; i < go->transform().child_count(); ++i) out.push_back(&go->transform().child(i));
        return out;
    }

    // Read by ExtraTables during SetUp; the award test changes it and sets up again.
    int awardRows = 3;
    // Collects across dialogs within a test, so a test that opens several clears it in between.
    std::vector<std::string> heard;
};

TEST_F(WorldBossDialogTest, TheCounterShowsTheServersCountWithinTheConfiguredMaximum) {
    struct Case {
        int had;
        const char* text;
    };
    // The limits touch the text and not the stored count: 5 of 3 shows "3/3" and -2 shows "0/3",
    // while _hadTimes stays 5 and -2.
    for (const Case& c : {Case{2, "2/3"}, Case{5, "3/3"}, Case{-2, "0/3"}, Case{0, "0/3"}}) {
        SCOPED_TRACE(c.had);
        Count(c.had);
        auto d = OpenShown();
        ASSERT_TRUE(d);
        EXPECT_EQ(peer.requests_for(kInfo).back()["data"], (eng::Json{{"battleId", "W1"}}));
        EXPECT_EQ(d->BattleTimesTip->text, c.text);
        EXPECT_EQ(d->_hadTimes, c.had) << "kept as the server said";
        EXPECT_EQ(d->_maxTimes, 3);
        EXPECT_EQ(d->BossInfo->text, "A giant in the hills");
        EXPECT_TRUE(d->HeadIcon->owner().active_self());
        d->OnClickClose();
        // The closed dialog goes away some pumps later; waiting here keeps it from overlapping the
        // next opening.
        ASSERT_TRUE(pump_until([&] { return !d->gameObject; }));
    }

    // A failed count: toast and log, the counter keeps its template text and the start refuses.
    heard.clear();
    peer.reply(kInfo, Rule(Rule::Kind::Now, "NO_BOSS"));
    // Toasts are counted before the opening, so the check is on the one this failure adds.
    const int toasts = Toasts("NO_BOSS");
    auto d = OpenShown();
    ASSERT_TRUE(d);
    EXPECT_EQ(Toasts("NO_BOSS"), toasts + 1);
    EXPECT_TRUE(log->has(LogLevel::Error, "NO_BOSS"));
    EXPECT_EQ(d->_hadTimes, 0);
    EXPECT_EQ(d->BattleTimesTip->text, "text") << "the template's text";
    const size_t checks = peer.requests_for(kCheck).size();
    // With the count still 0 the start is refused locally with text 131. The pump afterwards gives
    // a wrongly sent check time to arrive before the request counts are compared.
    d->OnClickBattle();
    pump_until([] { return false; }, 0.2);
    EXPECT_EQ(Toasts(HotBehaviour::LANG(131)), 1);
    EXPECT_EQ(peer.requests_for(kCheck).size(), checks) << "nothing sent";
    EXPECT_TRUE(peer.requests_for(kChallenge).empty());
    EXPECT_TRUE(heard.empty());
}

TEST_F(WorldBossDialogTest, TheStartAsksTheServerAndSpendsAChallengeWhateverItAnswers) {
    struct Case {
        const char* name;
        Rule answer;
        bool enters;
        std::string toast;
    };
    // The entering case stands last: the refused ones expect no current battle, which would fail
    // once one had started.
    const std::vector<Case> cases{
        {"state 0", Rule(Rule::Kind::Now, "", eng::Json{{"state", "0"}}), false, HotBehaviour::LANG(132)},
        {"an error", Rule(Rule::Kind::Now, "NOT_NOW"), false, "NOT_NOW"},
        {"state 1", Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        auto d = OpenShown();
        ASSERT_TRUE(d);
        peer.reply(kCheck, c.answer);
        // Taken before the click, since earlier cases have already spent challenges on the same
        // peer.
        const size_t spent = peer.requests_for(kChallenge).size();
        const int toasts = c.toast.empty() ? 0 : Toasts(c.toast);
        d->OnClickBattle();
        EXPECT_EQ(heard, std::vector<std::string>{"Enter+mask"}) << "behind the mask, before the answer";
        // Three things have to settle: a new challenge has arrived, the masks are closed and no
        // call is pending. Stopping at the first would leave the later checks racing the replies.
        ASSERT_TRUE(pump_until([&] {
            return peer.requests_for(kChallenge).size() > spent && OpenMasks() == 0 &&
                   RpcClient::inst()->PendingCount() == 0;
        }));
        // The challenge goes out right after the check.
        std::vector<std::string> order;
        // The list holds the requests of earlier cases too, so the order is judged on its last two
        // entries.
        for (const auto& r : Sent())
            if (r["rpcCmd"] == kCheck || r["rpcCmd"] == kChallenge) order.push_back(r["rpcCmd"].get<std::string>());
        ASSERT_GE(order.size(), 2u);
        EXPECT_EQ(order[order.size() - 2], kCheck);
        EXPECT_EQ(order.back(), kChallenge);
        EXPECT_EQ(peer.requests_for(kCheck).back()["data"], (eng::Json{{"battleId", "W1"}}));
        if (!c.enters) {
            // Gives a battle that should not start the time to do so, otherwise the null check
            // would pass too early.
            pump_until([] { return false; }, 0.2);
            EXPECT_EQ(Battle::current(), nullptr);
            EXPECT_EQ(Toasts(c.toast), toasts + 1);
            ASSERT_TRUE(d->gameObject) << "the dialog stays, usable";
            d->OnClickClose();
            EXPECT_EQ(heard, (std::vector<std::string>{"Enter+mask", "Close"}));
            ASSERT_TRUE(pump_until([&] { return !d->gameObject; }));
            continue;
        }
        // The battle's data carries the tile from the second argument of Show and the battle id
        // from the first.
        ASSERT_TRUE(pump_until([] { return Battle::current() != nullptr; }));
        const FinishMatchData& data = Battle::current()->data;
        EXPECT_EQ(data.battleMode, BattleMode::WorldBoss);
        EXPECT_EQ(data.battleId, "W1");
        EXPECT_EQ(data.battleParamDic["tileId"], "t7");
        EXPECT_EQ(data.battleParamDic["mapId"], "m1");
        EXPECT_EQ(data.battleParamDic["IsTest"], "0");
    }
}

TEST_F(WorldBossDialogTest, AwardsFollowTheTableAndAWideListIsShifted) {
    struct Case {
        int rows;
        float x;
    };
    // Six 150-wide items 25 apart are 1025 wide: shifted by (1025 - 825) / 2.
    for (const Case& c : {Case{3, 0.f}, Case{6, 100.f}}) {
        SCOPED_TRACE(c.rows);
        awardRows = c.rows;
        // The tables were built with the old row count, so the fixture is taken down and set up
        // again by hand. Keeping the two calls in this order leaves one SetUp open for the
        // framework's own TearDown.
        TearDown();
        SetUp();
        auto d = OpenShown();
        ASSERT_TRUE(d);
        const auto items = Children(d->CertainAwardAnchor);
        // Three items take 3 * 150 + 2 * 25 = 500, which fits within 825, so that list stays at x
        // = 0.
        ASSERT_EQ(items.size(), static_cast<size_t>(c.rows));
        for (int i = 0; i < c.rows; ++i) {
            auto item = HotGameObjectExt::GetHotComponent<AwardResItemCtrl>(items[static_cast<size_t>(i)]->owner());
            ASSERT_TRUE(item);
            // Items follow the row order, and the count is the third number of the award cell: row
            // 2 has "5,1,20" and shows 20.
            EXPECT_EQ(item->data()->ImgPath, "box" + std::to_string(i + 1));
            EXPECT_EQ(item->data()->Rarity, (i + 1) % 5);
            EXPECT_EQ(item->data()->Count, (i + 1) * 10);
        }
        EXPECT_FLOAT_EQ(d->CertainAwardAnchor->transform().local_position().x, c.x);
    }
}

TEST_F(WorldBossDialogTest, TheBossSkillsAreItemsWhoseClickOpensTheirDescription) {
    auto d = OpenShown();
    ASSERT_TRUE(d);
    const auto items = Children(d->SkillAnchor);
    ASSERT_EQ(items.size(), 1u) << "the boss's one active skill; it has no passive";
    auto item = HotGameObjectExt::GetHotComponent<CardDetailSkillInfoItemCtrl>(items[0]->owner());
    ASSERT_TRUE(item && item->CurSkillInfo());
    EXPECT_EQ(item->CurSkillInfo()->ID, 51);
    EXPECT_TRUE(item->CanClick());
    EXPECT_FALSE(item->SkillNameText->owner().active_self()) << "no skill name";
    EXPECT_EQ(item->UnlockStarNum(), 0);
    item->OnClick();
    auto popup = HotGameObjectExt::GetHotComponentInChildren<CardDetailSkillDescDiolagCtrl>(
        *UIRoot::Instance()->gameObject, true);
    ASSERT_TRUE(popup);
    // The popup has to describe the clicked item's own skill, so the two are compared with each
    // other and not with a fixed ID.
    EXPECT_EQ(popup->skillInfo, item->CurSkillInfo());
}

TEST_F(WorldBossDialogTest, RulesComeFromTheModesRowAndCloseTellsTheOpener) {
    auto d = OpenShown();
    ASSERT_TRUE(d);
    d->OnClickRule();
    auto rule = HotGameObjectExt::GetHotComponentInChildren<CommonRuleDialog>(UIRootCtrl::DefaultPanel()->owner(), true);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->RulePanleTitleText->text, HotBehaviour::LANG(121));
    EXPECT_EQ(rule->RuleContentText->text, "Hit it hard");
    rule->OnClickClose();
    d->OnClickClose();
    // Two dialogs were closed but one "Close" is heard: closing the rules is not reported to the
    // opener.
    EXPECT_EQ(heard, std::vector<std::string>{"Close"});
    ASSERT_TRUE(pump_until([&] { return !d->gameObject; })) << "hidden, then destroyed";
}

TEST_F(WorldBossDialogTest, AModeTextListingSeveralModesTakesItsFirst) {
    // The third argument is a mode text. Its first entry, 11, also decides which dialog is built,
    // so the cast to the world boss dialog succeeds. OpenShown is not used because it opens W1
    // without a mode text.
    auto d = std::dynamic_pointer_cast<WorldBossBattleDialog>(BaseBattleDialog::Show("B1", "", "11;8"));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->battleMode, 11);
    EXPECT_TRUE(log->has(LogLevel::Warning, "battleId:B1"));
    EXPECT_TRUE(log->has(LogLevel::Warning, "battle B1: several modes in \"11;8\", the first taken"));
    EXPECT_TRUE(d->HeadIcon->owner().active_self());
}

}  // namespace
