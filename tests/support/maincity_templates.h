#pragma once
// Stub templates of the main-city scene (the children its controller binds),
// the building item, its effects and the city's pictures, the avatar overlay,
// the two building tables of a small city and the scene answer that shows it.
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "modes/maincity/MainCityListItems.h"
#include "modes/maincity/MainCityTMSceneCtrl.h"
#include "modes/maincity/MainCityView.h"
#include "tests/support/award_templates.h"
#include "tests/support/png_header.h"

namespace testing_support {
namespace maincity_templates {

namespace tpl = award_templates;

inline eng::Json MainCityTMScene() {
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    return Node("MainCityTMScene",
                {Rect(1920, 1080), tpl::Script("MainCityTMSceneCtrl", {{"BuildingContainer", tpl::Ref("buildings")},
                                                                       {"MapRawImg", tpl::Ref("map")},
                                                                       {"MapScrollRect", tpl::Ref("scroll")},
                                                                       {"goFootBtnAnchor", tpl::Ref("foot")},
                                                                       {"PlayerContainer", tpl::Ref("player")},
                                                                       {"mainCityMapGestureCtrl",
                                                                        tpl::Ref("map")}})},
                {Node("MapScrollRect", {Rect(1920, 1080)},
                      {Node("MapRawImg", {Rect(3000, 2000), tpl::Type("RawImage"), tpl::Type("MainCityMapGestureCtrl")},
                            {Plain("BuildingContainer", "buildings"), Plain("PlayerContainer", "player")}, "map")},
                      "scroll"),
                 Plain("goFootBtnAnchor", "foot")});
}

inline eng::Json Stretch() {
    return {{"type", "LayoutRect"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}}, {"size_delta", {0, 0}}};
}

// The building item: a centred rectangle with its button (pressed through its
// picture), the name plate, the badge dot and the award marker.
inline eng::Json BuildItem() {
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    eng::Json root = Node("BuildItem",
                     {Rect(100, 100), tpl::Type("Button"),
                      tpl::Script("MainCityTMBuildingCtrl", {{"MainCityScaleAward", tpl::Ref("award")},
                                                             {"imgBg", tpl::Ref("bg")},
                                                             {"BuildAnchor", tpl::Ref("anchor")},
                                                             {"goSelectFlagAnchor", tpl::Ref("select")},
                                                             {"txtName", tpl::Ref("name")},
                                                             {"btnBuilding", tpl::Ref("root")},
                                                             {"goNameInfo", tpl::Ref("plate")},
                                                             {"RedPointImg", tpl::Ref("dot")}})},
                     {Node("imgBg", {Stretch(), tpl::Type("RawImage")}, {}, "bg"), Plain("BuildAnchor", "anchor"),
                      Plain("goSelectFlagAnchor", "select"),
                      Node("goNameInfo", {Rect(200, 40)}, {tpl::Label("txtName", "name")}, "plate"),
                      Node("RedPointImg", {Rect(20, 20), tpl::Type("Image")}, {}, "dot"),
                      Node("MainCityScaleAward", {Rect(40, 40), tpl::Type("Image")}, {}, "award")},
                     "root");
    return root;
}

inline eng::Json SimpleBuildingItem() {
    using tpl::Node;
    using tpl::Ref;
    return Node("SimpleBuildingItem",
                {tpl::Rect(), tpl::Script("MainCitySceneSimpleBuidingCtrl", {{"imgIcon", tpl::Ref("icon")},
                                                                            {"text", tpl::Ref("text")},
                                                                            {"txtNum", tpl::Ref("num")},
                                                                            {"goNew", tpl::Ref("new")}})},
                {tpl::Raw("imgIcon", "icon"), tpl::Label("text", "text"), tpl::Label("txtNum", "num"),
                 tpl::Plain("goNew", "new")});
}

inline eng::Json ResNumItem() {
    return tpl::Node("resNumItem", {tpl::Rect(), tpl::Script("MainCityResNumItemCtrl",
                                                             {{"imgIcon", tpl::Ref("icon")},
                                                              {"text", tpl::Ref("text")}})},
                     {tpl::Image("imgIcon", "icon"), tpl::Label("text", "text")});
}

inline eng::Json PawnItem() {
    using tpl::Ref;
    return tpl::Node("PawnItem", {tpl::Rect(), tpl::Script("MainCityPawnItemCtrl", {{"imgIcon", tpl::Ref("icon")},
                                                                                 {"text", tpl::Ref("text")},
                                                                                 {"goNew", tpl::Ref("new")},
                                                                                 {"txtlevel", tpl::Ref("lv")}})},
                     {tpl::Raw("imgIcon", "icon"), tpl::Label("text", "text"), tpl::Plain("goNew", "new"),
                      tpl::Label("txtlevel", "lv")});
}

inline eng::Json MissionItem() {
    using tpl::Ref;
    return tpl::Node("MissionItem", {tpl::Rect(300, 80), tpl::Script("MainCityItemCtrl", {{"img", tpl::Ref("img")},
                                                                                       {"NameAndLevelLabel", tpl::Ref("name")},
                                                                                       {"ResTipAnchor", tpl::Ref("tip")},
                                                                                       {"UpgradeAnchor", tpl::Ref("up")}})},
                     {tpl::Image("img", "img"), tpl::Label("NameAndLevelLabel", "name"), tpl::Plain("ResTipAnchor", "tip"),
                      tpl::Plain("UpgradeAnchor", "up")});
}

// Every file the city needs beside its tables, by store path: the scene, the
// building item and the list items, the effects, and the four pictures.
// The avatar the city stands under its player container.
inline eng::Json AvatarTemplate() { return tpl::Node("Map_Player", {tpl::Rect(64, 64), tpl::Type("Image")}); }

inline std::vector<std::pair<std::string, std::string>> CityFiles() {
    const std::string scenes = "BuildOut/ScenePrefabs/MainCityScene/";
    const std::string fx = MainCityTMBuildingCtrl::kEffectDir;
    const auto plain = [](const char* name) { return tpl::TemplateText(tpl::Plain(name)); };
    return {{std::string(MainCityView::kScenePath) + ".prefab", tpl::TemplateText(MainCityTMScene())},
            {std::string(MainCityTMBuildingCtrl::kPath) + ".prefab", tpl::TemplateText(BuildItem())},
            {scenes + "SimpleBuildingItem.prefab", tpl::TemplateText(SimpleBuildingItem())},
            {scenes + "resNumItem.prefab", tpl::TemplateText(ResNumItem())},
            {scenes + "PawnItem.prefab", tpl::TemplateText(PawnItem())},
            {std::string(MainCityItemCtrl::kPath) + ".prefab", tpl::TemplateText(MissionItem())},
            {fx + MainCityTMBuildingCtrl::kUpgradeEffect + ".prefab", plain(MainCityTMBuildingCtrl::kUpgradeEffect)},
            {fx + "fx_city.prefab", plain("fx_city")},
            {fx + "sel_city.prefab", plain("sel_city")},
            {"BuildOut/Textures/MainCity/main.png", png_wide()},
            {"BuildOut/Textures/MainCity/gold.png", png_wide()},
            {"BuildOut/Textures/MainCity/chouka.png", png_square()},
            {"BuildOut/Textures/MainCity/post.png", png_wide()},
            {AdvLocalPlayerCtrl::AdvPlayerLoadPath, tpl::TemplateText(AvatarTemplate())}};
}

// The city's scene, items, effects and pictures written into a built-in
// store, for tests whose flows end in the main city.
inline void WriteMainCityScene(const std::filesystem::path& store) {
    for (const auto& [path, text] : CityFiles()) tpl::WriteFile(store / path, text);
}

// The overlay above the avatar, with the "Content/Up" child the city moves.
inline eng::Json AdvPlayerExtraUI() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    return Node("AdvPlayerExtraUI",
                {Rect(50, 50), tpl::Script("AdvPlayerExtraUICtrl", {{"NameLabel", tpl::Ref("name")},
                                                                    {"advHead", tpl::Ref("head")},
                                                                    {"TeamLeaderTag", tpl::Ref("leader")},
                                                                    {"TeammateTag", tpl::Ref("mate")},
                                                                    {"RankImg", tpl::Ref("rank")},
                                                                    {"RankNumText", tpl::Ref("num")}})},
                {Node("Content", {Rect()}, {Plain("Up")}), Label("NameLabel", "name"), Plain("advHead", "head"),
                 Plain("TeamLeaderTag", "leader"), Plain("TeammateTag", "mate"),
                 Node("RankImg", {Rect(), tpl::Type("Image")}, {Label("RankNumText", "num")}, "rank", false)});
}

