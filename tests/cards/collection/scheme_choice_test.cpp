// The AI scheme choice: which schemes the panel offers and in what order, its
// title, picking, closing and confirming (the save sent without an answer),
// the pawn's scheme row with its one description popup, and the battle
// HUD's scheme icon that opens the panel before the fight.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleCardManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/view/BattleHudParts.h"
#include "cards/CardPawnModel.h"
#include "framework/BattleMode.h"
#include "tests/cards/collection/deck_fixture.h"
#include "tests/support/battle_hud_templates.h"
#include "tests/support/battle_players.h"
#include "ui/core/UIRoot.h"

namespace card_testing {
namespace {

using Panel = CorpSchemeSelectPanel;

// Gives each test one owned hero, h1, and a deck that holds it. gtest builds a new fixture per
// test, so a scheme stored in one test doesn't reach the next.
class SchemeChoiceTest : public DeckTest {
protected:
    // The base SetUp has to run first because Own and Deck build on its state. The log is emptied
    // last, so that what setup logs can't be taken for something the test caused.
    void SetUp() override {
        DeckTest::SetUp();
        hero = Own("h1");
        deck = Deck({"h1"});
        log->clear();
    }
    // Uses EXPECT because gtest's ASSERT macros can't return from a function with a result. On
    // failure the null panel still reaches the caller, who has to check it before use where a
    // clean stop matters.
    std::shared_ptr<Panel> Open(std::function<void()> cb = {}) {
        auto panel = Panel::Create(hero, deck, std::move(cb));
        EXPECT_TRUE(panel);
        return panel;
    }
    // The offered schemes in the items' order under the item parent.
    static std::vector<int> Offered(const Panel& panel) {
        std::vector<int> ids;
        eng::Transform& parent = panel.ItemParent->transform();
        // Walks the scene children rather than panel.items(), since the order on screen is what is
        // being tested. A child without a CorpSchemeItem is passed over.
        for (int i = 0; i < parent.child_count(); ++i)
            if (auto item = HotGameObjectExt::GetHotComponent<CorpSchemeItem>(parent.child(i).owner()))
                ids.push_back(item->Data.scheme);
        return ids;
    }
    // Looks at each item's own selection object and can return several ids. Comparing the result
    // with {3} therefore also proves that scheme 1 lost its mark.
    static std::vector<int> Marked(const Panel& panel) {
        std::vector<int> ids;
        for (const auto& [id, item] : panel.items())
            if (item->selectGO->active_self()) ids.push_back(id);
        return ids;
    }
    // Sent() is called for its effect alone and its result is dropped. The list is cumulative
    // within a test, so a second confirm is found at index 1, not 0.
    std::vector<eng::Json> Saves() {
        Sent();
        return peer.requests_for(Panel::kSaveCmd);
    }
    // Dereferences the result of Find, so h1 must have an entry in the deck's DicAIScheme.
    int Scheme() const { return *deck->DicAIScheme.Find("h1"); }

