// The chat singleton against the real game server: the channel changes with
// their replies, the message store fed by history and pushes, the world and
// private sends, and the friend and black sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CallRecord.h"
#include "framework/HotBehaviour.h"
#include "player/Player.h"
#include "player/PlayerModule.h"
#include "services/social/chat/ChatSendRules.h"
#include "services/social/chat/ChatSystem.h"
#include "tests/framework/script_domain_fixture.h"
#include "tests/support/config_db.h"
#include "tests/net/rpc_fixture.h"

namespace {

using eng::LogLevel;
using Rule = testing_support::GameServerPeer::Rule;
using C = ChatChannel;
namespace cmd = chat_commands;

eng::Json State(const char* state) { return eng::Json{{"state", state}}; }

// Builds a record without nickname or level. The text contains the id, which lets a test search
// the log for the content of one given record.
eng::Json Message(const std::string& id, int32_t time, const std::string& channel = "CHANNEL_WORLD",
                  const std::string& sender = "p9") {
    return {{"id", id},      {"pidSender", sender}, {"chatType", 0},
            {"channel", channel}, {"content", "text " + id}, {"createTime", time}};
}

// Each test starts with a live connection, a local player "p-1", peer replies that accept every
// channel change, and world pushes routed to the chat system.
class ChatSystemTest : public net_testing::RpcTest {
protected:
    void SetUp() override {
        RpcTest::SetUp();
        testing_support::StartScriptDomain();
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key; });
        PlayerModel me;
        me.PlayerID = "p-1";
        me.PlayerNickName = "Me";
        // Read back as the trophy count in the world send test.
        me.PlayertrophyCount = 1500;
        Player::InitLocalPlayer(me);
        Connect();
        peer.reply(cmd::kExit, Rule(Rule::Kind::Now, "", State("EXIT_SUCCEED")));
        peer.reply(cmd::kEnter, Rule(Rule::Kind::Now, "", State("ENTER_SUCCEED")));
        peer.reply(cmd::kExchange, Rule(Rule::Kind::Now, "", State("EXIT_SUCCEED")));
        rpc->On(cmd::kPush, [](const eng::Json& d) { ChatSystem::Instance()->DoBordCastBack(d); });
        log->clear();
    }
    static std::shared_ptr<ChatSystem> Chat() { return ChatSystem::Instance(); }
    void Settle() { ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; })); }
    // Changes the channel and waits for the reply.
    void Reach(C channel) {
        Chat()->EnterChannel(channel, nullptr);
        Settle();
        // Asking for the private channel ends in the empty one, because private chat is not joined
        // on the server: it just leaves the public channel. Asking for the channel already reached
        // sends nothing and passes.
        ASSERT_EQ(Chat()->CurChannel(), channel == C::CHANNEL_PRIVATE ? C::CHANNEL_EMPTY : channel);
    }
    // The membership commands sent since the last call.
    std::vector<std::string> Membership() {
        // Filters the whole traffic so far down to channel commands, then cuts off the ones handed
        // out before. With seen at 2 and three commands in total, only the third is returned.
        // Calling it and ignoring the result discards what the preparation sent.
        std::vector<std::string> out;
        for (const auto& r : Sent()) {
            const std::string c = r["rpcCmd"];
            if (c == cmd::kExit || c == cmd::kEnter || c == cmd::kExchange) out.push_back(c);
        }
        const size_t all = out.size();
        // The smaller number is used so that the cut cannot run past the end of the list.
        out.erase(out.begin(), out.begin() + static_cast<long>(std::min(seen, all)));
        seen = all;
        return out;
    }
    size_t seen = 0;
    // Id and time are the same number, so Store(3, 10) stores "10", "11" and "12" at those times.
    // The records go in directly, with no push.
    void Store(int n, int32_t from = 1) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Chat()->GetChatDataFromRst(Message(std::to_string(from + i), from + i)));
    }
    static std::vector<std::string> Ids(const ChatSystem::Records& records) {
        std::vector<std::string> out;
        for (const auto& r : records) out.push_back(r->id);
        return out;
    }
    // Pushes one record and waits until its line was logged.
    void Push(const eng::Json& data) {
        // Counted before sending, so that the wait ends on this push and not on an earlier one.
        // The line is logged for dropped records too, which is why the helper also works for
        // pushes that are refused.
        const int before = log->count(LogLevel::Info, "世界返回的消息");
        peer.send_push(cmd::kPush, data);
        ASSERT_TRUE(pump_until_frozen([&] { return log->count(LogLevel::Info, "世界返回的消息") > before; }));
    }
};

