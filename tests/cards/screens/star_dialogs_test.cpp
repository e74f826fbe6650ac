// The hero star-upgrade result dialog, the pawn star advance dialog (against
// the real game server) and the star-up preview and success panel.
#include <gtest/gtest.h>

#include <string>

#include "cards/CardModelHelper.h"
#include "cards/CardPawnModel.h"
#include "cards/SkillBase.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/widgets/CardSkillItem.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "engine/log.h"
#include "framework/ZRUtils.h"
#include "player/ResCostItem.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/bindings/generated/CardsInfo.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UILabel.h"
#include "tests/cards/screens/card_screens_fixture.h"
#include "tests/support/flow_templates.h"

namespace {

using card_testing::CardScreensTest;
using card_testing::kRefresh;
using card_testing::kTotal;
using card_testing::Rule;
using eng::LogLevel;

constexpr const char* kAdvance = "main.logic_pawn.on_pawnAdvance";

// Common ground for the star dialogs: SetUp and Catalogue prepare the files and config rows,
// PawnHero or StarHero builds a hero, and ShowDialog opens a dialog on it. A test then presses the
// confirm button while peer gives the replies queued beforehand. The literal levels, gains and
// costs expected further down come from the rows in Catalogue, so check the tests when changing a
// row.
class StarDialogsTest : public CardScreensTest {
protected:
    // The dialogs show over a blurred mask.
    void SetUp() override {
        CardScreensTest::SetUp();
        // The path is built from device_root after the base SetUp has run, and both files must be
        // in place before a test calls ShowBlur.
        const auto store = device_root / "Resources";
        testing_support::WriteMaskTemplate(store);
        testing_support::award_templates::WriteFile(store / "BuildOut/Shaders/ImageEffects/FastBlur.shader",
                                                    R"({"name":"Hidden/FastBlur"})");
    }
    void Catalogue() override {
        // The base call comes first because the lines below edit or append to its tables and
        // replace cardStars outright; run later, it could undo them.
        CardScreensTest::Catalogue();
        config.common = hero_db::WithCells(config.common, {{"ArmsAdd2", "2"}, {"ArmsAdd3", "2.5"}});
        // The first cell is the star and the last the level shown for it, so star 2 reads "30" and
        // star 3 reads "40". There is deliberately no row for star 4 or 5:
        // AStarWithoutARowShowsADash depends on both lookups failing.
        config.cardStars = {{"0", "", "10"}, {"1", "", "20"}, {"2", "", "30"}, {"3", "", "40"}};
        config.passives.push_back(hero_db::Passive("2001"));
        config.passives.push_back(hero_db::Passive("2002"));
        config.corps.push_back(hero_db::WithCells(hero_db::Passive("63", "503"), {{"fightAddRatio", "0.1"}}));
        // The passives string pairs an id with its star ("2001,3" is skill 2001 at star 3). The
        // corps strings are matched by position instead: "62,63" with "1,3" gives skill 62 at star
        // 1 and 63 at star 3.
        auto pawn = [](const char* id, const char* passives, const char* corps, const char* unlocks) {
            return hero_db::WithCells(card_rows::Pawn(id), {{"passive_unlock_config", passives},
                                                            {"corps_skill_mem_map", corps},
                                                            {"corps_skill_unlock_config", unlocks}});
        };
        // Troop 2: star passives at 3 and 4 and its corps skill at 3; troop 3:
        // corps skills at 1 and 3; troop 4: nothing new at 3; troop 5: no row
        // past star 2.
        config.pawns.push_back(pawn("2", "2001,3;2002,4", "62", "3"));
        config.pawns.push_back(pawn("3", "", "62,63", "1,3"));
        config.pawns.push_back(pawn("4", "", "62", "9"));
        config.pawns.push_back(pawn("5", "", "62", "9"));
        config.pawns.push_back(pawn("6", "", "62", "9"));
        // Every troop gets a star 2 row with level 20, the "before" side of a dialog opened at
        // star 2.
        for (const char* id : {"2", "3", "4", "5", "6"})
            config.pawnBreaks.push_back({std::string("b2-") + id, id, "2", "20", "", ""});
        // Troop 5 is left out of the star 3 rows, which is what makes its next star missing. The
        // last cells are the cost, "5,2,100", and the gains, which end in ';' on purpose to cover
        // the empty piece after the last separator.
        for (const char* id : {"2", "3", "4"})
            config.pawnBreaks.push_back({std::string("b3-") + id, id, "3", "30", "5,2,100", "1,5;3,20;"});
        // Troop 6's gains hold entries of other forms.
        config.pawnBreaks.push_back({"b3-6", "6", "3", "30", "5,2,100", "1,5;x,2;3;;3,20;4,1,2"});
        // Hero 1020: a grow rate of its own at every star, universal passives at stars 3 and 4.
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1020"),
                                                   {{"base_grow_rate", "1.25"}, {"one_star_rate", "2.25"},
                                                    {"two_star_rate", "3.55"}, {"three_star_rate", "4.05"},
                                                    {"four_star_rate", "5.15"}, {"five_star_rate", "6.25"},
                                                    {"universal_passive_skill", "3,4"}}));
        // One row for each attribute number from 1 up to, but not including, Max, so a gain of
        // type 3 finds the name "attr3".
        for (int a = 1; a < static_cast<int>(CardAttribute::Max); ++a) {
            const std::string n = std::to_string(a);
            config.cardAttributes.push_back({n, "attr" + n, "icon" + n, "desc" + n, ""});
        }
    }
    // An owned hero of troop `pawnId` at troop star `pawnStar`.
    std::shared_ptr<CardHeroModel> PawnHero(int pawnId, int pawnStar) {
        // The pcid is fixed at "pc-1", so a refresh reply meant for this hero has to carry that
        // same pcid.
        eng::Json record = hero_db::Record("pc-1");
        record["pawnData"]["pawn_id"] = pawnId;
        record["pawnData"]["star_num"] = pawnStar;
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
        // The hero is put into cards so that GetCardByPcid and the refresh after an advance can
        // find it.
        cards->AddCard(hero, false);
        return hero;
    }
    // Unlike PawnHero, this hero is not added to cards; it is only handed to the star-up panel.
    // breakNum is the step inside the star.
    std::shared_ptr<CardHeroModel> StarHero(int star, int breakNum) {
        eng::Json record = hero_db::Record("pc-s", 10, star);
        record["card_id"] = 1020;
        record["breakNum"] = breakNum;
        // Matched by position with the universal passive stars "3,4" of hero 1020, so reaching
        // star 3 unlocks 201.
        record["passiveskillIdArr"] = {201, 202};
        return std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
    }
    template <class D>
    std::shared_ptr<D> ShowDialog(const eng::rt::Args& args) {
        auto dialog = UIDialog::CreateDialog<D>();
        // EXPECT is used because gtest's ASSERT macros can only return from a void function. A
        // failure is recorded and the caller still gets a pointer, possibly null, which is why
        // callers assert on it before using it.
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        UIUtils::ShowBlur(dialog, &args);
        EXPECT_TRUE(pump_until([&] { return dialog->shown(); }));
        return dialog;
    }
    std::shared_ptr<UpgradePawnStarDialog> PawnDialog(int pawnId, int pawnStar) {
        return ShowDialog<UpgradePawnStarDialog>(cardscreen::HeroArgs(PawnHero(pawnId, pawnStar)));
    }
    // A label whose handle has expired reads as an empty string, so comparing with a non-empty
    // text also proves that the label exists.
    static std::string Label(const Hot<UILabel>& label) {
        auto l = label.lock();
        return l ? l->content() : std::string();
    }
    // A missing grid or tab row counts as -1, which keeps it apart from an existing one with no
    // items, as in the check for an empty cost list.
    static int Count(const Hot<UIGrid>& grid) { return grid.lock() ? grid.lock()->Count() : -1; }
    static int Count(const Hot<UITabs>& tabs) { return tabs.lock() ? tabs.lock()->Count() : -1; }
    // False covers both a skill item that is gone and one whose object is inactive.
    static bool Shown(const Hot<CardSkillItem>& item) {
        auto i = item.lock();
        return i && i->gameObject && i->gameObject->active_self();
    }
    size_t Advances() {
        Sent();
        // The count runs over the whole test and is not reset between dialogs, so a test with
        // several advances has to compare with a value taken before the click.
        return peer.requests_for(kAdvance).size();
    }
};

