#include "net/LinePing.h"

#include <algorithm>
#include <chrono>

#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/RpcHttpClient.h"

eng::Ref<RpcHttpPing> RpcHttpPing::_inst;

namespace {
struct StateTag {};

eng::Json TableJson(const ZRCollections::OrderedMap<std::string, std::vector<int64_t>>& table) {
    eng::Json out = eng::Json::object();
    for (const auto& [key, times] : table) out[key] = times;
    return out;
}
}  // namespace

RpcHttpPing::State& RpcHttpPing::S() { return zr_detail::ResettingStatic<State, StateTag>(); }

RpcHttpPing* RpcHttpPing::inst() {
    if (RpcHttpPing* p = _inst.get()) return p;
    auto go = eng::SceneObject::create("RpcHttpPing");
    RpcHttpPing& p = go->add<RpcHttpPing>();
    _inst = eng::Ref<RpcHttpPing>(&p);
    return &p;
}

void RpcHttpPing::SetPinger(Pinger pinger) { S().pinger = std::move(pinger); }

RpcHttpPing::Pinger RpcHttpPing::CurrentPinger() {
    auto& s = S();
    return s.pinger ? s.pinger : Pinger(&RpcHttpPing::HttpPinger);
}

void RpcHttpPing::Progress(float value, const char* key) {
    if (S()._setNetProgress) S()._setNetProgress(value, ZRLanguageBuiltin::GetLoadedString(key));
}

void RpcHttpPing::TimedPing(RpcHttpClient& client, const ConnHttpData& address, bool overlay,
                            std::shared_ptr<const bool> stop, PingDone done) {
    const auto start = std::chrono::steady_clock::now();
    auto ok = [done, start](const eng::Json&) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        done(PingResult{true, ms.count(), ""});
    };
    auto err = [done](const std::string& e) { done(PingResult{false, 0, e}); };
    // Pinned to its own line: a retried ping must not go to the line set last.
    if (overlay) client.RpcHttpWaitTo(address, RpcCommon::RPC_PING_HTTP, nullptr, ok, err, std::move(stop));
    else client.RpcHttpTo(address, RpcCommon::RPC_PING_HTTP, nullptr, ok, err, std::move(stop));
}

void RpcHttpPing::HttpPinger(const std::string&, const RpcCommon::ConnectorAddress& line,
                             std::shared_ptr<const bool> stop, PingDone done) {
    const ConnHttpData address(line.host, line.webPort);
    RpcHttpClient* rpc = RpcHttpClient::inst();
    rpc->Init(address, ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()));
    TimedPing(*rpc, address, true, std::move(stop), std::move(done));
}

void RpcHttpPing::PingHttpWay(const Lines& dicCon, RpcCommon::callBackSetNetProgress setNetProgress,
                              RpcCommon::CallBackConnect cbSuccess, ZRCallBackString cbError) {
    State& s = S();
    if (s.stop) *s.stop = true;  // a run still going ends here
    s._dicCon = dicCon;
    s._setNetProgress = std::move(setNetProgress);
    s._cbSuccess = std::move(cbSuccess);
    s._cbError = std::move(cbError);
    s.dicPingStates.Clear();
    s.dicListPingHttps.Clear();
    const uint64_t run = ++s.run;
    s.stop = std::make_shared<bool>(false);
    Progress(0.5f, ZRLanguageBuiltin::startCheckingAllLine);
    if (dicCon.Count() == 1) {
        const auto& [key, line] = *dicCon.begin();
        NetLog::Info("只有一条线路， 不PING直接返回:" + line.host);
        RpcCommon::CallBackConnect ok = s._cbSuccess;
        EndRun();
        if (ok) ok(line.host, line.tcpPort, line.webPort, line.sslPort);
        return;
    }
    for (const auto& [key, line] : dicCon) {
        NetLog::Info("httpPing Con:" + line.host);
        s.dicPingStates.Set(key, "false");
        s.dicListPingHttps.Set(key, {});
        start_routine(LineRoutine(run, line.host, line.webPort, key));
    }
    start_routine(WatchRoutine(run));
}

eng::Routine RpcHttpPing::LineRoutine(uint64_t run, std::string host, int32_t webPort, std::string key) {
    Progress(0.52f, ZRLanguageBuiltin::startCheckingEachLine);
    if (auto* list = S().dicListPingHttps.Find(key)) list->clear();
    for (int i = 0; i < S().TotalPingTimes; ++i) {
        PingOnce(run, key, host, webPort);
        co_await eng::wait_seconds(S().IntervalTimes);
        if (S().run != run) co_return;
    }
    S().dicPingStates.Set(key, "true");
    Progress(0.55f, ZRLanguageBuiltin::thisLineChecked);
}

void RpcHttpPing::PingOnce(uint64_t run, std::string key, std::string host, int32_t port) {
    Progress(0.53f, ZRLanguageBuiltin::checkingLine);
    State& s = S();
    const RpcCommon::ConnectorAddress* line = s._dicCon.Find(key);
    if (!line) return;
    PingDone done = [run, key, host, port](const PingResult& r) {
        State& st = S();
        if (st.run != run) return;  // an answer from an ended run
        if (!r.ok) {
            Progress(0.53f, ZRLanguageBuiltin::aLineWithSomeProblem);
            NetLog::Error("httpPing(" + key + ") (" + host + ") (" + std::to_string(port) + ")失败err:" +
                          eng::json::dump(eng::Json(r.error)));
            return;
        }
        if (r.elapsedMs < st.TimeOut) {
            if (auto* list = st.dicListPingHttps.Find(key)) list->push_back(r.elapsedMs);
            NetLog::Info("httpPing(" + key + ") (" + host + ") 成功");
        } else {
            NetLog::Info("httpPing(" + key + ") (" + host + ") 成功,但是超时");
        }
    };
    CurrentPinger()(key, *line, s.stop, std::move(done));
}

