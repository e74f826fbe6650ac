// The museum's item screens against the game server: the entry's three
// states and its click, the activation sequence with its fly-in, the info
// dialog's paging and hide, the item panel's lines, cost and in-place upgrade,
// and the result dialogs.
#include <gtest/gtest.h>

#include "data/ConfigTables.h"
#include "engine/tween/tween.h"
#include "framework/CallRecord.h"
#include "framework/ZRObjectFinder.h"
#include "player/AwardReceiveDialog.h"
#include "player/ResCostItem.h"
#include "tests/modes/collection/museum/museum_screens_fixture.h"
#include "tests/support/tilemap_grid.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/widgets/UILabel.h"

namespace {

using namespace museum_testing;
using Rule = testing_support::GameServerPeer::Rule;

// The tests drive the real entries, panels and dialogs. Most queue a scripted reply on the peer,
// start a click or an upgrade, run frames until the museum's record or a dialog has changed, and
// then read texts, sprites and active flags from the wrappers. The helpers build the server's
// replies and the texts a line should show, so an expectation follows the config rows and not a
// copied string.
class MuseumItemScreensTest : public MuseumScreensTest {
protected:
    // A success reply, used for activations and upgrades alike. The level is the new one the
    // record must end up with, and spent is the amount of (5, 2) the reply takes away. The area is
    // fixed to "a1", so it fits only items of that area.
    static eng::Json Activated(const std::string& id, int level, int64_t spent) {
        return {{"subRes", Spend(2, spent)}, {"area_id", "a1"}, {"id", id}, {"level", level}};
    }
    // A reward of 7 of (5, 3) in the server's resource block.
    static eng::Json Reward() {
        // The count and the static row of one resource travel in two blocks, both keyed by type
        // "5" and then id "3". An entry added to one needs its partner under the same two keys in
        // the other.
        const eng::Json dynamicData = {{"5", {{"3", {{"r_num", 7}, {"add_num", "7"}}}}}};
        const eng::Json staticData = {{"5", {{"3", Static(3)}}}};
        return {{"addResource", {{"common", {{"dynamic_data", dynamicData}, {"static_data", staticData}}}}}};
    }
    // The growth line expected of item 101, whose growth prop is 10: the text at the given level
    // in brown, then the gain of one more level in green. Without an increment the green tags
    // remain but are empty, as at the top level. The upgrade result dialog writes " +" where this
    // has "+ ", so it can't be checked with this helper.
    static std::string Growth(int level, bool increment) {
        const auto prop = Prop("10");
        return "<color=#89532D>" + MuseumModule::PropDesc(*prop, level) + "</color><color=#008000>" +
               (increment ? "+ " + MuseumModule::PropValueDesc(*prop, 1) : std::string()) + "</color>";
    }
    // A label that is gone reads as empty text, the same as a live label without content. Where an
    // empty text is expected, Shown has to tell the two apart.
    static std::string Label(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : "";
    }
    // Reads the label's own flag only, so a label under an inactive parent still counts as shown;
    // one that is gone counts as hidden.
    static bool Shown(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l && l->gameObject->active_self();
    }
    std::shared_ptr<MuseumItemInfoCtrl> Panel(const std::shared_ptr<MuseumItemInfoDialog>& dialog) {
        return dialog->ctrl;
    }
};

// A record decides first: with one the entry is activated, whatever is held. Only without one does
// the amount choose between affordable and locked, and 100 against 99 tests that border exactly.
// For an activated item the badge compares the amount with the upgrade price of its level, so 50
// covers the 10 of level 1 while 5 is short of the 11 of level 2.
TEST_F(MuseumItemScreensTest, AnEntryShowsItsItemActivatedAffordableOrLocked) {
    struct Case {
        const char* name;
        int level;     // -1: no record
        int64_t held;  // of (5,2); 101 costs 100 to activate, 10 and 11 to upgrade
        const char* icon;
        bool gray, rarity, levelShown;
        const char* levelText;
        const char* title;
        bool badge, isCan;
    };
    // At level 0 the label stays visible but empty, and 50 held gives no badge: the cost table has
    // rows for levels 1 and 2 of "a1" only.
    const Case cases[] = {
        {"activated, upgradable", 1, 50, "pic101", false, true, true, "lv1", "鼎", true, false},
        {"activated, short", 2, 5, "pic101", false, true, true, "lv2", "鼎", false, false},
        {"activated at level 0", 0, 50, "pic101", false, true, true, "", "鼎", false, false},
        {"affordable", -1, 100, "pic101", true, true, false, "", "鼎", true, true},
        {"locked", -1, 99, "icon_question", false, false, false, "", "?鼎", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the record of the case before. Without it the last two cases, which call no Init,
        // would still find item 101 activated.
        museum->OnExit();
        if (c.level >= 0) museum->Init({{"k", Record("101", c.level)}}, nullptr);
        Have(2, c.held);
        auto entry = ItemEntry("101");
        ASSERT_TRUE(entry && entry->wrapper());
        const auto& w = *entry->wrapper();
        eng::Image* icon = w.Image_Icon.lock()->image();
        eng::Image* rarity = w.Iamge_Rarity.lock()->image();
        EXPECT_EQ(Sprite(icon), c.icon);
        EXPECT_EQ(Shader(icon), c.gray ? "Q41/UI/Gray" : "");
        EXPECT_EQ(Shader(rarity), c.gray ? "Q41/UI/Gray" : "");
        // The pointers are compared, so two separate materials with the same gray shader would
        // fail here.
        if (c.gray) {
            EXPECT_EQ(icon->material.get(), rarity->material.get()) << "one material for both";
        }
        EXPECT_EQ(rarity->owner().active_self(), c.rarity);
        // A locked entry hides its frame, so the sprite is checked only where the frame can be
        // seen.
        if (c.rarity) {
            EXPECT_EQ(Sprite(rarity), "award_frame_2");
        }
        EXPECT_EQ(Shown(w.Text_Level), c.levelShown);
        if (c.levelShown) {
            EXPECT_EQ(Label(w.Text_Level), c.levelText);
        }
        EXPECT_EQ(Label(w.Text_Name), c.title);
        EXPECT_EQ(w.GO_Red_Anchor->active_self(), c.badge);
        EXPECT_EQ(entry->_isCan, c.isCan);
        entry->Dispose();
        step();
    }
}

TEST_F(MuseumItemScreensTest, ALockedEntryOpensTheLockedViewAndAnAffordableOneAsksForThePayment) {
    auto locked = ItemEntry("101");
    locked->OnClickInfo();
    step(3);
    auto dialogs = ShownDialogs<MuseumItemInfoDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    // Open type 1 is what a list entry passes: the dialog then has paging and rebuilds the museum
    // dialog on hide. Type 0 has neither.
    EXPECT_EQ(dialogs[0]->_openType, 1);
    EXPECT_EQ(dialogs[0]->_id, 101);
    EXPECT_EQ(dialogs[0]->_type, 1);
    auto panel = dialogs[0]->ctrl;
    ASSERT_TRUE(panel && panel->wrapper());
    EXPECT_TRUE(panel->wrapper()->GO_Not_Have_Item->active_self());
    EXPECT_FALSE(panel->wrapper()->GO_Have_Item->active_self());
    // The locked view takes its title from unlock_name and its hint from unlock_source, so the
    // real name "鼎" stays hidden until the activation.
    EXPECT_EQ(panel->wrapper()->Text_Not_Have_Title->text, "?鼎");
    EXPECT_EQ(panel->wrapper()->Text_Source->text, "s1");
    EXPECT_EQ(Sprite(panel->wrapper()->Image_Icon), "icon_question");
    dialogs[0]->Hide();
    step(2);

    // Affordable: the museum dialog hides and the payment is asked; a refusal
    // sends nothing and leaves the museum dialog hidden.
    Have(2, 500);
    // Shown first, as otherwise its being hidden after the click would prove nothing.
    auto museumDialog = Dialogs::MuseumDialog();
    museumDialog->Show();
    step(2);
    auto affordable = ItemEntry("101");
    affordable->OnClickInfo();
    step(3);
    EXPECT_FALSE(museumDialog->shown());
    ASSERT_TRUE(Submission()->shown());
    EXPECT_TRUE(ShownDialogs<MuseumItemInfoDialog>().empty()) << "no info dialog";
    Submission()->Hide();
    step(3);
    EXPECT_TRUE(SentOf(museum_screens::kItemActivationCmd).empty());
    EXPECT_FALSE(museumDialog->shown());
    EXPECT_FALSE(museum->GetData("101"));
}

// Each stage starts only when the one before has ended: payment, reply, stored record, fly-in,
// sparkle, result dialog, dialogue, map check. The test stops between stages to see that the next
// has not begun, so a changed order fails at the step where it happens.
TEST_F(MuseumItemScreensTest, AnActivationPaysStoresFliesInThenShowsTheResultTheDialogueAndChecksTheMap) {
    Have(2, 500);
    // The unit stands at tile 31, the tileId of item 101. The sequence looks its target up by that
    // tile, and both the fly-in and the map check act on this unit.
    auto unit = Unit(31);
    int upgrades = 0;
    museum->museumItemUpgrade += eng::Delegate<void(const MuseumItemData&, const MuseumInfo&)>(
        [&](const MuseumItemData&, const MuseumInfo&) { ++upgrades; });
    // Level 1 and a spend of 100: of the 500 held, 400 must be left once the reply is applied.
    peer.reply(museum_screens::kItemActivationCmd, Rule(Rule::Kind::Now, "", Activated("101", 1, 100)));
    auto entry = ItemEntry("101");
    entry->OnClickInfo();
    step(3);
    ASSERT_TRUE(Submission()->shown());
    Submission()->Submit();
    // Waits for the record and not for the result dialog, so that the checks below still see the
    // fly-in under way.
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetData("101") != nullptr; }));
    EXPECT_EQ(SentOf(museum_screens::kItemActivationCmd).back()["data"], (eng::Json{{"id", "101"}, {"map_id", "a1"}}));
    EXPECT_EQ(museum->GetData("101")->level, 1);
    EXPECT_EQ(Count(2), 400) << "the spend is applied";
    EXPECT_EQ(upgrades, 0) << "an activation raises no module event";
    entry->Dispose();  // the museum dialog's list goes; the sequence does not need it
    step();
    // The activation cost of 101 names one resource, "5,2,100", so a single icon flies, whatever
    // the amount.
    EXPECT_EQ(HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*unit->gameObject, false).size(), 1u);
    EXPECT_TRUE(ShownDialogs<MuseumItemActivationDialog>().empty()) << "not before the fly-in";
    // A single icon lands after one second, which 1.2 covers. The result opens only when the
    // sparkle has played out, hence the second wait of its length and a margin.
    advance(1.2);
    advance(kSparkleLength + 0.2);
    auto results = ShownDialogs<MuseumItemActivationDialog>();
    ASSERT_EQ(results.size(), 1u);
    auto* sparkle = unit->gameObject->get<ParticleEffectPlayCtrl>();
    ASSERT_TRUE(sparkle && sparkle->EffectGO());
    EXPECT_EQ(sparkle->EffectGO()->name(), "ef_ui_shanshuo");
    const auto& w = *results[0]->wrapper();
    EXPECT_EQ(w.Text_Activation_Title->text, "L975");
    EXPECT_EQ(w.Text_Name->text, "鼎");
    EXPECT_EQ(Sprite(w.Image_Icon), "pic101");
    EXPECT_EQ(Sprite(w.Iamge_Rarity), "award_frame_2");
    const auto prop = Prop("10");
    ASSERT_EQ(w.Prop_Anchor->child_count(), 1);
    auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(w.Prop_Anchor->child(0).owner());
    // A fresh item gained nothing over an earlier level, so its line is the brown text of level 1
    // without a green part.
    EXPECT_EQ(line->Text_Porp_Desc->text, "<color=#89532D>" + MuseumModule::PropDesc(*prop, 1) + "</color>");
    EXPECT_EQ(line->Text_Porp_Desc->font_size, 40);
    EXPECT_EQ(LineAnimations(eng::Ref<eng::SceneObject>(&w.Prop_Anchor->owner())), (std::vector<bool>{true}))
        << "the result's lines keep their animation";
    EXPECT_FALSE(Checked(*unit));

    // Closing the result is what starts the dialogue named in the item's row, and reading that to
    // its end is what lets the map check run.
    results[0]->Hide();
    step(2);
    const auto boxes = testing_support::LiveDialogueBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->lines()[0].Content, "好物");
    EXPECT_FALSE(Checked(*unit)) << "after the dialogue";
    EXPECT_TRUE(testing_support::ReadDialogue(boxes[0]));
    step(2);
    EXPECT_TRUE(Checked(*unit));
}

