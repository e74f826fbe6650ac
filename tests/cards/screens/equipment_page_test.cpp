// The equipment tab of the card detail view against the real game server:
// the operation the page offers, its slots and red points, the star-upgrade
// panel a slot opens, a piece rising a star, the set rising in rarity with
// its result panel at 0.28 s, the universal skill slots with a book learned
// into an open one, and the view's exit emptying the panels' shared slot.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "cards/screens/CardPropBtnEquipmentPageCtrl.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/screens/HeroPassiveSkillPreview.h"
#include "cards/screens/PropertyItems.h"
#include "tests/cards/screens/card_detail_fixture.h"
#include "tests/support/head_templates.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/effects/UIEffect.h"
#include "ui/lists/UIGrid.h"

namespace {

using card_testing::CardDetailTest;
using card_testing::kRefresh;
using card_testing::Rule;
using Page = CardPropBtnEquipmentPageCtrl;
using Operate = CardPropBtnEquipmentPageCtrl::EquipmentOperate;

// Drives the equipment page against a peer that answers by route name, and checks both what the
// page shows and what it sent. Catalogue lays down the rows that decide which operation a card is
// offered, Wearer registers a card built from Record, and Open binds it to the page. A test that
// expects an answer queues it first, then invokes the button, pumps until the answer has landed,
// and reads the recorded requests. The card pointer a test holds is the object a refresh changes,
// so model and page can be checked side by side.
class EquipmentPageTest : public CardDetailTest {
protected:
    // The peer both answers and records requests under these exact strings, so a route that is
    // spelled differently here shows up as a missing request or an unanswered one rather than as a
    // build error.
    static constexpr const char* kRebirth = "main.logic_card_equipment.on_getCardEquipRebirth";
    static constexpr const char* kRarity = "main.logic_card_equipment.on_updateCardEquipRarity";
    static constexpr const char* kLearn = "main.logic_passive_skill_hero_card.on_learnNewPassiveSkill";
    static constexpr const char* kPreview = "main.logic_res.on_previewResource";