TEST_F(StarDialogsTest, TheAdvanceShowsThePassiveOfTheNextStarBeforeACorpsSkill) {
    struct Case {
        int pawn;
        // Troop 2 has both passive 2001 and corps skill 62 due at star 3, and the passive wins.
        // Troop 3 has no passives, so corps skill 63 shows. Troop 4's corps skill waits for star
        // 9, so the skill item stays hidden.
        int skill;  // 0: none
        SkType kind;
    } cases[] = {{2, 2001, SkType::Passive}, {3, 63, SkType::Corps}, {4, 0, SkType::Passive}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pawn);
        auto dialog = PawnDialog(c.pawn, 2);
        ASSERT_TRUE(dialog && dialog->wrapper());
        auto& w = *dialog->wrapper();
        EXPECT_EQ(Shown(w.skill), c.skill != 0);
        if (c.skill != 0) {
            auto info = w.skill.lock()->Info();
            ASSERT_TRUE(info);
            EXPECT_EQ(info->ID, c.skill);
            EXPECT_EQ(info->Lv, 1);
            EXPECT_EQ(info->skBase->skType, c.kind);
        }
        EXPECT_EQ(Label(w.before_level), "20");
        EXPECT_EQ(Label(w.after_level), "30");
        dialog->Hide();
        step(2);
    }
}

