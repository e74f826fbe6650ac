#pragma once
// Stub templates of the expedition's battle dialog, card item, rule dialog
// and buff pick, with the references their scripts take; and the server's tile
// entries and own-team answers over hero 1001.
#include <filesystem>
#include <string>

#include "modes/expedition/ExpeditionBattleInfoDialogCtrl.h"
#include "modes/expedition/ExpeditionBuffDialogs.h"
#include "modes/expedition/ExpeditionCardDialogs.h"
#include "modes/expedition/ExpeditionRuleContentDiolagCtrl.h"
#include "tests/cards/hero_fixture.h"
#include "tests/support/award_templates.h"

namespace testing_support {
namespace expedition_templates {

namespace tpl = award_templates;
using eng::Json;

// A clickable node without children. The id is what a script's reference resolves to, so it has to
// equal the name passed to Ref; a caption, where needed, is a separate node beside the button.
inline Json Button(const char* name, const char* id) {
    return tpl::Node(name, {tpl::Rect(), tpl::Type("Image"), tpl::Type("Button")}, {}, id);
}

// The battle dialog, with one reference for each of the thirteen names in the loop and a node with
// the same id for each of them in the tree.
inline Json DialogTemplate() {
    using tpl::Label;
    using tpl::Node;
    using tpl::Plain;
    using tpl::Ref;
    // Field name and node id are the same string here, so one loop fills the table: "rimgBlur"
    // refers to the node with id "rimgBlur". A name added to the loop also needs a node below, or
    // its reference points at nothing.
    Json refs = Json::object();
    for (const char* name : {"rimgBlur", "rimgEnemyHead", "EnemyTeamCardContainerGo", "EnemyTeamFightingTipsGo",
                             "EnemyTeamFihgtingIcon", "EnemyNameText", "EnemyTeamTitleText", "EnemyTeamFightingText",
                             "CertainAwardDragPanelScrollCtrl", "CertainAwardAnchor", "CommonAwardAnchor",
                             "StartBattleBtn", "StartBattleText"})
        refs[name] = Ref(name);
    // The spellings, such as "EnemyTeamFihgtingIcon", are keys shared by table and tree, so
    // correcting one on its own breaks the link. The award scroll node starts inactive, and
    // CertainAwardAnchor inside it is therefore not active in the hierarchy either until the
    // scroll node is switched on.
    return Node("ExpeditionBattleInfoDialog", {tpl::Rect(1200, 800), tpl::Script("ExpeditionBattleInfoDialogCtrl", refs)},
                {tpl::Raw("rimgBlur", "rimgBlur"), tpl::Raw("rimgEnemyHead", "rimgEnemyHead"),
                 Plain("EnemyTeamCardContainerGo", "EnemyTeamCardContainerGo"),
                 Plain("EnemyTeamFightingTipsGo", "EnemyTeamFightingTipsGo"),
                 tpl::Image("EnemyTeamFihgtingIcon", "EnemyTeamFihgtingIcon"), Label("EnemyNameText", "EnemyNameText"),
                 Label("EnemyTeamTitleText", "EnemyTeamTitleText"),
                 Label("EnemyTeamFightingText", "EnemyTeamFightingText"),
                 Node("CertainAwardDragPanelScrollCtrl", {tpl::Rect()},
                      {Plain("CertainAwardAnchor", "CertainAwardAnchor")}, "CertainAwardDragPanelScrollCtrl", false),
                 Plain("CommonAwardAnchor", "CommonAwardAnchor"), Button("StartBattleBtn", "StartBattleBtn"),
                 Label("StartBattleText", "StartBattleText")},
                "root");
}

// The card item; its dead mark starts hidden.
inline Json CardItemTemplate() {
    using tpl::Node;
    using tpl::Ref;
    // Eight references, by the same name-equals-id rule as in DialogTemplate.
    Json refs = Json::object();
    for (const char* name :
         {"CardContentGo", "SelectMaskGo", "DeadMarkImg", "HpSlider", "txtCd", "goCd", "btnCardContent", "btnDeadIcon"})
        refs[name] = Ref(name);
    // The selection mask also starts hidden, as a child of the card content. The text txtCd lies
    // inside goCd, so switching goCd off hides the text with it.
    return Node("ExpeditionCardItem", {tpl::Rect(), tpl::Script("ExpeditionCardItemCtrl", refs)},
                {Node("CardContentGo", {tpl::Rect()}, {tpl::Plain("SelectMaskGo", "SelectMaskGo", false)}, "CardContentGo"),
                 Node("DeadMarkImg", {tpl::Rect(), tpl::Type("Image")}, {}, "DeadMarkImg", false),
                 Node("HpSlider", {tpl::Rect(), tpl::Type("Slider")}, {}, "HpSlider"),
                 Node("goCd", {tpl::Rect()}, {tpl::Label("txtCd", "txtCd")}, "goCd"),
                 Button("btnCardContent", "btnCardContent"), Button("btnDeadIcon", "btnDeadIcon")},
                "root");
}

// Here the ids are short ones that differ from the field names, so the references are written out
// pair by pair instead of in a loop.
inline Json RuleTemplate() {
    using tpl::Ref;
    // The ids t1, t2 and t3 tie panel title, content title and content text to their fields;
    // swapping two of them would put a text into the wrong label without any error in the tree.
    return tpl::Node("ExpeditionRuleContentDiolag",
                     {tpl::Rect(), tpl::Script("ExpeditionRuleContentDiolagCtrl",
                                               {{"RawBg", Ref("bg")}, {"RulePanleTitleText", Ref("t1")},
                                                {"RuleContentTitleText", Ref("t2")}, {"RuleContentText", Ref("t3")}})},
                     {tpl::Raw("RawBg", "bg"), tpl::Label("RulePanleTitleText", "t1"),
                      tpl::Label("RuleContentTitleText", "t2"), tpl::Label("RuleContentText", "t3")},
                     "root");
}

// The buff pick: a mask that closes, the confirm as a common button, the
// container with its toggle group; the item with its toggle and mark.
inline Json BuffSelectTemplate() {
    using tpl::Node;
    using tpl::Ref;
    // All six names are nodes directly under the root.
    Json refs = Json::object();
    for (const char* name : {"MaskRawImg", "TitleText", "TipsText", "ConfirmBtn", "BuffContainerGo", "CloseBtn"})
        refs[name] = Ref(name);
    // The mask holds both picture and button on one node, so the one reference MaskRawImg reaches
    // either component. The confirm button's inner label has no id because no reference in the
    // table names it.
    return Node("ExpeditionBuffSelectDialog", {tpl::Rect(1200, 800), tpl::Script("ExpeditionBuffSelectDialogCtrl", refs)},
                {Node("MaskRawImg", {tpl::Rect(), tpl::Type("RawImage"), tpl::Type("Button")}, {}, "MaskRawImg"),
                 tpl::Label("TitleText", "TitleText"), tpl::Label("TipsText", "TipsText"),
                 Node("ConfirmBtn", {tpl::Rect(200, 80), tpl::Type("Image"), {{"type", "ZrCommonButton"}}},
                      {tpl::Label("Label")}, "ConfirmBtn"),
                 Node("BuffContainerGo", {tpl::Rect(), {{"type", "ToggleGroup"}}}, {}, "BuffContainerGo"),
                 Button("CloseBtn", "CloseBtn")},
                "root");
}
// One choice of the buff pick. The toggle is a node of its own, separate from the mark, and
// belongs to no group in this template; the ToggleGroup sits in the dialog's container.
inline Json BuffItemTemplate() {
    using tpl::Node;
    using tpl::Ref;
    Json refs = Json::object();
    for (const char* name : {"BuffContainerGo", "SelectMarkImg", "BuffNameText", "BuffDesText", "BuffToggle"})
        refs[name] = Ref(name);
    // The mark starts visible here, unlike the card item's selection mask, so a test that expects
    // it hidden relies on the controller having set it.
    return Node("ExpeditionBuffItem", {tpl::Rect(), tpl::Script("ExpeditionBuffItemCtrl", refs)},
                {tpl::Plain("BuffContainerGo", "BuffContainerGo"), tpl::Plain("SelectMarkImg", "SelectMarkImg"),
                 tpl::Label("BuffNameText", "BuffNameText"), tpl::Label("BuffDesText", "BuffDesText"),
                 Node("BuffToggle", {tpl::Rect(), tpl::Type("Image"), tpl::Type("Toggle")}, {}, "BuffToggle")},
                "root");
}
// The item with a picture and a name only; its ids "img" and "name" are local to this template and
// do not match the field names.
inline Json PickupTemplate() {
    using tpl::Ref;
    return tpl::Node("ExpeditionBuffPickupAnimItem",
                     {tpl::Rect(), tpl::Script("ExpeditionBuffPickupAnimCtrl",
                                               {{"BuffImg", Ref("img")}, {"BuffNameText", Ref("name")}})},
                     {tpl::Image("BuffImg", "img"), tpl::Label("BuffNameText", "name")}, "root");
}

// The three buff templates under a store or pack folder.
inline void WriteBuffTemplates(const std::filesystem::path& store) {
    // The path constant has no extension, so ".prefab" is added to get the file name.
    tpl::WriteTemplate(store, std::string(ExpeditionBuffSelectDialogCtrl::kPath) + ".prefab", BuffSelectTemplate());
    tpl::WriteTemplate(store, std::string(ExpeditionBuffItemCtrl::kPath) + ".prefab", BuffItemTemplate());
    tpl::WriteTemplate(store, std::string(ExpeditionBuffPickupAnimCtrl::kPath) + ".prefab", PickupTemplate());
}

// The mercenary hire: as the buff pick, with the group on its own child; the
// item with its toggle, mark, bubble and face holder; the army-type item.
inline Json CardSelectTemplate() {
    using tpl::Node;
    using tpl::Ref;
    // Seven references: the buff pick's set with the card container in place of the buff
    // container, plus CardToggleGroup.
    Json refs = Json::object();
    for (const char* name :
         {"MaskRawImg", "TitleText", "TipsText", "ConfirmBtn", "CardContainerGo", "CardToggleGroup", "CloseBtn"})
        refs[name] = Ref(name);
    // Container and group are siblings, so cards placed in the container are not children of the
    // node with the ToggleGroup, and a toggle has to be given its group explicitly.
    return Node("ExpeditionCardSelectDialog", {tpl::Rect(1200, 800), tpl::Script("ExpeditionCardSelectDialogCtrl", refs)},
                {Node("MaskRawImg", {tpl::Rect(), tpl::Type("RawImage"), tpl::Type("Button")}, {}, "MaskRawImg"),
                 tpl::Label("TitleText", "TitleText"), tpl::Label("TipsText", "TipsText"),
                 Node("ConfirmBtn", {tpl::Rect(200, 80), tpl::Type("Image"), {{"type", "ZrCommonButton"}}},
                      {tpl::Label("Label")}, "ConfirmBtn"),
                 tpl::Plain("CardContainerGo", "CardContainerGo"),
                 Node("CardToggleGroup", {tpl::Rect(), {{"type", "ToggleGroup"}}}, {}, "CardToggleGroup"),
                 Button("CloseBtn", "CloseBtn")},
                "root");
}
// One card on offer. Picking it goes through CardToggle, while CheckBtn is a separate button with
// its own reference.
inline Json CardSelectItemTemplate() {
    using tpl::Node;
    using tpl::Ref;
    Json refs = Json::object();
    for (const char* name : {"CardToggle", "CheckBtn", "SelectMarkImg", "FightingText", "DialogBubbleImg",
                             "DialogBubbleText", "CardContainerGo"})
        refs[name] = Ref(name);
    // The bubble's text is a child of the bubble image, whose CanvasGroup thus covers both.
    return Node("ExpeditionCardSelectItem", {tpl::Rect(), tpl::Script("ExpeditionCardSelectItemCtrl", refs)},
                {Node("CardToggle", {tpl::Rect(), tpl::Type("Image"), tpl::Type("Toggle")}, {}, "CardToggle"),
                 Button("CheckBtn", "CheckBtn"), tpl::Plain("SelectMarkImg", "SelectMarkImg"),
                 tpl::Label("FightingText", "FightingText"),
                 Node("DialogBubbleImg", {tpl::Rect(), tpl::Type("CanvasGroup")},
                      {tpl::Label("DialogBubbleText", "DialogBubbleText")}, "DialogBubbleImg"),
                 tpl::Plain("CardContainerGo", "CardContainerGo")},
                "root");
}
// One army type on offer: a toggle and a raw picture, few enough references to write out directly.
inline Json ArmsTypeItemTemplate() {
    using tpl::Node;
    using tpl::Ref;
    return Node("ExpeditionArmsTypeSelectItem",
                {tpl::Rect(), tpl::Script("ExpeditionArmsTypeSelectItemCtrl",
                                          {{"CurToggle", Ref("CurToggle")}, {"ArmsTypeImg", Ref("ArmsTypeImg")}})},
                {Node("CurToggle", {tpl::Rect(), tpl::Type("Image"), tpl::Type("Toggle")}, {}, "CurToggle"),
                 tpl::Raw("ArmsTypeImg", "ArmsTypeImg")},
                "root");
}
// Counterpart of WriteBuffTemplates for the hire dialog and its two item kinds.
inline void WriteCardTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, std::string(ExpeditionCardSelectDialogCtrl::kPath) + ".prefab", CardSelectTemplate());
    tpl::WriteTemplate(store, std::string(ExpeditionCardSelectItemCtrl::kPath) + ".prefab", CardSelectItemTemplate());
    tpl::WriteTemplate(store, std::string(ExpeditionArmsTypeSelectItemCtrl::kPath) + ".prefab", ArmsTypeItemTemplate());
}

