// The read-only card sheet: filled once its blurred background is ready, the
// split of the hero passives by the monster text, the attribute that stands
// in for a missing Strength, its popups, the face that names no card, and a
// view change taking it away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cards/CardHooks.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardDetailInfoDialogCtrl.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "tests/cards/screens/card_detail_fixture.h"

namespace {

using card_testing::CardDetailTest;

// Fixture for the card sheet. A test builds a card with Card, opens the sheet with Open, which
// pumps until the fill is done, then compares plain id lists made by Ids and Passives.
class CardDetailInfoDialogTest : public CardDetailTest {
protected:
    // The base rows go in first; the lines below append to them, and the last one replaces the
    // common row with a copy of itself in which one cell differs.
    void Catalogue() override {
        CardDetailTest::Catalogue();
        // Hero passives 10000 and 10001 and 20031; hero 1050's Strength comes
        // to 0 at level 4.
        for (const char* id : {"10000", "10001", "20031"}) config.passives.push_back(hero_db::Passive(id));
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1050"), {{"base_force", "6.6666667"}, {"rarity", "3"}}));
        // Hero 1060's job has no row.
        config.heroes.push_back(hero_db::WithCells(hero_db::Hero("1060"), {{"job", "9"}}));
        config.common = hero_db::WithCells(config.common, {{"PassAdd_0", "0.1"}});
    }
    // Builds a level 4 card directly from a record, without adding it to the card module. The
    // monster text is set on the finished model, so it must be set before Show, which reads it for
    // the split. With passives false the record keeps whatever passive list it came with.
    std::shared_ptr<CardHeroModel> Card(int cardId, const std::string& monsterText = "", bool passives = true) {
        eng::Json record = hero_db::Record("x", 4);
        record["card_id"] = cardId;
        if (passives) record["passiveskillIdArr"] = {10000, 10001, 20031};
        auto card = std::make_shared<CardHeroModel>(hero_db::Shared(std::move(record)), std::nullopt);
        card->monsterPassiveSkills = monsterText;
        return card;
    }
    // Uses EXPECT because the ASSERT macros return void and cannot stand in a function with a
    // result. Null is therefore a possible return, and callers assert the dialog themselves.
    std::shared_ptr<CardDetailInfoDialogCtrl> Open(const std::shared_ptr<CardHeroModel>& card) {
        auto dialog = CardDetailInfoDialogCtrl::Show(card, nullptr);
        EXPECT_TRUE(dialog);
        if (!dialog) return nullptr;
        EXPECT_TRUE(pump_until([&] { return dialog->filled(); })) << Errors();
        return dialog;
    }
    static std::vector<int> Ids(const std::vector<std::shared_ptr<SkillInfo>>& list) {
        std::vector<int> out;
        for (const auto& s : list) out.push_back(s->ID);
        return out;
    }
    static std::vector<int> Passives(const CardHeroModel& card) {
        std::vector<int> out;
        for (const auto& [id, skill] : *card.PassiveSkills) out.push_back(id);
        return out;
    }
};

TEST_F(CardDetailInfoDialogTest, TheMonsterTextNamesItsHeroPassivesAndBelow10001TheyAlwaysAre) {
    struct Case {
        const char* monster;
        std::vector<int> passives;
        std::vector<int> others;
    };
    // A substring test: "200310" names 20031 too.
    for (const Case& c : {Case{"", {10000}, {10001, 20031}}, Case{"20031", {10000, 20031}, {10001}},
                          Case{"10001;200310", {10000, 10001, 20031}, {}}}) {
        // Traced for "20031": 10000 goes to the hero passives although the text does not name it,
        // 20031 goes there because the text does, and 10001 is left to follow skill 51 in the
        // ordinary list.
        auto card = Card(1012, c.monster);
        // A precondition for the split: all three passives must be on the card, or a missing one
        // would look like a wrong split below.
        ASSERT_EQ(Passives(*card), (std::vector<int>{10000, 10001, 20031}));
        auto dialog = Open(card);
        ASSERT_TRUE(dialog);
        // Skill 51 comes first in all three cases; the passives that were not taken as hero
        // passives follow it in the card's order.
        std::vector<int> skills{51};
        skills.insert(skills.end(), c.others.begin(), c.others.end());
        EXPECT_EQ(Ids(dialog->skills()), skills) << c.monster;
        EXPECT_EQ(Ids(dialog->heroPassives()), c.passives) << c.monster;
        EXPECT_EQ(dialog->skillsGrid()->Count(), static_cast<int>(skills.size()));
        EXPECT_EQ(dialog->passiveSkillsGrid()->Count(), static_cast<int>(c.passives.size()));
        // Closes the sheet and lets a frame pass before the next case opens its own.
        dialog->OnClickClose();
        step(1);
    }
}

TEST_F(CardDetailInfoDialogTest, ItFillsOnceTheBackgroundIsReadyWithTheCardsFaceTextsAndAttributes) {
    auto card = Card(1012);
    // Show is called directly here, since Open would pump past the moment in which the sheet
    // exists but is not yet filled.
    auto dialog = CardDetailInfoDialogCtrl::Show(card, nullptr);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->filled()) << "not before the blur";
    // The title is there before the fill, so it does not depend on the background.
    EXPECT_EQ(dialog->TitleText->text, "[352]");
    ASSERT_TRUE(pump_until([&] { return dialog->filled(); }));
    EXPECT_EQ(dialog->CountryLableText->text, "[335]");
    EXPECT_EQ(dialog->RarityLableText->text, "[334]");
    EXPECT_EQ(dialog->ProfessionLableText->text, "[336]");
    EXPECT_EQ(dialog->level->text, "4");
    EXPECT_EQ(dialog->FightingValueText->text, std::to_string(card->fightingWithoutGroup));
    EXPECT_EQ(SpriteOf(dialog->CardRarityIconImg), "public_card_o_icon2");
    EXPECT_EQ(SpriteOf(dialog->CountryRarityColorImg), "public_card_c_2");
    EXPECT_EQ(SpriteOf(dialog->ProfessionIconImg), "job_spear");
    EXPECT_EQ(dialog->button("cardJobBtn")->gameObject->transform().find("title")->owner().get<eng::Text>()->text, "spear");
    // The face names no card.
    auto face = HotGameObjectExt::GetHotComponentsInChildren<CardStandardCardCtrl>(*dialog->CardContainerGo, true);
    ASSERT_EQ(face.size(), 1u);
    EXPECT_EQ(face[0]->Pcid(), "");
    // Hp first, then Strength.
    auto* second = dynamic_cast<CardAttributeItem*>(dialog->attributesGrid()->GetItemByIndex(1));
    ASSERT_TRUE(second);
    EXPECT_EQ(second->_type, static_cast<int>(CardAttribute::Strength));
    EXPECT_EQ(dynamic_cast<CardAttributeItem*>(dialog->attributesGrid()->GetItemByIndex(0))->_type,
              static_cast<int>(CardAttribute::Hp));

