/*
 * Composes prefab-shaped JSON trees in memory and writes them as template files below a store
 * directory the caller names. In the dialogs a script component maps field names to ids, and nodes
 * in the same tree carry those ids, so each reference depends on both sides spelling the id alike.
 * The two NPC dialogs pass their own references and nodes to one shared builder, which merges them
 * with the common set; the other screens are built whole. WriteTemplates calls the builders and
 * puts their results on disk, so it has to run before anything loads these templates.
 */
#pragma once
// Stub templates of the adventure battle dialog and its enemy card item, with
// the names and references the dialog binds, the rule dialog it opens, and
// the corps selection with its item.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/BaseBattleDialog.h"
#include "tests/support/award_templates.h"
#include "tests/support/card_screen_templates.h"

namespace testing_support {
namespace adv_battle_templates {

namespace tpl = award_templates;
using eng::Json;

// A button at (x, y) from the dialog's centre whose stored click calls the
// dialog's operation `method`.
inline Json Button(const char* name, const char* method, float x, float y) {
    // The rectangle is made from its size alone, so the position is added to it afterwards.
    Json rect = tpl::Rect(160, 60);
    rect["anchored_position"] = {x, y};
    // The target is looked up by the id "root", so this button works only in a tree whose top node
    // carries that id and the script that owns the method. That is why the dialogs using it pass
    // "root" as their last argument.
    const Json click = {{"type", "Button"},
                        {"on_click", Json::array({{{"target", {{"ref", "root"}, {"component", "HotBehaviourRef"}}},
                                                   {"method", method}}})}};
    return tpl::Node(name, {rect, tpl::Type("Image"), click});
}

// What the NPC battle dialogs share: the title, the enemy strip with the boss
// holder and hint, the cost and award rows (the certain list closed until the
// detail answer opens it), the tip, the deck choice and the start and close
// buttons at the bottom and the top right corner.
inline Json NpcBattleDialog(const char* script, Json refs, std::vector<Json> nodes) {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // Left is the script's field, right the id of the node it binds. For example
    // "EnemyCardGroupAnchor" leads through "grid" to the node nested inside Scroll. Renaming an id
    // here means renaming it in the children below as well.
    const std::vector<std::pair<const char*, const char*>> common{
        {"BlurBG", "blur"},       {"HeadIcon", "head"},         {"TxtTitle", "title"},
        {"EnemyCardGroupAnchor", "grid"}, {"bossAnchor", "boss"}, {"BossTip", "bossTip"},
        {"Scroll", "scroll"},     {"CostResAnchor", "cost"},    {"CertainAwardAnchor", "certain"},
        {"CommonAwardAnchor", "common"}, {"CertainAwardDragPanelScrollCtrl", "certainScroll"},
        {"txtTip", "tip"},        {"SelectGroupBtn", "select"}};
    // A field the caller already put in refs under one of these names is overwritten, so callers
    // should pass only fields that are not in the common table. refs is a by-value copy, and the
    // caller's object stays as it was.
    for (const auto& [field, id] : common) refs[field] = Ref(id);
    // A trailing false marks a node that starts hidden: the boss hint itself, but not its parent,
    // and the whole certain-award panel, which hides the anchor inside it too. "Other" has no id
    // and serves only as a sibling before the hint.
    std::vector<Json> children{
        tpl::Raw("BlurBG", "blur"), tpl::Raw("HeadIcon", "head"), Label("TxtTitle", "title"),
        Node("Scroll", {Rect(600, 200)},
             {Node("EnemyCardGroupAnchor", {Rect(600, 200), {{"type", "GridLayoutGroup"}}}, {}, "grid")}, "scroll"),
        Plain("bossAnchor", "boss"),
        Node("BossTipParent", {Rect()}, {Plain("Other"), Plain("BossTip", "bossTip", false)}),
        Plain("CostResAnchor", "cost"), Plain("CommonAwardAnchor", "common"),
        Node("CertainAwardDragPanelScrollCtrl", {Rect()}, {Plain("CertainAwardAnchor", "certain")}, "certainScroll",
             false),
        Label("txtTip", "tip"), Plain("SelectGroupBtn", "select"),
        Button("BtnStart", "OnClickBattle", 0, -340), Button("BtnClose", "OnClickClose", 560, 360)};
    // The dialog's own nodes follow the common ones, so the positions of the shared children are
    // the same in both dialogs. Their ids must differ from the common ids, or a reference would
    // have two candidates.
    for (auto& node : nodes) children.push_back(std::move(node));
    return Node(script, {Rect(1200, 800), tpl::Script(script, refs)}, children, "root");
}

// Adds the hero picture, the uncertain-award list and the start caption to the shared dialog. The
// hero picture starts hidden; the uncertain list, unlike the shared certain one, is not marked
// hidden.
inline Json AdventureBattleDialog() {
    using tpl::Node;
    using tpl::Plain;
    using tpl::Ref;
    // Four references pair with four ids in the nodes that follow. "uncertain" sits inside
    // "uncertainScroll", so both a scroll panel and its content can be bound.
    return NpcBattleDialog("AdventureBattleDialog",
                           {{"HeroBG", Ref("heroBg")},
                            {"UnCertainAwardAnchor", Ref("uncertain")},
                            {"UncertainAwardDragPanelScrollCtrl", Ref("uncertainScroll")},
                            {"StartBattleText", Ref("start")}},
                           {Plain("HeroBG", "heroBg", false),
                            Node("UncertainAwardDragPanelScrollCtrl", {tpl::Rect()},
                                 {Plain("UnCertainAwardAnchor", "uncertain")}, "uncertainScroll"),
                            tpl::Label("StartBattleText", "start")});
}

// The endless cave's: the start button's icon instead of its caption.
inline Json EndlessCaveBattleDialog() {
    // One extra field and one extra node are enough here, because everything else comes from the
    // shared builder.
    return NpcBattleDialog("EndlessCaveBattleDialog", {{"StartBattleBtnIcon", tpl::Ref("startIcon")}},
                           {tpl::Image("StartBattleBtnIcon", "startIcon")});
}

// The world boss dialog: its texts, the skill anchor, the award list in a
// horizontal scroll (150-wide cells 25 apart) and its five buttons.
inline Json WorldBossBattleDialog() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // With one fixed row the cells run sideways. Each cell starts 150 + 25 = 175 after the one
    // before, so four cells take 4 * 175 - 25 = 675 and fit the 825-wide panel below, while a
    // fifth ends at 850 and has to be scrolled into full view.
    const Json grid = {{"type", "GridLayoutGroup"}, {"cell_size", {150, 150}}, {"spacing", {25, 0}},
                       {"constraint", "FixedRowCount"}, {"constraint_count", 1}};
    // References go by id, not by node name: the field CertainAwardDragPanelScrollCtrl binds the
    // node named CertainAwardDragPanel through "scroll". The three bottom buttons are 400 apart
    // and 160 wide, which leaves 240 between neighbours, so a click aimed at one cannot land on
    // another.
    return Node("WorldBossBattleDialog",
                {Rect(1200, 800), tpl::Script("WorldBossBattleDialog", {{"BlurBG", Ref("blur")},
                                                                        {"HeadIcon", Ref("head")},
                                                                        {"TxtTitle", Ref("title")},
                                                                        {"CertainAwardAnchor", Ref("awards")},
                                                                        {"SkillAnchor", Ref("skills")},
                                                                        {"BossInfo", Ref("info")},
                                                                        {"TxtCardgroupName", Ref("deck")},
                                                                        {"BattleTimesTip", Ref("times")},
                                                                        {"CertainAwardDragPanelScrollCtrl", Ref("scroll")}})},
                {tpl::Raw("BlurBG", "blur"), tpl::Raw("HeadIcon", "head"), Label("TxtTitle", "title"),
                 Label("BossInfo", "info"), Label("TxtCardgroupName", "deck"), Label("BattleTimesTip", "times"),
                 Plain("SkillAnchor", "skills"),
                 Node("CertainAwardDragPanel", {Rect(825, 150), {{"type", "ScrollRectCtrl"}, {"vertical", false}}},
                      {Node("CertainAwardAnchor", {Rect(0, 150), grid}, {}, "awards")}, "scroll"),
                 Button("BtnStart", "OnClickBattle", 0, -340), Button("BtnClose", "OnClickClose", 560, 360),
                 Button("BtnRule", "OnClickRule", -560, 360), Button("BtnShop", "OnClickShop", 400, -340),
                 Button("BtnCorps", "OnClickSelectCorpsBtn", -400, -340)},
                "root");
}

// The boss mark's nodes carry neither ids nor references, so a lookup has only their names to go
// by. Keep the spelling "tilte" as it stands, since a corrected name would no longer match a
// search for it.
inline Json AdvBattleCardItem() {
    using tpl::Node;
    using tpl::Rect;
    return Node("AdvBattleCardItem", {Rect(120, 160)},
                {Node("GO_boss", {Rect()},
                      {Node("Image", {Rect(), tpl::Type("Image"), tpl::Script("UIImage")}),
                       Node("tilte", {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}, tpl::Script("UILabel")})}),
                 testing_support::card_screen_templates::SmallCardFace("card")});
}