TEST_F(ChatSystemTest, EachChannelChangeSendsItsRequestAndTheReplySetsTheChannel) {
    const std::string none;
    // Starts from empty, world and system, each towards all five targets used here. Leaving for
    // empty or private is an exit, moving between two public channels is a single exchange and not
    // an exit plus an enter, and staying put sends nothing.
    const struct {
        C current, target;
        std::string request;  // "" none
        C after;
    } cases[] = {
        {C::CHANNEL_EMPTY, C::CHANNEL_EMPTY, none, C::CHANNEL_EMPTY},
        {C::CHANNEL_EMPTY, C::CHANNEL_PRIVATE, none, C::CHANNEL_EMPTY},
        {C::CHANNEL_EMPTY, C::CHANNEL_ALL, cmd::kEnter, C::CHANNEL_ALL},
        {C::CHANNEL_EMPTY, C::CHANNEL_WORLD, cmd::kEnter, C::CHANNEL_WORLD},
        {C::CHANNEL_EMPTY, C::CHANNEL_SYS, cmd::kEnter, C::CHANNEL_SYS},
        {C::CHANNEL_WORLD, C::CHANNEL_EMPTY, cmd::kExit, C::CHANNEL_EMPTY},
        {C::CHANNEL_WORLD, C::CHANNEL_PRIVATE, cmd::kExit, C::CHANNEL_EMPTY},
        {C::CHANNEL_WORLD, C::CHANNEL_ALL, cmd::kExchange, C::CHANNEL_ALL},
        {C::CHANNEL_WORLD, C::CHANNEL_WORLD, none, C::CHANNEL_WORLD},
        {C::CHANNEL_WORLD, C::CHANNEL_SYS, cmd::kExchange, C::CHANNEL_SYS},
        {C::CHANNEL_SYS, C::CHANNEL_EMPTY, cmd::kExit, C::CHANNEL_EMPTY},
        {C::CHANNEL_SYS, C::CHANNEL_PRIVATE, cmd::kExit, C::CHANNEL_EMPTY},
        {C::CHANNEL_SYS, C::CHANNEL_ALL, cmd::kExchange, C::CHANNEL_ALL},
        {C::CHANNEL_SYS, C::CHANNEL_WORLD, cmd::kExchange, C::CHANNEL_WORLD},
        {C::CHANNEL_SYS, C::CHANNEL_SYS, none, C::CHANNEL_SYS},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetChatChannelName(c.current) + " -> " + GetChatChannelName(c.target));
        // Going through the empty channel first means each row enters its start channel afresh,
        // whatever the row before left behind. The commands and log lines of this preparation are
        // then thrown away.
        Reach(C::CHANNEL_EMPTY);
        Reach(c.current);
        Membership();
        log->clear();
        const size_t boxesBefore = boxes.size();
        int called = 0;
        // No row expects the private channel inside the callback, so this start value cannot pass
        // for a real result if the callback does not run.
        C seenInCallback = C::CHANNEL_PRIVATE;
        Chat()->EnterChannel(c.target, [&] {
            ++called;
            seenInCallback = Chat()->CurChannel();
        });
        // Checked before any pumping, which separates a direct callback from one that waits for
        // the reply.
        EXPECT_EQ(called, c.request.empty() ? 1 : 0) << "a change with no request calls back at once";
        Settle();
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Chat()->CurChannel(), c.after);
        EXPECT_EQ(Membership(), c.request.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.request});
        EXPECT_EQ(boxes.size() - boxesBefore, c.request.empty() ? 0u : 1u) << "with the wait box";
        // Exit calls back before the channel is emptied; enter and exchange after setting it.
        const C expectedInCallback = c.request == cmd::kExit ? c.current : c.after;
        EXPECT_EQ(seenInCallback, expectedInCallback);
        // With no request there is one warning, and its wording depends on the target: a public
        // target means the player is already there, while empty or private is reported as the
        // target itself. World to world gives the first form, empty to private the second.
        const bool publicTarget = c.target != C::CHANNEL_EMPTY && c.target != C::CHANNEL_PRIVATE;
        const std::string warning =
            !c.request.empty() ? std::string()
            : publicTarget     ? "EnterChannel 不用切换 ，CurChannel：" + GetChatChannelName(c.current) +
                                          "   ,targetChannel:" + GetChatChannelName(c.target)
                                    : "EnterChannel 目标频道为 :" + GetChatChannelName(c.target);
        EXPECT_EQ(log->count(LogLevel::Warning, "EnterChannel"), warning.empty() ? 0 : 1);
        EXPECT_TRUE(warning.empty() || log->has(LogLevel::Warning, warning));
    }
    const auto exchange = peer.requests_for(cmd::kExchange).back()["data"];
    EXPECT_EQ(exchange.dump(), R"({"channel_from":"CHANNEL_SYS","channel_to":"CHANNEL_WORLD"})");
    // The last row, system to system, sends nothing itself. These two requests come from its
    // preparation, which left the world channel of the row before and entered the system channel.
    EXPECT_EQ(peer.requests_for(cmd::kExit).back()["data"], (eng::Json{{"channel", "CHANNEL_WORLD"}}));
    EXPECT_EQ(peer.requests_for(cmd::kEnter).back()["data"], (eng::Json{{"channel", "CHANNEL_SYS"}}));
}

