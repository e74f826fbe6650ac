// The formation phase's deck dialogs and scheme arrows on a real battle field
// (its registry, grid, HUD and camera): card taps and refusals, the card list
// by tab with recycled items, the expedition's marks, the deck swap and its
// bus events, the masks of closing, and the arrows' ends, layout and growth.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BGame.h"
#include "battle/core/BattleCardManager.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/FormationComp.h"
#include "battle/units/FormationGrid.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/FormChangeCardDialog.h"
#include "battle/view/FormChangeGroupDialog.h"
#include "battle/view/SchemeArrowComp.h"
#include "cards/CardGroupManager.h"
#include "cards/CardGroupModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "tests/support/card_screen_templates.h"
#include "engine/log.h"
#include "framework/CallRecord.h"
#include "net/RpcClient.h"
#include "tests/battle/core/battle_fixture.h"
#include "tests/battle/units/army_factory_fixture.h"
#include "tests/support/game_server_peer.h"
#include "tests/support/real_time.h"
#include "tests/support/ui_fixture.h"
#include "tests/support/unlock_rows.h"
#include "ui/alerts/AlertWidgets.h"
#include "tests/support/announced_points.h"

namespace battle_testing {
namespace {

using army_factory_testing::ArmyFactoryCards;

// Changes the cell in each row whose id matches. The table must have both an "id_mem_map" column
// and the named one, because the positions found here index straight into the rows.
void SetCell(ConfigTable& t, const std::string& id, const std::string& column, const std::string& value) {
    const auto col = std::find(t.columns.begin(), t.columns.end(), column) - t.columns.begin();
    const auto idCol = std::find(t.columns.begin(), t.columns.end(), "id_mem_map") - t.columns.begin();
    for (auto& row : t.rows)
        if (row[static_cast<size_t>(idCol)] == id) row[static_cast<size_t>(col)] = value;
}

class FormationPhaseTest : public BattleFixture {
protected:
    std::vector<ConfigTable> Tables() override {
        std::vector<ConfigTable> tables;
        for (auto& t : ArmyFactoryCards::CardTables()) {
            // These two are left out because the fixture adds its own tables under the same names
            // below.
            if (t.name == "t_country" || t.name == "t_function_unlock_config") continue;
            // Hero 1003 is of the second country.
            if (t.name == "t_card_hero_mem_map") SetCell(t, "1003", "country", "2");
            tables.push_back(t);
        }
        // Two countries, so the card dialog gets three tabs: the one for all cards and one for
        // each row here, in row order.
        tables.push_back(ConfigTable{"t_country",
                                     {"id", "img", "unclickimg", "onclickimg"},
                                     {{"1", "flag1", "feng_off", "feng_on"}, {"2", "flag2", "lin_off", "lin_on"}}});
        tables.push_back(unlock_rows::Table({unlock_rows::Row("grid3", "TeamEditCardGrid", "3")}));
        tables.push_back(ConfigTable{"t_expedition_battle_monster",
                                     {"id", "levelRangeMin", "levelRangeMax", "card_star", "breakNum", "passiveskill_record",
                                      "equipStar", "equipRarity", "pawn_level", "pawnStar", "pawnQuality"},
                                     {{"1", "1", "99", "1", "0", "", "0", "0", "1", "0", "0"}}});
        for (auto& t : BattleFixture::Tables())
            if (t.name != "t_config") tables.push_back(t);
        return tables;
    }

    // The card modules and the scene's files are put in place before any test opens a battle. The
    // battle itself is not started here, because each test picks its mode, decks and parameters
    // through Formation.
    void SetUp() override {
        BattleFixture::SetUp();
        ArmyFactoryCards::LoadCardModules();
        auto files = testing_support::CardScreenFiles();
        files.emplace_back("BuildOut/Shaders/DefaultGray.shader", R"({"name":"UI/DefaultGray"})");
        ArmyFactoryCards::ShipBattleSceneWithUnits(device_root / "unit_assets", files);
        // The client connects over a real socket, so the wait runs on real time and not on
        // simulated frames. The assertion ends the set-up if no connection comes within the limit.
        bool connected = false;
        RpcClient::inst()->CreateTcpClient(peer.host(), peer.port(), "cn", [&] { connected = true; },
                                           [](const std::string&) {});
        ASSERT_TRUE(testing_support::run_real_time_until([&] { return connected; }, 5));
    }

    // The owned cards h1..h5 (h5 the same card as h1) with these fightings.
    void Own(std::vector<int> fighting = {10, 50, 30, 30, 30}) {
        auto cards = Modules::Get<CardModule>();
        const int ids[] = {1001, 1002, 1003, 1004, 1001};
        for (int i = 0; i < 5; ++i) {
            auto card = ArmyFactoryCards::HeroCard("h" + std::to_string(i + 1), ids[i]);
            // The default values put h2 first and h1 last and leave h3, h4 and h5 tied, so that
            // the order among equals can be tested. A caller's own list needs five entries.
            card->fightingWithoutGroup = fighting[static_cast<size_t>(i)];
            cards->AddCard(card);
            // The same model objects go to the card module and to this list, so decks built by
            // Deck refer to the very cards the module owns.
            owned.push_back(card);
        }
    }
    // Gives null for an unknown pcid, and for every pcid as long as Own has not run.
    std::shared_ptr<CardHeroModel> Card(const std::string& pcid) const {
        for (const auto& c : owned)
            if (c->pcid == pcid) return c;
        return nullptr;
    }
    // Each pair is a card and its grid cell, so {"h2", 8} puts h2 on cell 8 of the left grid. Own
    // must have run before, since the heroes are looked up among the owned cards and passed on as
    // found.
    std::shared_ptr<CardGroupModel> Deck(std::vector<std::pair<std::string, int>> heroes, int num) const {
        auto deck = std::make_shared<CardGroupModel>();
        deck->Num = num;
        deck->Name = "deck" + std::to_string(num);
        for (const auto& [pcid, cell] : heroes) {
            deck->FormAddHero(Card(pcid), cell);
            deck->SetPawnNum(pcid, 2);
        }
        return deck;
    }

