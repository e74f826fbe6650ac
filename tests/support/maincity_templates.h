#pragma once
// Stub templates of the main-city scene (the children its controller binds)
// and of the avatar overlay, the two building tables of a small city and the
// scene answer that shows it.
#include <filesystem>
#include <string>
#include <vector>

#include "modes/maincity/MainCityView.h"
#include "tests/support/award_templates.h"

namespace testing_support {
namespace maincity_templates {

namespace tpl = award_templates;

inline eng::Json MainCityTMScene() {
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    return Node("MainCityTMScene",
                {Rect(1920, 1080), tpl::Script("MainCityTMSceneCtrl", {{"BuildingContainer", Ref("buildings")},
                                                                       {"MapRawImg", Ref("map")},
                                                                       {"MapScrollRect", Ref("scroll")},
                                                                       {"goFootBtnAnchor", Ref("foot")},
                                                                       {"PlayerContainer", Ref("player")}})},
                {Node("MapScrollRect", {Rect(1920, 1080)},
                      {Node("MapRawImg", {Rect(3000, 2000), tpl::Type("RawImage")},
                            {Plain("BuildingContainer", "buildings"), Plain("PlayerContainer", "player")}, "map")},
                      "scroll"),
                 Plain("goFootBtnAnchor", "foot")});
}

// The city's scene template written into a built-in store, for tests whose
// flows end in the main city.
inline void WriteMainCityScene(const std::filesystem::path& store) {
    tpl::WriteFile(store / (std::string(MainCityView::kScenePath) + ".prefab"), tpl::TemplateText(MainCityTMScene()));
}

// The overlay above the avatar, with the "Content/Up" child the city moves.
inline eng::Json AdvPlayerExtraUI() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    return Node("AdvPlayerExtraUI",
                {Rect(50, 50), tpl::Script("AdvPlayerExtraUICtrl", {{"NameLabel", Ref("name")},
                                                                    {"advHead", Ref("head")},
                                                                    {"TeamLeaderTag", Ref("leader")},
                                                                    {"TeammateTag", Ref("mate")},
                                                                    {"RankImg", Ref("rank")},
                                                                    {"RankNumText", Ref("num")}})},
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
// the card draw and the post house, all at level 1.
inline std::vector<Row> CityBuildings() {
    return {Building("1", "1"), Building("3", "1", {{"resOutput", "5,2,10,500,60"}}), Building("9", "1"),
            Building("13", "1")};
}

inline std::vector<Row> CityPlacements() {
    return {{{"type", "9"}, {"sequence", "1"}, {"uiLocalPosition", "300,200"}}};
}

// The scene answer of the small city.
inline eng::Json CityScene() {
    return eng::json::parse(R"({"playerMainCityData":{"buildings":{
        "1":[{"level":1,"upgradeStartTimeS":0,"upgradeEndTimeS":0}],
        "3":[{"level":1,"resStatus":{"2":{"curNum":"10","lastAddResTimeS":"0","lastMomentAddResTimeS":"0"}}}],
        "9":[{"level":1}],
        "13":[{"level":1}]}}})");
}

}  // namespace maincity_templates
}  // namespace testing_support
