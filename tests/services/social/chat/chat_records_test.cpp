// The chat records: the channels' wire names, the server record with its
// required keys, the local form read back whole, the duel invitation, and the
// four chat switches in the player's cookie store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Cookie.h"
#include "engine/prefs.h"
#include "player/Player.h"
#include "services/social/chat/ChannalNotes.h"
#include "services/social/chat/ChatBaseData.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;

// Checks how chat records and the four chat switches are read from text and written back. The
// record tests start from ServerRecord, change or remove a key, and pass the result to InitData,
// which returns false on bad input; the local form goes through Write and Read, where a missing
// key throws instead. The switch tests go through the player's private cookie store, and have to
// call Reset and then GetInstance before a newly stored text takes effect.
eng::Json ServerRecord() {
    // The types are mixed on purpose for the tests below: id is a number and chatType is text.
    // sendPlayerFaceFrameId and playerLv are left out so that their defaults can be checked.
    return {{"id", 5},           {"pidSender", "p9"},       {"chatType", "0"},        {"channel", "CHANNEL_WORLD"},
            {"content", "hi\n<b>"}, {"createTime", 1700000000}, {"sendPlyerNickName", "Nine"},
            {"sendPlayerFaceId", "f3"}, {"playerTittle", "t"},  {"playerRankLevel", 4}};
}

class ChatRecordsTest : public testing_support::EngineTest {};

TEST_F(ChatRecordsTest, ChannelNamesGoBothWaysAndAnyOtherIsEmpty) {
    const std::vector<std::pair<ChatChannel, const char*>> table{
        {ChatChannel::CHANNEL_EMPTY, "CHANNEL_EMPTY"}, {ChatChannel::CHANNEL_ALL, "CHANNEL_ALL"},
        {ChatChannel::CHANNEL_WORLD, "CHANNEL_WORLD"}, {ChatChannel::CHANNEL_PRIVATE, "CHANNEL_PRIVATE"},
        {ChatChannel::CHANNEL_SYS, "CHANNEL_SYS"}};
    for (const auto& [channel, name] : table) {
        EXPECT_EQ(GetChatChannelName(channel), name);
        EXPECT_EQ(GetChannelByNameStr(name), channel);
    }
    // A value outside the table gets the name of the empty channel, so callers always have a
    // usable name.
    EXPECT_EQ(GetChatChannelName(static_cast<ChatChannel>(5)), "CHANNEL_EMPTY");
    EXPECT_EQ(GetChatChannelName(static_cast<ChatChannel>(-1)), "CHANNEL_EMPTY");
    // The match is exact: other letter case, a trailing space, an empty name or a missing prefix
    // all give the empty channel.
    for (const char* other : {"channel_world", "CHANNEL_WORLD ", "", "WORLD"})
        EXPECT_EQ(GetChannelByNameStr(other), ChatChannel::CHANNEL_EMPTY) << other;
}

TEST_F(ChatRecordsTest, AServerRecordReadsNumbersFromTheirTextAndKeepsTheTextAsSent) {
    // The id may come as a number or as text; both forms end up as the string "5".
    for (const eng::Json& id : {eng::Json(5), eng::Json("5")}) {
        eng::Json record = ServerRecord();
        record["id"] = id;
        ChatBaseData d;
        ASSERT_TRUE(d.InitData(record));
        EXPECT_EQ(d.id, "5");
        EXPECT_EQ(d.chatType, ChatDataType::Normal);
        EXPECT_EQ(d.channel, ChatChannel::CHANNEL_WORLD);
        EXPECT_EQ(d.content, "hi\n<b>");
        EXPECT_EQ(d.createTime, 1700000000);
        EXPECT_EQ(d.sendPlayerNickName, "Nine");
        EXPECT_EQ(d.sendPlayerRankLevel, PlayerRankLevel::Platinum);
        EXPECT_EQ(d.sendPlayerFaceFrameId, 0) << "absent integers default to 0";
        EXPECT_EQ(d.playerLv, 0);
    }
    eng::Json unknown = ServerRecord();
    // An unknown channel name does not make the record invalid: InitData still succeeds and the
    // channel becomes empty.
    unknown["channel"] = "CHANNEL_GUILD";
    ChatBaseData d;
    ASSERT_TRUE(d.InitData(unknown));
    EXPECT_EQ(d.channel, ChatChannel::CHANNEL_EMPTY);
}