TEST_F(ChatSystemTest, AFailedChangeKeepsTheChannelAndOnlyALostExitStillCallsBack) {
    Reach(C::CHANNEL_WORLD);
    int called = 0;
    // One counter serves the whole test: it stays 0 through the failed exchanges and the refused
    // exit, goes to 1 at the lost exit, and must still be 1 after the failed enters.
    const auto count = [&] { ++called; };

    // The exchange succeeds on the exit word only.
    peer.reply_once(cmd::kExchange, Rule(Rule::Kind::Now, "", State("ENTER_SUCCEED")));
    Chat()->EnterChannel(C::CHANNEL_SYS, count);
    Settle();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_WORLD);
    EXPECT_TRUE(log->has(LogLevel::Error,
                         R"(  切换频道失败 sendDic:{"channel_from":"CHANNEL_WORLD","channel_to":"CHANNEL_SYS"})"));

    // Here the request itself fails. Its error text is put in front of the same log line, where a
    // reply with the wrong word leaves that place blank.
    peer.reply_once(cmd::kExchange, Rule(Rule::Kind::Now, "boom"));
    Chat()->EnterChannel(C::CHANNEL_SYS, count);
    Settle();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log->has(LogLevel::Error, R"(boom  切换频道失败 sendDic:)"));

    // An exit answered with another word is a refusal: it is logged, the callback stays silent and
    // the channel is kept.
    peer.reply_once(cmd::kExit, Rule(Rule::Kind::Now, "", State("NO")));
    Chat()->EnterChannel(C::CHANNEL_PRIVATE, count);
    Settle();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log->has(LogLevel::Error, "退出频道失败：CHANNEL_WORLD"));

    // The callback runs although the channel is still the world, so code called back after an exit
    // cannot take the channel for empty.
    peer.reply_once(cmd::kExit, Rule(Rule::Kind::Now, "lost"));
    Chat()->EnterChannel(C::CHANNEL_PRIVATE, count);
    Settle();
    EXPECT_EQ(called, 1) << "a lost exit still calls back";
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_WORLD);
    EXPECT_TRUE(log->has(LogLevel::Error, "lost"));

    // The one-time replies are used up, so the standing rule accepts this exit.
    Reach(C::CHANNEL_EMPTY);
    peer.reply_once(cmd::kEnter, Rule(Rule::Kind::Now, "gone"));
    Chat()->EnterChannel(C::CHANNEL_SYS, count);
    Settle();
    // An enter needs its own word; the one that confirms an exit or an exchange counts as a
    // failure.
    peer.reply_once(cmd::kEnter, Rule(Rule::Kind::Now, "", State("EXIT_SUCCEED")));
    Chat()->EnterChannel(C::CHANNEL_SYS, count);
    Settle();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Chat()->CurChannel(), C::CHANNEL_EMPTY);
    EXPECT_TRUE(log->has(LogLevel::Error, "erro:gone进入聊天频道失败：CHANNEL_SYS"));
    // Both failed enters write this line, one with an error text before it and one without.
    EXPECT_EQ(log->count(LogLevel::Error, "进入聊天频道失败：CHANNEL_SYS"), 2);
}

