// Tutorial step records: a t_beginner_guidance row read into its fields (the
// flags, the finger rule by part count, the cells read only with a dialog,
// a malformed row), and the trigger rules in the order they decide.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "flow/core/FlowManager.h"
#include "flow/core/FlowVariables.h"
#include "framework/HotGameObjectExt.h"
#include "services/guidance/GuidanceConfigData.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tests/support/config_db.h"
#include "tests/support/current_map.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/guidance_rows.h"
#include "tests/support/ui_root.h"
#include "tilemap/TileGrid.h"
#include "tilemap/TileUnitItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/Dialogs.h"

namespace {

using testing_support::Cells;
using testing_support::MakeRow;
using testing_support::WithCells;

using guidance_rows::Row;

// Builds a full stock row with `changes` laid over it, so a test names just the cells it cares
// about. A refused row comes back as null, which is why the tests assert on the pointer before
// they read a field.
std::shared_ptr<GuidanceConfigData> Parsed(const Cells& changes) { return GuidanceConfigData::Parse(MakeRow(Row(changes))); }

class GuidanceConfigDataTest : public testing_support::EngineTest {};

TEST_F(GuidanceConfigDataTest, TheFingerFollowsItsPartCount) {
    struct Case {
        std::string cell;
        bool shown, right, given;
        eng::Vec2 pos, second;
    };
    // One part is a side flag: "1" is the right, while "0" and even "x" show the finger but not on
    // the right. Two or more parts are a position. "0.5,0.5,10" still leaves the second position
    // at zero, and four parts, "0.5,0.5,100,440", fill it with (100, 440).
    const std::vector<Case> cases = {
        {"", false, false, false, {}, {}},
        {"1", true, true, false, {}, {}},
        {"0", true, false, false, {}, {}},
        {"x", true, false, false, {}, {}},
        {"0.5,0.5", true, false, true, {0.5f, 0.5f}, {}},
        {"0.5,0.5,10", true, false, true, {0.5f, 0.5f}, {}},
        {"0.5,0.5,100,440", true, false, true, {0.5f, 0.5f}, {100, 440}},
    };
    for (const Case& c : cases) {
        auto step = Parsed({{"showFinger", c.cell}});
        // An assertion rather than an expectation, because the reads below would go through a null
        // pointer if the row were refused.
        ASSERT_TRUE(step) << c.cell;
        EXPECT_EQ(step->NeedShowFinger(), c.shown) << c.cell;
        EXPECT_EQ(step->ShowFingerOnRight(), c.right) << c.cell;
        EXPECT_EQ(step->ShowFingerInGivenPos(), c.given) << c.cell;
        EXPECT_EQ(step->FingerPos(), c.pos) << c.cell;
        EXPECT_EQ(step->NewFingerPos(), c.second) << c.cell;
    }
}

TEST_F(GuidanceConfigDataTest, FieldsAndFlagsReadAsTheTableSays) {
    // The same record is changed by the setters at the end of the test, so the checks of what the
    // stock row holds have to come first.
    auto plain = Parsed({});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Id(), 14);
    EXPECT_EQ(plain->ModuleId(), 1);
    EXPECT_EQ(plain->StepSequence(), 3);
    EXPECT_FALSE(plain->NeedShowArrow());
    EXPECT_EQ(plain->HighlightSpotSize(), (eng::Vec2{0, 0}));
    EXPECT_EQ(plain->TriggerSceneCommand(), "HeadBanner");

    // No dialog text: the dialog's other cells stay unread, even when filled.
    auto silent = Parsed({{"talkerHeadImg", "zhangfei"}, {"dialogPos", "0.25,0.7,1"}, {"dialogTitleStr", "张飞"}});
    ASSERT_TRUE(silent);
    EXPECT_FALSE(silent->NeedShowDialog());
    EXPECT_EQ(silent->TalkerHeadImg(), "");
    EXPECT_EQ(silent->DialogPos(), (eng::Vec2{0, 0}));
    EXPECT_FALSE(silent->DialogLeft());
    EXPECT_EQ(silent->DialogTitleStr(), "");