TEST_F(ChatRecordsTest, ARecordWithoutARequiredKeyOrWithATimePast32BitsIsRefusedWithoutItsText) {
    struct Case {
        const char* key;
        eng::Json value;  // null: the key is left out
    } cases[] = {{"id", nullptr},          {"chatType", nullptr},       {"channel", nullptr},
                 {"content", nullptr},     {"createTime", nullptr},     {"createTime", 4294967296LL},
                 {"createTime", "soon"},   {"chatType", eng::Json::array()}};
    // A null value removes the key and any other value replaces it. 4294967296 is 2^32, which
    // would turn into 0 if it were simply cut to 32 bits, so it has to be refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
        // Without this, a line logged for an earlier case could satisfy the checks below.
        log->clear();
        eng::Json record = ServerRecord();
        if (c.value.is_null()) record.erase(c.key);
        else record[c.key] = c.value;
        ChatBaseData d;
        EXPECT_FALSE(d.InitData(record));
        EXPECT_TRUE(log->has(LogLevel::Error, std::string("\"") + c.key + "\""));
        EXPECT_TRUE(log->has(LogLevel::Error, "p9"));
        EXPECT_FALSE(log->has(LogLevel::Error, "hi")) << "the message text stays out of the log";
    }
    ChatBaseData d;
    // JSON that is not an object is refused with false as well, not with an exception.
    EXPECT_FALSE(d.InitData(eng::Json("text")));
}

TEST_F(ChatRecordsTest, TheLocalFormHasTwelveKeysInOrderAndReadsBackEveryField) {
    ChatBaseData d;
    ASSERT_TRUE(d.InitData(ServerRecord()));
    // These two are absent from ServerRecord and would be 0; with other values, a field lost on
    // the way is noticed.
    d.sendPlayerFaceFrameId = 7;
    d.playerLv = 31;
    const eng::Json written = d.Write();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it) keys.push_back(it.key());
    // The order is not alphabetical, so it depends on the JSON type keeping insertion order. The
    // spellings sendPlyerNickName and playerTittle are the same as in ServerRecord.
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "pidSender", "chatType", "channel", "content", "createTime",
                                              "sendPlyerNickName", "sendPlayerFaceId", "sendPlayerFaceFrameId",
                                              "playerLv", "playerTittle", "playerRankLevel"}));
    EXPECT_EQ(written["channel"], "CHANNEL_WORLD");
    EXPECT_TRUE(written["createTime"].is_number_integer());
    // The id arrived as the number 5 but is written as text, while createTime stays a number.
    EXPECT_TRUE(written["id"].is_string());

    ChatBaseData back;
    back.Read(written);
    EXPECT_EQ(back.Write(), written);
    // Two equal written forms could both have lost the same value, so two fields are also read
    // directly.
    EXPECT_EQ(back.sendPlayerTittle, "t");
    EXPECT_EQ(back.playerLv, 31);

    eng::Json missing = written;
    missing.erase("content");
    ChatBaseData none;
    EXPECT_THROW(none.Read(missing), eng::FormatError);
}

TEST_F(ChatRecordsTest, ADuelInvitationSplitsItsParamIntoTrophyStateAndEnd) {
    eng::Json record = ServerRecord();
    // The three parts fill trophy with 1200, state with 1, which is InBattle, and endTime with
    // 1700000000.
    record["param"] = "1200,1,1700000000";
    ChatVsData vs;
    ASSERT_TRUE(vs.InitData(record));
    EXPECT_EQ(vs.trophy, 1200);
    EXPECT_EQ(vs.state, VsState::InBattle);
    EXPECT_EQ(vs.endTime, 1700000000);
    EXPECT_EQ(vs.content, "hi\n<b>");
    // The first text has two parts instead of three; the second has three parts that are not
    // numbers.
    for (const char* bad : {"1200,1", "a,b,c"}) {
        record["param"] = bad;
        ChatVsData broken;
        EXPECT_FALSE(broken.InitData(record)) << bad;
    }
}

