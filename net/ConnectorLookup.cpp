/*
 * Asks a version server for the table of connector servers, has RpcHttpPing choose one line from
 * it, and reports the host and ports through the caller's callbacks. Init stores the request and
 * starts Attempt, whose answer goes to OnVersionAnswer and then to the ping step. Failures of
 * either step wait in RetryLater and return to Attempt, which moves on to the next version
 * address. Both kinds of failure share one attempt counter, and the end of a run goes through End,
 * which lets Init accept a new request.
 */
#include "net/ConnectorLookup.h"

#include <random>

#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "engine/csnum.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/RpcHttpClient.h"

eng::Ref<VersionTool> VersionTool::_inst;

namespace {
// Draw and SetRandomSource must pass this same tag, with the same type, to reach the same stored
// source.
struct RandomTag {};

using TextOfFn = std::string (*)(const eng::Json&);
constexpr TextOfFn TextOf = &RpcHttpClient::TextOf;

// A port from any value whose text form is a number; 0 when absent, null, empty,
// not a number or outside 1..65535 (such a port would wrap to another one).
int32_t PortOf(const eng::Json& entry, const char* key) {
    if (!entry.is_object() || !entry.contains(key)) return 0;
    const std::string text = TextOf(entry[key]);
    if (text.empty()) return 0;
    int32_t port = 0;
    try {
        port = eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        NetLog::Error(std::string("connector ") + key + " 不是数字:" + text);
        return 0;
    }
    // 0 passes quietly as "no port", while "-1" or "70000" is logged and then becomes 0.
    if (port < 0 || port > 65535) {
        NetLog::Error(std::string("connector ") + key + " 超出端口范围:" + text);
        return 0;
    }
    return port;
}

// Both ends are inclusive, and min must not exceed max. An installed source replaces the generator
// entirely, and its result is not range-checked here, so the caller has to clamp it.
int32_t Draw(int32_t min, int32_t max) {
    auto& source = zr_detail::ResettingStatic<VersionTool::RandomSource, RandomTag>();
    if (source) return source(min, max);
    static std::mt19937 generator{std::random_device{}()};
    return std::uniform_int_distribution<int32_t>(min, max)(generator);
}
}  // namespace

VersionTool* VersionTool::inst() {
    if (VersionTool* v = _inst.get()) return v;
    auto go = eng::SceneObject::create("VersionTool");
    VersionTool& v = go->add<VersionTool>();
    _inst = eng::Ref<VersionTool>(&v);
    return &v;
}

void VersionTool::SetRandomSource(RandomSource source) {
    zr_detail::ResettingStatic<RandomSource, RandomTag>() = std::move(source);
}

void VersionTool::Progress(float value, const char* key) {
    if (_setNetProgress) _setNetProgress(value, ZRLanguageBuiltin::GetLoadedString(key));
}

// Both refusals come before any member is assigned, so a second call during a run gets its own
// cbError and leaves the running request's addresses and callbacks untouched.
void VersionTool::Init(const std::vector<std::string>& versionAddresses, const std::string& version,
                       RpcCommon::callBackSetNetProgress SetNetProgress, RpcCommon::CallBackConnect cbSuccess,
                       ZRCallBackString cbError, ZRCallBackString cbVersion) {
    if (_isInitVersion) {
        if (cbError) cbError(ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::initingNotInitAgain));
        return;
    }
    if (versionAddresses.empty()) {
        NetLog::Error("version地址列表为空");
        if (cbError) cbError("version地址列表为空");
        return;
    }
    _addresses = versionAddresses;
    _version = version;
    _cbSuccess = std::move(cbSuccess);
    _cbError = std::move(cbError);
    _cbVersion = std::move(cbVersion);
    _setNetProgress = std::move(SetNetProgress);
    _isInitVersion = true;
    Progress(0.1f, ZRLanguageBuiltin::initAndResetNet);
    Attempt();
}

// The flag is cleared before the report so that a callback can call Init again at once; in the
// other order that call would be refused as already running.
void VersionTool::End(const std::function<void()>& report) {
    _isInitVersion = false;
    report();
}