    // The battle in its formation step; p1's battle deck holds `heroes`.
    void Formation(BattleMode mode, std::vector<std::pair<std::string, int>> heroes, int deckNum = 1,
                   eng::Json params = eng::Json::object(), int enemies = 1) {
        // Tests that build preset decks call Own themselves beforehand. The check keeps the five
        // cards from being added a second time.
        if (owned.empty()) Own();
        FinishMatchData data = Match(mode, "9001", "0");
        data.mainPid = "p1";
        data.battleParamDic = std::move(params);
        data.dicBattleCards.Set("p1", Deck(std::move(heroes), deckNum));
        auto enemyDeck = std::make_shared<CardGroupModel>();
        // The enemies e1, e2 and so on are all card 1001 and stand on cells 1 to `enemies`, one on
        // each.
        for (int i = 1; i <= enemies; ++i) {
            const std::string pcid = "e" + std::to_string(i);
            enemyDeck->FormAddHero(ArmyFactoryCards::HeroCard(pcid, 1001), i);
            enemyDeck->SetPawnNum(pcid, 2);
        }
        data.dicBattleCards.Set("p2", enemyDeck);
        data.lstPlayerDatas = {std::make_shared<BattlePlayer>("p1", "a", 1, "f", BattleTeam::One, false),
                               std::make_shared<BattlePlayer>("p2", "b", 1, "f", BattleTeam::Two, true)};
        if (mode == BattleMode::Expedition) battle = Battle::CreateBattle<ExpeditionBattle>(data);
        else if (mode == BattleMode::PK) battle = Battle::CreateBattle<PKBattle>(data);
        else battle = Battle::CreateBattle<AdventureBattle>(data);
        while (battle->machine->index() != Battle::FORMATE && frame() < 200) Frames(1);
        // The loop above gives up at frame 200, so this is where a battle that never reached its
        // formation step is reported. The field, grid and HUD are fetched only after that.
        ASSERT_EQ(battle->machine->index(), Battle::FORMATE);
        field = BattleFieldController::inst();
        grid = field->FormationComp();
        hud = field->BUIController();
        ASSERT_NE(hud, nullptr);
        testing_support::use_alert_canvas();
    }
    // The order matters to the tests: they read the first deck given here as the group dialog's
    // items()[0] and the second as items()[1].
    void Presets(std::vector<std::shared_ptr<CardGroupModel>> decks) {
        for (const auto& d : decks) CardGroupManager::inst().AddCardGroup(d, CardGroupType::Preset);
    }

    // Null means that the card has no living hero on the local side, whether it was taken off,
    // left out as dead or never deployed. Tests use it as the sign of what really stands on the
    // field.
    static ArmyRef Hero(const std::string& pcid) {
        const ArmyRef* hero = ArmyManager::Inst().localAliveHeros().Find(pcid);
        return hero ? *hero : nullptr;
    }
    // The formation events on the bus, in order, with the heroes h1 and h3 on the field at each.
    struct Seen {
        int id;
        bool h1, h3;
    };
    // Call this after Formation, or the events of setting up the field would be in the list as
    // well. The returned list is shared with the listeners and goes on growing, so tests clear it
    // between steps.
    std::shared_ptr<std::vector<Seen>> FormEvents() {
        auto seen = std::make_shared<std::vector<Seen>>();
        for (int id : {BEventID::FormAddCard, BEventID::FormRemoveCard, BEventID::FormRemoveGroup, BEventID::FormAddGroup})
            BGame::EventSystem().AddEventListener(
                id, eng::Delegate<void(IParam*)>([seen, id](IParam*) {
                    // The heroes are looked up during the dispatch, not afterwards. This is what
                    // lets a test prove that an event came after the old deck had left and before
                    // the new one arrived.
                    seen->push_back({id, Hero("h1") != nullptr, Hero("h3") != nullptr});
                }),
                seen);
        return seen;
    }
    static std::vector<int> Ids(const std::vector<Seen>& seen) {
        std::vector<int> ids;
        for (const auto& s : seen) ids.push_back(s.id);
        return ids;
    }

    // Goes through the HUD's own handler, so the HUD's handling of an already open dialog is
    // exercised too. The dialog is read back from the HUD and may be null, which callers check.
    std::shared_ptr<FormChangeCardDialog> OpenCards() {
        hud->OnClickChangeHero();
        return hud->formChangeCard;
    }
    // Searches only the list on show, so a card hidden by the current tab gives null. Items are
    // recycled between cards, so look the item up again after a tab change instead of keeping the
    // pointer.
    static std::shared_ptr<FormCardItem> Item(const FormChangeCardDialog& d, const std::string& pcid) {
        for (const auto& item : d.currentItems())
            if (item->data.hero && item->data.hero->pcid == pcid) return item;
        return nullptr;
    }
    // The cards in display order, for comparing the whole list at once. Each item on show must
    // have its hero set.
    static std::vector<std::string> Shown(const FormChangeCardDialog& d) {
        std::vector<std::string> pcids;
        for (const auto& item : d.currentItems()) pcids.push_back(item->data.hero->pcid);
        return pcids;
    }
    // Taps the card's small face, as the player does.
    static void Tap(const FormChangeCardDialog& d, const std::string& pcid) {
        auto item = Item(d, pcid);
        ASSERT_NE(item, nullptr) << pcid;
        ASSERT_NE(item->smallCard(), nullptr) << pcid;
        item->smallCard()->OnClick();
    }
    // Toasts are observed through the log: this counts the info lines with the text of that
    // language id. The count runs on from the last time the log was cleared, so a second refusal
    // of the same kind gives 2, not 1.
    int Toasts(int id) const { return log->count(eng::LogLevel::Info, HotBehaviour::LANG(id)); }
    // The number is red while there is room and green once the limit is reached: 2 of 3 is red, 3
    // of 3 is green.
    static std::string Label(int n, int max) {
        return HotBehaviour::LANG(1150) + (n < max ? " <color=red>" : " <color=green>") + std::to_string(n) +
               "</color>/" + std::to_string(max);
    }
    // An unset or destroyed object counts as not shown, just like an inactive one. A negative
    // check alone therefore doesn't prove that the object exists, which is why most marks are also
    // checked on a card that has them.
    static bool Shows(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    static size_t OpenMasks() { return AlertLoading::Instance()->OpenIds().size(); }

    testing_support::GameServerPeer peer;
    // Filled by Own; Card and Deck read from it.
    std::vector<std::shared_ptr<CardHeroModel>> owned;
    std::shared_ptr<Battle> battle;
    std::shared_ptr<BattleFieldController> field;
    // The grid and the HUD are plain pointers obtained from the field. They are null until
    // Formation has run.
    FormationComp* grid = nullptr;
    BattleFieldUIController* hud = nullptr;
};

// ------------------------------------------------------------------ card dialog

TEST_F(FormationPhaseTest, CardTapsDeployRemoveAndRefuseOnTheRealField) {
    // Created before the dialog opens, so that the dialog's announcement is caught.
    testing_support::AnnouncedPoints points;
    // Three heroes already fill the limit of 3, so the first tap on a fourth card must be refused.
    Formation(BattleMode::Adventure, {{"h1", 3}, {"h2", 8}, {"h3", 12}});
    auto events = FormEvents();
    auto dialog = OpenCards();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->maxCorpCount(), 3);
    EXPECT_EQ(dialog->heroCount->text, Label(3, 3));
    EXPECT_EQ(points.last(), "FormChangeCardDialog");
    EXPECT_TRUE(Shows(Item(*dialog, "h2")->goSelectMask));
    EXPECT_FALSE(Shows(Item(*dialog, "h4")->goSelectMask));