    void SetUp() override {
        CardDetailTest::SetUp();
        // Written after the base set-up, since the path starts from device_root. The closed skill
        // slot's tip is read back through this template's text.
        testing_support::award_templates::WriteTemplate(device_root / "Resources",
                                                        "BuildOut/ScenePrefabs/Common/CommonTip.prefab",
                                                        testing_support::head_templates::CommonTip());
        // A standing answer, unlike the one-shot reply_once the tests queue: however many previews
        // a test causes, each gets the same empty object.
        peer.reply(kPreview, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // Drops whatever the set-up itself logged, so that a test starts from an empty log.
        log->clear();
    }
    void Catalogue() override {
        CardDetailTest::Catalogue();
        // Line 7 at rarities 0, 1 and 4: a weapon (type 1), a two-hander
        // (2) and an off-hand piece (3). The rarity-0 weapon adds 10
        // Strength and 2 a star, its rarity-1 successor 15.
        config.equips.clear();
        // The order of these loops fixes the row indices used below: three types for each rarity,
        // so row 0 is piece 901 (rarity 0, type 1), row 3 is 911 (rarity 1, type 1) and row 8 is
        // 943. Adding a rarity in front would move the Strength values to other pieces.
        for (const char* rarity : {"0", "1", "4"})
            for (int type = 1; type <= 3; ++type) {
                const std::string id = std::string(rarity) + std::to_string(type);
                config.equips.push_back(hero_db::WithCells(card_rows::Equip("9" + id, type, "0", rarity, "7"),
                                                           {{"atk_skill_mem_map", "0"}, {"passive_skill_mem_map", "0"}}));
            }
        // At five stars this weapon is worth 10 + 5 * 2 = 20, and its successor at no stars 15.
        // The result panel of the rarity rise is checked against exactly these two numbers.
        config.equips[0] = hero_db::WithCells(config.equips[0], {{"add_force", "10"}, {"add_force_grow", "2"}});
        config.equips[3] = hero_db::WithCells(config.equips[3], {{"add_force", "15"}});
        // Every star of rarities 0 and 4 costs 100 gold, at positions 0 to 3:
        // the slot index the operation reads and the piece type the red
        // point and the panel read both find their rows.
        for (const char* rarity : {"0", "4"})
            for (int position = 0; position <= 3; ++position)
                for (int star = 1; star <= 5; ++star)
                    config.equipUpstarts.push_back({fmt::format("u{}{}{}", rarity, position, star),
                                                    std::to_string(position), rarity, std::to_string(star), "5,2,100",
                                                    "5", "2"});
        // Rarity 1 costs 500 gold; rarity 5 has a row the page never offers.
        for (auto& table : config.extra)
            if (table.name == "t_card_equip_update_rarity") table.rows = {{"1", "5,2,500"}, {"5", "5,2,900"}};
        // Card 1012's universal slots open at rarities 0 and 1; books 3 and 9
        // teach the skills 3 and 9.
        for (auto& hero : config.heroes)
            if (std::find(hero.begin(), hero.end(), std::pair<std::string, std::string>("id_mem_map", "1012")) !=
                hero.end())
                hero = hero_db::WithCells(hero, {{"universal_passive_skill", "0,1"}});
        // The skills need rows of their own because the tests read them back from the slots by ID:
        // 3 is the one already learned, 9 the one the book brings.
        for (const char* id : {"3", "9"}) config.passives.push_back(hero_db::Passive(id));
        config.common = hero_db::WithCells(config.common, {{"PassAdd_0", "0.1"}});
    }
    // Builds the server's view of one card. The pcid is fixed at "a", so a later record made here
    // addresses the same card as the first. The list of stars goes by slot, 0 to 2. With nothing
    // learned the skill field is left out altogether, not sent as an empty list.
    static eng::Json Record(int rarity, std::vector<int> stars, std::vector<int> learned = {}) {
        eng::Json record = hero_db::Record("a", 1);
        // Card 1012 is the hero that Catalogue gives the universal slots; another card id would
        // leave the skill test without its two slots.
        record["card_id"] = 1012;
        record["equip_rarity"] = rarity;
        record["equipsInfo"] = stars;
        if (!learned.empty()) record["passiveskillIdArr"] = learned;
        return record;
    }
    std::shared_ptr<CardHeroModel> Wearer(int rarity, std::vector<int> stars, std::vector<int> learned = {}) {
        // The same object goes into the card list and back to the test. That is how a test sees a
        // refresh arrive in its own pointer, for instance EquipRarity turning 1. Every card made
        // here has pcid "a", so a test should make one.
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(Record(rarity, std::move(stars), std::move(learned))),
                                                    std::nullopt);
        cards->AddCard(hero);
        return hero;
    }
    // The card's next refresh answers it so.
    void RefreshTo(int rarity, std::vector<int> stars, std::vector<int> learned = {}) {
        // Good for one refresh, and it has to be queued before the click that leads to it. The
        // record replaces the whole state, so values that should survive must be passed again: {1,
        // 5, 3} raises slot 0 and repeats the other two.
        peer.reply_once(kRefresh, Rule(Rule::Kind::Now, "",
                                       eng::Json{{"dataList", {Record(rarity, std::move(stars), std::move(learned))}}}));
    }
    Page* Open(const std::shared_ptr<CardHeroModel>& card) { return OpenTab<Page>(card, 2); }
    static void Rebind(Page& page, const std::shared_ptr<CardHeroModel>& card) {
        // Binds the page that is already open once more, to another card or to the same one after
        // the player's gold has changed. The page takes two arguments, the boxed card and a second
        // one that stays empty here.
        page.Bind(eng::rt::Args{eng::rt::Any::boxed(card, eng::rt::type_of<CardHeroModel>()), eng::rt::Any()});
    }
    static EquipmentItemCtrl& Slot(Page& page, int i) {
        // Expects an open page and a slot from 0 to 2; neither the locked list nor the cast is
        // checked before it is dereferenced.
        return *dynamic_cast<EquipmentItemCtrl*>(page.wrapper()->equipments.lock()->GetItemByIndex(i));
    }
    static CommonButton& RarityButton(Page& page) { return *page.wrapper()->UpdateRarityBtn.lock(); }
    // The live panels of a kind under the default panel.
    template <class T>
    static std::vector<std::shared_ptr<T>> Panels() {
        std::vector<std::shared_ptr<T>> out;
        auto* panel = UIRootCtrl::DefaultPanel();
        // Without a default panel the loop does not run and the result is empty, which reads the
        // same as no panel being open.
        for (int i = 0; panel && i < panel->child_count(); ++i) {
            auto& go = panel->child(i).owner();
            // A closed panel may still be listed as a child, so destroyed objects are passed over
            // before their components are looked up. Otherwise a test that reopens a panel could
            // count the old one too.
            if (go.destroyed()) continue;
            if (auto p = HotGameObjectExt::GetHotComponent<T>(go); p && !IsNone(p)) out.push_back(p);
        }
        return out;
    }
    static int UpgradeSounds() {
        int n = 0;
        // Each match adds 1 and each miss 0, so the result is the number of plays, and a sound
        // played twice is told apart from one played once.
        for (const auto& clip : Played()) n += clip.find("ui_cardupgrade") != std::string::npos;
        return n;
    }
};

// ---------------------------------------------------------------- the operation

TEST_F(EquipmentPageTest, TheStarRowsComeFirstThenTheNextRarityRowAndRarityFiveIsNeverOffered) {
    struct Case {
        int rarity;
        std::vector<int> stars;
        Operate operate;
        const char* progress;
        // The gray entry is compared only in rows where the button is shown. In the last three
        // rows it has no effect on the test.
        bool maxShown, rarityShown, buttonShown, gray;
        std::vector<ResRecord> cost;
    };
    // The cost on the page is that of the next rarity, 500 gold, even while stars are still to be
    // gained at 100 each. It is empty where the page shows the maximum.
    const std::vector<ResRecord> rise{ResRecord(5, 2, 500)};
    auto* page = Open(Wearer(0, {0, 0, 0}));
    ASSERT_TRUE(page);
    int n = 0;
    // Progress is the sum of the stars out of 3 * 5, so {5, 5, 0} gives 10/15. Rarity 1 has
    // neither star rows nor a row for rarity 2, which makes it Max. The third case is not gray
    // though this test adds no gold: the gray state follows the missing stars here, not the purse.
    for (const Case& c : {Case{0, {0, 0, 0}, Operate::Rebirth, "0/15", false, true, true, true, rise},
                          // Only slot 2 can still gain a star.
                          Case{0, {5, 5, 0}, Operate::Rebirth, "10/15", false, true, true, true, rise},
                          Case{0, {5, 5, 5}, Operate::UpgradeRarity, "15/15", false, true, true, false, rise},
                          Case{1, {5, 5, 5}, Operate::Max, "15/15", true, false, false, true, {}},
                          // Rarity 5 has a row, yet the page shows the maximum.
                          Case{4, {5, 5, 5}, Operate::UpgradeRarity, "15/15", true, true, false, false, {}},
                          Case{4, {0, 5, 5}, Operate::Rebirth, "10/15", true, true, false, true, {}}}) {
        eng::Json record = Record(c.rarity, c.stars);
        // Gives each case a card of its own, "c1" to "c6", so that no case is taken for the card
        // bound before it.
        record["pcid"] = "c" + std::to_string(++n);
        auto card = std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
        Rebind(*page, card);
        const std::string name = std::to_string(c.rarity) + "/" + c.progress;
        EXPECT_EQ(page->operate(), c.operate) << name;
        EXPECT_EQ(Label(page->wrapper()->progress), c.progress) << name;
        EXPECT_EQ(page->wrapper()->GO_MaxContainer->active_self(), c.maxShown) << name;
        EXPECT_EQ(page->wrapper()->GO_UpdateRarityContainer->active_self(), c.rarityShown) << name;
        EXPECT_EQ(RarityButton(*page).gameObject->active_self(), c.buttonShown) << name;
        if (c.buttonShown) {
            EXPECT_EQ(RarityButton(*page).gray(), c.gray) << name;
        }
        EXPECT_EQ(page->cost(), c.cost) << name;
        EXPECT_EQ(page->wrapper()->cost.lock()->Count(), static_cast<int>(c.cost.size())) << name;
    }
}

// The server decides: a grey button still asks, without the wait mask.
TEST_F(EquipmentPageTest, TheGreyRarityButtonStillSendsThePcidAlone) {
    auto card = Wearer(0, {0, 0, 0});
    auto* page = Open(card);
    ASSERT_TRUE(page);
    ASSERT_TRUE(RarityButton(*page).gray());
    peer.reply(kRarity, Rule(Rule::Kind::Now, "NO_RES"));
    // Counted before the click: a wait mask would add a box, so an unchanged size shows that none
    // came up.
    const size_t masks = boxes.size();
    RarityButton(*page).onClick().invoke();
    Settle();
    EXPECT_EQ(boxes.size(), masks);
    const auto sent = peer.requests_for(kRarity);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "a"}}));
    EXPECT_TRUE(Toasted("NO_RES"));
    EXPECT_FALSE(page->UpgradeRaityFXCtrl->EffectGO()) << "a refusal plays nothing";
}

