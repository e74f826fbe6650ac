// The GM dialog on its template, against the real game server: the GM body,
// the guarded commands and their refusal outside the GM build types, the
// replies applied, the network test's series and the duel and view entries.
#include <gtest/gtest.h>

#include "app/Startup.h"
#include "engine/routine.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/player/resource_fixture.h"
#include "tools/dev/FastBattleDialogCtrl.h"
#include "player/ResourceData.h"
#include "tools/dev/GMDialog.h"
#include "tools/dev/switches/Options.h"
#include "ui/bindings/generated/MainCityScene.h"
#include "ui/core/UIRoot.h"

namespace {

using namespace battle_setup_testing;

// Clicks the GM dialog's buttons by invoking their events and judges the result by what the
// scripted peer received, the toasts, the log and the battle module. SetUp puts the process-wide
// build configuration on a GM build type before each test, and a test may change it later with the
// dialog open. A test scripts its replies with peer.reply before the press that needs them, then
// reads the requests back through DataOf. Replies arrive over later frames, so their effects are
// waited for with pump_until, while the request itself can be read straight after the press.
class GMDialogTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        Build(ZRBuildType::ReleaseWithGM);
        // Without a "UIRoot" object options stays null, so a test that writes to it asserts it
        // first.
        if (eng::SceneObject* root = eng::Scenes::find("UIRoot"))
            options = HotGameObjectExt::RequireHotComponent<Options>(*root);
    }
    // Static and callable in mid-test: a later GMBody or click sees the new type, with no need to
    // open the dialog again.
    static void Build(ZRBuildType type) {
        ZRBuildConfig config;
        config.buildType = type;
        Startup::SetBuildConfig(config);
    }
    std::shared_ptr<GMDialog> Open() {
        auto dialog = UIDialog::CreateDialog<GMDialog>();
        if (!dialog) return nullptr;
        dialog->Show();
        step(2);
        return dialog;
    }
    // A failed ASSERT here ends only this helper, not the test that called it. The click event is
    // raised directly, without a pointer.
    static void Press(const eng::Ref<eng::Button>& button) {
        ASSERT_TRUE(button);
        button->on_click.invoke();
    }
    std::vector<eng::Json> DataOf(const std::string& cmd) {
        std::vector<eng::Json> out;
        for (const eng::Json& r : Sent())
            if (r["rpcCmd"] == cmd) out.push_back(r["data"]);
        return out;
    }
    // Lines that are exactly `text`.
    int Logged(LogLevel level, const std::string& text) const {
        // Whole-text equality, where log->count below also matches a part: "start" alone counts
        // there although each line goes on with a time.
        int n = 0;
        for (const auto& e : log->entries())
            if (e.level == level && e.text == text) ++n;
        return n;
    }
    std::shared_ptr<Options> options;
};

// The two flags come from different places: "option" from the scene's switch, "config" from the
// build type. Each is false once while the other is true, so swapping them would fail.
// GetIsOpenTestBtn follows the build type alone: with ReleaseWithGM and the option off it is still
// true.
TEST_F(GMDialogTest, TheBodyFollowsTheOptionAndTheBuildType) {
    ASSERT_TRUE(options);
    struct Case {
        ZRBuildType build;
        bool option;
        const char* body;
    } cases[] = {
        {ZRBuildType::Debug, true, R"({"option":true,"config":true})"},
        {ZRBuildType::ReleaseWithGM, false, R"({"option":false,"config":true})"},
        {ZRBuildType::Release, true, R"({"option":true,"config":false})"},
    };
    for (const Case& c : cases) {
        Build(c.build);
        options->showMainCityTestBtn = c.option;
        EXPECT_EQ(GMDialog::GMBody().dump(), c.body);
        EXPECT_EQ(GMDialog::GetIsOpenTestBtn(), c.build != ZRBuildType::Release);
    }
    // As the request carries it.
    Build(ZRBuildType::Debug);
    options->showMainCityTestBtn = true;
    // Never leaves the request unanswered, so only its recorded body matters here.
    peer.reply(GMDialog::kGetCardHero, Rule(Rule::Kind::Never));
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->wrapper);
    Press(dialog->wrapper->Btn_testGetAllCard);
    const auto sent = DataOf(GMDialog::kGetCardHero);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].dump(), R"({"option":true,"config":true})");
}

