// The private chat's history on the device: the stored text, reading it
// back, texts that do not read (set aside, never lost), and a write the
// storage refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/runtime.h"
#include "player/Player.h"
#include "services/social/chat/PrivateChatCookie.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using Cache = PrivateChatCookie::Cache;

// A message fetched from friend f1, as the private page builds it.
ChatBaseData Fetched(const std::string& id, const std::string& content, int32_t time) {
    // The fetched kind has chat type Private and its title set to an empty text, which is stored
    // as "". A title that was never set is stored as null, so the two must not be mixed up.
    ChatBaseData m;
    m.id = id;
    m.pidSender = "f1";
    m.chatType = ChatDataType::Private;
    m.channel = ChatChannel::CHANNEL_PRIVATE;
    m.content = content;
    m.createTime = time;
    m.sendPlayerTittle = "";
    m.sendPlayerFaceId = "3";
    m.sendPlayerNickName = "乙";
    return m;
}

// Works on the storage class alone, without a server or a page. The key depends on the signed-in
// player, so a player is set before each test and again after every engine reset.
class PrivateChatCookieTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SignIn();
    }
    // The local player "p-1", also after a restart.
    static void SignIn() {
        PlayerModel me;
        me.PlayerID = "p-1";
        Player::InitLocalPlayer(me);
    }
    static constexpr const char* kKey = "p-1_PrivateChat";
    // Where a text that cannot be read is moved, so that the next save under the main key does not
    // overwrite it.
    static constexpr const char* kSide = "p-1_PrivateChat_unreadable";
    // Whether a log line at or above warning quotes the text.
    bool Quoted(const std::string& text) const {
        // Info lines are left out of the search, so this speaks only for warnings and errors, the
        // lines the storage code writes when something goes wrong.
        for (const auto& e : log->entries())
            if (e.level != LogLevel::Info && e.text.find(text) != std::string::npos) return true;
        return false;
    }
};

TEST_F(PrivateChatCookieTest, TheStoredTextHoldsEveryConversationWithTheTwelveKeysInOrder) {
    EXPECT_EQ(PrivateChatCookie::PrivateChatCookieId(), kKey);
    // f2 has no messages and must still be written, as an empty array: an open conversation
    // without history is not the same as no conversation.
    const Cache cache = {{"f1", {Fetched("m1", "你好", 1700000100)}}, {"f2", {}}};
    const std::string text = PrivateChatCookie::Write(cache);
    // Compared as exact text because this is the format already on players' devices. A key that
    // changes its spelling, sendPlyerNickName included, would no longer match what was saved
    // earlier.
    EXPECT_EQ(text,
              R"({"f1":[{"id":"m1","pidSender":"f1","chatType":1,"channel":"CHANNEL_PRIVATE","content":"你好",)"
              R"("createTime":1700000100,"playerTittle":"","playerRankLevel":0,"sendPlayerFaceId":"3",)"
              R"("sendPlayerFaceFrameId":0,"sendPlyerNickName":"乙","playerLv":0}],"f2":[]})");

    // An own message has no title: null, and chat type 0.
    ChatBaseData own;
    own.id = "mine";
    own.pidSender = "p-1";
    own.chatType = ChatDataType::Normal;
    own.channel = ChatChannel::CHANNEL_PRIVATE;
    own.content = "hi";
    own.createTime = 1700000200;
    own.sendPlayerFaceFrameId = 2;
    own.playerLv = 30;
    const eng::Json written = PrivateChatCookie::WriteMessage(own);
    // The own message never sets a title, and null keeps that apart from the empty title of the
    // fetched one.
    EXPECT_TRUE(written["playerTittle"].is_null());
    EXPECT_EQ(written["chatType"], 0);

    ASSERT_TRUE(PrivateChatCookie::Save({{"f1", {Fetched("m1", "你好", 1700000100), own}}}));
    // Drops the engine's state in memory, so Load has to take the history from the device and not
    // from a value still held by the process.
    eng::Engine::instance().reset();
    SignIn();
    const Cache back = PrivateChatCookie::Load();
    ASSERT_EQ(back.size(), 1u);
    const auto& messages = back.at("f1");
    // The messages come back in the order they were saved, the fetched one first. The page's grid
    // and its stamps build on that order.
    ASSERT_EQ(messages.size(), 2u) << "oldest first, read back after a restart";
    EXPECT_EQ(messages[0].id, "m1");
    EXPECT_EQ(messages[0].pidSender, "f1");
    EXPECT_EQ(messages[0].chatType, ChatDataType::Private);
    EXPECT_EQ(messages[0].channel, ChatChannel::CHANNEL_PRIVATE);
    EXPECT_EQ(messages[0].content, "你好");
    EXPECT_EQ(messages[0].createTime, 1700000100);
    EXPECT_EQ(messages[0].sendPlayerFaceId, "3");
    EXPECT_EQ(messages[0].sendPlayerNickName, "乙");
    EXPECT_EQ(messages[1].id, "mine");
    EXPECT_EQ(messages[1].chatType, ChatDataType::Normal);
    EXPECT_EQ(messages[1].sendPlayerFaceFrameId, 2);
    EXPECT_EQ(messages[1].playerLv, 30);
    EXPECT_EQ(messages[1].createTime, 1700000200);

    // Escaped and plain UTF-8 read the same.
    const Cache escaped = PrivateChatCookie::Read(
        R"({"f1":[{"chatType":1,"channel":"CHANNEL_PRIVATE","content":"\u4f60\u597d","createTime":5,"sendPlyerNickName":"\u4e59"}]})",
        kKey);
    const Cache plain = PrivateChatCookie::Read(
        R"({"f1":[{"chatType":1,"channel":"CHANNEL_PRIVATE","content":"你好","createTime":5,"sendPlyerNickName":"乙"}]})", kKey);
    // Writing both back compares every field at once. The messages here lack several keys, id and
    // sender among them, and still read, so only some keys are required.
    EXPECT_EQ(PrivateChatCookie::Write(escaped), PrivateChatCookie::Write(plain));
    EXPECT_EQ(escaped.at("f1").at(0).content, "你好");
}