// The two halves share one item. The refused activation must leave no record and no result dialog,
// which is also why a new entry for 101 is still affordable in the second half and can be clicked
// again.
TEST_F(MuseumItemScreensTest, WithoutAUnitAtTheTileTheEffectIsSkippedAndAnErrorStoresNothing) {
    Have(2, 500);
    peer.reply_once(museum_screens::kItemActivationCmd, Rule(Rule::Kind::Now, "已激活"));
    ItemEntry("101")->OnClickInfo();
    step(3);
    Submission()->Submit();
    // No pending call is also true before the request has left, so the wait asks for a sent
    // request as well.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0 && !SentOf(museum_screens::kItemActivationCmd).empty(); }));
    step(3);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "已激活"));
    EXPECT_FALSE(museum->GetData("101"));
    EXPECT_TRUE(ShownDialogs<MuseumItemActivationDialog>().empty());
    EXPECT_FALSE(Dialogs::MuseumDialog()->shown());

    // No unit was created in this test, so the lookup at tile 31 fails. That costs a warning and
    // the fly-in, while the result dialog must still open.
    peer.reply_once(museum_screens::kItemActivationCmd, Rule(Rule::Kind::Now, "", Activated("101", 1, 100)));
    ItemEntry("101")->OnClickInfo();
    step(3);
    Submission()->Submit();
    ASSERT_TRUE(pump_until_frozen([&] { return !ShownDialogs<MuseumItemActivationDialog>().empty(); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Warning, "no unit at tile 31"));
}

