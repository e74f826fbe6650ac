// The upgrade screens against the game server: the info panel's bonus lines,
// level, cost and upgrade; the result dialog; the host dialog's hide with the
// tutorial; the upgrade NPC's badge and tap.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "modes/ModeViews.h"
#include "modes/collection/miracle/MiracleBuildingGuardView.h"
#include "modes/collection/miracle/MiracleBuildingScreens.h"
#include "player/ResCostItem.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/announced_points.h"
#include "tests/support/arena_templates.h"
#include "tests/support/award_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/ui_root.h"
#include "ui/bindings/generated/MiracleBuilding.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

using miracle_testing::GuardMap;
using Rule = testing_support::GameServerPeer::Rule;
namespace tpl = testing_support::award_templates;

constexpr const char* kUpgradeCmd = mira_screens::kUpgradeCmd;

// The bound templates from the binding skeletons, every node with a rectangle.
void WriteMiracleTemplates(const std::filesystem::path& store) {
    miracle_testing::WriteSkeletons(store, {"BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingInfo.prefab",
                                            "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingPropDesc.prefab",
                                            "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingUpgradeDialog.prefab",
                                            "BuildOut/ScenePrefabs/MiracleBuilding/MiracleBuildingDialog.prefab",
                                            "BuildOut/Tilemap/Prefabs/NameUI.prefab"});
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteMaskTemplate(store);
    // The height of 80 reaches TheNpcsBadgeAndTap: the NPC's label stands at 80 / 2 + 20 = 60
    // there, so another rectangle here needs another expected number in that test.
    tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Monster/Collection_Artisan.prefab",
                       tpl::Node("Collection_Artisan", {tpl::Rect(100, 80), tpl::Type("Image")}));
    for (const char* atlas : {"MapBuilding", "Museum"})
        tpl::WriteFile(store / "BuildOut/SpriteAtlas" / (std::string(atlas) + ".spriteatlas"), R"({"any_name": true})");
}

// Each test gets its own UI root, a newly loaded module and the written templates, and drives the
// panel or a dialog directly. The helpers turn widgets into plain values: Lines gives the bonus
// texts with their background mark, and Open looks for a component under the root, so that it can
// be polled.
class UpgradeScreensTest : public miracle_testing::MiracleTest {
protected:
    void SetUp() override {
        // The base set-up goes first, since the store is a folder under its device root and the
        // log cleared at the end belongs to it as well.
        MiracleTest::SetUp();
        store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        // The classes are registered again: the module stays the fixture's.
        module = testing_support::LoadModule<MiracleBuildingModule>();
        WriteMiracleTemplates(store);
        step();
        // Messages from the start-up are dropped, so a test that searches the log, for instance
        // for the level 0 warning, finds what it caused itself.
        log->clear();
    }
    // The guidance stack belongs to a singleton and the language lookup is set on the class, so
    // both outlive the test object. They are emptied here so that a pushed step or a lookup of one
    // test does not reach the next.
    void TearDown() override {
        auto& guidance = GuidanceSystemManager::Instance();
        guidance.GuidanceStepStack.clear();
        HotBehaviour::SetLanguageLookup({});
        MiracleTest::TearDown();
    }

    // The id is the panel's one creation argument and picks the record by its building id. One
    // step is run before the panel is returned, and the callers still check the wrapper before
    // they read widgets through it.
    std::shared_ptr<MiracleBuildingInfoCtrl> Panel(const std::string& id = "1") {
        auto panel = UIUtils::CreateUIElementWithParams<MiracleBuildingInfoCtrl>(
            &ui.panel->transform(), MiracleBuildingInfoCtrl::kPath, eng::rt::Args{eng::rt::Any(id)});
        step();
        return panel;
    }
    // The bonus lines under `group`: "+" before a line with its background.
    static std::vector<std::string> Lines(eng::Transform* group) {
        std::vector<std::string> out;
        // A null group gives an empty list, the same result as a group without children.
        if (!group) return out;
        for (int i = 0; i < group->child_count(); ++i) {
            auto line = UIWrapper::UIWrapper_MiracleBuildingPropDesc::BindValue(group->child(i).owner());
            out.push_back((line->GO_Bg->active_self() ? "+" : "") + line->Text_Desc->text);
        }
        return out;
    }
    // A null reference counts as hidden, so a false result does not prove that the node was bound.
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    template <class T>
    static std::shared_ptr<T> Open() {
        // Gives null while there is no root, no component of the type, or just one whose object is
        // gone. That makes it usable as a condition for pump_until, which asks again until the
        // dialog exists.
        auto root = UIRoot::Instance();
        if (!root || !root->gameObject) return nullptr;
        auto found = HotGameObjectExt::GetHotComponentInChildren<T>(*root->gameObject, true);
        return found && !IsNone(found) ? found : nullptr;
    }