    // Full: an undeployed card is refused and the field stays as it is.
    const size_t corps = ArmyManager::Inst().AllCorps().Count();
    Tap(*dialog, "h4");
    EXPECT_EQ(Toasts(1153), 1);
    EXPECT_EQ(Hero("h4"), nullptr);
    EXPECT_EQ(ArmyManager::Inst().AllCorps().Count(), corps);
    EXPECT_TRUE(events->empty());

    // A deployed card comes off: its corps leaves the grid, then 403.
    ASSERT_NE(Hero("h2"), nullptr);
    Tap(*dialog, "h2");
    EXPECT_EQ(Hero("h2"), nullptr);
    EXPECT_EQ(grid->LeftGrids().at(8)->Corps, nullptr);
    // Taking a card off raises FormRemoveCard and then FormAddCard, so a listener can't take
    // FormAddCard alone to mean that a card has arrived.
    EXPECT_EQ(Ids(*events), (std::vector<int>{BEventID::FormRemoveCard, BEventID::FormAddCard}));
    EXPECT_EQ(dialog->heroCount->text, Label(2, 3));
    // The same text written out by hand, so that the check doesn't rest on the Label helper alone.
    EXPECT_EQ(dialog->heroCount->text, HotBehaviour::LANG(1150) + " <color=red>2</color>/3");
    EXPECT_FALSE(Shows(Item(*dialog, "h2")->goSelectMask));

    // Now h4 fits: the first free own cell.
    events->clear();
    Tap(*dialog, "h4");
    ASSERT_NE(Hero("h4"), nullptr);
    // Cells 3 and 12 are taken and 8 was just vacated. The search starts from the lowest cell, so
    // h4 lands on 1 and does not inherit h2's place.
    EXPECT_EQ(grid->LeftGrids().at(1)->Corps, Hero("h4")->corps);
    EXPECT_EQ(Ids(*events), (std::vector<int>{BEventID::FormAddCard}));
    EXPECT_TRUE(Shows(Item(*dialog, "h4")->goSelectMask));
    EXPECT_EQ(dialog->heroCount->text, Label(3, 3));