TEST_F(ChatSystemTest, ReEnteringSendsTheEnterRequestAgainOnlyInAPublicChannel) {
    // The current channel is still empty, so the call is logged but nothing is sent.
    Chat()->ReEnterChanel();
    EXPECT_TRUE(log->has(LogLevel::Info, "断线后从新进入频道"));
    EXPECT_TRUE(Membership().empty());
    for (C channel : {C::CHANNEL_ALL, C::CHANNEL_WORLD, C::CHANNEL_SYS}) {
        Reach(C::CHANNEL_EMPTY);
        Reach(channel);
        // Drops the enter sent by Reach, so that the one found below can only come from entering
        // again.
        Membership();
        Chat()->ReEnterChanel();
        Settle();
        // A single enter goes out with no exit before it, and the channel stays as it was.
        EXPECT_EQ(Membership(), std::vector<std::string>{cmd::kEnter});
        EXPECT_EQ(peer.requests_for(cmd::kEnter).back()["data"]["channel"], GetChatChannelName(channel));
        EXPECT_EQ(Chat()->CurChannel(), channel);
    }
}

// ---- the store

TEST_F(ChatSystemTest, APushPastTheCapDropsTheTwentyOldestAndGoesLastUnsorted) {
    // Store puts in "1000" to "1100", 101 records, without trimming them. The push adds one and
    // drops twenty, 101 + 1 - 20 = 82, which makes "1020" the oldest left. Only the push is
    // announced.
    std::vector<std::string> announced;
    NetEvent<const ChatSystem::Record&>::Handler h = [&](const ChatSystem::Record& r) { announced.push_back(r->id); };
    ChatSystem::onChatUpdate() += h;
    Store(101, 1000);
    // Time 5 is older than everything stored, so a sorted insert would put this record first
    // instead of last.
    Push(Message("early", 5));
    const auto& store = Chat()->AllChannelChatDataList;
    ASSERT_EQ(store.size(), 82u);
    EXPECT_EQ(store.front()->id, "1020");
    EXPECT_EQ(store.back()->id, "early") << "a push is not sorted in";
    EXPECT_EQ(announced, std::vector<std::string>{"early"});
    // The event is static and the handler refers to a local list, so it has to be taken off before
    // the test ends.
    ChatSystem::onChatUpdate() -= h;
}

TEST_F(ChatSystemTest, PushesFromBlockedOrUnnamedSendersAndUnreadableRecordsAreDropped) {
    int announced = 0;
    NetEvent<const ChatSystem::Record&>::Handler h = [&](const ChatSystem::Record&) { ++announced; };
    ChatSystem::onChatUpdate() += h;
    // With 101 records in the store an accepted push would also trim it, so an unchanged size of
    // 101 shows that neither happened.
    Store(101);
    Chat()->AddOneBlack("bad");
    Push(Message("b", 2000, "CHANNEL_WORLD", "bad"));
    Push(Message("n", 2000, "CHANNEL_WORLD", ""));
    EXPECT_TRUE(log->has(LogLevel::Error, "收到一条消息 pidSender = '' ,"));
    // An array has no sender to read, so it ends in the same error as a record with an empty
    // sender.
    Push(eng::Json::array({1, 2}));
    EXPECT_EQ(log->count(LogLevel::Error, "收到一条消息 pidSender = '' ,"), 2) << "data that is no object";
    eng::Json timeless = Message("t", 0);
    // A record without its time cannot be read. The error names the missing key but leaves out the
    // message text.
    timeless.erase("createTime");
    Push(timeless);
    EXPECT_TRUE(log->has(LogLevel::Error, "\"createTime\""));
    EXPECT_FALSE(log->has(LogLevel::Error, "text t")) << "the text stays out of the refusal";
    EXPECT_EQ(Chat()->AllChannelChatDataList.size(), 101u) << "nothing stored, nothing trimmed";
    EXPECT_EQ(announced, 0);
    ChatSystem::onChatUpdate() -= h;
}