void VersionTool::Attempt() {
    Progress(0.2f, ZRLanguageBuiltin::getVersionInfo);
    // Walks the address list in a circle: with 3 addresses, count 4 gives index 1. The unsigned
    // cast keeps the index in range even for a negative count. Init has already refused an empty
    // list, which would make this a division by zero.
    const std::string& address =
        _addresses[static_cast<size_t>(static_cast<uint32_t>(_connVersionRetryCount) % _addresses.size())];
    // The port follows the last colon, so a bad entry fails this attempt only.
    const size_t colon = address.rfind(':');
    std::string host = colon == std::string::npos ? address : address.substr(0, colon);
    int32_t port = 0;
    // "gate:7001" gives host "gate" and port 7001; "gate" or ":7001" is invalid and skips the
    // parsing.
    bool valid = colon != std::string::npos && !host.empty();
    if (valid) {
        try {
            port = eng::cs::parse_int32(address.substr(colon + 1));
        } catch (const std::exception&) {
            valid = false;
        }
    }
    NetLog::Info("从版本version服务器上获取Connector服务器信息，version地址：" + host + ":" + std::to_string(port));
    // Both counters advance before the address is checked, so a bad entry also uses up one attempt
    // and the next try takes the following address.
    ++_connVersionRetryCount;
    ++_getConnectorRetryCount;
    if (!valid || port <= 0 || port > 65535) {
        OnVersionError("version地址错误：" + address);
        return;
    }
    NetLog::Info("开始请求version,host:" + host + " port:" + std::to_string(port) + " version:" + _version);
    Progress(0.3f, ZRLanguageBuiltin::waitForConinfoResponse);
    RpcHttpClient* rpc = RpcHttpClient::inst();
    rpc->Init(ConnHttpData(host, port), ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage()));
    eng::Json data = eng::Json::object();
    data["version"] = _version;
    rpc->RpcHttpWait(RpcCommon::RPC_GET_DIC_CONNECTORS, data, eng::bind_ref(this, &VersionTool::OnVersionAnswer),
                     eng::bind_ref(this, &VersionTool::OnVersionError));
}

void VersionTool::OnVersionAnswer(const eng::Json& data) {
    NetLog::Info("请求version返回 rst: " + eng::json::dump(data));
    // An answer that is not an object is read as an empty one: its status defaults to "ok" and it
    // then fails on the missing returnPingConfig.
    const eng::Json obj = data.is_object() ? data : eng::Json::object();
    const std::string status = obj.contains("status") ? TextOf(obj["status"]) : "ok";
    if (status == "fixing") {
        const std::string notice = obj.contains("fixedNotice") ? TextOf(obj["fixedNotice"]) : "fixing";
        NetLog::Info("fixedNotice:" + notice);
        // The callback is copied because it may call Init, which would replace the member while it
        // is still running. The other endings copy theirs for the same reason.
        ZRCallBackString cb = _cbVersion;
        End([&] {
            if (cb) cb(notice);
        });
        return;
    }
    auto fail = [this](const std::string& text) {
        NetLog::Error(text);
        ZRCallBackString cb = _cbError;
        End([&] {
            if (cb) cb(text);
        });
    };
    if (status != "ok") return fail("从version获取dicConnectorInfo失败");
    Progress(0.4f, ZRLanguageBuiltin::waitConinfoSuccessful);
    if (!obj.contains("returnPingConfig")) return fail("version 配置错误，不存在 returnPingConfig");
    const eng::Json& config = obj["returnPingConfig"];
    // In this order; the first key missing (or unreadable) stops the reading.
    const std::vector<std::pair<const char*, std::function<void(const std::string&)>>> settings = {
        {"tailDeleteCount", [](const std::string& t) { RpcHttpPing::set_tailDeleteCount(eng::cs::parse_int32(t)); }},
        {"frontDeleteCount", [](const std::string& t) { RpcHttpPing::set_frontDeleteCount(eng::cs::parse_int32(t)); }},
        {"IntervalTimes", [](const std::string& t) { RpcHttpPing::set_IntervalTimes(eng::cs::parse_float(t)); }},
        {"TotalPingTimes", [](const std::string& t) { RpcHttpPing::set_TotalPingTimes(eng::cs::parse_int32(t)); }},
        {"TimeOut", [](const std::string& t) { RpcHttpPing::set_TimeOut(eng::cs::parse_int32(t)); }},
    };
    // A missing or unreadable key ends only this loop, not the lookup: if "IntervalTimes" is bad,
    // the two delete counts stay applied and the last two settings keep their former values. The
    // loop must run before PingHttpWay, which works with these settings.
    for (const auto& [key, apply] : settings) {
        bool read = config.is_object() && config.contains(key);
        if (read) {
            try {
                apply(TextOf(config[key]));
            } catch (const std::exception&) {
                read = false;
            }
        }
        if (!read) {
            NetLog::Error(std::string("没有 ") + key + " ,解析失败");
            break;
        }
    }
    if (!obj.contains("DicConnectorInfo")) return fail("version 配置错误，不存在 DicConnectorInfo");
    // Cleared only once a new table is known to be present, so entries from an earlier attempt
    // don't mix with it. A table that is not an object leaves the list empty.
    _dicCon.Clear();
    const eng::Json& table = obj["DicConnectorInfo"];
    if (table.is_object()) {
        for (const auto& [key, entry] : table.items()) {
            RpcCommon::ConnectorAddress a;
            a.host = entry.is_object() && entry.contains("connector_Host") ? TextOf(entry["connector_Host"]) : "";
            if (a.host.empty()) a.host = "0.0.0.0";
            a.tcpPort = PortOf(entry, "connector_TcpPort");
            a.webPort = PortOf(entry, "connector_WebPort");
            a.sslPort = PortOf(entry, "connector_SslPort");
            _dicCon.Set(key, a);
        }
    }
    Progress(0.5f, ZRLanguageBuiltin::fixSuccessStartScreening);
    RpcHttpPing::inst()->PingHttpWay(_dicCon, _setNetProgress, eng::bind_ref(this, &VersionTool::OnLineChosen),
                                     eng::bind_ref(this, &VersionTool::OnLineChoiceFailed));
}

