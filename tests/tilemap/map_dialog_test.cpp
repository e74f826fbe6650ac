// The map host dialog over a built map: its directory of unit views, teleport
// targets, the revealed tiles and their report, and camera jumps to a unit.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/CallRecord.h"
#include "tests/flow/flow_runner_fixture.h"
#include "tilemap/TilemapDialog.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertWidgets.h"
#include "ui/core/UIEventDef.h"
#include "ui/core/UIRoot.h"
#include "tests/support/announced_points.h"

namespace flow_testing {
namespace {

// Checks the map dialog's lookups, listeners, target parsing, fog reports and camera jumps on the
// map that the base fixture sets up. Add pushes views straight into the dialog's directory, so the
// order of the Add calls is the order that the first-match lookups see. The units' flows read
// their condition through a pointer to a bool owned by the fixture, so a test can turn them off by
// changing that flag and refreshing the views.
class MapDialogTest : public FlowRunnerTest {
protected:
    void SetUp() override {
        FlowRunnerTest::SetUp();
        // Units with item ids: tags without built-in flows.
        testing_support::OpenConfigDb(
            device_root / "config-units.db",
            {testing_support::ConfigTable{"t_adv_map_info",
                                          {"id", "GroupId", "mapPath", "catNum", "museumNum"},
                                          {{"1001", "g1", "test/map1001", "", ""}}},
             testing_support::ConfigTable{"t_language_map", {"id", "desc"}, {}},
             testing_support::ConfigTable{"t_map_item_info", {"id", "sortId", "mapId"}, {}}});
        auto go = eng::SceneObject::create("TilemapDialog");
        go->add<eng::LayoutRect>();
        dialog = HotGameObjectExt::AddHotComponent<TilemapDialog>(*go);
    }
    // A unit with item id `tag` on `tile`, its one Click flow holding while `holds`.
    std::shared_ptr<TileUnitItem> Add(int tile, const std::string& uid, const std::string& tag, const bool* holds) {
        auto flow = MakeFlow({Probe(uid)});
        flow->name = uid;
        // The lambda copies the pointer, not the bool, so the flow sees later changes of the flag.
        // The flag must therefore outlive the flow.
        flow->condition([holds] { return *holds; });
        auto view = View({flow}, tile, uid);
        view->data()->tag(tag);
        dialog->units.push_back(Hot<TileUnitItem>(view));
        return view;
    }
    // The result of Sent() is dropped; it is called for its effect before the peer's requests are
    // read. The list keeps the order of sending, which the fog test relies on when it indexes it.
    std::vector<eng::Json> FowReports() {
        Sent();
        return peer.requests_for(cmd::update_fow_info::kCommand);
    }
    // Without an AlertLoading instance the list is empty, so a test may ask before a mask was ever
    // shown.
    static std::vector<std::string> OpenMasks() {
        AlertLoading* mask = AlertLoading::Instance();
        return mask ? mask->OpenIds() : std::vector<std::string>{};
    }