    // Without Strength the second shows Intell.
    auto weak = Card(1050, "", false);
    ASSERT_EQ(weak->GetAttributeValue(static_cast<int>(CardAttribute::Strength)), 0);
    auto other = Open(weak);
    ASSERT_TRUE(other);
    // Index 1 is the same slot that held Strength for card 1012; the slot stays and its attribute
    // type changes.
    EXPECT_EQ(dynamic_cast<CardAttributeItem*>(other->attributesGrid()->GetItemByIndex(1))->_type,
              static_cast<int>(CardAttribute::Intell));

    // A job without its row shows no profession.
    auto jobless = Open(Card(1060, "", false));
    ASSERT_TRUE(jobless);
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "t_card_job has no row 9: no profession shown"));
    // With no row for job 9 the icon stays without a sprite and the button's label keeps the text
    // it had before the fill.
    EXPECT_EQ(SpriteOf(jobless->ProfessionIconImg), "");
    EXPECT_EQ(jobless->button("cardJobBtn")->gameObject->transform().find("title")->owner().get<eng::Text>()->text,
              "text");
}

TEST_F(CardDetailInfoDialogTest, ItsPopupsOpenAtTheirPlacesAndAViewChangeTakesItAway) {
    auto card = Owned("a");
    // The detail view has to be the current view first, because the last part of the test checks
    // what leaving it does to a sheet opened on top.
    auto v = Enter(card, {card});
    ASSERT_TRUE(v);
    auto dialog = Open(Card(1012));
    ASSERT_TRUE(dialog);
    // This reference turns false once the object is destroyed, which lets the last check look at
    // the sheet after it has gone.
    eng::Ref<eng::SceneObject> object(*dialog->gameObject);

    dynamic_cast<UIButton*>(dialog->skillsGrid()->GetItemByIndex(0))->onClick().invoke();
    auto skillPopups = HotGameObjectExt::GetHotComponentsInChildren<CardDetailSkillDescDiolagCtrl>(
        *UIRoot::Instance()->gameObject, true);
    ASSERT_FALSE(skillPopups.empty());
    // The popups are looked up under the UI root and the last one found is compared, so another
    // popup of the same type earlier in the tree does not disturb the check.
    EXPECT_EQ(skillPopups.back()->rectTransform()->anchored_position(), CardDetailInfoDialogCtrl::kPopupAt);
    dialog->button("equipBtn")->onClick().invoke();
    auto equipment = HotGameObjectExt::GetHotComponentsInChildren<CardEquipmentDescInfoDialogCtrl>(
        *UIRoot::Instance()->gameObject, true);
    ASSERT_FALSE(equipment.empty());
    EXPECT_EQ(equipment.back()->rectTransform()->anchored_position(), CardDetailInfoDialogCtrl::kPopupAt);
    dialog->button("infoBtn")->onClick().invoke();
    auto details = HotGameObjectExt::GetHotComponentsInChildren<CardPropDetailGroupPageCtrl>(
        *UIRoot::Instance()->gameObject, true);
    ASSERT_FALSE(details.empty());
    EXPECT_EQ(details.back()->rectTransform()->anchored_position(), CardDetailInfoDialogCtrl::kDetailAt);

    Leave();
    step(2);
    EXPECT_FALSE(object) << "a view change takes the sheet away";
}

// The layers below open the sheet through the card hook.
TEST_F(CardDetailInfoDialogTest, TheCardHookOpensTheSheet) {
    auto card = Card(1012);
    // The hook hands nothing back, so the sheet has to be found under the default panel; exactly
    // one must be there before it is used.
    CardHooks::inst().showCardDetailInfo(card, nullptr);
    auto sheets = HotGameObjectExt::GetHotComponentsInChildren<CardDetailInfoDialogCtrl>(
        UIRootCtrl::DefaultPanel()->owner(), true);
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_TRUE(pump_until([&] { return sheets[0]->filled(); }));
    EXPECT_EQ(sheets[0]->level->text, "4");
}

}  // namespace
