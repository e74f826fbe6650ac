// The order flow: the order answer and what is handed to the payment, the
// request's device fields, and the delivery polling on the device clock.
#include "tests/player/shop/recharge_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "net/NetLog.h"

namespace card_testing {
namespace {

// Drives one order at a time against the test peer and counts its delivery checks. Buy, Pass and
// Poll share seen, so Buy must run first: it sets the baseline from which the later calls tell a
// new check from an old one. Device time moves here through advance, so the second of a check can
// be compared exactly.
class RechargeOrderTest : public RechargeTest {
protected:
    // An order of goods "t1" at price `cost`, polled or not, with the shop as host.
    void Buy(RechargeShopCtrl& shop, bool poll, const std::string& cost = "6") {
        // Taken before the order goes out, because the first check may already reach the peer
        // during Settle and must still count as new for Poll.
        seen = peer.requests_for(kCheck).size();
        shop.CreateOrder("t1", "n-t1", cost, poll);
        Settle();
    }
    // Answers and pauses `n` times: the checks' answers, then 2 s of frames.
    void Pass(int n) {
        // Each turn lets the open answer arrive and then runs one pause, so Pass(15) moves the
        // clock 30 s. A failed ASSERT leaves only this helper, not the test that called it.
        for (int k = 0; k < n; ++k) {
            ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
            // Frames of zero length let the routine take the answer before time moves, so the
            // pause is measured from the answer and not from some later frame.
            for (int i = 0; i < 3; ++i) frame(0);
            advance(RechargeOrder::kCheckPause, 0.25f);
        }
        // The last pause has sent one more check. It is answered here and counted into seen, so a
        // following Poll starts with the check after it.
        ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
        seen = peer.requests_for(kCheck).size();
    }
    // Answers the checks by `answers` in turn (then "False") and records the
    // device second each was sent at, with `pause` seconds of frames between
    // an answer and the next check; stops when no check follows.
    std::vector<int64_t> Poll(size_t expectMax = 40) {
        // The limit of 40 lies above the 32 checks a full window gives, so a routine that polls
        // too long shows up as a wrong count instead of being cut to the right one.
        std::vector<int64_t> sent;
        size_t byClient = 0;
        for (size_t k = 0; k < expectMax; ++k) {
            // After a pause the client has sent a check, or none.
            if (k > 0 && ClientChecks() == byClient) break;
            // Waits on the peer's count, since a check the client has logged may still be on its
            // way. Running out of time here ends the list, which is also how a run without a first
            // check returns empty.
            if (!pump_until_frozen([&] { return peer.requests_for(kCheck).size() > seen; })) break;
            seen = peer.requests_for(kCheck).size();
            // Remembered after the check has arrived. If the client's own count is unchanged after
            // the next pause, the loop ends at once instead of waiting for a request that will not
            // come.
            byClient = ClientChecks();
            sent.push_back(NowSeconds());
            EXPECT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
            for (int i = 0; i < 3; ++i) frame(0);
            advance(RechargeOrder::kCheckPause, 0.25f);
        }
        return sent;
    }

    // The checks the client's network log says it sent.
    size_t ClientChecks() {
        // Log lines may still be queued; without the flush the count could lag behind the checks
        // really sent and end Poll early.
        NetLog::Flush();
        size_t n = 0;
        // rfind with position 0 matches only at the start of the text, so just the lines that
        // begin with the send mark and name the check command add 1 to the sum.
        for (const auto& e : log->entries()) n += e.text.rfind("---->", 0) == 0 && e.text.find(kCheck) != std::string::npos;
        return n;
    }