TEST_F(MuseumItemScreensTest, TheFlyInLaunchesATenthApartLandsEachAfterASecondThenSparklesOnce) {
    // The grid and the map camera have to exist before the effect starts, since the icons' start
    // point is computed through that camera.
    auto tiles = testing_support::BuildTestTileMap(4, 4);
    auto cameraObj = eng::SceneObject::create("MapCamera");
    testing_support::AddMapCamera(*cameraObj);
    step();
    auto unit = Unit(5);
    unit->transform->set_position({300, 200, 0});
    int done = 0;
    // Resource (5, 2) comes twice on purpose: records are not merged, and each gets an icon of its
    // own.
    const std::vector<ResRecord> records{{5, 2, 1}, {5, 3, 2}, {5, 2, 3}};
    MuseumItemCtrl::PlayEffect(*unit, records, [&] { ++done; });
    // Counts only icons still in flight. Disposed components and destroyed objects are left out,
    // so that a landed icon does not count.
    auto icons = [&] {
        std::vector<std::shared_ptr<ResourceItem>> live;
        for (auto& i : HotGameObjectExt::GetHotComponentsInChildren<ResourceItem>(*unit->gameObject, false))
            if (!IsNone(i) && !i->gameObject->destroyed()) live.push_back(i);
        return live;
    };
    // One frame of zero length launches the first icon without moving it, so its position is still
    // the exact start point.
    step(1, 0.0f);
    ASSERT_EQ(icons().size(), 1u);
    // Starts at the map camera's world point of the screen point (326, 2)
    // from the UI root's centre, at depth 0.
    eng::LayoutRect* root = UIRoot::Instance()->rectTransform();
    // The point (326, 2) is measured from the centre, while the camera's conversion counts from
    // the corner, so half the root's size is added. On a root of 1280 by 720 it would be (966,
    // 362).
    const eng::Vec2 half = root->rect().size() * 0.5f;
    const eng::Vec3 start = ZRTileMapEngine::camera()->tmCamera()->screen_to_world_point({326 + half.x, 2 + half.y});
    const eng::Vec3 first = icons()[0]->transform->position();
    EXPECT_NEAR(first.x, start.x, 0.01f);
    EXPECT_NEAR(first.y, start.y, 0.01f);
    struct At {
        // Seconds since the start, not since the row before; the loop advances by the difference.
        double until;
        size_t icons;
        int done;
    };
    double now = 0;
    // Launches at 0, 0.1 and 0.2 give one, two and three icons; the landings at 1.0, 1.1 and 1.2
    // leave two, one and none. At 1.3 done is still 0 because the sparkle is playing, and by 2.0
    // it has been called once for all three records.
    for (const At& at : {At{0.05, 1, 0}, At{0.15, 2, 0}, At{0.25, 3, 0}, At{1.05, 2, 0}, At{1.15, 1, 0}, At{1.3, 0, 0},
                         At{2.0, 0, 1}}) {
        // Frames of 0.01 keep the rounding to whole frames well inside the 0.05 between a
        // checkpoint and the nearest launch or landing.
        advance(at.until - now, 0.01f);
        now = at.until;
        SCOPED_TRACE(now);
        EXPECT_EQ(icons().size(), at.icons);
        EXPECT_EQ(done, at.done);
    }
    auto* sparkle = unit->gameObject->get<ParticleEffectPlayCtrl>();
    ASSERT_TRUE(sparkle && sparkle->EffectGO());
    EXPECT_EQ(sparkle->EffectGO()->name(), "ef_ui_shanshuo");

    // The unit goes midway: the routine stops with it.
    auto other = Unit(6);
    MuseumItemCtrl::PlayEffect(*other, records, [&] { ++done; });
    advance(0.15, 0.05f);
    // At 0.15 the second icon has left and the third has not. The first run was over within 2
    // seconds, so a routine that outlived its unit would have raised done to 2 during the next 3.
    eng::destroy_now(*other->gameObject);
    advance(3.0);
    EXPECT_EQ(done, 1);
    (void)tiles;
}

