// The older chat generation's pieces that need no server: the message time,
// the text bubble, the list's layout and pull, the private message item's
// sizes, and the older private chat's stored form under its own key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "framework/HotGameObjectExt.h"
#include "player/Player.h"
#include "services/social/chat/ChatDialogCtrl.h"
#include "services/social/chat/PrivateChatDialogCtrl.h"
#include "services/social/chat/PrivateDataTools.h"
#include "tests/support/engine_fixture.h"

namespace {

using eng::LogLevel;

class OldChatPartsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::rt::register_class<ChatMsgsLayoutCtrl>();
        // The lookup echoes the key and keeps a placeholder, so an expected "T212(1)" proves both
        // which language key was asked for and which number was filled in.
        HotBehaviour::SetLanguageLookup([](const std::string& key) { return "T" + key + "({0})"; });
        PlayerModel me;
        me.PlayerID = "p-1";
        Player::InitLocalPlayer(me);
    }
    // These literals repeat the player ID from SetUp and must change with it. Conversations live
    // under the first, text that does not parse is moved to the second, and the third belongs to
    // the private page and must stay untouched.
    static constexpr const char* kKey = "p-1_PrivateChatOld";
    static constexpr const char* kSide = "p-1_PrivateChatOld_unreadable";
    static constexpr const char* kPageKey = "p-1_PrivateChat";
    bool Logged(LogLevel level, const std::string& text) const { return log->has(level, text); }
    // Info entries are skipped, so a false result means only that no entry of another level
    // contains the text.
    bool Quoted(const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.level != LogLevel::Info && e.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// 2023-11-14 00:00:00 UTC.
constexpr int64_t kDay = 1699920000;

// The clock adds eight hours and wraps: 17:00 UTC becomes 25:00, shown as 01:00:00. The choice
// between clock and days follows the UTC date, not elapsed time: one second before midnight
// against ten seconds after it is already one day ago. The day count stops at 3, so 40 days also
// shows 3.
TEST_F(OldChatPartsTest, TheTimeIsTheTimeOfDayInUtcPlusEightOnTheSameUtcDayElseDaysAgo) {
    const struct {
        int64_t created, now;
        const char* shown;
    } cases[] = {
        {kDay + 17 * 3600, kDay + 20 * 3600, "01:00:00"},
        {kDay + 3661, kDay + 86399, "09:01:01"},
        {kDay + 86399 - 86400, kDay + 10, "T212(1)"},
        {kDay - 2 * 86400, kDay, "T212(2)"},
        {kDay - 3 * 86400, kDay, "T212(3)"},
        {kDay - 40 * 86400, kDay, "T212(3)"},
        // A time after the server's day counts as long ago too.
        {kDay + 86400, kDay, "T212(3)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatMsgCtrl::getChatStyleTime(static_cast<int32_t>(c.created), c.now), c.shown) << c.created;
}

// Width is the text width capped at 512 plus 20, so 511 gives 531 while 600 gives 532. Below the
// cap the bubble shifts by half the missing width, positive for one's own messages and negative
// for others: (512 - 100) / 2 gives -206. Height is capped at 110. The 511 and 512 rows sit on
// either side of the point where an own message turns from right to left alignment.
TEST_F(OldChatPartsTest, TheBubbleFollowsTheTextWidthOnEachSide) {
    using A = eng::Text::Anchor;
    const struct {
        bool self;
        float w, h;
        float x, width, height, margin;
        std::optional<A> alignment;
    } cases[] = {
        {true, 511, 40, 0.5f, 531, 40, 30, A::MiddleRight},
        {true, 512, 40, 0, 532, 40, 30, A::MiddleLeft},
        {false, 100, 200, -206, 120, 110, 25, A::MiddleLeft},
        {false, 600, 110, 0, 532, 110, 25, std::nullopt},
    };
    for (const auto& c : cases) {
        const TextMsgCtrl::Bubble b = TextMsgCtrl::Layout(c.self, c.w, c.h);
        EXPECT_FLOAT_EQ(b.x, c.x) << c.w;
        EXPECT_FLOAT_EQ(b.width, c.width) << c.w;
        EXPECT_FLOAT_EQ(b.height, c.height) << c.w;
        EXPECT_FLOAT_EQ(b.margin, c.margin) << c.w;
        EXPECT_EQ(b.alignment, c.alignment) << c.w;
    }
}

// Text width is held at 380 and the item is 120 taller than its text: 60 gives 180, 300 gives 420.
// The bubble adds 20 by 30 to the text, up to 400 by 140, and the shift is half the unused width,
// (380 - 100) / 2 = 140, or 0 once the text fills it.
TEST_F(OldChatPartsTest, APrivateMessageItemIsSizedByItsTextAndKind) {
    const auto text = PrivateChatInfoItemCtrl::Measure(PrivateMsgType::TextMsg, 100, 60);
    EXPECT_EQ(text.item, (eng::Vec2{865, 180}));
    EXPECT_EQ(text.text, (eng::Vec2{380, 60}));
    EXPECT_EQ(text.bubble, (eng::Vec2{120, 90}));
    EXPECT_FLOAT_EQ(text.shift, 140);
    const auto wide = PrivateChatInfoItemCtrl::Measure(PrivateMsgType::TextMsg, 500, 300);
    EXPECT_EQ(wide.item, (eng::Vec2{865, 420}));
    EXPECT_EQ(wide.bubble, (eng::Vec2{400, 140}));
    EXPECT_FLOAT_EQ(wide.shift, 0);
    // A VSMsg ignores the text height: 300 still gives 180, where a TextMsg would give 420.
    EXPECT_EQ(PrivateChatInfoItemCtrl::Measure(PrivateMsgType::VSMsg, 100, 300).item, (eng::Vec2{865, 180}));
    EXPECT_STREQ(PrivateChatInfoItemCtrl::kOwnColour, "#825238FF");
    EXPECT_STREQ(PrivateChatInfoItemCtrl::kOtherColour, "#AA8465FF");
}

// ---------------------------------------------------------------- the stored form

PrivateChatEntity Entity(const char* content, bool self, std::optional<std::string> pk = std::nullopt) {
    // msgType and isWin keep the entity's own defaults, which the stored text below shows as 0 and
    // -1.
    PrivateChatEntity e;
    e.msgTime = "1700000000";
    e.content = content;
    e.self = self;
    e.pkId = std::move(pk);
    return e;
}

// Each friend's value is itself a JSON text, hence the escaped inner quotes. The comparison is
// exact, so key order and the written null for an absent pkId are part of the stored form.
TEST_F(OldChatPartsTest, AConversationIsStoredUnderItsOwnKeyAsAJsonTextPerFriend) {
    eng::Prefs::set_text(kPageKey, R"({"f1":[]})");
    ASSERT_TRUE(PrivateChatOldStore::Store("f1", {Entity("hi", true)}));
    EXPECT_EQ(eng::Prefs::get_text(kKey),
              R"({"f1":"[{\"msgType\":0,\"msgTime\":\"1700000000\",\"content\":\"hi\",\"self\":true,\"pkId\":null,\"isWin\":-1}]"})");
    EXPECT_EQ(eng::Prefs::get_text(kPageKey), R"({"f1":[]})") << "the private page's key is untouched";
    // The second Store must add to the map; reading f1 back afterwards shows that it was not
    // replaced.
    ASSERT_TRUE(PrivateChatOldStore::Store("f2", {Entity("yo", false, "pk9")}));
    const eng::Json map = PrivateChatOldStore::Load();
    EXPECT_EQ(PrivateChatOldStore::Conversation(map, "f1"), std::vector<PrivateChatEntity>{Entity("hi", true)});
    EXPECT_EQ(PrivateChatOldStore::Conversation(map, "f2"),
              std::vector<PrivateChatEntity>{Entity("yo", false, "pk9")});
    EXPECT_TRUE(PrivateChatOldStore::Conversation(map, "f3").empty());
}

// Kept in memory only, a history would go with the run once the server
// dropped its copy: the store refuses it and says why.
TEST_F(OldChatPartsTest, PreferencesKeptInMemoryRefuseTheStoreAndSayWhy) {
    // A folder where the preferences file should be; the data folder itself is usable.
    std::filesystem::create_directories(persistent_root() / eng::Prefs::kFileName / "x");
    // Checks that the setup took effect; otherwise the refusal below would be tested against
    // ordinary preferences.
    ASSERT_TRUE(eng::Prefs::kept_in_memory());
    EXPECT_FALSE(PrivateChatOldStore::Store("f1", {Entity("secret words", true)}));
    EXPECT_TRUE(Logged(LogLevel::Error, std::string("PrivateChatOldStore: the history could not be written under \"") +
                                            kKey + "\": the preferences are kept in memory for this run"));
    EXPECT_FALSE(Quoted("secret words"));
    EXPECT_FALSE(eng::Prefs::has_key(kKey));
}

// The defaults for missing keys differ from those of a new entity: pkId reads "pkid" rather than
// absent, and isWin reads 1 rather than -1.
TEST_F(OldChatPartsTest, AStoredMessageLackingKeysTakesTheDefaultsAndAShortOneIsWarned) {
    const auto list = PrivateDataTools::StrDataToListData(R"([{"content":"a"},{"msgType":1,"msgTime":"5",)"
                                                          R"("content":"b","self":false,"pkId":"k","isWin":0}])",
                                                          "f1");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].msgType, PrivateMsgType::TextMsg);
    EXPECT_EQ(list[0].msgTime, "0");
    EXPECT_EQ(list[0].content, "a");
    EXPECT_TRUE(list[0].self);
    EXPECT_EQ(list[0].pkId, "pkid");
    EXPECT_EQ(list[0].isWin, 1);
    EXPECT_EQ(list[1].msgType, PrivateMsgType::VSMsg);
    EXPECT_EQ(list[1].pkId, "k");
    EXPECT_EQ(list[1].isWin, 0);
    // Only the first element lacks keys, so one warning is expected. The count is taken before the
    // empty object below is converted.
    EXPECT_EQ(log->count(LogLevel::Warning, "*****"), 1);
    EXPECT_EQ(PrivateDataTools::ObjDataToPriData(eng::Json::object(), "f1").content, "...");
    EXPECT_TRUE(PrivateDataTools::StrDataToListData("[]", "f1").empty());
}

TEST_F(OldChatPartsTest, ACorruptStoreReadsEmptyWithoutQuotingItAndLosesNothing) {
    eng::Prefs::set_text(kPageKey, "page");
    // A whole text that does not read: set aside, one error line.
    eng::Prefs::set_text(kKey, "x secret");
    EXPECT_TRUE(PrivateChatOldStore::Load().empty());
    EXPECT_EQ(log->count(LogLevel::Error, kKey), 1);
    // The unreadable text is moved, not copied: the side key holds it whole and the main key is
    // gone, so a later Store starts from an empty map.
    EXPECT_EQ(eng::Prefs::get_text(kSide), "x secret");
    EXPECT_FALSE(eng::Prefs::has_key(kKey));
    EXPECT_FALSE(Quoted("secret"));
    // A value that is no text, and one that is no array: those conversations are empty.
    eng::Prefs::set_text(kKey, R"({"f1":5,"f2":"{\"a\":\"hidden\"}","f3":"[7,{\"content\":\"kept\"}]"})");
    // This time the outer map parses, so faults are handled per conversation and the map stays
    // under its key.
    const eng::Json map = PrivateChatOldStore::Load();
    EXPECT_TRUE(PrivateChatOldStore::Conversation(map, "f1").empty());
    EXPECT_TRUE(Logged(LogLevel::Warning, "\"f1\""));
    EXPECT_TRUE(PrivateChatOldStore::Conversation(map, "f2").empty());
    EXPECT_TRUE(Logged(LogLevel::Warning, "\"f2\""));
    EXPECT_FALSE(Quoted("hidden"));
    // An element that is no object is skipped, the others kept.
    const auto f3 = PrivateChatOldStore::Conversation(map, "f3");
    ASSERT_EQ(f3.size(), 1u);
    EXPECT_EQ(f3[0].content, "kept");
    // Storing one conversation leaves the others as they were.
    ASSERT_TRUE(PrivateChatOldStore::Store("f4", {Entity("new", true)}));
    const eng::Json after = PrivateChatOldStore::Load();
    // Store writes back the entries it cannot interpret exactly as they were, the number 5 and the
    // object text included, instead of replacing them with the empty lists that Conversation
    // returned.
    EXPECT_EQ(after["f1"], 5);
    EXPECT_EQ(after["f2"], "{\"a\":\"hidden\"}");
    EXPECT_EQ(eng::Prefs::get_text(kSide), "x secret");
    EXPECT_EQ(eng::Prefs::get_text(kPageKey), "page");
}

}  // namespace
