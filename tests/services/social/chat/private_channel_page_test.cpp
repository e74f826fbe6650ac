// The private chat page against the game server: the open order, the rows,
// the fetch merged after the stored history and stored before the server
// drops it, the 180 s stamps, the sends and their checks, the new-message
// push, closing a conversation, and the flags a tab switch resets.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "player/Player.h"
#include "ui/Dialogs.h"
#include "player/PlayerModule.h"
#include "services/social/chat/PrivateChannelPage.h"
#include "services/social/chat/PrivateChatCookie.h"
#include "tests/services/social/chat/chat_screens_fixture.h"

namespace chat_testing {
namespace {

using eng::LogLevel;
namespace pc = private_chat_commands;

// The storage key is written out with the player id, so StoredCache still finds the history after
// the local player has been cleared, as the forced logout test needs.
constexpr const char* kKey = "p-1_PrivateChat";

// One row of the conversation list as the server sends it: level and face are texts, while the
// unread count is a number. A count above 0 lights the row's red dot, unless the row is the
// conversation being opened.
eng::Json Entry(const std::string& pid, const std::string& name, int unread = 0) {
    return {{"playerId", pid}, {"playerNickName", name}, {"playerLv", "12"}, {"FaceId", "3"}, {"msgNumber", unread}};
}

// A waiting message carries no sender, nickname or chat type. The page has to fill these in
// itself, and the opening test checks that it does.
eng::Json Fetched(const std::string& id, const std::string& content, int64_t time) {
    return {{"id", id}, {"content", content}, {"msgTime", time}, {"playerTittle", "勇者"}};
}

// A message already in the device's history, with its time in whole seconds. Passing "p-1" as the
// sender makes it the player's own, which the grid listing shows with "s:" instead of "m:".
ChatBaseData Stored(const std::string& id, int32_t time, const std::string& sender = "f1") {
    ChatBaseData m;
    m.id = id;
    m.pidSender = sender;
    m.chatType = ChatDataType::Private;
    m.channel = ChatChannel::CHANNEL_PRIVATE;
    m.content = "text " + id;
    m.createTime = time;
    m.sendPlayerNickName = "乙";
    return m;
}

// The server as the page treats it: it hands out what waits for the client
// and drops it only when told. While `hold` is set a fetch's answer waits for
// release_later; `refuseDrops` answers a drop with an error and keeps all.
struct Mailbox {
    // Guards `waiting`, which the test fills and the two reply handlers read and clear. The flags
    // below are atomic because `refuseDrops` is read without taking this lock.
    std::mutex lock;
    std::vector<eng::Json> waiting;
    std::atomic<bool> hold{false}, refuseDrops{false};
    // Appends to what is already waiting, so messages whose drop was refused stay in front of the
    // new ones.
    void Put(std::vector<eng::Json> messages) {
        std::lock_guard<std::mutex> g(lock);
        for (auto& m : messages) waiting.push_back(std::move(m));
    }
};

// Keeps order and repeats, so comparing the result with a list of ids also fails when a message
// was stored twice.
std::vector<std::string> Ids(const std::vector<ChatBaseData>& history) {
    std::vector<std::string> out;
    for (const auto& m : history) out.push_back(m.id);
    return out;
}

// Drives the page through a scripted server: each test sets the replies, opens the dialog, then
// compares the commands sent, the grid's items and the stored history. The replies must be in
// place before Open, because the page asks for its rows and the first conversation's messages
// while it opens.
class PrivateChannelPageTest : public ChatScreensTest {
protected:
    // Replaces the fixed fetch and delete replies of SetUp with a stateful pair. Both handlers
    // hold the box by shared pointer, so it lives as long as either the test or a handler still
    // uses it.
    std::shared_ptr<Mailbox> ServeMailbox() {
        auto box = std::make_shared<Mailbox>();
        peer.reply(pc::kMessages, [box](const eng::Json&) {
            std::lock_guard<std::mutex> g(box->lock);
            // The answer's content is taken when the request arrives, even if `hold` delays its
            // delivery. Messages put into the box later are therefore not part of a held answer.
            const auto kind = box->hold ? Rule::Kind::Later : Rule::Kind::Now;
            if (box->waiting.empty()) return Rule(kind, "", eng::Json::object());
            return Rule(kind, "", eng::Json{{"msgData", box->waiting}});
        });
        peer.reply(pc::kDelete, [box](const eng::Json&) {
            // Returning before the clear is what keeps the messages: the next fetch hands out the
            // same ones again.
            if (box->refuseDrops) return Rule(Rule::Kind::Now, "busy");
            std::lock_guard<std::mutex> g(box->lock);
            box->waiting.clear();
            return Rule(Rule::Kind::Now, "", eng::Json::object());
        });
        return box;
    }
    // Gives the page's routine commands a standing answer, so a test only scripts the ones it is
    // about. The base set-up runs first, and a test's own later replies take the place of these.
    void SetUp() override {
        ChatScreensTest::SetUp();
        // Texts appear as "T" and their key, so a test can tell which one was shown. Keys 415 and
        // 417 keep a {0} slot to prove that the value is filled in, as in "T417:5".
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            if (key == "415" || key == "417") return "T" + key + ":{0}";
            return "T" + key;
        });
        peer.reply(pc::kMessages, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(pc::kDelete, Rule(Rule::Kind::Now, "", eng::Json::object()));
        peer.reply(pc::kDeleteItem, Rule(Rule::Kind::Now, "", ChatState("ok")));
        peer.reply(cmd::kSendPrivate, Rule(Rule::Kind::Now, "", ChatState("ok")));
        peer.reply("test.ping", Rule(Rule::Kind::Now, "", eng::Json::object()));
    }
    // The row must exist, since Row may return null and this does not check. Assert RowCount
    // first.
    static eng::Text* Title(int row) { return Row(row)->wrapper->title.lock()->text(); }
    // A standing reply: every later request for the list gets the same rows until a test sets
    // another.
    void Items(std::vector<eng::Json> entries) {
        peer.reply(pc::kItems, Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItems", std::move(entries)}}));
    }
    // Answers one fetch only. Later fetches fall back to the empty reply of SetUp, so a refetch
    // does not bring the same messages twice unless a test wants that.
    void Messages(std::vector<eng::Json> messages) {
        peer.reply_once(pc::kMessages, Rule(Rule::Kind::Now, "", eng::Json{{"msgData", std::move(messages)}}));
    }
    // Returns null while there are no tabs, or when the private page is not among them; GetPage
    // throws in that last case. Callers ask again each time instead of keeping the pointer.
    static PrivateChannelPage* Private() {
        auto tabs = Tabs();
        try {
            return tabs ? dynamic_cast<PrivateChannelPage*>(tabs->GetPage(ChatDialog::kPrivateTab)) : nullptr;
        } catch (const eng::KeyNotFoundError&) {
            return nullptr;
        }
    }
    // The message grid, newest first: "m:<id>", "s:<id>" (own) or "t:<stamp>".
    static std::vector<std::string> Shown() { return GridItems(Private() ? Private()->Messages() : nullptr); }
    static PrivateChatItem* Row(int i) {
        auto rows = Private() ? Private()->Rows() : nullptr;
        return rows ? dynamic_cast<PrivateChatItem*>(rows->GetItemByIndex(i)) : nullptr;
    }
    // Gives -1 when there is no list at all, so a check for 0 rows cannot pass just because the
    // page is missing.
    static int RowCount() {
        auto rows = Private() ? Private()->Rows() : nullptr;
        return rows ? rows->Count() : -1;
    }
    // A missing row or dot also reads as false, so a check that the dot is off only means
    // something once the row count is known.
    static bool RowDot(int i) {
        eng::Transform* dot = Row(i) ? Row(i)->gameObject->transform().find("reddot") : nullptr;
        return dot && dot->owner().active_self();
    }
    static bool InputShown() { return Private()->wrapper->GO_input->active_self(); }
    static bool TipsShown() { return Private()->wrapper->GO_tips->active_self(); }
    static PrivateChatCookie::Cache StoredCache() {
        return PrivateChatCookie::Read(eng::Prefs::get_text(kKey), kKey);
    }
    void Type(const std::string& text) { Private()->wrapper->InputField_content->set_text(text); }
    std::string Typed() const { return Private()->wrapper->InputField_content->text(); }
    // Goes through the input field and the button's click as a player would, then settles, so the
    // server's answer has been handled before the test looks at the result.
    void Send(const std::string& text) {
        Type(text);
        Private()->wrapper->sendBtn.lock()->onClick().invoke();
        Settle();
    }
    // The commands of this page sent since `from`, in order.
    std::vector<std::string> PageCommands(size_t from) {
        std::vector<std::string> out;
        const auto all = Commands();
        // rfind with position 0 is a prefix test. The excluded commands share the prefix but
        // belong to the chat around the page, and would mix into the order the tests compare.
        for (size_t i = from; i < all.size(); ++i)
            if (all[i].rfind("main.logic_chat.on_", 0) == 0 && all[i] != cmd::kEnter && all[i] != cmd::kExit &&
                all[i] != cmd::kExchange && all[i] != cmd::kHistory && all[i] != mini_chat_commands::kCount &&
                all[i] != "test.ping")
                out.push_back(all[i]);
        return out;
    }
};

TEST_F(PrivateChannelPageTest, OpeningListsTheRowsAndMergesTheFetchAfterTheStoredHistoryBeforeTheServerDropsIt) {
    // "old" is stored with no messages and is not in the server's list below. It must survive the
    // page's writes, which therefore have to start from the whole stored cache and not from the
    // listed rows.
    ASSERT_TRUE(PrivateChatCookie::Save({{"f1", {Stored("s1", 1700000000)}}, {"old", {}}}));
    Items({Entry("f1", "乙", 2), Entry("f2", "<b>丙</b>", 1)});
    // n1 is 1000 s older than the stored s1 and must still come after it, because the merge
    // appends and does not sort. It gets no stamp, since its time runs backwards; n2, 1500 s after
    // n1, gets one.
    Messages({Fetched("n1", "你好", 1699999000), Fetched("n2", "再见", 1700000500)});
    Open(true);
    PrivateChannelPage* page = Private();
    ASSERT_TRUE(page);
    // The delete has to be last. Sent any earlier, a client that ended before storing would lose
    // messages the server no longer has.
    EXPECT_EQ(PageCommands(0), (std::vector<std::string>{pc::kState, pc::kItems, pc::kMessages, pc::kDelete}));
    EXPECT_EQ(SentOf(pc::kState)[0]["data"].dump(), R"({"state":true})");
    EXPECT_EQ(SentOf(pc::kMessages)[0]["data"].dump(), R"({"friendId":"f1"})");
    EXPECT_EQ(SentOf(pc::kDelete)[0]["data"].dump(), R"({"friendId":"f1"})");
    EXPECT_TRUE(Chat()->IsPrivateChatOpen());

    // The first row opened, whoever the player came to chat with; its dot off.
    EXPECT_EQ(page->current, "f1");
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Title(0)->text, "乙");
    EXPECT_EQ(Title(1)->text, "<b>丙</b>");
    EXPECT_FALSE(Title(1)->rich_text) << "names as written";
    EXPECT_FALSE(RowDot(0));
    EXPECT_TRUE(RowDot(1));
    EXPECT_TRUE(InputShown());
    EXPECT_FALSE(TipsShown());

