// The endless cave's view against the real game server: the entry and its
// campsite rule, the HUD, the bomb counter, the rows the tile flow stacks
// show, the developer gates, and a view destroyed without leaving.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/random.h"
#include "flow/core/FlowBaseItem.h"
#include "flow/core/FlowManager.h"
#include "flow/core/commands.h"
#include "flow/MultiOptionsDialog.h"
#include "modes/endless_cave/EndlessCaveAwardBookDialog.h"
#include "modes/endless_cave/EndlessCaveBattleDialog.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "ui/bindings/generated/AllBindings.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/UIButton.h"
#include "framework/ReflectFactory.h"
#include "modes/endless_cave/EndlessCaveSceneCtrl.h"
#include "player/ResourceModule.h"
#include "tests/modes/adventure_fixture.h"
#include "tests/modes/endless_cave/cave_fixture.h"
#include "tests/support/cave_templates.h"
#include "player/ResourceSystem.h"
#include "tests/support/adv_battle_templates.h"
#include "tests/support/alert_box.h"
#include "tests/support/award_dialog_templates.h"
#include "tests/support/card_screen_templates.h"
#include "tests/support/cave_campsite.h"
#include "tests/support/choice_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/map_file_builder.h"
#include "tilemap/TileUnitItem.h"
#include "tests/support/dev_options.h"
#include "ui/effects/ParticleEffectPlayCtrl.h"
#include "ui/events/InputForwarders.h"
#include "engine/ui/canvas.h"
#include "engine/ui_events.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "app/Startup.h"
#include "modes/endless_cave/EndlessCaveRevivePlayerDialog.h"
#include "presentation/ScreenEffects.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "tilemap/engine/ZRTMSpriteLayer.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/bindings/generated/EndlessCave.h"