TEST_F(PrivateChatCookieTest, ATextThatDoesNotReadIsSetAsideAndNothingElseIsTouched) {
    // A complete message for this check, with words that the log must not repeat. The broken
    // variants below contain the same words.
    const std::string good = R"({"chatType":1,"channel":"CHANNEL_PRIVATE","content":"secret words","createTime":5})";
    struct Case {
        std::string stored;
        size_t conversations;  // read back
        // Looked at only when a conversation was read back, since `at` would throw on an empty
        // cache.
        size_t messagesOfF1;
        bool error;       // one error line, the text kept under the side key
        const char* warning;  // the warning's mark, or none
    };
    // An empty text is simply no history. A text that is not JSON, or not an object at the top, is
    // set aside whole. Smaller damage costs only the damaged part: a conversation that is no array
    // reads as empty, and of the four entries in the last case, the one without a time and the
    // bare 7 are skipped, leaving 2.
    for (const Case& c : {Case{"", 0, 0, false, nullptr},
                          Case{"not json secret words", 0, 0, true, nullptr},
                          Case{"[1,2]", 0, 0, true, nullptr},
                          Case{R"({"f1":"x"})", 1, 0, false, "\"f1\""},
                          Case{R"({"f1":[)" + good + R"(,{"chatType":1,"channel":"CHANNEL_PRIVATE","content":"secret words"},7,)" +
                                   good + "]}",
                               1, 2, false, "createTime"}}) {
        SCOPED_TRACE(c.stored);
        // Clears the side key too, or a text set aside by an earlier case would make the later
        // checks fail.
        eng::Prefs::delete_all();
        // An unrelated entry, checked at the end of each round, shows that handling a bad text
        // touches only the history's own keys.
        eng::Prefs::set_text("other", "kept");
        eng::Prefs::set_text(kKey, c.stored);
        log->clear();
        const Cache cache = PrivateChatCookie::Load();
        EXPECT_EQ(cache.size(), c.conversations);
        if (c.conversations) {
            EXPECT_EQ(cache.at("f1").size(), c.messagesOfF1);
        }
        EXPECT_EQ(log->count(LogLevel::Error, ""), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log->has(LogLevel::Error, kKey));
            // The error gives the key and the text's length, enough to look into a report without
            // showing what was written.
            EXPECT_TRUE(log->has(LogLevel::Error, std::to_string(c.stored.size()) + " bytes"));
            EXPECT_EQ(eng::Prefs::get_text(kSide), c.stored) << "kept aside";
            // The text is moved and not copied, so the next load finds no history instead of
            // reporting the same error again.
            EXPECT_FALSE(eng::Prefs::has_key(kKey));
        } else {
            EXPECT_FALSE(eng::Prefs::has_key(kSide));
        }
        if (c.warning) {
            EXPECT_TRUE(log->has(LogLevel::Warning, c.warning));
        } else {
            EXPECT_EQ(log->count(LogLevel::Warning, ""), 0);
        }
        EXPECT_FALSE(Quoted("secret words")) << "private text never reaches the log";
        EXPECT_EQ(eng::Prefs::get_text("other"), "kept");
    }
}

TEST_F(PrivateChatCookieTest, ARefusedWriteIsReportedAndChangesNothing) {
    // The persistent folder is a plain file: nothing can be stored below it.
    std::filesystem::remove_all(persistent_root());
    std::ofstream(persistent_root()) << "not a folder";
    log->clear();
    EXPECT_FALSE(PrivateChatCookie::Save({{"f1", {Fetched("m1", "secret words", 1)}}}));
    // Save tells its caller through the return value as well as the log. The private page depends
    // on this to leave the server's copy in place.
    EXPECT_TRUE(log->has(LogLevel::Error, "could not be written"));
    EXPECT_FALSE(Quoted("secret words"));
    // The refused value must not be visible in memory either, or later reads would return a
    // history that is not on the device.
    EXPECT_FALSE(eng::Prefs::has_key(kKey));
}

}  // namespace