    // Fetched after stored, even the older one; stamps only where 180 s passed.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"m:n2", "t:" + DeviceStamp(1700000500), "m:n1", "m:s1",
                                                 "t:" + DeviceStamp(1700000000)}));
    // On the device before the delete went out: a crash now loses nothing.
    const auto stored = StoredCache();
    // One stored message plus two fetched ones, already on the device while the page is still
    // open.
    ASSERT_EQ(stored.at("f1").size(), 3u);
    EXPECT_EQ(stored.at("f1")[1].id, "n1");
    EXPECT_EQ(stored.at("f1")[1].content, "你好");
    // The fetch reply named no sender or nickname: the id comes from the open conversation and the
    // name from its row. Only the title was in the reply.
    EXPECT_EQ(stored.at("f1")[1].pidSender, "f1");
    EXPECT_EQ(stored.at("f1")[1].sendPlayerNickName, "乙");
    EXPECT_EQ(stored.at("f1")[1].sendPlayerTittle, "勇者");
    EXPECT_EQ(stored.at("f1")[1].chatType, ChatDataType::Private);
    EXPECT_TRUE(stored.count("old")) << "a stored conversation the server does not list keeps its history";

    // The hide: no push listener, the delete, the write, then the closed state.
    const size_t before = Commands().size();
    Dialog()->Hide();
    Settle();
    EXPECT_EQ(PageCommands(before), (std::vector<std::string>{pc::kDelete, pc::kState}));
    EXPECT_EQ(SentOf(pc::kState).back()["data"].dump(), R"({"state":false})");
    EXPECT_FALSE(Chat()->IsPrivateChatOpen());
    PushNew({{"friendId", "f1"}});
    EXPECT_EQ(SentOf(pc::kMessages).size(), 1u) << "no listener after the hide";
    EXPECT_EQ(StoredCache().at("f1").size(), 3u);
    // f2 was listed but never opened, so the page made no history entry for it.
    EXPECT_EQ(StoredCache().count("f2"), 0u);
}