// A table row as (column, value) pairs, every row in the same column order.
using Row = std::vector<std::pair<std::string, std::string>>;

// One t_main_city_building row; `changes` replace cells of the same column.
inline Row Building(const std::string& type, const std::string& level, const Row& changes = {}) {
    Row row{{"type", type}, {"level", level}, {"name", "b" + type}, {"desc", "d"}, {"upgradeTime", "30"},
            {"upgradeConditionBuildingLevel", ""}, {"resPool", ""}, {"resOutput", ""},
            {"resOutputAtMoment", ""}, {"upgradeCost", ""}, {"uiBg", ""}, {"build_effect", ""},
            {"selectFlag", ""}, {"uiSize", ""}, {"outlineSize", ""}, {"outlinePosition", ""}};
    for (const auto& [column, value] : changes)
        for (auto& cell : row)
            if (cell.first == column) cell.second = value;
    return row;
}

// The small city: the main pool, a gold pool making 10 of resource 2 a minute,
// the card draw and the post house, all at level 1, each with its picture.
inline std::vector<Row> CityBuildings() {
    return {Building("1", "1", {{"uiBg", "MainCity/main"}, {"uiSize", "240,120"}}),
            Building("3", "1", {{"resOutput", "5,2,10,500,60"}, {"uiBg", "MainCity/gold"}, {"uiSize", "240,120"}}),
            Building("9", "1", {{"uiBg", "MainCity/chouka"}, {"uiSize", "120,120"}}),
            Building("13", "1", {{"uiBg", "MainCity/post"}, {"uiSize", "240,120"}})};
}

