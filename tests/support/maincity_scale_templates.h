/*
 * Supplies what a test of the city-level screen needs: prefab files, config tables and a server
 * answer. The template builders return JSON trees in which controller fields find their nodes by
 * id, and ScaleFiles turns these trees into text keyed by store path, which WriteScaleFiles puts
 * on disk. ScaleTables wraps the level, mission and resource rows, and LevelOneScale builds the
 * matching answer from Mission. The three sources share keys that must agree: mission ids and
 * types appear in both tables and answer, and the level rows name the pictures that ScaleFiles
 * adds. No state is kept, so each call builds fresh data.
 */
#pragma once
// Stub templates of the city-level screen (the scene, the mission card, the
// empty slot, the mission dialog, the award rows and their preview dialog),
// the building info dialog, the two city-level tables of a three-level city
// and the scale answers that show it.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "modes/maincity/MainCityBuildingInfoDlg.h"
#include "modes/maincity/MainCityScaleMission.h"
#include "modes/maincity/MainCityScaleView.h"
#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"
#include "tests/support/png_header.h"

namespace testing_support {
namespace maincity_scale_templates {

namespace tpl = award_templates;
using eng::Json;

// The component entry for buttons of the ZrCommonButton type. It is placed beside an Image on the
// same node, where the plain buttons have a Button entry.
inline Json CommonButton() { return {{"type", "ZrCommonButton"}}; }

inline Json MainCityScaleScene() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // Fields are bound by id and not by node name: PreviewAllLvAwardBtn, for example, refers to
    // the node called PreviewBtn through the id "preview". AwardBoxImg and AwardBoxBtn share the
    // id "boxbtn", so that node must keep both its Image and its Button. The tips are a child of
    // the box button and the level-up button is a child of SliderAndBtnConnect, so hiding either
    // parent hides what is inside it. The picture and its parent are both bound, both 800 by 600,
    // which lets the parent be handled apart from the image.
    return Node("MainCityScaleScene",
                {Rect(1920, 1080), tpl::Script("MainCityScaleSceneCtrl", {{"MissionSlider", Ref("slider")},
                                                                          {"MisionProcessText", Ref("progress")},
                                                                          {"MainCityImg", Ref("img")},
                                                                          {"MainCityObj", Ref("obj")},
                                                                          {"MainCityLvName", Ref("name")},
                                                                          {"GrowMissionGo", Ref("grow")},
                                                                          {"BuildMissionGo", Ref("build")},
                                                                          {"SliderAndBtnConnect", Ref("connect")},
                                                                          {"LeftBtn", Ref("left")},
                                                                          {"RightBtn", Ref("right")},
                                                                          {"AwardBox", Ref("box")},
                                                                          {"AwardBoxImg", Ref("boxbtn")},
                                                                          {"AwardBoxBtn", Ref("boxbtn")},
                                                                          {"AwardBoxTips", Ref("tips")},
                                                                          {"UpLvBtn", Ref("uplv")},
                                                                          {"TextTips", Ref("texttips")},
                                                                          {"PreviewAllLvAwardBtn", Ref("preview")}})},
                {Node("MainCityObj", {Rect(800, 600)}, {Node("MainCityImg", {Rect(800, 600), tpl::Type("RawImage")}, {}, "img")},
                      "obj"),
                 Label("MainCityLvName", "name"), Plain("GrowMissionGo", "grow"), Plain("BuildMissionGo", "build"),
                 Node("SliderAndBtnConnect", {Rect()},
                      {Node("MissionSlider", {Rect(), tpl::Type("Slider")}, {}, "slider"),
                       Label("MisionProcessText", "progress"),
                       Node("UpLvBtn", {Rect(200, 80), tpl::Type("Image"), CommonButton()}, {}, "uplv")},
                      "connect"),
                 Node("LeftBtn", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "left"),
                 Node("RightBtn", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "right"),
                 Node("AwardBox", {Rect()},
                      {Node("AwardBoxBtn", {Rect(80, 80), tpl::Type("Image"), tpl::Type("Button")},
                            {Plain("AwardBoxTips", "tips")}, "boxbtn")},
                      "box"),
                 Node("PreviewBtn", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "preview"),
                 Plain("TextTips", "texttips")},
                "root");
}

inline Json MissionCard() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // birthAni refers to "root", so the root node needs both that id and the Animator component.
    // The own count exists twice, as an OK and a NO text, each inside its own parent; the parents
    // okGo and noGo are bound too, so one variant can be shown and the other hidden as a whole.
    // BgOnClick comes last among the children and covers the full 200 by 300 card, so the tap area
    // is the whole card and not just its picture.
    return Node("MainCityMissionCard",
                {Rect(200, 300), tpl::Type("Animator"),
                 tpl::Script("MainCityMissionCardCtrl", {{"missionNameText", Ref("title")},
                                                         {"missionImg", Ref("img")},
                                                         {"missionInfoImg", Ref("info")},
                                                         {"needCountText", Ref("need")},
                                                         {"ownCountTextOK", Ref("ok")},
                                                         {"ownCountTextNO", Ref("no")},
                                                         {"ownTextOk", Ref("okGo")},
                                                         {"ownTextNo", Ref("noGo")},
                                                         {"doneMissionGo", Ref("done")},
                                                         {"redPoint", Ref("red")},
                                                         {"MissionBack", Ref("back")},
                                                         {"BgOnClick", Ref("tap")},
                                                         {"birthAni", Ref("root")}})},
                {Label("missionNameText", "title"), tpl::Image("missionImg", "img"), tpl::Image("missionInfoImg", "info"),
                 Label("needCountText", "need"), Node("ownTextOk", {Rect()}, {Label("ownCountTextOK", "ok")}, "okGo"),
                 Node("ownTextNo", {Rect()}, {Label("ownCountTextNO", "no")}, "noGo"), Plain("doneMissionGo", "done"),
                 Plain("redPoint", "red"), Plain("MissionBack", "back", false),
                 Node("BgOnClick", {Rect(200, 300), tpl::Type("Image"), tpl::Type("Button")}, {}, "tap")},
                "root");
}