    // The third part of dialogPos is the side: "0.25,0.7,1" gives the position (0.25, 0.7) and
    // left, and the same position ending in 0, further down, gives not left.
    auto talk = Parsed({{"dialogContentStr", "跟我来"}, {"talkerHeadImg", "zhangfei"}, {"dialogPos", "0.25,0.7,1"},
                        {"dialogTitleStr", "张飞"}});
    ASSERT_TRUE(talk);
    EXPECT_TRUE(talk->NeedShowDialog());
    EXPECT_EQ(talk->DialogContentStr(), "跟我来");
    EXPECT_EQ(talk->TalkerHeadImg(), "zhangfei");
    EXPECT_EQ(talk->DialogPos(), (eng::Vec2{0.25f, 0.7f}));
    EXPECT_TRUE(talk->DialogLeft());
    EXPECT_EQ(talk->DialogTitleStr(), "张飞");
    auto right = Parsed({{"dialogContentStr", "好"}, {"dialogPos", "0.25,0.7,0"}});
    ASSERT_TRUE(right);
    EXPECT_FALSE(right->DialogLeft());

    // The type cell is read as a name or as its number, so "FunctionUnlockItem" and "5" give the
    // same type. The longDialogId is filled on purpose here and must still come back empty.
    for (const std::string type : {"FunctionUnlockItem", "5"}) {
        auto step = Parsed({{"highlightContentType", type}, {"longDialogId", "9"}});
        ASSERT_TRUE(step) << type;
        EXPECT_EQ(step->HighlightContentType(), HighLightContentType::FunctionUnlockItem) << type;
        EXPECT_EQ(step->LongDialogId(), "") << "read only for a long dialog";
    }
    auto longDialog = Parsed({{"highlightContentType", "LongDialog"}, {"longDialogId", "9"}});
    ASSERT_TRUE(longDialog);
    EXPECT_EQ(longDialog->LongDialogId(), "9");
    // A number outside the enumeration is kept for the factory to refuse.
    auto unknown = Parsed({{"highlightContentType", "42"}});
    ASSERT_TRUE(unknown);
    // Compared as a number because 42 has no enumerator to compare with.
    EXPECT_EQ(static_cast<int>(unknown->HighlightContentType()), 42);

    // arrowPos packs three parts, x, y and the rotation: "0.5,0.6,45" is the position (0.5, 0.6)
    // turned by 45. A filled cell is also what makes NeedShowArrow true.
    auto arrow = Parsed({{"arrowPos", "0.5,0.6,45"}, {"highlightSpotSize", "200,120"}});
    ASSERT_TRUE(arrow);
    EXPECT_TRUE(arrow->NeedShowArrow());
    EXPECT_EQ(arrow->ArrowPos(), (eng::Vec2{0.5f, 0.6f}));
    EXPECT_FLOAT_EQ(arrow->ArrowRotationZ(), 45);
    EXPECT_EQ(arrow->HighlightSpotSize(), (eng::Vec2{200, 120}));

    struct Flags {
        std::string cell;
        bool set;
    };
    // A flag is set by the exact text "1". " 1" is not trimmed and "1,17" is not split, so both
    // read as unset, and neither makes the row malformed. Three flag columns get the same cell to
    // show they share the rule.
    for (const Flags& f : std::vector<Flags>{{"1", true}, {"0", false}, {"", false}, {"1,17", false}, {" 1", false}}) {
        auto step = Parsed({{"triggerByFunctionUnlock", f.cell}, {"triggerByLastOne", f.cell}, {"isDisable", f.cell}});
        ASSERT_TRUE(step) << f.cell;
        EXPECT_EQ(step->TriggerByFunctionUnlock(), f.set) << f.cell;
        EXPECT_EQ(step->TriggerByLastOne(), f.set) << f.cell;
        EXPECT_EQ(step->IsDisable(), f.set) << f.cell;
    }

    // The finger setters change the shared record.
    plain->ShowFingerInGivenPos(true);
    // The accessors are overloaded: with an argument they write, without one they read back the
    // same field.
    plain->FingerPos({0.1f, 0.2f});
    plain->NewFingerPos({3, 4});
    EXPECT_TRUE(plain->ShowFingerInGivenPos());
    EXPECT_EQ(plain->FingerPos(), (eng::Vec2{0.1f, 0.2f}));
    EXPECT_EQ(plain->NewFingerPos(), (eng::Vec2{3, 4}));
}

