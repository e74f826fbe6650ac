// The deck scene's slot row and card heap: slots filled by position and
// unlocked one by one, the heap's order, its cells made over frames with at
// most 12 faces, the cell layout and its slides, cards entering and leaving
// the deck, faces handed on while the heap scrolls; and the wide deck item.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/widgets/CardGroupItemWideCtrl.h"
#include "engine/tween/tween.h"
#include "engine/ui/camera.h"
#include "framework/LogicUtils.h"
#include "services/unlocks/FunctionUnlockManager.h"
#include "tests/cards/collection/deck_fixture.h"
#include "ui/core/UIRoot.h"

namespace card_testing {
namespace {

// The tests load the deck scene's prefab under the panel, take its slot row and heap from it, and
// drive both with small time steps. Decks and owned cards are set up first; then Init fills the
// slots or cells and calls back when its routine has finished. Moves follow a fixed order: a
// slot's hero is changed first, then the heap is told to move the card, because the target
// position comes from a sort that puts slot cards ahead. Order reads the cells as they stand and
// Sorted the order they should have, so comparing the two shows whether a move kept them in step.
constexpr const char* kScene = "BuildOut/ScenePrefabs/CardGroupEdit/CardGroupEditScene";

class HeapTest : public DeckTest {
protected:
    void Catalogue() override {
        DeckTest::Catalogue();
        // Slots 1 to 5 open with f-slot1 to f-slot5; slot 4 has no row in the "missing" tests.
        for (int i = 1; i <= 5; ++i)
            if (i != missingRow)
                config.unlocks.push_back(unlock_rows::Row("fslot" + std::to_string(i), "TeamEditCardGrid",
                                                          std::to_string(i), {{"unlock_tips", "open at " + std::to_string(i)}}));
    }
    void SetUp() override {
        DeckTest::SetUp();
        // The UI camera sees the panel a pixel per unit, from in front of it.
        auto& camera = *UIRootCtrl::inst()->defaultCamera;
        // The size is half the visible height, so 1080 units are seen from top to bottom and, at
        // 16 to 9, 1920 across. The view test relies on this when it turns viewport positions into
        // world positions.
        camera.orthographic_size = 540;
        camera.owner().transform().set_position({0, 0, 100});
        scene = LogicUtils::AddGameObjectChild(&panel->transform(), kScene);
        ASSERT_TRUE(scene);
        corps = HotGameObjectExt::GetHotComponent<CardGroupCorpsList>(*scene);
        heap = HotGameObjectExt::GetHotComponent<CardGroupHeapList>(*scene);
        ASSERT_TRUE(corps && heap);
        // Drops whatever loading the scene logged, so the log checks see only the messages of the
        // test itself.
        log->clear();
    }
    // The ids given stay locked and the other rows are open; an empty list opens everything. The
    // manager is a singleton, so it is cleared first to shed the state of an earlier call.
    static void Lock(const std::vector<std::string>& ids) {
        FunctionUnlockManager::Instance().Clear();
        FunctionUnlockManager::Instance().InitFunctionUnlockConfigData(unlock_rows::Pending(ids));
    }
    // Owned cards "c00".. of these powers.
    void OwnMany(const std::vector<int>& powers) {
        // The zero in "c0" keeps all ids three characters long, so string order equals index
        // order: "c09" comes before "c10". Tests with equal powers depend on this; it holds for up
        // to 100 cards.
        for (size_t i = 0; i < powers.size(); ++i) {
            const std::string pcid = (i < 10 ? "c0" : "c") + std::to_string(i);
            Own(pcid)->fightingWithoutGroup = powers[i];
        }
    }
    // Returns once the heap's routine has called back, so all cells exist by then. The ASSERT
    // leaves only this helper, not the calling test.
    void LoadHeap(const std::shared_ptr<CardGroupModel>& deck) {
        bool done = false;
        heap->Init(deck, [&] { done = true; });
        ASSERT_TRUE(pump_until([&] { return done; }));
    }
    // Slots first, then the heap, whose order puts the cards in slots ahead of the rest.
    void LoadAll(const std::shared_ptr<CardGroupModel>& deck) {
        bool slots = false;
        corps->Init(deck, [&] { slots = true; });
        ASSERT_TRUE(pump_until([&] { return slots; }));
        LoadHeap(deck);
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (const auto& hero : heap->GetCardHeroModelsInHeap()) out.push_back(hero->pcid);
        return out;
    }
    std::vector<std::string> Sorted() const {
        std::vector<std::string> out;
        for (const auto& hero : heap->SortedCards()) out.push_back(hero->pcid);
        return out;
    }
    // Display indexes of the cells showing a face.
    std::vector<int> Faced() const {
        std::vector<int> out;
        const auto items = heap->GetItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->HasFace()) out.push_back(static_cast<int>(i));
        return out;
    }
    eng::LayoutRect& Content() const { return *heap->layout->gameObject->get<eng::LayoutRect>(); }
    // Moves the heap's content and lets the scroll view report it.
    void ScrollTo(float x) {
        Content().set_anchored_position({x, Content().anchored_position().y});
        step();
    }
    // 0.6 s, longer than a slide, which has arrived by 0.5 s.
    void Settle() { step(30, 0.02f); }