    std::filesystem::path store;
    testing_support::UiRootScene ui;
};

// The four lines come from three groups: grow3, then p12 and p13 together, then p14. The
// background marks the lines of groups 0 and 2, so it changes from group to group and not from
// line to line.
TEST_F(UpgradeScreensTest, ThePanelShowsTheBonusesOfTheLevel) {
    Hold(1, 150);
    module->Init(GuardMap(3));
    auto panel = Panel();
    ASSERT_TRUE(panel && panel->wrapper());
    const auto& w = *panel->wrapper();
    // Group 0 grows with the level; 1 and 2 are unlocked at levels 2 and 3.
    EXPECT_EQ(Lines(w.Group.get()), (std::vector<std::string>{"+grow3", "p12", "p13", "+p14"}));
    // A text such as T930 is the language key 930 behind a T, so the expectation names the key
    // that was looked up; here the level 3 stands in front of it.
    EXPECT_EQ(w.Text_Level->text, "3T930");
    EXPECT_EQ(w.Text_Top_Tip->text, "T928");
    EXPECT_EQ(w.Text_Title->text, "奇迹");
    EXPECT_TRUE(panel->isMax);
    EXPECT_TRUE(Shown(w.GO_Max));
    EXPECT_FALSE(w.Button_Upgrade.lock()->gameObject->active_self());
    EXPECT_FALSE(Shown(w.GO_Cost_Anchor));

    module->Init(GuardMap(1));
    // The panel is refreshed by hand after the module took the level 1 record: InitData comes
    // first so that ShowProp draws from the new level. Locked bonuses keep their line and show
    // T934 in place of their text, so there are still four lines.
    panel->InitData();
    panel->ShowProp();
    EXPECT_EQ(Lines(w.Group.get()), (std::vector<std::string>{"+grow1", "T934", "T934", "+T934"}));
}