    size_t seen = 0;  // checks the peer had when the last one was counted
};

TEST_F(RechargeOrderTest, TheOrderAnswerDecidesWhatIsHandedOver) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    struct Case {
        const char* name;
        std::optional<eng::Json> answer;  // none: the request fails
        std::string cost;
        const char* toast;  // "" for none
        bool handedOver;
        bool logged = false;
    };
    // A toast belongs to a refused state, a missing order id or a failed request. States 0 and 3
    // stop silently, and a total that is not a finite number of at least 0 is only logged. Just
    // the case "made" reaches the payment.
    const Case cases[] = {
        {"no state", eng::Json{{"gameOrderId", "go-1"}}, "6", "[1082]", false},
        {"refused", eng::Json{{"state", "1"}, {"gameOrderId", "go-1"}}, "6", "[1082]", false},
        {"no order id", eng::Json{{"state", "2"}, {"gameOrderId", ""}, {"totalRecharge", "1"}}, "6", "[1083]", false},
        {"state 0", eng::Json{{"state", "0"}, {"gameOrderId", "go-1"}, {"totalRecharge", "1"}}, "6", "", false},
        {"state 3", eng::Json{{"state", 3}, {"gameOrderId", "go-1"}, {"totalRecharge", "1"}}, "6", "", false},
        {"made", Order("go-77"), "6", "", true},
        {"no total", Order("go-78", nullptr), "6", "", false, true},
        {"unreadable total", Order("go-79", "lots"), "6", "", false, true},
        {"NaN total", Order("go-80", "NaN"), "6", "", false, true},
        {"overflowing total", Order("go-81", "1e999"), "6", "", false, true},
        {"negative total", Order("go-82", "-5"), "6", "", false, true},
        {"empty total", Order("go-83", ""), "6", "", false, true},
        {"request error", std::nullopt, "6", "ORDER_BUSY", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log and the recorded orders are emptied for each case, so an order handed over
        // earlier cannot satisfy or spoil the counts below.
        log->clear();
        platform->orders.clear();
        // A case without an answer makes the request itself fail with an error text; the others
        // succeed and differ only in the data they carry.
        peer.reply_once(kOrder, c.answer ? Rule(Rule::Kind::Now, "", *c.answer) : Rule(Rule::Kind::Now, "ORDER_BUSY"));
        const size_t asked = peer.requests_for(kOrder).size();
        Buy(*shop, false, c.cost);
        EXPECT_EQ(Requests(kOrder).size(), asked + 1);
        if (*c.toast) {
            EXPECT_TRUE(Toasted(c.toast)) << Logs();
        }
        // These two lines catch the wrong toast as well: a case that expects silence or another
        // text fails if either message appears.
        EXPECT_FALSE(Toasted("[1083]") && std::string(c.toast) != "[1083]") << Logs();
        EXPECT_FALSE(Toasted("[1082]") && std::string(c.toast) != "[1082]") << Logs();
        // Must be an ASSERT, because the block below reads orders[0].
        ASSERT_EQ(platform->orders.size(), c.handedOver ? 1u : 0u);
        if (c.logged) {
            EXPECT_TRUE(log->has(eng::LogLevel::Error, "no readable totalRecharge")) << Logs();
        }
        if (c.handedOver) {
            const OrderInfo& o = platform->orders[0];
            EXPECT_EQ(o.areaId, "1");
            // The price comes from the cost text "6" given to the order, while the total of 12.5
            // comes from the server's answer; the two must not be mixed up.
            EXPECT_EQ(o.goodsPrice, 6.0);
            EXPECT_EQ(o.title, "n-t1");
            EXPECT_EQ(o.goodsId, "t1");
            EXPECT_EQ(o.gameOrderId, "go-77");
            EXPECT_EQ(o.totalRecharge, 12.5);
        }
        EXPECT_EQ(OpenLoadingIds(), 0u);
    }
    // A price that is no number above 0 asks the server for nothing.
    for (const char* cost : {"abc", "0", "", "-6", "NaN", "Infinity"}) {
        SCOPED_TRACE(cost);
        log->clear();
        const size_t asked = peer.requests_for(kOrder).size();
        // Polling is asked for on purpose: the missing cookie below then shows that the price is
        // tested before the countdown is written.
        Buy(*shop, true, cost);
        EXPECT_EQ(Requests(kOrder).size(), asked);
        EXPECT_TRUE(Toasted("[1083]"));
        EXPECT_TRUE(log->has(eng::LogLevel::Error, "has no price")) << Logs();
        EXPECT_FALSE(Cookie::ExistPrivate(RechargeOrder::kCountDownCookie));
    }
    // The last answer case emptied this list and handed nothing over, so an entry here could only
    // come from one of the bad prices.
    EXPECT_TRUE(platform->orders.empty());
    EXPECT_TRUE(Requests(kCheck).empty()) << "no order was polled";
}

// Characters such as the slash, quote and backslash must reach the server as stars, and the system
// text is cut to 127 UTF-16 units. The log may hold neither field in its sent form.
TEST_F(RechargeOrderTest, TheRequestCarriesTheDeviceFieldsSafeAndCutAndTheLogNeitherOfThem) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    eng::DeviceFacts facts = eng::device::facts();
    struct Case {
        // An empty sentOs marks the case whose exact cut is left open and which is tested by its
        // parts instead.
        std::string id, os, sentId, sentOs;
    };
    const std::string pair = "\xF0\x9F\x98\x80";  // one character, two UTF-16 units
    const Case cases[] = {
        {"dev-1", std::string(200, 'o'), "dev-1", std::string(127, 'o')},
        {"a/b'c\\d", "Android OS 13 / API-33", "a*b*c*d", "Android OS 13 * API-33"},
        {"dev-2", std::string(120, 'o'), "dev-2", std::string(120, 'o')},
        // The pair's first unit is unit 127: the pair is left out whole or cut, never widened.
        {"dev-3", std::string(126, 'o') + pair + "tail", "dev-3", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentId);
        facts.unique_id = c.id;
        facts.os_text = c.os;
        eng::device::set_facts(facts);
        // State 1 is a refusal, so nothing goes on to the payment; only the request that was sent
        // matters here.
        peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", eng::Json{{"state", "1"}}));
        const size_t asked = peer.requests_for(kOrder).size();
        Buy(*shop, false);
        const auto sent = Requests(kOrder);
        ASSERT_EQ(sent.size(), asked + 1);
        const eng::Json& data = sent.back()["data"];
        EXPECT_EQ(data["goodsId"], "t1");
        EXPECT_EQ(data["device_id"], c.sentId);
        if (!c.sentOs.empty()) {
            EXPECT_EQ(data["device_os"], c.sentOs);
        } else {
            // Cut by units: at most 127 of them, the 126 before the pair kept.
            const std::string os = data["device_os"].get<std::string>();
            // With 126 letters in front, the pair takes units 127 and 128 and the limit falls
            // between them. The letters must survive whole, and "tail", which starts at unit 129,
            // must be gone.
            EXPECT_EQ(os.substr(0, 126), std::string(126, 'o'));
            EXPECT_EQ(os.find("tail"), std::string::npos);
        }
        NetLog::Flush();
        for (const auto& e : log->entries()) {
            EXPECT_EQ(e.text.find(c.sentId), std::string::npos) << e.text;
            // Only the short text of the second case is searched for. The last case has to be kept
            // out too, as searching for an empty string succeeds at position 0 and would fail on
            // every entry.
            if (c.os.size() < 100) {
                EXPECT_EQ(e.text.find(c.sentOs), std::string::npos) << e.text;
            }
        }
    }
}

TEST_F(RechargeOrderTest, ChecksGoOutTwoSecondsAfterEachAnswerUntilTheWindowHasPassed) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    // Read before the order, since the cookie must hold this very second as decimal text.
    const int64_t start = NowSeconds();
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-77")));
    Buy(*shop, true);
    EXPECT_EQ(Cookie::GetPrivate(RechargeOrder::kCountDownCookie).value_or(""), std::to_string(start));
    const size_t loads = peer.requests_for(kTreasure).size();
    const std::vector<int64_t> sent = Poll();
    // Checks leave at 0, 2, 4 and so on up to 62 s, which makes 62 / 2 + 1 = 32. The window is
    // tested after a check, so the one at 60 s is still followed by another.
    ASSERT_EQ(sent.size(), 32u) << ::testing::PrintToString(sent);
    for (size_t k = 0; k < sent.size(); ++k) EXPECT_EQ(sent[k], start + 2 * static_cast<int64_t>(k)) << k;
    EXPECT_LT(sent[30], start + RechargeOrder::kWindowSeconds);
    EXPECT_GE(sent[31], start + RechargeOrder::kWindowSeconds) << "the first check at 61 s or later is the last";
    for (const auto& r : Requests(kCheck)) EXPECT_EQ(r["data"], (eng::Json{{"gameOrderId", "go-77"}}));
    EXPECT_EQ(Requests(kTreasure).size(), loads) << "never delivered: no reload";
    EXPECT_FALSE(Toasted("[1082]") || Toasted("[1083]"));
}