namespace {

using adventure_testing::Rule;
namespace tpl = testing_support::award_templates;
namespace cave_cmd = endless_cave_commands;
namespace flow_cmd = flow_commands;
using cave_testing::Block;
using cave_testing::Reply;
using cave_testing::Tile;
using cave_testing::Tiles;
using testing_support::ConfigTable;

// Stands for a view the cave is entered from that is neither the post hub nor the map.
#define CAVE_STAND_VIEW(Name, Cmd)                                                           \
    class Name : public UIView {                                                             \
        ZR_CLASS(Name, UIView, "CaveSceneTest." #Name)                                       \
                                                                                             \
    public:                                                                                  \
        static constexpr const char* Command = Cmd;                                          \
    };                                                                                       \
    void Name::RegisterMembers(eng::rt::ClassBuilder<Name>& c) { c.static_field("Command", &Name::Command); }
// The macro writes both the class and its RegisterMembers, whose static Command field is how the
// tests name this view. Cases forward here between two entries, so that each entry starts from
// outside the cave and the cave view is built again. Command must stay equal to the
// "CaveTestOther" literals in the tests, because they compare UIRoot::model()->cmd with that text.
CAVE_STAND_VIEW(OtherStand, "CaveTestOther")
#undef CAVE_STAND_VIEW

class CaveSceneTest : public adventure_testing::AdventureViewTest {
protected:
    // The base SetUp comes first because device_root, peer and log, used from here on, are the
    // adventure fixture's. After it the order is templates and maps on disk, then the config
    // database, then the module and view classes, then the server's replies. FlowManager's Startup
    // comes last, once the flow commands have an answer.
    void SetUp() override {
        AdventureViewTest::SetUp();
        const auto store = device_root / "Resources";
        testing_support::cave_campsite::WriteScene(store);
        testing_support::WriteFlowTemplates(store);
        // The revive dialog opens over a blur mask.
        testing_support::WriteMaskTemplate(store);
        // The choice battles and the boss open a MultiOptionsDialog, which Choose() steps through,
        // so its templates have to be on disk in this fixture too.
        testing_support::WriteChoiceTemplates(store);
        // The floor map: the spawner on 0, the nine floor tiles 1..9 (a 3 × 3
        // grid in the floor's own order) and the box on 12.
        testing_support::MapFileBuilder floor("301", 4, 4);
        floor.Spawner(0);
        for (int tile = 1; tile <= 9; ++tile) floor.Bare("7000100", tile);
        floor.Bare("7000011", 12);
        // The boss, the ladder and the entrance stand outside the nine floor tiles, on 11, 13 and
        // 14. The floor item tests look the units up by these numbers, and
        // EndlessCaveBattleDialog's tileId is checked against "11", so moving an item here means
        // changing those tests.
        floor.Bare(EndlessCaveSceneCtrl::kBossItem, 11);
        floor.Bare("7000001", 13);
        floor.Bare("7000002", 14);
        floor.Write(store, "cave/map301");
        // The campsite uses the same ladder and entrance items as the dig floor but on other
        // tiles: ladder 1, entrance 2, book 3. Tile 1 is therefore a ladder on map 300 and a rock
        // on map 301, and a test has to know which map it is on before it reads Shown(1).
        testing_support::MapFileBuilder camp("300", 4, 4);
        camp.Spawner(0);
        camp.Bare("7000001", 1);
        camp.Bare("7000002", 2);
        camp.Bare(EndlessCaveSceneCtrl::kBookItem, 3);
        camp.Write(store, "cave/map300");

        // Collects the cave fixture's tables except t_map_item_info and t_config, whose contents
        // this SetUp chooses itself. In the rows below, "mark" is the text the tests later read
        // back through Shown(), and sortId tells apart the looks of one item: box item 7000011 is
        // "box", "box-open" or "box-ready" for sortId 1, 2 or 3.
        std::vector<ConfigTable> tables;
        for (ConfigTable& t : cave.Tables())
            if (t.name != "t_map_item_info" && t.name != "t_config") tables.push_back(std::move(t));
        // Each row's picture an image, so the fades and numbers have one to work on.
        tables.push_back(ConfigTable::FromCells(
            "t_map_item_info",
            {{{"id", "7000100"}, {"sortId", "1"}, {"mark", "clump"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "7000010"}, {"sortId", "1"}, {"mark", "mine"}, {"path", "cave/mine"}, {"mapId", ""}},
             {{"id", "7000010"}, {"sortId", "2"}, {"mark", "mine-off"}, {"path", "cave/mine"}, {"mapId", ""}},
             {{"id", "7000007"}, {"sortId", "1"}, {"mark", "number"}, {"path", "cave/number"}, {"mapId", ""}},
             {{"id", "7000011"}, {"sortId", "1"}, {"mark", "box"}, {"path", "cave/box"}, {"mapId", ""}},
             {{"id", "7000012"}, {"sortId", "1"}, {"mark", "missile"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "ic1"}, {"sortId", "1"}, {"mark", "battle"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "7000011"}, {"sortId", "2"}, {"mark", "box-open"}, {"path", "cave/box"}, {"mapId", ""}},
             {{"id", "7000011"}, {"sortId", "3"}, {"mark", "box-ready"}, {"path", "cave/box"}, {"mapId", ""}},
             {{"id", "7000001"}, {"sortId", "1"}, {"mark", "ladder"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "7000002"}, {"sortId", "1"}, {"mark", "entrance"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "7000002"}, {"sortId", "2"}, {"mark", "entrance-sealed"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "7000013"}, {"sortId", "1"}, {"mark", "book"}, {"path", "cave/rock"}, {"mapId", ""}},
             {{"id", "iB5"}, {"sortId", "1"}, {"mark", "boss"}, {"path", "cave/rock"}, {"mapId", ""}}}));
        // The Image on each node is what PictureOn() returns. A picture without one would make the
        // blink, the number sprite and the restored alpha impossible to check, since PictureOn()
        // would give null.
        for (const char* picture : {"rock", "mine", "number"})
            tpl::WriteTemplate(store, std::string("BuildOut/Maps/Sprites/cave/") + picture + ".prefab",
                               tpl::Node(picture, {tpl::Rect(64, 64), tpl::Type("Image")}));
        // The box has a prefab of its own because RefreshAwardBoxTips writes into a child called
        // "Text_tips", which the plain pictures do not have.
        tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/cave/box.prefab",
                           tpl::Node("box", {tpl::Rect(64, 64), tpl::Type("Image")}, {tpl::Label("Text_tips")}));
        // The second part of each pair is the name of the prefab's root node, and that is what
        // EffectOn(), GroundChild() and the "huoyao" lookup search for. Renaming a node here makes
        // those lookups return null, which the tests that expect no effect would take as a pass.
        for (const auto& [path, name] : std::vector<std::pair<std::string, const char*>>{
                 {EndlessCaveSceneCtrl::kDigEffect, "dig"},
                 {EndlessCaveSceneCtrl::kMineEffect, "blast"},
                 {EndlessCaveSceneCtrl::kDeathEffect, "death"},
                 {EndlessCaveSceneCtrl::kMissileEffect, "missile"},
                 {EndlessCaveSceneCtrl::kBombEffect, "huoyao"}})
            tpl::WriteTemplate(store, path, tpl::Node(name, {tpl::Rect(10, 10)}));
        tpl::WriteFile(store / "BuildOut/SpriteAtlas/EndlessCave.spriteatlas", R"({"any_name": true})");
        // Three is the number of targets a missile asks for. With two covered and six dug tiles
        // beside it the missile test therefore gets three ids, two covered and one dug, while the
        // floor with just two other tiles yields two.
        tables.push_back(testing_support::CommonConfig(
            {{EndlessCaveSceneCtrl::kResurgenceCostKey, "5,2,50"}, {EndlessCaveSceneCtrl::kMissileTargetNumKey, "3"}}));
        // Map 300 is the campsite and 301 the dig floor, the two ids FloorReply chooses between.
        // Map 101 belongs to the Adventure view, from which the first test enters the cave.
        tables.push_back({"t_adv_map_info",
                          {"id", "GroupId", "mapPath", "mapName"},
                          {{"300", "300", "cave/map300", "camp"},
                           {"301", "301", "cave/map301", "floor"},
                           {"101", "101", "adventure/map101", "旧地图"}}});
        // These three tables have columns but no rows, so a query against them finds the table and
        // gets an empty result.
        tables.push_back({"t_language_map", {"id", "desc"}, {}});
        tables.push_back({"t_adv_map_group", {"id", "name", "awardUnlockPrestigeRate", "awardRes"}, {}});
        tables.push_back({"t_territory_info", {"id", "advMapId"}, {}});
        testing_support::OpenConfigDb(device_root / "cave.db", tables);
        // Each text comes back as "L" and its key, so a test can tell which entry was used
        // whatever its wording. Keys with arguments keep their placeholders: 154 gives
        // "L154({0},{1})", and with 2 and 8 filled in the box tip reads "L154(2,8)". A new text
        // with arguments needs a line here, or its arguments will not show in the result.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "151") return std::string("L151({0})");
            if (key == "154" || key == "324") return "L" + key + "({0},{1})";
            return "L" + key;
        });
        UtilResManagerFrame::CreateInstance();
        // The fixture keeps the same module object that it registers under its command, so the
        // tests can set isBackFromBattle before an entry and read the floor, the box and the boss
        // state straight from it afterwards.
        module = std::make_shared<EndlessCaveModule>();
        Modules::Add(EndlessCaveModule::Command, module);
        // Both view classes are registered before the factory is cleared and initialised again, so
        // that Init runs with the two already known.
        eng::rt::register_class<OtherStand>();
        eng::rt::register_class<EndlessCaveSceneCtrl>();
        ReflectFactory::Clear();
        ReflectFactory::Init();
        // The flow commands get an empty object at once, which lets a flow's own server round
        // trips finish in tests that say nothing about them. The number of flow_fail requests is
        // also the tests' measure of failure: a step that ends failed sends one, a step that ends
        // well sends none.
        peer.reply(flow_cmd::flow_start::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(flow_cmd::flow_fail::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(flow_cmd::adv_flow_completed::kCommand, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // Entries 1 to 3 with no boss killed and no award received. An entry to the campsite asks
        // for these records, so campsite tests need an answer even when they are not about the
        // award book; the two tests of a book that does not load replace it.
        eng::Json records = eng::Json::object();
        for (const char* entry : {"1", "2", "3"})
            records[entry] = {{cave_cmd::kIsBossKilled, false}, {cave_cmd::kIsReceived, false}};
        peer.reply(cave_cmd::kGetAwardReceivedRecord, Rule(Rule::Kind::Now, "", eng::Json{{cave_cmd::kRecordDic, records}}));
        // As the login does: flows may begin.
        FlowManager::Instance()->Startup(eng::Json::array());
        // SetUp's own lines are dropped here, so that log checks and Toasts() see just what the
        // test itself caused.
        log->clear();
    }
    void TearDown() override {
        // After a reset in the body the options went with the scene.
        if (!resetInBody) testing_support::DevOptions()->showMainCityTestBtn = false;
        AdventureViewTest::TearDown();
    }
    // To be set by a test that resets the engine in its own body, before that reset. TearDown then
    // leaves DevOptions() alone; otherwise it turns the developer option off, so that a test which
    // switched it on does not leave it on.
    bool resetInBody = false;

    // Builds a full entry reply: the tiles go into a block, the block into a reply, and the map
    // record is added on top. Floor 0 gets map 300, the campsite, and any other number gets map
    // 301, so floors 2, 3, 5 and 7 share one layout and differ in their number and records alone.
    static eng::Json FloorReply(int floor, eng::Json tiles) {
        eng::Json reply = Reply(Block(floor, std::move(tiles)));
        reply[cave_cmd::kMap] = cave_testing::MapRecord(floor == 0 ? "300" : "301");
        return reply;
    }
    // Nine covered plain tiles; `change` rewrites some of them.
    static eng::Json Floor(const std::vector<eng::Json>& change = {}) {
        eng::Json tiles = eng::Json::array();
        // Ids run from 1 to 9 and a change is matched by its tileId. If two changes name the same
        // tile the later one wins, and a change with an id outside 1 to 9 has no effect.
        // Floor({Tile(1, 4)}) is thus a mine on 1 and eight plain covered tiles.
        for (int id = 1; id <= 9; ++id) {
            eng::Json tile = Tile(id);
            for (const eng::Json& c : change)
                if (c["tileId"] == id) tile = c;
            tiles.push_back(tile);
        }
        return tiles;
    }
    // Sets what the server says to the next request for the cave's data. It sends nothing itself,
    // so it has to come before the entry, or before the ladder is used. A later call replaces the
    // earlier answer, which is how one test visits several floors.
    void AnswerFloor(const eng::Json& reply) {
        peer.reply(cave_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Now, "", reply));
    }
    // Null while the current view is some other class, which EnterCave relies on: its wait does
    // not end until the cave has become the current view and loading is over.
    std::shared_ptr<EndlessCaveSceneCtrl> Cave() const {
        return std::dynamic_pointer_cast<EndlessCaveSceneCtrl>(UIRoot::current());
    }
    // Forward from the current view and wait until the cave's floor stands.
    std::shared_ptr<EndlessCaveSceneCtrl> EnterCave() {
        // After the view is current, 1.5 seconds pass in one frame and a frame of zero length
        // follows, so what the entry itself times is behind when a test begins. The wait uses
        // EXPECT because gtest's ASSERT macros need a void function; on a timeout this returns
        // what Cave() gives, so callers assert the result.
        UIRoot::Forward(EndlessCaveSceneCtrl::Command);
        EXPECT_TRUE(Pump([&] { return Cave() && !UIRoot::loading(); }));
        frame(1.5f);
        frame(0.0f);
        return Cave();
    }
    // Goes to another view and waits until it is the current one. Between two cases this is what
    // leaves the cave, so that the next EnterCave builds a new view and sends a new request. The
    // ASSERT inside ends Stand alone and not the test that called it.
    void Stand(const char* command) {
        UIRoot::Forward(command);
        ASSERT_TRUE(Pump([&] { return UIRoot::model() && UIRoot::model()->cmd == command && !UIRoot::loading(); }));
    }
    // Null both when no tilemap dialog is open and when nothing stands on the tile. The unit is
    // looked up afresh on each call, so a test does not keep one that belongs to a floor since
    // replaced.
    static std::shared_ptr<TileUnitItem> UnitOn(int tile) {
        auto map = Dialogs::TilemapDialog();
        return map ? map->GetMapItemByTileId(tile) : nullptr;
    }
    // The shown flow's name, or its image when it has none; "" with none.
    static std::string Shown(int tile) {
        // Follows the unit to its current runner and on to that runner's flow, and gives "" as
        // soon as one link is null. An empty result thus means either no unit or no flow on it, as
        // with a boss that is not to be seen yet.
        auto unit = UnitOn(tile);
        FlowBaseItem* runner = unit ? unit->current() : nullptr;
        Flow* flow = runner ? runner->flow() : nullptr;
        if (!flow) return "";
        return flow->name.empty() ? flow->image : flow->name;
    }
    // A plain tile dug, no longer shown as rock.
    static eng::Json Dug(int id) { return Tile(id, 0, nullptr, false, true); }
    // Takes the player's block by value and returns the marked copy. It expects the inner block,
    // as AnswerDeadFloor passes it, and not the whole reply: the flag belongs beside the tiles and
    // not at the reply's top level.
    static eng::Json Dead(eng::Json block) {
        block[cave_cmd::kIsPlayerDead] = true;
        return block;
    }
    // Floor 2 with these tiles, its player dead.
    void AnswerDeadFloor(const std::vector<eng::Json>& change) {
        eng::Json reply = FloorReply(2, Floor(change));
        reply[cave_cmd::kPlayerEndlessCaveData] = Dead(reply[cave_cmd::kPlayerEndlessCaveData]);
        AnswerFloor(reply);
    }
    // The effect called `name` under the unit's picture, if any.
    static eng::SceneObject* EffectOn(int tile, const char* name) {
        // The effect is sought under the unit's content, the picture now shown, so it is null when
        // there is no unit, no picture or no child of that name. The bomb's powder hangs under
        // sprite() instead and has to be looked up there.
        auto unit = UnitOn(tile);
        eng::SceneObject* content = unit ? unit->content() : nullptr;
        eng::Transform* found = content ? content->transform().find(name) : nullptr;
        return found ? &found->owner() : nullptr;
    }
    static eng::Image* PictureOn(int tile) {
        auto unit = UnitOn(tile);
        eng::SceneObject* content = unit ? unit->content() : nullptr;
        return content ? content->get<eng::Image>() : nullptr;
    }
    // Counts the requests since the fixture was set up; clearing the log does not lower it. Tests
    // that loop over cases therefore note the number before each case and compare the difference.
    size_t Sent(const char* command) const { return peer.requests_for(command).size(); }
    // The tile's flow started as the army's arrival starts it, once the
    // flows the floor runs by itself are through.
    void Trigger(int tile) {
        // DoHandler is called on a floor that has come to rest, since a floor may start flows by
        // itself on entry, such as the hiding of a spent mine. If the wait or the lookup fails,
        // the ASSERT leaves Trigger but not the test, whose next wait then fails.
        ASSERT_TRUE(Pump([] { return Released(); }));
        auto unit = UnitOn(tile);
        ASSERT_TRUE(unit);
        unit->DoHandler();
    }
    // True when no flow is running, which also holds before one has begun. Tests that expect a
    // certain end therefore join it with a second condition, such as one more flow_fail request or
    // a new floor number.
    static bool Released() { return FlowManager::current() == nullptr; }
    static eng::SceneObject* GroundChild(const char* name) {
        // The missile and the death effect are placed on the map's ground layer and not under a
        // unit, so EffectOn() cannot find them. The result is null as well when no map is built.
        ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
        ZRTMSpriteLayer* layer = map ? map->GetSpriteLayer(ZRTM::SpriteLayer::Ground) : nullptr;
        eng::Transform* found = layer ? layer->owner().transform().find(name) : nullptr;
        return found ? &found->owner() : nullptr;
    }
    static GrayFadeEffect* CameraGray() {
        // Null means that the camera has no grey effect, either because none was started or
        // because it was removed after its fade. While it exists, a grayFactory of 0 is what the
        // tests expect of a map that is fully grey.
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        return camera ? camera->owner().get<GrayFadeEffect>() : nullptr;
    }
    // A dug choice battle still standing.
    static eng::Json Choice(int id, bool disabled = false, bool visible = true) {
        // The arguments of Tile after the id are the type, the choice's id, then visible, dug and
        // disabled. Type 3 with "c1" is the choice battle, and it is dug from the start, so
        // triggering it opens the choice without a dig. Choice(4, true) is the same battle once
        // settled, and Choice(4, true, false) once hidden.
        return Tile(id, 3, "c1", visible, true, disabled);
    }
    // Through the open choice to its options, then the option at `row`.
    bool Choose(int row) {
        // Gives false on a timeout or when the row is not there, so the caller wraps it in
        // ASSERT_TRUE. The dialog is advanced twice before its options are read. The row is
        // checked against the count before the item is fetched. For the battles used here row 0 is
        // the deal and row 1 the battle.
        auto choice = [] { return Dialogs::MultiOptionsDialog(); };
        if (!Pump([&] { return choice() && choice()->shown(); })) return false;
        choice()->OnContinue();
        choice()->OnContinue();
        UIGrid* rows = choice()->wrapper->options.get();
        auto button = rows && row < rows->Count() ? std::dynamic_pointer_cast<UIButton>(rows->GetItem(row)) : nullptr;
        if (!button) return false;
        button->onClick().invoke();
        return true;
    }
    // Where the tile shows on the screen, through the map camera.
    static eng::Vec2 ScreenOf(int tile) {
        // Works out the tile's place with the same camera the view uses, so a drag aimed with it
        // passes through the real conversion back to the map. Without a camera or such a tile it
        // gives a point far outside the screen, and a drag there finds no tile.
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        ZRTMTile* at = ZRTileMapEngine::map() ? ZRTileMapEngine::map()->GetTile(tile) : nullptr;
        if (!camera || !at) return {-10000, -10000};
        return camera->TransformToScreenPosition({eng::Screen::width(), eng::Screen::height()}, at->mapPosition());
    }
    // A pointer event of `kind` on the HUD's bomb icon at `screen`.
    static void OnBomb(EndlessCaveSceneCtrl& view, eng::EventTriggerType kind, eng::Vec2 screen = {}) {
        // The event goes through the UI's event system to the icon's owner and not straight to the
        // view's methods. The handlers on the icon, and whether they are enabled, are thereby part
        // of what is tested. Only a Drag event carries the dragging flag.
        eng::PointerEventData data;
        data.position = screen;
        data.dragging = kind == eng::EventTriggerType::Drag;
        eng::ui::execute(view.wrapper->Image_BombImg->owner(), kind, data);
    }
    // Counts the Info lines whose whole text equals the given one, since the log was last cleared.
    // A toast is checked by number where a repeat would be wrong, as with the tap that follows a
    // drag.
    int Toasts(const std::string& text) const {
        int n = 0;
        for (const auto& e : log->entries()) n += e.level == eng::LogLevel::Info && e.text == text;
        return n;
    }
    // Sends the bomb record, type 11 and id 14, through the resource module's usual handling of a
    // server reply, so the HUD hears of it as in play. The count is the new total and not an
    // addition: 3 followed by 0 leaves none.
    static void OwnBombs(int64_t count) {
        Modules::Get<ResourceModule>()->ProcessDefaultRespond(
            {{"t_player_resource",
              {{{"player_id", "p1"}, {"r_type", 11}, {"r_id", 14}, {"r_num", count}, {"r_num_max", 0}, {"s_param", ""}}}}});
    }
    void BuildType(ZRBuildType type) {
        ZRBuildConfig config;
        config.buildType = type;
        Startup::SetBuildConfig(config);
    }

    cave_testing::CaveTables cave;
    std::shared_ptr<EndlessCaveModule> module;
};

// Three entries with the same floor reply, told apart by the request each must send. Coming from
// the Adventure view asks for the campsite, the same entry with the battle flag set sends an empty
// object, and so does an entry from a view that is neither hub nor map.
TEST_F(CaveSceneTest, EntryAsksForTheCampsiteOnlyFromOutsideAndNotAfterACaveBattle) {
    struct Case {
        const char* from;
        bool backFromBattle;
        eng::Json request;
    };
    const eng::Json back{{cave_cmd::kBackToCampsite, true}};
    AnswerFloor(FloorReply(3, Floor()));
    AnswerMap(101);
    for (const Case& c : {Case{"Adventure", false, back}, Case{"Adventure", true, eng::Json::object()},
                          Case{"CaveTestOther", false, eng::Json::object()}}) {
        SCOPED_TRACE(std::string(c.from) + (c.backFromBattle ? " after a battle" : ""));
        // The Adventure view needs a map to open, hence the fixture's Enter with map 101 and the
        // answer prepared for it above; the other view needs no data and Stand is enough.
        if (std::string(c.from) == "Adventure") ASSERT_TRUE(Enter(eng::Json{{"mapId", 101}}));
        else Stand(c.from);
        // Set once the starting view is up and just before the cave is entered, because the entry
        // reads the flag and clears it. The last check of the case finds it false again in each of
        // the three.
        module->isBackFromBattle = c.backFromBattle;
        const size_t asked = peer.requests_for(cave_cmd::kGetPlayerEndlessCaveData).size();
        auto view = EnterCave();
        ASSERT_TRUE(view);
        const auto requests = peer.requests_for(cave_cmd::kGetPlayerEndlessCaveData);
        ASSERT_EQ(requests.size(), asked + 1);
        EXPECT_EQ(requests.back()["data"], c.request);
        EXPECT_FALSE(module->isBackFromBattle) << "the flag is cleared at entry";
        EXPECT_TRUE(view->wrapper->GO_TopContainer->active_self());
        EXPECT_TRUE(Open().empty());
    }
}

TEST_F(CaveSceneTest, TheTopBarWaitsForTheFloorAndTheCampsiteLoadsTheAwardBookFirst) {
    // An answer that does not come holds the entry half way, which is the state under test. The
    // view is not yet UIRoot's current one at this point, so Cave() would give null, and the test
    // finds the object by its scene path instead.
    peer.reply(cave_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Never));
    Stand("CaveTestOther");
    UIRoot::Forward(EndlessCaveSceneCtrl::Command);
    ASSERT_TRUE(Pump([&] { return !peer.requests_for(cave_cmd::kGetPlayerEndlessCaveData).empty(); }));
    eng::SceneObject* go = eng::Scenes::find("UIRoot/ScreenSpace/UIPanel/View-EndlessCave");
    ASSERT_TRUE(go);
    auto entering = HotGameObjectExt::GetHotComponent<EndlessCaveSceneCtrl>(*go);
    ASSERT_TRUE(entering && entering->wrapper);
    EXPECT_FALSE(entering->wrapper->GO_TopContainer->active_self()) << "hidden until the floor arrives";
    EXPECT_TRUE(entering->goBlackMask) << "the black cover is on";
    EXPECT_NE(UIRoot::model()->cmd, EndlessCaveSceneCtrl::Command);
}

