#pragma once
// The messenger's conversation templates for tests: the page with its scroll
// view, message rows and answer buttons, each row with its bubble (play bar,
// text bubble, head), reward card and answer bubble, the head picture, a
// conversation's tab button, the window with its chats and contacts tabs
// (friend entries, application cards) and the heads of the fixture's
// characters. Texts are 300 wide at font size 20, so a line is 24 high.
#include <filesystem>

#include "tests/support/award_templates.h"
#include "tests/support/png_header.h"

namespace testing_support::parlo_templates {

namespace tpl = award_templates;
using tpl::Json;
using tpl::Node;
using tpl::Rect;
using tpl::Script;
using tpl::Type;

inline Json Text(const char* name, float w = 300, float h = 40) {
    return Node(name, {Rect(w, h), {{"type", "Text"}, {"font_size", 20}}});
}
inline Json Button(const char* name, Json children = Json::array(), float w = 150, float h = 60) {
    return Node(name, {Rect(w, h), Type("Image"), Type("Button"), Script("UIButton")}, std::move(children));
}
// A head 80 high at scale 1.
inline Json Head(const char* name = "head") {
    return Node(name, {Rect(80, 80), Script("ParloHeadItem")}, {tpl::Raw("RawImage_head")});
}
inline Json MessageItem() {
    Json voice = Node("voice", {Rect(350, 69), Type("Image"), Script("UIImage")}, {Text("title")});
    Json sound = Button("soundBtn", {Text("title", 100, 40), Button("conversionBtn", Json::array(), 60, 40)}, 150, 60);
    return Node("message", {Rect(600, 120), Script("ParloMessageItem")},
                {Head(), Node("grid", {Rect(600, 120)}, {sound, voice})});
}
inline Json RewardItem() {
    return Node("reward", {Rect(400, 110), Script("ParloRewardItem")},
                {tpl::Plain("GO_empty"), Head(), Button("rewardBtn"),
                 Node("HaveToReceive", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")})});
}
inline Json ReplyItem() {
    return Node("reply", {Rect(600, 100), Script("ParloReplyItem")},
                {Node("GO_bg", {Rect(400, 60)},
                      {Node("title", {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")})}),
                 Head()});
}
inline Json ContentItem() {
    auto label = [](const char* name) {
        return Node(name, {Rect(300, 30), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")});
    };
    Json row = Node("row", {Rect(700, 300), Type("VerticalLayoutGroup"), Script("ParloContentItem")},
                    {MessageItem(), RewardItem(), ReplyItem(), label("withdraw"), label("timestamp")});
    row["id"] = "parlo_row";
    return row;
}
inline Json ContentPage() {
    Json option = Button("option", {Text("title", 200, 40)}, 200, 60);
    option["id"] = "parlo_option";
    Json messages = Node("messages", {Rect(700, 600), Script("UIGrid", {{"resource", tpl::Ref("parlo_row")}})},
                         {ContentItem()}, "parlo_messages");
    return Node("ParloContentPage", {Rect(720, 800), Script("ParloContentPage")},
                {Node("Scroll View (1)",
                      {Rect(700, 600), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", tpl::Ref("parlo_messages")}}},
                      {Node("Viewport", {Rect(700, 600)}, {messages})}),
                 Node("options", {Rect(700, 80), Script("UIGrid", {{"resource", tpl::Ref("parlo_option")}})}, {option})});
}

// A conversation tab: the head, the name, the preview and the waiting badge.
inline Json ContactItem() {
    auto label = [](const char* name) {
        return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")});
    };
    return Node("ParloContactItem", {Rect(300, 100), Type("Image"), Type("Button"), Script("ParloContactItem")},
                {tpl::Plain("GO_flag"), Head(), label("name"), label("message"),
                 Node("reddot", {Rect(30, 30), Script("UIBase")}, {Text("title", 30, 30)})});
}

// The chats tab: the conversation tabs in a scroll view and the pages' parent.
inline Json ChatsPage(const char* name = "ParloChatsPage") {
    Json item = ContactItem();
    item["id"] = "parlo_contact_item";
    Json tabs = Node("contacts", {Rect(300, 700), Script("UITabs", {{"resource", tpl::Ref("parlo_contact_item")}})}, {item});
    return Node(name, {Rect(1000, 800), Script("ParloChatsPage")},
                {Node("GO_pages", {Rect(700, 800)}), Node("Scroll View", {Rect(300, 700)}, {Node("Viewport", {Rect(300, 700)}, {tabs})})});
}

// A friend application's card, 700 x 110.
inline Json ApplyItem() {
    auto label = [](const char* name) {
        return Node(name, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")});
    };
    Json card = Node("ParloApplyItem", {Rect(700, 110), Script("ParloApplyItem")},
                     {Button("bg2", Json::array(), 700, 110), Head(), label("name"), label("brief"), label("flag"),
                      Button("agreeBtn")});
    card["id"] = "parlo_apply_item";
    return card;
}
// A friend list entry.
inline Json FriendItem() {
    Json entry = Node("ParloFriendItem", {Rect(250, 90), Type("Image"), Type("Button"), Script("ParloFriendItem")},
                      {tpl::Plain("GO_apply"), Head(),
                       Node("name", {Rect(200, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")})});
    entry["id"] = "parlo_friend_item";
    return entry;
}
// The contacts tab: the friend list, the application cards in a column that
// fits its height to them, and the profile panel.
inline Json ContactsPage(const char* name = "ParloContactsPage") {
    auto label = [](const char* n) {
        return Node(n, {Rect(300, 40), {{"type", "Text"}, {"font_size", 20}}, Script("UILabel")});
    };
    Json cards = Node("applies",
                      {Rect(700, 110), Type("VerticalLayoutGroup"),
                       {{"type", "ContentSizeFitter"}, {"vertical_fit", "PreferredSize"}},
                       Script("UIGrid", {{"resource", tpl::Ref("parlo_apply_item")}})},
                      {ApplyItem()});
    Json friends = Node("contacts", {Rect(250, 700), Script("UIGrid", {{"resource", tpl::Ref("parlo_friend_item")}})},
                        {FriendItem()});
    return Node(name, {Rect(1000, 800), Script("ParloContactsPage")},
                {Node("Scroll View (2)", {Rect(250, 700)}, {Node("Viewport", {Rect(250, 700)}, {friends})}),
                 Node("GO_apply", {Rect(700, 700)},
                      {Node("Scroll View", {Rect(700, 700)}, {Node("Viewport", {Rect(700, 700)}, {cards})})}),
                 Node("GO_details", {Rect(700, 700)},
                      {Node("Image", {Rect(700, 700), Type("Image"), Script("UIImage")}), Head(), label("brief"), label("name"),
                       label("dynasty"), label("hobby"), Button("closeBtn")})});
}

// The messenger window: the close button, the two tab buttons with their
// badges and the two pages.
inline Json DialogTab(const char* name) {
    return Button(name, {Node("reddot", {Rect(30, 30)}, {Text("title", 30, 30)})}, 150, 60);
}
inline Json Dialog() {
    return Node("ParloDialog", {Rect(1200, 900)},
                {Button("closeBtn"),
                 Node("Tabs", {Rect(1200, 900)},
                      {Node("buttons", {Rect(300, 60), Script("UITabs")}, {DialogTab("chats"), DialogTab("contacts")}),
                       ChatsPage("chatsPage"), ContactsPage("contactsPage")})});
}

inline void WriteParloTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloContentPage.prefab", ContentPage());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloHeadItem.prefab", Head("ParloHeadItem"));
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloContactItem.prefab", ContactItem());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloDialog.prefab", Dialog());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloChatsPage.prefab", ChatsPage());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloContactsPage.prefab", ContactsPage());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloApplyItem.prefab", ApplyItem());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloFriendItem.prefab", FriendItem());
    // The fixture characters' heads.
    for (const char* head : {"head_ada", "head_bo", "head_cy"})
        tpl::WriteFile(store / ("BuildOut/Textures/CardHead/" + std::string(head) + ".png"), png_header(40, 40));
}

}  // namespace testing_support::parlo_templates