inline Json CommonRuleDialog() {
    using tpl::Node;
    using tpl::Rect;
    using tpl::Ref;
    // Here the node names differ from the fields, as with "Title" for RulePanleTitleText; the ids
    // "title" and "content" make the link.
    return Node("CommonRuleDialog",
                {Rect(), tpl::Script("CommonRuleDialog", {{"RawBg", Ref("bg")},
                                                          {"RulePanleTitleText", Ref("title")},
                                                          {"RuleContentText", Ref("content")}})},
                {tpl::Raw("RawBg", "bg"), tpl::Label("Title", "title"), tpl::Label("Content", "content")}, "root");
}

// The corps selection and its list item (a button showing the deck's name).
inline Json CorpsSelectDialog() {
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // The node name matches the file name used in WriteTemplates, while the script's class name
    // has "Ctrl" added. The container lies inside the scroll node, so its content can move with
    // it.
    return Node("AdvPlayerCorpsSelectDialog",
                {Rect(), tpl::Script("AdvPlayerCorpsSelectDialogCtrl",
                                     {{"DragPanelScrollCtrl", Ref("scroll")}, {"Container", Ref("container")}})},
                {Node("DragPanelScrollCtrl", {Rect()}, {Plain("Container", "container")}, "scroll")}, "root");
}
inline Json CorpsItem() {
    using tpl::Node;
    using tpl::Rect;
    using tpl::Ref;
    // The root is itself the button, with an Image beside it. No stored click call is given,
    // unlike the buttons built by Button above, so the handler has to be attached at run time.
    return Node("AdvSelectedPlayerCorpsItem",
                {Rect(200, 60), tpl::Type("Image"), tpl::Type("Button"),
                 tpl::Script("AdvSelectedPlayerCorpsItemCtrl", {{"ShowContent", Ref("name")}})},
                {tpl::Label("ShowContent", "name")}, "root");
}