TEST_F(RechargeOrderTest, TheLastCheckAndAnErrorThenTrueDeliverOnceAndNoBooleanDeliversNothing) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    struct Case {
        const char* name;
        std::vector<Rule> answers;
        size_t checks;
        bool delivered;
    };
    // The 32nd answer arrives when the window has already passed. It must still count, or a
    // delivery confirmed by the last check would be lost.
    std::vector<Rule> lastTrue(31, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "False"}}));
    lastTrue.push_back(Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}}));
    // Each list holds exactly as many answers as its case sends checks (2 or 32), so no queued
    // answer is left over for the next case.
    const Case cases[] = {
        {"error, then true", {Rule(Rule::Kind::Now, "DB_BUSY"), Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "True"}})}, 2, true},
        {"the last check's answer", lastTrue, 32, true},
        {"maybe", std::vector<Rule>(32, Rule(Rule::Kind::Now, "", eng::Json{{"isDelivery", "maybe"}})), 32, false},
        {"missing", std::vector<Rule>(32, Rule(Rule::Kind::Now, "", eng::Json{{"other", 1}})), 32, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t loads = peer.requests_for(kTreasure).size();
        peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-1")));
        for (const Rule& r : c.answers) peer.reply_once(kCheck, r);
        Buy(*shop, true);
        EXPECT_EQ(Poll().size(), c.checks);
        advance(5.0, 0.25f);
        Settle();
        EXPECT_EQ(Requests(kTreasure).size(), loads + (c.delivered ? 1 : 0)) << "the delivered action, once";
        // Ten more seconds would show a second reload if the routine went on after the delivery.
        advance(10.0, 0.25f);
        EXPECT_EQ(Requests(kTreasure).size(), loads + (c.delivered ? 1 : 0));
        // The next case orders on the shop the view holds now, after the possible reload.
        shop = View()->shop.lock();
        ASSERT_TRUE(shop);
    }
}

