// The settlement's statistics dialog: both sides' rows sorted by MVP score,
// values rounded for the text and exact for the bar against the side's best,
// MVP marks only on the winning side and on every tie; the mask closes it and
// gives the panel back; one explanation bubble at a time.
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleModule.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleCardManager.h"
#include "battle/view/BattleSettlementDataDialog.h"
#include "framework/HotGameObjectExt.h"
#include "tests/battle/view/settlement_fixture.h"
#include "ui/alerts/RenderWidgets.h"

namespace {

using namespace settlement_testing;

// The field's name serves both as the node's name and as the id that tpl::Ref points to, so the
// script's reference finds this slider.
Json SliderPair(const char* slider, const char* value) {
    (void)value;
    return tpl::Node(slider, {tpl::Rect(), tpl::Type("Slider")}, {}, slider);
}

// The strings in the list are the field names the dialog binds, so they keep the fields' spelling,
// enemtFight included. Each one is also the id of a node further down; a name changed in one place
// only would leave its reference without a target.
Json DialogTemplate() {
    Json refs = Json::object();
    for (const char* f : {"selfName", "enemyName", "selfFighting", "enemtFight", "selfRawImage_Head",
                          "enemyRawImage_Head", "selfImage_Frame", "enemyImage_Frame"})
        refs[f] = tpl::Ref(f);
    // The row containers are found by path and not by reference, so this nesting has to agree with
    // kSelfContent and kEnemyContent.
    auto content = [](const char* side) {
        return tpl::Node(side, {tpl::Rect()},
                         {tpl::Node("Content", {tpl::Rect()},
                                    {tpl::Node("bg", {tpl::Rect()}, {tpl::Node("Hero", {tpl::Rect()}, {tpl::Plain("content")})})})});
    };
    // The control's button field points to the bubble, which starts hidden. The icon itself has an
    // image but no button, so that the test can see the control add one.
    auto icon = [](const char* name, const char* bubble) {
        return tpl::Node(name, {tpl::Rect(), tpl::Type("Image"),
                                tpl::Script("BattleSettlementDataIconCtrl", {{"button", tpl::Ref(bubble)}})},
                         {tpl::Node("bubble", {tpl::Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, bubble, false)});
    };
    return tpl::Node("BattleSettlementDataDialog", {tpl::Rect(), tpl::Script("BattleSettlementDataDialog", refs)},
                     {content("SelfHreo"), content("EnemyHero"), tpl::Label("selfName", "selfName"),
                      tpl::Label("enemyName", "enemyName"), tpl::Label("selfFighting", "selfFighting"),
                      tpl::Label("enemtFight", "enemtFight"), tpl::Raw("selfHead", "selfRawImage_Head"),
                      tpl::Raw("enemyHead", "enemyRawImage_Head"), tpl::Image("selfFrame", "selfImage_Frame"),
                      tpl::Image("enemyFrame", "enemyImage_Frame"), icon("Icon1", "b1"), icon("Icon2", "b2")});
}

// Each reference is added together with the node it points to, which keeps the two lists in step.
// The mvp mark starts hidden, so a visible one was switched on by the row itself.
Json RowTemplate() {
    Json refs = Json::object();
    Json children = Json::array();
    for (const char* f : {"level", "damageValue", "BearingDamageValue", "AddHpValue", "KillValue"}) {
        refs[f] = tpl::Ref(f);
        children.push_back(tpl::Label(f, f));
    }
    for (const char* f : {"damageSlider", "BearingDamageSlider", "AddHpSlider", "KillSlider"}) {
        refs[f] = tpl::Ref(f);
        children.push_back(SliderPair(f, ""));
    }
    refs["mvp"] = tpl::Ref("mvp");
    children.push_back(tpl::Plain("mvp", "mvp", false));
    refs["head"] = tpl::Ref("head");
    children.push_back(tpl::Raw("head", "head"));
    refs["bg"] = tpl::Ref("bg");
    children.push_back(tpl::Image("bg", "bg"));
    return tpl::Node("BattleHeroDataItem", {tpl::Rect(), tpl::Script("BattleHeroDataItem", refs)}, children);
}

// Sets the five values for one army; AddHp and ReduceHp stay 0, so neither plays a part in the
// results checked below.
BattleModule::StatisticsTable::mapped_type Stats(float mvp, float damage, float kills = 0) {
    BattleModule::StatisticsTable::mapped_type s;
    s.Set("AddHp", 0);
    s.Set("Damage", damage);
    s.Set("ReduceHp", 0);
    s.Set("KillCount", kills);
    s.Set("MvpScore", mvp);
    return s;
}

class SettlementDataDialogTest : public SettlementTest {
protected:
    // The base set-up comes first because it provides the store and the cards used here. The
    // templates have to be written before a dialog is created. The ids "p1" and "e1" link each
    // player to the deck stored under the same id, which is how a side gets its name, fighting
    // value and heroes.
    void SetUp() override {
        SettlementTest::SetUp();
        tpl::WriteTemplate(store(), BattleSettlementDataDialog::kPath, DialogTemplate());
        tpl::WriteTemplate(store(), BattleHeroDataItem::kPath, RowTemplate());
        BPlayerManager::Inst()->Startup("p1", {std::make_shared<BattlePlayer>("p1", "Me", 1, "f1", BattleTeam::One, false),
                                               std::make_shared<BattlePlayer>("e1", "Foe", 1, "f2", BattleTeam::Two, true)});
        // The own deck holds a single hero. Several statistics keys may still match it by name, so
        // one hero can have several rows.
        auto own = std::make_shared<CardGroupModel>();
        own->Heros = {Card("c1")};
        own->Fighting = 321;
        auto enemy = std::make_shared<CardGroupModel>();
        enemy->Heros = {Card("e1")};
        BattleCardManager::Groups decks;
        decks.Set("p1", own);
        decks.Set("e1", enemy);
        BattleCardManager::Inst().Startup(BattleMode::Adventure, decks, Json::object());
        name = Card("c1")->name();
    }
    // The players are cleared before the base tears down what they were set up on.
    void TearDown() override {
        BPlayerManager::Inst()->Clear();
        SettlementTest::TearDown();
    }
    // Collects the row controls under one side's container in the order shown. A path that is not
    // found gives an empty list, so a test checks the size before it indexes.
    static std::vector<std::shared_ptr<BattleHeroDataItem>> Rows(const BattleSettlementDataDialog& d, const char* path) {
        std::vector<std::shared_ptr<BattleHeroDataItem>> rows;
        eng::SceneObject* content = ZRObjectFinder::FindChild(d.gameObject.get(), path);
        if (!content) return rows;
        for (int i = 0; i < content->transform().child_count(); ++i)
            rows.push_back(HotGameObjectExt::GetHotComponent<BattleHeroDataItem>(content->transform().child(i).owner()));
        return rows;
    }
    // Name of the card c1. Statistics keys made of it and a suffix such as _1 match the deck's
    // hero; the enemy's key uses it as well, so the card e1 has to match it too.
    std::string name;
};

// The scores 99, 10, 10 and 4 give the order Nobody_4, _2, _3, _1, where the tie leaves _2 ahead
// of _3. Nobody_4 matches no hero in the deck, so it gets no row but still counts for the side's
// best values. That is why the two rows with 10 have no mark in the first dialog.
TEST_F(SettlementDataDialogTest, RowsSortByMvpRoundTheTextAndMarkEveryTopScoreOfTheWinners) {
    module->ownBattleData.Set(name + "_1", Stats(4, 2.5));
    module->ownBattleData.Set(name + "_2", Stats(10, 5, 1));
    module->ownBattleData.Set(name + "_3", Stats(10, 0));
    module->ownBattleData.Set("Nobody_4", Stats(99, 1));
    module->enemyBattleData.Set(name + "_1", Stats(7, 0));
    EXPECT_EQ(BattleSettlementDataDialog::SortedKeys(module->ownBattleData),
              (std::vector<std::string>{"Nobody_4", name + "_2", name + "_3", name + "_1"}));
    auto dialog = BattleSettlementDataDialog::Create(Record(BattleMode::Adventure, BattleResult::VICTORY),
                                                     ui.panel.get(), {});
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->selfName->text, "Me");
    EXPECT_EQ(dialog->enemyName->text, "Foe");
    EXPECT_EQ(dialog->selfFighting->text, "321");
    EXPECT_EQ(dialog->ownMax.Get("MvpScore"), 99.f) << "the maxima cover every entry, a row or not";
    auto own = Rows(*dialog, BattleSettlementDataDialog::kSelfContent);
    ASSERT_EQ(own.size(), 3u) << "a key without a deck hero has no row";
    // Against the side's best: MvpScore 99 belongs to the army without a row.
    for (const auto& row : own) EXPECT_FALSE(row->mvp->active_self());
    // The last row is _1 with damage 2.5 against the side's best of 5. The text is rounded to 3,
    // but the bar takes the exact value: 2.5 / 5 is 0.5, where the rounded number would give 0.6.
    EXPECT_EQ(own[2]->damageValue->text, "3") << "2.5 to the nearest whole number";
    EXPECT_FLOAT_EQ(own[2]->damageSlider->value(), 0.5f);
    // The middle row is _3, with 0 kills against the best of 1.
    EXPECT_EQ(own[1]->KillValue->text, "0");
    EXPECT_FLOAT_EQ(own[1]->KillSlider->value(), 0.f);
    auto enemy = Rows(*dialog, BattleSettlementDataDialog::kEnemyContent);
    ASSERT_EQ(enemy.size(), 1u);
    EXPECT_FALSE(enemy[0]->mvp->active_self()) << "the losing side has no MVP";

    // Without the 99 the best score is 10, so _2 and _3 are marked and _1 with 4 is not. The
    // maxima belong to a dialog, so a new one is created to take in the change.
    module->ownBattleData.Remove("Nobody_4");
    auto again = BattleSettlementDataDialog::Create(Record(BattleMode::Adventure, BattleResult::VICTORY),
                                                    ui.panel.get(), {});
    auto marks = Rows(*again, BattleSettlementDataDialog::kSelfContent);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_TRUE(marks[0]->mvp->active_self());
    EXPECT_TRUE(marks[1]->mvp->active_self()) << "a tie for the top: both";
    EXPECT_FALSE(marks[2]->mvp->active_self());
    // A time-out is no victory, so the marks change sides: the enemy's row with 7 is its side's
    // best and gets one, while the own row with 10 gets none.
    auto lost = BattleSettlementDataDialog::Create(Record(BattleMode::Adventure, BattleResult::TIMEOUT),
                                                   ui.panel.get(), {});
    EXPECT_TRUE(Rows(*lost, BattleSettlementDataDialog::kEnemyContent)[0]->mvp->active_self());
    EXPECT_FALSE(Rows(*lost, BattleSettlementDataDialog::kSelfContent)[0]->mvp->active_self());
}

TEST_F(SettlementDataDialogTest, ThePanelsButtonOpensItAndTheMaskGivesThePanelBack) {
    auto panel = Panel(Record(BattleMode::Test, BattleResult::VICTORY));
    ASSERT_TRUE(panel->BattleDataBtn->owner().active_self());
    // Opening the dialog hides the panel's content and the button itself, which also keeps a
    // second press from opening another dialog.
    panel->BattleDataBtn->press();
    EXPECT_FALSE(panel->content->active_self());
    EXPECT_FALSE(panel->BattleDataBtn->owner().active_self());
    auto dialog = HotGameObjectExt::GetHotComponentInChildren<BattleSettlementDataDialog>(*panel->gameObject, false);
    ASSERT_NE(dialog, nullptr);
    // The dialog hangs on the panel's root. Under the content it would vanish together with it.
    EXPECT_EQ(&dialog->gameObject->transform().parent()->owner(), panel->gameObject.get());
    auto mask = HotGameObjectExt::GetHotComponentInChildren<UIMask>(*dialog->gameObject, false);
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->gameObject->transform().sibling_index(), 0) << "behind the content";
    mask->onClick().invoke();
    // The dialog need not be gone within the click, so the test lets the loop run until its object
    // is destroyed.
    pump_until([&] { return dialog->gameObject.is_none(); });
    EXPECT_TRUE(dialog->gameObject.is_none());
    EXPECT_TRUE(panel->content->active_self());
    EXPECT_TRUE(panel->BattleDataBtn->owner().active_self());

