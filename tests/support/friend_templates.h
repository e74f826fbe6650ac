/*
 * Builds JSON trees that stand in for UI prefabs and writes them to disk under the prefab paths of
 * a store folder. A script's fields point at other nodes by id: a builder puts Ref(id) in the
 * script's reference table and gives the node the same id, so the two spellings must match. Ids
 * such as "root" come back in several templates, with one tree to each file. WriteFriendTemplates
 * is the entry point that builds the trees and stores them, along with one sprite atlas file.
 * Layout and text helpers come from the award and deck templates.
 */
#pragma once
// Stub templates of the other-player box and of the friends screen with its
// rows, slots and lantern tabs, with the parts their scripts bind, written
// into a built-in store folder.
#include <filesystem>

#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"

namespace testing_support {

namespace friend_templates {

using award_templates::Json;
using award_templates::Label;
using award_templates::Node;
using award_templates::Plain;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::Type;

// Each part name serves three times: as the script's field, as the id it refers to and as the
// child's own name. A part added to the reference list therefore also needs a child in one of the
// groups below, or its reference points at nothing.
inline Json PlayerHeadBox() {
    Json refs = Json::object();
    for (const char* part : {"PlayerHeadGo", "CardGroupFightting", "FriendHandleLabel", "PlayerInfoBtnLabel",
                             "BattleInviteBtnLabel", "FriendBlackLabel", "FriendTalk", "InviteTeam", "PlayerName",
                             "PlayerLv", "PlayerFightNumber", "CardsParent", "SelectUI"})
        refs[part] = Ref(part);
    // The thirteen references are met by one clickable SelectUI, two plain holders and ten labels.
    Json children = Json::array();
    children.push_back(Node("SelectUI", {Rect(400, 300), Type("Image"), Type("Button")}, {}, "SelectUI"));
    for (const char* plain : {"PlayerHeadGo", "CardsParent"}) children.push_back(Plain(plain, plain));
    for (const char* text : {"CardGroupFightting", "FriendHandleLabel", "PlayerInfoBtnLabel", "BattleInviteBtnLabel",
                             "FriendBlackLabel", "FriendTalk", "InviteTeam", "PlayerName", "PlayerLv",
                             "PlayerFightNumber"})
        children.push_back(Label(text, text));
    return Node("PlayerHeadBox", {Rect(400, 300), Script("PlayerHeadBoxCtrl", std::move(refs))}, std::move(children),
                "root");
}

// An object hidden at the start, as the row's optional parts are.
inline Json Hidden(const char* name, Json children = Json::array()) {
    // The name doubles as the id, so a script can refer to the object while it is inactive.
    return Node(name, {Rect()}, std::move(children), name, false);
}
// A button with a label child.
inline Json LabelledButton(const char* name, bool active = true) {
    // The button carries its name as id, but the label inside has none, so it can only be reached
    // through the button.
    return Node(name, {Rect(80, 40), Type("Image"), Type("Button")}, {Label("Text")}, name, active);
}
// A button whose stored click calls `method` of the script on the object `target`.
inline Json CallsOn(const char* name, const char* target, const char* method, bool active = true) {
    // The click is stored as data: a list with one call, made of the target's id, the component to
    // look for on it and the method name. The target must be the id of the node that carries the
    // script, such as "root" for the screen or "FriendPanel" for a row's gift controls.
    Json click = {{"type", "Button"},
                  {"on_click", Json::array({{{"target", {{"ref", target}, {"component", "HotBehaviourRef"}}},
                                             {"method", method}}})}};
    return Node(name, {Rect(80, 40), Type("Image"), std::move(click)}, {}, name, active);
}

// The screen: the gift bar, the tip, the search panel, the list and the tabs
// (left of the list, clear of the banner's counters).
inline Json FriendScene() {
    // Eight fields of the screen's script are bound by id; the nodes with those ids are spread
    // over the tree below.
    Json refs = Json::object();
    for (const char* part : {"OneButtonOperation", "TipDialog", "SearchPanel", "NotesText", "TagBtnParent",
                             "BuddyUpperLimit", "ScrollCtrl", "SearchInput"})
        refs[part] = Ref(part);
    // The list has its own script, whose Container and ContainerRect both refer to the same node.
    // That node starts with height 0 and a pivot at its top centre, and its 500 x 100 grid cells
    // match the size of a FriendItem row.
    Json list = Node("ScrollCtrl", {Rect(500, 600),
                                    Script("FriendScrollCtrl", {{"Container", Ref("Container")},
                                                                {"ContainerRect", Ref("Container")},
                                                                {"ItemHideContainer", Ref("ItemHideContainer")}})},
                     {Node("Container",
                           {{{"type", "LayoutRect"}, {"pivot", {0.5, 1}}, {"size_delta", {500, 0}}},
                            {{"type", "GridLayoutGroup"}, {"cell_size", {500, 100}}}},
                           {}, "Container"),
                      Plain("ItemHideContainer", "ItemHideContainer")},
                     "ScrollCtrl");
    // The root's id is "root" because the two gift bar buttons name it as the target of their
    // clicks. The gift bar, the tip and the search panel start inactive.
    return Node("FriendScene", {Rect(1280, 720), Script("FriendSceneCtrl", std::move(refs))},
                {Node("OneButtonOperation", {Rect()},
                      {CallsOn("SendAllBtn", "root", "onClickOneButtonSend"),
                       CallsOn("GetAllBtn", "root", "onClickOneButtonGetGet")},
                      "OneButtonOperation", false),
                 Node("TipDialog", {Rect()}, {Label("DialogGirlText")}, "TipDialog", false),
                 Node("SearchPanel", {Rect()},
                      {Node("ChangeBtn", {Rect(80, 40), Type("Image")}),
                       Node("Search", {Rect()}, {Node("SearchBtn", {Rect(80, 40), Type("Image")})})},
                      "SearchPanel", false),
                 Label("NotesText", "NotesText"), Node("SearchInput", {Rect(300, 60), Type("InputField")}, {}, "SearchInput"),
                 std::move(list), Node("TagBtnParent", {deck_templates::At(Rect(), -560, 0), Type("ToggleGroup")}, {}, "TagBtnParent"),
                 Label("BuddyUpperLimit", "BuddyUpperLimit")},
                "root");
}

// A row: texts, the head, the panels of the four kinds and the gift controls
// with their script on "FriendPanel".
inline Json FriendItem() {
    // The row's script refers to parts at different depths, such as AcceptBtn inside AcceptPanel,
    // which works because references go by id and not by path.
    Json refs = Json::object();
    for (const char* part : {"PlayerName", "PlayerLv", "RankName", "IsGame", "OnlineInfo", "BlackPanel", "AddingBtn",
                             "AddFriendBtn", "AcceptPanel", "OnlineInfoParent", "FriendPanel", "PlayerHeadParent",
                             "MoneyBox", "SendMoneyBtn", "AreadySent", "AcceptBtn", "IgnoreBtn"})
        refs[part] = Ref(part);
    // The gift script sits on the panel and not on the root, so its two buttons call
    // "FriendPanel", while m_FriendItemCtrl leads back to the row's own script. The panel starts
    // inactive, and MoneyBox and AreadySent stay inactive inside it until they are switched on
    // themselves.
    Json gifts = Node("FriendPanel",
                      {deck_templates::At(Rect(), 200, 0), Script("MoneyModelForShow", {{"m_FriendItemCtrl", Ref("root")}, {"MoneyBox", Ref("MoneyBox")}})},
                      {CallsOn("SendMoneyBtn", "FriendPanel", "OnclickSendMoney"),
                       CallsOn("MoneyBox", "FriendPanel", "OnclickGetMoney", false), Hidden("AreadySent")},
                      "FriendPanel", false);
    // AddFriendBtn calls the row script on "root", unlike the gift buttons above. AcceptBtn,
    // IgnoreBtn and RemoveBtn carry no stored click.
    return Node("FriendItem", {Rect(500, 100), Script("FriendItemCtrl", std::move(refs))},
                {Label("PlayerName", "PlayerName"), Label("PlayerLv", "PlayerLv"), Label("RankName", "RankName"),
                 Label("IsGame", "IsGame"), Node("OnlineInfoParent", {Rect()}, {Label("OnlineInfo", "OnlineInfo")}, "OnlineInfoParent"),
                 Hidden("BlackPanel", {LabelledButton("RemoveBtn")}), Hidden("AddingBtn"),
                 CallsOn("AddFriendBtn", "root", "OnClickMakeFriend", false),
                 Hidden("AcceptPanel", {LabelledButton("AcceptBtn"), LabelledButton("IgnoreBtn")}),
                 Node("PlayerHeadParent", {deck_templates::At(Rect(), -200, 0)}, {}, "PlayerHeadParent"), std::move(gifts)},
                "root");
}

// The lantern tab of the card screens with its red point.
inline Json Btnlanter() {
    // The deck's tab is changed in place. Index 3 picks its fourth component as the one that takes
    // the script's references, so a change to the order of components in the deck template has to
    // be followed here.
    Json tab = deck_templates::Btnlanter();
    tab["components"][3]["_referencesObject"]["RedPoint"] = Ref("redpoint");
    // The added child carries the lower-case id "redpoint" that the reference above names, and
    // starts inactive.
    tab["children"].push_back(Node("RedPoint", {Rect()}, {}, "redpoint", false));
    return tab;
}

}  // namespace friend_templates

// The store paths are the keys by which the templates are looked up, so they have to match the
// paths the screens ask for. The using directive stays inside the function to keep the builders'
// short names out of the including test.
inline void WriteFriendTemplates(const std::filesystem::path& store) {
    using namespace friend_templates;
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Friend/PlayerHeadBox.prefab", PlayerHeadBox());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Friend/FriendScene.prefab", FriendScene());
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Friend/FriendItem.prefab", FriendItem());
    // The slot is a bare rectangle of the row's size, 500 x 100, with no script and no id.
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/Friend/FriendItemParent.prefab",
                                   Node("FriendItemParent", {Rect(500, 100)}));
    award_templates::WriteTemplate(store, "BuildOut/ScenePrefabs/CommonItem/Btnlanter.prefab", Btnlanter());
    award_templates::WriteFile(store / "BuildOut/SpriteAtlas/Friend.spriteatlas", R"({"any_name": true})");
}

}  // namespace testing_support