TEST_F(CaveSceneTest, AFailedFloorRequestLeavesTheViewWithItsMasksClosed) {
    peer.reply(cave_cmd::kGetPlayerEndlessCaveData, Rule(Rule::Kind::Now, "no cave"));
    Stand("CaveTestOther");
    UIRoot::Forward(EndlessCaveSceneCtrl::Command);
    // The model already names CaveTestOther when the Forward is made, so that condition alone
    // could hold at once. Waiting for the request first makes sure that the entry was tried before
    // the return to the old view is judged.
    ASSERT_TRUE(Pump([&] {
        return !peer.requests_for(cave_cmd::kGetPlayerEndlessCaveData).empty() && UIRoot::model() &&
               UIRoot::model()->cmd == "CaveTestOther" && !UIRoot::loading();
    }));
    frame(0.0f);
    EXPECT_TRUE(Open().empty());
    EXPECT_EQ(UIRoot::model()->cmd, "CaveTestOther") << "back to the view it came from";
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "无尽洞窟数据加载失败")) << "the toast";
}

// Covers the two ways the award records can fall short: a refused request and a reply that lacks
// them. In both the campsite must still be built and the black cover taken off, with the error
// logged, because an entry left waiting for the book would hold up navigation too.
TEST_F(CaveSceneTest, ACampsiteWhoseAwardBookDoesNotLoadStillShowsAndTheUiGoesOn) {
    struct Case {
        const char* name;
        Rule records;
    };
    const Case cases[] = {{"the records refused", Rule(Rule::Kind::Now, "no records")},
                          {"a reply without its records", Rule(Rule::Kind::Now, "", eng::Json{{"other", 1}})}};
    AnswerFloor(FloorReply(0, eng::Json::array()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peer.reply(cave_cmd::kGetAwardReceivedRecord, c.records);
        Stand("CaveTestOther");
        const size_t asked = Sent(cave_cmd::kGetAwardReceivedRecord);
        auto view = EnterCave();
        ASSERT_TRUE(view) << "the entry completes";
        EXPECT_EQ(Sent(cave_cmd::kGetAwardReceivedRecord), asked + 1);
        EXPECT_TRUE(Pump([] { return Shown(3) == "book"; })) << "the campsite shows";
        EXPECT_TRUE(Pump([&] { return !view->goBlackMask; })) << "no cover left";
        EXPECT_TRUE(Open().empty());
        EXPECT_TRUE(log->has(eng::LogLevel::Error, cave_cmd::kGetAwardReceivedRecord));
        // Leaving for another view shows that the loading state was released and not merely hidden
        // from sight. The log is cleared afterwards, so that the Error expected in the next case
        // has to be its own.
        UIRoot::Forward("MainCity");
        EXPECT_TRUE(Pump([] { return UIRoot::model() && UIRoot::model()->cmd == "MainCity" && !UIRoot::loading(); }))
            << "navigation goes on";
        log->clear();
    }
}

TEST_F(CaveSceneTest, TheHudNamesTheFloorAndTheCampsite) {
    AnswerFloor(FloorReply(7, Floor()));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->wrapper->Text_mapName->text, "L150");
    EXPECT_EQ(view->wrapper->Text_CurFloorNumText->text, "L151(7)");
    // Text 324 takes two arguments, the cave's name, which is itself text 150, and the floor
    // number; hence the nested "L324(L150,7)". The campsite has no number and joins two plain
    // texts instead, giving "L150L153".
    EXPECT_EQ(view->wrapper->Text_effect->text, "L324(L150,7)");

    AnswerFloor(FloorReply(0, eng::Json::array()));
    Stand("CaveTestOther");
    view = EnterCave();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->wrapper->Text_CurFloorNumText->text, "L152");
    EXPECT_EQ(view->wrapper->Text_effect->text, "L150L153");
    EXPECT_FALSE(peer.requests_for(cave_cmd::kGetAwardReceivedRecord).empty()) << "the campsite reads the award book";
}

TEST_F(CaveSceneTest, TheBombCounterFollowsTheBombRecordOnly) {
    AnswerFloor(FloorReply(2, Floor()));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    eng::Image& icon = *view->wrapper->Image_BombImg;
    // The counter has three signs that must change together: the number, the icon's material and
    // the drag handler. With no bombs the icon carries a material and cannot be dragged; with 3
    // the material is gone and the handler enabled; back at 0 both are as before.
    auto* drag = icon.owner().get<DragHandler>();
    ASSERT_TRUE(drag);
    EXPECT_EQ(view->wrapper->Text_BombNum->text, "0") << "no record";
    EXPECT_TRUE(icon.material);
    EXPECT_FALSE(drag->enabled());

    auto own = [](int type, int id, int64_t num) {
        Modules::Get<ResourceModule>()->ProcessDefaultRespond(
            {{"t_player_resource",
              {{{"player_id", "p1"}, {"r_type", type}, {"r_id", id}, {"r_num", num}, {"r_num_max", 0}, {"s_param", ""}}}}});
    };
    own(11, 14, 3);
    EXPECT_EQ(view->wrapper->Text_BombNum->text, "3");
    EXPECT_FALSE(icon.material);
    EXPECT_TRUE(drag->enabled());
    // Writes a text the counter would not produce itself. Had the handler reacted to the record of
    // type 5 and id 2, the "x" would have been overwritten, even by the same number as before.
    view->wrapper->Text_BombNum->set_text("x");
    own(5, 2, 9);
    EXPECT_EQ(view->wrapper->Text_BombNum->text, "x") << "another resource leaves the counter";
    own(11, 14, 0);
    EXPECT_EQ(view->wrapper->Text_BombNum->text, "0");
    EXPECT_TRUE(icon.material);
    EXPECT_FALSE(drag->enabled());
}

TEST_F(CaveSceneTest, EachTileShowsTheRowItsRecordSelects) {
    // 1 a live mine beside 2 and 4; 5 dug with a mine around; 9 dug far from any mine.
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4), Tile(5, 0, nullptr, false, true), Tile(9, 0, nullptr, false, true),
                                     Tile(3, 4, nullptr, false, true), Tile(7, 4, nullptr, true, true, true)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    EXPECT_EQ(Shown(1), "clump") << "a covered mine looks like any rock";
    EXPECT_EQ(Shown(2), "clump");
    // The nine tiles form rows of three: 1 2 3, 4 5 6, 7 8 9. Tile 5 touches the mines on 1, 3 and
    // 7, so it shows a number.
    EXPECT_EQ(Shown(5), "number");
    // The neighbours of 9 are 5, 6 and 8, none of them a mine. With a count of zero there is no
    // number to show, and the tile is a plain pit.
    EXPECT_EQ(Shown(9), EndlessCaveSceneCtrl::kStonePit);
    EXPECT_EQ(Shown(3), EndlessCaveSceneCtrl::kMinePit);
    EXPECT_EQ(UnitOn(3)->tmSprite()->_drawOrder, -1) << "a dug mine's pit is drawn beneath";
    // Tiles 3 and 7 are both dug mines and differ in their flags: 3 is no longer visible and
    // leaves a pit, while 7 is visible and disabled and takes the second row of the mine's item.
    EXPECT_EQ(Shown(7), "mine-off");
}

// Runs the option against the build type. The developer button and the mine counts need both the
// option and a Debug build; ReleaseWithGM counts as a release here. Both settings are made before
// the entry, so each case builds its view under them.
TEST_F(CaveSceneTest, DeveloperToolsShowOnlyWithTheOptionInADebugBuild) {
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
    struct Case {
        ZRBuildType type;
        bool option;
        bool shown;
    };
    for (const Case& c : {Case{ZRBuildType::Debug, true, true}, Case{ZRBuildType::Debug, false, false},
                          Case{ZRBuildType::Release, true, false}, Case{ZRBuildType::ReleaseWithGM, true, false}}) {
        // Packs the case into one number for the trace: the units digit is the option and the rest
        // is the build type.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.option);
        BuildType(c.type);
        testing_support::DevOptions()->showMainCityTestBtn = c.option;
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        EXPECT_EQ(view->wrapper->GO_TestBtn->active_self(), c.shown);
        auto unit = UnitOn(2);
        ASSERT_TRUE(unit);
        // The label hangs on the unit's own object and not under its picture. In the cases without
        // developer tools it must not exist at all, which is more than being hidden.
        eng::Transform* label = unit->gameObject->transform().find(EndlessCaveSceneCtrl::kTipsText);
        EXPECT_EQ(label != nullptr, c.shown);
        if (label && c.shown) {
            EXPECT_EQ(label->owner().get<eng::Text>()->text, "1") << "one mine beside tile 2";
        }
    }
}

TEST_F(CaveSceneTest, AViewDestroyedWithoutLeavingTakesItsResourceHandler) {
    AnswerFloor(FloorReply(2, Floor()));
    Stand("CaveTestOther");
    auto res = Modules::Get<ResourceModule>();
    // The number of handlers on onChanged serves as the probe: one more while the view lives, and
    // the same as before once it is gone. A handler left behind would be called for a destroyed
    // view at the next change of resources.
    const size_t before = res->onChanged.size();
    auto view = EnterCave();
    ASSERT_TRUE(view);
    EXPECT_EQ(res->onChanged.size(), before + 1);
    // Destroys the object directly, so none of the work done on leaving a view through
    // UIRoot::Forward takes place. The test's own pointer is dropped next, because the view cannot
    // be released while it is held.
    eng::destroy_now(*view->gameObject);
    view.reset();
    EXPECT_EQ(res->onChanged.size(), before);
}

// A test's teardown empties the module registry before the engine reset
// drops the current view; its last release must not look the module up.
TEST_F(CaveSceneTest, AViewLeftCurrentWhenTheModulesAreGoneIsReleasedByTheReset) {
    AnswerFloor(FloorReply(2, Floor()));
    Stand("CaveTestOther");
    auto res = Modules::Get<ResourceModule>();
    const size_t before = res->onChanged.size();
    auto view = EnterCave();
    ASSERT_TRUE(view);
    ASSERT_EQ(UIRoot::current(), view);
    // Gives up the test's reference, so that the release happens inside the engine's reset and not
    // at the end of this body. The resource module was fetched earlier because it is still read
    // after the registry has been emptied.
    view.reset();
    Modules::Clear();
    // Has to be set before the reset, so that TearDown leaves the developer options alone even if
    // a later check in this body fails.
    resetInBody = true;
    eng::Engine::instance().reset();
    EXPECT_EQ(res->onChanged.size(), before);
}

TEST_F(CaveSceneTest, ADigWaitsItsWindowThenSendsTheTileAndItsNumberAppears) {
    // 1 a mine, 2 beside it.
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    ASSERT_EQ(Shown(2), "clump");
    // The answer to a dig carries the whole floor again, with tile 2 now dug. Tile 1 stays a
    // covered mine, so that 2 has one neighbour to count.
    peer.reply(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "", Reply(Block(2, Floor({Tile(1, 4), Dug(2)})))));
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(2);
    // Waits with the clock stopped, so that the dig's window is measured from its start. With 1.3
    // seconds nothing has been sent, and 0.2 more bring it to 1.5, after which the request may go.
    ASSERT_TRUE(pump_until_frozen([&] { return EffectOn(2, "dig") != nullptr; }));
    EXPECT_EQ(EffectOn(2, "dig")->get<eng::LayoutRect>()->anchored_position(), (eng::Vec2{0, -30}));
    EXPECT_FALSE(Open().empty()) << "the dig's mask";
    advance(1.3);
    EXPECT_EQ(Sent(cave_cmd::kDigCommonTile), 0u) << "still within the window";
    advance(0.2);
    ASSERT_TRUE(Pump([&] { return Shown(2) == "number" && Released() && Open().empty(); }));
    const auto digs = peer.requests_for(cave_cmd::kDigCommonTile);
    ASSERT_EQ(digs.size(), 1u);
    // Only tile 2 is sent, because it borders the mine: a tile with a number does not open its
    // neighbours. The sprite checked next ends in "1" for that single mine.
    EXPECT_EQ(digs[0]["data"], (eng::Json{{cave_cmd::kTileIdList, {2}}}));
    ASSERT_TRUE(PictureOn(2) && PictureOn(2)->sprite);
    EXPECT_EQ(PictureOn(2)->sprite->name(), std::string(EndlessCaveSceneCtrl::kNumberSprite) + "1");
    EXPECT_TRUE(view->needRefreshMineNumTileIdList.empty()) << "the appear animation played once";
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
}