TEST_F(GMDialogTest, TheNewCardsAreToastedTheirResourcesAppliedAndErrorsLogged) {
    UtilResManager::InitResManager();
    peer.reply(GMDialog::kGetCardHero,
               Rule(Rule::Kind::Now, "",
                    eng::Json{{"add_card_count", 3},
                              {"resAdd", {{"addResource", {{"common", card_testing::Gains({{5, 2, 1900, 1000}})}}}}}}));
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->wrapper);
    Press(dialog->wrapper->Btn_testGetAllCard);
    ASSERT_TRUE(pump_until([&] { return Toasts("新加卡牌 3张") == 1; }));
    // The pool is keyed by player, type and id, all as text. The gain {5, 2, 1900, 1000} must
    // leave 1900 in the entry "5", "2" of player "p1", not the 1000 beside it.
    auto gold = UtilResManagerFrame::inst()->pool().GetResourceData("p1", "5", "2");
    ASSERT_TRUE(gold) << "the reply's resAdd is applied";
    EXPECT_EQ(gold->num(), 1900);
    // An error is only logged, and the reply's callbacks outlive the dialog.
    peer.reply(GMDialog::kGetCardHero, Rule(Rule::Kind::Now, "no cards"));
    Press(dialog->wrapper->Btn_testGetAllCard);
    dialog->Hide();
    EXPECT_TRUE(pump_until([&] { return log->has(LogLevel::Error, "no cards"); }));
    // Still the one toast of the first reply: the refused one added none.
    EXPECT_EQ(Toasts("新加卡牌 3张"), 1);
}

TEST_F(GMDialogTest, OutsideTheGMBuildTypesTheGuardedCommandsAreRefused) {
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->wrapper);
    // The dialog was opened under a GM build type and only now becomes a Release one, so the
    // refusal must come from a check made at the click, not from one made on opening.
    Build(ZRBuildType::Release);
    auto& w = *dialog->wrapper;
    const eng::Ref<eng::Button>* guarded[] = {&w.Btn_testGetAllCard, &w.Btn_testFastBattle, &w.Btn_testFight,
                                              &w.Btn_testResetActivity, &w.Btn_testResetUnlockAll,
                                              &w.Btn_testPKFight, &w.Btn_testCapture, &w.Btn_testBO5Fight};
    // Toasts counts over the whole test, so each press must add exactly one: 1 to 8 for the
    // buttons, then 9 for the direct call below.
    int refusals = 0;
    for (const auto* button : guarded) {
        Press(*button);
        EXPECT_EQ(Toasts("禁止使用"), ++refusals);
    }
    dialog->OnClickTestAddResource();
    EXPECT_EQ(Toasts("禁止使用"), ++refusals);
    // Ten frames give a late request or battle time to appear before their absence is checked.
    step(10);
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(module->current.empty());
    EXPECT_EQ(Battle::current(), nullptr);
}

TEST_F(GMDialogTest, TheResetAndTheAddResourceCarryTheGMBody) {
    peer.reply(GMDialog::kGainResource, Rule(Rule::Kind::Now, "", eng::Json::object()));
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->wrapper);
    Press(dialog->wrapper->Btn_testResetActivity);
    const auto reset = DataOf(GMDialog::kResetActivity);
    ASSERT_EQ(reset.size(), 1u);
    // Neither the build type nor the option has changed since the press, so a body made now equals
    // the one sent.
    EXPECT_EQ(reset[0].dump(), GMDialog::GMBody().dump());

    // No control calls it: the operation itself.
    dialog->OnClickTestAddResource();
    ASSERT_TRUE(pump_until([&] { return Toasts("测试资源获取完成") == 1; }));
    const auto gains = DataOf(GMDialog::kGainResource);
    ASSERT_EQ(gains.size(), 1u);
    const eng::Json& list = gains[0]["addResource"];
    // The entries are checked by position, at both ends and at six places between. Adding or
    // removing one near the front shifts every index after it, and the size of 112 with it.
    ASSERT_EQ(list.size(), 112u);
    EXPECT_EQ(list.front().dump(), R"({"r_type":5,"r_id":13,"r_num":1000000})");
    EXPECT_EQ(list[14].dump(), R"({"r_type":7,"r_id":1001,"r_num":10})");
    EXPECT_EQ(list[39].dump(), R"({"r_type":9,"r_id":1,"r_num":10000})");
    EXPECT_EQ(list[43].dump(), R"({"r_type":8,"r_id":11,"r_num":1000000})");
    EXPECT_EQ(list[72].dump(), R"({"r_type":8,"r_id":56,"r_num":1000000})");
    EXPECT_EQ(list[82].dump(), R"({"r_type":6,"r_id":16,"r_num":100000})");
    EXPECT_EQ(list[103].dump(), R"({"r_type":6,"r_id":928,"r_num":100000})");
    EXPECT_EQ(list.back().dump(), R"({"r_type":5,"r_id":16,"r_num":100})");
    // The grant's two GM flags sit beside addResource in the same object. This test never touches
    // the option, so it is off, and "config" is true through the build type set in SetUp.
    EXPECT_EQ(gains[0]["option"], false);
    EXPECT_EQ(gains[0]["config"], true);
}