// ---------------------------------------------------------------- the slots

TEST_F(EquipmentPageTest, TheSlotsShowTheirPiecesStarsPlacesAndRedPointsWhereTheNextStarIsPaid) {
    auto card = Wearer(0, {0, 5, 3});
    auto* page = Open(card);
    ASSERT_TRUE(page);
    EXPECT_EQ(Label(page->wrapper()->progress), "8/15");
    const int stars[3] = {0, 5, 3};
    ASSERT_EQ(page->items().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto& slot = Slot(*page, i);
        // The page's own list and the grid must hold the same objects in the same order; otherwise
        // the page would update slots other than those on screen.
        EXPECT_EQ(page->items()[static_cast<size_t>(i)].get(), &slot) << i;
        ASSERT_TRUE(slot.data()) << i;
        EXPECT_EQ(slot.data()->EquipImg, "icon") << i;
        EXPECT_EQ(slot.data()->StarNumber, stars[i]) << i;
        EXPECT_EQ(slot.data()->Rarity, 0) << i;
        EXPECT_EQ(SpriteOf(slot.ImgRarityFrame), "award_frame_0") << i;
        EXPECT_EQ(slot.rectTransform()->anchored_position(), Page::positions[static_cast<size_t>(i)]) << i;
        ASSERT_EQ(slot.Stars.size(), 5u);
        // Stars counts from 0 while s counts from 1. With three stars, Stars[0] to Stars[2] are
        // active and Stars[3] and Stars[4] are not.
        for (int s = 1; s <= 5; ++s) EXPECT_EQ(slot.Stars[s - 1]->active_self(), s <= stars[i]) << i << " " << s;
        EXPECT_FALSE(slot.RedPoint->active_self()) << "no gold: " << i;
        EXPECT_FALSE(slot.SelectedMark->active_self()) << i;
    }
    EXPECT_EQ(Page::positions[1], (eng::Vec2{24, 245}));

    // With the gold, the slots below five stars show a red point.
    Own(100);
    Rebind(*page, card);
    // The 100 gold pays for one star, yet slots 0 and 2 both light up: each slot is judged against
    // the whole purse, not against what the others would leave.
    EXPECT_TRUE(Slot(*page, 0).RedPoint->active_self());
    EXPECT_FALSE(Slot(*page, 1).RedPoint->active_self()) << "five stars never";
    EXPECT_TRUE(Slot(*page, 2).RedPoint->active_self());
}

