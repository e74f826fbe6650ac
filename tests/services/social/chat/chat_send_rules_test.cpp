// The checks before a chat send: the stripped text, the level limit and the
// interval between two sends, with the limits read from t_config at each check.
#include <gtest/gtest.h>

#include <string>

#include "framework/HotBehaviour.h"
#include "player/Player.h"
#include "services/social/chat/ChatSendRules.h"
#include "tests/support/config_db.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;
using Kind = ChatSendRules::Kind;
using testing_support::Cells;

// The local level 7 lies between the private limit 5 and the world limit 10, so the two kinds give
// different answers from the start.
class ChatSendRulesTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Key 415 alone keeps a slot, which makes the seconds still to wait readable in the log.
        HotBehaviour::SetLanguageLookup([](const std::string& key) {
            return key == "415" ? std::string("T415:{0}") : "T" + key;
        });
        Configure({{ChatSendRules::kWorldLevelKey, "10"},
                   {ChatSendRules::kWorldIntervalKey, "30"},
                   {ChatSendRules::kPrivateLevelKey, "5"},
                   {ChatSendRules::kPrivateIntervalKey, "3"}});
        PlayerModel me;
        me.PlayerID = "p-1";
        me.Level = 7;
        Player::InitLocalPlayer(me);
        log->clear();
    }
    // Opens a new configuration with these chat keys and loads it.
    void Configure(const Cells& keys) {
        // Each call writes a new file, config1.sqlite, then config2.sqlite, and so on. The given
        // keys replace the earlier set and are not merged with it, so a key left out is missing
        // afterwards.
        testing_support::OpenConfigDb(device_root / ("config" + std::to_string(++packs) + ".sqlite"),
                                      {testing_support::CommonConfig(keys)});
        testing_support::LoadCommonModule();
    }
    int packs = 0;
};

// Carriage returns and line feeds are removed wherever they stand, but spaces stay and count as
// content. A text with nothing left gives no value and shows message 416.
TEST_F(ChatSendRulesTest, LineBreaksGoAndNothingLeftIsRefused) {
    EXPECT_EQ(ChatSendRules::StripLineBreaks("a\r\nb\nc\r"), "abc");
    EXPECT_EQ(ChatSendRules::CheckContent("  hi\n"), "  hi");
    EXPECT_FALSE(log->has(LogLevel::Info, "T416"));
    EXPECT_EQ(ChatSendRules::CheckContent("\n\r\n"), std::nullopt);
    EXPECT_EQ(log->count(LogLevel::Info, "T416"), 1);
    EXPECT_EQ(ChatSendRules::CheckContent(""), std::nullopt);
}

TEST_F(ChatSendRulesTest, TheLevelRuleComparesTheLocalLevelWithEachChannelsLimit) {
    EXPECT_FALSE(ChatSendRules::CheckLevel(Kind::Public));
    EXPECT_TRUE(ChatSendRules::CheckLevel(Kind::Private));
    // Level 7 against limit 7 passes, so reaching the limit is enough; 7 against 8 does not.
    Configure({{ChatSendRules::kWorldLevelKey, "7"}, {ChatSendRules::kPrivateLevelKey, "8"}});
    EXPECT_TRUE(ChatSendRules::CheckLevel(Kind::Public)) << "the limit is read again at each check";
    EXPECT_FALSE(ChatSendRules::CheckLevel(Kind::Private));
}

TEST_F(ChatSendRulesTest, TheIntervalRulePassesFromTheFullIntervalOnAndSetsTheLastTime) {
    int64_t last = 0;
    EXPECT_TRUE(ChatSendRules::CheckInterval(Kind::Public, last, 1000));
    EXPECT_EQ(last, 1000) << "the first send passes and is noted";
    // At 1029 only 29 of the 30 seconds have gone, so the message says 1; at 1010 it says 20. A
    // refusal leaves the last time at 1000, so failed tries do not lengthen the wait, and 1030
    // passes.
    EXPECT_FALSE(ChatSendRules::CheckInterval(Kind::Public, last, 1029));
    EXPECT_EQ(log->count(LogLevel::Info, "T415:1"), 1);
    EXPECT_EQ(last, 1000);
    EXPECT_FALSE(ChatSendRules::CheckInterval(Kind::Public, last, 1010));
    EXPECT_TRUE(log->has(LogLevel::Info, "T415:20"));
    EXPECT_TRUE(ChatSendRules::CheckInterval(Kind::Public, last, 1030));
    EXPECT_EQ(last, 1030);

    int64_t privateLast = 1030;
    // This pass moves the last time to 1033, so at 1034 one second of the new 60 has gone and 59
    // are left.
    EXPECT_TRUE(ChatSendRules::CheckInterval(Kind::Private, privateLast, 1033)) << "its own interval of 3";
    Configure({{ChatSendRules::kPrivateIntervalKey, "60"}});
    EXPECT_FALSE(ChatSendRules::CheckInterval(Kind::Private, privateLast, 1034)) << "read again at each check";
    EXPECT_TRUE(log->has(LogLevel::Info, "T415:59"));
}

// The first case has no keys at all. In the second, "30s" is refused as a whole and not read as
// 30, and the level limit "1.5" is refused as well.
TEST_F(ChatSendRulesTest, AMissingOrUnreadableLimitRefusesWithAnError) {
    const struct {
        Cells keys;
        const char* logged;
    } cases[] = {{{}, "config表中没有此key:chat_WorldChannel_TimeInterval"},
                 {{{ChatSendRules::kWorldIntervalKey, "30s"}, {ChatSendRules::kWorldLevelKey, "1.5"}}, "30s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        Configure(c.keys);
        log->clear();
        int64_t last = 0;
        EXPECT_FALSE(ChatSendRules::CheckInterval(Kind::Public, last, 1000));
        // The last time stays untouched, although 1000 seconds have passed since 0.
        EXPECT_EQ(last, 0);
        EXPECT_FALSE(ChatSendRules::CheckLevel(Kind::Public));
        EXPECT_TRUE(log->has(LogLevel::Error, c.logged));
    }
}

}  // namespace
