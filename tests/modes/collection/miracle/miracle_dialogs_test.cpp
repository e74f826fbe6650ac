// The miracle building's small screens: the info dialog with the record it
// fetches for itself and its resource lines, the reward log's entries with
// the pray and growth value their kind adds, the award dialog's two forms and
// the confirmation box's two forms, its confirm and its cancel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Cookie.h"
#include "flow/steps/OtherNode.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilTime.h"
#include "modes/collection/miracle/MiracleBuildingDialogs.h"
#include "player/AwardData.h"
#include "player/AwardResItemCtrl.h"
#include "player/ResourceData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/modes/collection/miracle/miracle_fixture.h"
#include "tests/support/announced_points.h"
#include "tests/support/award_templates.h"
#include "tests/support/miracle_templates.h"
#include "tests/support/ui_root.h"
#include "ui/core/UIRoot.h"

namespace {

using Rule = testing_support::GameServerPeer::Rule;

// Each test runs on the miracle fixture's config tables, game server and language lookup, and adds
// a UI root whose default panel is where the live dialogs are looked up. Texts such as "T888" are
// language keys with the fixture's "T" in front, so they prove which key was asked for.
class MiracleDialogsTest : public miracle_testing::MiracleTest {
protected:
    // The base set-up comes first, because it opens the config database, connects and gives the
    // module loading its base. The log is cleared last, after one step, so that the log checks in
    // a test body don't match lines left by the set-up.
    void SetUp() override {
        MiracleTest::SetUp();
        const auto store = device_root / "Resources";
        ui = testing_support::StartUiRoot(store);
        testing_support::WriteAwardTemplates(store);
        testing_support::miracle_templates::WriteMiracleTemplates(store);
        buildings = miracle_testing::LoadBuildingModule();
        step();
        log->clear();
    }
    void TearDown() override {
        // The lookup is static state set by the base SetUp. Without this reset the "T" prefix
        // would still apply to whatever runs next in the same process.
        HotBehaviour::SetLanguageLookup({});
        MiracleTest::TearDown();
    }