// The activity battle dialog: three stars, the hit-point slider, the start
// button's image, the award and card containers.
inline Json ActivityBattleInfoDialog() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Rect;
    using tpl::Ref;
    // References and children grow side by side, and both must be complete before the root is
    // built at the end.
    Json refs = Json::object();
    Json children = Json::array();
    // Each string serves as field, node name and id at once, so one list keeps the three in step.
    // Adding a text means adding one entry.
    for (const char* text : {"MonsterNameText", "MonsterLevelText", "AwardTipsText", "NeedTeamTipsText",
                             "NeedLevelTipsText", "BossDamageTipsText", "BossChallengeCountDownText",
                             "ExploitValueText", "CardGrounpNameText"}) {
        refs[text] = Ref(text);
        children.push_back(Label(text, text));
    }
    for (const char* go : {"BossMarkImg", "AwardListContainerGO", "CardListContainerGO", "PassivelSkillContainer",
                           "SelectArrow"}) {
        refs[go] = Ref(go);
        children.push_back(Plain(go, go));
    }
    refs["CardGroupListPanle"] = Ref("decks");
    refs["CardGroupItemListContainerGO"] = Ref("deckItems");
    // The deck panel and the container in it are bound separately, which lets the panel be shown
    // or hidden without losing the reference to the container.
    children.push_back(Node("CardGroupListPanle", {Rect(400, 300)}, {Plain("Items", "deckItems")}, "decks"));
    refs["BattleButtonImg"] = Ref("btn");
    children.push_back(tpl::Image("BattleButtonImg", "btn"));
    refs["BossHpSlider"] = Ref("slider");
    children.push_back(Node("BossHpSlider", {Rect(), tpl::Type("Slider")}, {}, "slider"));
    refs["RawBg"] = Ref("bg");
    children.push_back(tpl::Raw("RawBg", "bg"));
    refs["MonsterHalfBodyImg"] = Ref("half");
    children.push_back(tpl::Raw("MonsterHalfBodyImg", "half"));
    refs["StarListParentGo"] = Ref("stars");
    // The stars have no ids; they are reached as children of the bound parent, so their number and
    // order matter.
    children.push_back(Node("StarListParentGo", {Rect()}, {Plain("s1"), Plain("s2"), Plain("s3")}, "stars"));
    return Node("AdventureActivityBattleInfoDialog", {Rect(), tpl::Script("AdvActivityBattleInfoDialogCtrl", refs)},
                children, "root");
}

inline void WriteTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/AdventureActivityBattleInfoDialog.prefab",
                       ActivityBattleInfoDialog());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/AdvPlayerCorpsSelectDialog.prefab", CorpsSelectDialog());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/AdvSelectedPlayerCorpsItem.prefab", CorpsItem());
    // The path comes from the dialog's own constant, which carries no extension, so the template
    // follows if the constant changes.
    tpl::WriteTemplate(store, std::string(BaseBattleDialog::kTemplate) + ".prefab", AdventureBattleDialog());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/EndlessCave/EndlessCaveBattleDialog.prefab",
                       EndlessCaveBattleDialog());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/AdvBattleCardItem.prefab", AdvBattleCardItem());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Adventure/WorldBossBattleDialog.prefab", WorldBossBattleDialog());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Dialog/CommonRuleDialog.prefab", CommonRuleDialog());
    tpl::WriteFile(store / "BuildOut/Shaders/ImageEffects/FastBlur.shader", R"({"name":"Hidden/FastBlur"})");
}

}  // namespace adv_battle_templates
}  // namespace testing_support