TEST_F(ChatSystemTest, AHistoryBatchIsInsertedLastToFirstThenSortedByTime) {
    // Pushes stay in the order they arrive, so the store holds times 100, 50 and 60 before the
    // history comes in.
    Push(Message("pushed", 100));
    Push(Message("odd", 50, "CHANNEL_GUILD"));
    Push(Message("sys", 60, "CHANNEL_SYS"));
    peer.reply_once(cmd::kHistory, Rule(Rule::Kind::Now, "",
                                        eng::Json{{"dataList", {Message("c", 30), Message("a", 10), Message("b", 20)}}}));
    int called = 0;
    Chat()->GetChatMsgFromNet(C::CHANNEL_WORLD, GetChatInfoType::BEFOR, 1234, [&] { ++called; });
    Settle();
    EXPECT_EQ(called, 1);
    // The request carries the type as a number, 0 for BEFOR, and passes the given time on
    // unchanged.
    EXPECT_EQ(peer.requests_for(cmd::kHistory).back()["data"].dump(),
              R"({"channel":"CHANNEL_WORLD","type":0,"time":1234})");
    // The sort covers the whole store and not just the new batch: 10, 20, 30 from the history come
    // before 50, 60 and 100 from the pushes.
    EXPECT_EQ(Ids(Chat()->AllChannelChatDataList), (std::vector<std::string>{"a", "b", "c", "odd", "sys", "pushed"}));
    // The world list leaves out "sys" and also "odd", whose channel name matches none of the known
    // ones.
    EXPECT_EQ(Ids(Chat()->GetChatDataListByChannel(C::CHANNEL_WORLD, GetChatInfoType::NEW, false)),
              (std::vector<std::string>{"a", "b", "c", "pushed"}));
    EXPECT_EQ(Ids(Chat()->GetChatDataListByChannel(C::CHANNEL_SYS, GetChatInfoType::NEW, true)),
              std::vector<std::string>{"sys"});
    EXPECT_EQ(Chat()->GetChatDataListByChannel(C::CHANNEL_ALL, GetChatInfoType::NEW, false).size(), 6u)
        << "an unknown channel shows only in ALL";
    // Neither of these stands for a public channel, so the lists are empty even though the store
    // has six records.
    EXPECT_TRUE(Chat()->GetChatDataListByChannel(C::CHANNEL_EMPTY, GetChatInfoType::NEW, false).empty());
    EXPECT_TRUE(Chat()->GetChatDataListByChannel(C::CHANNEL_PRIVATE, GetChatInfoType::NEW, false).empty());
}

TEST_F(ChatSystemTest, AnEmptyHistoryToastsOnlyForOlderOrNewerAndAFailureDoesNotCallBack) {
    // A dataList that is no array, or is absent, is treated like an empty one: the callback still
    // runs. The toast depends on the type alone, since NEW is silent in both of its rows.
    const struct {
        GetChatInfoType type;
        eng::Json reply;
        int toasts;
    } cases[] = {{GetChatInfoType::NEW, eng::Json{{"dataList", eng::Json::array()}}, 0},
                 {GetChatInfoType::BEFOR, eng::Json{{"dataList", eng::Json::array()}}, 1},
                 {GetChatInfoType::LATER, eng::Json{{"dataList", eng::Json::array()}}, 1},
                 {GetChatInfoType::LATER, eng::Json{{"dataList", "none"}}, 1},
                 {GetChatInfoType::NEW, eng::Json::object(), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.dump());
        log->clear();
        peer.reply_once(cmd::kHistory, Rule(Rule::Kind::Now, "", c.reply));
        int called = 0;
        Chat()->GetChatMsgFromNet(C::CHANNEL_SYS, c.type, 0, [&] { ++called; });
        Settle();
        EXPECT_EQ(called, 1);
        EXPECT_EQ(log->count(LogLevel::Info, "T424"), c.toasts);
    }
    // When the request fails the callback is not run, so a caller that waits for it hears nothing.
    peer.reply_once(cmd::kHistory, Rule(Rule::Kind::Now, "down"));
    int called = 0;
    Chat()->GetChatMsgFromNet(C::CHANNEL_SYS, GetChatInfoType::BEFOR, 0, [&] { ++called; });
    Settle();
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log->has(LogLevel::Error, "获取信息失败erro:down"));
}