// A tile entry's opponent, with every key the player record needs.
inline Json PlayerInfo(const std::string& pid, const std::string& uid = "u-e") {
    // The value types are mixed on purpose of the format used here: role_id and isRobot are
    // strings, sex and player_level numbers. Nickname and _id both derive from pid, while uid
    // stays "u-e" unless the caller passes another.
    return {{"_id", pid},  {"uid", uid},           {"role_id", "1"},           {"sex", 1},
            {"frame_id", 0}, {"player_nickname", "敌" + pid}, {"petId", ""}, {"total_fighting", 0},
            {"total_fighting_update_time", 0}, {"player_level", 7}, {"isRobot", "False"}};
}

// The opponent's deck: hero 1001 as the given pcids, in slots 1, 2, ...
inline Json CopyGroup(const std::vector<std::string>& pcids) {
    // Both start as arrays, so an empty pcids gives two empty lists.
    Json cards = Json::array(), corps = Json::array();
    int pos = 1;
    for (const std::string& pcid : pcids) {
        // The two lists are joined by pcid: the record says what the card is, the corps entry
        // where it stands.
        cards.push_back(hero_db::Record(pcid, 3));
        // Slot and formation get the same number. For pcids "a" and "b" the entries are a with pos
        // 1 and formation 1, and b with 2 and 2.
        corps.push_back({{"pcid", pcid}, {"pos", pos}, {"formation", pos}, {"scheme", 1}, {"pawn_num", 0}});
        ++pos;
    }
    return {{"cards", cards},
            {"cardGroup", {{"cardgroup_num", 1}, {"cardgroup_name", "e"}, {"is_current", "0"}, {"type", 5}, {"fighting", 1}}},
            {"corpList", corps}};
}

