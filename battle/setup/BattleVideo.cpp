/*
 * Fetches a replay record, inflates and decodes it, and steps through its commands against the
 * battle clock. RequestVideoData answers from the cache or starts a download, whose reply goes
 * through OnFetched to DecodeVideo for the header fields and then to ParseCmds for the command
 * stream. The player does not take its replay from a request: it reads the manager's current one,
 * which must be set before BattleVideoCtrl::Init.
 */
#include "battle/setup/BattleVideo.h"

#include <exception>

#include "battle/BattleHooks.h"
#include "battle/core/BattleNet.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/ZRJson.h"
#include "framework/ZlibCompress.h"
#include "net/NetLog.h"
#include "ui/alerts/AlertManager.h"

namespace {

constexpr const char* kVideoFailure = "ERROR!";

bool IsWebAddress(const std::string& url) {
    auto starts = [&](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// A record key given as a number or as its decimal text.
template <class Int>
Int RecordInt(const eng::Json& value) {
    const std::string text = ZRJson::ToText(value);
    // The width of Int picks the parser: the 64-bit one for initTime, the 32-bit one for version.
    if constexpr (sizeof(Int) == 8) return eng::cs::parse_int64(text);
    else return eng::cs::parse_int32(text);
}

// The fields of one command; reading past the end or a non-number throws.
class VideoFields {
public:
    explicit VideoFields(std::vector<std::string> fields) : _fields(std::move(fields)) {}
    const std::string& Text(size_t i) const {
        if (i >= _fields.size()) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
        return _fields[i];
    }
    int32_t Int32(size_t i) const { return eng::cs::parse_int32(Text(i)); }
    int64_t Int64(size_t i) const { return eng::cs::parse_int64(Text(i)); }
    // Any number but 1 is false, while text that is no number throws instead of reading as false.
    bool Flag(size_t i) const { return Int32(i) == 1; }

private:
    std::vector<std::string> _fields;
};

// One command; false when a field failed and the stream's parse ends.
bool ParseVideoCmd(const std::string& text, BattleVideoData& data) {
    // Field 0 is the kind and the rest depend on it: "2!5000!1!0!30!a,b" is a TIMER at 5000 with
    // all entered, not all begun, 30 elapsed and the inactive ids a and b.
    VideoFields f(HotHelper::Split(text, '!'));
    int32_t kind = 0;
    try {
        // Has its own try because an unreadable kind costs only this command: it is logged and the
        // stream goes on, whereas a bad field further down ends the parse.
        kind = f.Int32(0);
    } catch (const std::exception&) {
        eng::log::error("没有定义此类型：" + f.Text(0));
        return true;
    }
    // Used only for the error line. It is raised before each read, so it logs one more than the
    // field's position: a bad server time in field 1 gives "index:2".
    int index = 1;
    // The error line of a failed BRIDGE command leaves out the command's text.
    const bool withText = kind != static_cast<int32_t>(BattleVideoRecordType::BRIDGE);
    try {
        // The enum has a fixed int type, so casting an unlisted number is well defined and lands
        // in default, as does 0 (NONE).
        switch (static_cast<BattleVideoRecordType>(kind)) {
        case BattleVideoRecordType::END_FLAG: {
            ++index;
            const int64_t serverTime = f.Int64(1);
            ++index;
            const bool isNoResult = f.Flag(2);
            data.cmds.push_back(std::make_shared<BattleEndFlagData>(BattleVideoRecordType::END_FLAG, serverTime, isNoResult));
            return true;
        }
        case BattleVideoRecordType::TIMER: {
            ++index;
            const int64_t serverTime = f.Int64(1);
            ++index;
            const bool allEnter = f.Flag(2);
            ++index;
            const bool allBegin = f.Flag(3);
            ++index;
            const int32_t elapsed = f.Int32(4);
            ++index;
            // The id field has to be there even when nobody is inactive; without it Text throws
            // and the tick is not added.
            const std::string& pids = f.Text(5);
            data.cmds.push_back(std::make_shared<BattleTimerData>(BattleVideoRecordType::TIMER, serverTime, allEnter,
                                                                  allBegin, elapsed, pids));
            return true;
        }
        case BattleVideoRecordType::BRIDGE: {
            ++index;
            const int32_t offset = f.Int32(1);
            ++index;
            const int32_t cmd = f.Int32(2);
            ++index;
            const std::string& pid = f.Text(3);
            ++index;
            const int32_t team = f.Int32(4);
            ++index;
            const std::string& sParams = f.Text(5);
            // This kind stores its time as an offset from the start of the battle, unlike the
            // other two, which carry the full server time. With an initTime of 1000000, an offset
            // of 2500 becomes 1002500, so initTime must be set before the stream is parsed.
            data.cmds.push_back(std::make_shared<BattleBridgeData>(BattleVideoRecordType::BRIDGE, data.initTime + offset,
                                                                   cmd, pid, team, sParams));
            return true;
        }
        default:
            eng::log::error("没有定义此类型：" + std::to_string(kind));
            return true;
        }
    } catch (const eng::Exception& e) {
        std::string line = "index:" + std::to_string(index);
        if (withText) line += ", str:" + text;
        eng::log::error(line + ", 错误消息" + e.message());
        return false;
    }
}

// The replay of a record body; none when it is no record.
std::shared_ptr<BattleVideoData> DecodeVideo(const std::string& body, std::string& netCmds) {
    const std::optional<std::string> text =
        Stringcp::Compress::ZlibCompress::DecompressString(body, BattleVideoManager::kInflatedCap);
    if (!text) throw eng::FormatError("the record does not inflate");
    const eng::Json record = ZRJson::Deserialize(*text);
    if (!record.is_object()) throw eng::FormatError("the record is no JSON object");
    // The record is const, so reading a key cannot create it; each required key is therefore
    // proved present before the reads below.
    for (const char* key : {"version", "initTime", "initData", "netCmds"})
        if (!record.contains(key)) throw eng::FormatError(std::string("the record lacks ") + key);
    if (!record["netCmds"].is_string()) throw eng::FormatError("netCmds is no text");
    auto data = std::make_shared<BattleVideoData>();
    data->version = RecordInt<int32_t>(record["version"]);
    data->initTime = RecordInt<int64_t>(record["initTime"]);
    data->objInitData = record["initData"];
    // Optional in the record: without the key objBanInfo stays empty, which differs from a key
    // holding a JSON null.
    if (record.contains("banCardInfo")) data->objBanInfo = record["banCardInfo"];
    netCmds = record["netCmds"].get<std::string>();
    return data;
}

}  // namespace

// ---------------------------------------------------------------- manager

BattleVideoManager& BattleVideoManager::inst() { return eng::reset_static<BattleVideoManager>(); }

std::shared_ptr<BattleVideoData> BattleVideoManager::CurrentVideoData() const {
    // The null is still returned after the log, so callers have to test for it, as Start does.
    if (!_currentVideoData) eng::log::error("【严重错误】未设置当前录像数据， 箐检查代码！");
    return _currentVideoData;
}

void BattleVideoManager::EnterBattleVideo(const std::string&, bool, const ReportItemData&) {
    eng::log::warning("录像功能待恢复！！！");
    AlertManager::ShowMini(HotBehaviour::LANG(1133), 1.7f);
}

void BattleVideoManager::RequestVideoData(const ReportItemData& reportData, bool isShare, OnSuccess onSuccess,
                                          OnError onError) {
    NetLog::Info("请求录像，地址：" + reportData.httpUrl);
    // A hit calls onSuccess before this method returns and hands out the same shared object as
    // earlier requests, so a change made by one holder is seen by the others.
    if (openCache)
        for (const auto& cached : _videoDatas)
            if (cached->battleId == reportData.battleId) {
                eng::log::info("使用录像缓存，忽略请求");
                if (onSuccess) onSuccess(cached);
                return;
            }
    if (!IsWebAddress(reportData.httpUrl)) {
        NetLog::Error("录像地址不是网络地址：" + reportData.httpUrl);
        if (onError) onError(kVideoFailure);
        return;
    }
    // Shown only after the early returns above, which therefore have no mask to take down. The
    // reply hides this very mask before it looks at the result, so success and failure both clear
    // it.
    const std::string mask = AlertManager::ShowLoading();
    // reportData is captured by copy, since the caller's reference may be gone when the reply
    // arrives.
    BattleHooks::fetchText(
        reportData.httpUrl, kFetchTimeoutSeconds,
        [this, reportData, isShare, mask, onSuccess = std::move(onSuccess), onError = std::move(onError)](
            const std::optional<std::string>& body, const std::optional<std::string>& error) {
            AlertManager::HideLoading(mask);
            OnFetched(reportData, isShare, body, error, onSuccess, onError);
        },
        kBodyCap);
}

void BattleVideoManager::OnFetched(const ReportItemData& reportData, bool isShare, const std::optional<std::string>& body,
                                   const std::optional<std::string>& error, const OnSuccess& onSuccess,
                                   const OnError& onError) {
    if (error || !body) {
        eng::log::error(error.value_or("no body"));
        if (onError) onError(kVideoFailure);
        return;
    }
    std::shared_ptr<BattleVideoData> data;
    std::string netCmds;
    try {
        // Only the decoding is inside the try, so an exception thrown by onSuccess is not mistaken
        // for a bad record.
        data = DecodeVideo(*body, netCmds);
    } catch (const std::exception&) {
        eng::log::error("录像数据无法解析：" + eng::current_exception_text());
        if (onError) onError(kVideoFailure);
        return;
    }
    data->battleId = reportData.battleId;
    data->reportData = reportData;
    data->isShare = isShare;
    // Needs the initTime that DecodeVideo has set. A stream that breaks off at a bad field is not
    // a failure here: the commands read so far are cached and delivered.
    ParseCmds(netCmds, *data);
    if (openCache) {
        // The oldest entry sits at the front and hits do not reorder the list, so with a
        // countCache of 5 the sixth replay pushes out the first one stored. The empty test keeps
        // erase valid when countCache is 0 or less; the newest replay is then still kept.
        if (static_cast<int32_t>(_videoDatas.size()) >= countCache && !_videoDatas.empty())
            _videoDatas.erase(_videoDatas.begin());
        _videoDatas.push_back(data);
        eng::log::info("录像缓存数量：" + std::to_string(_videoDatas.size()));
    }
    if (onSuccess) onSuccess(data);
}

void BattleVideoManager::ParseCmds(const std::string& netCmds, BattleVideoData& data) {
    // Backquotes separate commands and exclamation marks separate the fields inside one.
    for (const std::string& text : HotHelper::Split(netCmds, '`')) {
        if (text.empty()) continue;  // an empty stream, or a trailing separator
        if (!ParseVideoCmd(text, data)) return;
    }
}

// ---------------------------------------------------------------- player

std::shared_ptr<BattleVideoCtrl> BattleVideoCtrl::Init(eng::SceneObject& parent) {
    auto ctrl = HotGameObjectExt::RequireHotComponent<BattleVideoCtrl>(parent);
    ctrl->Start();
    return ctrl;
}

void BattleVideoCtrl::Start() {
    // The player holds its own reference, so setting another current replay later does not switch
    // a player that has started.
    _videoData = BattleVideoManager::inst().CurrentVideoData();
    if (!_videoData) {
        eng::log::warning("ERROR! 战斗录像数据为空!");
        return;
    }
    _isBeginTimer = true;
}

void BattleVideoCtrl::FixedUpdate() {
    if (!_isBeginTimer || !_videoData) return;
    auto net = BattleLogic::BattleNet::Inst();
    // Without a battle net there is no clock to compare with; the position is kept and the next
    // step tries again.
    if (!net) return;
    const auto& cmds = _videoData->cmds;
    while (_indexCmd < static_cast<int32_t>(cmds.size())) {
        const auto& cmd = cmds[static_cast<size_t>(_indexCmd)];
        // Stops at the first command still in the future. With the clock at 1000 and commands at
        // 900, 1000 and 1200, the first two are consumed in this step and the third waits, along
        // with everything behind it.
        if (net->ServerTime() < cmd->serverTime) return;
        // Moved on before the command is handled, so an exception from the handler would not bring
        // the same command back at the next step.
        ++_indexCmd;
        DoVideoCmd(*cmd);
    }
}

void BattleVideoCtrl::DoVideoCmd(const BaseBattleCmd&) {}