TEST_F(EquipmentPageTest, ASlotOpensItsPanelBesideThePageAndClosingItClearsTheSelection) {
    auto card = Wearer(0, {0, 5, 3});
    auto* page = Open(card);
    ASSERT_TRUE(page);
    // The second pass shows that a closed panel leaves nothing behind that would keep the same
    // slot from opening again.
    for (int pass = 0; pass < 2; ++pass) {
        Slot(*page, 2).onClick().invoke();
        auto panels = Panels<EquipmentRebirthCtrl>();
        ASSERT_EQ(panels.size(), 1u) << pass;
        auto panel = panels[0];
        EXPECT_EQ(panel->index, 2);
        EXPECT_EQ(panel->curStar(), 3);
        EXPECT_EQ(panel->rectTransform()->anchored_position(), Page::kPanelAt);
        EXPECT_EQ(page->selectedSlot(), 2);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Slot(*page, i).SelectedMark->active_self(), i == 2) << pass << " " << i;
        // Sets the list's own selection by hand, so that the -1 after closing proves it was
        // cleared and not merely unset from the start.
        page->wrapper()->equipments.lock()->set_selectedIndex(2);
        UIUtils::HidePopup(panel);
        step(1);
        EXPECT_TRUE(IsNone(panel));
        EXPECT_EQ(page->wrapper()->equipments.lock()->selectedIndex(), -1) << pass;
    }
}

// ---------------------------------------------------------------- the main road