    // The awards shown under `parent` as (type, id, count), in order.
    static std::vector<std::string> Awards(const eng::Ref<eng::SceneObject>& parent) {
        std::vector<std::string> out;
        if (!parent) return out;
        for (const auto& item : HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*parent, false)) {
            const auto& a = item->data();
            out.push_back(a ? std::to_string(static_cast<int>(a->ResType)) + "," + std::to_string(a->ResId) + "," +
                                  std::to_string(a->Count)
                            : "<none>");
        }
        return out;
    }
    // A null or destroyed reference counts as inactive, so a false result doesn't prove that the
    // object exists.
    static bool Active(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // Searches below the default panel, so an empty result after a close means that no such dialog
    // is left there. Callers step or pump first, to give the close time to take effect.
    template <class T>
    static std::vector<std::shared_ptr<T>> Live() {
        return HotGameObjectExt::GetHotComponentsInChildren<T>(UIRootCtrl::DefaultPanel()->owner(), false);
    }

    testing_support::UiRootScene ui;
    // Kept so that a test can compare the module's own record with the one a dialog has fetched.
    std::shared_ptr<BuildingModule> buildings;
};

// The record's state picks the phase row of t_adv_mira_info, and that row supplies name,
// description, picture and resources. The four cases walk through phases 1 to 4 of building 1,
// then an error answer is tried.
TEST_F(MiracleDialogsTest, TheInfoDialogShowsTheRecordItFetchedForItself) {
    struct Case {
        eng::Json record;
        std::string name, desc;
        std::vector<bool> marks;
        bool bonus;
        std::vector<std::string> lines;  // description / state text
    };
    // In phase 1 the row's "*d1" is expected as two full-width spaces and "d1", so the star stands
    // for the indent. Its resources "5,1,10" become "gold10" with T890 for still due; phase 2 has
    // the building flag set and shows T889 instead. Phase 3 lists two triples and so gets two
    // lines, while phase 4 has none and shows the bonus.
    const std::vector<Case> cases = {
        {{{"buildingId", "1"}, {"state", 1}}, "ruin", "\u3000\u3000d1", {true, false, false, false}, false,
         {"T888gold10/T890"}},
        {{{"buildingId", "1"}, {"state", 2}, {"building", true}}, "walls", "d2", {true, true, false, false}, false,
         {"T888gold20/T889"}},
        {{{"buildingId", "1"}, {"state", 3}}, "roof", "d3", {true, true, true, false}, false,
         {"T888gold30/T890", "T888wood5/T890"}},
        {{{"buildingId", "1"}, {"state", 4}}, "done", "d4", {true, true, true, true}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer must be queued before Show, since the dialog sends its request on its own. It
        // serves one request, so each case queues its own.
        peer.reply_once(BuildingModule::kGetMiracleBuildData, Rule(Rule::Kind::Now, "", c.record));
        auto dialog = AdvMiracleBuildingInfoDialogCtrl::Show("1");
        ASSERT_TRUE(dialog);
        // The answer arrives asynchronously. The name changing to the expected one is the sign
        // that the record has been applied, and the checks below rely on it.
        ASSERT_TRUE(pump_until([&] { return dialog->BuildName->text == c.name; }));
        // The last request is the one to look at, because earlier cases have left theirs in the
        // list.
        EXPECT_EQ(SentOf(BuildingModule::kGetMiracleBuildData).back()["data"], (eng::Json{{"buildingId", "1"}}));
        EXPECT_EQ(dialog->DescText->text, c.desc);
        const eng::Ref<eng::SceneObject>* marks[] = {&dialog->LabelImg1, &dialog->LabelImg2, &dialog->LabelImg3,
                                                     &dialog->LabelImg4};
        // The marks add up: state n lights marks 1 to n, so state 3 gives three lit and the fourth
        // dark.
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(Active(*marks[i]), c.marks[i]) << "mark " << i + 1;
        EXPECT_EQ(Active(dialog->BuffAnchor), c.bonus);
        EXPECT_EQ(Active(dialog->NeedResAnchor), !c.bonus);
        EXPECT_EQ(dialog->BuffDescText->text, "T887");
        std::vector<std::string> lines;
        for (const auto& line : HotGameObjectExt::GetHotComponentsInChildren<AdvMiracleBuildingInfoResItemCtrl>(
                 *dialog->NeedResParent, false))
            lines.push_back(line->Des->text + "/" + line->StateText->text);
        EXPECT_EQ(lines, c.lines);
        // The picture fills the frame, centred.
        ASSERT_EQ(dialog->BuildImage->transform().child_count(), 1);
        eng::LayoutRect* picture = eng::LayoutRect::of(dialog->BuildImage->transform().child(0).owner());
        EXPECT_EQ(picture->size_delta(), (eng::Vec2{300, 200}));
        EXPECT_EQ(picture->pivot(), (eng::Vec2{0.5f, 0.5f}));
        // The dialog holds the fetched state in its own record, while the module's stays at 0
        // through all four cases.
        EXPECT_EQ(dialog->record().state, c.record["state"].get<int>());
        EXPECT_EQ(buildings->data->state, 0) << "the module's record is not the dialog's";
        dialog->OnClickClose();
        step();
    }
    EXPECT_TRUE(Live<AdvMiracleBuildingInfoDialogCtrl>().empty()) << "closing destroys it";

    // An error answer leaves the dialog as its template shows it.
    peer.reply_once(BuildingModule::kGetMiracleBuildData, Rule(Rule::Kind::Now, "no building"));
    auto dialog = AdvMiracleBuildingInfoDialogCtrl::Show("1");
    // With an error no text changes, so the log line is the signal that the answer has been
    // handled. Both anchors are then still hidden, whereas a record shows one of the two.
    ASSERT_TRUE(pump_until([&] { return log->has(eng::LogLevel::Error, "no building"); }));
    EXPECT_EQ(dialog->BuildName->text, "text");
    EXPECT_FALSE(Active(dialog->NeedResAnchor));
    EXPECT_FALSE(Active(dialog->BuffAnchor));
}

TEST_F(MiracleDialogsTest, AResourceLineNamesItsAwardAndGreysWhatIsStillDue) {
    auto parent = eng::SceneObject::create("lines", &ui.panel->transform());
    // The triple is type, id and count: type 5 with id 1 is named "gold" in the config, which
    // gives T888, "gold" and "100" joined together.
    auto due = AdvMiracleBuildingInfoResItemCtrl::Show(&parent->transform(), "5,1,100", false);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->Des->text, "T888gold100");
    EXPECT_EQ(due->StateText->text, "T890");
    ASSERT_TRUE(due->Icon->sprite);
    // The config picture is "big1;small1", and the part after the semicolon is the icon.
    EXPECT_EQ(due->Icon->sprite->name(), "small1") << "the second part of the image path";
    EXPECT_TRUE(due->StateImage->material) << "still due: grey";
    EXPECT_TRUE(due->StateText->material);

    auto handed = AdvMiracleBuildingInfoResItemCtrl::Show(&parent->transform(), "5,1,100", true);
    EXPECT_EQ(handed->StateText->text, "T889");
    EXPECT_FALSE(handed->StateImage->material);

    // A picture without a second part shows no icon.
    auto plain = AdvMiracleBuildingInfoResItemCtrl::Show(&parent->transform(), "5,2,5", true);
    ASSERT_TRUE(plain);
    // Resource 2's picture is just "wood", without a semicolon. That costs the line its icon and
    // logs a warning, but the line itself is still made.
    EXPECT_FALSE(plain->Icon->sprite);
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "\"wood\" has no second part"));

    EXPECT_FALSE(AdvMiracleBuildingInfoResItemCtrl::Show(&parent->transform(), "", true)) << "an empty triple";
    // The three children are the lines made above; the empty triple returned null and left nothing
    // behind under the parent.
    EXPECT_EQ(parent->transform().child_count(), 3);
}