    // The grid's take-back of a card that is not deployed changes and dispatches nothing.
    events->clear();
    dialog->RemoveFormCard("h2");
    dialog->RemoveFormCard("nobody");
    EXPECT_TRUE(events->empty());
    // A deployed card taken back by the grid goes the same way as a tap on it: the hero leaves and
    // the same two events follow.
    dialog->RemoveFormCard("h1");
    EXPECT_EQ(Hero("h1"), nullptr);
    EXPECT_EQ(Ids(*events), (std::vector<int>{BEventID::FormRemoveCard, BEventID::FormAddCard}));
    EXPECT_FALSE(dialog->IsDeployed("h1"));
}

TEST_F(FormationPhaseTest, TheListIsByFightingWithEqualsInCollectionOrderAndTabsReuseTheItems) {
    Formation(BattleMode::Adventure, {{"h1", 3}});
    auto dialog = OpenCards();
    ASSERT_NE(dialog, nullptr);
    // Tabs: all first and on, then t_country in order.
    ASSERT_EQ(dialog->countryTabs().size(), 3u);
    const auto& all = *dialog->countryTabs()[0];
    // The tab for all cards has no row in t_country and carries -1 as its country. The same value
    // is passed to the handler further down.
    EXPECT_EQ(all.countryData().country, -1);
    EXPECT_TRUE(all.toggle->is_on());
    EXPECT_FALSE(Shows(all.line));
    EXPECT_TRUE(Shows(all.frame));
    EXPECT_EQ(all.txtAllType->text, HotBehaviour::LANG(1155));
    EXPECT_EQ(dialog->countryTabs()[1]->countryData().country, 1);
    EXPECT_EQ(dialog->countryTabs()[2]->countryData().onclickImgPath, "lin_on");
    EXPECT_FALSE(Shows(dialog->countryTabs()[2]->frame));

    // h2 has 50 and leads, h3, h4 and h5 are tied at 30 and keep the order in which they were
    // added, and h1 with 10 comes last although it is the only one deployed.
    EXPECT_EQ(Shown(*dialog), (std::vector<std::string>{"h2", "h3", "h4", "h5", "h1"}));
    std::vector<std::string> names;
    for (const auto& item : dialog->currentItems()) names.push_back(item->gameObject->name());
    EXPECT_EQ(names, (std::vector<std::string>{"FormCardItem0", "FormCardItem1", "FormCardItem2", "FormCardItem3",
                                               "FormCardItem4"}));
    // Kept only to compare identities later on; these pointers are not followed.
    std::vector<FormCardItem*> made;
    for (const auto& item : dialog->currentItems()) made.push_back(item.get());

    // Switching all on again changes nothing.
    all.toggle->set_is_on(true);
    // The second call goes straight to the handler with the country already on show, so it is the
    // handler itself that must leave the list alone. A rebuild would move the items through the
    // queue and change which one comes first.
    dialog->OnClickCountryToggleCB(-1);
    EXPECT_EQ(dialog->currentItems()[0].get(), made[0]);

    // The second country: only h3, from the recycled items.
    dialog->countryTabs()[2]->toggle->set_is_on(true);
    EXPECT_FALSE(all.toggle->is_on());
    EXPECT_EQ(dialog->currentCountry(), 2);
    ASSERT_EQ(Shown(*dialog), std::vector<std::string>{"h3"});
    // All five items go back to the queue before the new list is built, and one is taken out again
    // for h3, which leaves 4.
    EXPECT_EQ(dialog->cachedItems(), 4u);
    EXPECT_EQ(dialog->currentItems()[0].get(), made[0]) << "the oldest recycled item first";
    // The number in the name was given when the item was made. It says nothing about the position
    // in the list once items are reused.
    EXPECT_EQ(dialog->currentItems()[0]->gameObject->name(), "FormCardItem0") << "no new index on reuse";
    EXPECT_TRUE(dialog->countryTabs()[2]->imgSelect->owner().active_self());
    EXPECT_FALSE(dialog->countryTabs()[2]->imgUnselect->owner().active_self());
    EXPECT_TRUE(Shows(dialog->countryTabs()[2]->frame));

    // The first country keeps the all list's order; one item is made again from the queue.
    dialog->countryTabs()[1]->toggle->set_is_on(true);
    EXPECT_EQ(Shown(*dialog), (std::vector<std::string>{"h2", "h4", "h5", "h1"}));
    // The one item on show joins the four waiting ones, which makes 5, and four cards take 4 of
    // them. Going back to all cards then returns those 4 and needs all 5, so the queue ends empty.
    EXPECT_EQ(dialog->cachedItems(), 1u);
    all.toggle->set_is_on(true);
    EXPECT_EQ(Shown(*dialog), (std::vector<std::string>{"h2", "h3", "h4", "h5", "h1"}));
    EXPECT_EQ(dialog->cachedItems(), 0u);
    for (const auto& item : dialog->currentItems())
        EXPECT_NE(std::find(made.begin(), made.end(), item.get()), made.end()) << "no item made after the first list";
    // The mark must be drawn again for whichever card an item now shows; h1 has been through
    // several items by this point.
    EXPECT_TRUE(Shows(Item(*dialog, "h1")->goSelectMask));
}

TEST_F(FormationPhaseTest, TheExpeditionMarksDeadLastGreyLockedAndReadsAMissingRatioAsZeroOnce) {
    // Each card stands for one case: h3 is dead with 0, h2 is at half health and cooling down, h4
    // has no cooldown entry, and h5 has its health as a string. The mercenary m1 is card 1004, the
    // same as h4, so deploying one must lock the other.
    const eng::Json params = {
        {"cardHpDic", {{"h1", 1}, {"h2", 0.5}, {"h3", 0}, {"h4", 0.8}, {"h5", "1"}, {"m1", 1}}},
        {"cardCdDic", {{"h1", 0}, {"h2", 0.5}, {"h3", 0}, {"h5", 0}, {"m1", 0}}},
        {"lstMercenaryCards", eng::Json::array({{{"_id", "m1"}, {"cardId", 1004}, {"cardLevel", 1}}})}};
    Formation(BattleMode::Expedition, {{"h1", 3}}, 1, params);
    // Drops whatever the start of the battle logged, so the counts below belong to the dialog
    // alone.
    log->clear();
    auto dialog = OpenCards();
    ASSERT_NE(dialog, nullptr);
    // Behind the mercenary the living cards go by fighting: h2 with 50, h4 and h5 with 30, h1 with
    // 10. h3 also has 30 but is dead, which outweighs its fighting.
    EXPECT_EQ(Shown(*dialog), (std::vector<std::string>{"m1", "h2", "h4", "h5", "h1", "h3"}))
        << "the mercenary first, the dead last";
    EXPECT_TRUE(Shows(Item(*dialog, "m1")->goMercenary));
    EXPECT_FALSE(Shows(Item(*dialog, "h4")->goMercenary));
    auto dead = Item(*dialog, "h3");
    EXPECT_TRUE(Shows(dead->goDeathMask));
    EXPECT_FALSE(Shows(dead->goCdMask));
    ASSERT_NE(dead->goContent->get<eng::Image>(), nullptr);
    // The grey look is a material set on the image. An image without a material shows its normal
    // colours, and that is what the check on the recycled item relies on.
    EXPECT_TRUE(dead->goContent->get<eng::Image>()->material) << "greyed";
    // The lock goes by card id, not by pcid: h5 and h1 are both card 1001. The one that is
    // deployed gets the selection mark instead of the lock.
    EXPECT_TRUE(Shows(Item(*dialog, "h5")->goLockMask)) << "card 1001 stands as h1";
    EXPECT_FALSE(Shows(Item(*dialog, "h1")->goLockMask));
    EXPECT_TRUE(Shows(Item(*dialog, "h1")->goSelectMask));
    auto h2 = Item(*dialog, "h2");
    EXPECT_TRUE(Shows(h2->goHpSlider));
    EXPECT_FLOAT_EQ(h2->hpSlider->value(), 0.5f);
    EXPECT_TRUE(Shows(h2->goCdMask));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "cardCdDic has no number for h4, read as 0"), 1);

    // The two refusals have different messages: 1151 for a dead card and 1152 for a card whose
    // twin is already deployed. That h5 gets the second one also shows that its health "1" was
    // read as alive.
    Tap(*dialog, "h3");
    EXPECT_EQ(Toasts(1151), 1);
    Tap(*dialog, "h5");
    EXPECT_EQ(Toasts(1152), 1);
    EXPECT_EQ(Hero("h3"), nullptr);
    EXPECT_EQ(Hero("h5"), nullptr);

    // h4 comes on with its stored health; its missing cooldown reads 0.
    Tap(*dialog, "h4");
    ArmyRef h4 = Hero("h4");
    ASSERT_NE(h4, nullptr);
    // The stored health is a share of the maximum: 0.8 in cardHpDic puts the hero on the field
    // with 80% of its MaxHp.
    EXPECT_FLOAT_EQ(h4->model()->GetDynamic(AttributeType::Hp), 0.8f * h4->model()->GetDynamic(AttributeType::MaxHp));
    EXPECT_TRUE(Shows(Item(*dialog, "m1")->goLockMask)) << "the mercenary is the same card as h4";
    Tap(*dialog, "m1");
    // The refusal of h5 is still in the log, so this second one brings the count to 2.
    EXPECT_EQ(Toasts(1152), 2);