void VersionTool::OnVersionError(const std::string& error) {
    if (_getConnectorRetryCount < _maxRetryCount) {
        NetLog::Info("从Version获取Connector服务器信息失败，开始重试！错误信息：" + error);
        // Attempt can call this method directly for a bad address, so retrying through a routine
        // adds the pause and also keeps the calls from nesting.
        start_routine(RetryLater());
        return;
    }
    NetLog::Error("获取ConnectorAddress失败，尝试超过最大次数！");
    ZRCallBackString cb = _cbError;
    End([&] {
        if (cb) cb(ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::connectFailOutOfRetryTimes));
    });
}

void VersionTool::OnLineChosen(const std::string& host, int32_t tcpPort, int32_t webPort, int32_t sslPort) {
    Progress(0.6f, ZRLanguageBuiltin::screeningSuccessful);
    Finish(RpcCommon::ConnectorAddress{host, tcpPort, webPort, sslPort});
}

void VersionTool::OnLineChoiceFailed(const std::string& error) {
    NetLog::Info("Connector选择失败，开始重试！错误信息：" + error);
    // A retry fetches the table again rather than pinging the old one. An empty table retries
    // whatever the count, since the draw below needs at least one entry.
    if (_getConnectorRetryCount < kChoiceRetryCount || _dicCon.Count() == 0) {
        start_routine(RetryLater());
        return;
    }
    NetLog::Error("最优Connector选择失败，重试超过最大次数！");
    const int32_t n = Draw(1, _dicCon.Count());
    const auto keys = _dicCon.Keys();
    // The draw is 1-based, so 3 out of 5 gives index 2. The clamp keeps an installed random source
    // from pointing outside the keys.
    const size_t index = static_cast<size_t>(std::clamp(n, 1, _dicCon.Count()) - 1);
    Finish(*_dicCon.Find(keys[index]));
}

void VersionTool::Finish(const RpcCommon::ConnectorAddress& line) {
    NetLog::Info("筛选出最优线路 host:" + line.host + " ,port:" + std::to_string(line.tcpPort));
    RpcCommon::CallBackConnect cb = _cbSuccess;
    // The line may be an entry inside _dicCon, so a copy keeps the values valid if the callback
    // starts a new lookup.
    const RpcCommon::ConnectorAddress chosen = line;
    End([&] {
        if (cb) cb(chosen.host, chosen.tcpPort, chosen.webPort, chosen.sslPort);
    });
}

eng::Routine VersionTool::RetryLater() {
    co_await eng::wait_seconds(kRetrySeconds);
    Attempt();
}