// Where they stand on the map: the post house (x 30..270) overlaps the gold
// pool (x -120..120) on the row y -260..-140, at kOverlap.
inline std::vector<Row> CityPlacements() {
    return {{{"type", "1"}, {"sequence", "1"}, {"uiLocalPosition", "-600,300"}},
            {{"type", "3"}, {"sequence", "1"}, {"uiLocalPosition", "0,-200"}},
            {{"type", "9"}, {"sequence", "1"}, {"uiLocalPosition", "300,200"}},
            {{"type", "13"}, {"sequence", "1"}, {"uiLocalPosition", "150,-200"}}};
}
inline constexpr eng::Vec2 kOverlap{75, -200};
inline constexpr eng::Vec2 kCardDraw{300, 200};

// The screen point of a point of the city map (in the building container's
// plane), as the event system sees it.
inline eng::Vec2 ScreenPointOnMap(const MainCityTMSceneCtrl& scene, eng::Vec2 local) {
    const eng::SceneObject& container = *scene.BuildingContainer;
    const eng::Vec3 world = container.transform().transform_point({local.x, local.y, 0});
    if (const eng::Camera* camera = eng::ui::event_camera_of(container)) {
        const eng::Vec3 s = camera->world_to_screen_point(world);
        return {s.x, s.y};
    }
    return {world.x + eng::Screen::width() / 2.0f, world.y + eng::Screen::height() / 2.0f};
}

// The scene answer of the small city.
inline eng::Json CityScene() {
    return eng::json::parse(R"({"playerMainCityData":{"buildings":{
        "1":[{"level":1,"upgradeStartTimeS":0,"upgradeEndTimeS":0}],
        "3":[{"level":1,"resStatus":{"2":{"curNum":"10","lastAddResTimeS":"0","lastMomentAddResTimeS":"0"}}}],
        "9":[{"level":1}],
        "13":[{"level":1}]}}})");
}

// A mouse tap at a point of the city map: move, press and release, each
// followed by one `frame`.
inline void TapOnMap(const MainCityTMSceneCtrl& scene, eng::Vec2 local, const std::function<void()>& frame) {
    eng::input::mouse_move(ScreenPointOnMap(scene, local));
    frame();
    eng::input::mouse_press(0);
    frame();
    eng::input::mouse_release(0);
    frame();
}

// The buildings showing the upgrade-finished effect, once per effect.
inline std::vector<std::string> PlayedUpgradeEffects(const MainCityTMSceneCtrl& scene) {
    std::vector<std::string> out;
    if (!scene.dicBuilding) return out;
    for (const auto& [id, item] : *scene.dicBuilding)
        item->gameObject->walk([&, id = id](const eng::SceneObject& o) {
            if (!o.destroyed() && o.name().starts_with(MainCityTMBuildingCtrl::kUpgradeEffect)) out.push_back(id);
            return true;
        });
    return out;
}

// The building map of the scene answer with a second card draw (9#2), as a
// function unlock hands it to RefreshBuildingUI.
inline eng::Json CityWithSecondCardDraw() {
    eng::Json buildings = CityScene()["playerMainCityData"]["buildings"];
    buildings["9"].push_back({{"level", 1}});
    return buildings;
}

}  // namespace maincity_templates
}  // namespace testing_support