TEST_F(PrivateChannelPageTest, NoConversationShowsTheHintAndHidesTheInput) {
    // The server can say "nothing" in two ways, with a state or with an empty list, and both must
    // lead to the same empty page.
    const std::vector<eng::Json> replies = {ChatState("no"), eng::Json{{"privateChatItems", eng::Json::array()}}};
    for (const auto& reply : replies) {
        SCOPED_TRACE(reply.dump());
        peer.reply(pc::kItems, Rule(Rule::Kind::Now, "", reply));
        Open(true);
        ASSERT_TRUE(Private());
        EXPECT_FALSE(InputShown());
        EXPECT_TRUE(TipsShown());
        EXPECT_EQ(RowCount(), 0);
        EXPECT_TRUE(Private()->current.empty());
        // The request log is not cleared between the rounds, so this also covers the earlier
        // round: without a current conversation there is no friend to fetch for.
        EXPECT_TRUE(SentOf(pc::kMessages).empty());
        // Hides the dialog so that the next round opens it afresh and asks for the list again.
        Dialog()->Hide();
        Settle();
    }
}

TEST_F(PrivateChannelPageTest, AStampHeadsTheFirstMessageAndEveryOneMoreThan180SecondsAfterTheLast) {
    const int32_t t = 1700000000;
    // b comes exactly 180 s after a and gets no stamp, as the gap must be greater. c comes 181 s
    // after b and gets one; d follows 39 s later and gets none. Changing the comparison to "at
    // least 180" would add a stamp above b.
    ASSERT_TRUE(PrivateChatCookie::Save(
        {{"f1", {Stored("a", t), Stored("b", t + 180), Stored("c", t + 361), Stored("d", t + 400, "p-1")}}}));
    Items({Entry("f1", "乙")});
    Open(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s:d", "m:c", "t:" + DeviceStamp(t + 361), "m:b", "m:a",
                                                 "t:" + DeviceStamp(t)}));
    EXPECT_TRUE(SentOf(pc::kDelete).empty()) << "nothing fetched, nothing to drop";
}

