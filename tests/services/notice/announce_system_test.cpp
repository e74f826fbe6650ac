// The roll-notice queue against the real game server: the order its records
// come out in, the pushes and list replies that fill it, the versions and the
// configured speed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/services/notice/notice_fixture.h"

namespace {

using namespace notice_testing;
using V = std::vector<std::string>;

// Adds nothing to NoticeTest but a suite name. The tests fill the queue through the peer, by list
// replies or pushes, and read it back with Next, which takes texts just as the marquee would. Both
// ways of filling arrive asynchronously, so a visible effect is awaited before anything is
// checked.
class AnnounceSystemTest : public NoticeTest {};

TEST_F(AnnounceSystemTest, TheQueueGivesItsTextsInTheOrderTheirTypesAsk) {
    // The window reaches ten either side of `kNow`, the time the fixture gives the server clock,
    // so this record is well inside it.
    const eng::Json inside = Notice("X", 2, kNow - 10, kNow + 10);
    struct Case {
        const char* name;
        eng::Json list;
        int take;
        V want;
    } cases[] = {
        {"repeat and once", {Notice("A", 0), Notice("B", 1)}, 5, {"A", "B", "A", "A", "A"}},
        {"always in its window",
         {inside, Notice("R", 0)},
         23,
         {"X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X", "R", "X", "X", "X", "X", "X", "X", "X", "X", "X", "X",
          "X"}},
        {"always from its first second", {Notice("X", 2, kNow, kNow + 10), Notice("R", 0)}, 3, {"X", "R", "X"}},
        {"always up to its last second", {Notice("X", 2, kNow - 10, kNow), Notice("R", 0)}, 3, {"X", "R", "X"}},
        {"type absent", {{{"content", "D"}}, Notice("R", 0)}, 3, {"D", "R", "R"}},
        {"empty", eng::Json::array(), 2, {"", ""}},
    };
    // Type 0 goes round again and type 1 is given once: A and B give A, B, A, A, A. A type 2
    // record inside its window holds the head for 11 texts, lets one R through and starts another
    // 11, which makes the 23 taken. With the clock exactly on either edge, X is still given but
    // takes turns with R. A record without a type is given once, and an empty queue gives empty
    // texts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.list);
        // The queue object is shared by all the cases, so a count left by an earlier one would
        // shift the point at which R gets its turn.
        AnnounceSystem::Instance()->urgencyRunningTimes = 0;
        EXPECT_EQ(Next(c.take), c.want);
    }
}

TEST_F(AnnounceSystemTest, APushGoesBehindTheHeadAndAListReplyReplacesEverything) {
    auto queue = AnnounceSystem::Instance();
    // Into an empty queue it is the next text.
    peer.send_push(notice_commands::kOnceTimeMsg, Notice("P"));
    // The push travels over the connection, so the test waits for the queue to change before
    // taking a text.
    ASSERT_TRUE(pump_until_frozen([&] { return queue->HasMoreRollNotice(); }));
    EXPECT_EQ(Next(2), (V{"P", ""}));

    Load({Notice("A"), Notice("B")});
    peer.send_push(notice_commands::kOnceTimeMsg, Notice("P"));
    // A size of 3 means P has arrived while A is still at the head; taking a text sooner would
    // change which record P lands behind.
    ASSERT_TRUE(pump_until_frozen([&] { return queue->Queue().size() == 3; }));
    EXPECT_EQ(Next(4), (V{"A", "P", "B", ""}));

    // A new list drops what was pushed and not shown yet.
    Load(eng::Json::array({Notice("A")}));
    peer.send_push(notice_commands::kOnceTimeMsg, Notice("P"));
    ASSERT_TRUE(pump_until_frozen([&] { return queue->Queue().size() == 2; }));
    // At this point the queue holds A and P, and neither has been taken. The reply leaves only C.
    Load(eng::Json::array({Notice("C")}));
    EXPECT_EQ(Next(2), (V{"C", ""}));

    // A pushed record that is no map is logged and changes nothing.
    peer.send_push(notice_commands::kOnceTimeMsg, "text");
    // A rejected push leaves the queue as it was, so its log line is the only sign that it has
    // been handled.
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Error, "a pushed notice that does not read"); }));
    EXPECT_FALSE(queue->HasMoreRollNotice());
}

TEST_F(AnnounceSystemTest, AReplyIsReadUnderTheCurrentVersionOnly) {
    const size_t boxesBefore = boxes.size();
    auto queue = AnnounceSystem::Instance();
    EXPECT_EQ(queue->_RollDataBugVersion, -1);
    EXPECT_EQ(queue->_StaticRollDataVersion, 0);
    // Puts A in the queue under version -1, so that the emptying checked below is a real change.
    Load(eng::Json::array({Notice("A")}));
    // The first argument becomes the version whose entry is read from a reply: from here on "3" is
    // looked up, not "-1".
    queue->UPdateRollDataTime(3, 0);
    // The reply holds the old version's entry only: the queue is emptied.
    peer.reply_once(notice_commands::kRollNoticeList, Rule(Rule::Kind::Now, "", eng::Json{{"-1", {Notice("old")}}}));
    queue->getData();
    // The reply has no "3" entry, and that counts as an empty list: A is dropped and "old" is not
    // taken in.
    ASSERT_TRUE(pump_until_frozen([&] { return !queue->HasMoreRollNotice(); }));
    // Elements that are no map are skipped; the others are kept in order.
    peer.reply_once(notice_commands::kRollNoticeList,
                    Rule(Rule::Kind::Now, "", eng::Json{{"3", {Notice("A"), 7, Notice("B")}}, {"0", {Notice("S")}}}));
    queue->getData();
    // Of the "3" entry, A and B remain and the 7 between them is logged. S, listed under "0", is
    // not taken although 0 is the static version.
    ASSERT_TRUE(pump_until_frozen([&] { return queue->Queue().size() == 2; }));
    EXPECT_EQ(Next(2), (V{"A", "B"}));
    EXPECT_TRUE(log->has(eng::LogLevel::Error, "a listed notice that does not read: 7"));
    // The request carries no data and leaves no wait box.
    const auto sent = SentOf(notice_commands::kRollNoticeList);
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back()["data"].is_null() || sent.back()["data"].empty()) << sent.back().dump();
    EXPECT_EQ(boxes.size(), boxesBefore);
}

