// The pre-battle formation grid: cell indices and places, names, colliders and
// templates; a corps' first cell and the one-pass search; the look-up errors;
// the local player's gestures once the camera's preparation has ended.
#include <string>
#include <vector>

#include "battle/view/BCameraComp.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/BattleHudParts.h"
#include "engine/error.h"
#include "tests/battle/units/formation_fixture.h"

namespace formation_testing {
namespace {

// Rounds to thousandths so that places computed in floats can be compared exactly: 34.9996 becomes
// 35. Adding 0.f turns a negative zero, as from -0.0002, into plain zero.
eng::Vec3 Rounded(eng::Vec3 v) {
    auto r = [](float f) { return std::round(f * 1000) / 1000 + 0.f; };
    return {r(v.x), r(v.y), r(v.z)};
}

// Indices run through the five rows of a column before the next column begins, that is index =
// (column - 1) * 5 + row. Row 3 of column 2 is therefore cell 8, and row 1 of column 2 is cell 6.
TEST(FormationIndexTest, AnIndexIsItsRowAndColumnBothWays) {
    int expected = 0;
    for (int column = 1; column <= 3; ++column)
        for (int row = 1; row <= 5; ++row) {
            const int index = FormationComp::IndexOf(row, column);
            EXPECT_EQ(index, ++expected) << row << "," << column;
            EXPECT_EQ(FormationComp::RowOf(index), row) << index;
            EXPECT_EQ(FormationComp::ColumnOf(index), column) << index;
        }
}

// Scenes 0, 1 and 2 have templates of their own; an unknown id such as 7 falls back to the
// template of scene 0.
TEST(FormationIndexTest, TheSceneChoosesTheCellTemplate) {
    EXPECT_EQ(FormationComp::PrefabOfScene("0"), FormationComp::CAO_DI_PREFAB);
    EXPECT_EQ(FormationComp::PrefabOfScene("1"), FormationComp::SHA_MO_PREFAB);
    EXPECT_EQ(FormationComp::PrefabOfScene("2"), FormationComp::XUE_DI_PREFAB);
    EXPECT_EQ(FormationComp::PrefabOfScene("7"), FormationComp::CAO_DI_PREFAB);
    EXPECT_EQ(FormationComp::PrefabOfScene(""), FormationComp::CAO_DI_PREFAB);
}

using FormationGridTest = FormationFixture;

TEST_F(FormationGridTest, CellsLieFlatOnTheirSidesAtTheTablesPlaces) {
    Enter();
    ASSERT_EQ(grid->LeftGrids().size(), 15u);
    ASSERT_EQ(grid->RightGrids().size(), 15u);
    // On the local side x goes from -70 in steps of 35 by row, and z from -85 in steps of -35 by
    // column: cell 8, row 3 and column 2, lies at x 0 and z -120. The other side has both signs
    // reversed, so its cell 12, row 2 and column 3, lies at x 35 and z 155.
    struct Case {
        CardFaction side;
        int index;
        eng::Vec3 at;
    } cases[] = {
        {CardFaction::Army1, 1, {-70, 0.5f, -85}},  {CardFaction::Army1, 15, {70, 0.5f, -155}},
        {CardFaction::Army1, 8, {0, 0.5f, -120}},   {CardFaction::Army1, 5, {70, 0.5f, -85}},
        {CardFaction::Army2, 1, {70, 0.5f, 85}},    {CardFaction::Army2, 15, {-70, 0.5f, 155}},
        {CardFaction::Army2, 12, {35, 0.5f, 155}},
    };
    for (const Case& c : cases) {
        const FormationGrid& cell = Cell(c.index, c.side);
        EXPECT_EQ(Rounded(cell.transform->position()), c.at) << static_cast<int>(c.side) << " " << c.index;
        EXPECT_EQ(cell.gameObject->name(), "FormationGrid(" + std::to_string(c.index) + "," + std::to_string(c.index) + ")");
        EXPECT_EQ(cell.FormIndex, c.index);
        EXPECT_EQ(cell.transform->local_scale(), (eng::Vec3{35, 35, 0}));
    }
    for (const auto& [index, cell] : grid->LeftGrids()) {
        // The enabled collider is what lets a touch hit a cell, so the main player can pick up
        // corps on his own side and not on the opponent's.
        ASSERT_TRUE(cell->_pointerCollider);
        EXPECT_TRUE(cell->_pointerCollider->enabled) << "the main player's own cell " << index;
        ASSERT_TRUE(cell->Halo);
        EXPECT_FALSE(cell->Halo->active_self());
    }
    for (const auto& [index, cell] : grid->RightGrids())
        EXPECT_FALSE(cell->_pointerCollider->enabled) << "an opponent cell " << index;
}

TEST_F(FormationGridTest, APlayerWhoIsNotTheMainPlayerCannotHitOwnCells) {
    // Has to come before Enter(), because the colliders are switched on or off while the grid is
    // being built.
    Players("p2");
    Enter();
    for (const auto& [index, cell] : grid->LeftGrids()) EXPECT_FALSE(cell->_pointerCollider->enabled) << index;
}

TEST_F(FormationGridTest, TheCellsComeFromTheTemplateOfTheScene) {
    struct Case {
        const char* scene;
        const char* ground;
    } cases[] = {{"0", "Ground_Caodi"}, {"1", "Ground_Shamo"}, {"2", "Ground_Xuedi"}, {"9", "Ground_Caodi"}};
    // Each pass enters a field of its own. The old one is destroyed and a frame is run before the
    // next, so two grids do not exist side by side.
    for (const Case& c : cases) {
        Enter(c.scene);
        EXPECT_NE(Cell(1).transform->find(c.ground), nullptr) << c.scene;
        EXPECT_NE(Cell(1, CardFaction::Army2).transform->find(c.ground), nullptr) << c.scene;
        eng::destroy(*field->gameObject);
        Frames(1);
    }
}

TEST_F(FormationGridTest, ACorpsTakesItsHerosCellOrTheNextFreeOneWrappingAtFifteen) {
    Enter();
    auto first = Placed(10000100, 15);
    EXPECT_EQ(Cell(15).Corps, first);
    EXPECT_EQ(first->model->FormIndex, 15);
    // Wants the same cell as the first corps, so the search moves on from 15 to 16, which wraps to
    // 1. The cell found is written back to both the corps and its hero.
    auto second = Placed(10000200, 15);
    EXPECT_EQ(Cell(1).Corps, second) << "cell 15 taken: 16 wraps to 1";
    EXPECT_EQ(second->model->FormIndex, 1);
    EXPECT_EQ(second->model->hero->model()->FormIndex, 1);
    auto enemy = Corps(30000100, CardFaction::Army2, 15);
    EXPECT_TRUE(grid->SetFormOriginCorps(enemy));
    EXPECT_EQ(Cell(15, CardFaction::Army2).Corps, enemy) << "each side has its own cells";
    // Cells 1 and 15 are taken, so the lowest free one is 2. Emptying cell 1 below makes it the
    // answer again, which shows that this search starts from the lowest index and not from the
    // last cell used.
    EXPECT_EQ(grid->FindOneEmptyForm(CardFaction::Army1)->FormIndex, 2);
    grid->EmptyOneForm(CardFaction::Army1, 1);
    EXPECT_EQ(grid->FindOneEmptyForm(CardFaction::Army1)->FormIndex, 1);
}

TEST_F(FormationGridTest, ACorpsFindingEverySideCellTakenIsLoggedAndLeftUnplacedAfterOnePass) {
    Enter();
    for (int i = 1; i <= 15; ++i) Placed(10000000 + 100 * i, i);
    EXPECT_EQ(grid->FindOneEmptyForm(CardFaction::Army1), nullptr);
    // The search begins at the wanted cell 4, runs to 15, wraps to 1 and stops on coming back to
    // 4. Without that stop a full side would make it run for ever.
    auto late = Corps(10009900, CardFaction::Army1, 4);
    log->clear();
    EXPECT_FALSE(grid->SetFormOriginCorps(late));
    // Exactly one message for the whole pass, not one for each taken cell.
    EXPECT_EQ(log->count(eng::LogLevel::Error, "no free formation cell for corps 10009900"), 1);
    EXPECT_EQ(late->model->hero->model()->FormIndex, 4) << "one whole pass ends where it began";
    for (int i = 1; i <= 15; ++i) EXPECT_NE(Cell(i).Corps, late);
}

TEST_F(FormationGridTest, LookUpsOutsideTheRangeAreLoggedAndMissingCellsRaised) {
    Enter();
    EXPECT_EQ(grid->QueryForm(CardFaction::Army1, 15), &Cell(15));
    EXPECT_EQ(grid->QueryFormGameObject(CardFaction::Army2, 3), Cell(3, CardFaction::Army2).gameObject.get());
    // The raised text has code 2 for the local side and code 3 for the other. Indices 16 and -1
    // are logged as out of range before the error is raised, while 0 is raised without being
    // logged.
    struct Case {
        CardFaction side;
        int index;
        bool logged;
        const char* raised;
    } cases[] = {
        {CardFaction::Army1, 16, true, "ASSERT ERROR: 武将战前阵型索引越界 code 2！当前索引：16(Range:1-15)"},
        {CardFaction::Army2, 16, true, "ASSERT ERROR: 武将战前阵型索引越界 code 3！当前索引：16(Range:1-15)"},
        {CardFaction::Army1, -1, true, "ASSERT ERROR: 武将战前阵型索引越界 code 2！当前索引：-1(Range:1-15)"},
        {CardFaction::Army1, 0, false, "ASSERT ERROR: 武将战前阵型索引越界 code 2！当前索引：0(Range:1-15)"},
    };
    for (const Case& c : cases) {
        log->clear();
        try {
            grid->QueryForm(c.side, c.index);
            // Reached only when the look-up returned. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.index;
        } catch (const eng::Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.raised);
        }
        // The logged text has code 1 and lacks the prefix of the raised one, so the two messages
        // cannot be mistaken for each other.
        const std::string code1 = "武将战前阵型索引越界 code 1！当前索引：" + std::to_string(c.index) + "(Range:1-15)";
        EXPECT_EQ(log->count(eng::LogLevel::Error, code1), c.logged ? 1 : 0) << c.index;
    }
}

// ------------------------------------------------------------------ gestures

TEST_F(FormationGridTest, GesturesAreHeardOnlyAfterTheCamerasPreparation) {
    Enter();
    auto corps = Placed(10000100, 3);
    // Attached after the corps was placed, so what is heard comes from the drags alone.
    auto heard = Hear402();
    gestures->Drag(Over(3), Over(8));
    EXPECT_EQ(Cell(3).Corps, corps) << "before event 302 nothing moves";
    EXPECT_TRUE(heard->empty());
    CameraReady();
    EXPECT_FALSE(grid->isClear);
    gestures->Drag(Over(3), Over(8));
    EXPECT_EQ(Cell(8).Corps, corps);
    EXPECT_EQ(Cell(3).Corps, nullptr);
    EXPECT_EQ(*heard, std::vector<int>{10000100});
}

TEST_F(FormationGridTest, DropsMoveSwapOrKeepCorpsThroughTheCommandLayer) {
    // The heard list also fixes the order of a swap: the dragged corps is reported first, then the
    // one that had to give way. Dropping a corps on its own cell reports nothing.
    struct Case {
        const char* name;
        int from, to;
        bool occupiedTarget;
        std::vector<int> heard;
    } cases[] = {
        {"onto a free cell", 3, 8, false, {10000100}},
        {"onto another corps", 3, 8, true, {10000100, 10000200}},
        {"onto its own cell", 3, 3, false, {}},
    };
    for (const Case& c : cases) {
        Enter();
        CameraReady();
        auto moving = Placed(10000100, c.from);
        auto other = c.occupiedTarget ? Placed(10000200, c.to) : nullptr;
        auto heard = Hear402();
        gestures->Drag(Over(c.from), Over(c.to));
        EXPECT_EQ(*heard, c.heard) << c.name;
        EXPECT_EQ(Cell(c.to).Corps, moving) << c.name;
        EXPECT_EQ(moving->model->FormIndex, c.to) << c.name;
        if (c.from != c.to) {
            // One check serves both moves: after a swap the old cell holds the other corps, and
            // after a move to a free cell it is empty, as other is then null.
            EXPECT_EQ(Cell(c.from).Corps, other) << c.name;
        }
        if (other) {
            EXPECT_EQ(other->model->FormIndex, c.from) << c.name;
        }
        // A drop ends the selection and puts out the halos even when the corps stayed where it
        // was, so the next gesture starts afresh.
        EXPECT_EQ(grid->selectedCorps(), nullptr) << c.name;
        for (const auto& [index, cell] : grid->LeftGrids()) EXPECT_FALSE(cell->Halo->active_self()) << c.name << index;
        eng::destroy(*field->gameObject);
        Frames(1);
    }
}

TEST_F(FormationGridTest, ADropOutsideEveryCellTakesTheLastHighlightedCell) {
    Enter();
    CameraReady();
    auto corps = Placed(10000100, 3);
    auto heard = Hear402();
    // The last line of local cells is centred at z -155, so z -400 lies well beyond the grid.
    const eng::Vec2 offGrid = Over(eng::Vec3{0, 0, -400});
    // Cells 8 and 13 lie on the straight line from cell 3 to this point. That the corps stays on 3
    // relies on DragPath touching just the listed points and none in between.
    gestures->DragPath({Over(3), offGrid});
    EXPECT_EQ(Cell(3).Corps, corps) << "the last highlighted cell was its own";
    EXPECT_TRUE(heard->empty());
    gestures->DragPath({Over(3), Over(9), offGrid});
    EXPECT_EQ(Cell(9).Corps, corps) << "lit last on the way";
    EXPECT_EQ(*heard, std::vector<int>{10000100});
}

TEST_F(FormationGridTest, ADragFromAnEmptyCellMovesNothing) {
    Enter();
    CameraReady();
    auto corps = Placed(10000100, 3);
    auto heard = Hear402();
    // Nothing was selected before, so starting on an empty cell picks up no corps and the drop on
    // cell 8 has nothing to move.
    gestures->Drag(Over(4), Over(8));
    EXPECT_EQ(Cell(3).Corps, corps);
    EXPECT_EQ(Cell(8).Corps, nullptr);
    EXPECT_TRUE(heard->empty());
}

TEST_F(FormationGridTest, ATapTakesTheCardBackWhileTheCardDialogIsOpenElseKeepsTheSelection) {
    Enter();
    CameraReady();
    auto corps = Placed(10000100, 3);
    // With no card dialog set, lifting the finger leaves the corps selected. That is why the next
    // drag moves it although it starts on the empty cell 12.
    gestures->Tap(Over(3));
    EXPECT_EQ(grid->selectedCorps(), corps) << "no card dialog: still selected";
    // A later drag moves it wherever the drag started.
    gestures->Drag(Over(12), Over(8));
    EXPECT_EQ(Cell(8).Corps, corps);

    // The dialog's own removal is tested with the dialog; here, what the finger-up asks of it.
    struct RecordingDialog : FormChangeCardDialog {
        // Notes the pcid and takes nothing off the field, so the test sees exactly what the tap
        // asked for.
        void RemoveFormCard(const std::string& pcid) override { removedCards.push_back(pcid); }
        std::vector<std::string> removedCards;
    };
    auto dialog = std::make_shared<RecordingDialog>();
    field->BUIController()->formChangeCard = dialog;
    gestures->Tap(Over(8));
    // The dialog is asked by the hero's pcid, which the fixture builds from the corps bid, and not
    // by the bid itself.
    EXPECT_EQ(dialog->removedCards, std::vector<std::string>{"h10000100"});
    EXPECT_EQ(grid->selectedCorps(), nullptr);
}

TEST_F(FormationGridTest, AMovedCorpsHasItsFootprintCentredOnTheCell) {
    Enter();
    CameraReady();
    // The hero stands at the front right of its footprint.
    auto corps = Placed(10000100, 3, {10, 0, 10}, {{10, 0, 0}, {-6, 0, 10}, {2, 0, -4}});
    // The pawns span x from -6 to 10 and z from -4 to 10, so the footprint's centre is (2, 3) and
    // the hero at (10, 10) stands (8, 7) away from it. The centre is the middle of the span and
    // not the average, which would give 2 for z.
    const eng::Vec3 heroFromCentre{10 - 2, 0, 10 - 3};
    gestures->Drag(Over(3), Over(8));
    // The hero is sent to x 8 and z -113; taking away his offset of (8, 7) leaves cell 8's centre
    // at (0, -120).
    EXPECT_EQ(Rounded(corps->model->CorpsCenter() - heroFromCentre), (eng::Vec3{0, 0, -120}));
    EXPECT_EQ(Rounded(corps->model->hero->movement()->moveTargetPos), Rounded(corps->model->CorpsCenter()));
}

TEST_F(FormationGridTest, TheTutorialTapSelectsThenSwaps) {
    Enter();
    auto corps = Placed(10000100, 3);
    // Works without CameraReady(), as this call goes to the grid directly and not through the
    // gesture listener. The first call selects and lights the cell; the second moves the selected
    // corps and ends the selection.
    grid->SelectSelfFormationByIndex(3);
    EXPECT_EQ(grid->selectedCorps(), corps);
    EXPECT_TRUE(Cell(3).Halo->active_self());
    grid->SelectSelfFormationByIndex(10);
    EXPECT_EQ(Cell(10).Corps, corps);
    EXPECT_EQ(grid->selectedCorps(), nullptr);
    // An index beyond 15 raises an error instead of being ignored.
    EXPECT_THROW(grid->SelectSelfFormationByIndex(16), eng::Exception);
}

TEST_F(FormationGridTest, ClearingUnhooksTheGesturesAndEmptiesTheGrid) {
    Enter();
    CameraReady();
    auto corps = Placed(10000100, 3);
    const auto cellsBefore = field->FormationPanel->transform().child_count();
    // Fifteen cells for each of the two sides, all under the one panel.
    EXPECT_EQ(cellsBefore, 30);
    grid->Clear();
    // The cells leave the panel with the next frame, so the child count is read after it.
    Frames(1);
    EXPECT_TRUE(grid->isClear);
    EXPECT_FALSE(grid->gesturesRegistered());
    EXPECT_TRUE(grid->LeftGrids().empty());
    EXPECT_EQ(field->FormationPanel->transform().child_count(), 0);
    // The places of cells 3 and 8 are written out, because Over() with an index would look them up
    // in the grid that was just emptied. The corps keeps its index 3, as no listener is left to
    // hear the drag.
    gestures->Drag(Over(eng::Vec3{0, 0.5f, -85}), Over(eng::Vec3{0, 0.5f, -120}));
    EXPECT_EQ(corps->model->FormIndex, 3);
}

}  // namespace
}  // namespace formation_testing