    // Slots count from 1, so 0 leaves no row out.
    int missingRow = 0;
    eng::Ref<eng::SceneObject> scene;
    std::shared_ptr<CardGroupCorpsList> corps;
    std::shared_ptr<CardGroupHeapList> heap;
};

// ---- the slot row

TEST_F(HeapTest, SlotsFillByPositionAndUnlockOnePer50Milliseconds) {
    OwnMany({10, 20, 30});
    auto deck = std::make_shared<CardGroupModel>();
    deck->Num = 1;
    deck->SetIsCurrent(true);
    // Positions 2 and 4 stay free, which shows that heroes go to their own slot instead of closing
    // up.
    deck->DicPos.Add(1, "c00");
    deck->DicPos.Add(3, "c01");
    deck->DicPos.Add(5, "c02");
    CardGroupManager::inst().AddCardGroup(deck, CardGroupType::Preset);
    Lock({"fslot2", "fslot3", "fslot4", "fslot5"});
    int finished = 0;
    corps->Init(deck, [&] { ++finished; });
    const auto& slots = corps->CorpsCtrls();
    ASSERT_EQ(slots.size(), 5u);
    std::vector<std::string> heroes;
    for (const auto& slot : slots) heroes.push_back(slot->Hero() ? slot->Hero()->pcid : "-");
    // The heroes are in place as soon as Init returns; only the lock states and the card views
    // wait for the routine.
    EXPECT_EQ(heroes, (std::vector<std::string>{"c00", "-", "c01", "-", "c02"}));
    EXPECT_TRUE(corps->JudgeIsInCorps("c02")) << "a hero in a locked slot is in the deck";
    EXPECT_FALSE(corps->JudgeIsInCorps("c09"));

    // The layout: (W - 250) / 5 wide cells after a 350 head.
    EXPECT_FLOAT_EQ(corps->layout->_ceilWidth, (1500 - 250) / 5.0f);
    EXPECT_EQ(corps->layout->_headSpace, 350);
    EXPECT_EQ(corps->layout->_tailSpace, 120);

    // Slot 1 opens at once; the others lock one by one, 0.05 s apart.
    EXPECT_FALSE(slots[0]->IsLock);
    EXPECT_TRUE(slots[0]->CardInfoCtrl.lock()) << "its card shows";
    for (int j = 1; j < 5; ++j) {
        // Cleared by hand, so that a true value later can only come from the routine reaching this
        // slot.
        slots[j]->IsLock = false;  // not yet visited
        EXPECT_FALSE(slots[j]->lockTips());
    }
    for (int j = 1; j < 5; ++j) {
        step(1, 0.05f);
        EXPECT_TRUE(slots[j]->IsLock) << j;
        EXPECT_EQ(slots[j]->UnlockTips, "open at " + std::to_string(j + 1));
        ASSERT_TRUE(slots[j]->lockTips());
        EXPECT_EQ(slots[j]->lockTips()->tips->text, "open at " + std::to_string(j + 1));
        // Slot 5 is the last, so there is no next slot to look at.
        if (j + 1 < 5) {
            EXPECT_FALSE(slots[j + 1]->lockTips()) << "one slot per step";
        }
    }
    EXPECT_EQ(finished, 0);
    // Four steps lock slots 2 to 5; the callback comes after one more wait, on the fifth.
    step(1, 0.05f);
    EXPECT_EQ(finished, 1) << "after slot 5";
    // Slot 3 has a hero, c01, but is locked. The hero stays assigned while its card view is
    // withheld.
    EXPECT_FALSE(slots[2]->CardInfoCtrl.lock()) << "a locked slot shows no model";
    // The check counts card views, not heroes, and still answers true with one view; the next test
    // shows that two make it false.
    EXPECT_TRUE(corps->CheckCorpsIsEmpty()) << "one card view";
}

TEST_F(HeapTest, ASwitchMidRoutineStartsAgainAtSlotOne) {
    OwnMany({10, 20});
    auto first = Deck({"c00"});
    Lock({});
    int finished = 0;
    corps->Init(first, [&] { ++finished; });
    // Two steps are 0.1 s, too short for five slots, so the first routine is interrupted halfway.
    step(2, 0.05f);
    auto second = Deck({"c01", "c00"}, 2);
    corps->Init(second, [&] { finished += 10; });
    EXPECT_EQ(corps->CorpsCtrls()[0]->Hero()->pcid, "c01");
    ASSERT_TRUE(pump_until([&] { return finished > 0; }));
    // The two callbacks add 1 and 10, so the sum tells which of them ran: 10 means the second
    // alone.
    EXPECT_EQ(finished, 10) << "the first routine never finished";
    EXPECT_FALSE(corps->CheckCorpsIsEmpty()) << "two card views";
    EXPECT_EQ(corps->CorpsCtrls().size(), 5u) << "made once";
}

class MissingRowTest : public HeapTest {
protected:
    void Catalogue() override {
        // Must be set before the base builds the catalogue, because the loop there reads it while
        // adding the rows.
        missingRow = 4;
        HeapTest::Catalogue();
    }
};

TEST_F(MissingRowTest, ASlotWithoutARowIsLockedWithAnEmptyTipAndAnUnownedCardLeavesItsSlotEmpty) {
    OwnMany({10});
    auto deck = Deck({"c00"});
    deck->DicPos.Add(2, "stranger");
    // Nothing is locked by the unlock data, so slot 4 can be locked only because its row is
    // missing.
    Lock({});
    bool done = false;
    corps->Init(deck, [&] { done = true; });
    EXPECT_FALSE(corps->CorpsCtrls()[1]->Hero()) << "not owned: empty";
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "stranger"));
    ASSERT_TRUE(pump_until([&] { return done; }));
    const auto& slot = corps->CorpsCtrls()[3];
    EXPECT_TRUE(slot->IsLock);
    EXPECT_EQ(slot->UnlockTips, "");
    ASSERT_TRUE(slot->lockTips());
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "TeamEditCardGrid row for slot 4"), 1);
    // Slot 5 is open, so the missing row did not stop the routine at slot 4.
    EXPECT_FALSE(corps->CorpsCtrls()[4]->IsLock);
}