TEST_F(StarDialogsTest, TheAdvanceListsItsGainsCostAndStarRows) {
    auto hero = PawnHero(4, 2);
    auto dialog = ShowDialog<UpgradePawnStarDialog>(cardscreen::HeroArgs(hero));
    ASSERT_TRUE(dialog && dialog->wrapper());
    auto& w = *dialog->wrapper();
    EXPECT_EQ(dialog->attributes, (std::vector<std::string>{"1,5", "3,20"})) << "the trailing ';' adds nothing";
    ASSERT_EQ(Count(w.attributes), 2);
    // Index 1 is the second gain, "3,20": type 3 and value 20, shown with a plus sign and the name
    // from attribute row 3.
    auto* gain = dynamic_cast<CardAttributeDeltaItem*>(w.attributes.lock()->GetItemByIndex(1));
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(gain->type, 3);
    EXPECT_FLOAT_EQ(gain->value, 20);
    EXPECT_EQ(gain->wrapper()->value.lock()->content(), "+20");
    EXPECT_EQ(gain->wrapper()->name.lock()->content(), "attr3");

    ASSERT_EQ(Count(w.cost), 1);
    auto* cost = dynamic_cast<ResCostItem*>(w.cost.lock()->GetItemByIndex(0));
    ASSERT_NE(cost, nullptr);
    EXPECT_EQ(cost->record, ResRecord(5, 2, 100));

    // The first tab row shows the current star, 2, and the second the star to be reached, 3.
    EXPECT_EQ(Count(w.uitabs1), 2);
    ASSERT_EQ(Count(w.uitabs2), 3);
    for (int i = 0; i < 3; ++i) {
        const eng::Vec3 scale = w.uitabs2.lock()->GetItemByIndex(i)->gameObject->transform().local_scale();
        EXPECT_FLOAT_EQ(scale.x, 0.4f);
        EXPECT_FLOAT_EQ(scale.y, 0.4f);
        EXPECT_FLOAT_EQ(scale.z, 1);
    }
    EXPECT_EQ(Label(w.before_fight), std::to_string(hero->fightingWithoutGroup));
    // The value before is the model's own number, while the value after adds the helper's change
    // for star 3 and goes through the float formatter, so the two sides are formatted differently.
    EXPECT_EQ(Label(w.after_fight),
              zr_numtext::Float(static_cast<float>(hero->fightingWithoutGroup) +
                                CardModelHelper::GetFightDeltaOnPawnStarChanged(*hero, 3)));
}