TEST_F(MiracleDialogsTest, TheRewardLogAddsThePrayAndGrowthValueOfEachKind) {
    struct Case {
        eng::Json entry;
        std::string text;
    };
    // The entry's reward comes first, then pray (5,21) and growth (5,22) with counts chosen by
    // type: 50 and 50 for type 0, 50 and 10 for type 1, 10 and 50 for type 2, 5 and 5 for type 3.
    // Type 7 goes by colour, so "0" adds 100 of each and "2" adds 5. An unknown colour adds
    // nothing and leaves the reward as it was.
    for (const Case& c : std::vector<Case>{
             {{{"type", "0"}, {"reward", "5,1,100"}}, "5,1,100,5,21,50,5,22,50"},
             {{{"type", "1"}, {"reward", "5,1,100"}}, "5,1,100,5,21,50,5,22,10"},
             {{{"type", "2"}, {"reward", "5,1,100"}}, "5,1,100,5,21,10,5,22,50"},
             {{{"type", "3"}, {"reward", "5,1,100"}}, "5,1,100,5,21,5,5,22,5"},
             {{{"type", "7"}, {"color", "2"}, {"reward", "5,1,100"}}, "5,1,100,5,21,5,5,22,5"},
             {{{"type", "7"}, {"color", "0"}, {"reward", "5,1,1"}}, "5,1,1,5,21,100,5,22,100"},
             {{{"type", "7"}, {"color", "9"}, {"reward", "5,1,1"}}, "5,1,1"},
         }) {
        SCOPED_TRACE(c.entry.dump());
        EXPECT_EQ(MiracleRewardsLogItem::AwardText(c.entry), c.text);
    }
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "the colour \"9\" has no value"));

    const int64_t time = 1700000000;
    // One time is a text and the other a number, so both forms have to be read. Type 5 is valued
    // by its colour here, like type 7 above.
    const eng::Json entries = eng::Json::array(
        {{{"type", "1"}, {"reward", "5,1,100"}, {"time", std::to_string(time)}},
         {{"type", "5"}, {"color", "2"}, {"reward", "5,2,3"}, {"time", time + 60}}});
    auto board = MiracleRewardsLog::Show("T927", entries);
    ASSERT_TRUE(board);
    EXPECT_EQ(board->TitleText->text, "T927");
    const auto items = HotGameObjectExt::GetHotComponentsInChildren<MiracleRewardsLogItem>(*board->AwardsContaienr, false);
    ASSERT_EQ(items.size(), 2u);
    // The expected text is built with the same time zone helper, so the result doesn't depend on
    // where the test runs.
    EXPECT_EQ(items[0]->TimeText->text, ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), time, "yyyy-MM-dd HH:mm:ss") + "T937");
    EXPECT_EQ(items[1]->TimeText->text,
              ZRUtilTime::TimeMan(ZRUtilTime::GetTimeZone(), time + 60, "yyyy-MM-dd HH:mm:ss") + "T937");
    EXPECT_EQ(Awards(items[0]->ResContainer), (std::vector<std::string>{"5,1,100", "5,21,50", "5,22,10"}));
    EXPECT_EQ(Awards(items[1]->ResContainer), (std::vector<std::string>{"5,2,3", "5,21,5", "5,22,5"}));
    for (const auto& award : HotGameObjectExt::GetHotComponentsInChildren<AwardResItemCtrl>(*items[0]->ResContainer, false))
        EXPECT_FLOAT_EQ(award->transform->local_scale().x, 0.6f);
    board->OnClickClose();
    step();
    EXPECT_TRUE(Live<MiracleRewardsLog>().empty());
}