TEST_F(EquipmentPageTest, APieceRisesOneStarAndTheSharedCallbackRefreshesThePage) {
    auto card = Wearer(0, {0, 5, 3});
    Own(1000);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    Slot(*page, 0).onClick().invoke();
    auto panels = Panels<EquipmentRebirthCtrl>();
    ASSERT_EQ(panels.size(), 1u);
    auto panel = panels[0];
    Settle();

    // Two answers are needed, in this order of use: the rise itself, which carries no new stars,
    // and then the card refresh that does. Both are queued before the confirm button is invoked.
    peer.reply_once(kRebirth, Rule(Rule::Kind::Now, "", eng::Json{{"costResRst", eng::Json::object()}}));
    RefreshTo(0, {1, 5, 3});
    panel->ComfirmBtn->on_click.invoke();
    // Waiting for the star alone could leave a call open; the pending count makes sure that the
    // refresh has been dealt with before the page is read.
    ASSERT_TRUE(pump_until_frozen([&] { return panel->curStar() == 1 && rpc->PendingCount() == 0; })) << Errors();
    const auto sent = peer.requests_for(kRebirth);
    ASSERT_EQ(sent.size(), 1u);
    // The request names the piece by its row, 901 for the rarity-0 weapon, and the slot by its
    // index from 0.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "a"}, {"id", "901"}, {"index", 0}}));
    EXPECT_EQ(card->dicEquipsPosToStar[0], 1);
    EXPECT_EQ(panel->nextStar(), 2) << "the panel moved on";
    EXPECT_EQ(Label(page->wrapper()->progress), "9/15");
    EXPECT_EQ(Slot(*page, 0).data()->StarNumber, 1);
    // Only the page's own callback plays the wipe on the slot it opened.
    auto* fx = dynamic_cast<UIEffect::UIEffectOnce*>(Slot(*page, 0).fxCtrl.get());
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->isPlay);
    EXPECT_FALSE(dynamic_cast<UIEffect::UIEffectOnce*>(Slot(*page, 2).fxCtrl.get())->isPlay);
    EXPECT_EQ(UpgradeSounds(), 1);
}

TEST_F(EquipmentPageTest, TheSetRisesInRarityAndTheResultPanelOpensAtZeroPointTwoEightSeconds) {
    auto card = Wearer(0, {5, 5, 5});
    Own(1000);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    ASSERT_EQ(page->operate(), Operate::UpgradeRarity);
    EXPECT_FALSE(RarityButton(*page).gray());

    peer.reply_once(kRarity, Rule(Rule::Kind::Now, "", eng::Json{{"costResRst", eng::Json::object()}}));
    RefreshTo(1, {0, 0, 0});
    RarityButton(*page).onClick().invoke();
    // The wait must not use up any of the delay, since the 0.27 s below are measured from here. It
    // ends once both the effect and the sound have started.
    ASSERT_TRUE(pump_until_frozen([&] { return page->UpgradeRaityFXCtrl->EffectGO() && UpgradeSounds() > 0; }))
        << Errors();
    EXPECT_EQ(page->UpgradeRaityFXCtrl->EffectGO()->name(), "ef_ui_zhuangbeijingjie");
    EXPECT_EQ(page->UpgradeRaityFXCtrl->EffectGoList().size(), 1u) << "played once";
    EXPECT_EQ(UpgradeSounds(), 1);
    EXPECT_EQ(card->EquipRarity, 1);

    step(1, 0.27f);
    EXPECT_TRUE(Panels<EquipmentRarityCtrl>().empty()) << "not at 0.27 s";
    // Brings the total to 0.29 s, just past the 0.28 s at which the panel opens. Together the two
    // steps pin the delay from both sides.
    step(1, 0.02f);
    auto results = Panels<EquipmentRarityCtrl>();
    ASSERT_EQ(results.size(), 1u) << "at 0.28 s";
    // The old weapon at five stars against the new one at none.
    std::vector<std::string> rows;
    auto& t = results[0]->ItemParent->transform();
    for (int i = 0; i < t.child_count(); ++i)
        if (auto row = HotGameObjectExt::GetHotComponent<PropertiesChangeItem>(t.child(i).owner()))
            rows.push_back(row->PropName->text + " " + row->OldValue->text + ">" + row->NewValue->text);
    EXPECT_EQ(rows, (std::vector<std::string>{"[10001] 20>15"}));
    EXPECT_EQ(SpriteOf(results[0]->preRarity), "particulars_equipment_bg2_0");
    EXPECT_EQ(SpriteOf(results[0]->nextRarity), "particulars_equipment_bg2_1");
    // Rarity 1 has no star rows in this catalogue and no row for rarity 2, so the page offers
    // nothing more even though its progress is back at 0/15.
    EXPECT_EQ(page->operate(), Operate::Max);
    EXPECT_EQ(Label(page->wrapper()->progress), "0/15");
    EXPECT_EQ(Slot(*page, 0).data()->Rarity, 1);
}

