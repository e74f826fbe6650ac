#pragma once
// Stub templates of the miracle building's small screens (the info dialog and
// its resource line, the reward log and its entry, the award dialog, the
// confirmation box, the hole requirement and unlock dialogs, the prayer
// panel, the square award popup and the hero choice dialog), the construction NPC's picture and the completion
// effect, with the children the scripts take.
#include <filesystem>
#include <string>

#include "tests/support/award_templates.h"

namespace testing_support::miracle_templates {

namespace tpl = award_templates;
using tpl::Image;
using tpl::Json;
using tpl::Label;
using tpl::Node;
using tpl::Plain;
using tpl::Raw;
using tpl::Rect;
using tpl::Ref;
using tpl::Script;
using tpl::Type;

// The confirmation box pops in over this long, so its show ends frames later.
inline constexpr float kAlertShowSeconds = 0.3f;

// The id is what a script's reference table points at. The child list is fixed as empty, so a
// button that needs a caption has to be written out as a node, as OnOkBtn is in AlertBox.
inline Json Button(const char* name, const char* id) { return Node(name, {Rect(), Type("Image"), Type("Button")}, {}, id); }
// Carries no id, so no reference table can point at it: the click is tied to the handler by the
// method name "OnClickClose". A template using this button needs a script that answers to that
// name.
inline Json CloseButton() { return Node("CloseBtn", {Rect(), Type("Image"), tpl::ClickCalls("OnClickClose")}); }

// The reference table is filled in two steps: nine fixed entries first, then four from the loop.
// Both the table and the mark nodes must be complete before the return expression, which puts them
// into the tree.
inline Json InfoDialog() {
    // Collects the children of the "Labels" node; their order in the array is the order of the
    // numbers, LabelImg1 first.
    Json marks = Json::array();
    Json refs = {{"BgImg", Ref("bg")},           {"BuildImage", Ref("frame")},  {"BuildName", Ref("name")},
                 {"DescText", Ref("desc")},      {"BuffImage", Ref("buff")},    {"BuffDescText", Ref("buffDesc")},
                 {"NeedResParent", Ref("lines")}, {"NeedResAnchor", Ref("res")}, {"BuffAnchor", Ref("bonus")}};
    // Numbering starts at 1 because the number is part of the field name: the passes give
    // LabelImg1 to LabelImg4. Changing the range changes nodes and references together, so neither
    // is left without the other.
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "LabelImg" + std::to_string(i);
        // One string serves as node name and as id, so the reference made from the same string in
        // this pass finds exactly this node.
        marks.push_back(Node(name.c_str(), {Rect(), Type("Image")}, {}, name.c_str(), false));
        refs[name] = Ref(name.c_str());
    }
    // NeedResParent lies inside NeedResAnchor and BuffDescText inside BuffAnchor, so hiding an
    // anchor hides its content too. BuffImage is a direct child of the root and does not follow
    // BuffAnchor. Both an anchor and its inner node have their own id because the script holds
    // references to each.
    return Node("AdvMiracleBuildingDialog", {Rect(1920, 1080), Script("AdvMiracleBuildingInfoDialogCtrl", refs)},
                {Raw("BgImg", "bg"), Node("BuildImage", {Rect(300, 200)}, {}, "frame"), Label("BuildName", "name"),
                 Node("Labels", {Rect()}, marks), Label("DescText", "desc"), Image("BuffImage", "buff"),
                 Node("NeedResAnchor", {Rect()}, {Plain("NeedResParent", "lines")}, "res", false),
                 Node("BuffAnchor", {Rect()}, {Label("BuffDescText", "buffDesc")}, "bonus", false), CloseButton()},
                "root");
}

// One line of the info dialog, kept as a template of its own so that it can be instantiated once
// per line. Its four referenced parts are direct children of the root.
inline Json InfoResItem() {
    return Node("AdvMiracleBuildingResItem",
                {Rect(300, 40), Script("AdvMiracleBuildingInfoResItemCtrl", {{"Icon", Ref("icon")},
                                                                             {"Des", Ref("des")},
                                                                             {"StateImage", Ref("stateImg")},
                                                                             {"StateText", Ref("state")}})},
                {Image("Icon", "icon"), Label("Des", "des"), Image("StateImage", "stateImg"), Label("StateText", "state")},
                "root");
}

