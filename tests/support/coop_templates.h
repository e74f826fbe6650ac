/*
 * Builds JSON node trees for dialogs, panels and list items and writes them as .prefab files into
 * a store directory. Most go through CoopNode, which turns each listed name into both a child node
 * and the script reference to it, so the two can't drift apart. Nodes that need another shape are
 * built by hand and passed in with their references. References join by node id, not by place in
 * the tree. WriteCoopTemplates is the entry point that writes the whole set.
 */
#pragma once
// The map activity's dialog templates, with the children their scripts bind.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "services/coop/ActivityBossKillRecordDialogCtrl.h"
#include "services/coop/ActivityExploitGradeDialogCtrl.h"
#include "services/coop/ActivityInfoDialogCtrl.h"
#include "services/coop/ActivityRankDialogCtrl.h"
#include "services/coop/ActivityRuleContentDialogCtrl.h"
#include "services/coop/ActivityTipsPanleCtrl.h"
#include "tests/support/award_templates.h"

namespace testing_support::coop_templates {

namespace tpl = award_templates;

// The node ids differ from the bound names here: the key RawBg holds Ref("bg"), which meets the
// node whose last argument is "bg". Change an id in both places, or the reference points to
// nothing.
inline tpl::Json RuleContentDialog() {
    using namespace tpl;
    return Node("ActivityRuleContentDiolag",
                {Rect(800, 600),
                 Script("ActivityRuleContentDialogCtrl",
                        {{"RawBg", Ref("bg")},
                         {"RulePanleTitleText", Ref("title")},
                         {"RuleContentTitleText", Ref("contentTitle")},
                         {"RuleContentText", Ref("content")}})},
                {Node("RawBg", {Rect(1920, 1080), Type("RawImage")}, {}, "bg"), Label("RulePanleTitleText", "title"),
                 Label("RuleContentTitleText", "contentTitle"), Label("RuleContentText", "content")});
}

// ActivityStageImg and ActivityStageImgButton both refer to the node with id stage, which
// therefore carries an Image and a Button.
inline tpl::Json TipsPanle() {
    using namespace tpl;
    return Node("ActivityTipsPanle",
                {Rect(300, 80),
                 Script("ActivityTipsPanleCtrl",
                        {{"ActivityStageImg", Ref("stage")},
                         {"ActivityStageImgButton", Ref("stage")},
                         {"ActivityCountDownText", Ref("countDown")},
                         {"FoldButton", Ref("fold")}})},
                {Node("ActivityStageImg", {Rect(), Type("Image"), Type("Button")}, {}, "stage"),
                 Label("ActivityCountDownText", "countDown"),
                 Node("FoldButton", {Rect(40, 40), Type("Image"), Type("Button")}, {}, "fold")});
}

// A script node whose named children are bound by name: texts, images, raw
// images, buttons and plain objects.
struct CoopBinding {
    // The order matters, since callers fill the lists by position. The lists don't own their
    // elements, so build a binding inside the CoopNode call that reads it and don't keep a copy.
    std::initializer_list<const char*> texts, images, raws, buttons, objects;
};
// A listed name serves as reference key, node name and id at once, so use it in one list only: a
// second use would add another child with the same id. Children come out as extra first, then
// texts, images, raw images, buttons and objects. The root is 800 by 100 for dialogs and items
// alike.
inline tpl::Json CoopNode(const char* name, const char* script, const CoopBinding& b, tpl::Json extra = tpl::Json::array(),
                          tpl::Json scriptRefs = tpl::Json::object()) {
    using namespace tpl;
    Json refs = std::move(scriptRefs);
    Json children = std::move(extra);
    for (const char* n : b.texts) {
        refs[n] = Ref(n);
        children.push_back(Label(n, n));
    }
    for (const char* n : b.images) {
        refs[n] = Ref(n);
        children.push_back(Image(n, n));
    }
    for (const char* n : b.raws) {
        refs[n] = Ref(n);
        children.push_back(Raw(n, n));
    }
    for (const char* n : b.buttons) {
        refs[n] = Ref(n);
        children.push_back(Node(n, {Rect(40, 40), Type("Image"), Type("Button")}, {}, n));
    }
    for (const char* n : b.objects) {
        refs[n] = Ref(n);
        children.push_back(Node(n, {Rect(300, 60)}, {}, n));
    }
    return Node(name, {Rect(800, 100), Script(script, refs)}, children);
}

// The five brace groups are texts, images, raw images, buttons and objects. SelfNoExploitTips and
// SelfNoAwardTips stand in the first group, so they are text nodes despite lacking the Text
// ending.
inline tpl::Json ExploitGradeDialog() {
    return CoopNode("ActivityExploitGradeDialog", "ActivityExploitGradeDialogCtrl",
                    {{"TitleText", "SelfExploitText", "SelfLevelText", "SelfNameText", "SelfTipsText", "SelfNoExploitTips",
                      "SelfNoAwardTips"},
                     {"SelfGradeImg"},
                     {"RawBg", "SelfHeadImg"},
                     {"RuleButton", "CloseButton"},
                     {"GradeContent", "SelfAwardContent"}});
}
// The two empty groups hold the places of raw images and buttons; without them SelfTag and
// AwardContent would be made as raw images.
inline tpl::Json ExploitGradeItem() {
    return CoopNode("ActivityExploitGradeItem", "ActivityExploitGradeItemCtrl",
                    {{"ExploitText"}, {"GradeImg"}, {}, {}, {"SelfTag", "AwardContent"}});
}
inline tpl::Json BossKillRecordDialog() {
    return CoopNode("ActivityBossKillRecordDialog", "ActivityBossKillRecordDialogCtrl",
                    {{"TitleText"}, {}, {"RawBg"}, {"CloseButton"}, {"RecordContent"}});
}
// CoopNode makes flat trees: Player2NameText and Player2HeadImg are siblings of Player2Root, not
// its children, so hiding that root doesn't hide them here.
inline tpl::Json BossKillRecorkItem() {
    return CoopNode("ActivityBossKillRecorkItem", "ActivityBossKillRecorkItemCtrl",
                    {{"Player1LevelText", "Player2LevelText", "Player1NameText", "Player2NameText", "TitleText", "TimeText"},
                     {},
                     {"Player1HeadImg", "Player2HeadImg"},
                     {},
                     {"Player1Root", "Player2Root"}});
}
inline tpl::Json ExploitRankDialog() {
    using namespace tpl;
    // Anchors and pivot at the top centre keep the content's upper edge at the top of the
    // viewport, so it grows downwards when its height changes.
    Json content = Rect(800, 500);
    content["anchor_min"] = {0.5, 1};
    content["anchor_max"] = {0.5, 1};
    content["pivot"] = {0.5, 1};
    Json scroll = {{"type", "ScrollRect"},       {"horizontal", false},
                   {"content", Ref("RankContent")}, {"viewport", Ref("DragPanel")}, {"movement_type", "Clamped"}};
    // Five view lines of cellHeight 100 make 500, the height of DragPanel; change these together.
    // scrollRect names a component besides the node, as DragPanel holds more than one.
    Json warp = {{"type", "UIWarpContent_V2"}, {"arrangement", "Vertical"}, {"maxPerLine", 1},
                 {"cellWidth", 700},           {"cellHeight", 100},         {"viewLinesCount", 5},
                 {"updateDetalCount", 2},      {"scrollRect", {{"ref", "DragPanel"}, {"component", "ScrollRect"}}},
                 {"content", Ref("RankContent")}};
    Json list = Node("DragPanel", {Rect(800, 500), scroll, warp}, {Node("RankContent", {content}, {}, "RankContent")},
                     "DragPanel");
    // The list goes in as extra with its own references, since the objects group would make it a
    // bare rectangle. RankContent lies a level deeper, inside DragPanel, and can still be bound
    // because references go by id.
    return CoopNode("ActivityExploitRankDialog", "ActivityRankDialogCtrl",
                    {{"TitleText", "SelfRankTipsText", "SelfRankNumText", "SelfExploitText", "SelfLevelText",
                      "SelfNameText", "SelfNoAwardTips", "SelfNoExploitTips"},
                     {"SelfRankImg"},
                     {"RawBg", "SelfHeadImg"},
                     {"CloseButton"},
                     {"SelfAwardContent"}},
                    Json::array({list}),
                    {{"DragPanel", Ref("DragPanel")},
                     {"RankContent", Ref("RankContent")}});
}
// The root height of 100 that CoopNode gives equals the cellHeight set in ExploitRankDialog.
inline tpl::Json ExploitRankItem() {
    return CoopNode("ActivityExploitRankItem", "ActivityExploitRankItemCtrl",
                    {{"RankNumText", "LevelText", "NameText", "ExploitText"},
                     {"RankImg"},
                     {"HeadImg"},
                     {},
                     {"AwardContent", "SelfTag"}});
}

// These nodes get no id and no script reference, so they have to be found by name or position
// under ActivityProgressBar; renaming or moving them breaks such a lookup. The argument ends the
// name: 2 gives ActivityProgressFillImg2.
inline tpl::Json InfoRoundImage(int i) {
    using namespace tpl;
    const std::string name = "ActivityProgressFillImg" + std::to_string(i);
    Json round = Node("", {Rect(), Type("Image")}, Json::array({Label("ActivityProgressTipsText"), Label("ActivityProgressNumText")}));
    round["name"] = name;
    return round;
}
inline tpl::Json InfoDialog() {
    using namespace tpl;
    Json bar = Node("ActivityProgressBar", {Rect()}, Json::array({InfoRoundImage(1), InfoRoundImage(2), InfoRoundImage(3)}));
    Json content = Node("ContentBgImg", {Rect()}, Json::array({bar}));
    Json maps = Node("MapContent", {Rect(300, 600), {{"type", "ToggleGroup"}, {"allow_switch_off", false}}}, {}, "MapContent");
    Json stars = Node("StarContent", {Rect()}, Json::array({Plain("s1"), Plain("s2"), Plain("s3")}), "StarContent");
    Json bar2 = Node("BossHpSlider", {Rect(), Type("Slider")}, {}, "BossHpSlider");
    Json refs = {{"MapContent", Ref("MapContent")}, {"StarContent", Ref("StarContent")}, {"BossHpSlider", Ref("BossHpSlider")}};
    // A text's button is its own node's.
    Json children = Json::array({content, maps, stars, bar2});
    for (const char* n : {"ActivityStageText", "BossStateText", "GradeNoAwardText", "GradeGrowText", "RankNoAwardText",
                          "RankGrowText"}) {
        // Drops the four letters of Text: ActivityStageText has 17 characters, the first 13 give
        // ActivityStage, and the key becomes ActivityStageButton. A name added to this loop must
        // end in Text.
        const std::string button = std::string(n).substr(0, std::string(n).size() - 4) + "Button";
        Json node = Node(n, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}, {"text", "text"}}, Type("Button")});
        node["id"] = n;
        refs[n] = Ref(n);
        refs[button] = Ref(n);
        children.push_back(node);
    }
    // CountDownImg, MapLockImg, GradeExploitImg and RankExploitImg are in the objects group and so
    // get no Image component. Keep the six names of the loop above out of the text group, or two
    // nodes would share an id.
    return CoopNode("ActivityInfoDialog", "ActivityInfoDialogCtrl",
                    {{"CountDownText", "MapTitleText", "BossNameText", "BossLevelText", "MapNameText", "SendToMapText",
                      "BeginTipsText", "NonFightingTipsText", "GradeTipsText", "GradeMailTipsText", "GradeFirstTipsText",
                      "GradeExploitText", "GradeNextTipsText", "GradeReachText", "RankTipsText", "RankMailTipsText",
                      "RankNoExploitText", "RankClosestTipsText", "RankFirstTipsText", "RankExploitText", "RankNumText",
                      "RankReachText"},
                     {"ActivityTitleBg", "BossImg", "BossHpFillImg", "GradeImg", "RankImg"},
                     {"RawBg"},
                     {"CloseButton", "SendToMapButton", "KillRecordButton", "ProgressBarButton", "GradeTreasureBox",
                      "RankTreasureBox", "BossImgButton"},
                     {"CountDownImg", "RestingMark", "BossRestingMark", "MapLockImg", "GradeExploitImg", "RankExploitImg",
                      "NodeContent"}},
                    children, refs);
}
inline tpl::Json InfoMapItem() {
    using namespace tpl;
    Json toggle = Node("ItemToggle", {Rect(), Type("Image"), Type("Toggle")}, {}, "ItemToggle");
    return CoopNode("ActivityMapItem", "ActivityMapItemCtrl",
                    {{"BossNameText", "SelectedBossNameText", "BossKilledText", "LevelLimitText"},
                     {},
                     {},
                     {},
                     {"SelectedMark", "BossShowingMark"}},
                    Json::array({toggle}), {{"ItemToggle", Ref("ItemToggle")}});
}
// NodeImg and NodeButton are two keys for one node, which holds both the Image and the Button.
inline tpl::Json InfoNodeItem() {
    using namespace tpl;
    Json image = Node("NodeImg", {Rect(), Type("Image"), Type("Button")}, {}, "NodeImg");
    return CoopNode("ActivityProcessBarNodeItem", "ActivityProcessBarNodeItemCtrl",
                    {{}, {}, {}, {}, {"KilledTips", "LockImg", "BossFire1", "BossFire2"}}, Json::array({image}),
                    {{"NodeImg", Ref("NodeImg")}, {"NodeButton", Ref("NodeImg")}});
}