    std::shared_ptr<CardHeroModel> hero;
    std::shared_ptr<CardGroupModel> deck;
};

TEST_F(SchemeChoiceTest, TheTroopsSchemesInTableOrderUnderATitleWithTwoEmDashes) {
    struct Case {
        const char* available;
        const char* pawnName;
        std::vector<int> offered;
        const char* title;
    };
    // "3,1" yields 1 then 3 because the scheme table sets the order, not the text. In "1, 3" the
    // part with the leading space matches no scheme, so only 1 is offered. The 9 in "9,2" is
    // dropped in the same way. An empty pawn name leaves both dashes side by side in the title.
    for (const Case& c : {Case{"3,1", "spear", {1, 3}, "hero1012\u2014spear\u2014[1050]"},
                          Case{"1, 3", "spear", {1}, "hero1012\u2014spear\u2014[1050]"},
                          Case{"9,2", "", {2}, "hero1012\u2014\u2014[1050]"}}) {
        hero->cardPawn->available_scheme_id = c.available;
        hero->cardPawn->pawn_name = c.pawnName;
        auto panel = Open();
        ASSERT_TRUE(panel);
        EXPECT_EQ(Offered(*panel), c.offered) << c.available;
        EXPECT_EQ(panel->txtTitle->text, c.title) << c.available;
        // The panel is destroyed at once, so that the next case opens without the previous one
        // still standing.
        eng::destroy_now(*panel->gameObject);
    }
}

TEST_F(SchemeChoiceTest, TheDecksSchemeIsMarkedAndDescribed) {
    auto panel = Open();
    EXPECT_EQ(panel->curScheme(), 1);
    EXPECT_EQ(Marked(*panel), std::vector<int>{1});
    EXPECT_EQ(panel->txtSchemeName->text, "hold");
    EXPECT_EQ(panel->txtSchemeDesc->text, "hold desc");
    EXPECT_TRUE(Asked("Scheme", "icon_hold"));
    // Item 3 carries its name although it is not the marked one; only the name and description
    // beside the list follow the selection.
    EXPECT_EQ(panel->items().at(3)->txtName->text, "flank");
}

TEST_F(SchemeChoiceTest, ASchemeTheTroopDoesNotOfferMarksNothingAndDescribesNothing) {
    // Scheme 2 is in the table, as the title test shows by offering it, but this troop offers only
    // 1 and 3. It is set before Open because the panel takes its starting scheme from the deck.
    deck->SetAIScheme("h1", 2);
    auto panel = Open();
    EXPECT_TRUE(Marked(*panel).empty());
    EXPECT_EQ(panel->txtSchemeName->text, "");
    EXPECT_EQ(panel->txtSchemeDesc->text, "");
    EXPECT_TRUE(Warned("scheme 2 is not offered"));
}

TEST_F(SchemeChoiceTest, APickThenCloseSendsNothingAndLeavesTheDeck) {
    int confirmed = 0;
    auto panel = Open([&] { ++confirmed; });
    // A pick moves the mark, the name and curScheme inside the panel only; the deck is written by
    // the confirm.
    panel->items().at(3)->OnClickSelect();
    EXPECT_EQ(panel->curScheme(), 3);
    EXPECT_EQ(Marked(*panel), std::vector<int>{3});
    EXPECT_EQ(panel->txtSchemeName->text, "flank");
    // The test's shared pointer keeps the panel component alive after closing, so it can't show
    // the destruction. The Ref to the scene object can: it turns false once that object is gone.
    const eng::Ref<eng::SceneObject> go = panel->gameObject;
    panel->OnClickClose();
    EXPECT_TRUE(pump_until([&] { return !go; })) << "hidden, then destroyed";
    EXPECT_EQ(Scheme(), 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_TRUE(Saves().empty());
}

TEST_F(SchemeChoiceTest, AConfirmStoresSendsWithoutAnswerThenCallsBack) {
    int confirmed = 0;
    auto panel = Open([&] {
        ++confirmed;
        EXPECT_EQ(Scheme(), 1) << "stored before the callback";
    });
    // The scheme in use is sent all the same.
    panel->OnClickConfirm();
    // Checked without pumping: the callback runs inside OnClickConfirm and waits for no server
    // answer.
    EXPECT_EQ(confirmed, 1);
    auto saves = Saves();
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0]["data"], (eng::Json{{"player_id", "p-1"}, {"group_num", 1}, {"pcid", "h1"}, {"scheme", 1}}));
    EXPECT_EQ(saves[0]["needBack"], "0");

    auto again = Open([&] { ++confirmed; });
    again->items().at(3)->OnClickSelect();
    again->OnClickConfirm();
    EXPECT_EQ(confirmed, 2);
    EXPECT_EQ(Scheme(), 3);
    // Read again because the earlier vector is a snapshot. Its size of 2 shows that the second
    // confirm sent exactly one more save.
    saves = Saves();
    ASSERT_EQ(saves.size(), 2u);
    EXPECT_EQ(saves[1]["data"]["scheme"], 3);
    // A card the deck does not hold keeps no entry; the save still goes.
    auto stranger = Own("h9");
    // h9 is owned but not in the deck, and the panel still opens for it. The empty callback also
    // covers a confirm that has nobody to notify.
    auto other = Panel::Create(stranger, deck, {});
    other->items().at(3)->OnClickSelect();
    other->OnClickConfirm();
    EXPECT_FALSE(deck->DicAIScheme.ContainsKey("h9"));
    EXPECT_EQ(Saves().size(), 3u);
}

TEST_F(SchemeChoiceTest, ThePawnRowOpensOneDescriptionSizedByItsText) {
    // The long description wraps to three lines of 24 where the template had one.
    std::string longDesc(100, 'd');
    // The panel used here is the scene object inherited from the base fixture, not a scheme panel
    // made by Open.
    auto group = PawnSchemeGroup::Create(&panel->transform(), hero->cardPawn);
    ASSERT_TRUE(group);
    eng::Transform& row = group->itemParent->transform();
    ASSERT_EQ(row.child_count(), 2);
    auto first = HotGameObjectExt::GetHotComponent<PawnSchemeItem>(row.child(0).owner());
    auto second = HotGameObjectExt::GetHotComponent<PawnSchemeItem>(row.child(1).owner());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->_data.scheme, 1);
    EXPECT_EQ(second->_data.scheme, 3);
    // Changed after the row was built, so the long text can reach the popup only if the press
    // reads the item's data at that moment.
    second->_data.desc = longDesc;

    first->gameObject->get<eng::Button>()->press();
    auto popup = SchemeItemDesc::instance();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->TriggerName, first->gameObject->name());
    EXPECT_EQ(popup->txtName->text, "hold");
    // Kept for both size checks, which works because the second press fills the same popup again
    // instead of making another.
    auto* rect = popup->gameObject->get<eng::LayoutRect>();
    // A one-line description leaves the height at 270. The long one takes three lines, two more
    // than the template, so 2 * 24 = 48 is added below and the width stays 504.
    EXPECT_EQ(rect->size_delta(), (eng::Vec2{504, 270}));
    EXPECT_GT(popup->transform->position().y, first->transform->position().y) << "on the top side";

    second->gameObject->get<eng::Button>()->press();
    EXPECT_EQ(SchemeItemDesc::instance(), popup) << "one popup";
    EXPECT_EQ(popup->TriggerName, first->gameObject->name()) << "set when made";
    EXPECT_EQ(popup->txtDesc->text, longDesc);
    EXPECT_EQ(rect->size_delta(), (eng::Vec2{504, 270 + 48}));
}