// The list node "AwardsContaienr" starts without children; entries come from the separate
// RewardsLogItem template. The key in the reference table and the node name share one spelling,
// and a change to the key has to agree with the field the script reads.
inline Json RewardsLog() {
    return Node("MiracleRewardsLog",
                {Rect(1920, 1080), Script("MiracleRewardsLog", {{"RawBg", Ref("bg")},
                                                                {"TitleText", Ref("title")},
                                                                {"AwardsContaienr", Ref("list")}})},
                {Raw("RawBg", "bg"), Label("TitleText", "title"), Plain("AwardsContaienr", "list"), CloseButton()}, "root");
}

// Here "res" is the entry's empty container, whereas in InfoDialog the same id names an anchor.
// The two never meet, since each template is written to its own file.
inline Json RewardsLogItem() {
    return Node("MiracleRewardsLogItem",
                {Rect(600, 100), Script("MiracleRewardsLogItem", {{"TimeText", Ref("time")}, {"ResContainer", Ref("res")}})},
                {Label("TimeText", "time"), Plain("ResContainer", "res")}, "root");
}

// Two separate groups sit side by side: WanderObj with its container and description, and
// ResListObj with its list container. The script has a reference to each group as well as to its
// container, so a group can be switched as a whole; DescTxt goes with WanderObj. BlurMask is
// written out as a node because it needs a Button beside its RawImage.
inline Json WanderDialog() {
    return Node("MiracleWanderDialog",
                {Rect(1920, 1080), Script("MiracleWanderDialogCtrl", {{"BlurMask", Ref("mask")},
                                                                      {"TitleTxt", Ref("title")},
                                                                      {"WanderObj", Ref("one")},
                                                                      {"WanderContainer", Ref("oneBox")},
                                                                      {"DescTxt", Ref("desc")},
                                                                      {"ResListObj", Ref("list")},
                                                                      {"ResListContainer", Ref("listBox")}})},
                {Node("BlurMask", {Rect(1920, 1080), Type("RawImage"), Type("Button")}, {}, "mask"),
                 Label("TitleTxt", "title"),
                 Node("WanderObj", {Rect()}, {Plain("WanderContainer", "oneBox"), Label("DescTxt", "desc")}, "one"),
                 Node("ResListObj", {Rect()}, {Plain("ResListContainer", "listBox")}, "list")},
                "root");
}

// Body holds both forms and both buttons, so the pop-in moves them together while BGImage, its
// sibling, stays outside the animation. The text form and the award form are separate parents with
// their own message labels, and the buttons belong to neither, so they remain whichever form is
// shown. At 60 frames a second the 0.3 s animation takes about 18 frames, which a test has to step
// through before the show is over.
inline Json AlertBox() {
    return Node("MircaleAlertBox",
                {Rect(1920, 1080), Script("MircaleAlertBoxCtrl", {{"BGImage", Ref("bg")},
                                                                  {"OnlyTextParent", Ref("textForm")},
                                                                  {"OnlyTextMsg", Ref("text")},
                                                                  {"WithAwardParent", Ref("awardForm")},
                                                                  {"AwardParent", Ref("award")},
                                                                  {"WithAwardMsg", Ref("msg")},
                                                                  {"WithAwardQues", Ref("ques")},
                                                                  {"TextOk", Ref("okText")},
                                                                  {"OnOkBtn", Ref("ok")},
                                                                  {"OnCancelBtn", Ref("cancel")}})},
                {Raw("BGImage", "bg"),
                 Node("Body",
                      {Rect(600, 400), {{"type", "ZRUIAnimation"},
                                        {"ChoseAnimationType", "PopIn"},
                                        {"PlayType", "PlayOnShow"},
                                        {"AnimationDuration", kAlertShowSeconds}}},
                      {Node("OnlyTextParent", {Rect()}, {Label("OnlyTextMsg", "text")}, "textForm"),
                       Node("WithAwardParent", {Rect()},
                            {Plain("AwardParent", "award"), Label("WithAwardMsg", "msg"), Label("WithAwardQues", "ques")},
                            "awardForm"),
                       Node("OnOkBtn", {Rect(), Type("Image"), Type("Button")}, {Label("TextOk", "okText")}, "ok"),
                       Button("OnCancelBtn", "cancel")})},
                "root");
}