// ---- the heap

TEST_F(HeapTest, TheHeapOrdersSlotCardsFirstThenPowerThenPcid) {
    OwnMany({50, 70, 50, 90, 50});
    auto deck = Deck({"c04"});
    LoadAll(deck);
    // c04 leads through its slot although its power is only 50. Then come 90 (c03) and 70 (c01),
    // and the tie at 50 is settled by pcid: c00 before c02.
    EXPECT_EQ(Order(), (std::vector<std::string>{"c04", "c03", "c01", "c00", "c02"}));
    EXPECT_EQ(Order(), Sorted());
    // -1 puts the first card ahead. A card compared with itself must give 0, as a sort needs a
    // consistent order.
    EXPECT_EQ(heap->CardSortCondition(*cards->GetCardByPcid("c00"), *cards->GetCardByPcid("c02")), -1);
    EXPECT_EQ(heap->CardSortCondition(*cards->GetCardByPcid("c02"), *cards->GetCardByPcid("c02")), 0);
}

TEST_F(HeapTest, CellsComeOneThenTwoPerFrameWithAtMostTwelveFaces) {
    std::vector<int> powers(15);
    // Falling powers make the display index equal to the card's number, so cell i holds card i.
    for (int i = 0; i < 15; ++i) powers[static_cast<size_t>(i)] = 100 - i;
    OwnMany(powers);
    auto deck = Deck({});
    bool done = false;
    heap->Init(deck, [&] { done = true; });
    auto count = [&] { return heap->layout->transform->child_count(); };
    // The first cell is made inside Init itself; each later frame adds two, giving 1, 3, 5 and so
    // on up to 15.
    EXPECT_EQ(count(), 1);
    step();
    EXPECT_EQ(count(), 3);
    step();
    EXPECT_EQ(count(), 5);
    ASSERT_TRUE(pump_until([&] { return done; }));
    EXPECT_EQ(count(), 15);
    // 235 for each cell plus 120 at either end, so 15 cells need 3765.
    EXPECT_FLOAT_EQ(Content().size_delta().x, 15 * 235 + 240);
    std::vector<int> twelve(12);
    for (int i = 0; i < 12; ++i) twelve[static_cast<size_t>(i)] = i;
    EXPECT_EQ(Faced(), twelve);
    EXPECT_EQ(heap->GetItems()[0]->gameObject->name(), "item_hero1012");
    // Cell i at 235 i + 120 + 117.5, anchored at the left middle.
    for (int i : {0, 1, 14}) {
        auto* rect = heap->GetItems()[static_cast<size_t>(i)]->gameObject->get<eng::LayoutRect>();
        // The 117.5 is half a cell, so this is the cell's centre: 237.5 for cell 0 and 3527.5 for
        // cell 14.
        EXPECT_FLOAT_EQ(rect->anchored_position().x, 235.0f * i + 120 + 117.5f) << i;
        EXPECT_EQ(rect->anchor_min(), (eng::Vec2{0, 0.5f}));
    }
}