inline Json MissionBg() {
    // The empty slot has the card's size, 200 by 300, so a slot and a card take the same room in a
    // row. Change both sizes together.
    return tpl::Node("MainCityMissionBg",
                     {tpl::Rect(200, 300), tpl::Script("MainCityMissionBgCtrl", {{"RawImgBg", tpl::Ref("raw")}})},
                     {tpl::Raw("RawImgBg", "raw")});
}

inline Json MissionAlart() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // The build and get-award buttons each have two nodes: an outer one bound for showing or
    // hiding, and an inner one that holds the image and the ZrCommonButton. The controller binds
    // both levels, so merging them would leave a field without its own node. The owned count
    // follows the mission card's pattern, with separate OK and NO parents around their texts.
    // CardGo, CostGo and AwardGo start with no children here, so anything shown in them has to be
    // added at run time.
    return Node("MainCityScaleMissionAlart",
                {Rect(1920, 1080), tpl::Script("MainCityScaleMissionAlartCtrl", {{"Bg", Ref("bg")},
                                                                                 {"CardGo", Ref("card")},
                                                                                 {"info", Ref("info")},
                                                                                 {"slider", Ref("slider")},
                                                                                 {"needT", Ref("need")},
                                                                                 {"ownOkT", Ref("ok")},
                                                                                 {"ownNoT", Ref("no")},
                                                                                 {"OwnOkGO", Ref("okGo")},
                                                                                 {"OwnNOGo", Ref("noGo")},
                                                                                 {"CostGo", Ref("cost")},
                                                                                 {"AwardGo", Ref("award")},
                                                                                 {"BuildBtnGo", Ref("buildGo")},
                                                                                 {"BuildBtnCtrl", Ref("build")},
                                                                                 {"GetAwardBtnGo", Ref("getGo")},
                                                                                 {"GetAwardBtnCtrl", Ref("get")},
                                                                                 {"GetMission", Ref("done")},
                                                                                 {"CloseBtn", Ref("close")}})},
                {tpl::Raw("Bg", "bg"), Plain("CardGo", "card"), Label("info", "info"),
                 Node("slider", {Rect(), tpl::Type("Slider")}, {}, "slider"), Label("needT", "need"),
                 Node("OwnOkGO", {Rect()}, {Label("ownOkT", "ok")}, "okGo"),
                 Node("OwnNOGo", {Rect()}, {Label("ownNoT", "no")}, "noGo"), Plain("CostGo", "cost"),
                 Plain("AwardGo", "award"),
                 Node("BuildBtnGo", {Rect()},
                      {Node("BuildBtnCtrl", {Rect(), tpl::Type("Image"), CommonButton()}, {}, "build")},
                      "buildGo"),
                 Node("GetAwardBtnGo", {Rect()},
                      {Node("GetAwardBtnCtrl", {Rect(), tpl::Type("Image"), CommonButton()}, {}, "get")},
                      "getGo"),
                 Plain("GetMission", "done"),
                 Node("CloseBtn", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "close")},
                "root");
}