TEST_F(UpgradeScreensTest, APanelWithoutARecordShowsTheNotOwnedLookAndNoUpgrade) {
    // No record has been given to the module at this point, so the panel for id 1 finds nothing
    // and takes the not-owned look.
    auto panel = Panel();
    ASSERT_TRUE(panel && panel->wrapper());
    const auto& w = *panel->wrapper();
    EXPECT_EQ(w.Text_Title->text, "T931");
    EXPECT_EQ(w.Text_Desc->text, "");
    EXPECT_EQ(w.Text_Level->text, "");
    EXPECT_TRUE(Shown(w.GO_question));
    EXPECT_TRUE(Shown(w.GO_Not_Have));
    EXPECT_FALSE(Shown(w.GO_Level_Anchor));
    EXPECT_FALSE(w.Button_Upgrade.lock()->gameObject->active_self());
    EXPECT_FALSE(Shown(w.GO_Cost_Anchor));
    EXPECT_FALSE(Shown(w.GO_Max));
    // Without a record the level is 0. The growing bonus has no character for it, so its line ends
    // after "grow" and a warning is logged, while the unlockable bonuses read as locked.
    EXPECT_EQ(Lines(w.Group.get()), (std::vector<std::string>{"+grow", "T934", "T934", "+T934"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no character for level 0"));
}

TEST_F(UpgradeScreensTest, UpgradeSendsOnlyWhenAffordableBelowTheTop) {
    struct Case {
        int level;
        int held;
        const char* toast;  // none: the request goes
    };
    // Level 1 costs 100, so 150 held sends the request and 50 gives T933. Level 3 has no cost row,
    // so even 5000 held ends in the same T933: the affordability test answers before the top level
    // is considered.
    for (const Case& c : {Case{1, 150, nullptr}, Case{1, 50, "T933"}, Case{3, 5000, "T933"}}) {
        // The trace number packs both inputs: level 1 with 50 held prints as 1050, level 3 with
        // 5000 as 8000.
        SCOPED_TRACE(c.level * 1000 + c.held);
        Hold(1, c.held);
        module->Init(GuardMap(c.level));
        auto panel = Panel();
        // The list of sent requests grows over the whole loop, so each case compares with the
        // count taken just before its own call.
        const size_t before = SentOf(kUpgradeCmd).size();
        log->clear();
        peer.reply_once(kUpgradeCmd, Rule(Rule::Kind::Now, "refused"));
        panel->Upgrade();
        EXPECT_EQ(SentOf(kUpgradeCmd).size(), before + (c.toast ? 0 : 1));
        if (c.toast) {
            EXPECT_TRUE(Toasted(c.toast));
        }
        panel->Dispose();
    }
    // At the top the cost of level 3 has no row: nothing is affordable there.
    Hold(1, 5000);
    module->Init(GuardMap(2));
    auto panel = Panel();
    // At level 2 the cost is 200 and 5000 is held, so the affordability test passes. Setting isMax
    // by hand is what lets the call get as far as the T932 toast, which the real top level does
    // not reach.
    panel->isMax = true;
    panel->Upgrade();
    EXPECT_TRUE(Toasted("T932"));
}

TEST_F(UpgradeScreensTest, AnUpgradeReplyReplacesTheRecordAndShowsTheResult) {
    Hold(1, 150);
    module->Init(GuardMap(1));
    // The old record is kept alive here, so the test can tell a replaced record from one changed
    // in place: the module must return another pointer while this one still reads level 1.
    const auto before = module->GetData("1");
    auto panel = Panel();
    ASSERT_TRUE(panel->canUpgrade);
    ASSERT_TRUE(panel->costItems);
    EXPECT_EQ(panel->costItems->record.count, 100);

    eng::Json reply = GuardMap(2);
    reply["subRes"] = testing_support::CommonGain(1, 50);
    peer.reply_once(kUpgradeCmd, Rule(Rule::Kind::Now, "", reply));
    panel->Upgrade();
    ASSERT_TRUE(pump_until([&] { return Open<MiracleBuildingUpgradeDialog>() != nullptr; }));
    EXPECT_EQ(SentOf(kUpgradeCmd).back()["data"], (eng::Json{{"buildId", "1"}}));
    EXPECT_NE(module->GetData("1"), before);
    EXPECT_EQ(before->Level, 1) << "the old record is unchanged";

    auto dialog = Open<MiracleBuildingUpgradeDialog>();
    // The dialog can be found before it has finished showing, so its texts are read after a second
    // wait.
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    EXPECT_EQ(dialog->oldFree, 3) << "the count before the upgrade";
    const auto& w = *dialog->wrapper();
    EXPECT_EQ(w.Text_Name->text, "奇迹2T930");
    EXPECT_EQ(w.Text_Title->text, "T935");
    EXPECT_EQ(w.Text_Tip->text, "T936");
    EXPECT_EQ(Lines(w.Group.get()), (std::vector<std::string>{"p12", "p13"})) << "only the group of level 2";
    // The lookup of this test has no {0} for key 1187, so the count itself is not visible and just
    // the gain is: 4 at level 2 less the 3 from before gives +1.
    EXPECT_EQ(w.Text_Static_Prop->text, "T1187<color=#008000> +1</color>");

    // The panel refreshed: level 2, its cost 200.
    EXPECT_EQ(panel->wrapper()->Text_Level->text, "2T930");
    EXPECT_FALSE(panel->canUpgrade) << "level 2 costs 200";
}

TEST_F(UpgradeScreensTest, TheResultLineHasNoGainWhenTheCountStays) {
    module->Init(GuardMap(2));
    auto dialog = UIDialog::CreateDialog<MiracleBuildingUpgradeDialog>();
    // The dialog takes the building id and the count from before the upgrade. Level 2 has a count
    // of 4 as well, so the difference is 0 and the coloured gain is left out.
    const eng::rt::Args args{eng::rt::Any(std::string("1")), eng::rt::Any(int32_t{4})};
    // Key 1187 gets a {0} here so that the count shows up in the text as (4). The lookup has to be
    // in place before the dialog is shown, since the texts are made then.
    HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key + (key == "1187" ? "({0})" : ""); });
    UIUtils::ShowBlur(dialog, &args);
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    EXPECT_EQ(dialog->wrapper()->Text_Static_Prop->text, "T1187(4)");
}

TEST_F(UpgradeScreensTest, TheHostsHideHandsTheTutorialOn) {
    testing_support::AnnouncedPoints points;
    auto& guidance = GuidanceSystemManager::Instance();
    struct Case {
        const char* name;
        bool guardView;
        bool upgraded;
        bool step82;
    };
    for (const Case& c : {Case{"guard view, upgraded", true, true, true}, Case{"guard view, same", true, false, false},
                          Case{"other view", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // The guard view takes the level-1 record when it shows.
        module->Init(GuardMap(1));
        UIRoot::Forward(c.guardView ? MiracleBuildingGuardView::Command : DomainView::Command);
        ASSERT_TRUE(pump_until([&] { return UIRoot::current() && !UIRoot::loading(); }));
        // Step 82 is pushed after the view has finished loading, and the announced points are
        // cleared after that, so the later count holds just what the host's hide announces.
        if (c.step82) guidance.GuidanceStepStack.push_back(points.Step(82));
        points.clear();
        // The guard view's refresh opens the hole of level 2 (no map here: at once).
        auto opened = [&] {
            int n = 0;
            for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == "T911";
            return n;
        };
        const int refreshed = opened();
        int called = 0;
        auto host = NewMiracleBuildingDialog::Show(module->GetData("1"), [&] { ++called; });
        ASSERT_TRUE(pump_until([&] { return host->shown() && host->panel(); }));
        // This reference does not keep the panel's object alive. It turns false once the object is
        // destroyed, which is how the check after the hide sees it.
        eng::Ref<eng::SceneObject> panel(host->panel()->gameObject.get());
        // The record changes while the host is open, so on the hide the guard view still has level
        // 1 and the module has level 2. Without this line both agree and no refresh is expected.
        if (c.upgraded) module->Init(GuardMap(2));
        host->Hide();
        ASSERT_TRUE(pump_until([&] { return called == 1; }));
        EXPECT_FALSE(panel) << "the panel is destroyed";
        EXPECT_EQ(opened() - refreshed, c.upgraded ? 1 : 0);
        EXPECT_FALSE(LoadingOpen(guidance.guidanceMask));
        EXPECT_EQ(points.count(mira_screens::kBuildGuidance), c.guardView ? 1 : 0);
        // In the guard view the top is 0 in both cases, once because step 82 was finished and once
        // because it was not pushed. In the other view the pushed 82 stays on top.
        EXPECT_EQ(guidance.TopStepId(), c.guardView ? std::optional<int>(0) : (c.step82 ? 82 : 0))
            << "step 82 on top is finished in the guard view";
        guidance.GuidanceStepStack.resize(1);
    }
}

TEST_F(UpgradeScreensTest, TheNpcsBadgeAndTap) {
    // The object is built by hand with a rectangle and a child named reddot before the component
    // is added, so both are there when the component starts. The loop below reads the badge from
    // that child.
    auto go = eng::SceneObject::create("npc", &ui.panel->transform());
    go->add<eng::LayoutRect>();
    auto dot = eng::SceneObject::create("reddot", &go->transform());
    auto npc = HotGameObjectExt::AddHotComponent<MiracleBuildingUpgradeFlowItem>(*go);
    step();
    EXPECT_EQ(npc->name(), "基建狂人");
    EXPECT_EQ(npc->trigger(), FlowTrigger::Target);
    EXPECT_TRUE(npc->CheckCondition());
    struct Case {
        int level;
        int held;
        bool badge;
    };
    // The exact price is enough: 100 lights the badge at level 1 and 99 does not, and 200 does at
    // level 2. At level 3 there is no cost row, so 5000 held leaves it dark.
    for (const Case& c : {Case{1, 100, true}, Case{1, 99, false}, Case{2, 200, true}, Case{3, 5000, false}}) {
        SCOPED_TRACE(c.level * 10000 + c.held);
        Hold(1, c.held);
        module->Init(GuardMap(c.level));
        npc->Show();
        EXPECT_EQ(dot->active_self(), c.badge);
    }
    ASSERT_TRUE(npc->content());
    ASSERT_TRUE(npc->Label());
    EXPECT_EQ(npc->Label()->rectTransform()->anchored_position().y, 60) << "half of 80, plus 20";

    // No record: no badge, and the host shows the not-owned look.
    module->OnExit();
    npc->Show();
    EXPECT_FALSE(dot->active_self());
    npc->Begin();
    // The host and its panel are both waited for, since the title is read from the panel and the
    // host can be there without one.
    ASSERT_TRUE(pump_until([&] {
        auto host = Open<NewMiracleBuildingDialog>();
        return host && host->panel();
    }));
    auto host = Open<NewMiracleBuildingDialog>();
    EXPECT_FALSE(host->data);
    EXPECT_EQ(host->panel()->wrapper()->Text_Title->text, "T931");

    // Closing recomputes the badge.
    Hold(1, 100);
    module->Init(GuardMap(1));
    // Show is not called on the NPC after the new record is set, so a lit badge can come only from
    // the host being closed.
    host->Hide();
    ASSERT_TRUE(pump_until([&] { return dot->active_self(); }));
}

}  // namespace