TEST_F(StarDialogsTest, AGainOfAnotherFormIsSkippedWithAnError) {
    // Cleared first so that the error count below covers this dialog alone.
    log->clear();
    auto dialog = PawnDialog(6, 2);
    ASSERT_TRUE(dialog && dialog->wrapper());
    EXPECT_EQ(dialog->attributes, (std::vector<std::string>{"1,5", "3,20"}));
    EXPECT_EQ(Count(dialog->wrapper()->attributes), 2);
    EXPECT_EQ(log->count(LogLevel::Error, "is no \"type,value\""), 3);
}

TEST_F(StarDialogsTest, AShortCostGreysTheConfirmWhichThenSendsAndSaysNothing) {
    // 50 owned against a cost of 100 leaves the hero short.
    Own(5, 2, 50);
    auto dialog = PawnDialog(4, 2);
    ASSERT_TRUE(dialog && dialog->wrapper());
    auto confirm = dialog->wrapper()->comfirmBtn.lock();
    EXPECT_FALSE(dialog->enough);
    EXPECT_TRUE(confirm->gray());
    // The number of toasts is compared with a starting value, so a toast that was already there
    // does not disturb the check.
    const size_t toasts = AlertBoxMini::Instances().size();
    // The handler is invoked directly, which works even though the button is grey; the refusal
    // therefore has to come from the handler itself.
    confirm->onClick().invoke();
    step(3);
    EXPECT_EQ(Advances(), 0u);
    EXPECT_EQ(AlertBoxMini::Instances().size(), toasts);
    EXPECT_TRUE(dialog->shown());
}

TEST_F(StarDialogsTest, AConfirmedAdvanceSendsThePcidAndHidesOnSuccess) {
    Own(5, 2, 500);
    auto dialog = PawnDialog(4, 2);
    ASSERT_TRUE(dialog && dialog->wrapper());
    ASSERT_TRUE(dialog->enough);
    EXPECT_FALSE(dialog->wrapper()->comfirmBtn.lock()->gray());
    // The star stays at 2 and only pawn_level moves to 7. That level serves as the marker that the
    // refreshed record reached the model.
    eng::Json refreshed = hero_db::Record("pc-1");
    refreshed["pawnData"]["pawn_id"] = 4;
    refreshed["pawnData"]["star_num"] = 2;
    refreshed["pawnData"]["pawn_level"] = 7;
    // All three replies are queued before the click, since confirming sets off the advance, then
    // the card refresh and the totals.
    peer.reply(kAdvance, Rule(Rule::Kind::Now, "", eng::Json{{"costRes", {{"subResource", {{"common", {"5,2,100"}}}}}}}));
    peer.reply(kRefresh, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {refreshed}}}));
    peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
    dialog->wrapper()->comfirmBtn.lock()->onClick().invoke();
    ASSERT_TRUE(pump_until([&] { return !dialog->shown(); }));
    const auto sent = peer.requests_for(kAdvance);
    ASSERT_EQ(sent.size(), 1u);
    // The whole body is compared as text, so an additional field in the request would fail here.
    EXPECT_EQ(sent[0]["data"].dump(), R"({"pcid":"pc-1"})");
    EXPECT_EQ(cards->GetCardByPcid("pc-1")->cardPawn->pawn_level, 7) << "refreshed before the dialog hid";
}