TEST_F(RechargeOrderTest, AnOrderWithoutPollingWritesNoCookieAndStartsNoRoutine) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-5")));
    Buy(*shop, false);
    // The order did reach the payment, so the missing cookie and checks come from the poll flag
    // and not from a failed order.
    ASSERT_EQ(platform->orders.size(), 1u);
    EXPECT_FALSE(Cookie::ExistPrivate(RechargeOrder::kCountDownCookie));
    advance(5.0, 0.25f);
    EXPECT_TRUE(Requests(kCheck).empty());
}

// Both routines read one shared cookie. The second order at 30 s overwrites the start, which moves
// the end of the window from 61 s to 91 s for the first order too.
TEST_F(RechargeOrderTest, ALaterOrderLengthensTheWindowAndAClockSetBackEndsIt) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    const int64_t start = NowSeconds();
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-a")));
    Buy(*shop, true);
    // The first order's checks for 30 s, then the second order.
    Pass(15);
    ASSERT_EQ(NowSeconds(), start + 30);
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-b")));
    Buy(*shop, true);
    Poll();
    std::vector<int64_t> lastOf;
    // Counts the checks by order id, as both routines send the same command. The first runs from 0
    // to 92 s, 92 / 2 + 1 = 47 checks, the second from 30 to 92 s, 62 / 2 + 1 = 32.
    for (const char* id : {"go-a", "go-b"}) {
        int64_t last = 0;
        for (const auto& r : Requests(kCheck))
            if (r["data"]["gameOrderId"] == id) ++last;
        lastOf.push_back(last);
    }
    // Both routines end with the first check sent at 91 s or later.
    EXPECT_EQ(lastOf[0], 47) << "0 to 92 s, every 2 s";
    EXPECT_EQ(lastOf[1], 32) << "30 to 92 s";
    EXPECT_GE(NowSeconds(), start + 91);

    // A clock set back an hour mid-polling: the next check is the last.
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-c")));
    Buy(*shop, true);
    Pass(3);
    // Now the stored start lies almost an hour in the future. The pause already running is not
    // affected, so one check still goes out before the window is found to be over.
    eng::wall_clock::advance_ms(-3600 * 1000);
    advance(RechargeOrder::kCheckPause, 0.25f);
    EXPECT_EQ(Poll().size(), 1u) << "one more check, then none";
}

