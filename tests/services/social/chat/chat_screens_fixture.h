/*
 * Supplies the records, the prepared client and the helpers that chat screen tests are written
 * with. Small builders make JSON shaped like the server's answers, and the fixture adds chat
 * limits, templates, a local player and standing replies to what its base sets up. A test then
 * acts through the store, a push, the dialog or a tab click. The helpers that touch the network
 * wait on a visible sign, such as no pending request or a new log line, before they return. What
 * the screens show is read back as plain values: page pointers, dot flags and lists of short
 * strings.
 */
#pragma once
// The chat screens against the real game server: a UI root with the chat
// templates, the long-lived dialogs, the chat limits (world: level 10, 10 s),
// the local player "p-1" ("Me", level 30), and the peer answering the channel
// changes, the history, the unread count, the world send and the private
// page's open state with no conversation.
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "framework/CallRecord.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilTime.h"
#include "player/Player.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "services/reddot/RedDotManager.h"
#include "services/reddot/RedDotNodes.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatMsgGrid.h"
#include "services/social/chat/ChatSendRules.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "tests/player/award_items_fixture.h"
#include "tests/support/chat_templates.h"
#include "tests/support/flow_templates.h"
#include "tests/support/head_templates.h"
#include "ui/Dialogs.h"
#include "ui/bindings/generated/Chat.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/lists/UIGrid.h"
#include "ui/scroll/UIScrollRect.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/UIButton.h"

