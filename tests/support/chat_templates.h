#pragma once
// Stub templates of chat: the chat dialog (four-tab bar, the pages' holder, a
// close button), a public page (input row, a pull-to-load scroll over a
// message grid 500 high), the two message items (a 400-wide title of font
// size 20, lines 24 high), the time stamp, the private page with its row, and the mini
// chat with its line (a 480-wide content text).
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/award_templates.h"
#include "tests/support/deck_templates.h"
#include "tests/support/head_templates.h"

namespace testing_support {

namespace chat_templates {

using award_templates::Json;
using award_templates::Node;
using award_templates::Rect;
using award_templates::Ref;
using award_templates::Script;
using award_templates::ScriptImage;
using award_templates::ScriptLabel;
using award_templates::Type;
using deck_templates::At;
using deck_templates::Obj;
using deck_templates::Refs;

inline Json Button(const char* name, const char* script = nullptr) {
    Json components = {Rect(80, 40), Type("Image"), Type("Button")};
    if (script) components.push_back(Script(script));
    return Node(name, std::move(components), {}, name);
}
inline Json TextOf(const char* name, float w, const char* script = nullptr) {
    Json components = {Rect(w, 40), {{"type", "Text"}, {"font_size", 20}, {"text", ""}, {"raycast_target", false}}};
    if (script) components.push_back(Script(script));
    return Node(name, std::move(components), {}, name);
}

inline Json ChatDialog() {
    Json tab = Node("tab", {Rect(120, 60), Type("Image"), Type("Button"), Script("UIButton")},
                    {ScriptLabel("title"), ScriptImage("reddot")});
    tab["id"] = "cd_tab";
    return Node("ChatDialog", {Rect(1920, 1080)},
                {Node("main", {Rect(1200, 900)},
                      {Obj("GO_pages"),
                       Node("channels", {Rect(600, 80), Script("UITabs", {{"resource", Ref("cd_tab")}})}, {tab}),
                       Button("closeBtn", "UIButton")})});
}

// The input row below the messages: the field on the left, send on the right.
inline Json InputRow() {
    Json send = Button("sendBtn", "CommonButton");
    send["components"][0]["anchored_position"] = {350, 0};
    Json input = Node("Input", {deck_templates::At(Rect(600, 60), -50, 0)},
                      {Node("InputField_content", {Rect(600, 60), Type("Image"), Type("InputField")})});
    return Node("GO_input", {deck_templates::At(Rect(800, 80), 0, -400)}, {input, send}, "GO_input");
}

inline Json CommonChannelPage() {
    Json grid = Rect(800, 500);
    return Node(
        "CommonChannelPage", {Rect(800, 900)},
        {InputRow(),
         Node("scroll",
              {Rect(800, 500), {{"type", "ScrollRect"}, {"horizontal", false}, {"content", Ref("cc_messages")}},
               Script("UIScrollRect", {{"grid", Ref("cc_messages")},
                                       {"loading", Ref("cc_loading")},
                                       {"_scrollRect", Ref("cc_scroll")}})},
              {Node("Viewport", {Rect(800, 500)}, {Node("messages", {grid, Script("ChatMsgGrid")}, {}, "cc_messages")}),
               Node("loading", {Rect(800, 60)}, {}, "cc_loading", false)},
              "cc_scroll")});
}

inline Json MessageItem(const char* name, const char* script) {
    Json head = head_templates::PlayerHeadItem();
    head["name"] = "head";
    head["components"].push_back(Type("Button"));
    return Node(name, {Rect(700, 136), Script(script)},
                {Obj("GO_BG0"), Obj("GO_BG1"), TextOf("title", 400, "UILabel"), head, TextOf("name", 200, "UILabel")});
}

inline Json TimeStampItem() { return Node("ChatTimeStampItem", {Rect(800, 40)}, {TextOf("title", 300, "UILabel")}); }

// A conversation row: title, close button, unread dot and the other player's head.
inline Json PrivateChatItem() {
    Json head = head_templates::PlayerHeadItem();
    head["name"] = "head";
    head["components"].push_back(Type("Button"));
    return Node("PrivateChatItem", {Rect(300, 80), Type("Image"), Type("Button"), Script("PrivateChatItem")},
                {ScriptLabel("title"), Button("closeBtn", "UIButton"), ScriptImage("reddot"), head});
}

// The private page: the hint, the input row, the message grid (500 high) and
// the rows' grid, which copies its rows from a template beside it.
inline Json PrivateChannelPage() {
    Json row = PrivateChatItem();
    row["id"] = "pc_row";
    return Node(
        "PrivateChannelPage", {Rect(800, 900), Script("PrivateChannelPage")},
        {Obj("GO_tips"), InputRow(),
         Node("scroll", {Rect(800, 500)},
              {Node("Viewport", {Rect(800, 500)}, {Node("messages", {Rect(800, 500), Script("ChatMsgGrid")})})}),
         Node("Scroll View", {Rect(300, 800)},
              {Node("Viewport", {Rect(300, 800)},
                    {Node("friends", {Rect(300, 800), Script("UIGrid", {{"resource", Ref("pc_row")}})})})}),
         row});
}

inline Json MiniChatDialog() {
    const auto channel = [](const char* name, const char* bg, const char* button) {
        return Node(name, {Rect()}, {Node(bg, {Rect()}, {Node("Check", {Rect()})}), Button(button)});
    };
    // Towards the screen's bottom-left corner, as the main scenes show it.
    Json corner = Rect(600, 300);
    corner["anchor_min"] = {0.2, 0.25};
    corner["anchor_max"] = {0.2, 0.25};
    return Node("MiniChatDialog",
                {corner,
                 Script("MainSceneMiniChatDialog",
                        Refs({"FoldBtn", "MiniMsgCotent", "TheStuff", "ChatRedPoint", "PrivateMsgTip", "SettingPannel",
                              "MiniSetting", "OpenChatBtn", "MiniChatMask", "AllBtn", "WorldBtn", "SystemBtn",
                              "PrivateBtn"}))},
                {Node("FoldBtn", {At(Rect(40, 40), 288, -41), Type("Image"), Type("Button")}, {}, "FoldBtn"),
                 Node("TheStuff", {Rect(600, 250)},
                      {Node("MiniMsgCotent", {Rect(600, 200)}, {}, "MiniMsgCotent"), Obj("ChatRedPoint", {}, false),
                       Obj("PrivateMsgTip", {TextOf("tipText", 200)}, false),
                       Button("MiniChatMask"), Button("MiniSetting"), Button("OpenChatBtn")},
                      "TheStuff"),
                 Node("SettingMiniChannel", {Rect()},
                      {Node("Content", {Rect()},
                            {channel("Private", "BackGroudPrivate", "PrivateBtn"),
                             channel("System", "BackGroudSystem", "SystemBtn"),
                             channel("World", "BackGroudWorld", "WorldBtn"), channel("All", "BackGroudAll", "AllBtn")})},
                      "SettingPannel", false)});
}

inline Json MiniChatLine() {
    return Node("msgItem", {Rect(600, 40), Script("SmallChatItemCtrl", Refs({"ChannleNameBG", "ChannelName", "Content"}))},
                {Node("ChannleNameBG", {Rect(80, 30), Type("Image")}, {TextOf("ChannelName", 80)}, "ChannleNameBG"),
                 TextOf("Content", 480)});
}

// The mini chat and its line, as the development world ships them.
inline std::vector<std::pair<std::string, std::string>> MiniChatFiles() {
    const std::string dir = "BuildOut/ScenePrefabs/Chat/";
    return {{dir + "MiniChatDialog.prefab", award_templates::TemplateText(MiniChatDialog())},
            {dir + "msgItem.prefab", award_templates::TemplateText(MiniChatLine())}};
}

// What a server answers the mini chat's start: the world channel entered, no
// unread private message, empty friend and black lists, no history.
inline std::vector<std::pair<std::string, Json>> MiniChatStartAnswers() {
    return {{"main.logic_chat.on_enter_channel", Json{{"state", "ENTER_SUCCEED"}}},
            {"main.logic_chat.on_checkPrivateMsgCount",
             Json{{"count", 0}, {"blackList", Json::array()}, {"friendList", Json::array()}}},
            {"main.logic_chat.on_getChatInfo", Json{{"dataList", Json::array()}}}};
}

}  // namespace chat_templates

inline void WriteMiniChatTemplates(const std::filesystem::path& store) {
    for (const auto& [path, text] : chat_templates::MiniChatFiles()) award_templates::WriteFile(store / path, text);
}

inline void WriteChatTemplates(const std::filesystem::path& store) {
    namespace c = chat_templates;
    const std::string dir = "BuildOut/ScenePrefabs/Chat/";
    award_templates::WriteTemplate(store, dir + "ChatDialog.prefab", c::ChatDialog());
    award_templates::WriteTemplate(store, dir + "CommonChannelPage.prefab", c::CommonChannelPage());
    award_templates::WriteTemplate(store, dir + "MessageItem.prefab", c::MessageItem("MessageItem", "MessageItem"));
    award_templates::WriteTemplate(store, dir + "SelfMessageItem.prefab",
                                   c::MessageItem("SelfMessageItem", "SelfMessageItem"));
    award_templates::WriteTemplate(store, dir + "ChatTimeStampItem.prefab", c::TimeStampItem());
    award_templates::WriteTemplate(store, dir + "PrivateChannelPage.prefab", c::PrivateChannelPage());
    award_templates::WriteTemplate(store, dir + "PrivateChatItem.prefab", c::PrivateChatItem());
    WriteMiniChatTemplates(store);
}

}  // namespace testing_support