    // The item that showed the dead h3 is recycled for a living card: no grey left.
    FormCardItem* first = dialog->currentItems()[0].get();
    dialog->countryTabs()[2]->toggle->set_is_on(true);
    ASSERT_EQ(dialog->currentItems()[0].get(), first);
    EXPECT_TRUE(first->goContent->get<eng::Image>()->material) << "now showing the dead h3";
    dialog->countryTabs()[1]->toggle->set_is_on(true);
    dialog->countryTabs()[0]->toggle->set_is_on(true);
    ASSERT_EQ(dialog->currentItems()[0].get(), first);
    EXPECT_EQ(first->data.hero->pcid, "m1");
    EXPECT_FALSE(first->goContent->get<eng::Image>()->material) << "a living card in its colours";
    EXPECT_FALSE(Shows(first->goDeathMask));
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "cardCdDic has no number for h4, read as 0"), 1)
        << "one warning per card, however often the marks are drawn";
}

TEST_F(FormationPhaseTest, InTheDuelTheCardsGoOnAndOffTheLineupThroughTheDuelField) {
    Formation(BattleMode::PK, {{"h1", 1}, {"h2", 2}}, 1, {{"challengerPid", "p1"}});
    ASSERT_NE(field->PKBattleField(), nullptr);
    auto events = FormEvents();
    // Created directly and not through the HUD, with an empty argument where the HUD would pass
    // its own.
    auto dialog = FormChangeCardDialog::Create(UIRootCtrl::DefaultPanel(), {});
    ASSERT_NE(dialog, nullptr);
    // Looks in the battle's roster of corps data, not among the heroes on the field, because a
    // duel edits the lineup. Only records of Army1 count, so an enemy record can't make the check
    // pass.
    auto inRoster = [](const std::string& pcid) {
        for (const auto& record : BattleCardManager::Inst().BattleCorpsDatas())
            if (record->Faction == CardFaction::Army1 && record->heroModel->pcid == pcid) return true;
        return false;
    };
    ASSERT_TRUE(inRoster("h2"));
    Tap(*dialog, "h2");
    EXPECT_FALSE(inRoster("h2"));
    // The roster and p1's deck are two separate records, and a removal has to reach both.
    EXPECT_FALSE(BattleCardManager::Inst().GetCardgroup("p1")->IsContainsHero("h2"));
    Tap(*dialog, "h4");
    EXPECT_TRUE(inRoster("h4"));
    // One event for each of the two taps. Unlike the adventure, taking a card off here gives
    // FormAddCard without a FormRemoveCard before it.
    EXPECT_EQ(Ids(*events), (std::vector<int>{BEventID::FormAddCard, BEventID::FormAddCard}))
        << "the duel field's own edits raise no removal of a corps";
    // h1 stayed and h4 replaced h2, so 2 of 3.
    EXPECT_EQ(dialog->heroCount->text, Label(2, 3));
}

// ------------------------------------------------------------------ group dialog

TEST_F(FormationPhaseTest, OpeningTheGroupDialogChangesNothingAndAnotherDeckSwapsInOrder) {
    // Must come before Presets, because Deck looks its heroes up among the owned cards.
    Own();
    // The first preset has the number 1, like the deck the battle starts with below. That match is
    // what makes its row the selected one when the dialog opens.
    Presets({Deck({{"h1", 3}, {"h2", 8}}, 1), Deck({{"h3", 5}, {"h4", 12}}, 2)});
    Formation(BattleMode::Adventure, {{"h1", 3}, {"h2", 8}}, 1);
    auto events = FormEvents();
    hud->OnClickChangeGroup();
    auto dialog = hud->formChangeGroup;
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->items().size(), 2u);
    EXPECT_TRUE(events->empty());
    EXPECT_NE(Hero("h1"), nullptr);
    // Opening the dialog switches on the row of the current deck, and that must not be taken for a
    // choice by the player. The flag marks that first selection and is down again by now, so the
    // next one counts.
    EXPECT_FALSE(dialog->openFlag) << "the opening's selection was absorbed";
    EXPECT_TRUE(Shows(dialog->items()[0]->imgSelected));
    EXPECT_FALSE(Shows(dialog->items()[1]->imgSelected));
    EXPECT_EQ(dialog->items()[1]->txtGroupName->text, "deck2");
    EXPECT_EQ(dialog->items()[1]->cards().size(), 2u);

    // The argument is the deck's number, not the index of a row. Number 1 is the deck already on
    // the field, so there is a message but no swap; the row with index 1 would be deck2.
    dialog->OnSelectItem(1);
    EXPECT_EQ(Toasts(1154), 1);
    EXPECT_TRUE(events->empty());

    dialog->items()[1]->toggle->set_is_on(true);
    EXPECT_FALSE(Shows(dialog->items()[0]->imgSelected));
    EXPECT_TRUE(Shows(dialog->items()[1]->imgSelected));
    const auto ids = Ids(*events);
    // Only the two group events are pinned down, as single cards may raise events of their own
    // during the swap. The last event must be FormAddGroup.
    ASSERT_GE(ids.size(), 2u);
    EXPECT_EQ(ids.back(), BEventID::FormAddGroup);
    // Without a FormRemoveGroup in the list this index equals its size, and the assertion below
    // fails before the index is used.
    const auto removed = std::find(ids.begin(), ids.end(), BEventID::FormRemoveGroup) - ids.begin();
    ASSERT_LT(static_cast<size_t>(removed), ids.size() - 1);
    EXPECT_FALSE((*events)[static_cast<size_t>(removed)].h1) << "405 after the old deck left";
    EXPECT_FALSE((*events)[static_cast<size_t>(removed)].h3) << "405 before the new deck came";
    // At the last event the new deck already stands, so a listener to FormAddGroup can query its
    // heroes.
    EXPECT_TRUE(events->back().h3);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), BEventID::FormRemoveGroup), 1);
    EXPECT_EQ(grid->LeftGrids().at(5)->Corps, Hero("h3")->corps);
    EXPECT_EQ(grid->LeftGrids().at(12)->Corps, Hero("h4")->corps);
    EXPECT_EQ(grid->LeftGrids().at(3)->Corps, nullptr);
    // The battle's own record of p1's deck has changed as well, not just the corps on the grid.
    EXPECT_EQ(BattleCardManager::Inst().GetCardgroup("p1")->Num, 2);
}