TEST_F(GMDialogTest, TheNetworkTestSendsAHundredRequestsWithoutWaiting) {
    peer.reply(GMDialog::kNetTest, Rule(Rule::Kind::Never));
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->wrapper);
    Press(dialog->wrapper->Btn_Button);
    // The requests go out 0.02 s apart, none of them answered.
    step(3);
    // Had the series gone out in one burst, all 100 would be here by now. The bound of 10 is
    // loose, so the exact frame length does not matter.
    const size_t early = peer.requests_for(GMDialog::kNetTest).size();
    EXPECT_LT(early, 10u);
    ASSERT_TRUE(pump_until([&] { return peer.requests_for(GMDialog::kNetTest).size() == 100; }));
    // All 100 lines must carry the one time read here, so this check relies on the server time
    // standing still during the series.
    EXPECT_EQ(Logged(LogLevel::Warning, "start" + std::to_string(rpc->ServerTime())), 100);
    EXPECT_EQ(log->count(LogLevel::Warning, "start"), 100) << "no other start line";
    // More frames after the hundredth request, to show that the series has ended.
    step(10);
    EXPECT_EQ(peer.requests_for(GMDialog::kNetTest).size(), 100u);

    // Answered: each success logs its own start time.
    peer.reply(GMDialog::kNetTest, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Press(dialog->wrapper->Btn_Button);
    const std::string end = "end " + std::to_string(rpc->ServerTime());
    EXPECT_TRUE(pump_until([&] { return Logged(LogLevel::Warning, end) == 100; }));
}

TEST_F(GMDialogTest, TheDuelsTheToolsAndTheShopGoToTheirEntries) {
    Leave();
    peer.reply(kPlayers, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {Profile("p1")}}}));
    auto dialog = Open();
    ASSERT_TRUE(dialog && dialog->wrapper);
    auto& w = *dialog->wrapper;
    Press(w.Btn_testPKFight);
    EXPECT_EQ(module->current, "10106");
    EXPECT_TRUE(pump_until([this] { return !PlayerRequests().empty(); }));
    // Cleared so that the next check proves the second duel's press set the id itself.
    module->current.clear();
    Press(w.Btn_testBO5Fight);
    EXPECT_EQ(module->current, "10002");
    // The toast is the refusal of the best-of-five entry, which comes after the id has been set.
    EXPECT_EQ(Toasts(HotBehaviour::LANG(946)), 1);

    Press(w.Btn_testFastBattle);
    step(2);
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    ASSERT_TRUE(panel);
    int fastDialogs = 0;
    // Looks only at the direct children of the default panel, and exactly one may carry the fast
    // battle dialog.
    for (int i = 0; i < panel->child_count(); ++i)
        if (HotGameObjectExt::GetHotComponent<FastBattleDialogCtrl>(panel->child(i).owner())) ++fastDialogs;
    EXPECT_EQ(fastDialogs, 1);

    Press(w.Btn_shop);
    step(2);
    // An ASSERT, since back() on an empty stack is undefined.
    ASSERT_FALSE(UIRoot::stack().empty());
    EXPECT_EQ(UIRoot::stack().back()->cmd, "EndlessCave");
}

}  // namespace
