// The split item: its record's return order, the debris and card faces, the
// selection with its count buttons, the count steps and the totals.
#include <gtest/gtest.h>

#include "cards/collection/CardSplitItem.h"
#include "tests/cards/collection/card_split_fixture.h"
#include "engine/ui_events.h"
#include "ui/widgets/UIButton.h"

namespace card_testing {
namespace {

// Builds split items straight through CardSplitItemCtrl::Show, without the scene, so a test sees
// just the item's own state. What the scene would normally hear through the callback lands in
// `calls` instead.
class CardSplitItemTest : public CardSplitTest {
protected:
    // A debris item of `own` pieces returning `gives` per piece.
    std::shared_ptr<CardSplitItemCtrl> DebrisItem(int id, int rarity, int64_t own, const std::vector<Give>& gives = {{5, 2, 10}}) {
        // The debris goes through the same parser as a server answer: one entry of type 6 with its
        // id and owned count, and its rarity in the parallel list.
        auto debris = AwardData::Parse(Block("previewResource", {{6, id, own}}, {rarity}), "previewResource");
        EXPECT_EQ(debris.size(), 1u);
        auto returns = std::make_shared<AwardData::List>(AwardData::Parse(Block("previewResource", gives), "previewResource"));
        // A debris record carries no card, hence the null, and an empty list of the pcids that are
        // in a team.
        auto data = std::make_shared<CardSplitItemData>(OperatorMode::Splite, returns, debris.at(0), nullptr,
                                                        std::vector<std::string>{});
        // The callback captures the fixture, so an item must not be clicked after the test object
        // is gone. The scale of 0.8 is read back by the face test.
        return CardSplitItemCtrl::Show(&panel->transform(), data, {0.8f, 0.8f},
                                       [this](const std::string& id, bool refresh) { calls.emplace_back(id, refresh); });
    }
    // The label has two forms: "12" for the owned count while deselected, and "4/12" for chosen
    // out of owned while selected.
    static std::string Count(const CardSplitItemCtrl& item) { return item.CardDebrisNumText->text; }
    static bool Visible(const eng::Ref<UIButtonLongPress>& b) { return b && b->owner().active_self(); }

    // One (id, refresh) pair per callback, in order. A click reports refresh as false, a count
    // step as true.
    std::vector<std::pair<std::string, bool>> calls;
};

TEST_F(CardSplitItemTest, TheReturnListPutsDebrisFirstThenTypeAndIdAndIsSortedForEveryItemSharingIt) {
    auto shared = std::make_shared<AwardData::List>();
    // The input is out of order in both type and id, so sorting by one key alone could not give
    // the expected list.
    for (const char* t : {"5,3,1", "6,9,1", "7,2,1", "5,1,1", "6,2,1"}) shared->push_back(AwardData::InitParseStr(t));
    auto debris = AwardData::InitParseStr("6,101,1");
    // Constructing the record is what sorts the list. It sorts in place, through the shared
    // pointer, so the local `shared` changes too.
    CardSplitItemData data(OperatorMode::Splite, shared, debris, nullptr, {});
    std::vector<std::string> order;
    for (const auto& a : *shared) order.push_back(std::to_string(static_cast<int>(a->ResType)) + "," + std::to_string(a->ResId));
    EXPECT_EQ(order, (std::vector<std::string>{"6,2", "6,9", "5,1", "5,3", "7,2"})) << "sorted in the list the scene keeps";
    EXPECT_EQ(data.ReturnAwardList, shared);
    EXPECT_EQ(data.ID(), "101");

    OwnHero("p1", 2);
    // p1 stands second among the team pcids, so the record has to search the whole list. A null
    // return list becomes an empty one, which lets later code iterate without a null check.
    CardSplitItemData card(OperatorMode::Rebitrh, nullptr, nullptr, cards->GetCardByPcid("p1"), {"p0", "p1"});
    EXPECT_EQ(card.ID(), "p1");
    EXPECT_TRUE(card.IsInTeam);
    EXPECT_FALSE(card.CardDebrisData);
    EXPECT_TRUE(card.ReturnAwardList && card.ReturnAwardList->empty());
}

TEST_F(CardSplitItemTest, ADebrisFaceTakesItsRarityTintAndARarityOutsideTheTableNone) {
    auto orange = DebrisItem(101, 4, 12);
    ASSERT_TRUE(orange);
    EXPECT_EQ(orange->CardDebrisHeadBgImg->color, (eng::Color{114 / 255.0f, 53 / 255.0f, 13 / 255.0f, 1}));
    EXPECT_EQ(SpriteOf(orange->CardDebrisBgImg), "prop_card1_y_4");
    EXPECT_EQ(orange->CardNameText->text, "res101");
    EXPECT_EQ(Count(*orange), "12");
    EXPECT_FALSE(Shown(orange->LevelText) || Shown(orange->InTeamSignGo));
    EXPECT_TRUE(Shown(orange->CardDebrisNumGo) && Shown(orange->CardDebrisHeadBgImg));
    for (const auto& star : orange->StarImgArray) EXPECT_FALSE(Shown(star));
    EXPECT_FALSE(Visible(orange->AddCardDebrisBtn) || Visible(orange->SubCardDebrisBtn)) << "not selected yet";
    EXPECT_EQ(orange->gameObject->transform().local_scale(), (eng::Vec3{0.8f, 0.8f, 1}));

    // Rarity 7 has no tint: the item is still made, its head background stays white, and the error
    // names the rarity.
    auto odd = DebrisItem(102, 7, 3);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->CardDebrisHeadBgImg->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "rarity 7"));
}