TEST_F(PrivateChannelPageTest, TheSendChecksTheTextTheLevelTheConversationAndTheInterval) {
    testing_support::LoadModule<PlayerModule>();
    // The message's time comes from the server clock, which reads 0 until a heartbeat has arrived.
    // The heartbeat is in milliseconds, and 1700000000123 becomes the "1700000000" seconds of the
    // request below.
    peer.send_heartbeat(1700000000123);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTime() != 0; }));
    auto mini = MainSceneMiniChatDialog::Instance();
    ASSERT_TRUE(mini);
    Settle();
    // Taken after settling, so the one extra line expected later can only be the player's own
    // message.
    const size_t lines = mini->Lines().size();
    Items({Entry("f1", "乙")});
    Open(true);

    log->clear();
    // Line breaks are removed before the emptiness check, so this text counts as empty. It is
    // refused but left in the field.
    Send("\n\r\n");
    EXPECT_TRUE(log->has(LogLevel::Info, "T416"));
    EXPECT_EQ(Typed(), "\n\r\n");

    Send("hi\nthere");
    auto sent = SentOf(cmd::kSendPrivate);
    ASSERT_EQ(sent.size(), 1u);
    // The line break is taken out without a space in its place, giving "hithere". The time travels
    // as text although the stored message holds it as a number.
    EXPECT_EQ(sent[0]["data"].dump(),
              R"({"msgType":0,"msgTime":"1700000000","content":"hithere","friendId":"f1"})");
    EXPECT_EQ(Typed(), "");
    // The player's own message carries the player's id as its message id, so several own messages
    // can share one id. Ids alone must not be used to drop repeats among them.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"s:p-1", "t:" + DeviceStamp(1700000000)}));
    ASSERT_EQ(mini->Lines().size(), lines + 1) << "the own message reaches the mini chat";
    EXPECT_NE(mini->Lines().back()->Content->text.find("hithere"), std::string::npos);
    const auto stored = StoredCache().at("f1");
    ASSERT_EQ(stored.size(), 1u) << "saved after the confirmed send";
    EXPECT_EQ(stored[0].content, "hithere");
    EXPECT_EQ(stored[0].createTime, 1700000000);
    // Own messages are stored as Normal and fetched ones as Private, although both belong to the
    // private channel.
    EXPECT_EQ(stored[0].chatType, ChatDataType::Normal);
    EXPECT_EQ(stored[0].pidSender, "p-1");
    EXPECT_EQ(stored[0].sendPlayerNickName, "Me");
    EXPECT_NE(eng::Prefs::get_text(kKey).find(R"("playerTittle":null)"), std::string::npos) << "an unset title";

    log->clear();
    // Sent straight after the first message, this hits the interval check. The text stays in the
    // field so that the player can try again, and no request goes out.
    Send("again");
    EXPECT_TRUE(log->has(LogLevel::Info, "T415:3"));
    EXPECT_TRUE(log->has(LogLevel::Info, "T419"));
    EXPECT_EQ(Typed(), "again");
    EXPECT_EQ(SentOf(cmd::kSendPrivate).size(), 1u);

    // Level 4 is below the 5 named in the refusal. Unlike the refusals for an empty text or a
    // short interval, this one clears the field.
    PlayerModel low(card_testing::PlayerMap("p-1"));
    low.Level = 4;
    Player::InitLocalPlayer(low);
    log->clear();
    Send("low");
    EXPECT_TRUE(log->has(LogLevel::Info, "T417:5"));
    EXPECT_EQ(Typed(), "");
    EXPECT_EQ(SentOf(cmd::kSendPrivate).size(), 1u);
}