// With the only mine on 1, the tiles 2, 4 and 5 have a count of one and 3, 6, 7, 8 and 9 a count
// of zero. A dig on 9 spreads over the zeros and takes in the numbered tiles at their edge, so 2
// to 9 go out together and the mine is left out.
TEST_F(CaveSceneTest, ADigFarFromMinesFloodsInOneRequestAndTheLastTileOpensTheBox) {
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    std::vector<eng::Json> dug{Tile(1, 4)};
    for (int id = 2; id <= 9; ++id) dug.push_back(Dug(id));
    peer.reply(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "", Reply(Block(2, Floor(dug)))));
    Trigger(9);
    ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kDigCommonTile) == 1; }));
    // The ids are read as a plain list and the first is checked before sorting. The order of the
    // rest depends on how the flood walks and is not part of what is tested.
    std::vector<int> ids = peer.requests_for(cave_cmd::kDigCommonTile)[0]["data"][cave_cmd::kTileIdList];
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.front(), 9) << "the dug tile first";
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9})) << "every tile the flood reaches, no mine";
    ASSERT_TRUE(Pump([&] { return Released() && Open().empty(); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "L164")) << "the floor is cleared";
    EXPECT_EQ(view->GetSurplusResNum(), 0);
}

// Two ways for a dig to end without digging. In the first the request is sent and refused; in the
// second the bomb is aimed at the same tile during the window, and the dig gives way without a
// request. Either way the step fails once and the mask must be gone.
TEST_F(CaveSceneTest, AFailedOrOverriddenDigFailsItsStepAndClosesItsMask) {
    struct Case {
        const char* name;
        bool targeted;  // the bomb's target set on the tile during the window
    };
    for (const Case& c : {Case{"dig error", false}, Case{"bomb target", true}}) {
        SCOPED_TRACE(c.name);
        AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        peer.reply(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "dig refused"));
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        const size_t digs = Sent(cave_cmd::kDigCommonTile);
        Trigger(2);
        ASSERT_TRUE(pump_until_frozen([&] { return EffectOn(2, "dig") != nullptr; }));
        // Set only after the effect has appeared, so the dig has already begun on a tile that was
        // not a target. This reaches the check made at the end of the window and not one made at
        // its start.
        if (c.targeted) view->bombTargetTileId = 2;
        advance(1.5);
        ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
        EXPECT_TRUE(Open().empty());
        EXPECT_EQ(Sent(cave_cmd::kDigCommonTile), digs + (c.targeted ? 0 : 1));
        EXPECT_EQ(Shown(2), "clump") << "nothing was dug";
        if (c.targeted) {
            EXPECT_TRUE(EffectOn(2, "dig")) << "the effect stays with the target";
        }
        view->bombTargetTileId = 0;
    }
}

TEST_F(CaveSceneTest, ADeadPlayersDigOpensTheReviveDialogAndSendsNothing) {
    AnswerDeadFloor({Tile(1, 4)});
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    ASSERT_TRUE(view->EndlessCaveRevivePlayerDialog);
    // Lets the time of the entry's own greying pass, so the dialog's absence is not just a matter
    // of being early. After this, the dialog can only come from the dig.
    advance(1.5);
    EXPECT_FALSE(view->EndlessCaveRevivePlayerDialog->shown()) << "the entry greys the map, no dialog";
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(2);
    ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
    EXPECT_TRUE(view->EndlessCaveRevivePlayerDialog->shown());
    ASSERT_TRUE(CameraGray());
    EXPECT_EQ(CameraGray()->grayFactory, 0) << "grey at once";
    EXPECT_EQ(Sent(cave_cmd::kDigCommonTile), 0u);
}

// A mine that is dug, disabled and still visible does nothing by itself; touching it gives a toast
// and a failed step. One that is no longer visible runs its blast as soon as the floor stands and
// asks the server to hide it, whether or not it was dug.
TEST_F(CaveSceneTest, TheMineRowsEndTheirStepsAsTheirRecordsSay) {
    struct Case {
        const char* name;
        eng::Json mine;
        bool hides;  // a HideMine request follows
    };
    for (const Case& c : {Case{"dug and disabled, still shown", Tile(1, 4, nullptr, true, true, true), false},
                          Case{"dug and disabled, gone", Tile(1, 4, nullptr, false, true, true), true},
                          Case{"covered and gone", Tile(1, 4, nullptr, false, false, false), true}}) {
        SCOPED_TRACE(c.name);
        // Hidden: dug, gone and no longer live.
        peer.reply(cave_cmd::kHideMine, Rule(Rule::Kind::Now, "", eng::Json{{cave_cmd::kUpdateTileData,
                                                                               Tile(1, 4, nullptr, false, true, false)}}));
        AnswerFloor(FloorReply(2, Floor({c.mine})));
        Stand("CaveTestOther");
        // Both counts are taken before the entry because the hiding starts without a trigger and
        // may already be sent by the time EnterCave returns.
        const size_t hides = Sent(cave_cmd::kHideMine);
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        auto view = EnterCave();
        ASSERT_TRUE(view);
        if (!c.hides) {
            Trigger(1);
            ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
            EXPECT_TRUE(log->has(eng::LogLevel::Info, "L157"));
            EXPECT_EQ(Sent(cave_cmd::kHideMine), hides);
            continue;
        }
        ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kHideMine) == hides + 1 && Released(); }));
        EXPECT_EQ(peer.requests_for(cave_cmd::kHideMine).back()["data"], (eng::Json{{cave_cmd::kMineTileId, 1}}));
        EXPECT_TRUE(UnitOn(1)->gameObject->get<ParticleEffectPlayCtrl>()) << "the explosion";
        EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
        EXPECT_EQ(Shown(1), EndlessCaveSceneCtrl::kMinePit) << "the record the reply gave";
    }
}

// Follows one dig through three stages: the dig's window, the blast that the new record starts by
// itself, and the death. In the blast, the effect comes after 0.2 seconds and the HideMine request
// after 0.6. After the death effect a second passes before the map begins to fade and another
// before the dialog opens.
TEST_F(CaveSceneTest, AMineDugBlastsThenTheDeathGreysTheMapAndOffersRevival) {
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    // The dig finds the mine: the player dies on it.
    peer.reply(cave_cmd::kDigCommonTile,
               Rule(Rule::Kind::Now, "", Reply(Dead(Block(2, Floor({Tile(1, 4, nullptr, true, true, false)}))))));
    peer.reply(cave_cmd::kHideMine, Rule(Rule::Kind::Now, "", eng::Json{{cave_cmd::kUpdateTileData,
                                                                           Tile(1, 4, nullptr, false, true, true)}}));
    Trigger(1);
    ASSERT_TRUE(pump_until_frozen([&] { return EffectOn(1, "dig") != nullptr; }));
    advance(1.5);
    ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kDigCommonTile) == 1; }));
    // The blast's own flow follows the dig's.
    ASSERT_TRUE(Pump([&] { return view->EndlessCaveRevivePlayerDialog && FlowManager::current() && Open().size() >= 1 &&
                                  Shown(1) == "mine"; }));
    // The clock stands still until the blast's flow is under its mask, so that the times below
    // count from its start: 0.1 shows nothing, 0.3 in all shows the blast, and 0.7 has passed the
    // request.
    ASSERT_TRUE(pump_until_frozen([&] { return Sent(flow_cmd::flow_start::kCommand) > 0 && !Open().empty(); }));
    advance(0.1);
    EXPECT_FALSE(EffectOn(1, "blast"));
    advance(0.2);
    EXPECT_TRUE(EffectOn(1, "blast")) << "the blast at 0.2 s";
    EXPECT_EQ(Sent(cave_cmd::kHideMine), 0u);
    advance(0.4);
    ASSERT_TRUE(Pump([&] { return GroundChild("death") != nullptr; })) << "the HideMine at 0.6 s, then the death";
    EXPECT_EQ(Sent(cave_cmd::kHideMine), 1u);
    // The mask is closed as soon as the mine is hidden, while greying and dialog are still to
    // come. The two seconds of the death run without a mask.
    EXPECT_TRUE(Open().empty());
    EXPECT_FALSE(view->EndlessCaveRevivePlayerDialog->shown());
    advance(1.1);
    // At this point the effect merely exists; its value is still on the way. The check for 0 waits
    // until the dialog is up, when the fade is through.
    ASSERT_TRUE(CameraGray()) << "a second later the map fades to grey";
    EXPECT_FALSE(view->EndlessCaveRevivePlayerDialog->shown());
    advance(1.1);
    EXPECT_TRUE(view->EndlessCaveRevivePlayerDialog->shown()) << "then the revive dialog";
    EXPECT_EQ(CameraGray()->grayFactory, 0);
}

// Calls RevivePlayer directly with two counters in place of the dialog's callbacks. A reply that
// lacks resources must reach the failure callback alone and leave the player dead; the second
// call, on the same view, then shows that a refusal does not stand in the way of a later revival.
TEST_F(CaveSceneTest, RevivalRefusedForLackOfResourcesChangesNothingAndSaysSo) {
    AnswerDeadFloor({Tile(1, 4)});
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    peer.reply(EndlessCaveSceneCtrl::kPlayerResurgence,
               Rule(Rule::Kind::Now, "", eng::Json{{cave_cmd::kLackRes, true}}));
    int finished = 0, failed = 0;
    view->RevivePlayer([&] { ++finished; }, [&] { ++failed; });
    ASSERT_TRUE(Pump([&] { return failed == 1; }));
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "L163"));
    EXPECT_TRUE(module->IsPlayerDead());

    // Revived: the floor refreshed, the grey fades out and is gone a second later, the price paid.
    peer.reply(EndlessCaveSceneCtrl::kPlayerResurgence, Rule(Rule::Kind::Now, "", [&] {
                   eng::Json reply = Reply(Block(2, Floor({Tile(1, 4)})));
                   reply[cave_cmd::kSubRes] = eng::Json::array(
                       {{{"player_id", "p1"}, {"r_type", 5}, {"r_id", 2}, {"r_num", 40}, {"r_num_max", 0}, {"s_param", ""}}});
                   return reply;
               }()));
    view->RevivePlayer([&] { ++finished; }, [&] { ++failed; });
    ASSERT_TRUE(Pump([&] { return finished == 1; }));
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(module->IsPlayerDead());
    ASSERT_TRUE(CameraGray());
    advance(1.1);
    EXPECT_FALSE(CameraGray()) << "the grey effect goes after its fade";
}

// Eight is the number of tiles without a mine, nine less the one on 1, so two dug tiles read as 2
// of 8. With all eight dug the text changes, and an open box has its own text even though covered
// tiles remain.
TEST_F(CaveSceneTest, TheBoxTipsCountTheClearedTilesUntilTheBoxOpens) {
    struct Case {
        const char* name;
        eng::Json block;
        std::string tips;
    };
    std::vector<eng::Json> cleared{Tile(1, 4)};
    for (int id = 2; id <= 9; ++id) cleared.push_back(Dug(id));
    eng::Json open = Block(2, Floor({Tile(1, 4)}));
    open[cave_cmd::kBoxIsOpen] = true;
    for (const Case& c : {Case{"two of eight dug", Block(2, Floor({Tile(1, 4), Dug(2), Dug(9)})), "L154(2,8)"},
                          Case{"all dug", Block(2, Floor(cleared)), "L155"}, Case{"box open", open, "L156"}}) {
        SCOPED_TRACE(c.name);
        // The case holds just the block, so the map record that FloorReply would add has to be put
        // on here; an entry reply needs it to name the floor's map.
        eng::Json reply = Reply(c.block);
        reply[cave_cmd::kMap] = cave_testing::MapRecord("301");
        AnswerFloor(reply);
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        // The box's own flows come with the floor's items: a picture with its tips stands in.
        auto box = UnitOn(12);
        ASSERT_TRUE(box);
        // The flow gives the unit the box picture with its label whatever the box's state would
        // choose. The tips are then refreshed by hand, so the test depends on the text and not on
        // the box's own looks.
        auto look = std::make_shared<Flow>();
        look->image = "cave/box";
        look->trigger = FlowTrigger::Target;
        box->AddFlow(look);
        box->Refresh();
        ASSERT_TRUE(box->content());
        view->RefreshAwardBoxTips();
        eng::Transform* tips = box->content()->transform().find("Text_tips");
        ASSERT_TRUE(tips);
        EXPECT_EQ(tips->owner().get<eng::Text>()->text, c.tips);
    }
}