inline Json AwardItem() {
    // AwardGo is an empty holder for the award icons of one level. A row is 120 high, so the three
    // levels of LevelRows need at least 360 when the rows are stacked.
    return tpl::Node("MainCityScaleAwardItem",
                     {tpl::Rect(600, 120), tpl::Script("MainCityScaleAwardItemCtrl", {{"MainCityImg", tpl::Ref("img")},
                                                                                      {"CityName", tpl::Ref("name")},
                                                                                      {"AwardGo", tpl::Ref("award")}})},
                     {tpl::Raw("MainCityImg", "img"), tpl::Label("CityName", "name"), tpl::Plain("AwardGo", "award")});
}

inline Json AwardPreviewDialog() {
    // Here AwardGo has the id "list", while the award row uses the same field name with the id
    // "award". The ids belong to their own template, so the repeated field name does not clash.
    return tpl::Node("MainCityAwardPreviewDialog",
                     {tpl::Rect(1920, 1080), tpl::Script("MainCityAwardPreviewDialogCtrl", {{"bg", tpl::Ref("bg")},
                                                                                            {"AwardGo", tpl::Ref("list")}})},
                     {tpl::Raw("bg", "bg"), tpl::Plain("AwardGo", "list")});
}

// The building info dialog; its resource rows lie in a vertical layout with a
// spacing of 5, its cost items in a layout 120 wide.
inline Json BuildingInfoDlg() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // Most sections are pairs: an outer node to switch the section and an inner layout or label to
    // fill, with both bound. The condition text sits one level deeper, inside goUpgradeCondDesc
    // within goBaseUpgrade, so it disappears when either of them is hidden. The resource layout's
    // spacing counts between rows only: three rows take their own heights plus two gaps, 10 in
    // all. Tests that check positions or sizes depend on that spacing and on the cost layout's
    // width of 120.
    return Node("BuildingInfoDlg",
                {Rect(1200, 800), tpl::Script("MainCityBuildingInfoDlgCtrl", {{"txtBuildingName", Ref("name")},
                                                                              {"imgTopIcon", Ref("icon")},
                                                                              {"goTopLeft", Ref("topLeft")},
                                                                              {"goTopUpgradeInfo", Ref("upInfo")},
                                                                              {"txtTopUpgradeInfo", Ref("upText")},
                                                                              {"goTopRightRes", Ref("res")},
                                                                              {"goTopRightResLayout", Ref("resLayout")},
                                                                              {"goTopRightPawn", Ref("pawn")},
                                                                              {"goTopRightPawnLayout", Ref("pawnLayout")},
                                                                              {"goBuildingDesc", Ref("desc")},
                                                                              {"txtBaseDesc", Ref("descText")},
                                                                              {"goBaseBuilding", Ref("unlocks")},
                                                                              {"goBaseBuildingLayout", Ref("unlockLayout")},
                                                                              {"goBasePawn", Ref("basePawn")},
                                                                              {"goBasePawnLayout", Ref("basePawnLayout")},
                                                                              {"goBaseUpgrade", Ref("upgrade")},
                                                                              {"goBaseCostLayout", Ref("costLayout")},
                                                                              {"goUpgradeCondDesc", Ref("cond")},
                                                                              {"txtUpgradeCondDesc", Ref("condText")},
                                                                              {"Bg", Ref("bg")}})},
                {tpl::Raw("Bg", "bg"), Label("txtBuildingName", "name"),
                 Node("goTopLeft", {Rect()}, {Node("imgTopIcon", {Rect(10, 10), tpl::Type("RawImage")}, {}, "icon")}, "topLeft"),
                 Node("goTopUpgradeInfo", {Rect()}, {Label("txtTopUpgradeInfo", "upText")}, "upInfo"),
                 Node("goTopRightRes", {Rect()},
                      {Node("goTopRightResLayout", {Rect(400, 10), {{"type", "VerticalLayoutGroup"}, {"spacing", 5}}}, {},
                            "resLayout")},
                      "res"),
                 Node("goTopRightPawn", {Rect()}, {Plain("goTopRightPawnLayout", "pawnLayout")}, "pawn"),
                 Node("goBuildingDesc", {Rect()}, {Label("txtBaseDesc", "descText")}, "desc"),
                 Node("goBaseBuilding", {Rect()}, {Plain("goBaseBuildingLayout", "unlockLayout")}, "unlocks"),
                 Node("goBasePawn", {Rect()}, {Plain("goBasePawnLayout", "basePawnLayout")}, "basePawn"),
                 Node("goBaseUpgrade", {Rect()},
                      {Node("goBaseCostLayout", {Rect(120, 10)}, {}, "costLayout"),
                       Node("goUpgradeCondDesc", {Rect()}, {Label("txtUpgradeCondDesc", "condText")}, "cond")},
                      "upgrade")},
                "root");
}

