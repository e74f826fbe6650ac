#pragma once
// The HTTP line ping: a fixed number of HTTP RPC pings to every connector's web
// port, the round-trip times trimmed and averaged, and the connector with the
// lowest mean reported. The connector lookup is its only caller. Main thread
// only; waits are routines on the tool's object, in game time.
//
// The pings go through a pinger, which tests may replace; the default one posts
// "connector.logic_responseServer.on_PingByHttp" to the line itself and times
// it on a monotonic clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"
#include "framework/ZRCollections.h"
#include "net/RpcRequest.h"

class RpcHttpClient;
struct ConnHttpData;

class RpcHttpPing : public eng::Behaviour {
public:
    using Lines = ZRCollections::OrderedMap<std::string, RpcCommon::ConnectorAddress>;

    struct PingResult {
        bool ok = false;
        int64_t elapsedMs = 0;  // when ok
        std::string error;      // when not
    };
    using PingDone = std::function<void(const PingResult&)>;
    // One ping of a line; done on the main thread in a later frame. Once *stop
    // reads true the run has ended and the answer is not wanted any more.
    using Pinger = std::function<void(const std::string& key, const RpcCommon::ConnectorAddress& line,
                                      std::shared_ptr<const bool> stop, PingDone done)>;

    RpcHttpPing() : eng::Behaviour(0) {}

    // The component on the object "RpcHttpPing", made on first use.
    static RpcHttpPing* inst();

    // Replaces the pinger until the next engine reset; none restores the HTTP one.
    static void SetPinger(Pinger pinger);
    // The installed pinger (the HTTP one unless replaced).
    static Pinger CurrentPinger();
    // One timed HTTP RPC ping of `address` through `client`, on a monotonic
    // clock; `overlay` shows the client's wait overlay meanwhile.
    static void TimedPing(RpcHttpClient& client, const ConnHttpData& address, bool overlay,
                          std::shared_ptr<const bool> stop, PingDone done);

    // One run; ends with exactly one of cbSuccess and cbError.
    void PingHttpWay(const Lines& dicCon, RpcCommon::callBackSetNetProgress setNetProgress,
                     RpcCommon::CallBackConnect cbSuccess, ZRCallBackString cbError);

    // The settings, written from the version server's ping configuration.
    static void set_TotalPingTimes(int32_t v) { S().TotalPingTimes = v; }
    static void set_IntervalTimes(float v) { S().IntervalTimes = v; }
    static void set_TimeOut(int32_t v) { S().TimeOut = v; }
    static void set_frontDeleteCount(int32_t v) { S().frontDeleteCount = v; }
    static void set_tailDeleteCount(int32_t v) { S().tailDeleteCount = v; }
    static int32_t TotalPingTimes() { return S().TotalPingTimes; }
    static float IntervalTimes() { return S().IntervalTimes; }
    static int32_t TimeOut() { return S().TimeOut; }
    static int32_t frontDeleteCount() { return S().frontDeleteCount; }
    static int32_t tailDeleteCount() { return S().tailDeleteCount; }

    // The run's tables: per line "false" while pinging, "true" when done; the
    // kept round-trip times.
    static const ZRCollections::OrderedMap<std::string, std::string>& dicPingStates() { return S().dicPingStates; }
    static const ZRCollections::OrderedMap<std::string, std::vector<int64_t>>& dicListPingHttps() {
        return S().dicListPingHttps;
    }

    static constexpr int kWatchBudget = 15;

private:
    struct State {
        ZRCollections::OrderedMap<std::string, std::string> dicPingStates;
        ZRCollections::OrderedMap<std::string, std::vector<int64_t>> dicListPingHttps;
        int32_t TotalPingTimes = 6;
        float IntervalTimes = 1.0f;
        int32_t TimeOut = 1000;
        int32_t frontDeleteCount = 1;
        int32_t tailDeleteCount = 1;
        Lines _dicCon;
        RpcCommon::callBackSetNetProgress _setNetProgress;
        RpcCommon::CallBackConnect _cbSuccess;
        ZRCallBackString _cbError;
        uint64_t run = 0;
        std::shared_ptr<bool> stop;
        Pinger pinger;
    };
    static State& S();

    static void Progress(float value, const char* key);
    static void HttpPinger(const std::string& key, const RpcCommon::ConnectorAddress& line,
                           std::shared_ptr<const bool> stop, PingDone done);
    void PingOnce(uint64_t run, std::string key, std::string host, int32_t port);
    eng::Routine LineRoutine(uint64_t run, std::string host, int32_t webPort, std::string key);
    eng::Routine WatchRoutine(uint64_t run);
    void Choose();
    void EndRun();

    static eng::Ref<RpcHttpPing> _inst;
};