// The advance is paid once it goes through: whatever the card's refresh does
// then (a star whose gains end in ";", an error, an answer that does not
// read), the dialog closes, so its confirm is not left live on the old star.
TEST_F(StarDialogsTest, APaidAdvanceClosesTheDialogWhateverTheRefreshDoes) {
    struct Case {
        const char* name;
        const char* error;
        bool readable;
    };
    // The first case refreshes to star 3, whose gains are "1,5;3,20;". The last one has no error
    // text but answers with an empty object, so the reply arrives and yet holds no dataList.
    const Case cases[] = {{"gains ending in ;", "", true}, {"a refresh error", "REFRESH_FAILED", false},
                          {"no dataList", "", false}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again on each pass so that the cost of 100 is covered whatever the previous advance
        // took.
        Own(5, 2, 500);
        // Each pass has its own pcid, so a hero left in cards by an earlier case is not the one
        // refreshed now.
        const std::string pcid = "adv-" + std::to_string(n++);
        eng::Json record = hero_db::Record(pcid);
        record["pawnData"]["pawn_id"] = 4;
        record["pawnData"]["star_num"] = 2;
        auto hero = std::make_shared<CardHeroModel>(hero_db::Shared(record), std::nullopt);
        cards->AddCard(hero, false);
        auto dialog = ShowDialog<UpgradePawnStarDialog>(cardscreen::HeroArgs(hero));
        ASSERT_TRUE(dialog && dialog->wrapper());
        // Raised only once the dialog is open on star 2, so that the refresh reply is what brings
        // star 3.
        record["pawnData"]["star_num"] = 3;
        peer.reply(kAdvance, Rule(Rule::Kind::Now, "", eng::Json{{"costRes", {{"subResource", {{"common", {"5,2,100"}}}}}}}));
        peer.reply(kRefresh, c.readable ? Rule(Rule::Kind::Now, "", eng::Json{{"dataList", {record}}})
                                        : Rule(Rule::Kind::Now, c.error, eng::Json::object()));
        peer.reply(kTotal, Rule(Rule::Kind::Now, "", eng::Json::object()));
        const size_t before = Advances();
        auto confirm = dialog->wrapper()->comfirmBtn.lock();
        confirm->onClick().invoke();
        ASSERT_TRUE(pump_until_frozen([&] { return !dialog->shown(); }));
        EXPECT_EQ(Advances(), before + 1) << "one advance, paid once";
        if (c.readable) {
            // Read through the pointer made before the advance: the refresh updates the existing
            // model in place. Attribute 3 then holds 20, from the gain "3,20" of the star 3 row.
            EXPECT_EQ(hero->cardPawn->star_num, 3);
            EXPECT_EQ(hero->cardPawn->break_addtion_attributes.Get(3), 20.f);
        }
    }
}

TEST_F(StarDialogsTest, ARefusedAdvanceToastsTheServerTextAndTheDialogStays) {
    Own(5, 2, 500);
    auto dialog = PawnDialog(4, 2);
    ASSERT_TRUE(dialog && dialog->wrapper());
    peer.reply(kAdvance, Rule(Rule::Kind::Now, "PAWN_ADVANCE_REFUSED"));
    const size_t toasts = AlertBoxMini::Instances().size();
    dialog->wrapper()->comfirmBtn.lock()->onClick().invoke();
    ASSERT_TRUE(pump_until([&] { return AlertBoxMini::Instances().size() > toasts; }));
    EXPECT_EQ(AlertBoxMini::Instances().back()->labelText->text, "PAWN_ADVANCE_REFUSED");
    // Further steps give a late Hide the chance to show itself before the dialog is checked.
    step(10);
    EXPECT_TRUE(dialog->shown());
}

TEST_F(StarDialogsTest, AMissingNextStarRowShowsADashAndOffersNothing) {
    // Plenty of the resource is owned, so the grey button below can only be due to the missing row
    // and not to a short cost.
    Own(5, 2, 500);
    log->clear();
    auto dialog = PawnDialog(5, 2);
    ASSERT_TRUE(dialog && dialog->wrapper());
    auto& w = *dialog->wrapper();
    EXPECT_EQ(Label(w.before_level), "20");
    EXPECT_EQ(Label(w.after_level), "-");
    EXPECT_EQ(Count(w.cost), 0);
    EXPECT_FALSE(Shown(w.skill));
    EXPECT_TRUE(w.comfirmBtn.lock()->gray());
    EXPECT_EQ(log->count(LogLevel::Error, "t_pawn_break has no row for pawn 5 at star 3"), 1);
    w.comfirmBtn.lock()->onClick().invoke();
    step(3);
    EXPECT_EQ(Advances(), 0u);
}