TEST_F(CaveSceneTest, ADealNamesItsPriceAndItsSettlementFliesTheAwardAndRemovesTheBattle) {
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4), Choice(4)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    ASSERT_EQ(Shown(4), "battle");
    // The answer to the deal is the tile's new record, now disabled, with both resource parts
    // empty. The record alone is what moves things on: a disabled battle that is still visible
    // starts the settlement, without a second trigger.
    eng::Json deal{{cave_cmd::kNewTileData, Choice(4, true)}, {cave_cmd::kSubRes, eng::Json::object()},
                   {cave_cmd::kAddRes, eng::Json::object()}};
    // The handler stays on the event when this body ends, so it shares ownership of its counter
    // and does not refer to a local variable.
    auto applied = std::make_shared<int>(0);
    ResourceSystem::OnResourceUpdateEvent() += eng::Delegate<void()>([applied] { ++*applied; });
    peer.reply(cave_cmd::kPurchaseSkipBattle, Rule(Rule::Kind::Now, "", deal));
    peer.reply(cave_cmd::kHideBattle, Rule(Rule::Kind::Now, "", Choice(4, true, false)));
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(4);
    ASSERT_TRUE(Choose(0)) << "index 0 is the deal";
    ASSERT_TRUE(Pump([] { return alert_testing::ShownAlert() != nullptr; }));
    // Each price is the resource's name, its amount and text 135, joined by a comma: "Gold5L135"
    // and "Wood2L135" after the opening text 159.
    EXPECT_EQ(alert_testing::AlertText(), "L159Gold5L135,Wood2L135");
    alert_testing::ClickOk();
    ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kPurchaseSkipBattle) == 1; }));
    EXPECT_EQ(peer.requests_for(cave_cmd::kPurchaseSkipBattle)[0]["data"][cave_cmd::kTileId], 4);
    // The deal's step ends done; the disabled record then runs the settlement.
    ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kHideBattle) == 1; }));
    EXPECT_EQ(*applied, 2) << "the deal's \"subRes\" and \"addRes\"";
    EXPECT_EQ(peer.requests_for(cave_cmd::kHideBattle)[0]["data"], (eng::Json{{cave_cmd::kTileId, 4}}));
    ASSERT_TRUE(Pump([&] { return Released() && Shown(4) != "battle"; }));
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
    EXPECT_TRUE(Open().empty());
}

// In each case the step must fail once, the battle must stay on its tile, and no settlement may be
// asked for. The cancelled deal has an answer that does not come; its proof is that the number of
// deal requests has not grown.
TEST_F(CaveSceneTest, ADealThatIsCancelledRefusedOrFailsEndsItsStepFailed) {
    struct Case {
        const char* name;
        bool ok;     // the modal's OK, else its cancel
        Rule reply;  // the deal's answer
        const char* toast;
    };
    const eng::Json lack{{cave_cmd::kLackRes, true}, {cave_cmd::kSubRes, eng::Json::object()}};
    for (const Case& c : {Case{"cancelled", false, Rule(Rule::Kind::Never), nullptr},
                          Case{"lack of resources", true, Rule(Rule::Kind::Now, "", lack), "L160"},
                          Case{"request error", true, Rule(Rule::Kind::Now, "deal refused"), nullptr}}) {
        SCOPED_TRACE(c.name);
        AnswerFloor(FloorReply(2, Floor({Tile(1, 4), Choice(4)})));
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        peer.reply(cave_cmd::kPurchaseSkipBattle, c.reply);
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        const size_t deals = Sent(cave_cmd::kPurchaseSkipBattle);
        Trigger(4);
        ASSERT_TRUE(Choose(0));
        ASSERT_TRUE(Pump([] { return alert_testing::ShownAlert() != nullptr; }));
        if (c.ok) alert_testing::ClickOk();
        else AlertBox::GetInstance()->OnBtnClickCancel();
        ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
        EXPECT_EQ(Sent(cave_cmd::kPurchaseSkipBattle), deals + (c.ok ? 1 : 0));
        if (c.toast) {
            EXPECT_TRUE(log->has(eng::LogLevel::Info, c.toast));
        }
        EXPECT_EQ(Sent(cave_cmd::kHideBattle), 0u);
        EXPECT_EQ(Shown(4), "battle") << "the battle stays";
    }
}

TEST_F(CaveSceneTest, TheBattleChoiceOpensTheBattleDialogAndADeadPlayerGetsTheReviveDialog) {
    const auto store = device_root / "Resources";
    testing_support::adv_battle_templates::WriteTemplates(store);
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteCardScreenTemplates(store);
    // The battle dialog asks for its details on opening. That request is left without an answer,
    // since the test looks only at which tile and battle the dialog was opened for.
    peer.reply(NpcBattleDialog::kDetailCommand, Rule(Rule::Kind::Never));
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4), Choice(4)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(4);
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(Pump([] { return Released(); })) << "the step is done at once";
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
    std::shared_ptr<EndlessCaveBattleDialog> battle;
    // The view hands out no pointer to this dialog, so it is sought among the open ones by its
    // class. The entries are weak, and lock() gives null for a dialog already gone.
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
        if (auto d = std::dynamic_pointer_cast<EndlessCaveBattleDialog>(hot.lock())) battle = d;
    ASSERT_TRUE(battle) << "the cave's battle dialog";
    EXPECT_EQ(battle->tileId, "4") << "the tile's id as text";
    EXPECT_EQ(battle->battleId, "bc1");

    // The boss's battle stands on the unit of its item.
    AnswerFloor(FloorReply(5, Floor()));
    Stand("CaveTestOther");
    view = EnterCave();
    ASSERT_TRUE(view && module->BossData());
    int done = 0;
    // The boss's data is passed in directly here, without a flow. The callback adds 1 for success,
    // and the count is checked with no frame between, so the call must report back before it
    // returns.
    view->OnChooseBattle(module->BossData(), [&done](bool ok) { done += ok; });
    EXPECT_EQ(done, 1);
    battle = nullptr;
    // The first battle's dialog may still be in the list, so the search goes by battleId as well:
    // "bB5" is the boss's, "bc1" was the choice's.
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
        if (auto d = std::dynamic_pointer_cast<EndlessCaveBattleDialog>(hot.lock()); d && d->battleId == "bB5") battle = d;
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->tileId, "11");

    // The same choice with a dead player. The step fails and the revive dialog comes up where the
    // choice would have been. The failure count still dates from the start of the test, so this
    // also confirms that neither battle above failed a step.
    AnswerDeadFloor({Tile(1, 4), Choice(4)});
    Stand("CaveTestOther");
    view = EnterCave();
    ASSERT_TRUE(view);
    Trigger(4);
    ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
    EXPECT_TRUE(view->EndlessCaveRevivePlayerDialog->shown());
    EXPECT_FALSE(Dialogs::MultiOptionsDialog()->shown());
}

TEST_F(CaveSceneTest, AMissileStrikesCoveredTilesFirstAndAppliesItsReplyAfterTheFlight) {
    // 1 and 2 covered, 5 the covered missile, the rest dug.
    std::vector<eng::Json> tiles{Tile(1), Tile(2), Tile(5, 5)};
    for (int id : {3, 4, 6, 7, 8, 9}) tiles.push_back(Dug(id));
    AnswerFloor(FloorReply(2, Floor(tiles)));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    std::vector<eng::Json> found = tiles;
    // Index 2 of the list is tile 5, the missile. The dig uncovers it but leaves it visible, and
    // that record is what sets it off; in the later answer it is no longer visible.
    found[2] = Tile(5, 5, nullptr, true, true);
    peer.reply(cave_cmd::kDigCommonTile, Rule(Rule::Kind::Now, "", Reply(Block(2, Floor(found)))));
    std::vector<eng::Json> struck{Dug(1), Dug(2), Tile(5, 5, nullptr, false, true)};
    for (int id : {3, 4, 6, 7, 8, 9}) struck.push_back(Dug(id));
    peer.reply(cave_cmd::kUseMissile, Rule(Rule::Kind::Now, "", Reply(Block(2, Floor(struck)))));
    // Covered [1, 2]: index 1 then 0; dug [3, 4, 6, 7, 8, 9]: index 2; then the offsets.
    eng::Random::script_ints({1, 0, 2, 10, 20, 19, 39, 15, 30});
    Trigger(5);
    ASSERT_TRUE(pump_until_frozen([&] { return EffectOn(5, "dig") != nullptr; }));
    advance(1.5);
    // The scripted draws pick the targets one by one, each from what is left. Index 1 of the
    // covered [1, 2] gives 2, and index 0 of the remaining [1] gives 1. No covered tile is left,
    // so the third comes from the dug [3, 4, 6, 7, 8, 9], where index 2 is 6. Hence {2, 1, 6}, in
    // that order.
    ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kUseMissile) == 1; }));
    EXPECT_EQ(peer.requests_for(cave_cmd::kUseMissile)[0]["data"],
              (eng::Json{{cave_cmd::kTargetTileId, {2, 1, 6}}, {cave_cmd::kMissileTileId, 5}}));
    ASSERT_TRUE(pump_until_frozen([&] { return GroundChild("missile") != nullptr; }));
    EXPECT_EQ(eng::Random::scripted_left(), 0) << "every draw went through the engine's source";
    EXPECT_FALSE(Open().empty()) << "the mask stays through the flight";
    // The flight lies between 1.2 and 1.4 seconds. The server has answered long before, and the
    // module must not show the struck tiles as dug until the missiles have landed.
    advance(1.2);
    EXPECT_FALSE(module->CurFloorCaveTileDataDic().Find(1)->get()->IsExcavated()) << "applied only after the flight";
    advance(0.2);
    ASSERT_TRUE(Pump([&] { return Released() && Open().empty(); }));
    EXPECT_TRUE(module->CurFloorCaveTileDataDic().Find(1)->get()->IsExcavated());
    EXPECT_TRUE(log->has(eng::LogLevel::Info, "L164")) << "the surplus went from 2 to 0";
}

// One long drag seen step by step. A covered tile becomes the target, a dug one leaves the earlier
// target in place, and a point off the map clears it. The tap and the drop are then tried with and
// without a target, and last without bombs.
TEST_F(CaveSceneTest, TheBombsDragAimsAtCoveredFloorTilesOnly) {
    AnswerFloor(FloorReply(2, Floor({Tile(1, 4), Dug(9)})));
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    ASSERT_TRUE(Pump([] { return Released(); }));
    OwnBombs(3);
    using Kind = eng::EventTriggerType;
    // The map camera finds the tile the pointer is over.
    ASSERT_EQ(ZRTileMapEngine::map()->GetTile(ZRTileMapEngine::camera()->TransformToMapPosition(ScreenOf(2))),
              ZRTileMapEngine::map()->GetTile(2));

    OnBomb(*view, Kind::PointerClick);
    EXPECT_EQ(Toasts("L145"), 1) << "a tap without a drag";

    OnBomb(*view, Kind::Drag, ScreenOf(2));
    EXPECT_EQ(view->bombTargetTileId, 2);
    EXPECT_EQ(view->bombTargetTileDic.count(2), 1u);
    // The blink goes down and up again in 0.6 seconds, so the alpha is near 0 after the first 0.3
    // and near 1 after the next.
    advance(0.3);
    EXPECT_NEAR(PictureOn(2)->color.a, 0, 0.01) << "the target blinks";
    advance(0.3);
    EXPECT_NEAR(PictureOn(2)->color.a, 1, 0.01);
    OnBomb(*view, Kind::Drag, ScreenOf(9));
    EXPECT_EQ(view->bombTargetTileId, 2) << "a dug tile keeps the earlier target";
    OnBomb(*view, Kind::Drag, {-5000, -5000});
    EXPECT_EQ(view->bombTargetTileId, 0) << "off the map";
    EXPECT_TRUE(view->bombTargetTileDic.empty());
    // A click also arrives after a drag. It must not bring up the text meant for a tap, so the
    // count stays at 1.
    OnBomb(*view, Kind::PointerClick);
    EXPECT_EQ(Toasts("L145"), 1) << "a tap after a drag only ends the drag";

    OnBomb(*view, Kind::EndDrag);
    EXPECT_EQ(Toasts("L147"), 1) << "no target";
    // The icon does not drag without bombs: the drop itself refuses too.
    OnBomb(*view, Kind::Drag, ScreenOf(3));
    OwnBombs(0);
    // Calls the drop's handler itself, since with no bombs the icon's drag handler is disabled and
    // an event sent to it would prove nothing about the check inside the drop.
    eng::PointerEventData drop;
    view->OnBombEndDrag(drop);
    EXPECT_EQ(Toasts("L148"), 1) << "no bombs";
    EXPECT_EQ(view->bombTargetTileId, 3) << "the target stays";
    EXPECT_EQ(Sent(cave_cmd::kUseBomb), 0u);
    EXPECT_TRUE(Open().empty());
}

TEST_F(CaveSceneTest, ADeadPlayersBombIsNeitherAimedNorThrown) {
    AnswerDeadFloor({Tile(1, 4)});
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    // With bombs in stock, the refusal can only come from the player's death. The toast checked
    // below is 146, not the 148 used for an empty stock.
    OwnBombs(3);
    OnBomb(*view, eng::EventTriggerType::Drag, ScreenOf(2));
    EXPECT_EQ(view->bombTargetTileId, 0);
    EXPECT_FALSE(view->isDrayBomb);
    OnBomb(*view, eng::EventTriggerType::EndDrag);
    EXPECT_EQ(Toasts("L146"), 1);
    EXPECT_EQ(Sent(cave_cmd::kUseBomb), 0u);
}