// A tile entry not won: its opponent, his deck and their fractions.
inline Json LiveEntry(const std::string& tile, const std::string& pid, const std::vector<std::string>& pcids, Json hp, Json cd) {
    // The flags differ in kind: isKilled is the string "False", isGetAward the lower-case string
    // "false", and isVisible a real boolean. The hp and cd objects go in unchanged, so their keys
    // have to match the pcids of the deck.
    return {{"tileId", tile},
            {"isKilled", "False"},
            {"isVisible", true},
            {"isGetAward", "false"},
            {"playerBattleInfo", {{"playerInfo", PlayerInfo(pid)}, {"copyGroup", CopyGroup(pcids)}}},
            {"remainHpDic", std::move(hp)},
            {"remainCdDic", std::move(cd)}};
}

// The own team's answer: hero 1001 as the given pcids.
inline Json TeamReply(const std::vector<std::string>& pcids, Json hp, Json cd) {
    // Starts from the opponent's deck shape and renames one key, since this answer spells it
    // "cardgroup" with a small g.
    Json group = CopyGroup(pcids);
    // The value is copied out before the erase, which would otherwise destroy it.
    Json cardgroup = group["cardGroup"];
    group.erase("cardGroup");
    group["cardgroup"] = cardgroup;
    // An empty list stands for a team without hired cards.
    group["mercenaryCards"] = Json::array();
    // The key "cardgroup" occurs at two levels: the outer one holds cards, corpList and
    // mercenaryCards, the inner one the group's header, so the type 5 is found at
    // cardgroup.cardgroup.type.
    return {{"myTeamCardHpDic", std::move(hp)}, {"myTeamCardCdDic", std::move(cd)}, {"cardgroup", group},
            {"formReddotFlag", "True"}};
}

// The three templates under a store or pack folder.
inline void WriteBattleTemplates(const std::filesystem::path& store) {
    // Writes the dialog, its card item and the rule dialog; the buff and hire templates are not
    // included and need their own calls.
    tpl::WriteTemplate(store, std::string(ExpeditionBattleInfoDialogCtrl::kPath) + ".prefab", DialogTemplate());
    tpl::WriteTemplate(store, std::string(ExpeditionCardItemCtrl::kPath) + ".prefab", CardItemTemplate());
    tpl::WriteTemplate(store, std::string(ExpeditionRuleContentDiolagCtrl::kPath) + ".prefab", RuleTemplate());
}

}  // namespace expedition_templates
}  // namespace testing_support