TEST_F(MuseumItemScreensTest, TheInfoDialogPagesThroughTheAreaAndSkipsIdsWithoutARow) {
    eng::Json records = eng::Json::object();
    // The first digit of the id picks the area, so the two runs of ids page separately: 704 is the
    // last of "a7" and does not lead on to 801.
    for (const char* id : {"701", "702", "703", "704", "801", "803"}) records[id] = Record(id, 1, id[0] == '7' ? "a7" : "a8");
    museum->Init(records, nullptr);
    ShowOverview();
    const auto overviewEntry = OverviewEntry();
    ASSERT_TRUE(overviewEntry);
    auto dialog = OpenInfo(1, 701, 1);
    auto panel = dialog->ctrl;
    ASSERT_TRUE(panel);
    const auto& w = *dialog->wrapper();
    auto buttons = [&] {
        return std::make_pair(w.Btn_Left.lock()->gameObject->active_self(), w.Btn_Right.lock()->gameObject->active_self());
    };
    EXPECT_EQ(buttons(), std::make_pair(false, true)) << "on the first only Right";
    EXPECT_EQ(dialog->_min, 701);
    // The last id of the area, not a number of items.
    EXPECT_EQ(dialog->_total, 704);

    // With true the page change is animated: the id and the buttons change at once, while the
    // panel first slides out with the old item, is refilled out of view and slides in from the
    // other side. With false the new item is there at once, as the two calls further down show.
    dialog->OnClickPageAdd(true);
    EXPECT_EQ(dialog->_id, 702) << "the id moves at the click";
    EXPECT_EQ(buttons(), std::make_pair(true, true));
    EXPECT_EQ(panel->wrapper()->Text_Name->text, "物701") << "the panel follows the first move";
    advance(0.1, 0.05f);
    EXPECT_LT(panel->transform->local_position().x, 0.0f);
    // Small frames, so that the check falls just after the refill at about 0.2 seconds, while the
    // panel is still on its way in from the right.
    advance(0.11, 0.01f);
    EXPECT_EQ(panel->wrapper()->Text_Name->text, "物702");
    EXPECT_GT(panel->transform->local_position().x, 0.0f) << "back in from the right";
    EXPECT_LE(panel->transform->local_position().x, 500.0f);
    advance(0.25, 0.05f);
    EXPECT_FLOAT_EQ(panel->transform->local_position().x, 0.0f);

    dialog->OnClickPageAdd(false);
    dialog->OnClickPageAdd(false);
    EXPECT_EQ(dialog->_id, 704);
    EXPECT_EQ(buttons(), std::make_pair(true, false)) << "on the last only Left";
    EXPECT_EQ(panel->wrapper()->Text_Name->text, "物704");
    // The mirror image of paging forward: the old item leaves to the right.
    dialog->OnClickPageCut(true);
    EXPECT_EQ(dialog->_id, 703);
    EXPECT_EQ(buttons(), std::make_pair(true, true));
    advance(0.1, 0.05f);
    EXPECT_GT(panel->transform->local_position().x, 0.0f) << "out to the right";
    advance(0.5, 0.05f);
    EXPECT_EQ(panel->wrapper()->Text_Name->text, "物703");
    dialog->Hide();
    step(2);
    EXPECT_NE(OverviewEntry(), overviewEntry) << "opened from a list entry, the museum dialog is rebuilt";
    EXPECT_TRUE(OverviewEntry());

    // 802 has no row: paging steps over it.
    auto skipping = OpenInfo(1, 801, 1);
    EXPECT_EQ(skipping->wrapper()->Btn_Right.lock()->gameObject->active_self(), true);
    skipping->OnClickPageAdd(false);
    EXPECT_EQ(skipping->_id, 803);
    EXPECT_EQ(skipping->ctrl->wrapper()->Text_Name->text, "物803");
    EXPECT_FALSE(skipping->wrapper()->Btn_Right.lock()->gameObject->active_self());
    // The way back has to step over 802 too, and from 803 it lands on 801.
    skipping->OnClickPageCut(false);
    EXPECT_EQ(skipping->_id, 801);
    skipping->Hide();
    step(2);
}