TEST_F(RechargeOrderTest, ACountDownThatIsNoWholeNumberEndsTheWindow) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    for (const char* stored : {"abc", "1.5e9", ""}) {
        SCOPED_TRACE(stored);
        peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-k")));
        Buy(*shop, true);
        Pass(2);
        // Replaced while the routine waits out its pause: the check after that pause is sent
        // regardless, and the stored value is read only then. The next Buy writes a proper start
        // again.
        Cookie::SetPrivate(RechargeOrder::kCountDownCookie, std::string(stored));
        advance(RechargeOrder::kCheckPause, 0.25f);
        EXPECT_EQ(Poll().size(), 1u) << "the check already due, and none after it";
    }
}

TEST_F(RechargeOrderTest, ACheckThatFailsAtOnceStillWaitsTwoSeconds) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-x")));
    Buy(*shop, true);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1; }));
    ASSERT_TRUE(pump_until_frozen([&] { return rpc->PendingCount() == 0; }));
    // One check has been answered normally. From here on checks fail at once, and without the
    // pause they would follow each other frame by frame.
    rpc->Reset();
    log->clear();
    std::vector<int64_t> failed;
    int seen = 0;
    // 320 frames of 0.25 s make 80 s, longer than the window, so the routine has ended by itself
    // before the counts are judged.
    for (int i = 0; i < 80 * 4; ++i) {
        frame(0.25f);
        const int n = log->count(eng::LogLevel::Warning, std::string(kCheck) + ": ");
        // One warning stands for one failed check; each new one gets the second of the frame in
        // which it was first seen. This local counter is separate from the fixture's.
        for (; seen < n; ++seen) failed.push_back(NowSeconds());
    }
    ASSERT_FALSE(failed.empty()) << Logs();
    for (size_t k = 1; k < failed.size(); ++k) EXPECT_GE(failed[k] - failed[k - 1], 2) << k;
    // A full window has 32 checks and the first was answered before the reset, which leaves at
    // most 31 to fail.
    EXPECT_LE(failed.size(), 31u) << "bounded by the window";
}

