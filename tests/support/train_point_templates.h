/*
 * Builds JSON trees of UI nodes in memory and writes them to disk as prefab files, so that screen
 * controllers can be loaded without the real art. A screen function nests nodes made of a name, a
 * list of components, children and an id, and its script component ties the controller's field
 * names to those ids through Ref. Small helpers supply the sized rectangles, buttons and grids
 * that the screens share. WriteTrainPointTemplates puts the finished trees under a store folder,
 * along with one atlas and one shader stub. TrainPointTables is separate: it returns config rows
 * and touches no file.
 */
#pragma once
// Stub templates of the train point screens (the level list and its level,
// the sweep dialog and its result entry, the purchase dialog, the prestige
// list and its row), the two tables they read and the replies of a train
// point with three levels.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/config_db.h"

namespace testing_support {
namespace train_point_templates {

namespace tpl = award_templates;
using eng::Json;
using tpl::Label;
using tpl::Node;
using tpl::Plain;
using tpl::Rect;
using tpl::Ref;

// A rectangle w x h at (x, y) from its parent's centre; buttons stand apart,
// so a tap on one reaches it.
inline Json At(float w, float h, float x, float y) {
    Json r = Rect(w, h);
    // Only the position is replaced; the size and whatever else Rect sets stay as they are. The
    // position is that of the pivot, so with a centred pivot At(100, 60, 800, 450) covers x 750 to
    // 850 and y 420 to 480.
    r["anchored_position"] = {x, y};
    return r;
}
// A 200 x 80 button driven by ZrCommonButton in place of the plain Button type. Its caption is a
// child named Text of the same size, given no id here, so no Ref in these templates points at it.
// Callers that bind a caption of their own, as UnlockTipBtnText does, add a separate node with an
// id.
inline Json CommonButton(const char* name, const char* id, float x, float y) {
    return Node(name, {At(200, 80, x, y), tpl::Type("Image"), {{"type", "ZrCommonButton"}}},
                {Node("Text", {Rect(200, 80), {{"type", "Text"}, {"font_size", 20}}})}, id);
}
inline Json Button(const char* name, const char* id, float x, float y, Json extra = nullptr) {
    Json components = {At(100, 60, x, y), tpl::Type("Image")};
    // A component passed as extra takes the place of the plain Button instead of joining it, so
    // the node carries one clickable component. With the null default the node gets the plain
    // Button.
    components.push_back(extra.is_null() ? tpl::Type("Button") : extra);
    return Node(name, components, {}, id);
}

// The level list: a view 1920 wide over a level picture 8000 wide.
inline Json SelectDialog() {
    // Anchor and pivot both sit at the middle of the left edge, so at position 0 the picture
    // starts flush with the left side of the view. It overruns the 1920 wide view by 8000 - 1920 =
    // 6080 units, which is the distance the list can scroll.
    Json picture = Node("SelectLevelContentGo",
                        {{{"type", "LayoutRect"}, {"anchor_min", {0, 0.5}}, {"anchor_max", {0, 0.5}},
                          {"pivot", {0, 0.5}}, {"size_delta", {8000, 1080}}}},
                        {}, "levels");
    // The content reference must match the picture's id, "levels"; the dialog's script binds the
    // same node as SelectLevelContentGo. The picture is as high as the view, 1080, and vertical
    // scrolling is off, so the list moves sideways only.
    Json scroll = Node("LevelSelectScrollRect",
                       {Rect(1920, 1080), {{"type", "ScrollRect"}, {"vertical", false}, {"content", Ref("levels")}}},
                       {picture}, "scroll");
    // The keys are the controller's field names and the Ref values are node ids, so the two sides
    // need not share a name: PrestigeAwardInfoBtn refers to the id "prestige", which belongs to
    // the node named PrestigeBtn. Renaming an id means changing its Ref too. LightEffect has no id
    // and is not bound to a field.
    return Node("AdvTrainPointLevelSelectDialog",
                {Rect(1920, 1080),
                 tpl::Script("AdvTrainPointLevelSelectDialogCtrl",
                             {{"RawBg", Ref("bg")},
                              {"TarinPointNameText", Ref("name")},
                              {"AwardTipsText", Ref("awardTips")},
                              {"SweepNumTipsText", Ref("sweepTips")},
                              {"AwardContainerGO", Ref("awards")},
                              {"SelectLevelContentGo", Ref("levels")},
                              {"UnlockTipsPanel", Ref("unlockPanel")},
                              {"SweepButton", Ref("sweep")},
                              {"UnlockTipBtn", Ref("unlockBtn")},
                              {"UnlockTipBtnText", Ref("unlockText")},
                              {"RightArrowImg", Ref("right")},
                              {"LeftArrowImg", Ref("left")},
                              {"LevelSelectScrollRect", Ref("scroll")},
                              {"AwardPanel", Ref("panel")},
                              {"CloseBtn", Ref("close")},
                              {"PrestigeAwardInfoBtn", Ref("prestige")}})},
                {tpl::Raw("RawBg", "bg"), Label("TarinPointNameText", "name"), Label("AwardTipsText", "awardTips"),
                 Label("SweepNumTipsText", "sweepTips"),
                 Node("AwardPanel", {Rect(), {{"type", "ZRUIAnimation"}, {"PlayType", "Custom"}}},
                      {Plain("AwardContainerGO", "awards")}, "panel"),
                 scroll,
                 Node("UnlockTipsPanel", {Rect()},
                      {CommonButton("UnlockTipBtn", "unlockBtn", -400, -450), Label("UnlockTipBtnText", "unlockText")},
                      "unlockPanel"),
                 CommonButton("SweepButton", "sweep", -700, -450),
                 Node("RightArrowImg", {At(50, 50, 900, 0), tpl::Type("Image")}, {}, "right"),
                 Node("LeftArrowImg", {At(50, 50, -900, 0), tpl::Type("Image")}, {}, "left"),
                 Node("LightEffect", {At(50, 50, 900, 400), tpl::Type("Image"), tpl::Type("StreamerEffect")}),
                 Button("CloseBtn", "close", 800, 450), Button("PrestigeBtn", "prestige", 800, 300)},
                "root");
}

// The clickable part is the TrainLevelImg child, not the root, so a test that taps a level has to
// aim at that child. The name label sits inside TrainLevelNameBgImg, so switching the background
// off takes the label with it, while the lock and the new-unlock mark are separate siblings.
inline Json LevelItem() {
    return Node("AdvTrainPointLevelItem",
                {Rect(200, 200),
                 tpl::Script("AdvTrainPointLevelItemCtrl", {{"TrainLevelImg", Ref("img")},
                                                            {"TrainLevelRawImg", Ref("raw")},
                                                            {"TrainLevelSelectedImg", Ref("selected")},
                                                            {"LockImg", Ref("lock")},
                                                            {"NewUnlockTipsImg", Ref("new")},
                                                            {"TrainLevelNameBgImg", Ref("nameBg")},
                                                            {"TrainLevelName", Ref("label")}})},
                {Node("TrainLevelImg", {Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, "img"),
                 tpl::Raw("TrainLevelRawImg", "raw"), Node("TrainLevelSelectedImg", {Rect(), tpl::Type("RawImage")}, {}, "selected", false),
                 tpl::Image("LockImg", "lock"), tpl::Image("NewUnlockTipsImg", "new"),
                 Node("TrainLevelNameBgImg", {Rect(), tpl::Type("Image")}, {Label("TrainLevelName", "label")}, "nameBg")},
                "root");
}

// One column of 600 x 200 cells, so children stack as full-width rows. The rectangle itself starts
// with height 0; three rows need 3 x 200 = 600 units before any spacing. The cell is the size of
// the SweepEntry root, so change both together.
inline Json Grid(const char* name, const char* id) {
    return Node(name, {Rect(600, 0), {{"type", "GridLayoutGroup"}, {"cell_size", {600, 200}},
                                      {"constraint", "FixedColumnCount"}, {"constraint_count", 1}}},
                {}, id);
}

// The award preview and the sweep results hang under separate parents, so either can be shown
// without the other. Their views are 400 and 800 high, room for two and four Grid rows of 200
// before spacing. The cost containers are siblings of the sweep buttons, not children, so hiding a
// button does not hide its cost. Along the bottom, the 200 wide buttons at -600 and -300 cover
// -700 to -500 and -400 to -200, leaving a gap of 100.
inline Json SweepDialog() {
    return Node(
        "AdvTrainLevelSweepDialog",
        {Rect(1920, 1080),
         tpl::Script("AdvTrainLevelSweepDialogCtrl", {{"Bg", Ref("bg")},
                                                     {"TrainLevelImg", Ref("img")},
                                                     {"TrainPointName", Ref("name")},
                                                     {"SweepNumText", Ref("num")},
                                                     {"CertainAwardLabelText", Ref("certainLabel")},
                                                     {"PrestigeAwardLabelText", Ref("prestigeLabel")},
                                                     {"AwardInfoParent", Ref("info")},
                                                     {"CertainAwardContainer", Ref("certain")},
                                                     {"PrestigeAwardContainer", Ref("prestige")},
                                                     {"PrestigeAwardDragPanelScrollCtrl", Ref("prestigeScroll")},
                                                     {"SweepInfoParent", Ref("results")},
                                                     {"SweepAwardItemContainer", Ref("entries")},
                                                     {"SweepDragPanelScrollCtrl", Ref("entryScroll")},
                                                     {"SweepOnceBtn", Ref("once")},
                                                     {"SweepTemTimeBtn", Ref("many")},
                                                     {"SweepOnceCostResContainerGo", Ref("onceCost")},
                                                     {"SweepTenTimeCostResContainerGo", Ref("manyCost")},
                                                     {"Btn", Ref("btn")},
                                                     {"PurchaseSweepNumBtn", Ref("buy")},
                                                     {"PurchaseSweepNumImage", Ref("buyImg")},
                                                     {"SpeedUpBtn", Ref("speed")},
                                                     {"CloseBtn", Ref("close")}})},
        {tpl::Raw("Bg", "bg"), tpl::Image("TrainLevelImg", "img"), Label("TrainPointName", "name"),
         Label("SweepNumText", "num"), Label("CertainAwardLabelText", "certainLabel"),
         Label("PrestigeAwardLabelText", "prestigeLabel"),
         Node("AwardInfoParent", {Rect()},
              {Plain("CertainAwardContainer", "certain"),
               Node("PrestigeScroll", {Rect(600, 400), {{"type", "ScrollRectCtrl"}, {"horizontal", false}}},
                    {Grid("PrestigeAwardContainer", "prestige")}, "prestigeScroll")},
              "info"),
         Node("SweepInfoParent", {Rect()},
              {Node("SweepScroll", {Rect(600, 800), {{"type", "ScrollRectCtrl"}, {"horizontal", false}}},
                    {Grid("SweepAwardItemContainer", "entries")}, "entryScroll")},
              "results", false),
         CommonButton("SweepOnceBtn", "once", -600, -450), CommonButton("SweepTemTimeBtn", "many", -300, -450),
         Plain("SweepOnceCostResContainerGo", "onceCost"), Plain("SweepTenTimeCostResContainerGo", "manyCost"),
         Plain("Btn", "btn"), Button("PurchaseSweepNumBtn", "buy", 0, -450),
         Node("PurchaseSweepNumImage", {At(20, 20, 0, -400), tpl::Type("Image")}, {}, "buyImg"),
         Button("SpeedUpBtn", "speed", 300, -450), Button("CloseBtn", "close", 600, -450)},
        "root");
}

// The root is 600 x 200 to fill one Grid cell of the sweep results.
inline Json SweepEntry() {
    return Node("AdvSweepAwardListItem",
                {Rect(600, 200), tpl::Script("AdvSweepAwardListItemCtrl", {{"Title", Ref("title")},
                                                                          {"AwardResContainer", Ref("awards")}})},
                {Label("Title", "title"), Plain("AwardResContainer", "awards")}, "root");
}

// Ids such as "buy", "close" and "bg" also occur in other templates here. That does not clash,
// because each function returns its own tree and the refs in it name ids of that same tree.
inline Json PurchaseDialog() {
    return Node("AdvPurchaseSweepNumDialog",
                {Rect(1920, 1080),
                 tpl::Script("AdvPurchaseSweepNumDialogCtrl", {{"RawBg", Ref("bg")},
                                                              {"TitleText", Ref("title")},
                                                              {"PurchaseTipText", Ref("tip")},
                                                              {"PurchaseBtn", Ref("buy")},
                                                              {"CloseBtn", Ref("close")},
                                                              {"CostResContainerGo", Ref("cost")}})},
                {tpl::Raw("RawBg", "bg"), Label("TitleText", "title"), Label("PurchaseTipText", "tip"),
                 CommonButton("PurchaseBtn", "buy", -300, -450), Button("CloseBtn", "close", 300, -450),
                 Plain("CostResContainerGo", "cost")},
                "root");
}

// The row container is 1000 wide and centred at x = 600, so it starts at x = 100 and leaves the
// left part of the full-size mask uncovered apart from the title. With a spacing of 12, four rows
// of 200 take 4 x 200 + 3 x 12 = 836 of its 1000 units; a fifth would need 1048.
inline Json PrestigeDialog() {
    return Node("AdvPrestigeAwardInfoDialog",
                {Rect(1920, 1080),
                 tpl::Script("AdvPrestigeAwardInfoDialogCtrl", {{"MaskRawImg", Ref("mask")},
                                                               {"PrestigeAwardContainer", Ref("rows")},
                                                               {"TitleText", Ref("title")}})},
                {Node("MaskRawImg", {Rect(1920, 1080), tpl::Type("RawImage")}, {}, "mask"),
                 Node("PrestigeAwardContainer", {At(1000, 1000, 600, 0), {{"type", "VerticalLayoutGroup"}, {"spacing", 12}}}, {},
                      "rows"),
                 Node("TitleText", {At(300, 40, 0, 500), {{"type", "Text"}, {"font_size", 20}}}, {}, "title")},
                "root");
}

// A row for the PrestigeAwardContainer list, 800 wide against the container's 1000. The name,
// unlock tip, lock and award container are siblings, so a controller can switch them one by one.
inline Json PreviewRow() {
    return Node("AdvTrainPointLevelAwardPreviewItem",
                {Rect(800, 200),
                 tpl::Script("AdvTrainPointLevelAwardPreviewItemCtrl", {{"TrainPointLevelNameText", Ref("name")},
                                                                       {"UnlockTipsText", Ref("tips")},
                                                                       {"LockImg", Ref("lock")},
                                                                       {"AwardListContainerGo", Ref("awards")}})},
                {Label("TrainPointLevelNameText", "name"), Label("UnlockTipsText", "tips"), tpl::Image("LockImg", "lock"),
                 Plain("AwardListContainerGo", "awards")},
                "root");
}

inline void WriteTrainPointTemplates(const std::filesystem::path& store) {
    // Paths are relative to the store folder passed in. In this folder the file name without its
    // extension equals the name of the template's root node; keep the two in step when adding a
    // screen.
    const std::string dir = "BuildOut/ScenePrefabs/Adventure/";
    tpl::WriteTemplate(store, dir + "AdvTrainPointLevelSelectDialog.prefab", SelectDialog());
    tpl::WriteTemplate(store, dir + "AdvTrainPointLevelItem.prefab", LevelItem());
    tpl::WriteTemplate(store, dir + "AdvTrainLevelSweepDialog.prefab", SweepDialog());
    tpl::WriteTemplate(store, dir + "AdvSweepAwardListItem.prefab", SweepEntry());
    tpl::WriteTemplate(store, dir + "AdvPurchaseSweepNumDialog.prefab", PurchaseDialog());
    tpl::WriteTemplate(store, dir + "AdvPrestigeAwardInfoDialog.prefab", PrestigeDialog());
    tpl::WriteTemplate(store, dir + "AdvTrainPointLevelAwardPreviewItem.prefab", PreviewRow());
    // The atlas and the shader are plain text stubs, so they go through WriteFile and not
    // WriteTemplate. The atlas stub lists no sprites and holds only the any_name flag.
    tpl::WriteFile(store / "BuildOut/SpriteAtlas/NanMan.spriteatlas", R"({"any_name": true})");
    // The name inside the stub, UI/Gray, differs from the path it is stored under.
    tpl::WriteFile(store / "BuildOut/Shaders/Q41/UI/Gray.shader", R"({"name":"UI/Gray"})");
}

// One sweep costs 10 gold; train point "1001".
inline std::vector<ConfigTable> TrainPointTables() {
    // Cells are given as text, numbers included. The 10 gold of a sweep is the last part of
    // costRes. The three map rows supply the level names, and nothing in the train point row
    // refers to their ids.
    return {ConfigTable::FromCells("t_adv_trainPoint_info",
                                   {{{"id", "1001"}, {"costRes", "5,2,10"}, {"sweepNumResetTime", "05:00:00"}}}),
            ConfigTable::FromCells("t_adv_map_info", {{{"id", "301"}, {"mapName", "Hills"}},
                                                      {{"id", "302"}, {"mapName", "Marsh"}},
                                                      {{"id", "303"}, {"mapName", "Peak"}}})};
}

}  // namespace train_point_templates
}  // namespace testing_support