// Every file of the city-level screen and the two dialogs, by store path
// (the level-up effect is the building items' one, among the city's files).
inline std::vector<std::pair<std::string, std::string>> ScaleFiles() {
    // The prefab paths come from the path constants of the view and controllers, so a changed
    // constant moves the stub file with it. Those constants carry no extension, which is why
    // ".prefab" is appended here. The atlas path is written out by hand and has to be kept in step
    // separately.
    std::vector<std::pair<std::string, std::string>> files{
        {std::string(MainCityScaleView::kScenePath) + ".prefab", tpl::TemplateText(MainCityScaleScene())},
        {std::string(MainCityMissionCardCtrl::kPath) + ".prefab", tpl::TemplateText(MissionCard())},
        {std::string(MainCityMissionBgCtrl::kPath) + ".prefab", tpl::TemplateText(MissionBg())},
        {std::string(MainCityScaleMissionAlartCtrl::kPath) + ".prefab", tpl::TemplateText(MissionAlart())},
        {std::string(MainCityScaleAwardItemCtrl::kPath) + ".prefab", tpl::TemplateText(AwardItem())},
        {std::string(MainCityAwardPreviewDialogCtrl::kPath) + ".prefab", tpl::TemplateText(AwardPreviewDialog())},
        {std::string(MainCityBuildingInfoDlgCtrl::kPath) + ".prefab", tpl::TemplateText(BuildingInfoDlg())},
        {"BuildOut/SpriteAtlas/MainCityScale.spriteatlas", R"({"any_name": true})"}};
    // These names must equal the main_city_img cells of LevelRows: level 1 names "city1", which
    // becomes BuildOut/Textures/Main/city1.png. A level added to the table needs its picture added
    // here.
    for (const char* city : {"city1", "city2", "city3"})
        files.emplace_back(std::string("BuildOut/Textures/Main/") + city + ".png", png_wide());
    return files;
}

inline void WriteScaleFiles(const std::filesystem::path& store) {
    // The paths have to stay relative, because joining an absolute path with the / operator would
    // discard the store directory and write outside it.
    for (const auto& [path, text] : ScaleFiles()) tpl::WriteFile(store / path, text);
}

// Three levels: level 1 has four grow and two build missions, level 2 one of
// each, level 3 none.
inline std::vector<Cells> LevelRows() {
    // Mission ids are comma-separated and must exist in MissionRows; each of its eight ids belongs
    // to exactly one level. Awards are flat groups of three: resource type, resource id and
    // amount. Level 2's "5,2,200,5,3,20" therefore gives 200 of resource 2 and 20 of resource 3,
    // both of type 5. The types and ids must match rows of ResourceRows.
    return {{{"main_city_lv", "1"}, {"city_name", "Village"}, {"grow_mission", "101,102,103,104"},
             {"build_mission", "201,202"}, {"main_city_img", "city1"}, {"award", "5,2,100"}},
            {{"main_city_lv", "2"}, {"city_name", "Town"}, {"grow_mission", "105"}, {"build_mission", "203"},
             {"main_city_img", "city2"}, {"award", "5,2,200,5,3,20"}},
            {{"main_city_lv", "3"}, {"city_name", "City"}, {"grow_mission", ""}, {"build_mission", ""},
             {"main_city_img", "city3"}, {"award", "5,3,300"}}};
}