namespace chat_testing {

using Rule = testing_support::GameServerPeer::Rule;
using C = ChatChannel;
namespace cmd = chat_commands;

inline eng::Json ChatState(const char* state) { return eng::Json{{"state", state}}; }

// An empty content is replaced, so ChatRecord("7", 100) carries "text 7". A record whose text is
// really empty has to be changed after it is built.
inline eng::Json ChatRecord(const std::string& id, int32_t time, const std::string& channel = "CHANNEL_WORLD",
                            const std::string& sender = "p9", const std::string& content = "",
                            const std::string& nick = "Nine") {
    return {{"id", id},
            {"pidSender", sender},
            {"chatType", 0},
            {"channel", channel},
            {"content", content.empty() ? "text " + id : content},
            {"createTime", time},
            {"sendPlyerNickName", nick},
            {"playerLv", 12}};
}

// A message time in the device's zone, read by the C library.
inline std::string DeviceStamp(int64_t seconds) {
    // The zone offset in hours is added to the time first and the sum is then formatted as UTC, so
    // the TZ setting of the test process has no effect. With zone 8, second 0 becomes 28800 and
    // prints as "01-01 08:00". The offset is widened to 64 bits before it is multiplied.
    const std::time_t t = static_cast<std::time_t>(seconds + int64_t{ZRUtilTime::GetTimeZone()} * 3600);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char out[32];
    std::strftime(out, sizeof out, "%m-%d %H:%M", &tm);
    return out;
}

class ChatScreensTest : public card_testing::AwardItemsTest {
protected:
    // The base fills the configuration first, because the chat cells are added on top of the
    // common table it leaves behind.
    void Catalogue() override {
        AwardItemsTest::Catalogue();
        config.common = hero_db::WithCells(config.common, {{ChatSendRules::kWorldLevelKey, "10"},
                                                           {ChatSendRules::kWorldIntervalKey, "10"},
                                                           {ChatSendRules::kPrivateLevelKey, "5"},
                                                           {ChatSendRules::kPrivateIntervalKey, "3"}});
        // What the player module reads at its load (the world send's sender).
        config.extra.push_back({"t_hero_unlock",
                                {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
                                {{"r2", "1", "n", "0", "", "0", "m", "mr", "head_r2"}}});
        // This table and the two after it have columns but no rows.
        config.extra.push_back({"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}});
        config.extra.push_back({"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}});
        config.extra.push_back({"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}});
    }
    // The base set-up runs first, since the steps below use its device folder, its peer and its
    // log.
    void SetUp() override {
        AwardItemsTest::SetUp();
        // Texts become "T" plus their key, so a test can name a message by number. Keys 415, 420
        // and 426 keep a {0} slot, so the value put into the message can be checked too.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "415" || key == "420") return "T" + key + ":{0}";
            if (key == "426") return std::string("T426({0})");
            return "T" + key;
        });
        const auto store = device_root / "Resources";
        testing_support::WriteChatTemplates(store);
        testing_support::WriteHeadTemplates(store);
        testing_support::WriteMaskTemplate(store);
        PlayerModel me(card_testing::PlayerMap("p-1"));
        me.PlayerNickName = "Me";
        // Level 30 is above both configured level limits, 10 for the world and 5 for private chat,
        // so the level rule does not stop a send until a test lowers it.
        me.Level = 30;
        Player::InitLocalPlayer(me);
        Dialogs::Init();
        peer.reply(cmd::kExit, Rule(Rule::Kind::Now, "", ChatState("EXIT_SUCCEED")));
        peer.reply(cmd::kEnter, Rule(Rule::Kind::Now, "", ChatState("ENTER_SUCCEED")));
        // An exchange is confirmed with the same word as an exit, not with the word of an enter.
        peer.reply(cmd::kExchange, Rule(Rule::Kind::Now, "", ChatState("EXIT_SUCCEED")));
        peer.reply(cmd::kHistory, Rule(Rule::Kind::Now, "", eng::Json{{"dataList", eng::Json::array()}}));
        peer.reply(cmd::kSend, Rule(Rule::Kind::Now, "", eng::Json::object()));
        // The private page's open state and an empty conversation list.
        peer.reply(private_chat_commands::kState, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(private_chat_commands::kItems, Rule(Rule::Kind::Now, "", ChatState("no")));
        peer.reply(mini_chat_commands::kCount,
                   Rule(Rule::Kind::Now, "",
                        eng::Json{{"count", 0}, {"blackList", eng::Json::array()}, {"friendList", eng::Json::array()}}));
        // Cleared last, so that tests count just the lines they cause themselves.
        log->clear();
    }
    static std::shared_ptr<ChatSystem> Chat() { return ChatSystem::Instance(); }
    // A failed ASSERT in this or another helper leaves that helper alone; the calling test still
    // carries on with its next line.
    void Settle() { ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; })); }
    // Hands the records straight to the chat system, with no request and no onChatUpdate event. It
    // stops at the first record that is refused, so the ones after it are not stored.
    void Store(const std::vector<eng::Json>& records) {
        for (const auto& r : records) ASSERT_TRUE(Chat()->GetChatDataFromRst(r));
    }
    // Pushes one world or system record and waits until the chat system logged it.
    void Push(const eng::Json& data) {
        // The count is taken before the push goes out, so an older line of the same text cannot
        // end the wait early. Something must be listening to kPush for the line to appear; SetUp
        // here binds nothing, BindWorldPush does.
        const int before = count_logged(eng::LogLevel::Info, "世界返回的消息");
        peer.send_push(cmd::kPush, data);
        ASSERT_TRUE(pump_until_frozen([&] { return count_logged(eng::LogLevel::Info, "世界返回的消息") > before; }));
    }
    // Sends a private new-message push, then a round trip whose reply comes
    // after it on the same stream, so the push has landed even when it
    // starts no request.
    void PushNew(const eng::Json& data, bool settle = true) {
        peer.reply("test.ping", Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.send_push(private_chat_commands::kPush, data);
        bool back = false;
        // Both callbacks end the wait, because an error reply proves just as well that the stream
        // was read past the push.
        rpc->Rpc(
            "test.ping", eng::Json::object(), [&back](const eng::Json&) { back = true; },
            [&back](const std::string&) { back = true; });
        ASSERT_TRUE(pump_until_frozen([&] { return back; }));
        // With settle false the helper returns while a request started by the push may still be
        // open, which lets a test look at that state.
        if (settle) Settle();
    }
    void BindWorldPush() {
        // The singleton is looked up at each push instead of being held by the handler.
        rpc->On(cmd::kPush, [](const eng::Json& d) { ChatSystem::Instance()->DoBordCastBack(d); });
    }

    // ---- the dialog
    static std::shared_ptr<::ChatDialog> Dialog() { return Dialogs::ChatDialog(); }
    // Two waits are needed: the first for the dialog to be shown and the loading to end, the
    // second for the requests that opening it has started.
    void Open(bool isPrivate) {
        const eng::rt::Args args{isPrivate};
        UIUtils::ShowBlur(Dialog(), &args);
        ASSERT_TRUE(pump_until_frozen([&] { return Dialog()->shown() && !UIRoot::loading(); }));
        Settle();
    }
    // Null until the dialog has its wrapper, and null again once the tabs are gone, since the
    // wrapper holds them weakly.
    static std::shared_ptr<UITabs> Tabs() { return Dialog()->wrapper ? Dialog()->wrapper->channels.lock() : nullptr; }
    // Null stands for three cases: there are no tabs, the index has no page yet (the lookup
    // throws), or the page is of another type.
    static CommonChannelPage* Page(int tab) {
        auto tabs = Tabs();
        try {
            return tabs ? dynamic_cast<CommonChannelPage*>(tabs->GetPage(tab)) : nullptr;
        } catch (const eng::KeyNotFoundError&) {
            return nullptr;
        }
    }
    // Fires the button's own click event, so the tab change takes the same path as a press, then
    // waits for the requests it causes.
    void ClickTab(int tab) {
        auto tabs = Tabs();
        ASSERT_TRUE(tabs);
        auto* item = dynamic_cast<UIButton*>(tabs->GetItemByIndex(tab));
        ASSERT_TRUE(item);
        item->onClick().invoke();
        Settle();
    }
    // A missing tab or a missing "reddot" child also gives false, so a false result alone does not
    // prove that the tab is there.
    static bool Dot(int tab) {
        auto tabs = Tabs();
        UIBase* item = tabs ? tabs->GetItemByIndex(tab) : nullptr;
        eng::Transform* dot = item && item->gameObject ? item->gameObject->transform().find("reddot") : nullptr;
        return dot && dot->owner().active_self();
    }
    // The grid's items, newest first: "m:<id>", "s:<id>" (own message) or "t:<stamp>".
    static std::vector<std::string> Items(const CommonChannelPage& page) { return GridItems(page.Grid()); }
    // No grid and an empty grid both give an empty list.
    static std::vector<std::string> GridItems(const std::shared_ptr<UIGrid>& grid) {
        std::vector<std::string> out;
        if (!grid) return out;
        for (int i = 0; i < grid->Count(); ++i) {
            UIBase* item = grid->GetItemByIndex(i);
            if (auto* other = dynamic_cast<MessageItem*>(item)) out.push_back("m:" + other->data->id);
            else if (auto* own = dynamic_cast<SelfMessageItem*>(item)) out.push_back("s:" + own->data->id);
            else if (item && item->gameObject) {
                // Whatever is neither kind of message is read as a time line through its "title"
                // text. Without such a text it becomes "t:?", and an item with no game object is
                // skipped, so the list can be shorter than the grid's count.
                auto* title = item->gameObject->transform().find("title");
                auto* text = title ? title->owner().get<eng::Text>() : nullptr;
                out.push_back("t:" + (text ? text->text : std::string("?")));
            }
        }
        return out;
    }
};

}  // namespace chat_testing