// ---- sends

TEST_F(ChatSystemTest, AWorldSendCarriesTheSenderAndStoresNothing) {
    // The sender's portrait comes from the hero table: the row "r2" holds "head_r2". The other
    // three tables have their columns but no rows.
    testing_support::OpenConfigDb(
        device_root / "config.sqlite",
        {{"t_hero_unlock",
          {"id", "sort_id", "name", "score", "describe", "unlockCondition", "model", "model_role", "head"},
          {{"r2", "1", "n", "0", "", "0", "m", "mr", "head_r2"}}},
         {"t_modelScore", {"id", "name", "score", "addtion", "image"}, {}},
         {"t_HeadFrame", {"id", "name", "describe", "unlockCondition", "image"}, {}},
         {"t_player_level", {"id", "player_level", "next_exp", "upgrade_award"}, {}}});
    testing_support::LoadModule<PlayerModule>();
    // Picks the hero row whose head is sent as the portrait.
    Player::LocalPlayer().model().RoleId = "r2";
    for (bool placing : {false, true}) {
        SCOPED_TRACE(placing);
        // During placement the sent trophy count is 0, although the player model still holds 1500.
        Player::LocalPlayer().model().PlayerRankState =
            placing ? PlayerBattleZoneState::InPlacement : PlayerBattleZoneState::Normal;
        int ok = 0;
        Chat()->SendChatMessage("hello <i>", C::CHANNEL_WORLD, ChatDataType::Normal, eng::Json("p"), [&] { ++ok; },
                                nullptr);
        Settle();
        EXPECT_EQ(ok, 1);
        const eng::Json sent = peer.requests_for(cmd::kSend).back()["data"];
        // Comparing the dumped text checks the order of the keys as well as the values, and shows
        // that the markup in the content is sent as typed.
        EXPECT_EQ(sent.dump(), R"({"content":"hello <i>","channel":"CHANNEL_WORLD","chatType":0,"typeParam":"p",)"
                               R"("senderInfo":{"nickName":"Me","trophy":)" +
                                   std::string(placing ? "0" : "1500") + R"(,"portrait":"head_r2","faceFrame":0,"playerAchieveTitle":"","nationalFlagId":0}})");
    }
    // A send does not add its own text to the store; records get there through the history and the
    // pushes.
    EXPECT_TRUE(Chat()->AllChannelChatDataList.empty());
    peer.reply_once(cmd::kSend, Rule(Rule::Kind::Now, "full"));
    std::string failed;
    // The type parameter and the success callback may be null. The failure callback receives the
    // server's error text unchanged.
    Chat()->SendChatMessage("x", C::CHANNEL_WORLD, ChatDataType::Normal, nullptr, nullptr,
                            [&](const std::string& e) { failed = e; });
    Settle();
    EXPECT_EQ(failed, "full");
    EXPECT_TRUE(log->has(LogLevel::Error, "世界发送消息失败，返回错误"));
}