TEST_F(CardSplitItemTest, ACardFaceShowsItsStarsLevelFramesAndDeckSign) {
    OwnHero("p1", 3, 3);
    auto data = std::make_shared<CardSplitItemData>(OperatorMode::Rebitrh, nullptr, nullptr, cards->GetCardByPcid("p1"),
                                                    std::vector<std::string>{"p1"});
    // A null callback is accepted as long as the item is just shown.
    auto item = CardSplitItemCtrl::Show(&panel->transform(), data, {1, 1}, nullptr);
    ASSERT_TRUE(item);
    std::vector<bool> stars;
    for (const auto& s : item->StarImgArray) stars.push_back(Shown(s));
    // Three stars light the first three of the five images; the other two are hidden.
    EXPECT_EQ(stars, (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(SpriteOf(item->CardBgImg), "public_card_o-3");
    EXPECT_EQ(SpriteOf(item->LevelBgImg), "frame_bg_3");
    EXPECT_EQ(item->LevelText->text, "1");
    EXPECT_EQ(item->InTeamTipsText->text, "[394]");
    EXPECT_TRUE(Shown(item->InTeamSignGo));
    EXPECT_FALSE(Shown(item->CardDebrisNumGo) || Shown(item->CardDebrisHeadBgImg) || Shown(item->CardDebrisBgImg));
}

TEST_F(CardSplitItemTest, SelectingShowsTheWholeCountAndDeselectingResetsIt) {
    auto item = DebrisItem(101, 4, 12);
    item->btnClickCard->press();
    EXPECT_TRUE(item->IsSelected());
    EXPECT_TRUE(Shown(item->SelectMaskImg));
    EXPECT_EQ(Count(*item), "12/12");
    EXPECT_FALSE(Visible(item->AddCardDebrisBtn)) << "at ownCount";
    EXPECT_TRUE(Visible(item->SubCardDebrisBtn));

    // Each press takes one piece, so eight presses bring 12 down to 4. Away from both ends of the
    // range, both buttons show.
    for (int i = 0; i < 8; ++i) item->SubCardDebrisBtn->press();
    EXPECT_EQ(item->SelectCardDebrisNum(), 4);
    EXPECT_EQ(Count(*item), "4/12");
    EXPECT_TRUE(Visible(item->AddCardDebrisBtn) && Visible(item->SubCardDebrisBtn));
    item->btnClickCard->press();
    EXPECT_EQ(item->SelectCardDebrisNum(), 12) << "a deselect starts again from everything owned";
    EXPECT_EQ(Count(*item), "12");
    EXPECT_FALSE(Visible(item->AddCardDebrisBtn) || Visible(item->SubCardDebrisBtn));
    EXPECT_EQ(calls.front(), (std::pair<std::string, bool>{"101", false}));
    EXPECT_EQ(calls[1], (std::pair<std::string, bool>{"101", true})) << "a count step";
    // One select, eight steps and one deselect make ten callbacks.
    EXPECT_EQ(calls.size(), 10u);

    calls.clear();
    // Asking for the state the item already has does nothing, even with reporting on. The next
    // call passes false as its second argument, which selects the item without telling the
    // callback.
    item->SelectThisItem(false, true);
    EXPECT_TRUE(calls.empty()) << "already deselected";
    item->SelectThisItem(true, false);
    EXPECT_TRUE(item->IsSelected());
    EXPECT_TRUE(calls.empty());

    // With one piece owned the count sits at its lower and upper limit at once, so neither button
    // has anything to do.
    auto single = DebrisItem(102, 2, 1);
    single->btnClickCard->press();
    EXPECT_EQ(Count(*single), "1/1");
    EXPECT_FALSE(Visible(single->AddCardDebrisBtn) || Visible(single->SubCardDebrisBtn));
}

TEST_F(CardSplitItemTest, TheStepFollowsThePressTimeAndTheCountStaysWithinOneAndOwned) {
    auto item = DebrisItem(101, 4, 100);
    item->btnClickCard->press();
    // Each row starts from 1, so `after` minus 1 is the step. The rows fit a held time rounded up
    // and capped at 5: 1.0 gives 1, 1.01 gives 2, 4.99 to 9.99 give 5. From 10 s the count jumps
    // to the limit.
    const struct {
        float t;
        int64_t after;
    } steps[] = {{0, 2}, {1.0f, 2}, {1.01f, 3}, {4.99f, 6}, {5, 6}, {9.99f, 6}, {10, 100}};
    for (const auto& s : steps) {
        // Resets the count to 1 before each row, whatever the row before it left.
        item->OnLongPressSubCardDebrisNum(10);
        ASSERT_EQ(item->SelectCardDebrisNum(), 1) << "held 10 s the lower button goes straight to 1";
        item->OnLongPressAddCardDebrisNum(s.t);
        EXPECT_EQ(item->SelectCardDebrisNum(), s.after) << s.t;
    }
    calls.clear();
    item->OnLongPressAddCardDebrisNum(3);
    EXPECT_EQ(item->SelectCardDebrisNum(), 100);
    EXPECT_TRUE(calls.empty()) << "at ownCount nothing changes";
    // 4.5 s rounds up to a step of 5, so 100 becomes 95.
    item->OnLongPressSubCardDebrisNum(4.5f);
    EXPECT_EQ(item->SelectCardDebrisNum(), 95);
    item->OnLongPressAddCardDebrisNum(9);
    EXPECT_EQ(item->SelectCardDebrisNum(), 100) << "clamped at ownCount";
    item->OnLongPressSubCardDebrisNum(10);
    item->OnLongPressSubCardDebrisNum(10);
    EXPECT_EQ(item->SelectCardDebrisNum(), 1);
    // The three changes are 100 to 95, 95 to 100 and 100 to 1. The second hold at 1 changes
    // nothing and so reports nothing.
    EXPECT_EQ(calls.size(), 3u);
}

TEST_F(CardSplitItemTest, AHeldButtonStepsEveryFrameAfterItsTriggerTime) {
    auto item = DebrisItem(101, 4, 40);
    item->btnClickCard->press();
    eng::PointerEventData press;
    // Pointer events, unlike press(), start a hold whose steps then come from the frames that
    // follow.
    eng::ui::execute(item->SubCardDebrisBtn->owner(), eng::EventTriggerType::PointerDown, press);
    // Twenty frames of 0.1 s hold the button for 2 s. The check below is a loose bound, more than
    // ten pieces gone, so it does not depend on the exact frame of the first step.
    for (int i = 0; i < 20; ++i) step(1, 0.1f);
    eng::ui::execute(item->SubCardDebrisBtn->owner(), eng::EventTriggerType::PointerUp, press);
    EXPECT_LT(item->SelectCardDebrisNum(), 40 - 10) << "stepped on the frames after 0.5 s";
    EXPECT_GE(item->SelectCardDebrisNum(), 1);
    const int64_t before = item->SelectCardDebrisNum();
    eng::ui::execute(item->SubCardDebrisBtn->owner(), eng::EventTriggerType::PointerDown, press);
    // Fifteen seconds, well past the 10 s at which a step goes straight to the limit.
    for (int i = 0; i < 150; ++i) step(1, 0.1f);
    EXPECT_EQ(item->SelectCardDebrisNum(), 1) << "never below 1 however long it is held (from " << before << ")";
}

TEST_F(CardSplitItemTest, TheTotalsOfADebrisAreCopiesTimesTheChosenCount) {
    auto item = DebrisItem(101, 4, 3, {{5, 2, 10}, {6, 1001, 2}});
    item->btnClickCard->press();
    // Takes the chosen count from 3 to 2, so the totals are 2 x 2 = 4 debris and 10 x 2 = 20 of
    // resource 5,2. The debris comes first because the record sorted its list.
    item->SubCardDebrisBtn->press();
    auto totals = item->ReturnAwardList();
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0]->ResType, ResourceType::CardDebris);
    EXPECT_EQ(totals[0]->Count, 4);
    EXPECT_EQ(totals[1]->Count, 20);
    // Items of one rarity can share this list, so multiplying in place would change what the
    // others return. Index 1 is the 5,2 entry after sorting.
    EXPECT_EQ(item->CurCardSplitData()->ReturnAwardList->at(1)->Count, 10) << "the record's own list is unchanged";

    OwnHero("p1", 2);
    auto returns = std::make_shared<AwardData::List>(AwardData::List{AwardData::InitParseStr("5,2,100")});
    auto card = CardSplitItemCtrl::Show(&panel->transform(),
                                        std::make_shared<CardSplitItemData>(OperatorMode::Rebitrh, returns, nullptr,
                                                                            cards->GetCardByPcid("p1"),
                                                                            std::vector<std::string>{}),
                                        {1, 1}, nullptr);
    // A card has no count to multiply by, so its 100 is passed on as it is.
    EXPECT_EQ(card->ReturnAwardList(), *returns) << "a card returns its list itself";
}

}  // namespace
}  // namespace card_testing