TEST_F(StarDialogsTest, TheCardStarDialogComparesTheStarBeforeWithTheCurrentOne) {
    // The hero is already at star 3 when this dialog opens, so "before" is worked out as star 2:
    // levels "30" and "40", with two and three stars.
    auto hero = Hero("pc-3", 1, 3);
    auto dialog = UIDialog::CreateDialog<UpgradeCardStarDialog>();
    ASSERT_TRUE(dialog);
    // The earlier fighting value is passed in as text, because the model now holds only the
    // current one. The args need a name here since ShowBlur takes their address.
    const eng::rt::Args args = cardscreen::HeroArgs(hero, "1234");
    UIUtils::ShowBlur(dialog, &args);
    ASSERT_TRUE(pump_until([&] { return dialog->shown(); }));
    EXPECT_LT(dialog->content().transform().local_scale().x, 1) << "shown while the pop-in still runs";
    auto& w = *dialog->wrapper();
    EXPECT_EQ(Label(w.before_level), "30");
    EXPECT_EQ(Label(w.after_level), "40");
    EXPECT_EQ(Count(w.before_stars), 2);
    EXPECT_EQ(Count(w.after_stars), 3);
    EXPECT_EQ(Label(w.before_fight), "1234");
    EXPECT_EQ(Label(w.after_fight), std::to_string(hero->fightingWithoutGroup));
    step(30);
    EXPECT_FLOAT_EQ(dialog->content().transform().local_scale().x, 1);
}

TEST_F(StarDialogsTest, AStarWithoutARowShowsADash) {
    log->clear();
    // Star 5 is compared with star 4 and neither has a row, hence two dashes and two errors. The
    // star count comes from the hero, not the table, so it is still 5.
    auto dialog = ShowDialog<UpgradeCardStarDialog>(cardscreen::HeroArgs(Hero("pc-5", 1, 5), "9"));
    ASSERT_TRUE(dialog && dialog->wrapper());
    EXPECT_EQ(Label(dialog->wrapper()->before_level), "-");
    EXPECT_EQ(Label(dialog->wrapper()->after_level), "-");
    EXPECT_EQ(Count(dialog->wrapper()->after_stars), 5);
    EXPECT_EQ(log->count(LogLevel::Error, "t_card_star has no row"), 2);
}

// Keeps the hero that the panel was opened on, so that a test can compute the expected grow rates
// from the same model.
class StarUpPanelTest : public StarDialogsTest {
protected:
    std::shared_ptr<CardInfoUpstarInfoDiolagCtrl> Panel(int star, int breakNum, bool preview,
                                                       std::function<void()> close = {}) {
        hero = StarHero(star, breakNum);
        auto panel = CardInfoUpstarInfoDiolagCtrl::Show(hero, nullptr, preview, std::move(close));
        EXPECT_TRUE(panel);
        return panel;
    }
    std::shared_ptr<CardHeroModel> hero;
};

TEST_F(StarUpPanelTest, ThePreviewComparesThisStepWithTheNextStar) {
    auto panel = Panel(2, 4, true);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->AutoDestoryWhenChange);
    EXPECT_TRUE(panel->PreviewPanleGO->active_self());
    EXPECT_FALSE(panel->SuccessPanleGO->active_self());
    EXPECT_EQ(panel->PreviewTitleText->text, HotBehaviour::LANG(378));
    // The preview looks forward: step 4 of star 2 on the left, step 0 of star 3 on the right. The
    // left side is formatted to one decimal, the right by the plain float formatter.
    EXPECT_EQ(panel->BeforeGromRateText->text, zr_numtext::Decimals(CardModelHelper::GetGrowRate(*hero, 4, 2), 1, true));
    EXPECT_EQ(panel->AfterGromRateText->text, zr_numtext::Float(CardModelHelper::GetGrowRate(*hero, 0, 3)));
    // Guards the two checks above: equal texts on both sides would let a mix-up of before and
    // after pass.
    EXPECT_NE(panel->BeforeGromRateText->text, panel->AfterGromRateText->text);
    // The frame number is one below the star, so star 2 uses award_frame_1 and star 3 uses
    // award_frame_2.
    EXPECT_EQ(SpriteOf(panel->BeforeSkillBgImg), "award_frame_1");
    EXPECT_EQ(SpriteOf(panel->AfterSkillBgImg), "award_frame_2");
    EXPECT_TRUE(panel->UnlockPassSkillGO->active_self()) << "star 3 unlocks the first universal passive";
    EXPECT_EQ(panel->UnlockTipsText->text, HotBehaviour::LANG(380));
}