// An icon with its name inside.
inline Json NamedIcon(const char* name, const char* id) {
    // The inner label has no id, so a reference reaches only the icon. In the hole dialogs two
    // such icons stand side by side, each with a child called "Name"; a lookup by that name has to
    // start from the icon, not from the root, to tell them apart.
    return Node(name, {Rect(), Type("Image")}, {Label("Name")}, id);
}

// Shares the rarity and pawn icons with HoleUnlockDialog under the same ids, but has no cost, lock
// texts or button.
inline Json HoleDetail() {
    return Node("MiracleBuildingGuardHoleDetail",
                {Rect(1920, 1080), Script("MiracleBuildingGuardHoleDetailCtrl", {{"MaskBg", Ref("bg")},
                                                                                 {"RarityIcon", Ref("rarity")},
                                                                                 {"PawnIcon", Ref("pawn")}})},
                {Raw("MaskBg", "bg"), NamedIcon("RarityIcon", "rarity"), NamedIcon("PawnIcon", "pawn")}, "root");
}

// Adds to the two icons the lock texts, the cost (an empty ResParent with ResNum beside it) and
// the description. BtnObj is an image without a Button component of its own, unlike the buttons of
// AlertBox.
inline Json HoleUnlockDialog() {
    return Node("MiracleBuildingGuardHoleUnlockDialog",
                {Rect(1920, 1080), Script("MiracleBuildingGuardHoleUnlockDialogCtrl", {{"MaskBg", Ref("bg")},
                                                                                       {"LockTxt1", Ref("lock1")},
                                                                                       {"LockTxt2", Ref("lock2")},
                                                                                       {"RarityIcon", Ref("rarity")},
                                                                                       {"PawnIcon", Ref("pawn")},
                                                                                       {"ResParent", Ref("res")},
                                                                                       {"ResNum", Ref("num")},
                                                                                       {"HoleDesc", Ref("desc")},
                                                                                       {"BtnObj", Ref("btn")}})},
                {Raw("MaskBg", "bg"), Label("LockTxt1", "lock1"), Label("LockTxt2", "lock2"),
                 NamedIcon("RarityIcon", "rarity"), NamedIcon("PawnIcon", "pawn"), Plain("ResParent", "res"),
                 Label("ResNum", "num"), Label("HoleDesc", "desc"), Image("BtnObj", "btn")},
                "root");
}

// Content and Tick are siblings with an id each, so either can be hidden while the other stays.
// Within Content, the cost parts LimitRes and LimitResCount lie under ChargeCotent and vanish with
// it, while LimitCountTxt lies beside the free and charge groups and is independent of both.
inline Json GamePanel() {
    return Node("MiracleBuildingGuardGamePanel",
                {Rect(1920, 1080), Script("MiracleBuildingGuardGamePanelCtrl", {{"FreeContent", Ref("free")},
                                                                                {"ChargeCotent", Ref("charge")},
                                                                                {"LimitCountTxt", Ref("count")},
                                                                                {"LimitRes", Ref("res")},
                                                                                {"LimitResCount", Ref("cost")},
                                                                                {"ContentParent", Ref("content")},
                                                                                {"TickParent", Ref("tick")},
                                                                                {"TickText", Ref("tickText")}})},
                {Node("Content", {Rect(300, 200)},
                      {Plain("FreeContent", "free"),
                       Node("ChargeCotent", {Rect()}, {Plain("LimitRes", "res"), Label("LimitResCount", "cost")}, "charge"),
                       Label("LimitCountTxt", "count")},
                      "content"),
                 Node("Tick", {Rect(100, 100)}, {Label("TickText", "tickText")}, "tick", false)},
                "root");
}