TEST_F(RechargeOrderTest, LeavingTheShopEndsThePollingAndAnAnswerAfterItStillHandsOver) {
    auto shop = Enter();
    ASSERT_TRUE(shop);
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-l")));
    Buy(*shop, true);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kCheck).size() == 1; }));
    UIRoot::Forward(RechargeView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeView>(UIRoot::current()) != nullptr; }));
    const size_t loads = Requests(kTreasure).size();
    // 70 s outlasts the whole window, so a routine that survived the page change would have sent
    // more checks by now.
    advance(70, 0.25f);
    EXPECT_EQ(Requests(kCheck).size(), 1u);
    EXPECT_EQ(Requests(kTreasure).size(), loads);

    // The order answer comes after the player left: handed over, not polled.
    auto again = Enter();
    ASSERT_TRUE(again);
    platform->orders.clear();
    const size_t checks = Requests(kCheck).size();
    // Removes the countdown left by the first order; otherwise the last line of the test could not
    // tell whether the late answer wrote one.
    Cookie::SetPrivate(RechargeOrder::kCountDownCookie, std::nullopt);
    // The server answers the order only once the player has left.
    auto left = std::make_shared<std::atomic<bool>>(false);
    peer.reply(kOrder, [left](const eng::Json&) {
        // Holds the answer back until the flag is set, but for no more than 5000 sleeps of 1 ms,
        // so a failing test cannot block the peer for good. The flag is atomic and shared because
        // the rule keeps its own copy.
        for (int i = 0; i < 5000 && !*left; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Rule(Rule::Kind::Now, "", Order("go-m"));
    });
    again->CreateOrder("t1", "n-t1", "6", true);
    ASSERT_TRUE(pump_until_frozen([&] { return peer.requests_for(kOrder).size() == 2; }));
    UIRoot::Forward(RechargeView::Command);
    const std::weak_ptr<RechargeShopCtrl> gone = again;
    // The test's own reference has to go, or the shop would stay alive and the wait below could
    // not see it disappear.
    again.reset();
    ASSERT_TRUE(pump_until_frozen([&] {
        auto s = gone.lock();
        return std::dynamic_pointer_cast<RechargeView>(UIRoot::current()) != nullptr && (!s || IsNone(s));
    }));
    // Shows that the order was still unanswered when the shop had gone, so the hand-over below
    // really comes after it.
    ASSERT_TRUE(platform->orders.empty());
    *left = true;
    ASSERT_TRUE(pump_until_frozen([&] { return platform->orders.size() == 1; })) << Logs();
    EXPECT_EQ(platform->orders[0].gameOrderId, "go-m");
    advance(5, 0.25f);
    EXPECT_EQ(Requests(kCheck).size(), checks);
    EXPECT_EQ(Cookie::GetPrivate(RechargeOrder::kCountDownCookie).value_or(""), "");
}

TEST_F(RechargeOrderTest, ThePlainListOrdersEachRowWithoutPollingAndLogsItsErrors) {
    UIRoot::Forward(RechargeView::Command);
    ASSERT_TRUE(pump_until_frozen([] { return std::dynamic_pointer_cast<RechargeView>(UIRoot::current()) != nullptr; }));
    auto view = std::dynamic_pointer_cast<RechargeView>(UIRoot::current());
    for (int i = 0; i < 3; ++i) frame(0);
    auto grid = view->wrapper ? view->wrapper->goods.lock() : nullptr;
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->Count(), 2);
    auto* item = dynamic_cast<UIWrapper::UIWrapper_RechargeItem*>(grid->GetItemByIndex(0));
    ASSERT_TRUE(item);
    EXPECT_EQ(TextOf(item->Text_name), "一箱");
    EXPECT_EQ(TextOf(item->Text_desc), "d1");
    EXPECT_EQ(TextOf(item->Text_price), "6");
    EXPECT_TRUE(Asked("Recharge", "i1"));

    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "", Order("go-r")));
    // The row orders directly, without the confirmation the shop asks for. Its title is the list's
    // own text, and no countdown is written.
    item->Btn_buy->on_click.invoke();
    Settle();
    ASSERT_EQ(platform->orders.size(), 1u);
    EXPECT_EQ(platform->orders[0].goodsId, "t1");
    EXPECT_EQ(platform->orders[0].title, "一箱");
    advance(5, 0.25f);
    EXPECT_TRUE(Requests(kCheck).empty());
    EXPECT_FALSE(Cookie::ExistPrivate(RechargeOrder::kCountDownCookie));

    log->clear();
    peer.reply_once(kOrder, Rule(Rule::Kind::Now, "ORDER_BUSY"));
    item->Btn_buy->on_click.invoke();
    Settle();
    // Unlike the shop, which shows the error text as a toast, this list writes it to the log
    // behind the command name.
    EXPECT_TRUE(log->has(eng::LogLevel::Error, std::string(kOrder) + ": ORDER_BUSY")) << Logs();
    EXPECT_FALSE(Toasted("ORDER_BUSY"));
}

}  // namespace
}  // namespace card_testing