// Paths come from each controller's kPath and follow a change there, but the script names inside
// the templates are plain strings that the compiler can't check against the classes.
inline void WriteCoopTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, std::string(ActivityInfoDialogCtrl::kPath) + ".prefab", InfoDialog());
    tpl::WriteTemplate(store, std::string(ActivityMapItemCtrl::kPath) + ".prefab", InfoMapItem());
    tpl::WriteTemplate(store, std::string(ActivityProcessBarNodeItemCtrl::kPath) + ".prefab", InfoNodeItem());
    tpl::WriteTemplate(store, std::string(ActivityExploitGradeDialogCtrl::kPath) + ".prefab", ExploitGradeDialog());
    tpl::WriteTemplate(store, std::string(ActivityExploitGradeItemCtrl::kPath) + ".prefab", ExploitGradeItem());
    tpl::WriteTemplate(store, std::string(ActivityBossKillRecordDialogCtrl::kPath) + ".prefab", BossKillRecordDialog());
    tpl::WriteTemplate(store, std::string(ActivityBossKillRecorkItemCtrl::kPath) + ".prefab", BossKillRecorkItem());
    tpl::WriteTemplate(store, std::string(ActivityRankDialogCtrl::kPath) + ".prefab", ExploitRankDialog());
    tpl::WriteTemplate(store, std::string(ActivityExploitRankItemCtrl::kPath) + ".prefab", ExploitRankItem());
    tpl::WriteTemplate(store, std::string(ActivityRuleContentDialogCtrl::kPath) + ".prefab", RuleContentDialog());
    tpl::WriteTemplate(store, std::string(ActivityTipsPanleCtrl::kPath) + ".prefab", TipsPanle());
}

}  // namespace testing_support::coop_templates