    std::shared_ptr<TilemapDialog> dialog;
    bool on = true;
};

TEST_F(MapDialogTest, LookupsTakeTheFirstMatchAndCheckAllUnitsRefreshesEveryView) {
    auto oldman = Add(45, "u-1", "oldman", &on);
    auto well = Add(46, "u-2", "well", &on);
    auto twin = Add(47, "u-3", "oldman", &on);
    EXPECT_EQ(dialog->Find("u-2"), well);
    EXPECT_EQ(dialog->Find("u-9"), nullptr);
    // Tiles 45 and 47 both carry the tag "oldman"; the one added first wins, so 45 comes back.
    EXPECT_EQ(dialog->GetMapItemByItemId("oldman"), oldman);
    EXPECT_EQ(dialog->GetMapItemByTileId(47), twin);
    EXPECT_EQ(dialog->FindAll([](TileUnitItem& v) { return v.ItemId() == "oldman"; }),
              (std::vector<std::shared_ptr<TileUnitItem>>{oldman, twin}));

    // All three flows point at this flag, so one assignment makes every condition fail; the
    // refresh then has to notice it.
    on = false;
    dialog->CheckAllUnits();
    for (const auto& view : {oldman, well, twin}) {
        EXPECT_EQ(view->current(), nullptr);
        // With no flow holding, the object is renamed after its tile, such as "45-Empty".
        EXPECT_EQ(view->gameObject->name(), std::to_string(view->location()) + "-Empty");
    }
}

TEST_F(MapDialogTest, EveryItemChangedListenerHearsARebuiltUnitUntilItIsRemoved) {
    // The units below are built with View and not put in the directory, so they can reach the
    // listeners only through this registered dialog.
    Dialogs::SetTilemapDialog(dialog);
    int first = 0, second = 0;
    // The handler is kept in a variable because RemoveListener below needs the same one that was
    // added.
    TilemapDialog::VoidEvent::Handler a = [&] { ++first; };
    dialog->onItemChanged.AddListener(a);
    dialog->onItemChanged.AddListener([&] { ++second; });
    View({MakeFlow({Probe("a")})}, 45, "u-1");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "a second listener overwrites nothing";
    dialog->onItemChanged.RemoveListener(a);
    View({MakeFlow({Probe("b")})}, 46, "u-2");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // The registration is static and would outlast this test, so it is taken back here.
    Dialogs::SetTilemapDialog(nullptr);
}

TEST_F(MapDialogTest, TeleportTargetsResolveToTilesAndBadOnesToNothing) {
    Add(45, "u-1", "oldman", &on);
    struct Case {
        const char* target;
        std::optional<int> tile;
    };
    // A pair is row_column on a map ten tiles wide: "3_5" gives 3 * 10 + 5 = 35 and "7_9" gives
    // 79. A tag gives its unit's tile, and a plain number needs no unit on it, as 47 shows. The
    // number 80 is one past the last tile, and "4 " fails because the whole text has to be a
    // number.
    const Case cases[] = {
        {"3_5", 35}, {"oldman", 45}, {"47", 47}, {"0_0", 0}, {"7_9", 79},
        {"", std::nullopt}, {"x_y", std::nullopt}, {"abc", std::nullopt}, {"9_99", std::nullopt},
        {"3_", std::nullopt}, {"80", std::nullopt}, {"-1", std::nullopt}, {"4 ", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // Cleared for each case, so a warning from an earlier target can't count for this one.
        log->clear();
        EXPECT_EQ(dialog->ResolveTeleportTarget(c.target), c.tile);
        const bool warned = log->count(eng::LogLevel::Warning, "teleport target") > 0;
        // A target that fails is warned about, except the empty one, which quietly gives nothing:
        // "abc" warns, "" and "47" do not.
        EXPECT_EQ(warned, !c.tile && *c.target != '\0');
    }
}

TEST_F(MapDialogTest, TheFogReportSendsTheWholeRevealedSetInOrder) {
    log->clear();
    // Of the four ids two remain: 999 has no tile and the second 11 is a duplicate.
    dialog->LoadFow(false, {11, 12, 999, 11});
    EXPECT_EQ(log->count(eng::LogLevel::Warning, "999"), 1) << "an id with no tile is skipped";
    ASSERT_EQ(dialog->fowMap.size(), 2u);
    EXPECT_EQ(dialog->fowMap[0]->id(), 11);
    EXPECT_EQ(dialog->fowMap[1]->id(), 12);

    // An update without new tiles still sends a report, and it holds the full set "11,12" rather
    // than an empty change.
    dialog->UpdateFOW({});
    // Only 21 is new here; 11 is already revealed and the null entry is passed over.
    dialog->UpdateFOW({grid.tiles[21], grid.tiles[11], nullptr});
    const auto sent = FowReports();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["data"], (eng::Json{{"mapId", "1001"}, {"tiles", "11,12"}}));
    EXPECT_EQ(sent[1]["data"], (eng::Json{{"mapId", "1001"}, {"tiles", "11,12,21"}}));
}

TEST_F(MapDialogTest, ACameraJumpHoldsAMaskUntilItsMoveEndsOrAnotherTakesOver) {
    testing_support::AnnouncedPoints points;
    auto cameraObject = eng::SceneObject::create("MapCamera");
    testing_support::AddMapCamera(*cameraObject);
    // The cast reaches BoundCameraPos on the implementation; the camera must have been added above
    // for this to be non-null.
    auto* camera = dynamic_cast<ZRTMCameraImpl*>(ZRTileMapEngine::camera());
    ASSERT_NE(camera, nullptr);
    auto near = Add(12, "u-1", "oldman", &on);
    auto far = Add(67, "u-2", "well", &on);

    dialog->CameraMoveToUnit("u-9");
    EXPECT_TRUE(OpenMasks().empty()) << "an unknown uid opens no mask";

    // Through the UI event, as the mission footer jumps.
    UIRoot::events().GetEvent<UI_EVENT_DEF::TILEMAP_ON_CAMERA_MOVE_TO_UNIT>().Call("u-1");
    EXPECT_EQ(OpenMasks().size(), 1u);
    dialog->CameraMoveToUnit("u-2");
    EXPECT_EQ(OpenMasks().size(), 1u) << "the interrupted move's mask is closed";
    const eng::Vec3 goal = far->tmSprite()->mapPosition();
    // The loop ends when the mask closes, and after 225 steps at the latest, so a jump that never
    // finishes fails the next check instead of hanging.
    for (int frame = 0; frame < 45 * 5 && !OpenMasks().empty(); ++frame) step();
    ASSERT_TRUE(OpenMasks().empty());
    // Compared with the bounded goal, since the camera may not be able to centre on a unit near
    // the map's edge.
    EXPECT_NEAR(camera->mapPosition().x, camera->BoundCameraPos(goal).x, 1e-3);
    EXPECT_EQ(points.last(), "JumpToMapItem");
    (void)near;

    // A move cut short by hiding the dialog leaves no mask behind.
    dialog->CameraMoveToUnit("u-1");
    EXPECT_EQ(OpenMasks().size(), 1u);
    // No step follows, so the mask has to close within this call.
    dialog->gameObject->set_active(false);
    EXPECT_TRUE(OpenMasks().empty());
}

}  // namespace
}  // namespace flow_testing