TEST_F(GuidanceConfigDataTest, AMalformedRowIsLoggedWithItsIdAndColumnAndGivesNone) {
    struct Case {
        Cells changes;
        std::string column;
    };
    // Each row spoils one column, by text where a number is due or by too few parts. The dialogPos
    // case also fills dialogContentStr, since without dialog text the short position would never
    // be read. A type name that is unknown, "Nothing", is refused, although an unknown number such
    // as 42 is kept.
    const std::vector<Case> cases = {
        {{{"stepSequence", "x"}}, "stepSequence"},
        {{{"dialogContentStr", "好"}, {"dialogPos", "0.5,0.5"}}, "dialogPos"},
        {{{"arrowPos", "0.5,0.6"}}, "arrowPos"},
        {{{"arrowPos", "0.5,up,45"}}, "arrowPos"},
        {{{"highlightContentType", "Nothing"}}, "highlightContentType"},
        {{{"highlightSpotSize", "200"}}, "highlightSpotSize"},
        {{{"showFinger", "0.5,left"}}, "showFinger"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so an error logged by an earlier row cannot satisfy the checks
        // below.
        log->clear();
        EXPECT_EQ(Parsed(c.changes), nullptr) << c.column;
        // 14 is the stock row's id. The message has to carry it together with the column, so that
        // the bad cell can be found in the table.
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "id为14")) << c.column;
        EXPECT_TRUE(log->has(eng::LogLevel::Error, c.column)) << c.column;
    }
}

// Gives the trigger rules what they consult besides the step itself: the manager's records, a map
// dialog with units, and two maps, 101 and 102, that can be made the current one.
class GuidanceTriggerTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The map files are in the store before the resources index it.
        const auto store = device_root / "Resources";
        // Both maps are a single cell without terrain or units. The rules under test compare the
        // map's id, so nothing else in the file matters.
        for (const std::string id : {"101", "102"})
            testing_support::award_templates::WriteFile(
                store / (std::string(TilemapModule::ROOT_PATH) + id + ".json"),
                R"({"map":{"id":")" + id + R"(","row":1,"col":1},"terrains":"","units":[]})");
        ui = testing_support::StartUiRoot(store);
        // t_adv_map_info ties each map id to its file through mapPath, here the same text as the
        // id. The language table has its columns but no rows.
        testing_support::OpenConfigDb(device_root / "config.db",
                                      {testing_support::ConfigTable{"t_adv_map_info",
                                                                    {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                                                    {{"101", "g1", "101", "", ""}, {"102", "g1", "102", "", ""}}},
                                       testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}}});
    }
    // The dialog and the record dictionary are reached through statics and would carry over into
    // the next test, so they are emptied before the engine goes down.
    void TearDown() override {
        Dialogs::SetTilemapDialog(nullptr);
        GuidanceSystemManager::Instance().GuidanceRecordDic.clear();
        EngineTest::TearDown();
    }
    // Uses EXPECT_TRUE because a gtest ASSERT can stand only in a function that returns void. On a
    // refused row the caller therefore still gets the null pointer.
    static std::shared_ptr<GuidanceConfigData> Step(const Cells& changes) {
        auto step = Parsed(changes);
        EXPECT_TRUE(step);
        return step;
    }
    // The shared map dialog with a unit on tile 12 when `unit`; its sprite
    // exists when `sprite` and is active when `active`.
    void MapWith(bool unit, bool sprite, bool active) {
        // Builds a new dialog on each call and puts it in place of the last one, so units from an
        // earlier case are not seen. Without a unit it stops after that, leaving a dialog with an
        // empty unit list.
        auto go = eng::SceneObject::create("TilemapDialog");
        go->add<eng::LayoutRect>();
        dialog = HotGameObjectExt::AddHotComponent<TilemapDialog>(*go);
        Dialogs::SetTilemapDialog(dialog);
        if (!unit) return;
        auto unitGo = eng::SceneObject::create("unit");
        unitGo->add<eng::LayoutRect>();
        auto view = HotGameObjectExt::AddHotComponent<TileUnitItem>(*unitGo);
        // The view takes its id from the unit bound to it. 12 is the id that the steps name in
        // triggerParam.
        view->BindTileUnit(TileUnit::Create(12));
        dialog->units.push_back(Hot<TileUnitItem>(view));
        // A unit view comes with its sprite.
        ASSERT_NE(view->tmSprite(), nullptr);
        if (!sprite) {
            // The destroy takes effect with the next frame, so a step has to pass before the
            // sprite reads as null. The assertion after it makes sure the "no sprite" case really
            // has none.
            eng::destroy(*view->tmSprite());
            step();
            ASSERT_EQ(view->tmSprite(), nullptr);
        }
        // The active state is set on the unit's object, so a unit can have a sprite that exists
        // and still count as not visible.
        unitGo->set_active(active);
    }
    testing_support::UiRootScene ui;
    std::shared_ptr<TilemapDialog> dialog;
};