// The rise goes without the wait mask: taps while it waits send nothing, and
// both its answer and its refusal end the wait.
TEST_F(EquipmentPageTest, TapsWhileTheRiseWaitsSendNothingAndItsAnswerOrErrorEndsTheWait) {
    auto card = Wearer(0, {5, 5, 5});
    Own(1000);
    auto* page = Open(card);
    ASSERT_TRUE(page);
    // Later makes the peer hold the answer until release_later, which keeps the request open while
    // the further taps are tried.
    peer.reply_once(kRarity, Rule(Rule::Kind::Later, "", eng::Json{{"costResRst", eng::Json::object()}}));
    RefreshTo(1, {0, 0, 0});
    RarityButton(*page).onClick().invoke();
    // This tap comes before the first request has been seen by the peer, the one below after it.
    // Both moments have to be covered by the page's own wait, as there is no mask to catch the
    // tap.
    RarityButton(*page).onClick().invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return !peer.requests_for(kRarity).empty(); }));
    RarityButton(*page).onClick().invoke();
    step(3);
    EXPECT_EQ(peer.requests_for(kRarity).size(), 1u);
    EXPECT_TRUE(page->RarityInFlight());
    peer.release_later(1);
    ASSERT_TRUE(pump_until_frozen([&] { return !page->RarityInFlight(); })) << Errors();
    // The steps add up to 0.4 s, well past the 0.28 s delay, so a second result panel would have
    // had time to open.
    step(1, 0.2f);
    step(1, 0.2f);
    EXPECT_EQ(Panels<EquipmentRarityCtrl>().size(), 1u) << "one answer, one result panel";

    peer.reply(kRarity, Rule(Rule::Kind::Now, "NO_RES"));
    // The page has reached rarity 1, where its button is hidden, but invoking onClick directly
    // still sends. That makes the refusal testable without setting up another card.
    RarityButton(*page).onClick().invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return Toasted("NO_RES"); }));
    EXPECT_FALSE(page->RarityInFlight()) << "a refusal ends the wait";
    RarityButton(*page).onClick().invoke();
    Settle();
    // One request from the answered rise, one from the first refusal and one from the tap after
    // it. The third could not go out if the refusal had left the wait standing.
    EXPECT_EQ(peer.requests_for(kRarity).size(), 3u);
}

TEST_F(EquipmentPageTest, APageGoneBeforeTheDelayOpensNoResultPanel) {
    auto card = Wearer(0, {5, 5, 5});
    auto* page = Open(card);
    ASSERT_TRUE(page);
    peer.reply_once(kRarity, Rule(Rule::Kind::Now, "", eng::Json{{"costResRst", eng::Json::object()}}));
    RefreshTo(1, {0, 0, 0});
    RarityButton(*page).onClick().invoke();
    ASSERT_TRUE(pump_until_frozen([&] { return page->UpgradeRaityFXCtrl->EffectGO() != nullptr; })) << Errors();
    // The effect has started but the delay is still running, so the page goes while its result
    // panel is due. The steps below then carry the clock to 0.4 s.
    eng::destroy(*page->gameObject);
    step(1, 0.1f);
    step(1, 0.3f);
    EXPECT_TRUE(Panels<EquipmentRarityCtrl>().empty());
}