TEST_F(PrivateChannelPageTest, APushRefetchesTheOpenConversationAddsANewOneAndIgnoresAnother) {
    // f2 is known from the stored history only, while f1 is listed and open. The two take
    // different paths when a push arrives.
    ASSERT_TRUE(PrivateChatCookie::Save({{"f2", {}}}));
    Items({Entry("f1", "乙")});
    Open(true);
    ASSERT_EQ(SentOf(pc::kMessages).size(), 1u);

    // Must be set before the push, because the push itself starts the fetch that takes this reply.
    Messages({Fetched("n1", "又来了", 1700000000)});
    PushNew({{"friendId", "f1"}, {"content", "x"}, {"nickName", "乙"}});
    EXPECT_EQ(SentOf(pc::kMessages).size(), 2u);
    // The pushed content "x" is not displayed. A push only triggers a fetch, and the fetched n1 is
    // what appears.
    EXPECT_EQ(Shown(), (std::vector<std::string>{"m:n1", "t:" + DeviceStamp(1700000000)}));

    PushNew({{"friendId", "f2"}});
    EXPECT_EQ(SentOf(pc::kMessages).size(), 2u) << "another stored conversation: nothing";
    EXPECT_EQ(RowCount(), 1);

    log->clear();
    // Without a friend id there is no conversation to look up; the push is dropped with a warning
    // that names the field.
    PushNew({{"content", "x"}});
    EXPECT_TRUE(log->has(LogLevel::Warning, "friendId"));

    // f3 is neither listed nor stored, so the page asks the server for this single row and appends
    // it to the list.
    peer.reply(pc::kOneItem, Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItem", Entry("f3", "丁", 1)}}));
    PushNew({{"friendId", "f3"}});
    ASSERT_EQ(SentOf(pc::kOneItem).size(), 1u);
    EXPECT_EQ(SentOf(pc::kOneItem)[0]["data"].dump(), R"({"friendId":"f3"})");
    ASSERT_EQ(RowCount(), 2);
    EXPECT_EQ(Row(1)->_playerId, "f3");
    EXPECT_EQ(Private()->current, "f1") << "opened only when it is the only conversation";
}

TEST_F(PrivateChannelPageTest, TwoPushesInARowStoreAndShowEachMessageOnce) {
    auto box = ServeMailbox();
    Items({Entry("f1", "乙")});
    Open(true);
    ASSERT_EQ(SentOf(pc::kMessages).size(), 1u);

    // The messages wait in the box before either push, so the first held answer already contains
    // both of them.
    box->Put({Fetched("n1", "一", 1700000000), Fetched("n2", "二", 1700000500)});
    box->hold = true;
    PushNew({{"friendId", "f1"}}, false);
    PushNew({{"friendId", "f1"}}, false);
    // One fetch from the opening and one from the first push. The second push is remembered
    // instead of sent.
    EXPECT_EQ(SentOf(pc::kMessages).size(), 2u) << "no second fetch while one is out";
    // Released before the held answer, so that the follow-up fetch is answered at once instead of
    // being held as well.
    box->hold = false;
    peer.release_later(1);
    Settle();
    EXPECT_EQ(SentOf(pc::kMessages).size(), 3u) << "the second push fetches once the first answer is in";
    const std::vector<std::string> once = {"n1", "n2"};
    // Storage and memory are both compared, since a repeat could slip into either of them.
    EXPECT_EQ(Ids(StoredCache().at("f1")), once);
    EXPECT_EQ(Ids(Private()->cache.at("f1")), once);
    const std::vector<std::string> shown = {"m:n2", "t:" + DeviceStamp(1700000500), "m:n1",
                                            "t:" + DeviceStamp(1700000000)};
    EXPECT_EQ(Shown(), shown);

    // A drop that never reached the server: the same messages come again.
    box->refuseDrops = true;
    // With drops refused, both pushes below fetch n3, and it must be recognised as already known
    // the second time.
    box->Put({Fetched("n3", "三", 1700001000)});
    PushNew({{"friendId", "f1"}});
    PushNew({{"friendId", "f1"}});
    EXPECT_EQ(Ids(StoredCache().at("f1")), (std::vector<std::string>{"n1", "n2", "n3"}));
    // Three messages, each 500 s after the one before, need three stamps: six items. A grid that
    // was not emptied between the answers would hold more.
    EXPECT_EQ(Shown().size(), 6u) << "each answer lays out from an empty grid";
}

TEST_F(PrivateChannelPageTest, APushFromAListedFriendNeverOpenedHereAddsNoRowAndNoEntry) {
    Items({Entry("f1", "乙"), Entry("f2", "丙", 1)});
    // Set so that a wrongly sent request would be answered and add a second f2 row, which the
    // counts below would reveal.
    peer.reply(pc::kOneItem, Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItem", Entry("f2", "丙", 1)}}));
    Open(true);
    ASSERT_EQ(RowCount(), 2);
    // The point of the case: f2 is in the list but has no history entry. Looking only at the
    // history would take it for a new conversation.
    ASSERT_EQ(Private()->cache.count("f2"), 0u);
    PushNew({{"friendId", "f2"}});
    EXPECT_TRUE(SentOf(pc::kOneItem).empty());
    EXPECT_EQ(RowCount(), 2);
    EXPECT_EQ(Private()->friends.size(), 2u);
    EXPECT_EQ(Private()->cache.count("f2"), 0u);
    EXPECT_EQ(SentOf(pc::kMessages).size(), 1u) << "not the open conversation";
}

TEST_F(PrivateChannelPageTest, AForcedLogoutWithThePageOpenStoresUnderThePagesPlayerOnly) {
    Items({Entry("f1", "乙")});
    Messages({Fetched("n1", "留着", 1700000000)});
    Open(true);
    // As a kick does: the player goes first, then the long-lived dialogs, never hidden.
    Player::LocalPlayer().Clear();
    // The page is torn down with no player signed in. A key built at this moment would be the bare
    // suffix, so the page has to store under the player it was opened for.
    Dialogs::Clear();
    Settle();
    EXPECT_FALSE(eng::Prefs::has_key(PrivateChatCookie::kSuffix)) << "a history keyed by no one";
    ASSERT_EQ(StoredCache().count("f1"), 1u);
    EXPECT_EQ(Ids(StoredCache().at("f1")), (std::vector<std::string>{"n1"}));
}

TEST_F(PrivateChannelPageTest, NoPushIsHeardBeforeTheOpenStateIsAcknowledgedAndANewOnlyConversationOpens) {
    // Holds back the answer to the open state, so the page stays in the gap between sending it and
    // starting to listen.
    peer.reply(pc::kState, Rule(Rule::Kind::Later, "", eng::Json::object()));
    peer.reply(pc::kOneItem, Rule(Rule::Kind::Now, "", eng::Json{{"privateChatItem", Entry("f3", "丁", 1)}}));
    const eng::rt::Args args{true};
    UIUtils::ShowBlur(Dialog(), &args);
    ASSERT_TRUE(pump_until_frozen([&] { return Dialog()->shown() && !UIRoot::loading(); }));
    // Exactly one request is out, so the dialog is up and nothing else could explain why the push
    // below has no effect.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 1; })) << "only the open state waits";
    PushNew({{"friendId", "f3"}}, false);
    EXPECT_TRUE(SentOf(pc::kOneItem).empty()) << "the open state is not acknowledged yet";

    peer.release_later(1);
    Settle();
    // The earlier push is not replayed after the acknowledgement; the conversation appears only
    // through this second one.
    PushNew({{"friendId", "f3"}});
    ASSERT_EQ(RowCount(), 1);
    // As the only row it is opened at once, which also causes the single fetch checked below. With
    // another conversation open, a new row is merely added.
    EXPECT_EQ(Private()->current, "f3");
    EXPECT_TRUE(InputShown());
    EXPECT_EQ(SentOf(pc::kMessages).size(), 1u);
}

TEST_F(PrivateChannelPageTest, FetchedMessagesOutliveAClientThatEndsWithoutAHide) {
    Items({Entry("f1", "乙")});
    Messages({Fetched("n1", "别丢", 1700000000)});
    Open(true);
    ASSERT_EQ(SentOf(pc::kDelete).size(), 1u) << "the server has dropped its copy";
    // The process ends with the page shown: no hide, no save of its own.
    eng::Engine::instance().reset();
    // The key is built from the local player, so the player has to be signed in again before Load
    // can find the history.
    PlayerModel me(card_testing::PlayerMap("p-1"));
    Player::InitLocalPlayer(me);
    const auto back = PrivateChatCookie::Load();
    ASSERT_EQ(back.count("f1"), 1u);
    ASSERT_EQ(back.at("f1").size(), 1u);
    EXPECT_EQ(back.at("f1")[0].content, "别丢");
}

TEST_F(PrivateChannelPageTest, ARefusedWriteKeepsTheMessagesInMemoryAndTheServersCopy) {
    // A plain file where the storage folder should be makes every write fail, without depending on
    // access rights.
    std::filesystem::remove_all(persistent_root());
    std::ofstream(persistent_root()) << "not a folder";
    Items({Entry("f1", "乙")});
    Messages({Fetched("n1", "秘密", 1700000000)});
    Open(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"m:n1", "t:" + DeviceStamp(1700000000)}));
    EXPECT_TRUE(log->has(LogLevel::Error, "could not be written"));
    // The hide writes again and fails again, so its delete has to be held back too. Otherwise the
    // server would drop the last copy that outlives the client.
    Dialog()->Hide();
    Settle();
    EXPECT_TRUE(SentOf(pc::kDelete).empty()) << "the server keeps what the device could not";
}

