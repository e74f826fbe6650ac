/*
 * Measures the round trip of each connector whose host resolves, over and over, and keeps the
 * results per connector. init resolves the hosts once and starts a MeasureLoop for each; the loop
 * starts a Measure per interval, which sends one request through Ping and polls until a good
 * answer comes or the time budget runs out. The result goes into the connector's history and the
 * latest-result map, which is then passed to the callback. getAvgPingTime averages the history.
 */
#include "net/CountPing.h"

#include <memory>

#include "data/ZRClientLanguage.h"
#include "engine/log.h"
#include "engine/net_tcp.h"
#include "engine/runtime.h"
#include "net/RpcClient.h"
#include "net/RpcHttpClient.h"

namespace {
struct PingerTag {};

eng::Ref<CountPing>& instance() {
    static eng::Ref<CountPing> ref;
    return ref;
}
}  // namespace

void CountPing::SetPinger(RpcHttpPing::Pinger pinger) {
    eng::reset_static<RpcHttpPing::Pinger, PingerTag>() = std::move(pinger);
}

void CountPing::Ping(const std::string& key, const RpcCommon::ConnectorAddress& line, std::shared_ptr<const bool> stop,
                     RpcHttpPing::PingDone done) {
    // An empty pinger tests false, so setting none falls through to the HTTP path.
    if (const auto& replaced = eng::reset_static<RpcHttpPing::Pinger, PingerTag>()) {
        replaced(key, line, std::move(stop), std::move(done));
        return;
    }
    // Never the shared client: pointing that one at a line would log the player out of it.
    RpcHttpClient& client = owner().require<RpcHttpClient>();
    const ConnHttpData address(line.host, line.webPort);
    // The client is set up once; later pings only pass their own address to TimedPing.
    if (!client.IsInitSuccuss())
        client.Init(address, ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()));
    RpcHttpPing::TimedPing(client, address, false, std::move(stop), std::move(done));
}

CountPing* CountPing::inst() {
    auto& ref = instance();
    if (!ref) {
        auto go = eng::SceneObject::create("CountPing");
        eng::keep_across_loads(*go);
        ref = &go->add<CountPing>();
    }
    return ref.get();
}

void CountPing::init(const Connectors& dicCon, int32_t maxQueueCount, int32_t intervalTime, int32_t timeOut) {
    m_dicCon = dicCon;
    m_maxQueueCount = maxQueueCount;
    m_IntervalTime = static_cast<float>(intervalTime);
    m_timeOut = static_cast<float>(timeOut);
    m_ConnectorCount = dicCon.Count();
    for (const auto& [key, con] : dicCon) {
        // Set before the host is resolved, so an unresolvable connector still has an empty history
        // and getAvgPingTime gives -1 without the error line.
        m_areaData.Set(key, {});
        std::vector<eng::net::Address> addresses;
        try {
            addresses = eng::net::resolve(con.host);
        } catch (const eng::Exception&) {
        }
        if (addresses.empty()) {
            eng::log::warning("dns解析失败，host：" + con.host);
            continue;
        }
        start_routine(MeasureLoop(key, addresses.front().text, con.webPort));
    }
}

eng::Routine CountPing::MeasureLoop(std::string key, std::string address, int32_t port) {
    for (;;) {
        // Measurements of one connector may overlap when one outlasts the interval.
        start_routine(Measure(key, address, port));
        co_await eng::wait_seconds(m_IntervalTime);
    }
}

eng::Routine CountPing::Measure(std::string key, std::string address, int32_t port) {
    struct Answer {
        bool done = false;
        RpcHttpPing::PingResult result;
    };
    // Shared with the callback, which may still run after this routine has timed out and ended.
    auto answer = std::make_shared<Answer>();
    auto stop = std::make_shared<bool>(false);
    RpcCommon::ConnectorAddress line;
    line.host = address;
    line.webPort = port;
    Ping(key, line, stop, [answer](const RpcHttpPing::PingResult& r) {
        answer->done = true;
        answer->result = r;
    });
    PingData data;
    RpcClient* rpc = RpcClient::inst();
    data.pingTime = rpc ? rpc->ServerTime() : 0;
    float budget = m_timeOut;
    for (;;) {
        co_await eng::wait_seconds(0.1f);
        budget -= 0.1f;
        // A failed answer does not end the wait: it is recorded as a time-out once the budget is
        // spent. The answer is tested first, so one found on the last poll still counts.
        if (answer->done && answer->result.ok) {
            data.time = static_cast<int32_t>(answer->result.elapsedMs);
            data.isTimeOut = false;
            break;
        }
        if (budget < 0) {
            data.time = -1;
            data.isTimeOut = true;
            break;
        }
    }
    *stop = true;  // releases the echo request
    auto* history = m_areaData.Find(key);
    if (!history) co_return;
    history->push_back(data);
    m_nowPingData.Set(key, data);
    // With a limit of 3 the fourth result pushes out the oldest; 0 leaves the history empty, and a
    // negative limit lets it grow without bound.
    if (m_maxQueueCount >= 0 && history->size() > static_cast<size_t>(m_maxQueueCount)) history->pop_front();
    if (callback_getNowPingData) callback_getNowPingData(m_nowPingData);
}

float CountPing::getAvgPingTime(const std::string& area) const {
    const auto* history = m_areaData.Find(area);
    if (!history) {
        eng::log::error("不存在地区 (" + area + ")的数据");
        return -1;
    }
    if (history->empty()) return -1;  // nothing measured yet
    double sum = 0;
    // Times of 40, 60 and a time-out give (40 + 60 - 1) / 3 = 33.
    for (const auto& p : *history) sum += p.time;
    return static_cast<float>(sum / static_cast<double>(history->size()));
}