TEST_F(MiracleDialogsTest, TheAwardDialogsTwoFormsCloseThroughTheirMask) {
    // Six numbers make two awards, 7 of resource 1 and 3 of resource 2. The single form takes the
    // first of them, the list form both.
    const auto awards = *UtilResManager::PreviewAwardByAwardStr("5,1,7,5,2,3");
    auto one = MiracleWanderDialogCtrl::Show(awards[0], "tip");
    ASSERT_TRUE(one);
    // The single form takes its title from the award's config name, and the test waits for it
    // along with the panel. The list form below is checked without pumping.
    ASSERT_TRUE(pump_until([&] { return Active(one->WanderObj) && one->TitleTxt->text == "gold"; }));
    EXPECT_FALSE(Active(one->ResListObj));
    EXPECT_EQ(one->DescTxt->text, "tip");
    EXPECT_EQ(Awards(one->WanderContainer), std::vector<std::string>{"5,1,7"});
    // The click goes to the button on the mask's own object, the way a player would close the
    // dialog. The close may take several frames, hence the pump.
    one->BlurMask->owner().get<eng::Button>()->on_click.invoke();
    ASSERT_TRUE(pump_until([&] { return Live<MiracleWanderDialogCtrl>().empty(); }));

    auto list = MiracleWanderDialogCtrl::ShowList("T926", awards);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->TitleTxt->text, "T926");
    EXPECT_FALSE(Active(list->WanderObj));
    EXPECT_TRUE(Active(list->ResListObj));
    EXPECT_EQ(Awards(list->ResListContainer), (std::vector<std::string>{"5,1,7", "5,2,3"}));
    list->BlurMask->owner().get<eng::Button>()->on_click.invoke();
    ASSERT_TRUE(pump_until([&] { return Live<MiracleWanderDialogCtrl>().empty(); }));
}