TEST_F(EquipmentPageTest, AClosedSkillSlotTipsItsRarityAndABookIsLearnedIntoAnOpenOne) {
    // One copy of book 9, through the three-argument Own of the base fixture. Book 3 is not owned,
    // which is why the dialog lists a single book later on.
    CardScreensTest::Own(7, 9, 1);
    auto card = Wearer(0, {0, 0, 0}, {3});
    auto* page = Open(card);
    ASSERT_TRUE(page);
    auto skills = page->wrapper()->skills.lock();
    ASSERT_EQ(skills->Count(), 2);
    auto* open = dynamic_cast<CardSkillItem*>(skills->GetItemByIndex(0));
    ASSERT_TRUE(open);
    ASSERT_TRUE(open->Info());
    EXPECT_EQ(open->Info()->ID, 3);

    // Slot 1 opens at rarity 1.
    EXPECT_FALSE(dynamic_cast<CardSkillItem*>(skills->GetItemByIndex(1))->Info());
    // The card has rarity 0, so slot 1 is still closed: the click gives a tip and must leave the
    // dialog hidden. The open slot is clicked only after that has been checked.
    page->OnClickSkill(1, skills->GetItemByIndex(1));
    auto tip = CommonClickTipManager::inst().tip();
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->TxtTip->text, "[347]");
    auto dialog = std::dynamic_pointer_cast<UpgradeEquipmentRarityDialog>(CardDetailView::UpgradeEquipmentRarityDialog());
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->shown());

    page->OnClickSkill(0, open);
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    EXPECT_EQ(dialog->index, 0);
    EXPECT_EQ(dialog->hero, card);
    ASSERT_EQ(dialog->books().size(), 1u);
    auto* book = dialog->wrapper()->books.lock()->GetItemByIndex(0);
    dialog->OnClickBook(0, book);
    // The cast popup is found as the first child of the clicked book's object, so it has to be
    // looked up after OnClickBook.
    auto popup = HotGameObjectExt::GetHotComponent<CardEquipmentCastPopup>(book->gameObject->transform().child(0).owner());
    ASSERT_TRUE(popup);
    peer.reply_once(kLearn, Rule(Rule::Kind::Now, "", eng::Json::object()));
    RefreshTo(0, {0, 0, 0}, {9});
    popup->OnClickCast();
    ASSERT_TRUE(pump_until_frozen([&] { return !dialog->shown() && rpc->PendingCount() == 0; })) << Errors();
    const auto sent = peer.requests_for(kLearn);
    ASSERT_EQ(sent.size(), 1u);
    // The slot index travels as a number but the skill id as a string; the comparison with the
    // JSON would fail if either type changed.
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"pcid", "a"}, {"index", 0}, {"newSkillId", "9"}}));
    // The refresh brings {9} alone, so the skill learned before is replaced in slot 0 and not
    // joined by the new one.
    EXPECT_EQ(card->UniversalPassiveSkillIdList, std::vector<int>{9});
    EXPECT_EQ(dynamic_cast<CardSkillItem*>(skills->GetItemByIndex(0))->Info()->ID, 9) << "the page shows the new skill";
}

TEST(EquipmentDataTest, ReadTakesTheRarityThenTheStarAndRefusesAShortOrBadList) {
    EquipmentData data;
    data.Read({"3", "4"});
    EXPECT_EQ(data.rarity, 3);
    EXPECT_EQ(data.star, 4);
    // A list that is too short must raise the engine's own exception, while for text that is not a
    // number any standard exception will do.
    EXPECT_THROW(data.Read({"3"}), eng::Exception);
    EXPECT_THROW(data.Read({"x", "4"}), std::exception);
}

// ---------------------------------------------------------------- the view's exit

// A panel's success after the view has gone calls nothing, even where its
// callback names no owner.
TEST_F(EquipmentPageTest, TheViewsExitEmptiesThePanelsSharedSuccessSlot) {
    auto card = Wearer(0, {0, 5, 3});
    Own(1000);
    Open(card);
    int called = 0;
    // The panel is opened directly with a bare callback, not through a slot, so no owner's
    // lifetime could explain why it stays silent later.
    auto panel = EquipmentRebirthCtrl::Show(0, card, (*card->Equips)[0], [&] { ++called; });
    ASSERT_TRUE(panel);
    Leave();
    // The panel has to outlive the view, or the request below would prove nothing about the
    // emptied slot.
    ASSERT_FALSE(IsNone(panel));
    peer.reply_once(kRebirth, Rule(Rule::Kind::Now, "", eng::Json{{"costResRst", eng::Json::object()}}));
    RefreshTo(0, {1, 5, 3});
    panel->RequestRebirth();
    // The star does rise in the panel, so the success was handled; the count of 0 below therefore
    // means that the callback was gone, not that the answer failed to arrive.
    ASSERT_TRUE(pump_until_frozen([&] { return panel->curStar() == 1 && rpc->PendingCount() == 0; })) << Errors();
    EXPECT_EQ(peer.requests_for(kRebirth).size(), 1u);
    EXPECT_EQ(called, 0);
}

}  // namespace
