// Battle replays: the record format, the download with its cache and its
// failures against a real HTTP peer, the live timer push, and the idle player.
#include <zlib.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/core/BattleNet.h"
#include "battle/setup/BattleVideo.h"
#include "engine/json.h"
#include "engine/platform.h"
#include "framework/HotGameObjectExt.h"
#include "services/social/reports/ReportItem.h"
#include "tests/battle/setup/battle_setup_fixture.h"
#include "tests/support/http_peer.h"

namespace {

using namespace battle_setup_testing;
using testing_support::HttpPeer;

// The test's own encoding of a record body: Base64 of a zlib stream.
std::string VideoBase64(const std::string& bytes) {
    static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    size_t i = 0;
    // Testing i + 2 against the size, instead of subtracting from it, keeps the unsigned
    // arithmetic from wrapping on bodies shorter than three bytes. The 11 bytes of "plain bytes"
    // make three full groups and leave i at 9 with two bytes over, so 12 + 4 = 16 characters come
    // out.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter because char may be signed: a zlib byte of 0x80 or more would otherwise
        // sign-extend and overwrite the bits of its neighbours.
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) |
                           (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        for (int s : {18, 12, 6, 0}) out += abc[(n >> s) & 63];
    }
    // One byte over fills two characters and two pads. For "a" (0x61), n is 0x610000, the two
    // indexes are 24 and 16, and the result is "YQ==".
    if (i + 1 == bytes.size()) {
        const unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
        out += abc[(n >> 18) & 63];
        out += abc[(n >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const unsigned n = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        for (int s : {18, 12, 6}) out += abc[(n >> s) & 63];
        out += '=';
    }
    return out;
}

std::string Deflated(const std::string& text) {
    // compress reads size as the room available and writes back the length used, so the buffer
    // starts at the worst case and is cut afterwards. Without the cut, zero bytes would trail the
    // stream in the encoded body.
    uLongf size = compressBound(text.size());
    std::string out(size, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                       text.size()),
              Z_OK);
    out.resize(size);
    return out;
}

std::string RecordBody(const eng::Json& record) { return VideoBase64(Deflated(record.dump())); }

// initTime is sent as text on purpose, while version is a number; the fetch case expects both to
// arrive as integers. netCmds is the raw command stream that ParseCmds takes.
eng::Json Record(const std::string& netCmds) {
    return {{"version", 3}, {"initTime", "1000"}, {"initData", {{"seed", 7}}}, {"netCmds", netCmds}};
}

// Runs replays on top of the full battle set-up, because a request needs the mask template as well
// as the HTTP peer. Cases either feed ParseCmds directly or go through Request, which drives the
// frames until a callback has answered.
class BattleVideoTest : public BattleSetupTest {
protected:
    void SetUp() override {
        BattleSetupTest::SetUp();
        eng::rt::register_class<BattleVideoCtrl>();
    }
    // What would leak into the next test is openCache, the cached replays and the current replay;
    // the idle half of the player case relies on no current replay being set.
    void TearDown() override {
        // The manager lives for the process; each test starts from a fresh one.
        BattleVideoManager::inst() = BattleVideoManager();
        BattleSetupTest::TearDown();
    }
    // Filled by whichever callback runs. If neither does, data is null and error is empty, which
    // tells a timeout apart from a reported failure.
    struct Outcome {
        bool done = false;
        std::shared_ptr<BattleVideoData> data;
        std::string error;
    };
    // Requests the report's replay and waits for the answer.
    Outcome Request(const ReportItemData& report) {
        // Both callbacks hold their own reference, so an answer that comes after the wait has
        // given up still writes to live memory and not to a finished stack frame.
        auto outcome = std::make_shared<Outcome>();
        BattleVideoManager::inst().RequestVideoData(
            report, false,
            [outcome](std::shared_ptr<BattleVideoData> d) {
                outcome->done = true;
                outcome->data = std::move(d);
            },
            [outcome](const std::string& e) {
                outcome->done = true;
                outcome->error = e;
            });
        // A fatal assertion cannot be used in a function that returns a value, so a timeout is
        // recorded here and the caller still gets the empty outcome.
        EXPECT_TRUE(pump_until([&] { return outcome->done; }, 20));
        return *outcome;
    }
    ReportItemData Report(const std::string& battleId, const std::string& path = "/r") {
        return Address(battleId, peer.url() + path);
    }
    // Takes the address as it stands, so a case can try other schemes; Report builds on it with
    // the peer's own address.
    static ReportItemData Address(const std::string& battleId, const std::string& url) {
        ReportItemData r;
        r.battleId = battleId;
        r.httpUrl = url;
        return r;
    }
    // Compares the whole text, so a longer line that merely contains the text does not count.
    bool Logged(LogLevel level, const std::string& text) const {
        for (const auto& e : log->entries())
            if (e.level == level && e.text == text) return true;
        return false;
    }
    HttpPeer peer;
};

// Both at() and the reference cast throw, so a missing command or one of the wrong kind fails the
// test at once. The reference points into data and must not outlive it.
template <class T>
const T& Cmd(const BattleVideoData& data, size_t i) {
    return dynamic_cast<const T&>(*data.cmds.at(i));
}

// ---------------------------------------------------------------- the stream

TEST_F(BattleVideoTest, TheStreamYieldsItsCommandsInOrderWithBridgeTimesAfterTheStart) {
    BattleVideoData data;
    // The start must be known before parsing, because bridge times are stored already added to it:
    // 1000 + 500 gives the 1500 expected below.
    data.initTime = 1000;
    // A backquote separates commands and "!" separates fields, the first field being the kind: 1
    // bridge, 2 timer, 3 end flag. The third command ends in an empty id list, and the last
    // carries a surplus field that must be ignored.
    BattleVideoManager::ParseCmds("1!500!11!p1!1!x`3!123456!1`2!2000!1!2!5!`2!2100!0!1!6!a,b!extra", data);
    ASSERT_EQ(data.cmds.size(), 4u);
    const auto& bridge = Cmd<BattleBridgeData>(data, 0);
    EXPECT_EQ(bridge.cmdType, BattleVideoRecordType::BRIDGE);
    EXPECT_EQ(bridge.serverTime, 1500);
    EXPECT_EQ(bridge.cmd, 11);
    EXPECT_EQ(bridge.pid, "p1");
    EXPECT_EQ(bridge.team, 1);
    EXPECT_EQ(bridge.sParams, "x");
    const auto& end = Cmd<BattleEndFlagData>(data, 1);
    EXPECT_EQ(end.serverTime, 123456);
    EXPECT_TRUE(end.isNoResult);
    const auto& timer = Cmd<BattleTimerData>(data, 2);
    EXPECT_EQ(timer.cmdType, BattleVideoRecordType::TIMER);
    EXPECT_EQ(timer.serverTime, 2000);  // absolute, not after the start
    EXPECT_TRUE(timer.isAllEnterBattle);
    EXPECT_FALSE(timer.isAllBeginFight);  // 2 is not 1
    EXPECT_EQ(timer.timeElapsed, 5);
    EXPECT_TRUE(timer.inActivePids.empty());
    EXPECT_EQ(Cmd<BattleTimerData>(data, 3).inActivePids, (std::vector<std::string>{"a", "b"}));
}

TEST_F(BattleVideoTest, AnUnknownKindIsSkippedAndAMalformedFieldEndsTheParse) {
    struct Row {
        std::string stream;
        size_t kept;
        std::string line;
    };
    // The index in the error line is one past the failing field, counting the kind as field 0: in
    // "2!7!1!1!abc!" the bad "abc" is field 4 and the line says 5. An unknown kind costs only
    // itself, whereas a bad field also drops what follows, so "3!6!1" in the second row is lost.
    const std::vector<Row> rows = {
        {"9!1`3!5!1", 1, "没有定义此类型：9"},
        {"3!5!1`3!x!1`3!6!1", 1, "index:2, str:3!x!1, 错误消息"},
        {"3!5!1`2!7!1!1!abc!", 1, "index:5, str:2!7!1!1!abc!, 错误消息"},
        {"3!5!1`2!7!1!1!3", 1, "index:6, str:2!7!1!1!3, 错误消息"},    // field 5 missing
        {"3!5!1`1!10!11!p1!z!x", 1, "index:5, 错误消息"},              // no text for a bridge
        {"", 0, ""},
        {"3!5!1`", 1, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stream);
        // The error count below is per row, so lines from the previous row must be gone.
        log->clear();
        BattleVideoData data;
        BattleVideoManager::ParseCmds(row.stream, data);
        EXPECT_EQ(data.cmds.size(), row.kept);
        int errors = 0;
        for (const auto& e : log->entries())
            if (e.level == LogLevel::Error) {
                ++errors;
                // A prefix test, since the rest of the line is the error's own message. An empty
                // prefix matches anything; the count after the loop is what proves that such a row
                // logged no error.
                EXPECT_EQ(e.text.rfind(row.line, 0), 0u) << e.text;
            }
        EXPECT_EQ(errors, row.line.empty() ? 0 : 1);
    }
}

TEST_F(BattleVideoTest, TheLiveTimerPushReadsItsFiveEntriesThroughTheirTextForms) {
    const BattleTimerData push(BattleVideoRecordType::NONE, eng::Json::parse(R"(["123456","1","0","5","p2,p3"])"));
    EXPECT_EQ(push.cmdType, BattleVideoRecordType::NONE);
    EXPECT_EQ(push.serverTime, 123456);
    EXPECT_TRUE(push.isAllEnterBattle);
    EXPECT_FALSE(push.isAllBeginFight);
    EXPECT_EQ(push.timeElapsed, 5);
    EXPECT_EQ(push.inActivePids, (std::vector<std::string>{"p2", "p3"}));
    // Entries missing from the end are tolerated: with three of five, the id list stays empty.
    const BattleTimerData numbers(BattleVideoRecordType::NONE, eng::Json::parse(R"([7, 1, 1])"));
    EXPECT_EQ(numbers.serverTime, 7);
    EXPECT_TRUE(numbers.isAllBeginFight);
    EXPECT_TRUE(numbers.inActivePids.empty());
    // A bare number in the last place is read as its text, giving one id and not an error.
    EXPECT_EQ(BattleTimerData(BattleVideoRecordType::NONE, eng::Json::parse(R"([7, 1, 1, 0, 42])")).inActivePids,
              (std::vector<std::string>{"42"}));
}

// ---------------------------------------------------------------- the request

TEST_F(BattleVideoTest, ARecordIsFetchedDecodedAndDeliveredWithItsReport) {
    eng::Json record = Record("1!500!11!p1!1!x`3!123456!1");
    record["banCardInfo"] = eng::Json::array({"c9"});
    peer.queue(HttpPeer::Answer::reply(200, RecordBody(record)));
    // The query carries a signature so that the log check further down has something to look for.
    const Outcome got = Request(Report("b1", "/r?sign=s3cr3t"));
    ASSERT_TRUE(got.data) << got.error;
    EXPECT_EQ(got.data->version, 3);
    EXPECT_EQ(got.data->initTime, 1000);
    EXPECT_EQ(got.data->battleId, "b1");
    EXPECT_EQ(got.data->objInitData, (eng::Json{{"seed", 7}}));
    ASSERT_TRUE(got.data->objBanInfo);
    EXPECT_EQ(*got.data->objBanInfo, eng::Json::array({"c9"}));
    // The report keeps the full address, signature included; only the log leaves it out.
    EXPECT_EQ(got.data->reportData.httpUrl, peer.url() + "/r?sign=s3cr3t");
    EXPECT_FALSE(got.data->isShare);
    ASSERT_EQ(got.data->cmds.size(), 2u);
    EXPECT_EQ(got.data->cmds[0]->serverTime, 1500);
    EXPECT_EQ(OpenMasks(), 0u);
    // The address is logged, its signature is not.
    bool asked = false;
    for (const auto& e : log->entries()) {
        EXPECT_EQ(e.text.find("s3cr3t"), std::string::npos) << e.text;
        asked = asked || e.text.rfind("请求录像，地址：", 0) == 0;
    }
    EXPECT_TRUE(asked);
    // Without the cache nothing is kept, and a record without bans has none.
    EXPECT_TRUE(BattleVideoManager::inst().videoDatas().empty());
    peer.queue(HttpPeer::Answer::reply(200, RecordBody(Record(""))));
    const Outcome plain = Request(Report("b2"));
    ASSERT_TRUE(plain.data);
    EXPECT_FALSE(plain.data->objBanInfo);
    EXPECT_TRUE(plain.data->cmds.empty());
}

TEST_F(BattleVideoTest, TheCacheHoldsFiveAndACachedBattleMakesNoDownload) {
    auto& manager = BattleVideoManager::inst();
    manager.openCache = true;
    // A default answer serves any number of requests, so the peer's count, and not a lack of
    // queued replies, shows whether a download took place.
    peer.set_default(HttpPeer::Answer::reply(200, RecordBody(Record("3!5!1"))));
    for (int i = 1; i <= 6; ++i) ASSERT_TRUE(Request(Report("b" + std::to_string(i))).data);
    ASSERT_EQ(manager.videoDatas().size(), 5u);
    EXPECT_EQ(manager.videoDatas().front()->battleId, "b2");
    EXPECT_EQ(manager.videoDatas().back()->battleId, "b6");
    EXPECT_TRUE(Logged(LogLevel::Info, "录像缓存数量：5"));
    const size_t fetched = peer.count();
    const Outcome cached = Request(Report("b4"));
    // The cache holds b2 to b6 at this point, so b4 sits at index 2. Comparing pointers shows that
    // the stored object itself is handed out.
    EXPECT_EQ(cached.data, manager.videoDatas()[2]);
    EXPECT_EQ(peer.count(), fetched);
    EXPECT_TRUE(Logged(LogLevel::Info, "使用录像缓存，忽略请求"));
    // b1 was evicted: asked again.
    ASSERT_TRUE(Request(Report("b1")).data);
    EXPECT_EQ(peer.count(), fetched + 1);
}

TEST_F(BattleVideoTest, EveryFailedFetchOrBadBodyAnswersErrorClosesTheMaskAndCachesNothing) {
    // With the cache off the list would be empty anyway; turning it on is what gives the check for
    // stored failures its meaning.
    BattleVideoManager::inst().openCache = true;
    struct Row {
        const char* what;
        HttpPeer::Answer answer;
    };
    // The rows fail at successive stages: the transfer, Base64, inflating, JSON, the record's
    // shape and its field types. "plain bytes" is encoded properly so that it gets past Base64 and
    // fails only at zlib.
    const std::vector<Row> rows = {
        {"server error", HttpPeer::Answer::reply(500, "")},
        {"closed", HttpPeer::Answer::close()},
        {"not base64", HttpPeer::Answer::reply(200, "@@not base64@@")},
        {"not zlib", HttpPeer::Answer::reply(200, VideoBase64("plain bytes"))},
        {"not json", HttpPeer::Answer::reply(200, VideoBase64(Deflated("{oops")))},
        {"not an object", HttpPeer::Answer::reply(200, VideoBase64(Deflated("[1,2]")))},
        {"no netCmds", HttpPeer::Answer::reply(200, RecordBody({{"version", 1}, {"initTime", 0}, {"initData", 0}}))},
        {"netCmds no text", HttpPeer::Answer::reply(200, RecordBody({{"version", 1}, {"initTime", 0}, {"initData", 0},
                                                                    {"netCmds", 5}}))},
        {"bad version", HttpPeer::Answer::reply(200, RecordBody({{"version", "v"}, {"initTime", 0}, {"initData", 0},
                                                                {"netCmds", ""}}))},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        peer.queue(row.answer);
        const Outcome got = Request(Report("b"));
        EXPECT_FALSE(got.data);
        EXPECT_EQ(got.error, "ERROR!");
        EXPECT_EQ(OpenMasks(), 0u);
        EXPECT_TRUE(BattleVideoManager::inst().videoDatas().empty());
    }
}

TEST_F(BattleVideoTest, TheBodyAndItsInflatedTextAreBounded) {
    constexpr size_t MiB = size_t{1} << 20;
    // A filler that deflates to almost nothing bounds the inflated text; line
    // breaks, which Base64 skips, grow the body alone.
    auto inflated = [](size_t filler) {
        eng::Json record = Record("3!5!1");
        record["filler"] = std::string(filler, 'a');
        return RecordBody(record);
    };
    auto body = [](size_t breaks) { return RecordBody(Record("3!5!1")) + std::string(breaks, '\n'); };
    struct Row {
        const char* what;
        std::string body;
        bool delivered;
    };
    // Each limit is tried one MiB to either side, so the exact boundary is not pinned down. In
    // each pair only one size grows: 31 MiB of one letter deflates to some tens of kilobytes, far
    // below the body limit.
    const std::vector<Row> rows = {
        {"inflated under 32 MiB", inflated(31 * MiB), true},
        {"inflated over 32 MiB", inflated(33 * MiB), false},
        {"body under 16 MiB", body(15 * MiB), true},
        {"body over 16 MiB", body(17 * MiB), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        peer.queue(HttpPeer::Answer::reply(200, row.body));
        const Outcome got = Request(Report("b"));
        EXPECT_EQ(got.data != nullptr, row.delivered) << row.body.size();
        EXPECT_EQ(got.error, row.delivered ? "" : "ERROR!");
        EXPECT_EQ(OpenMasks(), 0u);
    }
}

TEST_F(BattleVideoTest, AFetchHeldPastFifteenSecondsAnswersError) {
    // With a manual clock the time limit is reached by advancing it, without a real wait of
    // fifteen seconds.
    eng::wall_clock::set_manual(1'700'000'000'000);
    peer.queue(HttpPeer::Answer::hold(200, RecordBody(Record(""))));
    auto outcome = std::make_shared<Outcome>();
    BattleVideoManager::inst().RequestVideoData(
        Report("b"), false, [outcome](std::shared_ptr<BattleVideoData> d) { outcome->data = std::move(d); },
        [outcome](const std::string& e) { outcome->error = e; });
    // The request must have reached the peer before the clock moves; otherwise the case would not
    // be about a reply that is held.
    ASSERT_TRUE(pump_until([&] { return peer.count() == 1; }));
    EXPECT_EQ(OpenMasks(), 1u);
    // The device clock runs ahead of the held reply.
    eng::wall_clock::advance_ms(14'000);
    step(2);
    EXPECT_TRUE(outcome->error.empty());
    // The total is now 15,100 ms, just past the limit, where 14,000 ms had still brought no
    // answer.
    eng::wall_clock::advance_ms(1'100);
    step(2);
    EXPECT_EQ(outcome->error, "ERROR!");
    EXPECT_FALSE(outcome->data);
    EXPECT_EQ(OpenMasks(), 0u);
    // Let go only after the error has been checked, so the late reply cannot have influenced the
    // outcome.
    peer.release();
}

TEST_F(BattleVideoTest, OnlyWebAddressesAreFetched) {
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/r", "/tmp/r", ""}) {
        SCOPED_TRACE(url);
        const Outcome got = Request(Address("b", url));
        EXPECT_EQ(got.error, "ERROR!");
        EXPECT_EQ(OpenMasks(), 0u);
    }
    EXPECT_EQ(peer.count(), 0u);
    peer.queue(HttpPeer::Answer::reply(200, RecordBody(Record(""))));
    std::string upper = peer.url();
    // Only the scheme's four letters change, which shows that it is matched without regard to
    // case.
    upper.replace(0, 4, "HTTP");
    EXPECT_TRUE(Request(Address("b", upper + "/r")).data);
}

TEST_F(BattleVideoTest, TheReplayButtonOnlyWarnsAndShowsItsToast) {
    ReportItem item;
    item.data = Report("b1");
    item.OnClickVideo();
    EXPECT_TRUE(Logged(LogLevel::Warning, "录像功能待恢复！！！"));
    EXPECT_EQ(Toasts(HotBehaviour::LANG(1133)), 1);
    // Gives a request started by the click some frames to reach the peer before the count is read.
    step(10);
    EXPECT_EQ(peer.count(), 0u);
}

// ---------------------------------------------------------------- the player

TEST_F(BattleVideoTest, ThePlayerConsumesCommandsInListOrderUpToTheBattleClock) {
    auto holder = eng::SceneObject::create("VideoHolder");
    auto net = HotGameObjectExt::AddHotComponent<BattleLogic::BattleNet>(*holder);
    net->Init(true);
    // The clock starts between the first command's time, 100, and the second's, 300, so exactly
    // one command is due at first.
    net->InitServerTime(250);
    // Nothing set: the player stays idle.
    auto idle = BattleVideoCtrl::Init(*holder);
    EXPECT_FALSE(idle->isBeginTimer());
    EXPECT_TRUE(Logged(LogLevel::Warning, "ERROR! 战斗录像数据为空!"));
    EXPECT_TRUE(Logged(LogLevel::Error, "【严重错误】未设置当前录像数据， 箐检查代码！"));

    auto data = std::make_shared<BattleVideoData>();
    // The times are out of order on purpose, to tell list order from time order.
    for (int64_t at : {100, 300, 200})
        data->cmds.push_back(std::make_shared<BattleEndFlagData>(BattleVideoRecordType::END_FLAG, at, false));
    // The replay has to be set before Init, which looks for it there; the second call on the same
    // holder then starts the player that was left idle.
    BattleVideoManager::inst().SetCurrentVideoData(data);
    auto player = BattleVideoCtrl::Init(*holder);
    EXPECT_EQ(player, idle);  // one player per parent
    ASSERT_TRUE(player->isBeginTimer());
    step(2);  // the first pass only arms the player
    // Guards the next check: if the frames so far had already carried the clock to 300, an index
    // of 1 would no longer be expected.
    ASSERT_LT(net->ServerTime(), 300);
    // The 300 command holds back the 200 one behind it.
    EXPECT_EQ(player->indexCmd(), 1);
    while (net->ServerTime() < 300) step(1);
    // One more frame lets the player see the new time. The 300 command is consumed and the 200
    // one, long due, follows in the same pass, so the index goes from 1 to 3.
    step(1);
    EXPECT_EQ(player->indexCmd(), 3);
    // Removed here so that the player is gone before TearDown replaces the manager.
    eng::destroy_now(*holder);
}

}  // namespace