TEST_F(MuseumItemScreensTest, FromTheFlowStepTheDialogHasNoPagingAndAnUnknownKindOrIdShowsNoPanel) {
    auto unit = Unit(40);
    ShowOverview();
    const auto overviewEntry = OverviewEntry();
    ASSERT_TRUE(overviewEntry);
    auto fromFlow = OpenInfo(1, 702, 0);
    EXPECT_FALSE(fromFlow->wrapper()->Btn_Left.lock()->gameObject->active_self());
    EXPECT_FALSE(fromFlow->wrapper()->Btn_Right.lock()->gameObject->active_self());
    ASSERT_TRUE(fromFlow->ctrl);
    fromFlow->Hide();
    step(2);
    EXPECT_EQ(OverviewEntry(), overviewEntry) << "the museum dialog is left as it is";
    EXPECT_FALSE(Checked(*unit)) << "no upgrade, no map check";

    // Each case breaks one argument only: 999 has no row under the valid kind 1, and 101 exists
    // but kind 3 does not. Either way the dialog opens with an empty anchor, and it must still
    // hide and go away without a panel.
    for (const auto& [kind, id, error] : {std::make_tuple(1, 999, "museum: no item 999"), std::make_tuple(3, 101, "error type: 3")}) {
        SCOPED_TRACE(error);
        auto dialog = OpenInfo(kind, id, 0);
        EXPECT_TRUE(log->has(eng::LogLevel::Error, error));
        EXPECT_FALSE(dialog->ctrl);
        EXPECT_EQ(dialog->wrapper()->GO_Anchor->transform().child_count(), 0);
        dialog->Hide();
        step(2);
        EXPECT_TRUE(IsNone(dialog));
    }
}