// ---- the chat switches

class ChannalNotesTest : public testing_support::EngineTest {
protected:
    // The local player and the private cookies are set up with the same id, p-1, which is also the
    // prefix of kKey.
    void SetUp() override {
        EngineTest::SetUp();
        PlayerModel me;
        me.PlayerID = "p-1";
        Player::InitLocalPlayer(me);
        Cookie::InitCookiesPrivate("p-1");
    }
    static constexpr const char* kKey = "p-1_ChannalNotesCookie";
    // The order All, World, System, Private is also that of the characters in the stored text. The
    // accessors are static, so callers run GetInstance first to have the text loaded.
    static std::vector<bool> Switches() {
        return {ChannalNotes::All(), ChannalNotes::World(), ChannalNotes::System(), ChannalNotes::Private()};
    }
};

TEST_F(ChannalNotesTest, TheStoredTextGivesTheFourSwitchesAndLoadingWritesNothing) {
    EXPECT_EQ(ChannalNotesCookie::ChannalNotesCookieId(), kKey);
    // Only "1" turns a switch on: "x1y1" reads as off, on, off, on. Switches beyond a short text
    // stay on, so "10" gives on, off, on, on, and characters after the fourth are ignored. The
    // absent case has to come first, because nothing removes the cookie between cases.
    const struct {
        const char* stored;  // null: absent
        std::vector<bool> read;
    } cases[] = {{nullptr, {true, true, true, true}},
                 {"1010", {true, false, true, false}},
                 {"10", {true, false, true, true}},
                 {"011011", {false, true, true, false}},
                 {"x1y1", {false, true, false, true}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        if (c.stored) Cookie::SetPrivate(kKey, c.stored);
        // This call deals with the change made by SetPrivate, so the second call below reports
        // only what loading did.
        Cookie::JudgeModified();
        // Drops the instance so that GetInstance reads the new text; otherwise the switches of the
        // previous case would remain.
        ChannalNotes::Reset();
        ChannalNotes& notes = ChannalNotes::GetInstance();
        EXPECT_EQ(Switches(), c.read);
        EXPECT_EQ(notes.GetChannelByName("CHANNEL_ALL"), c.read[0]);
        EXPECT_EQ(notes.GetChannelByName("CHANNEL_SYS"), c.read[2]);
        // The empty channel is off even in the first case, where all four switches are on.
        EXPECT_FALSE(notes.GetChannelByName("CHANNEL_EMPTY"));
        EXPECT_FALSE(Cookie::JudgeModified()) << "loading stores nothing";
        EXPECT_EQ(Cookie::ExistPrivate(kKey), c.stored != nullptr);
        if (c.stored) {
            // The preference name carries the player id twice: p-1# from the private store, then
            // the p-1_ that is part of the key.
            EXPECT_EQ(eng::Prefs::get_text(std::string("p-1#") + kKey), c.stored);
        }
    }
    // The log is not cleared inside the loop, so the warning about the short text is still there
    // after the later cases.
    EXPECT_TRUE(log->has(LogLevel::Warning, "\"10\""));
}

TEST_F(ChannalNotesTest, AnUpdateSetsTheSwitchesAndStoresThem) {
    ChannalNotes::GetInstance().GetChannelStateTOStringForUpdate(false, true, true, false);
    EXPECT_EQ(Switches(), (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(Cookie::GetPrivate(kKey), "0110");
    // Loading again shows that the values come from the store and not from the instance that was
    // just updated.
    ChannalNotes::Reset();
    ChannalNotes::GetInstance();
    EXPECT_EQ(Switches(), (std::vector<bool>{false, true, true, false}));
}

}  // namespace