TEST_F(FormationPhaseTest, TheExpeditionsOpeningSwapsNothingAndASwapKeepsRatiosAndLeavesTheDeadOut) {
    Own();
    Presets({Deck({{"h1", 3}, {"h2", 8}}, 1), Deck({{"h3", 5}, {"h4", 12}}, 2)});
    // h3 is dead and h4 stands at half health, and both belong to the second deck, so one swap
    // tests both the leaving out and the carrying over.
    const eng::Json params = {{"cardHpDic", {{"h1", 1}, {"h2", 1}, {"h3", 0}, {"h4", 0.5}}},
                              {"cardCdDic", {{"h1", 0}, {"h2", 0}, {"h3", 0}, {"h4", 0.25}}}};
    Formation(BattleMode::Expedition, {{"h1", 3}, {"h2", 8}}, 1, params);
    auto events = FormEvents();
    hud->OnClickChangeGroup();
    auto dialog = hud->formChangeGroup;
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(events->empty()) << "the expedition deck's own row switched on without a swap";
    EXPECT_NE(Hero("h1"), nullptr);
    // A health of 0 marks a card as dead. The dialog collects these cards across the decks, which
    // is why the first card of the second row has its death mask before anything is swapped.
    EXPECT_EQ(dialog->deadPcid(), std::set<std::string>{"h3"});
    const auto& cards = dialog->items()[1]->cards();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_TRUE(Shows(cards[0]->goDeathMask));
    EXPECT_FALSE(Shows(cards[1]->goDeathMask));

    dialog->items()[1]->toggle->set_is_on(true);
    // In this mode the swap raises the two group events and nothing else, so the whole list can be
    // compared.
    EXPECT_EQ(Ids(*events), (std::vector<int>{BEventID::FormRemoveGroup, BEventID::FormAddGroup}));
    EXPECT_EQ(Hero("h1"), nullptr);
    EXPECT_EQ(Hero("h3"), nullptr) << "dead";
    ArmyRef h4 = Hero("h4");
    ASSERT_NE(h4, nullptr);
    // h4 keeps its 0.5 through the swap instead of arriving with full health, and it takes the
    // cell its deck gives it.
    EXPECT_FLOAT_EQ(h4->model()->GetDynamic(AttributeType::Hp), 0.5f * h4->model()->GetDynamic(AttributeType::MaxHp));
    EXPECT_EQ(grid->LeftGrids().at(12)->Corps, h4->corps);
}

// ------------------------------------------------------------------ the whole phase

TEST_F(FormationPhaseTest, CardsOffAndOnThenToTheDecksAndBackEndsWithEveryMaskClosedByTheCamera) {
    Own();
    Presets({Deck({{"h1", 3}, {"h2", 8}}, 1), Deck({{"h3", 5}, {"h4", 12}}, 2)});
    Formation(BattleMode::Adventure, {{"h1", 3}, {"h2", 8}}, 1);
    auto module = Modules::BattleModule();
    auto* camera = BCameraComp::Inst();
    ASSERT_NE(camera, nullptr);

    hud->OnClickChangeHero();
    auto cards = hud->formChangeCard;
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->gameObject->transform().parent(), UIRootCtrl::DefaultPanel());
    // 50 frames at 45 a second are about 1.1 seconds, just past the end of the move.
    Frames(50);  // the camera's offset move (1 s) and its mask
    Tap(*cards, "h2");
    EXPECT_EQ(Hero("h2"), nullptr);
    Tap(*cards, "h2");
    ASSERT_NE(Hero("h2"), nullptr);
    EXPECT_EQ(grid->LeftGrids().at(1)->Corps, Hero("h2")->corps) << "back on the first free cell";

    // To the decks: the card dialog closes without a mask and without the camera's return.
    hud->OnClickChangeGroup();
    // The pointer held here keeps the dialog's controller readable after the HUD has turned to the
    // other dialog, so closed and Switch can still be checked when its scene object is gone.
    EXPECT_TRUE(cards->closed);
    EXPECT_TRUE(cards->Switch);
    // An empty id means that no mask was opened for a camera move. Moving from one dialog to the
    // other must leave the camera where it is.
    EXPECT_TRUE(module->maskId.empty());
    auto decks = hud->formChangeGroup;
    ASSERT_NE(decks, nullptr);
    // Gives the closed dialog's object a frame to go away before it is checked.
    Frames(1);
    EXPECT_FALSE(cards->gameObject) << "destroyed";
    EXPECT_EQ(OpenMasks(), 0u);

    // And back.
    hud->OnClickChangeHero();
    EXPECT_TRUE(decks->closed);
    EXPECT_TRUE(decks->Switch);
    EXPECT_TRUE(module->maskId.empty());
    cards = hud->formChangeCard;
    ASSERT_NE(cards, nullptr);
    EXPECT_FALSE(cards->closed);
    // What is deployed belongs to the field and not to a dialog, so a newly opened dialog finds h2
    // where the earlier one left it.
    EXPECT_TRUE(cards->IsDeployed("h2"));

    // The close button: a mask covers the camera's way back, which closes it.
    cards->OnClickClose();
    EXPECT_FALSE(hud->changeHeroCardIsOpen);
    ASSERT_FALSE(module->maskId.empty());
    // A copy, because a second close that called back again would replace the id in the module and
    // leave the first mask without anyone to close it.
    const std::string mask = module->maskId;
    cards->OnClickClose();
    EXPECT_EQ(module->maskId, mask) << "closing twice calls back once";
    EXPECT_EQ(OpenMasks(), 1u);
    Frames(50);
    EXPECT_EQ(OpenMasks(), 0u) << "every mask closed by the camera's back move";
    // The offset the camera took when the dialog opened is undone again.
    EXPECT_NEAR(camera->transform->local_position().z, 0, 1e-3f);
}

// ------------------------------------------------------------------ scheme arrows