TEST_F(MuseumItemScreensTest, ThePanelShowsTheLinesAndTheCostAndAnUpgradeFlashesInPlace) {
    // One below the maximum of 3, so a single upgrade shows both the normal view and the change to
    // the top level.
    museum->Init({{"k", Record("101", 2)}}, nullptr);
    Have(2, 500);
    auto unit = Unit(31);
    auto dialog = OpenInfo(1, 101, 1);
    auto panel = dialog->ctrl;
    ASSERT_TRUE(panel);
    const auto& w = *panel->wrapper();
    EXPECT_TRUE(w.GO_Have_Item->active_self());
    EXPECT_EQ(w.Text_Name->text, "鼎");
    EXPECT_EQ(w.Text_Desc->text, "d101");
    EXPECT_EQ(w.Text_Desc_Title->text, "L978");
    EXPECT_EQ(w.Text_Prop_Title->text, "L979");
    EXPECT_EQ(w.Text_Level->text, "lv2");
    EXPECT_EQ(Sprite(w.Image_Icon), "pic101");
    EXPECT_EQ(Sprite(w.Image_Rarity), "award_frame_2");
    // Item 101 pairs its static props 11 and 12 with the unlock levels 2 and 3. At level 2 the
    // first line is therefore green and the second gray, and the number in brackets is the unlock
    // level.
    EXPECT_EQ(LineTexts(w.GO_prop_2), (std::vector<std::string>{"<color=#008000>[2]" + Prop("11")->desc,
                                                                 "<color=#8E8787>[3]" + Prop("12")->desc}));
    EXPECT_EQ(LineTexts(w.GO_Prop_1), (std::vector<std::string>{Growth(2, true)}));
    EXPECT_EQ(LineFlashes(w.GO_prop_2), (std::vector<bool>{false, false})) << "no effects at first";
    EXPECT_EQ(LineAnimations(w.GO_prop_2), (std::vector<bool>{false, false})) << "the text animation off";
    EXPECT_EQ(LineAnimations(w.GO_Prop_1), (std::vector<bool>{false}));
    auto circle = [&](size_t i) {
        return Sprite(UIWrapper::UIWrapper_PropItemDesc::BindValue(*w.GO_prop_2->children()[i])->Circle);
    };
    EXPECT_EQ(circle(0), "circle_green");
    EXPECT_EQ(circle(1), "circle_gray");
    ASSERT_TRUE(panel->_item);
    EXPECT_TRUE(w.GO_Btn_Anchor->active_self());
    EXPECT_FALSE(w.GO_Level_Max->active_self());
    EXPECT_TRUE(panel->_canUpgrade) << "11 of (5,2) owned";
    eng::SceneObject* flash = ZRObjectFinder::FindChild(w.GO_Head.get(), museum_screens::kHeadFlash);
    ASSERT_TRUE(flash);

    // 2 → 3, the top: only the line of level 3 flashes, no increment, the mark.
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "", Activated("101", 3, 11)));
    panel->ItemUpgrade();
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetData("101")->level == 3; }));
    step();
    EXPECT_EQ(LineTexts(w.GO_prop_2), (std::vector<std::string>{"<color=#008000>[2]" + Prop("11")->desc,
                                                                 "<color=#008000>[3]" + Prop("12")->desc}));
    // Of the static lines only the one whose unlock level was just reached flashes; level 2 was
    // already unlocked. The growth line changes with the level and flashes as well.
    EXPECT_EQ(LineFlashes(w.GO_prop_2), (std::vector<bool>{false, true}));
    EXPECT_EQ(LineTexts(w.GO_Prop_1), (std::vector<std::string>{Growth(3, false)}));
    EXPECT_EQ(LineFlashes(w.GO_Prop_1), (std::vector<bool>{true}));
    EXPECT_FALSE(w.GO_Btn_Anchor->active_self());
    EXPECT_FALSE(w.GO_Cost_Anchor->active_self());
    EXPECT_TRUE(w.GO_Level_Max->active_self());
    EXPECT_TRUE(Open<AwardReceiveDialog>().empty()) << "no rewards in the reply";
    EXPECT_TRUE(flash->active_self());
    // The flash lasts 2 seconds: still on at 1.9, off at 2.1.
    advance(1.9);
    EXPECT_TRUE(flash->active_self());
    advance(0.2);
    EXPECT_FALSE(flash->active_self());
    // The panel remembers that an upgrade took place. The map is not checked at once but when the
    // dialog hides, so several upgrades in a row can share one check.
    EXPECT_TRUE(panel->isRefreshMap());

    // At the top (a cost row stands there): 977; the map is checked on hide.
    log->clear();
    panel->ItemUpgrade();
    EXPECT_TRUE(Toasted("L977"));
    dialog->Hide();
    step(2);
    EXPECT_TRUE(Checked(*unit));
}