// Grow missions 101..105 and build missions 201..203 (each build costs two
// resources).
inline std::vector<Cells> MissionRows() {
    std::vector<Cells> rows;
    for (int id : {101, 102, 103, 104, 105, 201, 202, 203}) {
        // The id alone decides the kind of mission: 105 is a grow mission and 201 a build mission.
        // A new grow mission must keep an id of 200 or less, or it gets the build type and a cost.
        const bool build = id > 200;
        const std::string n = std::to_string(id);
        // Texts and image names end in the id, so a test can tell from a shown value which row it
        // came from: mission 203 has the name "m203" and the image "img203". The types "1" and
        // "10" are the ones LevelOneScale sends as numbers. A build mission costs 50 of resource 2
        // and 20 of resource 3.
        rows.push_back({{"id", n}, {"mission_short_name", "m" + n}, {"mission_img", "img" + n},
                        {"mission_info_img", "info" + n}, {"mission_tips", "tips" + n},
                        {"mission_type", build ? "10" : "1"}, {"building_cost", build ? "5,2,50,5,3,20" : ""},
                        {"mission_award", "5,2,10"}});
    }
    return rows;
}

// The catalogue rows of the two resources the awards and costs name.
inline std::vector<Cells> ResourceRows() {
    std::vector<Cells> rows;
    // Type 5 with ids 2 and 3 covers every resource named in the level and mission rows. Id 2
    // gives the name "res2" and the image "res_5_2"; an award or cost naming another id needs a
    // row here as well.
    for (const char* id : {"2", "3"})
        rows.push_back({{"r_type", "5"}, {"r_id", id}, {"name", std::string("res") + id}, {"rarity", "1"}, {"desc", ""},
                        {"img", std::string("res_5_") + id}, {"forward", ""}});
    return rows;
}

inline std::vector<ConfigTable> ScaleTables() {
    // The three tables belong together, since levels point to missions and both point to
    // resources. Loading one without the others leaves ids that cannot be looked up.
    return {ConfigTable::FromCells("main_city_lv_mission_confs", LevelRows()),
            ConfigTable::FromCells("main_city_mission_conf", MissionRows()),
            ConfigTable::FromCells("t_resourece_info", ResourceRows())};
}

// One mission map of a reply.
inline Json Mission(int type, int id, int own, int need, bool isPass = false, bool isCanPass = false) {
    // The first four arguments are all plain ints, so swapping two of them compiles without
    // complaint; the order is type, id, owned, needed. The flags are not derived from the counts:
    // a mission with own equal to need still reports false for both unless the caller passes true.
    return {{"missionType", type}, {"missionId", id}, {"own", own}, {"need", need}, {"isPass", isPass}, {"isCanPass", isCanPass}};
}

// The scale answer of level 1: four grow and two build missions, none done,
// level 1's award not taken.
inline Json LevelOneScale() {
    Json missions = Json::array();
    // These are the ids of level 1's grow_mission cell, in the same order, each at 0 of 3. Mission
    // 105 is left out because it belongs to level 2.
    for (int id : {101, 102, 103, 104}) missions.push_back(Mission(1, id, 0, 3));
    // Build missions use type 10, as in MissionRows, and need a single unit, so each stands at 0
    // of 1.
    for (int id : {201, 202}) missions.push_back(Mission(10, id, 0, 1));
    // awardInfos is keyed by level, and JSON object keys are strings, hence "1" here beside the
    // number 1 in cityLv. A test that needs a later state can change the returned value, since
    // each call builds a new one.
    return {{"cityLv", 1}, {"isPass", false}, {"isGetAward", false}, {"reInfo", missions}, {"awardInfos", {{"1", false}}}};
}

}  // namespace maincity_scale_templates
}  // namespace testing_support