// The Content node between root and list has no id: the script is given the list alone. Its root
// is 300 by 200, not a full 1920 by 1080 screen like the dialogs.
inline Json RewardPopup() {
    return Node("MiracleBuildingGuardReward",
                {Rect(300, 200), Script("MiracleBuildingGuardRewardCtrl", {{"RewardsContent", Ref("list")}})},
                {Node("Content", {Rect(300, 200)}, {Plain("RewardsContent", "list")})}, "root");
}

// CardSelectContainerGo and HeroModelAnchor are empty nodes, there only as parents for what is
// added at run time; the rarity and pawn pictures are plain images here, without the inner name
// label of NamedIcon.
inline Json GuardDialog() {
    return Node("MiracleBuildingGuardDialog",
                {Rect(1920, 1080), Script("MiracleBuildingGuardDialogCtrl", {{"RawBg", Ref("bg")},
                                                                             {"CardSelectContainerGo", Ref("cards")},
                                                                             {"RarityImg", Ref("rarity")},
                                                                             {"PawnImg", Ref("pawn")},
                                                                             {"HeroModelAnchor", Ref("anchor")},
                                                                             {"TipText", Ref("tip")}})},
                {Raw("RawBg", "bg"), Plain("CardSelectContainerGo", "cards"), Image("RarityImg", "rarity"),
                 Image("PawnImg", "pawn"), Plain("HeroModelAnchor", "anchor"), Label("TipText", "tip")},
                "root");
}

// Call this before a screen asks the store for one of these templates. Paths are relative to the
// store folder, and each file's base name equals the name of its root node, so a renamed template
// needs both changed.
inline void WriteMiracleTemplates(const std::filesystem::path& store) {
    const std::string dir = "BuildOut/ScenePrefabs/MiracleBuilding/";
    tpl::WriteTemplate(store, dir + "AdvMiracleBuildingDialog.prefab", InfoDialog());
    tpl::WriteTemplate(store, dir + "AdvMiracleBuildingResItem.prefab", InfoResItem());
    tpl::WriteTemplate(store, dir + "MiracleRewardsLog.prefab", RewardsLog());
    tpl::WriteTemplate(store, dir + "MiracleRewardsLogItem.prefab", RewardsLogItem());
    tpl::WriteTemplate(store, dir + "MiracleWanderDialog.prefab", WanderDialog());
    tpl::WriteTemplate(store, dir + "MircaleAlertBox.prefab", AlertBox());
    tpl::WriteTemplate(store, dir + "MiracleBuildingGuardHoleDetail.prefab", HoleDetail());
    tpl::WriteTemplate(store, dir + "MiracleBuildingGuardHoleUnlockDialog.prefab", HoleUnlockDialog());
    tpl::WriteTemplate(store, dir + "MiracleBuildingGuardGamePanel.prefab", GamePanel());
    tpl::WriteTemplate(store, dir + "MiracleBuildingGuardReward.prefab", RewardPopup());
    tpl::WriteTemplate(store, dir + "MiracleBuildingGuardDialog.prefab", GuardDialog());
    // The effect lies outside the miracle folder, hence the full path. It has no script or
    // children, only a particle system lasting 1 second, so a wait for its end is short.
    tpl::WriteTemplate(store, "BuildOut/Art/EffectUI_q41/ef_ui_qijjz.prefab",
                       Node("ef_ui_qijjz", {Rect(), {{"type", "ParticleSystem"}, {"duration", 1.0}}}));
    // The construction NPC and the phase pictures.
    tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Monster/Map_Laoren.prefab",
                       Node("Map_Laoren", {Rect(64, 100), Type("Image")}));
    // Phases count from 1, giving p1.prefab to p4.prefab. All four have the same 120 by 90 size
    // and an image, so only the name tells which phase is shown.
    for (int phase = 1; phase <= 4; ++phase) {
        const std::string name = "p" + std::to_string(phase);
        tpl::WriteTemplate(store, "BuildOut/Maps/Sprites/Build/" + name + ".prefab",
                           Node(name.c_str(), {Rect(120, 90), Type("Image")}));
    }
}

}  // namespace testing_support::miracle_templates