TEST_F(MuseumItemScreensTest, UpgradeRefusalsAndTheTopLevelRewardsWithTheirSecondRefresh) {
    // No record: nothing.
    auto locked = OpenInfo(1, 102, 0);
    locked->ctrl->ItemUpgrade();
    EXPECT_TRUE(SentOf(MuseumModule::kItemUpgradeCmd).empty());
    locked->Hide();
    step(2);

    // The first cost resource short: 955, nothing sent.
    museum->Init({{"a", Record("101", 1)}, {"b", Record("103", 1)}, {"c", Record("501", 1)}}, nullptr);
    // Level 1 costs 10 of (5, 2), so 5 is short. The panel refuses on its own and the server is
    // never asked.
    Have(2, 5);
    auto shortOne = OpenInfo(1, 101, 0);
    EXPECT_FALSE(shortOne->ctrl->_canUpgrade);
    shortOne->ctrl->ItemUpgrade();
    EXPECT_TRUE(Toasted("L955"));
    EXPECT_TRUE(SentOf(MuseumModule::kItemUpgradeCmd).empty());
    shortOne->Hide();
    step(2);

    // No cost row: no cost item, not upgradable.
    auto noCost = OpenInfo(1, 501, 0);
    EXPECT_FALSE(noCost->ctrl->_item);
    EXPECT_FALSE(noCost->ctrl->_canUpgrade);
    noCost->Hide();
    step(2);

    // The top with rewards: the award dialog, then once it has closed the
    // lines are drawn once more (not doubled).
    museum->OnExit();
    museum->Init({{"k", Record("101", 2)}}, nullptr);
    Have(2, 500);
    auto top = OpenInfo(1, 101, 0);
    auto panel = top->ctrl;
    eng::Json reply = Activated("101", 3, 11);
    reply["addRes"] = Reward();
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "", reply));
    panel->ItemUpgrade();
    ASSERT_TRUE(pump_until_frozen([&] { return !Open<AwardReceiveDialog>().empty(); }));
    step(3);
    auto awards = Open<AwardReceiveDialog>();
    ASSERT_EQ(awards.size(), 1u);
    EXPECT_EQ(awards[0]->txtTitle->text, "L912");
    EXPECT_EQ(awards[0]->items.size(), 1u) << "the reward listed";
    const auto& w = *panel->wrapper();
    EXPECT_EQ(LineTexts(w.GO_Prop_1).size(), 1u);
    awards[0]->OnClickClose();
    advance(1.0);
    EXPECT_TRUE(Open<AwardReceiveDialog>().empty());
    EXPECT_EQ(LineTexts(w.GO_Prop_1), (std::vector<std::string>{Growth(3, false)}));
    EXPECT_EQ(LineTexts(w.GO_prop_2).size(), 2u);
    top->Hide();
    step(2);

    // Below the top no award dialog shows, whatever the reply holds.
    museum->OnExit();
    museum->Init({{"k", Record("101", 1)}}, nullptr);
    auto below = OpenInfo(1, 101, 0);
    // The same reward as before, but level 2 is not the maximum of 3, so the level alone makes the
    // difference.
    reply = Activated("101", 2, 10);
    reply["addRes"] = Reward();
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "", reply));
    below->ctrl->ItemUpgrade();
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetData("101")->level == 2; }));
    // The record is stored before a dialog could have come up; these frames give a wrongly opened
    // one time to appear.
    step(3);
    EXPECT_TRUE(Open<AwardReceiveDialog>().empty());
    below->Hide();
    step(2);
}