class SchemeArrowTest : public FormationPhaseTest {
protected:
    // Sets up three corps on each side so that a test can move some of them and leave the others
    // out of the way. own[0] is h1 throughout and is the corps the tests look at.
    void SetUp() override {
        FormationPhaseTest::SetUp();
        Formation(BattleMode::Adventure, {{"h1", 3}, {"h2", 8}, {"h3", 12}}, 1, eng::Json::object(), 3);
        arrows = field->baseBattleFieldCtrl()->schemeArrow;
        ASSERT_NE(arrows, nullptr);
        for (const char* pcid : {"h1", "h2", "h3"}) own.push_back(Hero(pcid)->corps);
        enemies = ArmyManager::Inst().QueryCorps([](const CorpsRef& c) { return c->model->Faction == CardFaction::Army2; });
        ASSERT_EQ(enemies.size(), 3u);
        // Everyone far away unless a case places them.
        for (size_t i = 0; i < 3; ++i) {
            // The nearest pair across the two sides is more than 6000 apart, far beyond the 400 at
            // which an enemy stops being a target, so an unplaced corps can't attract an arrow.
            own[i]->model->SetCorpsCenter({-1000.f - 1000.f * static_cast<float>(i), 0, -3000});
            enemies[i]->model->SetCorpsCenter({1000.f + 1000.f * static_cast<float>(i), 0, 3000});
        }
    }
    // The end of the opening camera move is what makes the arrows appear, and sending it again
    // redraws them. Tests place the corps first and then call this.
    void Draw() { BGame::EventSystem().DispatchEvent(BEventID::CamPrepareAnimEnd); }
    // Arrows are found by the Bid of their corps, so a corps must have been drawn before it can be
    // asked for here.
    AIArrow& Arrow(size_t i) {
        AIArrow* a = arrows->ArrowOf(own[i]->model->Bid);
        EXPECT_NE(a, nullptr);
        return *a;
    }
    static bool Shown(const eng::Ref<eng::SceneObject>& go) { return go && go->active_self(); }
    // Rounds to thousandths so that vectors from float arithmetic can be compared exactly. Adding
    // 0 turns a negative zero into a plain one.
    static eng::Vec3 Round(eng::Vec3 v) {
        auto r = [](float f) { return std::round(f * 1000) / 1000 + 0.f; };
        return {r(v.x), r(v.y), r(v.z)};
    }

    std::shared_ptr<SchemeArrowComp> arrows;
    std::vector<CorpsRef> own;
    std::vector<CorpsRef> enemies;
};

TEST_F(SchemeArrowTest, EachSchemeEndsWhereItsTargetIs) {
    // One row is one position. Outflank goes by the sign of x: 0 ends at -70 and 0.1 at 70. For
    // the support, a foe with job 7 wins at a distance of 50 over one at 300; without it the
    // farthest wins.
    struct Case {
        const char* name;
        AISchemeType scheme;
        eng::Vec3 self;
        std::vector<eng::Vec3> foes;
        std::vector<int> jobs;
        // Empty when the scheme finds no target. A foe at exactly 400, from z -60 to 340, is
        // already out of range.
        std::optional<eng::Vec3> end;
        // Whether the arrow and the sight are drawn. An end alone is not enough: outflank and hold
        // fast have one and show neither.
        bool arrow, sight;
    } cases[] = {
        {"nearest of two", AISchemeType::DeadBattle, {0, 0, -60}, {{0, 0, 60}, {30, 0, 100}}, {}, eng::Vec3{0, 0, 60}, true, false},
        {"exactly 400 away", AISchemeType::DeadBattle, {0, 0, -60}, {{0, 0, 340}}, {}, std::nullopt, false, false},
        {"intercept marks", AISchemeType::Intercept, {0, 0, -60}, {{0, 0, 300}, {0, 0, 60}}, {}, eng::Vec3{0, 0, 60}, true, true},
        {"entice alone", AISchemeType::Entice, {0, 0, -60}, {}, {}, std::nullopt, false, false},
        {"outflank at 0", AISchemeType::Outflank, {0, 0, -60}, {}, {}, eng::Vec3{-70, 0, 60}, false, false},
        {"outflank at 0.1", AISchemeType::Outflank, {0.1f, 0, -60}, {}, {}, eng::Vec3{70, 0, 60}, false, false},
        {"support: the doctor", AISchemeType::BrokenSupport, {0, 0, -60}, {{0, 0, -10}, {0, 0, 240}}, {7, 1},
         eng::Vec3{0, 0, -10}, true, true},
        {"support: the farthest", AISchemeType::BrokenSupport, {0, 0, -60}, {{0, 0, -10}, {0, 0, 240}}, {1, 1},
         eng::Vec3{0, 0, 240}, true, true},
        {"hold fast", AISchemeType::HoldFast, {0, 0, -60}, {{0, 0, 60}}, {}, eng::Vec3{0, 0, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each enemy is placed and given its job anew for every case, so nothing carries over from
        // the row before.
        for (size_t i = 0; i < enemies.size(); ++i) {
            // Spare enemies: far away, or for the support search on the corps itself (score 0, never chosen).
            const eng::Vec3 spare = c.scheme == AISchemeType::BrokenSupport
                                        ? c.self
                                        : eng::Vec3{0, 0, 5000.f + 1000.f * static_cast<float>(i)};
            enemies[i]->model->SetCorpsCenter(i < c.foes.size() ? c.foes[i] : spare);
            enemies[i]->model->Job = i < c.jobs.size() ? c.jobs[i] : 1;
        }
        own[0]->model->SetCorpsCenter(c.self);
        own[0]->model->Scheme = c.scheme;
        const auto end = SchemeArrowComp::CalcArrowPathEnd(*own[0], c.scheme);
        // From here on both have a value or neither has one, which is what allows the expected end
        // to be read below.
        ASSERT_EQ(end.has_value(), c.end.has_value());
        if (end) {
            EXPECT_EQ(Round(*end), *c.end);
        }
        Draw();
        AIArrow& arrow = Arrow(0);
        EXPECT_EQ(Shown(arrow.imgArrow01), c.arrow);
        EXPECT_EQ(Shown(arrow.imgFrontSight), c.sight);
        EXPECT_FALSE(Shown(arrow.imgArrow02));
        if (c.sight) {
            // The sight floats 5 above the end point. Every row that expects a sight also gives an
            // end.
            EXPECT_EQ(Round(arrow.imgFrontSight->transform().position()), Round(*c.end + eng::Vec3{0, 5, 0}));
            EXPECT_EQ(arrow.imgFrontSight->transform().local_scale(), (eng::Vec3{30, 30, 30}));
        }
    }
    EXPECT_EQ(arrows->ArrowCount(), 3u) << "each end of the opening move redraws: one arrow per corps";
    // After a frame, objects discarded by the redraws would be gone, so the children counted are
    // the ones that stay. More than 3 would mean that redrawing leaves old arrows behind.
    Frames(1);
    EXPECT_EQ(arrows->arrowAnchor->transform().child_count(), 3);
}

TEST_F(SchemeArrowTest, AnArrowOf110GrowsOverOneSecondTo100AndPointsAlongThePath) {
    // From z -60 to z 50 the path is 110 long. The drawn arrow ends up at 100, which leaves a gap
    // of 10.
    own[0]->model->SetCorpsCenter({0, 0, -60});
    own[0]->model->Scheme = AISchemeType::DeadBattle;
    enemies[0]->model->SetCorpsCenter({0, 0, 50});
    Draw();
    AIArrow& arrow = Arrow(0);
    eng::Transform& image = arrow.imgArrow01->transform();
    EXPECT_EQ(Round(image.position()), (eng::Vec3{0, 5, -60})) << "5 above the corps' centre";
    EXPECT_EQ(Round(image.rotation().rotate({0, 1, 0})), (eng::Vec3{0, 0, 1})) << "its up along the path";
    EXPECT_EQ(image.local_scale(), AIArrow::INIT_SCALE);
    // The visible length is the sprite's size times its scale. It begins at 18 and ends at 100,
    // and since the final sprite is 2 long, the final scale along it is 50.
    EXPECT_NEAR(arrow.renderArrow01->size.y * image.local_scale().y, 18, 1e-3f);
    EXPECT_NEAR(arrow.finalSpriteSize().y, 2, 1e-5f);
    Frames(46);  // just over 1 s at 45 frames a second
    EXPECT_EQ(image.local_scale(), AIArrow::FINAL_SCALE);
    EXPECT_NEAR(arrow.renderArrow01->size.x, 1, 1e-5f);
    EXPECT_NEAR(arrow.renderArrow01->size.y, 2, 1e-5f);
    EXPECT_NEAR(arrow.renderArrow01->size.y * image.local_scale().y, 100, 1e-3f);

    // A turn to the side: the up direction follows.
    own[0]->model->SetCorpsCenter({-60, 0, 50});
    BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpFormation, std::make_shared<IntParam>(own[0]->model->Bid));
    EXPECT_EQ(Round(image.rotation().rotate({0, 1, 0})), (eng::Vec3{1, 0, 0}));
    EXPECT_EQ(Round(image.position()), (eng::Vec3{-60, 5, 50}));

    // Shorter than the gap: nothing drawn backwards.
    own[0]->model->SetCorpsCenter({0, 0, 45});
    BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpFormation, std::make_shared<IntParam>(own[0]->model->Bid));
    EXPECT_EQ(arrow.finalSpriteSize().y, 0);
}