TEST_F(MiracleDialogsTest, TheAlertBoxConfirmsOrClosesWithoutTheCallback) {
    testing_support::AnnouncedPoints points;
    int confirmed = 0;

    // The text form: the default label, the tutorial point once it has popped in.
    auto text = MircaleAlertBoxCtrl::GetInstance();
    ASSERT_TRUE(text);
    // The empty last argument is what selects the default label T938; the award form below passes
    // "Go" and gets it unchanged.
    text->ShowOnlyText("sure?", [&] { ++confirmed; }, "");
    EXPECT_EQ(text->TextOk->text, "T938");
    EXPECT_EQ(text->OnlyTextMsg->text, "sure?");
    EXPECT_TRUE(Active(text->OnlyTextParent));
    EXPECT_FALSE(Active(text->WithAwardParent));
    EXPECT_EQ(points.count(MircaleAlertBoxCtrl::kGuidancePoint), 0) << "not before the open animation ends";
    ASSERT_TRUE(pump_until([&] { return points.count(MircaleAlertBoxCtrl::kGuidancePoint) == 1; }));
    EXPECT_EQ(text->transform->sibling_index(), text->transform->parent()->child_count() - 1) << "on top";
    // This reference turns false once the object is destroyed, so it can be tested after the box
    // is gone. It has to be taken before the click.
    eng::Ref<eng::SceneObject> textGo(text->gameObject.get());
    text->OnCancelBtn->on_click.invoke();
    EXPECT_FALSE(textGo) << "destroyed at once";
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "hide alert box"));

    // The award form: the item moved in at 0.6, the point at once, the given label.
    auto boxed = MircaleAlertBoxCtrl::GetInstance();
    // The item starts under the panel, and at an odd position, so that the later checks can tell
    // that the box really moved it under AwardParent and reset its position.
    auto item = AwardResItemCtrl::Show(&ui.panel->transform(), UtilResManager::PreviewAwardByAwardStr("5,1,7")->front(),
                                       true, {}, false, true, true, {});
    item->transform->set_local_position({40, 50, 60});
    eng::Ref<eng::SceneObject> boxedGo(boxed->gameObject.get());
    // The callback adds 10 if the box still exists and 100 if it doesn't. A total of exactly 10
    // therefore proves both that it ran once and that it ran before the box was destroyed.
    boxed->ShowWithAward("first", "second", item->gameObject.get(), [&] { confirmed += boxedGo ? 10 : 100; }, "Go");
    // The count includes the text form's announcement, so 2 means one new point, and it is there
    // without any pumping.
    EXPECT_EQ(points.count(MircaleAlertBoxCtrl::kGuidancePoint), 2);
    EXPECT_EQ(boxed->TextOk->text, "Go");
    EXPECT_EQ(boxed->WithAwardMsg->text, "first");
    EXPECT_EQ(boxed->WithAwardQues->text, "second");
    EXPECT_FALSE(Active(boxed->OnlyTextParent));
    EXPECT_TRUE(Active(boxed->WithAwardParent));
    EXPECT_EQ(item->transform->parent(), &boxed->AwardParent->transform());
    EXPECT_EQ(item->transform->local_position(), (eng::Vec3{0, 0, 0}));
    EXPECT_FLOAT_EQ(item->transform->local_scale().x, 0.6f);
    boxed->OnOkBtn->on_click.invoke();
    EXPECT_EQ(confirmed, 10) << "the callback first, while the box still lives";
    EXPECT_FALSE(boxedGo) << "then the box goes at once";
    EXPECT_NE(MircaleAlertBoxCtrl::GetInstance(), nullptr) << "every call makes another";
}

// The function number decides: 0 enters the guard view, -1 opens the info dialog, and 3 does
// neither.
TEST_F(MiracleDialogsTest, TheEntrySelectorEntersTheGuardViewOrOpensTheInfoDialog) {
    struct Case {
        int func;
        bool guard, info;
    };
    for (const Case& c : {Case{0, true, false}, Case{-1, false, true}, Case{3, false, false}}) {
        SCOPED_TRACE(c.func);
        // The cookie is set anew for each case, because entering the guard view empties it. In the
        // other two cases it must keep "3_4".
        Cookie::SetPublic(OtherNode::kTombCookie, std::string("3_4"));
        // Taken inside the loop, since the guard view pushed by the first case is still on the
        // stack when the next ones run.
        const size_t views = UIRoot::stack().size();
        MiracleBuildingExtSelector::Selector("1", c.func);
        step(3);
        EXPECT_EQ(UIRoot::stack().size(), views + (c.guard ? 1 : 0));
        if (c.guard) {
            EXPECT_EQ(UIRoot::stack().back()->cmd, "MiracleBuildingGuard");
        }
        EXPECT_EQ(Cookie::GetPublic(OtherNode::kTombCookie),
                  Cookie::Value(std::string(c.guard ? "" : "3_4")));
        const auto infos = Live<AdvMiracleBuildingInfoDialogCtrl>();
        EXPECT_EQ(infos.size(), c.info ? 1u : 0u);
        // Closing the dialog here, with a step after it, lets the next case count from zero.
        for (const auto& info : infos) info->OnClickClose();
        step();
    }
}

}  // namespace
