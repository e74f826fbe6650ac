#pragma once
// The latency counter: measures every connector at a fixed interval and keeps a
// bounded history of round-trip times per connector. Nothing in the client
// starts it. It measures with HTTP RPC pings (there is no ICMP here) through an
// HTTP RPC client of its own on its object, with no wait overlay, so the
// logged-in client's address, uid and token stay as they are.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCollections.h"
#include "net/LinePing.h"
#include "net/RpcRequest.h"

struct PingData {
    int32_t time = -1;      // round trip in ms; -1 when it timed out
    int64_t pingTime = 0;   // server time in seconds when it started; 0 without a session
    bool isTimeOut = false;
};

class CountPing final : public eng::Behaviour {
public:
    using Connectors = ZRCollections::OrderedMap<std::string, RpcCommon::ConnectorAddress>;
    using LatestMap = ZRCollections::OrderedMap<std::string, PingData>;

    CountPing() : eng::Behaviour(0) {}

    // The component on the persistent object "CountPing", made on first use.
    static CountPing* inst();

    // Replaces the pinger until the next engine reset; none restores the HTTP one.
    static void SetPinger(RpcHttpPing::Pinger pinger);

    // Starts one endless measurement loop per connector; the times in seconds.
    void init(const Connectors& dicCon, int32_t maxQueueCount, int32_t intervalTime, int32_t timeOut);
    // Mean round trip of a connector's history (time-outs count as -1); -1 and an
    // error line for an unknown connector.
    float getAvgPingTime(const std::string& area) const;

    const Connectors& getDicCon() const { return m_dicCon; }
    const LatestMap& nowPingData() const { return m_nowPingData; }
    const std::deque<PingData>* history(const std::string& area) const { return m_areaData.Find(area); }

    std::function<void(const LatestMap&)> callback_getNowPingData;
    int32_t m_ConnectorCount = 0;

private:
    void Ping(const std::string& key, const RpcCommon::ConnectorAddress& line, std::shared_ptr<const bool> stop,
              RpcHttpPing::PingDone done);
    eng::Routine MeasureLoop(std::string key, std::string address, int32_t port);
    eng::Routine Measure(std::string key, std::string address, int32_t port);

    float m_timeOut = 0;
    float m_IntervalTime = 0;
    int32_t m_maxQueueCount = 0;
    Connectors m_dicCon;
    ZRCollections::OrderedMap<std::string, std::deque<PingData>> m_areaData;
    LatestMap m_nowPingData;
};