TEST_F(SchemeArrowTest, SchemeChangesCardsAndGroupsRedrawAndTheFightRemovesEverything) {
    own[0]->model->SetCorpsCenter({0, 0, -60});
    enemies[0]->model->SetCorpsCenter({0, 0, 60});
    Draw();
    AIArrow& arrow = Arrow(0);
    // Only the event carries the new scheme; the corps' model is not touched here. The arrow must
    // therefore take the scheme from the parameter.
    auto scheme = [&](AISchemeType s) {
        auto p = std::make_shared<ChangeCorpSchemeEvtParam>();
        p->corpBID = own[0]->model->Bid;
        p->scheme = s;
        BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpScheme, p);
    };
    scheme(AISchemeType::Intercept);
    EXPECT_EQ(arrow.scheme(), AISchemeType::Intercept);
    EXPECT_TRUE(Shown(arrow.imgFrontSight));
    // 20 of the 45 frames in a second leave the arrow partway through its growth, so a restart
    // shows as a jump back to the first scale.
    Frames(20);
    EXPECT_NE(arrow.imgArrow01->transform().local_scale(), AIArrow::INIT_SCALE);
    scheme(AISchemeType::DeadBattle);
    EXPECT_FALSE(Shown(arrow.imgFrontSight));
    EXPECT_EQ(arrow.imgArrow01->transform().local_scale(), AIArrow::INIT_SCALE) << "the growth restarted";

    // A card taken off loses its arrow; one put on gets one.
    auto dialog = OpenCards();
    ASSERT_NE(dialog, nullptr);
    // Read before the card is taken off, because the arrow has to be asked for by this id
    // afterwards.
    const int h2 = own[1]->model->Bid;
    dialog->RemoveFormCard("h2");
    EXPECT_EQ(arrows->ArrowOf(h2), nullptr);
    EXPECT_EQ(arrows->ArrowCount(), 2u);
    Tap(*dialog, "h4");
    ASSERT_NE(Hero("h4"), nullptr);
    EXPECT_NE(arrows->ArrowOf(Hero("h4")->corps->model->Bid), nullptr);
    EXPECT_EQ(arrows->ArrowCount(), 3u);
    // With every corps already drawn, a group event must replace the arrows and not add to them.
    BGame::EventSystem().DispatchEvent(BEventID::FormAddGroup);
    EXPECT_EQ(arrows->ArrowCount(), 3u);

    BGame::EventSystem().DispatchEvent(BEventID::StartBattle);
    EXPECT_EQ(arrows->ArrowCount(), 0u);
    // Both events would have drawn arrows before the fight. After StartBattle they must do
    // nothing.
    Draw();
    scheme(AISchemeType::Intercept);
    EXPECT_EQ(arrows->ArrowCount(), 0u) << "gone for good";
    Frames(1);
    // The object goes within a frame of StartBattle, while the pointer held by the fixture keeps
    // the component itself readable.
    EXPECT_FALSE(arrows->gameObject);
}

}  // namespace
}  // namespace battle_testing