    // The running battle's mode decides, not the record's.
    module->current = "C1";
    // The record is of Test mode, as above, where the button was shown. Only the current battle id
    // has changed, so the hiding must come from that.
    auto cooperate = Panel(Record(BattleMode::Test, BattleResult::VICTORY));
    EXPECT_FALSE(cooperate->BattleDataBtn->owner().active_self()) << "hidden in a co-operative battle";
    // The id is taken back so that the co-operative battle does not outlast this check.
    module->current = "";
}

// The icons share the static onChose, which refers to the open bubble. Opening one closes the one
// held there, and closing the open one leaves it empty.
TEST_F(SettlementDataDialogTest, OneExplanationBubbleAtATime) {
    auto dialog = BattleSettlementDataDialog::Create(Record(BattleMode::Adventure, BattleResult::VICTORY),
                                                     ui.panel.get(), {});
    ASSERT_NE(dialog, nullptr);
    // The result of the search is dereferenced at once, so the name must be that of a node in
    // DialogTemplate.
    auto icon = [&](const char* name) {
        return HotGameObjectExt::GetHotComponent<BattleSettlementDataIconCtrl>(
            *ZRObjectFinder::FindChild(dialog->gameObject.get(), name));
    };
    auto first = icon("Icon1"), second = icon("Icon2");
    ASSERT_NE(first, nullptr);
    // This is the icon's own button, not the control's button field, which is the one on the
    // bubble.
    eng::Button* tap1 = first->gameObject->get<eng::Button>();
    eng::Button* tap2 = second->gameObject->get<eng::Button>();
    ASSERT_NE(tap1, nullptr) << "the icon got its own button";
    tap1->press();
    EXPECT_TRUE(first->button->owner().active_self());
    tap2->press();
    EXPECT_FALSE(first->button->owner().active_self());
    EXPECT_TRUE(second->button->owner().active_self());
    // A press on the bubble itself closes it. The shared reference has to be emptied with it, or
    // the next icon would start from a bubble that is already closed.
    second->button->press();
    EXPECT_FALSE(second->button->owner().active_self());
    EXPECT_TRUE(BattleSettlementDataIconCtrl::onChose().is_none());
}

}  // namespace