// The three answers share one course up to the request: mask, shaken copy of the icon, powder
// effect, then the question to the server. Whatever comes back, the target is cleared and the mask
// closed; only the first answer opens the tile.
TEST_F(CaveSceneTest, AThrownBombShakesBlastsThenAsksAndItsAnswerSettlesTheTarget) {
    struct Case {
        const char* name;
        Rule reply;
        bool opened;  // the tile was blown open
    };
    std::vector<eng::Json> blown{Tile(1, 4), Dug(2)};
    eng::Json opened = Reply(Block(2, Floor(blown)));
    opened[cave_cmd::kSubRes] = eng::Json::object();
    for (const Case& c : {Case{"blown open", Rule(Rule::Kind::Now, "", opened), true},
                          Case{"lack of bombs", Rule(Rule::Kind::Now, "", eng::Json{{cave_cmd::kLackRes, true}}), false},
                          Case{"request error", Rule(Rule::Kind::Now, "no bomb"), false}}) {
        SCOPED_TRACE(c.name);
        AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        ASSERT_TRUE(Pump([] { return Released(); }));
        OwnBombs(3);
        peer.reply(cave_cmd::kUseBomb, c.reply);
        const size_t bombs = Sent(cave_cmd::kUseBomb);
        const int lack = Toasts("L148");
        OnBomb(*view, eng::EventTriggerType::Drag, ScreenOf(2));
        ASSERT_EQ(view->bombTargetTileId, 2);
        OnBomb(*view, eng::EventTriggerType::EndDrag);
        EXPECT_FALSE(Open().empty()) << "the throw's mask";
        eng::SceneObject* content = UnitOn(2)->content();
        ASSERT_TRUE(content);
        ASSERT_TRUE(content->transform().find("Image_BombImg(Clone)")) << "the shaken copy";
        // The copy is made from the HUD's icon while bombs are in stock, so it must not carry the
        // material that marks an empty counter.
        EXPECT_FALSE(content->transform().find("Image_BombImg(Clone)")->owner().get<eng::Image>()->material);
        // The copy is still there at 1.4 seconds and gone at 1.6, when the powder burns. The
        // request has not been sent by then and follows within the next 0.2 seconds of play.
        advance(1.4);
        EXPECT_TRUE(content->transform().find("Image_BombImg(Clone)"));
        advance(0.2);
        EXPECT_FALSE(content->transform().find("Image_BombImg(Clone)")) << "gone at 1.5 s";
        eng::Transform* powder = UnitOn(2)->sprite()->transform().find("huoyao");
        EXPECT_TRUE(powder) << "the powder's effect";
        EXPECT_EQ(Sent(cave_cmd::kUseBomb), bombs);
        advance(0.2);
        ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kUseBomb) == bombs + 1 && Open().empty(); }));
        EXPECT_EQ(peer.requests_for(cave_cmd::kUseBomb).back()["data"], (eng::Json{{cave_cmd::kTargetTileId, 2}}));
        EXPECT_EQ(view->bombTargetTileId, 0);
        EXPECT_EQ(module->CurFloorCaveTileDataDic().Find(2)->get()->IsExcavated(), c.opened);
        // The blink of the target may have left the rock partly or wholly faded. If the tile stays
        // closed the alpha must return to exactly 1, or the rock would remain dim or out of sight.
        if (!c.opened) {
            ASSERT_TRUE(PictureOn(2));
            EXPECT_EQ(PictureOn(2)->color.a, 1) << "the rock shows again";
        }
        EXPECT_EQ(Toasts("L148"), lack + (std::string(c.name) == "lack of bombs" ? 1 : 0));
    }
}

TEST_F(CaveSceneTest, AMissileWithoutDugTilesStrikesOnlyTheCoveredOnesAndAFailedAnswerFailsItsStep) {
    struct Case {
        const char* name;
        Rule reply;
    };
    for (const Case& c : {Case{"an answer that does not apply", Rule(Rule::Kind::Now, "", eng::Json::object())},
                          Case{"request error", Rule(Rule::Kind::Now, "no missile")}}) {
        SCOPED_TRACE(c.name);
        // The floor holds 1 and 2 beside the missile on 5, nothing else.
        auto floor = [](eng::Json missile) { return eng::Json::array({Tile(1), Tile(2), std::move(missile)}); };
        eng::Json entry = Reply(Block(2, floor(Tile(5, 5))));
        entry[cave_cmd::kMap] = cave_testing::MapRecord("301");
        AnswerFloor(entry);
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        peer.reply(cave_cmd::kDigCommonTile,
                   Rule(Rule::Kind::Now, "", Reply(Block(2, floor(Tile(5, 5, nullptr, true, true))))));
        peer.reply(cave_cmd::kUseMissile, c.reply);
        const size_t missiles = Sent(cave_cmd::kUseMissile);
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        // Both draws take the first of what is left: 1 from [1, 2], then 2 from [2]. Three targets
        // are wanted, but there is no dug tile to fill up with, so the list ends at two.
        eng::Random::script_ints({0, 0});
        Trigger(5);
        ASSERT_TRUE(pump_until_frozen([&] { return EffectOn(5, "dig") != nullptr; }));
        advance(1.5);
        ASSERT_TRUE(Pump([&] { return Sent(cave_cmd::kUseMissile) == missiles + 1; }));
        EXPECT_EQ(peer.requests_for(cave_cmd::kUseMissile).back()["data"][cave_cmd::kTargetTileId],
                  (eng::Json{1, 2}))
            << "fewer tiles than three: each other tile once";
        // The failure is expected only once the flight is over: even an answer that cannot be used
        // waits for the missiles to land before the step ends.
        advance(1.4);
        ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
        EXPECT_TRUE(Open().empty());
        EXPECT_FALSE(module->CurFloorCaveTileDataDic().Find(1)->get()->IsExcavated());
    }
}

TEST_F(CaveSceneTest, AViewLeftDuringADigOrAThrowLeavesNoMaskAndSendsNothing) {
    for (const char* what : {"dig", "throw"}) {
        SCOPED_TRACE(what);
        AnswerFloor(FloorReply(2, Floor({Tile(1, 4)})));
        Stand("CaveTestOther");
        auto view = EnterCave();
        ASSERT_TRUE(view);
        const size_t digs = Sent(cave_cmd::kDigCommonTile);
        const size_t bombs = Sent(cave_cmd::kUseBomb);
        if (std::string(what) == "dig") {
            Trigger(2);
            ASSERT_TRUE(pump_until_frozen([&] { return EffectOn(2, "dig") != nullptr; }));
        } else {
            ASSERT_TRUE(Pump([] { return Released(); }));
            OwnBombs(3);
            OnBomb(*view, eng::EventTriggerType::Drag, ScreenOf(2));
            OnBomb(*view, eng::EventTriggerType::EndDrag);
        }
        ASSERT_FALSE(Open().empty());
        Stand("CaveTestOther");
        // Two seconds are more than either course needs to reach its request, so a timer that
        // outlived the view would have sent one by now.
        advance(2);
        frame(0);
        EXPECT_TRUE(Open().empty());
        EXPECT_EQ(Sent(cave_cmd::kDigCommonTile), digs);
        EXPECT_EQ(Sent(cave_cmd::kUseBomb), bombs);
    }
}

}  // namespace

