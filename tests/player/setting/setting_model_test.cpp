// The change-model dialog and its role page against the real game server: the
// seen roles of "UnlockRole" (absent, and the enter-game default of the role
// in use only), the badges, the score level, the choice dialog's unlock
// sequence with the score-up dialog, and the role change.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/anim_events.h"
#include "engine/ui/slider.h"
#include "flow/ConditionModule.h"
#include "modes/collection/museum/MuseumModule.h"
#include "player/setting/SettingModelDialogs.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "tests/player/setting/setting_fixture.h"
#include "ui/bindings/generated/SettingNew.h"
#include "ui/effects/UIEffect.h"
#include "ui/widgets/ChoiceWidgets.h"

namespace card_testing {
namespace {

// Opens the change-model dialog on answers prepared on peer and compares what its tabs then show:
// the order of the items, their locks, marks and gray values, the red dots, and the requests sent.
// An item is new when it is unlocked but missing from the private cookie, seen when it is in both,
// and locked otherwise; the pages lay them out in the order new, seen, locked. The cookie and the
// answers must therefore be set before the dialog opens, since the page combines both while it
// builds. The frame and pet fixtures extend the role fixture and reach their pages through its
// Open(), so a role answer is needed for them too. Sequences are followed by stepping time forward
// to a point inside or past a phase.
constexpr const char* kModelPlayerInfo = "main.logic_player_information.on_updatePlayerInfo";

// Holds the tables, the clean start and the readers shared with the frame and pet fixtures. The
// readers go through the widgets rather than the page's data, so a test sees what is on screen.
class SettingChangeModelTest : public SettingTest {
protected:
    // The base goes first, because the loop below replaces the rows of tables found by name in
    // config.extra and keeps their columns. A table that is not in the list yet would simply be
    // passed over.
    void Catalogue() override {
        SettingTest::Catalogue();
        std::vector<std::vector<std::string>> animals;
        // The ids stand out of order, so the 2, 7, 1, 5 expected by the pet tests cannot come from
        // the table order. The maximum level is 3 for all four.
        for (const char* id : {"7", "2", "5", "1"})
            animals.push_back({id, "a1", "c", std::string("pet") + id, "2", "", "", "", std::string("about ") + id, "3", "", "", "",
                               "", "", "", "Panda"});
        config.extra.push_back({"t_museum_animal_info",
                                {"id", "area_id", "childhood_name", "adult_name", "rarity", "static_props", "unlock_level",
                                 "growthrare_props", "desc", "maxlevel", "activation_cost", "dialogue", "dynasty_name", "pos",
                                 "childhood_prefab", "adult_prefab", "Animal_Frames"},
                                animals});
        for (auto& table : config.extra) {
            // The fourth value is the score a role adds and the sixth its condition, where 7 leads
            // to the text "win seven". The scores are picked around the level bound of 100: r90
            // and r30 make 120 and pass it, r90 and r5 make 95 and do not. The models must be
            // among those SetUp() writes templates for.
            if (table.name == "t_hero_unlock")
                table.rows = {{"r1", "1", "Ann", "0", "first", "0", "m1", "", "h1"},
                              {"3", "3", "Three", "100", "third", "0", "m3", "", "h3"},
                              {"5", "2", "Five", "50", "fifth", "7", "m5", "", "h5"},
                              {"r90", "4", "R90", "90", "", "0", "m1", "", "h1"},
                              {"r30", "5", "R30", "30", "", "7", "m3", "", "h3"},
                              {"r200", "6", "R200", "200", "", "0", "m1", "", "h1"},
                              {"r5", "7", "R5", "5", "", "0", "m1", "", "h1"}};
            // The two ranges share the bound 100. A total equal to a high no longer belongs to
            // that range: 100 is already L2, and 300 belongs to no level at all.
            if (table.name == "t_modelScore")
                table.rows = {{"1", "L1", "0,100", "plus one", "lv1"}, {"2", "L2", "100,300", "plus two", "lv2"}};
            if (table.name == "t_condition") table.rows = {{"7", "r", "p", "win seven"}, {"8", "r", "p", "win eight"}};
            // Rows out of id order again, so that the grid's 1, 3, 2, 4 shows sorting. Frames 2
            // and 4 carry condition 8, frames 1 and 3 none.
            if (table.name == "t_HeadFrame")
                table.rows = {{"4", "F4", "d4", "8", "f4"}, {"2", "F2", "d2", "8", "f2"},
                              {"3", "F3", "d3", "0", "f3"}, {"1", "F1", "d1", "0", "f1"}};
        }
    }
    void SetUp() override {
        SettingTest::SetUp();
        testing_support::WriteModelTemplates(device_root / "Resources", {"m1", "m3", "m5"}, {"Panda"});
        // Private cookies are kept per player, so this comes before any test reads or writes one.
        // The id is the one used for the player data below.
        Cookie::InitCookiesPrivate("p-1");
        conditions = testing_support::LoadModule<ConditionModule>();
        // The nodes are reached through static functions and can outlive a test, so a dot lit by
        // an earlier test could still be lit here and spoil the checks for a dark one.
        for (RedDotNode* node : std::initializer_list<RedDotNode*>{&RedDotManager::playerRole(), &RedDotManager::playerPet(),
                                                                   &RedDotManager::playerFrame()})
            node->flag(false);
        // The head dot sums up the three nodes above, so it is worked out again only after they
        // are cleared.
        RedDotManager::CheckPlayerHeadNode();
        peer.reply(kModelPlayerInfo,
                   Rule(Rule::Kind::Now, "", eng::Json{{"levelChanged", false}, {"playerInfo", PlayerMap("p-1")}}));
    }
    // A standing answer: the page asks again when its tab is reopened and when it is rebuilt, and
    // gets the same roles each time. A single different answer is laid over it with reply_once.
    void Roles(const eng::Json& roles) {
        peer.reply(SettingRolePage::kCheckCmd, Rule(Rule::Kind::Now, "", eng::Json{{"roles", roles}}));
    }
    // The settings screen, then its change-model dialog on the role tab.
    SettingRolePage* Open() {
        view = Enter();
        // Null here, or from Page(), reaches the caller's ASSERT, which prints the logs.
        if (!view) return nullptr;
        view->ChangeModel();
        Settle();
        // One second outlasts the slide-in of the items; the first test relies on this when it
        // expects the content back at x = 0.
        advance(1);
        Settle();
        return Page();
    }
    std::shared_ptr<SettingChangeModelDialog> Dialog() const { return view ? view->SettingChangeModelDialog : nullptr; }
    SettingRolePage* Page() const {
        auto dialog = Dialog();
        auto tabs = dialog && dialog->wrapper ? dialog->wrapper->optionToggles.lock() : nullptr;
        if (!tabs) return nullptr;
        // GetPage may throw and the cast may yield null. Both end as null, so the test stops at
        // its own ASSERT with the logs instead of on an exception.
        try {
            return dynamic_cast<SettingRolePage*>(tabs->GetPage(0));
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    // The items under GO_ModelContent, in order, by role id.
    static std::vector<std::string> Order(SettingRolePage& page) {
        std::vector<std::string> ids;
        eng::Transform& content = page.wrapper->GO_ModelContent->transform();
        // Only the children know the order on screen, and only the caches know the ids, so each
        // child is matched to its item by the address of its scene object. A child without a
        // cached item adds nothing to the list.
        for (int i = 0; i < content.child_count(); ++i)
            for (const auto* cache : {&page.unlockCache, &page.lockCache})
                for (const auto& [id, item] : *cache)
                    if (item && item->gameObject.get() == &content.child(i).owner()) ids.push_back(id);
        return ids;
    }
    // Hands out the shared pointer itself, so a test can hold an item across a reopening or a
    // rebuild and compare: the same pointer means it was kept, another one that it was made anew.
    static std::shared_ptr<SettingShowModelItem> Item(SettingRolePage& page, const std::string& id) {
        if (auto it = page.unlockCache.find(id); it != page.unlockCache.end()) return it->second;
        if (auto it = page.lockCache.find(id); it != page.lockCache.end()) return it->second;
        return nullptr;
    }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // Returns -1 when the model or its effect is missing, a value no test expects, so a missing
    // effect fails the comparison instead of passing as gray.
    static float Gray(const eng::Ref<eng::SceneObject>& model) {
        auto* effect = model ? model->get<UIEffect::PaletteEffect>() : nullptr;
        return effect ? effect->gray : -1;
    }
    // False covers both an animator that is switched off and a model that has none.
    static bool Animating(const eng::Ref<eng::SceneObject>& model) {
        auto* a = model ? model->get_in_children<eng::Animator>(true) : nullptr;
        return a && a->enabled();
    }
    // An empty optional means that the cookie is absent, which the page treats differently from a
    // list that lacks a role.
    static std::optional<std::string> Seen() { return Cookie::GetPrivate(SettingRolePage::kCookie); }
    // A button that is gone is passed over in silence, so the effect of a click has to be checked
    // by what follows, such as a request or a toast.
    static void Click(const Hot<UIButton>& button) {
        if (auto b = button.lock()) b->onClick().invoke();
    }

    SettingView* view = nullptr;
    std::shared_ptr<ConditionModule> conditions;
};

// With no cookie the ids of the reply are stored as seen, so nothing counts as new and no dot is
// lit. The second id is sent as the number 3 and must come out as the text "3", both in the cookie
// and in the page's list.
TEST_F(SettingChangeModelTest, WithoutTheCookieEveryUnlockedRoleIsSeenAndTheScoreLevelShows) {
    ASSERT_FALSE(Seen());
    Roles({"r1", 3});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page && page->wrapper) << Logs();
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,3"));
    EXPECT_EQ(page->unlockRoleIds, (std::vector<std::string>{"r1", "3"}));
    // The two seen roles come first and the five locked ones after them. Role "5" is thus behind
    // "3", although its row has the lower second value.
    EXPECT_EQ(Order(*page), (std::vector<std::string>{"r1", "3", "5", "r90", "r30", "r200", "r5"}));
    EXPECT_FALSE(RedDotManager::playerRole().flag());
    EXPECT_FALSE(RedDotManager::playerHead().flag());
    auto current = Item(*page, "r1"), seen = Item(*page, "3"), locked = Item(*page, "5");
    ASSERT_TRUE(current && seen && locked);
    EXPECT_TRUE(Shown(current->wrapper->GO_Using));
    EXPECT_FALSE(Shown(current->wrapper->GO_LOCK));
    EXPECT_FALSE(Shown(seen->wrapper->GO_LOCK));
    EXPECT_FALSE(Shown(seen->wrapper->GO_Using));
    // The value reads opposite to its name: 1 is full colour, and 0.1 is the gray of a locked or
    // new role.
    EXPECT_EQ(Gray(seen->model), 1.0f);
    EXPECT_TRUE(Shown(locked->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(Gray(locked->model), 0.1f);
    EXPECT_EQ(LabelOf(seen->wrapper->title), "Three");
    // Seen roles 0 + 100 stand on the second level.
    auto& w = *page->wrapper;
    EXPECT_EQ(LabelOf(w.ScoreText), "100/300");
    EXPECT_EQ(LabelOf(w.ScoreLevelText), "L2");
    // The bar is the total over the level's high, 100 / 300, and not the progress inside the
    // level, which would be 0 at the lower bound of L2.
    EXPECT_NEAR(w.Slider_Scroll->value(), 1.0f / 3, 1e-5);
    // Tabs: titles in both labels, the slide-in back at its place.
    auto tabs = Dialog()->wrapper->optionToggles.lock();
    ASSERT_TRUE(tabs && tabs->Count() == 3);
    auto option = UIWrapper::UIWrapper_ModelOptions::BindValue(*tabs->GetItem(2)->gameObject);
    EXPECT_EQ(LabelOf(option->SelectText), "[1072]");
    EXPECT_EQ(LabelOf(option->UnselectTest), "[1072]");
    EXPECT_FLOAT_EQ(eng::LayoutRect::of(*w.GO_ModelContent)->anchored_position().x, 0);
}

// The cookie names only r1, so "3" and r90 are unlocked but not seen. They move to the front,
// ahead of r1, and light the role dot as well as the two dots that depend on it.
TEST_F(SettingChangeModelTest, TheEnterGameDefaultShowsEveryOtherUnlockedRoleAsNew) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1");
    Roles({"r1", "3", "r90"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    EXPECT_EQ(Order(*page), (std::vector<std::string>{"3", "r90", "r1", "5", "r30", "r200", "r5"}));
    EXPECT_TRUE(RedDotManager::playerRole().flag());
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    EXPECT_TRUE(RedDotManager::changeModel().flag());
    EXPECT_TRUE(Shown(Dialog()->wrapper->GO_RoleRedPoint));
    auto fresh = Item(*page, "3");
    ASSERT_TRUE(fresh);
    // A new role still looks locked, with lock, gray and no animation, until it is clicked. The
    // difference from a locked one is its place in the order and the shaking lock.
    EXPECT_TRUE(Shown(fresh->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(Gray(fresh->model), 0.1f);
    EXPECT_FALSE(Animating(fresh->model));
    // The lock shakes without end.
    advance(3.3);
    // A shaking lock also passes through its upright position, so this check needs a moment inside
    // a swing; 3.3 s is such a moment.
    EXPECT_NE(fresh->wrapper->GO_LOCK->transform().local_rotation(), eng::Quat::identity());
    // Seen only when clicked: ",3" joins the list.
    fresh->onClick().invoke();
    Settle();
    // The clicked id is appended to the old text. r90 was not clicked, so it stays out of the list
    // and remains new.
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,3"));
}

// The role in use here is missing from the cookie, so two rules meet: its state stays new, but
// being in use decides the display, giving the mark and no lock.
TEST_F(SettingChangeModelTest, TheRoleInUseShowsItsMarkWhateverItsState) {
    SetPlayer({{"role_id", "3"}});
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1");
    Roles({"r1", "3"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    auto inUse = Item(*page, "3");
    ASSERT_TRUE(inUse);
    EXPECT_EQ(inUse->state, SettingShowModelItem::kNew);
    EXPECT_TRUE(Shown(inUse->wrapper->GO_Using));
    EXPECT_FALSE(Shown(inUse->wrapper->GO_LOCK));
}

TEST_F(SettingChangeModelTest, ReopeningTheTabKeepsTheItemsAndGraysNewAndLockedAgain) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1");
    Roles({"r1", "3"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    auto fresh = Item(*page, "3"), locked = Item(*page, "5"), seen = Item(*page, "r1");
    ASSERT_TRUE(fresh && locked && seen);
    // 0.5 is used by none of the states. After reopening, 0.1 therefore proves that the gray was
    // set again, and a remaining 0.5 that the seen item was left alone.
    for (const auto& item : {fresh, locked, seen}) item->model->get<UIEffect::PaletteEffect>()->gray = 0.5f;
    const auto before = Order(*page);
    auto tabs = Dialog()->wrapper->optionToggles.lock();
    // Another tab has to be selected in between, so that selecting 0 is a real change and shows
    // the role page again.
    tabs->SetSelectedIndex(2);
    Settle();
    tabs->SetSelectedIndex(0);
    Settle();
    EXPECT_EQ(Item(*page, "3"), fresh);
    EXPECT_EQ(Order(*page), before);
    EXPECT_FLOAT_EQ(Gray(fresh->model), 0.1f);
    EXPECT_FLOAT_EQ(Gray(locked->model), 0.1f);
    EXPECT_FLOAT_EQ(Gray(seen->model), 0.5f);
    // One question from the first opening and one from the reopening: the items are kept, but the
    // server is still asked.
    EXPECT_EQ(peer.requests_for(SettingRolePage::kCheckCmd).size(), 2u);
}

// The seen roles 3 and r200 add up to 100 + 200 = 300, exactly the high of the last level. r1 is
// unlocked but unseen, and would add 0 anyway.
TEST_F(SettingChangeModelTest, ATotalPastTheLastHighLeavesTheScoreWidgets) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "3,r200");
    Roles({"r1", "3", "r200"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    // The start values differ from the expected results, so the checks below show that all three
    // were written. The index becomes 0 even though no range holds 300, while the total and the
    // last high are still reported.
    int index = -1, total = 0, high = 0;
    // The marker text is written after the page has filled its widgets, so it survives only if the
    // call below leaves the label alone.
    page->wrapper->ScoreText.lock()->set_content("kept");
    page->ShowScoreLeve(index, total, high);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(total, 300);
    EXPECT_EQ(high, 300);
    EXPECT_EQ(LabelOf(page->wrapper->ScoreText), "kept");
}

TEST_F(SettingChangeModelTest, BadRepliesAndCookiesKeepThePage) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1");
    Roles({"r1", "3"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    const auto before = Order(*page);
    // First a reply of the wrong type, a text where a list is due, then an error reply. Each is
    // used up by one refresh, after which the good answer from Roles() applies again.
    for (const auto& rule : {Rule(Rule::Kind::Now, "", eng::Json{{"roles", "r1"}}), Rule(Rule::Kind::Now, "busy")}) {
        peer.reply_once(SettingRolePage::kCheckCmd, rule);
        page->RefreshPage();
        Settle();
        EXPECT_EQ(Order(*page), before);
    }
    EXPECT_TRUE(Logged("\"roles\" is no list"));
    EXPECT_TRUE(Logged("rst is err"));
    // A text that is no id list reads as absent: written again from the reply.
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1, 3\n");
    page->RefreshPage();
    Settle();
    // The space and the line break make the stored text invalid as a whole. It is not repaired
    // piece by piece; the list is built from the reply, as if there had been no cookie.
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,3"));
}

TEST(SettingModelScoreTest, CheckLevelUpAndTheScrollPosition) {
    EXPECT_FLOAT_EQ(SettingModelScoreDialog::ScrollOf(3, 10), 0.2f);
    EXPECT_FLOAT_EQ(SettingModelScoreDialog::ScrollOf(0, 10), 0);
}

// The last id in the cookie is taken as the role just unlocked: before is the sum without it,
// after the sum with it, and index the level of before. It works on the cookie and the tables
// alone, so no dialog is opened.
TEST_F(SettingChangeModelTest, CheckLevelUpCountsTheLastSeenRoleOnTop) {
    struct Case {
        const char* seen;
        bool up;
        int index, before, after;
    };
    // Traced: "r90,r30" goes from 90 to 120 and crosses 100, while "r90,r5" stops at 95. A leading
    // comma adds nothing. "r90,3,r200" starts at 190 in level index 1 and ends at 390, past the
    // last high, which still counts as a level up. An id that is not in the table, such as "nope",
    // adds 0.
    for (const Case& c : {Case{"r90,r30", true, 0, 90, 120}, Case{"r90,r5", false, 0, 90, 95},
                          Case{",r90,r30", true, 0, 90, 120}, Case{"r90,3,r200", true, 1, 190, 390},
                          Case{"r1,nope", false, 0, 0, 0}}) {
        Cookie::SetPrivate(SettingRolePage::kCookie, c.seen);
        int index = -1, before = -1, after = -1;
        EXPECT_EQ(SettingChoseModelDialog::CheckLevelUp(index, before, after), c.up) << c.seen;
        EXPECT_EQ(index, c.index) << c.seen;
        EXPECT_EQ(before, c.before) << c.seen;
        EXPECT_EQ(after, c.after) << c.seen;
    }
}

TEST_F(SettingChangeModelTest, TheScoreDialogMarksTheCurrentLevel) {
    view = Enter();
    ASSERT_TRUE(view);
    auto dialog = SettingView::SettingModelScoreDialog;
    ASSERT_TRUE(dialog);
    // In order: the index of the current level, the total and that level's high. Index 1 is the
    // second row, so that item alone shows its bar, at 150 / 300.
    const eng::rt::Args args{eng::rt::Any(1), eng::rt::Any(150), eng::rt::Any(300)};
    UIUtils::ShowBlur(dialog, &args);
    Settle();
    advance(1);
    ASSERT_TRUE(dialog->wrapper && dialog->wrapper->GO_Content);
    eng::Transform& content = dialog->wrapper->GO_Content->transform();
    ASSERT_EQ(content.child_count(), 2);
    auto first = UIWrapper::UIWrapper_ModelScoreItem::BindValue(content.child(0).owner());
    auto second = UIWrapper::UIWrapper_ModelScoreItem::BindValue(content.child(1).owner());
    EXPECT_FALSE(Shown(first->GO_Checked));
    EXPECT_FALSE(first->Slider_Score->owner().active_self());
    EXPECT_EQ(LabelOf(first->Des), "plus one");
    EXPECT_TRUE(Shown(second->GO_Checked));
    EXPECT_EQ(LabelOf(second->Score), "150/300");
    EXPECT_FLOAT_EQ(second->Slider_Score->value(), 0.5f);
}

// The choice dialog of a newly unlocked role: the shake, the lock's growth and
// fade, then colour, animation and the use button; its hide rebuilds the page
// and opens the score-up dialog, which counts 90 to 100 and 100 to 120.
TEST_F(SettingChangeModelTest, ANewRoleUnlocksThenTheScoreUpDialogCounts) {
    // The seen roles give 0 + 90 = 90 points, and the new r30 lifts them to 120, over the bound of
    // 100. That crossing is what makes the score-up dialog appear at the end.
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1,r90");
    Roles({"r1", "r90", "r30"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    auto fresh = Item(*page, "r30");
    ASSERT_TRUE(fresh && fresh->state == SettingShowModelItem::kNew);
    fresh->onClick().invoke();
    // The cookie is written by the click itself, before the dialog has played anything, so leaving
    // during the sequence does not make the role new again.
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,r90,r30"));
    auto choice = SettingView::SettingChoseModelDialog;
    // The times below count from the moment the dialog is shown, so the wait ends as soon as it is
    // up.
    ASSERT_TRUE(pump_until_frozen([&] { return choice->shown() && choice->wrapper; })) << Logs();
    auto& w = *choice->wrapper;
    eng::Transform& lock = w.Image_Lock->owner().transform();
    EXPECT_TRUE(w.Image_Lock->owner().active_self());
    EXPECT_TRUE(Shown(w.GO_UnlockCondition));
    EXPECT_EQ(LabelOf(w.ConditionText), "win seven");
    EXPECT_FALSE(w.Button.lock()->gameObject->active_self());
    EXPECT_FLOAT_EQ(Gray(choice->model), 0.1f);
    EXPECT_FALSE(Animating(choice->model));
    // Mid-shake: turned, not grown.
    advance(0.25, 1.0f / 45);
    EXPECT_FLOAT_EQ(lock.local_scale().x, 0.5f);
    // Now 0.55 s in: the shake is over, and growth and fade run together. The button stays hidden,
    // so the role cannot be taken before the sequence ends.
    advance(0.3, 1.0f / 45);
    // Growing and fading.
    EXPECT_GT(lock.local_scale().x, 0.5f);
    EXPECT_LT(w.Image_Lock->color.a, 1.0f);
    EXPECT_FALSE(w.Button.lock()->gameObject->active_self());
    // At 1.05 s the sequence is done: the lock has grown from 0.5 to 2 and is switched off, and
    // the model gets its colour and animation.
    advance(0.5, 1.0f / 45);
    EXPECT_FALSE(w.Image_Lock->owner().active_self());
    EXPECT_FLOAT_EQ(lock.local_scale().x, 2);
    EXPECT_FLOAT_EQ(Gray(choice->model), 1);
    EXPECT_TRUE(Animating(choice->model));
    EXPECT_FALSE(Shown(w.GO_UnlockCondition));
    EXPECT_TRUE(w.Button.lock()->gameObject->active_self());
    // The model walks for 2 s, then idles for 2 s.
    auto* animator = choice->model->get_in_children<eng::Animator>(true);
    EXPECT_EQ(animator->get_float("vertical"), -1);
    // Slightly more than 2 s, so that the check falls just after the switch and not on it. The
    // same step again brings the next switch, back to walking.
    advance(2.05, 0.05f);
    EXPECT_EQ(animator->get_float("vertical"), 0);
    advance(2.05, 0.05f);
    EXPECT_EQ(animator->get_float("vertical"), -1);

    // The hide: the page rebuilt with the role seen, then the score-up dialog.
    choice->Hide();
    Settle();
    // The item is looked up again, because the rebuild replaced the one held in fresh.
    EXPECT_FALSE(Shown(Item(*page, "r30")->wrapper->GO_LOCK));
    EXPECT_FALSE(RedDotManager::playerRole().flag());
    auto up = SettingView::SettingModelScoreUpDialog;
    ASSERT_TRUE(pump_until_frozen([&] { return up->shown() && up->wrapper; })) << Logs();
    std::vector<std::string> texts;
    for (int i = 0; i < 90; ++i) {
        // One frame at a time, since the label is counted up by ones and a longer step could jump
        // over values. Ninety frames of 1/45 s make 2 s, enough for the 30 steps from 91 to 120.
        frame(1.0f / 45);
        const std::string text = LabelOf(up->wrapper->Text);
        if (texts.empty() || texts.back() != text) texts.push_back(text);
    }
    // The start text "90/100" gives way to the first step within its frame.
    std::vector<std::string> expected;
    // The old level is counted to its end first, so 100 is shown as "100/100". The new high
    // appears only from 101 on, although a total of 100 by itself already belongs to the next
    // level.
    for (int v = 91; v <= 100; ++v) expected.push_back(std::to_string(v) + "/100");
    for (int v = 101; v <= 120; ++v) expected.push_back(std::to_string(v) + "/300");
    // Before the pop-in ends the template's own text shows.
    texts.erase(texts.begin(), std::find(texts.begin(), texts.end(), "91/100"));
    EXPECT_EQ(texts, expected);
    // This is the text of the level reached, L2, not of the one left.
    EXPECT_EQ(LabelOf(up->wrapper->addtionText), "plus two");
    eng::Transform& icon = up->wrapper->Image_ScoreIcon->owner().transform();
    EXPECT_FLOAT_EQ(icon.local_scale().x, 1.5f);
    EXPECT_FLOAT_EQ(up->wrapper->Image_ScoreIcon->color.a, 1);
    EXPECT_NEAR(up->wrapper->Slider_score->value(), 120.0f / 300, 1e-5);
}

TEST_F(SettingChangeModelTest, UsingARoleRefreshesThePlayerAndThePage) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1,3");
    Roles({"r1", "3"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    Item(*page, "3")->onClick().invoke();
    auto choice = SettingView::SettingChoseModelDialog;
    ASSERT_TRUE(pump_until_frozen([&] { return choice->shown() && choice->wrapper; })) << Logs();
    auto& w = *choice->wrapper;
    // "3" is already in the cookie, so no unlock sequence is played and the button is there at
    // once, without any advance of time.
    ASSERT_TRUE(w.Button.lock()->gameObject->active_self());
    EXPECT_FALSE(Shown(w.GO_Using));
    // An error keeps the role and the button, and shows the text.
    peer.reply_once(SettingChoseModelDialog::kUpdateCmd, Rule(Rule::Kind::Now, "not yours"));
    Click(w.Button);
    Settle();
    EXPECT_TRUE(Toasted("not yours"));
    EXPECT_TRUE(w.Button.lock()->gameObject->active_self());
    // Counted after the failed attempt, so the difference below comes from the successful change
    // alone.
    const size_t checks = peer.requests_for(SettingRolePage::kCheckCmd).size();
    peer.reply(SettingChoseModelDialog::kUpdateCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Click(w.Button);
    Settle();
    const auto sent = Requests(SettingChoseModelDialog::kUpdateCmd);
    // The refused attempt counts too: the button had to stay usable for the second one.
    ASSERT_EQ(sent.size(), 2u);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(sent.back()["data"], (eng::Json{{"roleId", "3"}}));
    EXPECT_TRUE(Toasted("[1074]"));
    EXPECT_FALSE(w.Button.lock()->gameObject->active_self());
    EXPECT_TRUE(Shown(w.GO_Using));
    // The page rebuilt: asked again, new items.
    EXPECT_EQ(peer.requests_for(SettingRolePage::kCheckCmd).size(), checks + 1);
    // A seen role's hide does not rebuild again.
    choice->Hide();
    Settle();
    EXPECT_EQ(peer.requests_for(SettingRolePage::kCheckCmd).size(), checks + 1);
}

TEST_F(SettingChangeModelTest, LeavingMidSequenceRunsNothingOnTheDialog) {
    Cookie::SetPrivate(SettingRolePage::kCookie, "r1");
    Roles({"r1", "3"});
    SettingRolePage* page = Open();
    ASSERT_TRUE(page) << Logs();
    Item(*page, "3")->onClick().invoke();
    // Held weakly, so that the test itself does not keep the dialog alive after the screen is
    // left.
    std::weak_ptr<SettingChoseModelDialog> choice = SettingView::SettingChoseModelDialog;
    ASSERT_TRUE(pump_until_frozen([&] { return choice.lock()->shown(); })) << Logs();
    // At 0.6 s the lock is growing and fading, so steps of the sequence are still pending when the
    // screen is replaced.
    advance(0.6, 1.0f / 45);
    Enter();
    // Cleared after leaving, so that only messages from leftover steps are judged. The 5 s that
    // follow are far longer than the rest of the sequence.
    log->clear();
    advance(5, 1.0f / 45);
    auto old = choice.lock();
    // The dialog may be freed, or still be held somewhere with its scene object destroyed; either
    // is fine as long as it is no longer live.
    EXPECT_TRUE(!old || IsNone(old) || old->gameObject->destroyed());
    EXPECT_EQ(Warnings(""), 0u) << Logs();
    // Leaving out the first letter matches both "Error" and "error".
    EXPECT_FALSE(Logged("rror")) << Logs();
}

// After the enter-game default ("UnlockRole" = the role in use), the server's
// roles "r1" and "3": "3" is new and lights the head badge; unlocking,
// choosing and confirming it sends one role change, and then the badge is off
// and the seen list holds both roles.
TEST_F(SettingChangeModelTest, FromTheDefaultCookieARoleIsUnlockedAndTaken) {
    Cookie::SetPrivate(SettingRolePage::kCookie, players->GetModel()->role_id);
    Roles({"r1", "3"});
    view = Enter();
    ASSERT_TRUE(view && view->wrapper);
    // Goes through the button of the settings screen instead of calling ChangeModel() as Open()
    // does, so the wiring of that button is covered as well.
    Click(view->wrapper->ChangeModelBtn);
    Settle();
    advance(1);
    Settle();
    SettingRolePage* page = Page();
    ASSERT_TRUE(page) << Logs();
    ASSERT_FALSE(Order(*page).empty());
    EXPECT_EQ(Order(*page).front(), "3");
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    Item(*page, "3")->onClick().invoke();
    auto choice = SettingView::SettingChoseModelDialog;
    ASSERT_TRUE(pump_until_frozen([&] { return choice->shown() && choice->wrapper; })) << Logs();
    // Just past the end of the unlock sequence, which is complete after about one second; before
    // that the button is hidden.
    advance(1.1, 1.0f / 45);
    ASSERT_TRUE(choice->wrapper->Button.lock()->gameObject->active_self());
    peer.reply(SettingChoseModelDialog::kUpdateCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Click(choice->wrapper->Button);
    Settle();
    choice->Hide();
    Settle();
    // Unlocking alone sends no role change; the single request comes from the use button.
    EXPECT_EQ(Requests(SettingChoseModelDialog::kUpdateCmd).size(), 1u);
    EXPECT_FALSE(RedDotManager::playerRole().flag());
    EXPECT_FALSE(RedDotManager::playerHead().flag());
    EXPECT_EQ(Seen(), std::optional<std::string>("r1,3"));
}

class SettingFramePageTest : public SettingChangeModelTest {
protected:
    // The base comes first, as it sets up the player data and the cookies. The frame in use is 1,
    // and the single role r1 lets the role page open on the way to this tab.
    void SetUp() override {
        SettingChangeModelTest::SetUp();
        SetPlayer({{"frame_id", 1}});
        Roles({"r1"});
    }
    void Frames(const eng::Json& frames) {
        peer.reply(SettingFramePage::kCheckCmd, Rule(Rule::Kind::Now, "", eng::Json{{"frame", frames}}));
    }
    SettingFramePage* OpenFrames() {
        if (!Open()) return nullptr;
        auto tabs = Dialog()->wrapper->optionToggles.lock();
        // The dialog starts on the role tab, and the frame page is reached by selecting tab 2. The
        // short advance lets the page's opening movement finish before it is read.
        tabs->SetSelectedIndex(2);
        Settle();
        advance(0.6);
        try {
            return dynamic_cast<SettingFramePage*>(tabs->GetPage(2));
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    static std::vector<std::string> Grid(SettingFramePage& page) {
        std::vector<std::string> ids;
        eng::Transform& content = page.wrapper->GO_FrameContent->transform();
        for (int i = 0; i < content.child_count(); ++i)
            for (const auto& [id, item] : page.cache)
                if (item && item->gameObject.get() == &content.child(i).owner()) ids.push_back(id);
        return ids;
    }
    static float FrameGray(const SettingFrameItem& item) {
        return item.wrapper->Image_Frame->owner().get<UIEffect::PaletteEffect>()->gray;
    }
};

TEST_F(SettingFramePageTest, UnlockedSeenFramesComeFirstThenTheLockedOnes) {
    Cookie::SetPrivate(SettingFramePage::kCookie, "1,3");
    // One id is sent as text and one as a number; both must match the ids of the table and the
    // cookie.
    Frames({"3", 1});
    SettingFramePage* page = OpenFrames();
    ASSERT_TRUE(page) << Logs();
    // Each group is sorted by id: the seen 1 and 3, then the locked 2 and 4. Neither the table's
    // order, 4, 2, 3, 1, nor that of the reply shows through.
    EXPECT_EQ(Grid(*page), (std::vector<std::string>{"1", "3", "2", "4"}));
    EXPECT_FALSE(RedDotManager::playerFrame().flag());
    auto& w = *page->wrapper;
    // The detail shows the frame in use.
    EXPECT_EQ(LabelOf(w.FrameName), "F1");
    EXPECT_TRUE(Shown(w.GO_FrameUsing));
    EXPECT_FALSE(w.UseFrameBtn.lock()->gameObject->active_self());
    // Indexing would add an empty entry for an unknown id, so it is used only for ids the grid is
    // known to hold.
    auto inUse = page->cache["1"], locked = page->cache["2"];
    EXPECT_TRUE(Shown(inUse->wrapper->GO_FrameUsing));
    EXPECT_FALSE(Shown(inUse->wrapper->GO_LOCK));
    EXPECT_TRUE(Shown(locked->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(FrameGray(*locked), 0.2f);
    // A locked frame: its condition, neither mark nor button.
    locked->onClick().invoke();
    EXPECT_EQ(LabelOf(w.ConditionText), "win eight");
    EXPECT_FALSE(Shown(w.GO_FrameUsing));
    EXPECT_FALSE(w.UseFrameBtn.lock()->gameObject->active_self());
    // Re-opening the tab keeps the items where they are.
    const auto before = page->cache;
    auto tabs = Dialog()->wrapper->optionToggles.lock();
    tabs->SetSelectedIndex(0);
    Settle();
    tabs->SetSelectedIndex(2);
    Settle();
    // Compares the pointers too, so it shows that the items themselves were kept and not rebuilt
    // with the same ids.
    EXPECT_EQ(page->cache, before);
    EXPECT_EQ(Grid(*page), (std::vector<std::string>{"1", "3", "2", "4"}));
}

TEST_F(SettingFramePageTest, WithoutTheCookieEveryUnlockedFrameIsSeen) {
    Frames({"3", "1"});
    SettingFramePage* page = OpenFrames();
    ASSERT_TRUE(page) << Logs();
    // The ids are stored in the order of the reply, unlike the grid, which sorts them.
    EXPECT_EQ(Cookie::GetPrivate(SettingFramePage::kCookie), std::optional<std::string>("3,1"));
    EXPECT_FALSE(RedDotManager::playerFrame().flag());
    EXPECT_FALSE(Shown(page->cache["3"]->wrapper->GO_LOCK));
}

TEST_F(SettingFramePageTest, ANewFrameShakesOpensOnItsClickAndIsPutOn) {
    Cookie::SetPrivate(SettingFramePage::kCookie, "1");
    Frames({"3", "1"});
    SettingFramePage* page = OpenFrames();
    ASSERT_TRUE(page) << Logs();
    // Frame 3 is unlocked but not in the cookie, so it stands before the seen 1.
    EXPECT_EQ(Grid(*page), (std::vector<std::string>{"3", "1", "2", "4"}));
    EXPECT_TRUE(RedDotManager::playerFrame().flag());
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    EXPECT_TRUE(Shown(Dialog()->wrapper->GO_FrameRedPoint));
    auto fresh = page->cache["3"];
    eng::Transform& lock = fresh->wrapper->GO_LOCK->transform();
    EXPECT_TRUE(Shown(fresh->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(lock.local_scale().x, 0.6f);
    advance(3.3);
    EXPECT_NE(lock.local_rotation(), eng::Quat::identity());
    fresh->onClick().invoke();
    // As with the roles, the click stores the id immediately; colour returns at once too, while
    // the lock is still opening.
    EXPECT_EQ(Cookie::GetPrivate(SettingFramePage::kCookie), std::optional<std::string>("1,3"));
    EXPECT_FLOAT_EQ(FrameGray(*fresh), 1);
    advance(0.25, 1.0f / 45);
    EXPECT_GT(lock.local_scale().x, 0.6f);
    EXPECT_TRUE(Shown(fresh->wrapper->GO_LOCK));
    // 0.6 s after the click the lock has grown from 0.6 to 2 and is gone. No dialog takes part:
    // the item opens in place.
    advance(0.35, 1.0f / 45);
    EXPECT_FALSE(Shown(fresh->wrapper->GO_LOCK));
    EXPECT_FLOAT_EQ(lock.local_scale().x, 2);
    // A second click opens nothing again.
    fresh->onClick().invoke();
    EXPECT_EQ(Cookie::GetPrivate(SettingFramePage::kCookie), std::optional<std::string>("1,3"));
    auto& w = *page->wrapper;
    EXPECT_EQ(LabelOf(w.FrameName), "F3");
    EXPECT_FALSE(Shown(w.GO_FrameUsing));
    ASSERT_TRUE(w.UseFrameBtn.lock()->gameObject->active_self());
    // Using it: the integer id, the toast and a new grid.
    peer.reply(SettingFramePage::kUseCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Click(w.UseFrameBtn);
    Settle();
    const auto sent = Requests(SettingFramePage::kUseCmd);
    ASSERT_EQ(sent.size(), 1u);
    // The id goes out as a number, whereas the role change sends its id as text.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"newFrameId", 3}}));
    EXPECT_TRUE(Toasted("[1074]"));
    // The old item is still held in fresh, so a different pointer proves the rebuild. In the new
    // grid 3 is seen and falls back behind 1.
    EXPECT_NE(page->cache["3"], fresh);
    EXPECT_EQ(Grid(*page), (std::vector<std::string>{"1", "3", "2", "4"}));
    EXPECT_FALSE(RedDotManager::playerFrame().flag());
}

class SettingPetPageTest : public SettingChangeModelTest {
protected:
    void SetUp() override {
        SettingChangeModelTest::SetUp();
        Roles({"r1"});
        // The pet page takes its animals from the museum module and not from an answer on peer, so
        // the module must be loaded and filled before the page opens.
        museum = Modules::MuseumModule();
        museum->OnLoad();
        // 7 and 2 at their maximum level 3, 5 and 1 below it.
        eng::Json animals = eng::Json::object();
        // Complete means at or above the maximum level: "2" at level 4 lies past 3 and still
        // counts, while "1" at level 2 does not.
        for (const auto& [id, level] : std::vector<std::pair<std::string, int>>{{"7", 3}, {"2", 4}, {"5", 1}, {"1", 2}})
            animals[id] = {{"id", id}, {"area_id", "a1"}, {"level", level}};
        museum->Init(eng::Json::object(), animals);
    }
    SettingPetPage* OpenPets() {
        if (!Open()) return nullptr;
        auto tabs = Dialog()->wrapper->optionToggles.lock();
        tabs->SetSelectedIndex(1);
        Settle();
        advance(0.6);
        try {
            return dynamic_cast<SettingPetPage*>(tabs->GetPage(1));
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    static std::vector<std::string> Grid(SettingPetPage& page) {
        std::vector<std::string> ids;
        eng::Transform& content = page.wrapper->GO_PetContent->transform();
        for (int i = 0; i < content.child_count(); ++i)
            for (const auto& [id, item] : page.cache)
                if (item && item->gameObject.get() == &content.child(i).owner()) ids.push_back(id);
        return ids;
    }
    // Reads the label of the child named "title"; a button without one gives an empty text, which
    // fails the comparisons with a real title.
    static std::string Title(const Hot<UIButton>& button) {
        auto* t = button.lock()->gameObject->transform().find("title");
        return t ? t->owner().get<eng::Text>()->text : "";
    }
    std::shared_ptr<MuseumModule> museum;
};

TEST_F(SettingPetPageTest, CompleteAnimalsFirstAndTheMascotWithoutAPet) {
    Cookie::SetPrivate(SettingPetPage::kCookie, "7,2");
    SettingPetPage* page = OpenPets();
    ASSERT_TRUE(page) << Logs();
    // Complete animals first, then the others, each group sorted by id; the order in the cookie, 7
    // before 2, plays no part.
    EXPECT_EQ(Grid(*page), (std::vector<std::string>{"2", "7", "1", "5"}));
    EXPECT_FALSE(RedDotManager::playerPet().flag());
    auto& w = *page->wrapper;
    // With no pet in use and nothing chosen, the mascot fills the place of the pet, and neither
    // the button nor the condition has anything to refer to.
    EXPECT_TRUE(Shown(w.GO_cat));
    EXPECT_TRUE(Shown(w.GO_CatTalk));
    EXPECT_FALSE(Shown(w.GO_Pet));
    EXPECT_FALSE(w.UseBtn.lock()->gameObject->active_self());
    EXPECT_FALSE(w.ConditionText.lock()->gameObject->active_self());
    // An incomplete animal: locked, gray, and the text that says so.
    auto young = page->cache["5"];
    EXPECT_TRUE(Shown(young->wrapper->GO_Lock));
    EXPECT_FLOAT_EQ(Gray(young->model), 0.2f);
    young->onClick().invoke();
    Settle();
    EXPECT_EQ(LabelOf(w.ConditionText), "[1075]");
    EXPECT_TRUE(w.ConditionText.lock()->gameObject->active_self());
    EXPECT_FALSE(w.UseBtn.lock()->gameObject->active_self());
    // Choosing an item is enough to replace the mascot, even if the animal is incomplete and
    // cannot be taken.
    EXPECT_TRUE(Shown(w.GO_Pet));
    // A complete one: take it.
    page->cache["7"]->onClick().invoke();
    Settle();
    EXPECT_EQ(LabelOf(w.PetName), "pet7");
    EXPECT_EQ(Title(w.UseBtn), "[1077]");
    peer.reply(SettingPetPage::kChangeCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Click(w.UseBtn);
    Settle();
    ASSERT_EQ(Requests(SettingPetPage::kChangeCmd).size(), 1u);
    EXPECT_EQ(Requests(SettingPetPage::kChangeCmd).back()["data"], (eng::Json{{"petId", "7"}}));
}

TEST_F(SettingPetPageTest, TheCurrentPetsButtonTakesItOff) {
    SetPlayer({{"petId", "2"}});
    Cookie::SetPrivate(SettingPetPage::kCookie, "7,2");
    SettingPetPage* page = OpenPets();
    ASSERT_TRUE(page) << Logs();
    auto& w = *page->wrapper;
    EXPECT_TRUE(Shown(page->cache["2"]->wrapper->GO_Using));
    // The page opens with the current pet already chosen, so its name and button are there without
    // a click.
    EXPECT_EQ(SettingPetPage::Chosen(), page->cache["2"]);
    EXPECT_EQ(LabelOf(w.PetName), "pet2");
    // One button and one command serve both directions; the title changes with whether the chosen
    // animal is the one in use.
    EXPECT_EQ(Title(w.UseBtn), "[1076]");
    peer.reply(SettingPetPage::kChangeCmd, Rule(Rule::Kind::Now, "", eng::Json::object()));
    Click(w.UseBtn);
    Settle();
    EXPECT_EQ(Requests(SettingPetPage::kChangeCmd).back()["data"], (eng::Json{{"petId", ""}}));
}

TEST_F(SettingPetPageTest, WithoutTheCookieEveryCompleteAnimalIsSeen) {
    Cookie::SetPrivate(SettingPetPage::kCookie, std::nullopt);
    SettingPetPage* page = OpenPets();
    ASSERT_TRUE(page) << Logs();
    // No answer lists the animals here, so the ids are gathered from the museum and stored in
    // sorted order.
    EXPECT_EQ(Cookie::GetPrivate(SettingPetPage::kCookie), std::optional<std::string>("2,7"));
    EXPECT_FALSE(RedDotManager::playerPet().flag());
    EXPECT_FALSE(Shown(page->cache["7"]->wrapper->GO_Lock));
}

TEST_F(SettingPetPageTest, ANewlyCompleteAnimalShakesAndItsClickRebuildsItSeen) {
    // The enter-game default: nothing seen.
    Cookie::SetPrivate(SettingPetPage::kCookie, "2");
    SettingPetPage* page = OpenPets();
    ASSERT_TRUE(page) << Logs();
    // Only "2" is in the cookie, so the complete "7" is new and goes in front of it, ahead of its
    // sorted place.
    EXPECT_EQ(Grid(*page), (std::vector<std::string>{"7", "2", "1", "5"}));
    EXPECT_TRUE(RedDotManager::playerPet().flag());
    EXPECT_TRUE(RedDotManager::playerHead().flag());
    // Kept to compare with the item that takes its place: unlike a role or a frame, a new animal
    // is rebuilt by the click itself.
    auto fresh = page->cache["7"];
    EXPECT_TRUE(fresh->canUnlock);
    EXPECT_TRUE(Shown(fresh->wrapper->GO_Lock));
    advance(3.3);
    EXPECT_NE(fresh->wrapper->GO_Lock->transform().local_rotation(), eng::Quat::identity());
    fresh->onClick().invoke();
    Settle();
    EXPECT_EQ(Cookie::GetPrivate(SettingPetPage::kCookie), std::optional<std::string>("2,7"));
    auto rebuilt = page->cache["7"];
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(rebuilt, fresh);
    EXPECT_FALSE(Shown(rebuilt->wrapper->GO_Lock));
    // The choice has to survive the rebuild: the frame and Chosen() must point at the new item,
    // not at the discarded one.
    EXPECT_TRUE(Shown(rebuilt->choseFrame));
    EXPECT_EQ(SettingPetPage::Chosen(), rebuilt);
    EXPECT_FALSE(RedDotManager::playerPet().flag());
    EXPECT_TRUE(page->wrapper->UseBtn.lock()->gameObject->active_self());
}

}  // namespace
}  // namespace card_testing