// ---- the battle HUD's scheme icon

class HudSchemeTest : public SchemeChoiceTest {
protected:
    // The order matters: the icon's prefab, the players, the battle's decks and the locator linked
    // to its corps are in place before the icon is created. A failed ASSERT_TRUE here makes gtest
    // skip the test body.
    void SetUp() override {
        SchemeChoiceTest::SetUp();
        testing_support::award_templates::WriteTemplate(device_root / "Resources",
                                                        std::string(BattleLogic::SkillIconCtrl::kPath) + ".prefab",
                                                        testing_support::battle_hud_templates::SkillIcon());
        testing_support::StartBattlePlayers("p1");
        BattleLogic::BattleCardManager::Groups groups;
        // The battle gets the same deck that Scheme() reads, registered under the player started
        // just above.
        groups.Set("p1", deck);
        BattleLogic::BattleCardManager::Inst().Startup(BattleLogic::BattleMode::Adventure, groups, eng::Json::object());
        units = eng::SceneObject::create("units");
        corps = HotGameObjectExt::AddHotComponent<BattleLogic::CorpsServiceLocator>(*units);
        // An arbitrary id that must come back in the change event, where {7, 3} means corps 7 now
        // uses scheme 3.
        corps->model->Bid = 7;
        locator = HotGameObjectExt::AddHotComponent<BattleLogic::HeroServiceLocator>(*eng::SceneObject::create("hero", &units->transform()));
        locator->corps = corps;
        icon = BattleLogic::SkillIconCtrl::Create(&panel->transform(), hero, locator);
        ASSERT_TRUE(icon);
        BattleLogic::BGame::EventSystem().AddEventListener(
            BattleLogic::BEventID::ChangeCorpScheme, eng::Delegate<void(IParam*)>([this](IParam* p) {
                // A parameter of another type is ignored. The scheme is stored as a plain int so
                // that the pairs compare directly with literals.
                if (auto* change = dynamic_cast<BattleLogic::ChangeCorpSchemeEvtParam*>(p))
                    changes.emplace_back(change->corpBID, static_cast<int>(change->scheme));
            }),
            listener);
    }
    // The battle's card manager is cleared before the base fixture takes down what it set up.
    void TearDown() override {
        BattleLogic::BattleCardManager::Clear();
        SchemeChoiceTest::TearDown();
    }
    // The icon's click hands back no panel, so it is looked up among the registered dialogs. They
    // are held weakly: lock() may give null, and IsNone rejects a panel whose object is already
    // destroyed.
    static std::shared_ptr<Panel> OpenPanel() {
        for (const auto& [id, d] : HotBaseDialog::GetAllDialogs())
            if (auto p = std::dynamic_pointer_cast<Panel>(d.lock()); p && !IsNone(p)) return p;
        return nullptr;
    }

    eng::Ref<eng::SceneObject> units;
    std::shared_ptr<BattleLogic::CorpsServiceLocator> corps;
    std::shared_ptr<BattleLogic::HeroServiceLocator> locator;
    std::shared_ptr<BattleLogic::SkillIconCtrl> icon;
    std::shared_ptr<int> listener = std::make_shared<int>(0);
    std::vector<std::pair<int, int>> changes;
};

TEST_F(HudSchemeTest, BeforeTheFightTheIconOpensThePanelAndAConfirmTellsTheCorps) {
    EXPECT_EQ(icon->imgScheme->sprite->name(), "icon_hold");
    icon->OnClickScheme();
    auto panel = OpenPanel();
    ASSERT_TRUE(panel);
    panel->items().at(3)->OnClickSelect();
    EXPECT_TRUE(changes.empty()) << "nothing before the confirm";
    panel->OnClickConfirm();
    // The new sprite and the event are both checked right after the confirm, with no pumping, so
    // both must happen within that call.
    EXPECT_EQ(icon->imgScheme->sprite->name(), "icon_flank");
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{7, 3}}));
}

TEST_F(HudSchemeTest, DuringTheFightNothingOpens) {
    auto fieldHost = eng::SceneObject::create("BattleField");
    auto field = HotGameObjectExt::AddHotComponent<BattleLogic::BattleFieldController>(*fieldHost);
    // Makes sure the global instance is this controller; otherwise the flag set below would have
    // no bearing on the icon.
    ASSERT_EQ(BattleLogic::BattleFieldController::inst(), field);
    field->IsBattleStarted = true;
    icon->OnClickScheme();
    EXPECT_FALSE(OpenPanel());
    // The same icon and the same click now open the panel, which proves that the started flag
    // alone held it back.
    field->IsBattleStarted = false;
    icon->OnClickScheme();
    EXPECT_TRUE(OpenPanel());
}

}  // namespace
}  // namespace card_testing