TEST_F(HeapTest, AnEmptyHeapIsHeadAndTailWideAndStillCallsBack) {
    LoadHeap(Deck({}));
    // No cells leave just the 120 head and the 120 tail. LoadHeap returning without a failure
    // shows that the callback came even with nothing to build.
    EXPECT_FLOAT_EQ(Content().size_delta().x, 240);
    EXPECT_TRUE(heap->GetItems().empty());
}

TEST_F(HeapTest, TheLayoutSlidesOrJumpsAndANewSlideStopsTheOld) {
    OwnMany({30, 20, 10});
    LoadHeap(Deck({}));
    auto items = heap->GetItems();
    auto& grid = *heap->layout.lock();
    eng::Transform& cell = *items[0]->transform;
    const float home = cell.local_position().x;
    cell.set_local_position({home + 500, 0, 0});
    std::vector<bool> flags;
    // The flag handed to the callback is true when the cell travelled left to its place, as here
    // from 500 to the right, and false when it came from the left.
    grid.MoveToGridPosition(cell, false, [&](bool left) { flags.push_back(left); });
    step(10, 0.02f);
    EXPECT_GT(cell.local_position().x, home) << "still on its way at 0.2 s";
    // Dragged again: the new slide starts where the card is.
    const float midway = cell.local_position().x;
    cell.set_local_position({midway - 50, 0, 0});
    grid.MoveToGridPosition(cell, false, [&](bool left) { flags.push_back(left); });
    step(25, 0.02f);
    EXPECT_FLOAT_EQ(cell.local_position().x, home);
    // One entry for two slides: a replaced slide drops its callback, so a caller must not count on
    // every slide reporting.
    EXPECT_EQ(flags, std::vector<bool>{true}) << "the stopped slide never arrives";
    cell.set_local_position({home - 300, 0, 0});
    // With true the cell is placed and the callback runs before the call returns, so no step is
    // needed.
    grid.MoveToGridPosition(cell, true, [&](bool left) { flags.push_back(left); });
    EXPECT_FLOAT_EQ(cell.local_position().x, home) << "at once";
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));
}

TEST_F(HeapTest, ACardEnteringTheDeckJumpsAndTheCellsBetweenSlideRight) {
    OwnMany({50, 40, 30, 20});
    auto deck = Deck({});
    LoadAll(deck);
    ASSERT_EQ(Order(), (std::vector<std::string>{"c00", "c01", "c02", "c03"}));
    // c03 joins a slot.
    corps->CorpsCtrls()[0]->ResetByHero(cards->GetCardByPcid("c03"), true);
    auto moving = heap->GetHeapItem("c03");
    // Read before the move, because afterwards item 0 is the moving card itself.
    const float to0 = heap->GetItems()[0]->transform->local_position().x;
    int finished = 0;
    heap->MoveCardHeapItemToSortedPos(moving->cardCtrl, [&] { ++finished; });
    EXPECT_EQ(Order(), (std::vector<std::string>{"c03", "c00", "c01", "c02"}));
    EXPECT_FLOAT_EQ(moving->transform->local_position().x, to0) << "at once";
    step(10, 0.02f);
    // The moved card jumps, but the callback waits for the three cells that make room. At 0.2 s
    // they are still under way; by 0.5 s they have arrived.
    EXPECT_EQ(finished, 0) << "the others are still sliding";
    step(15, 0.02f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Order(), Sorted());

    // Already in its place: nothing moves and nothing calls back.
    heap->MoveCardHeapItemToSortedPos(moving->cardCtrl, [&] { ++finished; });
    Settle();
    EXPECT_EQ(finished, 1);
}