TEST_F(ChatSystemTest, APrivateSendCallsBackOnOkAndHandsAnyOtherAnswerToTheFriendCodes) {
    std::vector<std::string> events;
    const auto ok = [&](const std::string& s) { events.push_back("ok:" + s); };
    const auto fail = [&](const std::string& s) { events.push_back("fail:" + s); };

    // An empty text shows message 423 and stops there: no request goes out and neither callback
    // runs, as the event list at the end confirms.
    Chat()->SendPrivateChatMessage(1, "99", "", "p2", ok, fail);
    Settle();
    EXPECT_EQ(log->count(LogLevel::Info, "T423"), 1);
    EXPECT_TRUE(SentOf(cmd::kSendPrivate).empty());

    peer.reply_once(cmd::kSendPrivate, Rule(Rule::Kind::Now, "", State("ok")));
    // The success callback is given the sent text, here "hi", and not the server's answer.
    Chat()->SendPrivateChatMessage(1, "99", "hi", "p2", ok, fail);
    Settle();
    EXPECT_EQ(peer.requests_for(cmd::kSendPrivate).back()["data"].dump(),
              R"({"msgType":1,"msgTime":"99","content":"hi","friendId":"p2"})");
    // The reply is a bare string, not an object with a state. It arrives without an error, so it
    // is shown as a toast and neither callback runs.
    peer.reply_once(cmd::kSendPrivate, Rule(Rule::Kind::Now, "", eng::Json("isnot friend")));
    Chat()->SendPrivateChatMessage(1, "99", "hi", "p2", ok, fail);
    Settle();
    const auto toasts = [this] {
        int n = 0;
        // Compares the whole line, so a longer log line that merely contains the code is not
        // counted.
        for (const auto& e : log->entries()) n += e.level == LogLevel::Info && e.text == "isnot friend";
        return n;
    };
    EXPECT_EQ(toasts(), 1) << "a known code is toasted as written";
    peer.reply_once(cmd::kSendPrivate, Rule(Rule::Kind::Now, "offline"));
    Chat()->SendPrivateChatMessage(1, "99", "hi", "p2", ok, fail);
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"ok:hi", "fail:offline"}));
    EXPECT_EQ(toasts(), 1) << "an error reaches no code";
}

TEST_F(ChatSystemTest, TheIntervalRuleTakesNowFromTheServerTime) {
    // Only the world interval is configured, which is all this check reads.
    testing_support::OpenConfigDb(device_root / "rules.sqlite",
                                  {testing_support::CommonConfig({{ChatSendRules::kWorldIntervalKey, "30"}})});
    testing_support::LoadCommonModule();
    // The heartbeat carries milliseconds, while the interval rule works in seconds: 1700000000123
    // becomes 1700000000.
    peer.send_heartbeat(1700000000123);
    // The server time is 0 until a heartbeat has been handled, so the wait ends on the first other
    // value.
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->ServerTimeMS() != 0; }));
    // 29 seconds ago is one short of the interval and is refused; 30 seconds ago, further down,
    // passes and moves the last time to the current server time.
    int64_t last = rpc->ServerTime() - 29;
    const int64_t before = last;
    EXPECT_FALSE(ChatSendRules::CheckInterval(ChatSendRules::Kind::Public, last));
    EXPECT_EQ(last, before);
    // The lookup of this fixture has no slot for the seconds, so the message is the plain "T415".
    EXPECT_EQ(log->count(LogLevel::Info, "T415"), 1);
    last = rpc->ServerTime() - 30;
    EXPECT_TRUE(ChatSendRules::CheckInterval(ChatSendRules::Kind::Public, last));
    EXPECT_EQ(last, rpc->ServerTime());
    EXPECT_GE(last, 1700000000);
}

// ---- friend and black sets

TEST_F(ChatSystemTest, TheSetsAreReplacedWholeAndSingleChangesOfPresentOrAbsentIdsDoNothing) {
    auto chat = Chat();
    // The second call replaces the first set, so "a" is gone. The number 7 is kept under the text
    // key "7", and each id has the value "1".
    chat->SetNewFriendDic(eng::Json::array({"a", 7}));
    chat->SetNewFriendDic(eng::Json::array({"b", 7}));
    EXPECT_EQ(chat->friendDic, (std::map<std::string, std::string>{{"7", "1"}, {"b", "1"}}));
    // Adding an id that is present and removing one that is absent change nothing; the removal of
    // "7" is the one that counts.
    chat->AddOneFriend("b");
    chat->RemoveOneFriend("zz");
    chat->RemoveOneFriend("7");
    EXPECT_EQ(chat->friendDic, (std::map<std::string, std::string>{{"b", "1"}}));
    EXPECT_TRUE(chat->IsInFriend("b"));
    // The two sets are separate, so being a friend says nothing about the black set.
    EXPECT_FALSE(chat->IsInBlack("b"));
    chat->SetNewBlackDic(eng::Json::array({"x"}));
    chat->AddOneBlack("y");
    chat->RemoveOneBlack("x");
    EXPECT_EQ(chat->blackDic, (std::map<std::string, std::string>{{"y", "1"}}));
    EXPECT_EQ(chat->gameObject->name(), "_ChatSystem");
}

}  // namespace