TEST_F(GuidanceTriggerTest, AnUnlockStepWaitsForEveryForcedModuleBeforeAnyOtherRule) {
    auto unlock = Step({{"triggerByFunctionUnlock", "1"}, {"triggerSceneCommand", "FunctionUnlock"}});
    auto& guidance = GuidanceSystemManager::Instance();
    // Module 3 now holds a step without the unlock flag, which makes it a forced module. That
    // alone refuses the unlock step, although the command matches.
    guidance.GuidanceRecordDic[3] = {Step({})};
    EXPECT_FALSE(unlock->CanTrigger("FunctionUnlock"));
    // Unlock modules and empty modules do not hold it back.
    guidance.GuidanceRecordDic[3] = {unlock};
    guidance.GuidanceRecordDic[4] = {};
    EXPECT_TRUE(unlock->CanTrigger("FunctionUnlock"));
    // With no forced module left the usual command match decides, so a foreign command is still
    // refused.
    EXPECT_FALSE(unlock->CanTrigger("HeadBanner"));
}

TEST_F(GuidanceTriggerTest, AFlowCompleteStepReadsItsVariableOnAnyCommand) {
    // triggerParam is a variable's name and the value it must have. v1 has not been set in this
    // test and reads as 0, so "v1,0" holds from the start, whatever command is asked, even an
    // empty one.
    auto zero = Step({{"triggerSceneCommand", "FlowComplete"}, {"triggerParam", "v1,0"}});
    for (const std::string command : {"FlowComplete", "HeadBanner", ""}) EXPECT_TRUE(zero->CanTrigger(command)) << command;
    auto three = Step({{"triggerSceneCommand", "FlowComplete"}, {"triggerParam", "v2,3"}});
    EXPECT_FALSE(three->CanTrigger("FlowComplete"));
    // Setting v2 to 3 meets "v2,3", and the step then triggers on a command that is not its own.
    // The reverse follows with v1: once it is 2, the step's own command no longer helps.
    FlowManager::GetValue("v2")->Set(3);
    EXPECT_TRUE(three->CanTrigger("HeadBanner"));
    FlowManager::GetValue("v1")->Set(2);
    EXPECT_FALSE(zero->CanTrigger("FlowComplete"));
}

TEST_F(GuidanceTriggerTest, AMapItemIsVisibleStepNeedsItsItemsActiveSprite) {
    struct Case {
        bool unit, sprite, active, expected;
        const char* what;
    };
    // Just the last row can trigger. The second asks for an active unit without a sprite, so that
    // the missing sprite alone is what refuses it.
    for (const Case& c : std::vector<Case>{{false, false, false, false, "no item"},
                                           {true, false, true, false, "no sprite"},
                                           {true, true, false, false, "inactive sprite"},
                                           {true, true, true, true, "active sprite"}}) {
        MapWith(c.unit, c.sprite, c.active);
        // The parameter "12" is the id of the unit that MapWith binds, so the step looks for
        // exactly that item.
        auto step = Step({{"triggerSceneCommand", "MapItemIsVisible"}, {"triggerParam", "12"}});
        EXPECT_EQ(step->CanTrigger("MapItemIsVisible"), c.expected) << c.what;
        EXPECT_FALSE(step->CanTrigger("HeadBanner")) << c.what << ": only on its own command";
    }
}

TEST_F(GuidanceTriggerTest, CommandsMatchOneByOneAndAMapItemStepAlsoItsMap) {
    // The command cell is a list split at semicolons. "A" and "B" each match, but the unsplit text
    // "A;B" matches neither entry, and an empty command matches none.
    auto either = Step({{"triggerSceneCommand", "A;B"}});
    EXPECT_TRUE(either->CanTrigger("A"));
    EXPECT_TRUE(either->CanTrigger("B"));
    EXPECT_FALSE(either->CanTrigger("A;B"));
    EXPECT_FALSE(either->CanTrigger(""));

    // The middle part of "1;101;5" is the map. The same command is refused without a map, accepted
    // on 101 and refused on 102, and on 101 a command that differs from the step's own is refused
    // too.
    auto onMap = Step({{"highlightContentType", "MapItem"}, {"hightlightContent", "1;101;5"}, {"triggerSceneCommand", "ArriveMapItem"}});
    testing_support::HoldCurrentMap(device_root / "Resources", std::nullopt);
    EXPECT_FALSE(onMap->CanTrigger("ArriveMapItem")) << "no map shown";
    testing_support::HoldCurrentMap(device_root / "Resources", "101");
    EXPECT_TRUE(onMap->CanTrigger("ArriveMapItem"));
    EXPECT_FALSE(onMap->CanTrigger("JumpToMapItem"));
    testing_support::HoldCurrentMap(device_root / "Resources", "102");
    EXPECT_FALSE(onMap->CanTrigger("ArriveMapItem"));
}

}  // namespace