TEST_F(HeapTest, ACardLeavingBeyondTheFacesHandsItsFaceOnAndAMissingCardMovesNothing) {
    std::vector<int> powers(16);
    for (int i = 0; i < 16; ++i) powers[static_cast<size_t>(i)] = 100 - i;
    OwnMany(powers);
    // c15 has the lowest power, 85, yet stands first through its slot and therefore has one of the
    // twelve faces.
    auto deck = Deck({"c15"});
    LoadAll(deck);
    ASSERT_EQ(Order().front(), "c15");
    // c15 leaves its slot: it belongs last, in the faceless part.
    corps->CorpsCtrls()[0]->ResetByHero(nullptr, true);
    auto leaving = heap->GetHeapItem("c15");
    int finished = 0;
    heap->MoveCorpsCardToSortedPos(corps->CorpsCtrls()[0], leaving, [&] { ++finished; });
    EXPECT_EQ(Order().back(), "c15");
    EXPECT_TRUE(leaving->HasFace()) << "it takes its face along";
    Settle();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(leaving->HasFace()) << "handed on when it arrived";
    std::vector<int> twelve(12);
    for (int i = 0; i < 12; ++i) twelve[static_cast<size_t>(i)] = i;
    // Before the move c00 to c10 had faces at positions 1 to 11. They shift to 0 to 10, and c11,
    // now at 11, receives the face that c15 gave up.
    EXPECT_EQ(Faced(), twelve) << "the first faceless cell right of the faces took it";
    EXPECT_EQ(Order(), Sorted());

    // A card that is not owned is not in the sorted list.
    auto ghost = heap->CreateItem(std::make_shared<CardHeroModel>(hero_db::Shared(hero_db::Record("ghost")), std::nullopt), true);
    const auto before = Order();
    heap->MoveCorpsCardToSortedPos(nullptr, ghost, [&] { ++finished; });
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "ERROR newIndex: -1, items.Count：17"));
    EXPECT_EQ(Order(), before);
}

TEST_F(HeapTest, EqualPowerCardsMovedInAndOutStayInSortedOrder) {
    // Enough ties that the sort does not keep them in the order it found them.
    OwnMany(std::vector<int>(40, 50));
    auto deck = Deck({});
    LoadAll(deck);
    auto& slot = *corps->CorpsCtrls()[0];
    for (int round = 0; round < 2; ++round)
        for (const char* pcid : {"c02", "c00", "c11", "c07"}) {
            // In, the card jumps to the front; out, it returns to its place by pcid. The second
            // round repeats this on cells that have already been moved. A null callback is
            // accepted in both directions.
            slot.ResetByHero(cards->GetCardByPcid(pcid), true);
            EXPECT_NO_THROW(heap->MoveCardHeapItemToSortedPos(heap->GetHeapItem(pcid)->cardCtrl, nullptr)) << pcid;
            Settle();
            // Checked after every single move, so a wrong position is caught before a later move
            // could hide it.
            EXPECT_EQ(Order(), Sorted()) << pcid;
            slot.ResetByHero(nullptr, true);
            EXPECT_NO_THROW(heap->MoveCorpsCardToSortedPos(nullptr, heap->GetHeapItem(pcid), nullptr)) << pcid;
            Settle();
            EXPECT_EQ(Order(), Sorted()) << pcid;
        }
    EXPECT_EQ(Order().front(), "c00");
    EXPECT_EQ(Order().back(), "c39");
}