TEST_F(AnnounceSystemTest, AFailedListRequestToastsItsTextAndKeepsTheQueue) {
    auto queue = AnnounceSystem::Instance();
    // Type 0 repeats, so the queue still has a text to give however often it is read; two A's at
    // the end show it was not emptied.
    Load(eng::Json::array({Notice("A", 0)}));
    peer.reply_once(notice_commands::kRollNoticeList, Rule(Rule::Kind::Now, "NOTICE_BUSY"));
    queue->getData();
    ASSERT_TRUE(pump_until_frozen([&] { return log->has(eng::LogLevel::Info, "NOTICE_BUSY"); })) << "the toast";
    EXPECT_EQ(Next(2), (V{"A", "A"}));
}

TEST_F(AnnounceSystemTest, AContentMapShowsTheClientsLanguage) {
    const eng::Json record = {{"type", 1}, {"content", {{"cn", "X"}, {"tw", "Y"}}}};
    for (const auto& [lang, want] : std::vector<std::pair<Language, std::string>>{{Language::cn, "X"}, {Language::tw, "Y"}}) {
        // The language has to be set before Parse, since the parsed record holds one finished text
        // and not the map.
        use_language(lang);
        const auto parsed = AnnounceSystem::RollNoticeData::Parse(record);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->NoticeContent, want);
    }
    use_language(Language::cn);
    // Without the language's entry the text is empty; the record is still one.
    const auto other = AnnounceSystem::RollNoticeData::Parse({{"content", {{"tw", "Y"}}}});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->NoticeContent, "");
    EXPECT_EQ(other->NoticeType, AnnounceSystem::RollNoticeType::Once);
    // A time that is no number rejects the whole record, while one written as text, such as "77",
    // is converted.
    EXPECT_FALSE(AnnounceSystem::RollNoticeData::Parse({{"content", "Z"}, {"beganTime", "soon"}}));
    EXPECT_EQ(AnnounceSystem::RollNoticeData::Parse({{"content", "Z"}, {"endTime", "77"}})->endTime, 77);
}

TEST_F(AnnounceSystemTest, ClearForgetsTheQueueAndTheVersionsAndALatePushDoesNothing) {
    auto queue = AnnounceSystem::Instance();
    EXPECT_EQ(queue->gameObject->name(), "AnnounceSystem");
    // Both versions are moved off their starting values of -1 and 0, so that finding those again
    // on the fresh queue proves a reset.
    queue->UPdateRollDataTime(5, 6);
    Load(eng::Json::array({Notice("A")}));
    queue->clear();
    EXPECT_TRUE(IsNone(queue));
    // Existing only looks, while Instance would make a new queue and hide what is being checked.
    EXPECT_EQ(AnnounceSystem::Existing(), nullptr);
    peer.send_push(notice_commands::kOnceTimeMsg, Notice("late"));
    // Nothing is expected to happen, so there is no condition to wait for; the test runs on for a
    // short fixed time to let the push arrive.
    pump_real(0.1);
    EXPECT_EQ(AnnounceSystem::Existing(), nullptr) << "the push made no queue";
    auto fresh = AnnounceSystem::Instance();
    EXPECT_NE(fresh, queue);
    EXPECT_EQ(fresh->_RollDataBugVersion, -1);
    EXPECT_EQ(fresh->_StaticRollDataVersion, 0);
    EXPECT_FALSE(fresh->HasMoreRollNotice());
}

TEST_F(AnnounceSystemTest, TheSpeedIsReadFromTheConfigurationWhenItIsANumber) {
    auto queue = AnnounceSystem::Instance();
    EXPECT_FLOAT_EQ(queue->RollSpeed, 16);
    queue->getNoticeRollStaticMsg();
    // 24.5 is the value in the fixture's own configuration table; 16 is the speed before any read.
    EXPECT_FLOAT_EQ(queue->RollSpeed, 24.5f);
    for (const char* bad : {"x", ""}) {
        SCOPED_TRACE(bad);
        // The read above left 24.5, so the speed goes back to 16 before each bad value; the check
        // then fails if any other number is stored.
        queue->RollSpeed = 16;
        // Each value gets a file of its own, "badx.db" and then "bad.db". The common module is
        // loaded again after each opening, so that the next read sees the new table.
        testing_support::OpenConfigDb(device_root / (std::string("bad") + bad + ".db"),
                                      {testing_support::CommonConfig({{"roll_notice_speed", bad}})});
        testing_support::LoadCommonModule();
        queue->getNoticeRollStaticMsg();
        EXPECT_FLOAT_EQ(queue->RollSpeed, 16);
    }
    testing_support::OpenConfigDb(device_root / "none.db", {testing_support::CommonConfig()});
    testing_support::LoadCommonModule();
    queue->getNoticeRollStaticMsg();
    EXPECT_FLOAT_EQ(queue->RollSpeed, 16);
}

}  // namespace