// Counted from the first upgrade, its timer would end at 2.0. The second upgrade at 1.5 moves the
// end to 3.5, so the flash must still be on at 2.5 and off at 3.6.
TEST_F(MuseumItemScreensTest, ASecondUpgradeCancelsTheFirstFlashTimer) {
    museum->Init({{"k", Record("101", 1)}}, nullptr);
    Have(2, 500);
    auto dialog = OpenInfo(1, 101, 0);
    auto panel = dialog->ctrl;
    eng::SceneObject* flash = ZRObjectFinder::FindChild(panel->wrapper()->GO_Head.get(), museum_screens::kHeadFlash);
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "", Activated("101", 2, 10)));
    panel->ItemUpgrade();
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetData("101")->level == 2; }));
    advance(1.5);
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "", Activated("101", 3, 11)));
    panel->ItemUpgrade();
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetData("101")->level == 3; }));
    advance(1.0);
    EXPECT_TRUE(flash->active_self()) << "the first timer would have hidden it";
    advance(1.1);
    EXPECT_FALSE(flash->active_self());
    dialog->Hide();
    step(2);

    // The timer ends with the panel: hidden before its end, nothing runs later.
    auto again = OpenInfo(1, 101, 0);
    // The panel was opened on the level 3 record left from above, where no upgrade is possible.
    // The records are replaced by one of level 1, and RefreshItem makes the open panel take it
    // over before the upgrade.
    museum->OnExit();
    museum->Init({{"k", Record("101", 1)}}, nullptr);
    again->ctrl->RefreshItem(museum->GetMuseum("101"));
    peer.reply_once(MuseumModule::kItemUpgradeCmd, Rule(Rule::Kind::Now, "", Activated("101", 2, 10)));
    again->ctrl->ItemUpgrade();
    ASSERT_TRUE(pump_until_frozen([&] { return museum->GetData("101")->level == 2; }));
    // Holds the panel beyond its dialog, so that its timer can still be read after the hide.
    auto second = again->ctrl;
    ASSERT_TRUE(second->timer);
    again->Hide();
    step(2);
    EXPECT_FALSE(second->timer) << "cancelled with the panel";
    // Longer than the 2 seconds of the flash, so a timer left running would fire now, on a panel
    // that is gone.
    advance(3.0);
}

TEST_F(MuseumItemScreensTest, TheUpgradeResultDialogShowsTheIncrementAndTheStaticPropOfTheLevel) {
    // Level 3 is the unlock level of prop 12, so its text is shown. Level 1 unlocks nothing and
    // the static text must be hidden, not just empty.
    for (const auto& [level, staticText] : {std::make_pair(3, std::string("产量{0}")), std::make_pair(1, std::string())}) {
        SCOPED_TRACE(level);
        // The record is handed over directly and never stored in the museum: the dialog takes the
        // level from its argument and the name from the config row of the id.
        auto record = std::make_shared<MuseumItemData>();
        record->id = "101";
        record->level = level;
        int closed = 0;
        auto dialog = UIDialog::CreateDialog<MuseumItemUpgradeDialog>();
        // The order matters: the record first, then the callback, which must run exactly once when
        // the dialog hides.
        const eng::rt::Args args{eng::rt::Any::boxed(record, eng::rt::type_of<MuseumItemData>()),
                                 eng::rt::Any::boxed(std::make_shared<ZRCallBackVoid>([&] { ++closed; }),
                                                     eng::rt::type_of<ZRCallBackVoid>())};
        UIUtils::ShowBlur(dialog, &args);
        step(3);
        const auto& w = *dialog->wrapper();
        EXPECT_EQ(w.Text_Item_Name->text, "鼎");
        EXPECT_EQ(w.Text_Item_Level->text, "lv" + std::to_string(level));
        EXPECT_EQ(w.Text_Item_Upgrade->text, "L981");
        const auto prop = Prop("10");
        ASSERT_EQ(w.Item_Prop_Anchor->child_count(), 1);
        auto line = UIWrapper::UIWrapper_PropItemDesc::BindValue(w.Item_Prop_Anchor->child(0).owner());
        // The line shows where the item came from and what it gained: for level 3 the text of
        // level 2 and the value of one level, for level 1 the text of level 0 and the same gain.
        EXPECT_EQ(line->Text_Porp_Desc->text, "<color=#89532D>" + MuseumModule::PropDesc(*prop, level - 1) +
                                                  "</color><color=#008000> +" + MuseumModule::PropValueDesc(*prop, 1) +
                                                  "</color>");
        EXPECT_EQ(line->Text_Porp_Desc->font_size, 40);
        EXPECT_EQ(w.Text_Static_Prop->owner().active_self(), !staticText.empty());
        if (!staticText.empty()) {
            EXPECT_EQ(w.Text_Static_Prop->text, staticText);
        }
        dialog->Hide();
        step(2);
        EXPECT_EQ(closed, 1);
    }
}

}  // namespace