TEST_F(HeapTest, ScrollingHandsTheFarthestFaceToCellsComingIntoView) {
    std::vector<int> powers(30);
    for (int i = 0; i < 30; ++i) powers[static_cast<size_t>(i)] = 100 - i;
    OwnMany(powers);
    LoadAll(Deck({}));
    step();
    // The first report of the heap's life only records where it is.
    ScrollTo(-800);
    EXPECT_FALSE(heap->GetItems()[12]->HasFace());
    // One unit further is enough: the heap now has an earlier position to compare with and can
    // tell the direction. Cell 12 takes its face from cell 0, the one farthest behind, and the
    // total stays at twelve.
    ScrollTo(-801);
    EXPECT_TRUE(heap->GetItems()[12]->HasFace()) << "scrolled right: it came into view";
    EXPECT_FALSE(heap->GetItems()[0]->HasFace()) << "the leftmost face went";
    EXPECT_EQ(Faced().size(), 12u);
    // Scrolling left: a cell coming into view takes the rightmost face.
    ScrollTo(-4000);
    EXPECT_EQ(Faced().size(), 12u);
    const auto faced = Faced();
    ScrollTo(-2500);
    EXPECT_EQ(Faced().size(), 12u);
    EXPECT_LT(Faced().front(), faced.front()) << "a left cell filled";
    EXPECT_LT(Faced().back(), faced.back()) << "from the right end";
    for (const auto& item : heap->GetItems()) {
        if (item->HasFace()) {
            // A face is handed from cell to cell, so it must be given the new cell's card, or it
            // would go on showing the old one.
            EXPECT_EQ(item->cardCtrl->GetHero(), item->hero) << "each face shows its cell's card";
        }
    }
}

TEST_F(HeapTest, TheViewIsOpenAtItsBoundsAndBehindTheCameraIsOut) {
    std::vector<int> powers(14);
    for (int i = 0; i < 14; ++i) powers[static_cast<size_t>(i)] = 100 - i;
    OwnMany(powers);
    LoadAll(Deck({}));
    // With 14 cells, 12 and 13 have no face; the last one is moved about by hand.
    auto cell = heap->GetItems()[13];
    ASSERT_FALSE(cell->HasFace());
    auto& camera = *UIRootCtrl::inst()->defaultCamera;
    auto placeAt = [&](float viewportX) {
        // Viewport 0 to 1 maps to -960 to 960, so 0.5 is the centre at 0 and -0.2 lies at -1344.
        // The view reaches a fifth of the width past each edge, and -0.2 and 1.2 themselves are
        // outside.
        cell->transform->set_position({viewportX * 1920 - 960, cell->transform->position().y, 0});
    };
    for (float x : {-0.2f, 1.2f}) {
        placeAt(x);
        EXPECT_FALSE(heap->CheckItemInView(cell, true)) << x;
    }
    // The cell is centred horizontally, so only its depth can rule it out.
    camera.owner().transform().set_position({0, 0, -100});
    placeAt(0.5f);
    EXPECT_FALSE(heap->CheckItemInView(cell, true)) << "behind the camera";
    camera.owner().transform().set_position({0, 0, 100});
    placeAt(-0.19f);
    // Just inside the left bound. The check does more than answer: the cell has a face afterwards.
    EXPECT_TRUE(heap->CheckItemInView(cell, true));
    EXPECT_TRUE(cell->HasFace());
}

// ---- the wide deck item

TEST_F(HeapTest, TheWideItemMarksItselfAndHandsOverItsDeckOnlyWithACallback) {
    auto deck = Deck({}, 3);
    deck->SetGroupName("third");
    auto silent = CardGroupItemWideCtrl::Create(&panel->transform(), deck, false, nullptr);
    ASSERT_TRUE(silent);
    EXPECT_EQ(silent->CardgroupNameText->text, "third");
    EXPECT_FALSE(silent->SelectedFlagImg->owner().active_self());
    // Without a callback the press does nothing, not even set the mark; the second item, made with
    // one, marks itself and passes on the deck's number, 3.
    silent->btnGroupItem->press();
    EXPECT_FALSE(silent->SelectedFlagImg->owner().active_self()) << "no callback: ignored";

    std::vector<int> picked;
    auto item = CardGroupItemWideCtrl::Create(&panel->transform(), deck, false, [&](int num) { picked.push_back(num); });
    item->btnGroupItem->press();
    EXPECT_TRUE(item->SelectedFlagImg->owner().active_self());
    EXPECT_EQ(picked, std::vector<int>{3});
    EXPECT_EQ(item->CurCardGroup(), deck);
}

}  // namespace
}  // namespace card_testing