TEST_F(PrivateChannelPageTest, ClosingAConversationDropsItsHistoryAndOpensTheFirstRowOrTheHint) {
    testing_support::LoadModule<PlayerModule>();
    peer.send_heartbeat(1700000000123);
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTime() != 0; }));
    // Both conversations have history, so closing f1 has something to remove while f2 must stay
    // untouched.
    ASSERT_TRUE(PrivateChatCookie::Save({{"f1", {Stored("a", 1700000001)}}, {"f2", {Stored("b", 1700000002, "f2")}}}));
    Items({Entry("f1", "乙"), Entry("f2", "丙")});
    Open(true);
    ASSERT_EQ(RowCount(), 2);

    Row(0)->wrapper->closeBtn.lock()->onClick().invoke();
    Settle();
    ASSERT_EQ(SentOf(pc::kDeleteItem).size(), 1u);
    EXPECT_EQ(SentOf(pc::kDeleteItem)[0]["data"].dump(), R"({"friendId":"f1"})");
    ASSERT_EQ(RowCount(), 1);
    EXPECT_EQ(Row(0)->_playerId, "f2");
    // After the open row is closed, the row that is now first becomes the current one and its
    // stored history is shown.
    EXPECT_EQ(Private()->current, "f2");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"m:b", "t:" + DeviceStamp(1700000002)}));
    EXPECT_EQ(StoredCache().count("f1"), 0u) << "gone from storage";

    Row(0)->wrapper->closeBtn.lock()->onClick().invoke();
    Settle();
    EXPECT_EQ(RowCount(), 0);
    EXPECT_TRUE(Private()->current.empty());
    EXPECT_FALSE(InputShown());
    EXPECT_TRUE(Shown().empty());
    log->clear();
    // The hidden input is filled directly to show that the send makes its own check for a
    // conversation and does not rely on the input being hidden.
    Send("anyone?");
    EXPECT_TRUE(log->has(LogLevel::Info, "T418"));
    EXPECT_TRUE(SentOf(cmd::kSendPrivate).empty());

    Dialog()->Hide();
    Settle();
    // The hide writes the cache once more, so a closed conversation left in memory would come back
    // into storage here.
    EXPECT_TRUE(StoredCache().empty());
}

TEST_F(PrivateChannelPageTest, ASwitchToAPublicTabClearsThePrivateFlag) {
    Items({Entry("f1", "乙")});
    Open(true);
    ASSERT_TRUE(Chat()->IsPrivateChatOpen());
    // The dialog stays open here, so the flag has to be cleared by the page change itself and not
    // only by a hide.
    ClickTab(ChatDialog::kWorldTab);
    EXPECT_FALSE(Chat()->IsPrivateChatOpen()) << "the mini chat counts private pushes again";
    EXPECT_EQ(SentOf(pc::kState).back()["data"].dump(), R"({"state":false})");
}

}  // namespace
}  // namespace chat_testing