namespace {

// The floor's fixed items: the campsite's ladder 1, entrance 2 and book 3;
// a dig floor's boss 11, box 12, ladder 13 and entrance 14.
class CaveFloorItemsTest : public CaveSceneTest {
protected:
    // The reply is taken by value, so one floor can serve several cases and each gets its own
    // flags. The flags go into the player's block, beside the tiles.
    static eng::Json With(eng::Json reply, std::initializer_list<std::pair<const char*, bool>> flags) {
        for (const auto& [key, value] : flags) reply[cave_cmd::kPlayerEndlessCaveData][key] = value;
        return reply;
    }
    // Standing elsewhere first makes this a new entry each time, even when the cave is already
    // open from the previous case. The answer is in place before that and read on entry.
    std::shared_ptr<EndlessCaveSceneCtrl> EnterWith(const eng::Json& reply) {
        AnswerFloor(reply);
        Stand("CaveTestOther");
        return EnterCave();
    }
    // Null when no award dialog is alive. A pointer the test keeps would itself hold the dialog
    // and let this go on finding it, so such a pointer has to be dropped before checking that the
    // dialog is gone.
    static std::shared_ptr<AwardReceiveDialog> OpenAward() {
        for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
            if (auto d = std::dynamic_pointer_cast<AwardReceiveDialog>(hot.lock())) return d;
        return nullptr;
    }
    // Tile 1 stays a covered mine. A floor counts as cleared when the tiles without a mine are
    // dug, so this is enough to make the box ready.
    static eng::Json Cleared() {
        std::vector<eng::Json> dug{Tile(1, 4)};
        for (int id = 2; id <= 9; ++id) dug.push_back(Dug(id));
        return Floor(dug);
    }
};

TEST_F(CaveFloorItemsTest, EachItemShowsTheLookItsFloorTheBoxAndTheBossSelect) {
    struct Case {
        const char* name;
        eng::Json reply;
        std::string entrance, box, boss;
    };
    const eng::Json camp = FloorReply(0, eng::Json::array());
    const eng::Json dig = FloorReply(2, Floor({Tile(1, 4)}));
    // Floor 5 is a boss floor in these tables and floor 2 is not. The boss shows once the box is
    // open, and until it is gone the entrance is sealed. The last case sets the boss both killed
    // and no longer visible, because one killed but still shown would begin its removal on entry.
    const eng::Json boss = FloorReply(5, Floor({Tile(1, 4)}));
    const std::vector<Case> cases{
        {"campsite", camp, "entrance", "", ""},
        {"box closed, tiles left", dig, "", "box", ""},
        {"box closed, floor cleared", FloorReply(2, Cleared()), "", "box-ready", ""},
        {"box open", With(dig, {{cave_cmd::kBoxIsOpen, true}}), "entrance", "box-open", ""},
        {"boss floor, box closed", boss, "", "box", ""},
        {"boss floor, box open, boss standing", With(boss, {{cave_cmd::kBoxIsOpen, true}}), "entrance-sealed",
         "box-open", "boss"},
        {"boss hidden", With(boss, {{cave_cmd::kBoxIsOpen, true}, {cave_cmd::kBossIsKilled, true}, {cave_cmd::kBossIsVisible, false}}),
         "entrance", "box-open", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWith(c.reply));
        ASSERT_TRUE(Pump([] { return Released(); }));
        // Chooses the tile numbers, since ladder and entrance lie on 1 and 2 at the campsite and
        // on 13 and 14 on a dig floor. The book exists at the campsite alone, box and boss on the
        // dig floor alone.
        const bool campsite = module->CurFloorNum() == 0;
        EXPECT_EQ(Shown(campsite ? 1 : 13), "ladder");
        EXPECT_EQ(Shown(campsite ? 2 : 14), c.entrance);
        if (campsite) {
            EXPECT_EQ(Shown(3), "book");
            continue;
        }
        EXPECT_EQ(Shown(12), c.box);
        EXPECT_EQ(Shown(11), c.boss);
    }
    // After the whole round of looks, no item may have asked for a table row that SetUp does not
    // provide. A new look needs its row there, or the warning turns up here.
    EXPECT_FALSE(log->has(eng::LogLevel::Error, "endless cave"));
    EXPECT_FALSE(log->has(eng::LogLevel::Warning, "endless cave: no t_map_item_info row"));
}

TEST_F(CaveFloorItemsTest, TheEntranceConfirmsThenEntersTheNextFloorOrFailsItsFlow) {
    struct Case {
        const char* name;
        eng::Json floor;
        bool ok;
        Rule answer;
        const char* modal;
        int floorAfter;
    };
    // A dig floor's entrance appears with the open box, so the cases that start from floor 2 need
    // the flag. The campsite's entrance needs none. The last answer repeats tile 1 in its list and
    // the floor must then stay at 2.
    const eng::Json open = With(FloorReply(2, Floor({Tile(1, 4)})), {{cave_cmd::kBoxIsOpen, true}});
    const std::vector<Case> cases{
        {"campsite, cancelled", FloorReply(0, eng::Json::array()), false, Rule(Rule::Kind::Never), "L171", 0},
        {"campsite, confirmed", FloorReply(0, eng::Json::array()), true, Rule(Rule::Kind::Now, "", FloorReply(1, Floor())),
         "L171", 1},
        {"dig floor, confirmed", open, true, Rule(Rule::Kind::Now, "", FloorReply(3, Floor())), "L170", 3},
        {"request error", open, true, Rule(Rule::Kind::Now, "no next floor"), "L170", 2},
        {"a reply that does not apply", open, true, Rule(Rule::Kind::Now, "", Reply(Block(3, Tiles({1, 2, 1})))), "L170", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWith(c.floor));
        peer.reply(EndlessCaveSceneCtrl::kEnterNextFloor, c.answer);
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        const size_t asked = Sent(EndlessCaveSceneCtrl::kEnterNextFloor);
        Trigger(module->CurFloorNum() == 0 ? 2 : 14);
        ASSERT_TRUE(Pump([] { return alert_testing::ShownAlert() != nullptr; }));
        EXPECT_EQ(alert_testing::AlertText(), c.modal);
        if (c.ok) alert_testing::ClickOk();
        else AlertBox::GetInstance()->OnBtnClickCancel();
        // Read before pumping, while the module still holds the old floor. It decides what to wait
        // for: the new number when the entry succeeds, one more failed flow when it does not.
        const bool entered = c.floorAfter != module->CurFloorNum();
        ASSERT_TRUE(Pump([&] {
            return Released() && (entered ? module->CurFloorNum() == c.floorAfter
                                          : Sent(flow_cmd::flow_fail::kCommand) == fails + 1);
        }));
        EXPECT_EQ(Sent(EndlessCaveSceneCtrl::kEnterNextFloor), asked + (c.ok ? 1 : 0));
        if (c.ok) {
            EXPECT_EQ(peer.requests_for(EndlessCaveSceneCtrl::kEnterNextFloor).back()["data"], eng::Json::object());
        }
        EXPECT_EQ(module->CurFloorNum(), c.floorAfter);
        if (entered) {
            ASSERT_TRUE(Pump([] { return Shown(1) == "clump"; })) << "the new floor is built";
            EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
        }
        EXPECT_TRUE(Open().empty());
        log->clear();
    }
}

TEST_F(CaveFloorItemsTest, ADeadPlayerAtTheEntranceGetsTheReviveDialogWhoseGiveUpFailsTheFlow) {
    struct Case {
        const char* name;
        bool revive;
        Rule revival;
        bool entered;
        const char* toast = nullptr;
    };
    const eng::Json lack{{cave_cmd::kLackRes, true}};
    eng::Json alive = With(FloorReply(2, Floor({Tile(1, 4)})), {{cave_cmd::kBoxIsOpen, true}});
    // The next floor is ready to be given in each case, so only the player's death can keep the
    // request from being sent.
    peer.reply(EndlessCaveSceneCtrl::kEnterNextFloor, Rule(Rule::Kind::Now, "", FloorReply(3, Floor())));
    for (const Case& c : {Case{"given up", false, Rule(Rule::Kind::Never), false},
                          Case{"refused for lack", true, Rule(Rule::Kind::Now, "", lack), false, "L163"},
                          // The failure calls back as a success would: the player is still dead.
                          Case{"the revival fails", true, Rule(Rule::Kind::Now, "no revival"), false, "no revival"},
                          Case{"revived", true, Rule(Rule::Kind::Now, "", alive), true}}) {
        SCOPED_TRACE(c.name);
        eng::Json dead = With(FloorReply(2, Floor({Tile(1, 4)})), {{cave_cmd::kBoxIsOpen, true}, {cave_cmd::kIsPlayerDead, true}});
        auto view = EnterWith(dead);
        ASSERT_TRUE(view);
        peer.reply(EndlessCaveSceneCtrl::kPlayerResurgence, c.revival);
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        const size_t asked = Sent(EndlessCaveSceneCtrl::kEnterNextFloor);
        Trigger(14);
        ASSERT_TRUE(Pump([&] { return view->EndlessCaveRevivePlayerDialog && view->EndlessCaveRevivePlayerDialog->shown(); }));
        EXPECT_EQ(alert_testing::ShownAlert(), nullptr) << "no confirmation while dead";
        // The dialog's own choice between free and paid is its tests'; its revive callback stands for the confirm.
        auto dialog = view->EndlessCaveRevivePlayerDialog;
        if (c.revive) {
            // Calls the revival and marks the dialog as used for it before hiding it. The mark
            // matters because hiding without it means giving up, which fails the flow, as the
            // first case shows.
            dialog->callbackRevive();
            dialog->clickRevive = true;
        }
        dialog->Hide();
        ASSERT_TRUE(Pump([&] {
            return Released() && (c.entered ? module->CurFloorNum() == 3 : Sent(flow_cmd::flow_fail::kCommand) == fails + 1);
        }));
        // Only a player alive again goes on to the next floor, and without the entrance's usual
        // confirmation. A revival that was refused or failed sends no request and fails the flow
        // instead.
        EXPECT_EQ(Sent(EndlessCaveSceneCtrl::kEnterNextFloor), asked + (c.entered ? 1 : 0)) << "straight to the request";
        if (c.toast) {
            EXPECT_EQ(Toasts(c.toast), 1) << "the failure says why";
        }
        log->clear();
    }
}

// A box on a floor that is not cleared answers in one of two ways: with no tile dug a toast, with
// some dug a preview of the award. Both fail the flow, ask the server for nothing and leave the
// box as it was.
TEST_F(CaveFloorItemsTest, ABoxTouchedEarlyPreviewsOrToastsAndFailsItsFlow) {
    const auto store = device_root / "Resources";
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteAwardDialogTemplates(store);
    for (const bool someCleared : {false, true}) {
        SCOPED_TRACE(someCleared ? "some cleared" : "nothing cleared");
        ASSERT_TRUE(EnterWith(FloorReply(2, Floor({Tile(1, 4), someCleared ? Dug(2) : Tile(2)}))));
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        const int toasts = Toasts("L165");
        Trigger(12);
        ASSERT_TRUE(Pump([&] { return Released() && Sent(flow_cmd::flow_fail::kCommand) == fails + 1; }));
        EXPECT_EQ(Toasts("L165"), toasts + (someCleared ? 0 : 1));
        auto preview = OpenAward();
        EXPECT_EQ(preview != nullptr, someCleared);
        if (preview) {
            EXPECT_EQ(preview->txtTitle->text, "L166");
            preview->OnClickClose();
            ASSERT_TRUE(Pump([] { return OpenAward() == nullptr; }));
        }
        EXPECT_EQ(Sent(EndlessCaveSceneCtrl::kGetBoxAward), 0u);
        EXPECT_EQ(Shown(12), "box") << "the box stays closed";
    }
}

// The same box on an ordinary floor and on a boss floor. The award is alike on both; the
// difference lies in the entrance, which opens with its toast and effect on floor 2 and stays
// sealed on floor 5.
TEST_F(CaveFloorItemsTest, AClearedFloorsBoxGivesItsAwardThenTheEntranceOpensOnlyWithoutABoss) {
    const auto store = device_root / "Resources";
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteAwardDialogTemplates(store);
    tpl::WriteTemplate(store, EndlessCaveSceneCtrl::kEntranceOpenEffect, tpl::Node("dongkou", {tpl::Rect(10, 10)}));
    for (const int floor : {2, 5}) {
        SCOPED_TRACE(floor);
        ASSERT_TRUE(EnterWith(FloorReply(floor, Cleared())));
        eng::Json reply = With(FloorReply(floor, Cleared()), {{cave_cmd::kBoxIsOpen, true}});
        reply[cave_cmd::kAddRes] = {{"t_player_resource",
                                     {{{"player_id", "p1"}, {"r_type", 5}, {"r_id", 2}, {"r_num", 10}, {"r_num_max", 0}, {"s_param", ""}}}}};
        peer.reply(EndlessCaveSceneCtrl::kGetBoxAward, Rule(Rule::Kind::Now, "", reply));
        // Noted before the box is touched, because the toast of floor 2 is still in the log when
        // floor 5 is played.
        const int opened = Toasts("L168");
        Trigger(12);
        ASSERT_TRUE(Pump([] { return OpenAward() != nullptr; }));
        auto award = OpenAward();
        EXPECT_EQ(peer.requests_for(EndlessCaveSceneCtrl::kGetBoxAward).back()["data"], eng::Json::object());
        EXPECT_EQ(award->txtTitle->text, "L167");
        EXPECT_TRUE(module->BoxIsOpen());
        // The box's step is done with the reply: its completion and the open
        // box's own flow go through the server while the dialog stays, and the
        // units take their looks from the open box when the flows end.
        ASSERT_TRUE(Pump([] { return Released(); }));
        const std::string entrance = floor == 2 ? "entrance" : "entrance-sealed";
        EXPECT_EQ(Shown(14), entrance) << "a boss floor's entrance is sealed while the boss stands";
        EXPECT_EQ(Shown(12), "box-open");
        EXPECT_EQ(Toasts("L168"), opened) << "not before the dialog closes";
        EXPECT_EQ(EffectOn(14, "dongkou"), nullptr);
        award->OnClickClose();
        // Lets go of the dialog so that OpenAward() can report it gone; the list it searches holds
        // weak references.
        award = nullptr;
        // The close and the opening are the client's own: virtual frames, well inside the opening's 1.5 s.
        advance(0.5);
        ASSERT_EQ(OpenAward(), nullptr);
        EXPECT_EQ(Toasts("L168"), opened + (floor == 2 ? 1 : 0));
        EXPECT_EQ(EffectOn(14, "dongkou") != nullptr, floor == 2) << "a boss floor's entrance does not open";
        EXPECT_EQ(Shown(14), entrance);
        // With the 0.5 seconds above this makes 2.1 since the dialog was closed, well past the
        // effect's 1.5.
        advance(1.6);
        EXPECT_EQ(EffectOn(14, "dongkou"), nullptr) << "the opening's effect goes after 1.5 s";
    }
}

TEST_F(CaveFloorItemsTest, TheLadderGoesBackToTheCampsiteFromADigFloorAndLeavesTheViewFromTheCampsite) {
    ASSERT_TRUE(EnterWith(FloorReply(2, Floor({Tile(1, 4)}))));
    auto map = Dialogs::TilemapDialog();
    EXPECT_EQ(map->onItemChanged.Count(), 1) << "one box-tips refresher";
    // Showing the floor again adds no second one.
    Cave()->ShowAdvCurrentMap(301);
    ASSERT_TRUE(Pump([] { return Released() && Shown(12) == "box"; }));
    EXPECT_EQ(map->onItemChanged.Count(), 1);
    // The server's next answer is the campsite, prepared while the dig floor is still shown. It
    // takes effect when the ladder asks.
    AnswerFloor(FloorReply(0, eng::Json::array()));
    const size_t asked = Sent(cave_cmd::kGetPlayerEndlessCaveData);
    const size_t books = Sent(cave_cmd::kGetAwardReceivedRecord);
    Trigger(13);
    ASSERT_TRUE(Pump([&] { return Released() && module->CurFloorNum() == 0 && Shown(3) == "book"; }));
    EXPECT_EQ(peer.requests_for(cave_cmd::kGetPlayerEndlessCaveData).back()["data"],
              (eng::Json{{cave_cmd::kBackToCampsite, true}}));
    EXPECT_EQ(Sent(cave_cmd::kGetPlayerEndlessCaveData), asked + 1);
    EXPECT_EQ(Sent(cave_cmd::kGetAwardReceivedRecord), books + 1);
    EXPECT_EQ(map->onItemChanged.Count(), 0) << "the ladder takes the refresher";
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), 0u);

    // Tile 1 is now the campsite's ladder. It leads out of the cave, to the view the entry came
    // from, and so needs no request.
    Trigger(1);
    ASSERT_TRUE(Pump([] { return UIRoot::model() && UIRoot::model()->cmd == std::string("CaveTestOther") && !UIRoot::loading(); }));
    EXPECT_EQ(Sent(cave_cmd::kGetPlayerEndlessCaveData), asked + 1) << "the campsite's ladder asks nothing";
    EXPECT_TRUE(Open().empty());
}

// The way up by the ladder has its own loading of the award book, apart from the entry's. A
// refusal there must not fail the ladder's flow or keep the old floor on the screen.
TEST_F(CaveFloorItemsTest, TheLadderShowsTheCampsiteWhenItsAwardBookDoesNotLoad) {
    ASSERT_TRUE(EnterWith(FloorReply(2, Floor({Tile(1, 4)}))));
    peer.reply(cave_cmd::kGetAwardReceivedRecord, Rule(Rule::Kind::Now, "no records"));
    AnswerFloor(FloorReply(0, eng::Json::array()));
    Trigger(13);
    ASSERT_TRUE(Pump([&] { return Released() && module->CurFloorNum() == 0 && Shown(3) == "book"; }))
        << "the campsite's map replaces the dig floor's";
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), 0u);
    EXPECT_TRUE(Open().empty());
}