TEST_F(StarUpPanelTest, TheSuccessComparesTheLastStepOfTheStarBeforeAndShowsTheUnlockedPassive) {
    // The effect template has to be on disk before the panel opens, because the panel loads it for
    // the unlocked passive.
    testing_support::award_templates::WriteTemplate(device_root / "Resources", CardInfoUpstarInfoDiolagCtrl::kUnlockEffect,
                                                    testing_support::award_templates::Plain("ef_ui_tup_04"));
    auto panel = Panel(3, 0, false);
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->SuccessPanleGO->active_self());
    EXPECT_EQ(panel->BeforeGromRateText->text,
              zr_numtext::Decimals(CardModelHelper::GetGrowRate(*hero, 10, 2), 1, true));
    EXPECT_EQ(panel->AfterGromRateText->text, zr_numtext::Float(CardModelHelper::GetGrowRate(*hero, 0, 3)));
    EXPECT_EQ(SpriteOf(panel->BeforeSkillBgImg), "award_frame_1");
    EXPECT_EQ(SpriteOf(panel->AfterSkillBgImg), "award_frame_2");
    ASSERT_TRUE(panel->UnlockPassSkillGO->active_self());
    const auto* skill = hero->PassiveSkills->Find(201);
    ASSERT_TRUE(skill && *skill);
    // Icon and effect are not there at once, so a few steps pass before either is checked.
    step(3);
    EXPECT_TRUE(TextureAsked("SkillIcons/" + (*skill)->skBase->Img));
    ASSERT_NE(panel->PlarticlEffectPlayCtrl->EffectGO(), nullptr) << "the effect follows the icon";
    EXPECT_EQ(panel->SkillBgImg->owner().name(), "CommonTipItem");
}

TEST_F(StarUpPanelTest, StarZeroLeavesTheBeforeSideAndAStarWithoutUniversalPassiveHidesIt) {
    auto panel = Panel(0, 3, true);
    ASSERT_TRUE(panel);
    // Star 0 has no frame to show, and star 1 on the other side uses award_frame_0. Star 1 is not
    // in "3,4", so the passive block is hidden.
    EXPECT_EQ(SpriteOf(panel->BeforeSkillBgImg), "");
    EXPECT_EQ(SpriteOf(panel->AfterSkillBgImg), "award_frame_0");
    EXPECT_FALSE(panel->UnlockPassSkillGO->active_self());
}

TEST_F(StarUpPanelTest, CloseRunsTheActionThenDestroys) {
    bool aliveAtAction = false;
    std::shared_ptr<CardInfoUpstarInfoDiolagCtrl> panel;
    // The lambda holds panel by reference and reads it only when the action runs, by which time
    // the assignment is done. The null check covers an action that runs while Show is still at
    // work.
    panel = Panel(2, 0, true, [&] { aliveAtAction = panel && !IsNone(panel) && panel->gameObject->active_self(); });
    ASSERT_TRUE(panel);
    step(2);
    ASSERT_TRUE(panel->gameObject->active_self()) << "back once the backdrop is grabbed";
    panel->OnClickClose();
    EXPECT_TRUE(aliveAtAction);
    step(1);
    // The local pointer still keeps the C++ object alive, so IsNone is what tells that the panel
    // was destroyed; this is seen one step after the action ran.
    EXPECT_TRUE(IsNone(panel));
}

}  // namespace