eng::Routine RpcHttpPing::WatchRoutine(uint64_t run) {
    const int total = S().dicPingStates.Count();
    int budget = kWatchBudget;
    for (;;) {
        int count = 0;
        for (const auto& [key, state] : S().dicPingStates) count += state == "true";
        co_await eng::wait_seconds(1.0f);
        if (S().run != run) co_return;
        --budget;
        if (budget < 0) {
            NetLog::Error("watchPingHttpIsOver 超时");
            break;
        }
        if (count == total) {
            NetLog::Info("所有线路ping完毕");
            break;
        }
    }
    Choose();
}

void RpcHttpPing::EndRun() {
    State& s = S();
    if (s.stop) *s.stop = true;
    s.stop.reset();
    ++s.run;
}

void RpcHttpPing::Choose() {
    State& s = S();
    Progress(0.56f, ZRLanguageBuiltin::allLineChecked);
    NetLog::Info("获取最佳connector : 筛选线路：" + eng::json::dump(TableJson(s.dicListPingHttps)));
    Progress(0.57f, ZRLanguageBuiltin::startLineScreening);

    const int32_t maxNumber = s.frontDeleteCount;
    const int32_t miniNumber = s.tailDeleteCount;
    NetLog::Info("获取最佳connector :执行到筛选去除极值。");
    if (maxNumber < 0 || miniNumber < 0 || int64_t{maxNumber} + miniNumber >= s.TotalPingTimes) {
        NetLog::Error("获取最优线路，筛选ping值时，去除极值出错。去除个数超过总个数半数。无效 MaxNumber 参数传入");
    } else {
        for (const auto& key : s.dicListPingHttps.Keys()) {
            std::vector<int64_t>& times = *s.dicListPingHttps.Find(key);
            if (times.size() <= static_cast<size_t>(maxNumber + miniNumber)) continue;
            std::sort(times.begin(), times.end());
            times.erase(times.end() - maxNumber, times.end());
            times.erase(times.begin(), times.begin() + miniNumber);
        }
        NetLog::Info("去除(" + std::to_string(maxNumber) + ")个极大值 和 (" + std::to_string(miniNumber) +
                     ")个极小值的条线路ping值为:" + eng::json::dump(TableJson(s.dicListPingHttps)));
    }
    const double slow = static_cast<double>(s.IntervalTimes) * 1000.0;
    for (const auto& key : s.dicListPingHttps.Keys())
        std::erase_if(*s.dicListPingHttps.Find(key), [slow](int64_t t) { return static_cast<double>(t) >= slow; });
    NetLog::Info("删除过期ping值之后:" + eng::json::dump(TableJson(s.dicListPingHttps)));

    NetLog::Info("获取最佳connector :计算avg ping 值。");
    ZRCollections::OrderedMap<std::string, int64_t> means;
    for (const auto& [key, times] : s.dicListPingHttps) {
        if (times.empty()) continue;
        int64_t sum = 0;
        for (int64_t t : times) sum += t;
        means.Set(key, sum / static_cast<int64_t>(times.size()));
    }
    ZRCallBackString fail = s._cbError;
    if (means.Count() == 0) {
        const std::string text = "当前无可用线路，重启httpPing";
        NetLog::Info(text);
        EndRun();
        if (fail) fail(text);
        return;
    }
    eng::Json meansJson = eng::Json::object();
    for (const auto& [key, mean] : means) meansJson[key] = mean;
    NetLog::Info("线路avg ping 值为: " + eng::json::dump(meansJson));
    int64_t best = 0;
    std::string bestKey;
    for (const auto& [key, mean] : means) {
        // Unset is told by the key: a line answering within a millisecond has a mean of 0.
        if (bestKey.empty() || best >= mean) {
            best = mean;
            bestKey = key;
        }
    }
    NetLog::Info("获取最佳connector :选出最小 avg ping 线路key :" + bestKey);
    Progress(0.6f, ZRLanguageBuiltin::lineScreenCompleted);
    const RpcCommon::ConnectorAddress* line = bestKey.empty() ? nullptr : s._dicCon.Find(bestKey);
    if (!line) {
        NetLog::Error("miniAvgKey 为空");
        EndRun();
        if (fail) fail("没有找到延迟合适的Connector");
        return;
    }
    const RpcCommon::ConnectorAddress chosen = *line;
    RpcCommon::CallBackConnect ok = s._cbSuccess;
    NetLog::Info("HttpPing获得最优线路 host:" + chosen.host + " tcp:" + std::to_string(chosen.tcpPort) +
                 " web:" + std::to_string(chosen.webPort) + " ssl" + std::to_string(chosen.sslPort));
    EndRun();
    if (ok) ok(chosen.host, chosen.tcpPort, chosen.webPort, chosen.sslPort);
}