TEST_F(CaveFloorItemsTest, ABoxRequestThatFailsOrWhoseGainDoesNotReadShowsNoAward) {
    const auto store = device_root / "Resources";
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteAwardDialogTemplates(store);
    tpl::WriteTemplate(store, EndlessCaveSceneCtrl::kEntranceOpenEffect, tpl::Node("dongkou", {tpl::Rect(10, 10)}));
    struct Case {
        const char* name;
        bool error;
    };
    for (const Case& c : {Case{"request error", true}, Case{"a gain that is no map", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(EnterWith(FloorReply(2, Cleared())));
        eng::Json reply = With(FloorReply(2, Cleared()), {{cave_cmd::kBoxIsOpen, true}});
        // The gain is a text where a map of tables is expected. It cannot be read, so there is
        // nothing for a dialog to show, yet the floor in the same answer is good and is applied.
        reply[cave_cmd::kAddRes] = "5,2,10";
        peer.reply(EndlessCaveSceneCtrl::kGetBoxAward,
                   c.error ? Rule(Rule::Kind::Now, "box refused") : Rule(Rule::Kind::Now, "", reply));
        const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
        const int opened = Toasts("L168");
        Trigger(12);
        ASSERT_TRUE(Pump([&] { return Released() && Sent(EndlessCaveSceneCtrl::kGetBoxAward) > 0 && Open().empty(); }));
        frame(0.5f);
        EXPECT_EQ(OpenAward(), nullptr);
        EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails + (c.error ? 1 : 0));
        EXPECT_EQ(module->BoxIsOpen(), !c.error) << "the floor is refreshed all the same";
        EXPECT_EQ(Shown(12), c.error ? "box-ready" : "box-open");
        // With a readable gain the entrance's toast waits for the award dialog to close. Without a
        // dialog it must come by itself, or the opening would be lost.
        EXPECT_EQ(Toasts("L168"), opened + (c.error ? 0 : 1)) << "no dialog to wait for";
        if (c.error) EXPECT_TRUE(log->has(eng::LogLevel::Error, "box refused"));
        else EXPECT_TRUE(log->has(eng::LogLevel::Warning, "does not parse"));
        log->clear();
    }
}

TEST_F(CaveFloorItemsTest, ABoxAnswerWhoseFloorDoesNotApplyGivesNoGainAndTheBoxStaysClosed) {
    const auto store = device_root / "Resources";
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteAwardDialogTemplates(store);
    ASSERT_TRUE(EnterWith(FloorReply(2, Cleared())));
    eng::Json reply = With(FloorReply(2, Cleared()), {{cave_cmd::kBoxIsOpen, true}});
    // Takes a field out of the player's block, which makes the floor in this answer unusable,
    // while the gain beside it remains well formed. The step then fails and the box can be tried
    // again.
    reply[cave_cmd::kPlayerEndlessCaveData].erase(cave_cmd::kIsPlayerDead);
    reply[cave_cmd::kAddRes] = {{"t_player_resource",
                                 {{{"player_id", "p1"}, {"r_type", 5}, {"r_id", 2}, {"r_num", 10}, {"r_num_max", 0}, {"s_param", ""}}}}};
    peer.reply(EndlessCaveSceneCtrl::kGetBoxAward, Rule(Rule::Kind::Now, "", reply));
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(12);
    ASSERT_TRUE(Pump([&] { return Released() && Sent(EndlessCaveSceneCtrl::kGetBoxAward) > 0 && Open().empty(); }));
    frame(0.5f);
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails + 1);
    EXPECT_FALSE(module->BoxIsOpen());
    // No record of type 5 and id 2 exists before this test gives one, so finding none shows that
    // the gain was not booked. The floor is applied first, and the gain depends on its success.
    EXPECT_EQ(Modules::Get<ResourceModule>()->Find([](const ResourceModel& m) { return m.r_type == 5 && m.r_id == 2; }),
              nullptr)
        << "the gain waits for a box that opened";
    EXPECT_EQ(OpenAward(), nullptr);
    EXPECT_EQ(Shown(12), "box-ready");
}

TEST_F(CaveFloorItemsTest, ADeadPlayersBoxGreysTheMapAndOffersRevivalAndAsksNothing) {
    // The floor is cleared, so the box would be ready for a living player and the refusal can only
    // come from the death. The JSON array is turned back into a list because AnswerDeadFloor takes
    // its tiles as changes to a plain floor.
    AnswerDeadFloor(Cleared().get<std::vector<eng::Json>>());
    Stand("CaveTestOther");
    auto view = EnterCave();
    ASSERT_TRUE(view);
    advance(1.5);
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(12);
    ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == fails + 1 && Released(); }));
    EXPECT_TRUE(view->EndlessCaveRevivePlayerDialog->shown());
    ASSERT_TRUE(CameraGray());
    EXPECT_EQ(CameraGray()->grayFactory, 0);
    EXPECT_EQ(Sent(EndlessCaveSceneCtrl::kGetBoxAward), 0u);
}

TEST_F(CaveFloorItemsTest, TheCampsitesBookOpensTheAwardBookAndEndsItsFlow) {
    cave_testing::WriteAwardBookTemplates(device_root / "Resources");
    cave_testing::WriteFloorAwardTemplates(device_root / "Resources");
    ASSERT_TRUE(EnterWith(FloorReply(0, eng::Json::array())));
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(3);
    ASSERT_TRUE(Pump([] { return Released(); }));
    auto root = UIRoot::Instance();
    auto book = HotGameObjectExt::GetHotComponentInChildren<EndlessCaveAwardBookDialog>(*root->gameObject, false);
    EXPECT_TRUE(book && !IsNone(book)) << "the award book";
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
}

// Reaches the boss's battle the way a player does, from the unit's flow through the choice. The
// earlier test calls OnChooseBattle directly; this one also covers that the boss's unit carries a
// flow once the box is open.
TEST_F(CaveFloorItemsTest, TheStandingBossOffersItsChoiceAndItsBattleStandsOnTheBossUnit) {
    const auto store = device_root / "Resources";
    testing_support::adv_battle_templates::WriteTemplates(store);
    testing_support::WriteAwardTemplates(store);
    testing_support::WriteCardScreenTemplates(store);
    peer.reply(NpcBattleDialog::kDetailCommand, Rule(Rule::Kind::Never));
    ASSERT_TRUE(EnterWith(With(FloorReply(5, Floor({Tile(1, 4)})), {{cave_cmd::kBoxIsOpen, true}})));
    ASSERT_EQ(Shown(11), "boss");
    const size_t fails = Sent(flow_cmd::flow_fail::kCommand);
    Trigger(11);
    ASSERT_TRUE(Choose(1));
    ASSERT_TRUE(Pump([] { return Released(); }));
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), fails);
    std::shared_ptr<EndlessCaveBattleDialog> battle;
    for (const auto& [id, hot] : HotBaseDialog::GetAllDialogs())
        if (auto d = std::dynamic_pointer_cast<EndlessCaveBattleDialog>(hot.lock())) battle = d;
    ASSERT_TRUE(battle);
    EXPECT_EQ(battle->battleId, "bB5");
    EXPECT_EQ(battle->tileId, "11");
}

// Tests the removal of a killed boss. EnterHeld brings the floor to the point where the request is
// out and its answer held back, Answer lets it in, and the tests then step the clock through the
// fades.
class CaveBossRemovalTest : public CaveFloorItemsTest {
protected:
    void SetUp() override {
        CaveFloorItemsTest::SetUp();
        tpl::WriteTemplate(device_root / "Resources", EndlessCaveSceneCtrl::kBossDefeatEffect,
                           tpl::Node("gwzs", {tpl::Rect(10, 10)}));
    }
    // Floor 5 with its box open and its boss killed but still shown.
    static eng::Json Killed(bool visible = true) {
        // With visible true this is the state that starts the removal on entry. With false it is
        // the server's answer once the boss has been hidden.
        return With(FloorReply(5, Floor({Tile(1, 4)})), {{cave_cmd::kBoxIsOpen, true},
                                                         {cave_cmd::kBossIsKilled, true},
                                                         {cave_cmd::kBossIsVisible, visible}});
    }
    // Enters the floor, whose removal starts by itself and waits for its
    // held answer; gives the entrance's picture the seal and the halo.
    void EnterHeld(bool sealAndHalo) {
        // The answer is held until Answer() releases it, which gives time to add the seal and the
        // halo before the fades begin.
        peer.reply(EndlessCaveSceneCtrl::kHideBoss, Rule(Rule::Kind::Later, "", Killed(false)));
        const size_t asked = Sent(EndlessCaveSceneCtrl::kHideBoss);
        ASSERT_TRUE(EnterWith(Killed()));
        ASSERT_TRUE(Pump([&] { return Sent(EndlessCaveSceneCtrl::kHideBoss) == asked + 1; }));
        EXPECT_EQ(peer.requests_for(EndlessCaveSceneCtrl::kHideBoss).back()["data"], eng::Json::object());
        EXPECT_FALSE(Open().empty()) << "under a mask";
        if (!sealAndHalo) return;
        // The two parts are added to the entrance's picture after the entry, because that picture
        // does not exist before it. The seal starts fully visible and the halo at an alpha of 0,
        // so each has a fade to make.
        auto entrance = UnitOn(14);
        ASSERT_TRUE(entrance && entrance->content());
        for (const char* name : {"SealEffect", "HaloEffect"}) {
            auto go = eng::SceneObject::create(name, &entrance->content()->transform());
            go->add<eng::LayoutRect>();
            go->add<eng::CanvasGroup>().alpha = std::string(name) == "HaloEffect" ? 0.0f : 1.0f;
        }
    }
    // Meant for use after EnterHeld(true), which creates both parts; it does not check that the
    // part is there.
    static eng::SceneObject& Part(const char* name) { return UnitOn(14)->content()->transform().find(name)->owner(); }
    // The answer released and read, time standing still.
    void Answer() {
        // Pumping with the clock stopped until no request is pending means that the first frame
        // the test plays afterwards is also the first of the boss's fade.
        peer.release_later(1);
        ASSERT_TRUE(pump_until_frozen([] { return RpcClient::inst()->PendingCount() == 0; }));
    }
};

TEST_F(CaveBossRemovalTest, TheBossFadesThenTheSealGivesWayToTheHaloBeforeTheMaskCloses) {
    EnterHeld(true);
    Answer();
    std::vector<std::string> order;
    bool haloOff = false, sealOut = false, haloOn = false;
    double t = 0, closed = -1;
    // Steps of 0.02 seconds, at most 60 of them, so a removal that hangs ends after 1.2 seconds
    // with an incomplete list. Each event is noted once and only after the one before it, so the
    // list gives the order in which they were seen.
    for (int i = 0; i < 60 && closed < 0; ++i) {
        frame(0.02f);
        t += 0.02;
        if (!haloOff && !Part("HaloEffect").active_self()) haloOff = true, order.push_back("halo off");
        if (haloOff && !sealOut && Part("SealEffect").get<eng::CanvasGroup>()->alpha <= 0) sealOut = true, order.push_back("seal out");
        if (sealOut && !haloOn && Part("HaloEffect").active_self()) haloOn = true, order.push_back("halo on");
        if (Open().empty()) closed = t, order.push_back("mask closed");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"halo off", "seal out", "halo on", "mask closed"}));
    // Boss, seal and halo fade one after another, 0.6 seconds in all. The bound is a little lower
    // to allow for the rounding of the steps.
    EXPECT_GE(closed, 0.55) << "three fades of 0.2 s";
    EXPECT_FLOAT_EQ(Part("HaloEffect").get<eng::CanvasGroup>()->alpha, 1.0f);
    ASSERT_TRUE(Pump([] { return Released(); }));
    EXPECT_FALSE(module->BossIsVisible()) << "the answer applied at the end";
    EXPECT_EQ(Shown(11), "");
    EXPECT_EQ(Sent(flow_cmd::flow_fail::kCommand), 0u);
}

TEST_F(CaveBossRemovalTest, WithoutTheSealAndHaloTheAnswerAppliesOnceTheBossHasFaded) {
    EnterHeld(false);
    Answer();
    double t = 0;
    // Only the boss's own fade of 0.2 seconds remains. The limit of one second keeps the loop from
    // running on if the mask does not close.
    while (!Open().empty() && t < 1) {
        frame(0.02f);
        t += 0.02;
    }
    EXPECT_TRUE(Open().empty());
    EXPECT_GE(t, 0.19);
    EXPECT_LT(t, 0.3) << "no seal or halo to wait for";
    EXPECT_FALSE(module->BossIsVisible());
}

TEST_F(CaveBossRemovalTest, AnErrorOrAViewLeftDuringTheFadesClosesTheMask) {
    peer.reply(EndlessCaveSceneCtrl::kHideBoss, Rule(Rule::Kind::Now, "hide refused"));
    ASSERT_TRUE(EnterWith(Killed()));
    // No trigger is needed for the failure: the removal starts on entry, the refusal fails its
    // flow and the mask closes with the boss's record untouched.
    ASSERT_TRUE(Pump([&] { return Sent(flow_cmd::flow_fail::kCommand) == 1 && Open().empty(); }));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "hide refused"));
    EXPECT_TRUE(module->BossIsVisible()) << "nothing applied";

    EnterHeld(true);
    Answer();
    // The boss has faded by 0.2 seconds and the seal's fade runs until 0.4, so 0.3 lands in the
    // middle of it. Leaving the view there must close the mask, and the second played afterwards
    // covers what was left of the fades.
    advance(0.3, 0.02f);
    ASSERT_FALSE(Open().empty()) << "in the seal's fade";
    Stand("CaveTestOther");
    EXPECT_TRUE(Open().empty());
    advance(1.0);
    EXPECT_TRUE(Open().empty());
}

}  // namespace
