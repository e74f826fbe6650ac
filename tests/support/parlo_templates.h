#pragma once
// The messenger's conversation templates for tests: the page with its scroll
// view, message rows and answer buttons, each row with its bubble (play bar,
// text bubble, head), reward card and answer bubble, the head picture and a
// conversation's tab button.
// and the heads of the fixture's characters. Texts are 300 wide at font size 20, so a line is 24 high.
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
                       Node("chatsPage", {Rect(1000, 800)}),
                       Node("contactsPage", {Rect(1000, 800)})})});
}

inline void WriteParloTemplates(const std::filesystem::path& store) {
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloContentPage.prefab", ContentPage());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloHeadItem.prefab", Head("ParloHeadItem"));
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloContactItem.prefab", ContactItem());
    tpl::WriteTemplate(store, "BuildOut/ScenePrefabs/Domain/ParloDialog.prefab", Dialog());
    // The fixture characters' heads.
    for (const char* head : {"head_ada", "head_bo", "head_cy"})
        tpl::WriteFile(store / ("BuildOut/Textures/CardHead/" + std::string(head) + ".png"), png_header(40, 40));
}

}  // namespace testing_support::parlo_templates
