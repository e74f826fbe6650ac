/*
 * Describes each screen or list row as a flat JSON template and stores it under the path constant
 * of the code that loads it. Most builders only pass lists of names to Scripted, which turns them
 * into children and script references; HubScene then extends that result, and MatchListItem is
 * built by hand because its root is a toggle. WriteJingjiTemplates calls every builder and adds
 * the picture files. Paths follow the included headers, but widget and handler names are literals
 * here and must be kept in step with the scripts by hand.
 */
#pragma once
// Stub templates of the season match and the drill ground: each script's
// widgets as named children (texts, images, raw images, parents), buttons
// whose stored click calls the script's handler, and the pictures they load.
#include <filesystem>
#include <initializer_list>
#include <string>

#include "modes/season/DrillGround.h"
#include "modes/season/JingJiMainScene.h"
#include "tests/support/award_templates.h"

namespace testing_support {
namespace jingji_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

// A template whose script `script` takes the named widgets; `buttons` are
// children whose click calls the handler of that name.
inline Json Scripted(const char* name, const char* script, std::initializer_list<const char*> texts,
                     std::initializer_list<const char*> objects, std::initializer_list<const char*> raws,
                     std::initializer_list<const char*> images, std::initializer_list<const char*> buttons = {}) {
    // A name in the first four lists is used three times: as the script's field, as the child's
    // name and as the id that joins them. It must therefore be unique within a template; a
    // repeated name would leave one field but two children with the same id.
    Json refs = Json::object();
    // Children are added list by list: texts, objects, raw images, images, buttons. InfoCard, with
    // 8 texts, 1 raw image and 2 buttons, gets 11 children and 9 references.
    Json children = Json::array();
    for (const char* t : texts) {
        refs[t] = Ref(t);
        children.push_back(Label(t, t));
    }
    for (const char* o : objects) {
        refs[o] = Ref(o);
        children.push_back(Plain(o, o));
    }
    // Raw images come before plain images in the parameters. All the lists have the same type, so
    // swapping two of them compiles and merely gives the widgets the wrong component; an unused
    // list in the middle still needs its {}.
    for (const char* r : raws) {
        refs[r] = Ref(r);
        children.push_back(Node(r, {Rect(), Type("RawImage")}, {}, r));
    }
    for (const char* i : images) {
        refs[i] = Ref(i);
        children.push_back(Node(i, {Rect(), Type("Image")}, {}, i));
    }
    // Buttons get no entry in refs, since the link runs the other way: the stored click names a
    // method of the script. The name must be spelled exactly like that handler.
    for (const char* b : buttons) children.push_back(Node(b, {Rect(), Type("Image"), award_templates::ClickCalls(b)}, {}, b));
    // Rect comes first and Script second; HubScene relies on this order when it indexes the
    // components.
    return Node(name, {Rect(800, 600), Script(script, refs)}, children, "root");
}

// The list is chosen by the component a widget needs, not by its prefix: goBattleRecordMask is a
// raw image here, although the other "go" names are bare parents.
inline Json MainScene() {
    return Scripted("JingJiMainScene", "JingJiMainSceneCtrl",
                    {"txtRemainTime", "txtPlayerName", "txtLevel", "txtRankTitle", "txtRankValue", "txtIntegralTitle",
                     "txtIntegralValue", "txtRemainBattleNumTitle", "txtRemainBattleNumValue", "txtFightingCapacity",
                     "txtFightTitle", "txtCardGroupName", "txtBattleRecordTitle"},
                    {"goPlayerListContent", "goCardListContent", "goCardgroupList", "goBattleRecord",
                     "goBattleRecordContent"},
                    {"rawImgFace", "goBattleRecordMask"}, {},
                    {"OnClickClose", "OnClickFight", "OnClickShowBattleRecord", "OnClickHideBattleRecord",
                     "OnClickGetSeasonAwardList", "OnClickPurchaseButton"});
}

inline Json PlayerInfoItem() {
    return Scripted("JingJiPlayerInfoItem", "JingJiPlayerInfoItemCtrl",
                    {"txtRank", "txtLevel", "txtName", "txtFightingCapacity", "txtIntegralInfoTitle",
                     "txtIntegralInfoValue", "txtServerName"},
                    {}, {"rawImgFrame", "rawImgFace"}, {});
}

inline Json BattleRecordItem() {
    return Scripted("JingJiBattleRecordListItem", "JingJiBattleRecordListItemCtrl",
                    {"txtEnemyPlayerName", "txtBattleTime", "txtIntegralInfoTitle", "txtIntegralInfoChangeValue",
                     "txtEnemyPlayerServer"},
                    {}, {"rawImgBattleFlag", "rawImgVictoryFlag"}, {});
}

// MainDarkBg is only a picture. The click for OnClickDarkPlace belongs to a separate child of that
// name.
inline Json PurchaseDialog() {
    return Scripted("JingjiPurchaseDialog", "JingjiPurchaseDialogCtrl", {"YuanBaoNumber", "LastTimes"}, {},
                    {"MainDarkBg"}, {}, {"OnPurchaseBtnClick", "OnClickDarkPlace"});
}

inline Json SeasonAwardList() {
    return Scripted("JingJiSeasonAwardList", "JingJiSeasonAwardListCtrl",
                    {"txtName", "txtPlayerName", "txtPlayerLevel", "txtExperience", "headDetailInfoText",
                     "txtPlayerIntegralTitle", "txtPlayerRankTitle", "txtPlayerRankalValue", "txtSelfAwardDesc"},
                    {"goSelfAwardContent", "goAwardListContent"}, {"goMask", "rawImgHead"}, {"ImgLvFill"},
                    {"OnClickClose"});
}

inline Json SeasonAwardItem() {
    return Scripted("JingJiSeasonAwardListItem", "JingJiSeasonAwardListItemCtrl", {"txtRank"}, {"goAwardList"},
                    {"rawImgFrame"}, {});
}

inline Json CardgroupItem() {
    return Scripted("JingjiCardgroupDropDownListItem", "JingjiCardgroupDropDownListItemCtrl", {"txtCardgroupName"},
                    {}, {}, {"imgSelectedFlag"});
}

// The toggle group needs a component that Scripted cannot make, so it is added to the finished
// template.
inline Json HubScene() {
    Json hub = Scripted("DrillGroundScene", "DrillGroundSceneCtrl", {"txtName"}, {"goMatchListContent", "goMatchContent"},
                        {}, {}, {"OnClickClose"});
    // With allow_switch_off false, pressing the selected toggle again does not clear the
    // selection.
    hub["children"].push_back(Node("Toggles", {Rect(), {{"type", "ToggleGroup"}, {"allow_switch_off", false}}}, {}, "toggles"));
    // Index 1 is the script component placed there by Scripted, and _referencesObject is where its
    // references are kept. Without this line the node would exist but the script's field would
    // stay unbound.
    hub["components"][1]["_referencesObject"]["MatchListToggleGroup"] = Ref("toggles");
    return hub;
}

// The label is bound by the toggle component, not by the script, which has no references. The
// reference names both the node's id and the component wanted on it, Text. The spelling "Lable" is
// part of the type and field names, so leave it as it is.
inline Json MatchListItem() {
    return Node("JingjiMatchListItem",
                {Rect(200, 80), Type("Image"),
                 {{"type", "ZrLableToggle"}, {"LableText", {{"ref", "label"}, {"component", "Text"}}}},
                 Script("JingjiMatchListItemCtrl")},
                {Label("LableText", "label")}, "root");
}

inline Json InfoCard() {
    return Scripted("JingjiInfo", "JingjiInfoCtrl",
                    {"txtPlayerName", "txtPlayerLevel", "txtRankTitle", "txtRank", "txtIntegralTitle", "txtIntegral",
                     "txtRemainTime", "txtEnter"},
                    {}, {"rawImgPlayerFace"}, {}, {"OnClickGetSeasonAwardList", "OnClickEnter"});
}

// The path constants have no extension, so the lambda adds ".prefab". The picture list below
// carries its own extensions, and each of those files holds a small JSON text giving a 64 x 64
// size instead of image data. A new template needs both a builder and a line here.
inline void WriteJingjiTemplates(const std::filesystem::path& store) {
    auto prefab = [&](const std::string& path, const Json& t) { award_templates::WriteTemplate(store, path + ".prefab", t); };
    prefab(jingji::kMainScene, MainScene());
    prefab(jingji::kPlayerInfoItem, PlayerInfoItem());
    prefab(jingji::kBattleRecordItem, BattleRecordItem());
    prefab(jingji::kCardgroupItem, CardgroupItem());
    prefab(jingji::kPurchaseDialog, PurchaseDialog());
    prefab(jingji::kSeasonAwardList, SeasonAwardList());
    prefab(jingji::kSeasonAwardItem, SeasonAwardItem());
    prefab(DrillGroundSceneCtrl::kPath, HubScene());
    prefab(JingjiMatchListItemCtrl::kPath, MatchListItem());
    prefab(JingjiInfoCtrl::kPath, InfoCard());
    // The pictures the rows and bands load.
    for (const char* picture : {"ResIcon/NO1.png", "ResIcon/NO2.png", "ResIcon/NO3.png", "ResIcon/attack_icon.png",
                                "ResIcon/defense_icon.png", "ResIcon/win_icon.png", "ResIcon/lose_icon.png",
                                "DrillGround/NO1.png", "DrillGround/NO2.png", "DrillGround/NO3.png"})
        award_templates::WriteFile(store / "BuildOut/Textures" / picture, R"({"width":64,"height":64})");
}

}  // namespace jingji_templates
}  // namespace testing_support
