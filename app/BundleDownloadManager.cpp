/*
 * Brings the asset packs in the download folder up to the version its caller names, and reads,
 * compares and writes the manifests that decide what to fetch. Awake has to fill the paths and the
 * application's own version before CheckDownload runs. A check goes from the local version file
 * and integrity test to the server manifest, the list of changed packs, one fetch at a time, and
 * then Finish. HTTP steps continue in callbacks and local folder copies in a loop, both advancing
 * _curDownloadIndex through _downloadList. Reset raises _checkId, which turns callbacks of an
 * earlier check into no-ops. Failures go through RaiseError, whose alert reruns the check or ends
 * it.
 */
#include "app/BundleDownloadManager.h"

#include <algorithm>
#include <filesystem>

#include "app/Downloaders.h"
#include "app/ZRClient.h"
#include "data/ZRLanguageBuiltin.h"
#include "engine/app_control.h"
#include "engine/assets/store.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtilPlatform.h"
#include "framework/ZRUtils.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Replaces the first occurrence only; text without the placeholder comes back unchanged.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
    const size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// Accepts a size written as a JSON number or as a decimal string. Fractions and other types throw,
// which makes LoadFromJson reject the whole manifest.
int64_t ReadSize(const eng::Json& v) {
    // Tested before the general integer case, because a value above INT64_MAX would otherwise turn
    // negative in the conversion to int64_t.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) throw eng::OverflowError("size out of range");
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) return eng::cs::parse_int64(v.get_ref<const std::string&>());
    throw eng::FormatError("the size is no integer");
}

// The own manifest's packs; the missing manifest fails the assertion outside the editor.
BundleDataMap StreamBundles(std::shared_ptr<BundleDataConfig>& stream) {
    // The parsed manifest also goes out through the parameter, so a caller can tell a missing
    // manifest (null) from one without packs; the returned map is a separate copy.
    stream = BundleDataConfig::FromJson(BundleDataConfig::StreamConfigText());
    if (!ZRUtilPlatform::IsEditor()) ZRUtils::Assert(stream.get(), "只有editor下才允许为null");
    return stream ? stream->BundleDatas : BundleDataMap();
}

bool IsFullType(ZRBundleType t) { return t == ZRBundleType::AssetDatabase || t == ZRBundleType::Full; }

// The folder's own record files (and their temporary copies while written)
// must not be overwritten by a pack of the same name; a device's folder may
// ignore case.
bool IsRecordFileName(const std::string& name) {
    // Lowers ASCII letters only and does not depend on the locale. Just the pack name is lowered,
    // so the match relies on the record name constants being lower case themselves.
    auto lower = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return t;
    };
    const std::string n = lower(name);
    for (const char* record : {ZRUtilPath::FILENAME_BUNDLE_CONFIG, ZRUtilPath::FILENAME_BUNDLE_VER}) {
        const std::string r = record;
        // The added dot catches temporary copies: for a record file x.json, both X.JSON and
        // x.json.tmp are refused, while x.json2 passes.
        if (n == r || n.starts_with(r + ".")) return true;
    }
    return false;
}

// Gives -1 for a missing file, a directory or a failed query, so comparing with a real size fails
// without a separate existence test. Errors come back through ec and do not throw.
int64_t FileSize(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return -1;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? -1 : static_cast<int64_t>(size);
}

}  // namespace

// ---------------------------------------------------------------- BundleDataConfig

std::shared_ptr<BundleDataConfig> BundleDataConfig::FromJson(const std::string& json) {
    if (json.empty()) return nullptr;
    auto config = std::make_shared<BundleDataConfig>();
    try {
        config->LoadFromJson(json);
    } catch (const std::exception& e) {
        // Callers see only null for a broken manifest, so the reason has to be logged here.
        eng::log::error("BundleDataConfig解析失败，返回null。 错误：" + eng::exception_text(e));
        return nullptr;
    }
    return config;
}

void BundleDataConfig::LoadFromJson(const std::string& json) {
    // The old packs go before parsing starts, so a failed load leaves an empty map and not the
    // previous manifest's packs.
    BundleDatas.Clear();
    bool ok = false;
    const eng::Json root = eng::json::try_parse(json, &ok);
    if (!ok || !root.is_object()) throw eng::FormatError("JSON解析失败：" + json);
    try {
        const eng::Json platform = root.contains("platform") ? root["platform"] : eng::Json("");
        abPlatform = platform.is_string() ? platform.get<std::string>() : "";
        if (!root.contains("bundles") || !root["bundles"].is_object()) throw eng::FormatError("no bundles object");
        // Packs are collected aside and moved in after the last one has been read, so BundleDatas
        // never holds part of a manifest.
        BundleDataMap packs;
        for (const auto& [name, value] : root["bundles"].items()) {
            // A pack name becomes a file name in the download folder.
            if (!ZRUtilPath::IsPlainFileName(name)) throw eng::FormatError("pack name is not a plain file name: " + name);
            if (IsRecordFileName(name)) throw eng::FormatError("pack name is a record file of the folder: " + name);
            // An entry is an array of hash, size and then any number of dependencies: "a": ["h1",
            // 1200, "b", "c"] is pack a with 1200 bytes that depends on b and c.
            if (!value.is_array() || value.size() < 2 || !value[0].is_string())
                throw eng::FormatError("malformed pack: " + name);
            BundleData data;
            data.bundleName = name;
            data.bundleHash = value[0].get<std::string>();
            data.bundleSize = ReadSize(value[1]);
            for (size_t i = 2; i < value.size(); ++i) {
                if (!value[i].is_string()) throw eng::FormatError("malformed dependency of " + name);
                data.dependencies.push_back(value[i].get<std::string>());
            }
            packs.Set(name, std::move(data));
        }
        BundleDatas = std::move(packs);
    } catch (const std::exception& e) {
        BundleDatas.Clear();
        // Wraps errors of any kind, an overflowing size included, into the one FormatError type
        // and adds the manifest text for the log.
        throw eng::FormatError("ABCONFIG解析失败，配置内容：" + json + "\n\n错误信息：" + eng::exception_text(e));
    }
}

std::string BundleDataConfig::ToJson() const {
    // Starts as an object so that a manifest without packs is written as {}; LoadFromJson rejects
    // a "bundles" member that is not an object.
    eng::Json bundles = eng::Json::object();
    for (const auto& [name, data] : BundleDatas) {
        // The size is written as a number even if it was read from a string; ReadSize takes both.
        eng::Json entry = eng::Json::array({data.bundleHash, data.bundleSize});
        for (const auto& d : data.dependencies) entry.push_back(d);
        bundles[name] = std::move(entry);
    }
    return eng::json::dump(eng::Json{{"platform", abPlatform}, {"bundles", std::move(bundles)}});
}

// Only the hash decides: a pack whose size alone differs is not listed, and a pack that exists
// only in origin is not reported either, so removals go unnoticed here.
std::vector<BundleData> BundleDataConfig::GetModified(const BundleDataMap& origin, const BundleDataMap& target) {
    std::vector<BundleData> out;
    for (const auto& [name, data] : target) {
        const BundleData* had = origin.Find(name);
        if (!had || had->bundleHash != data.bundleHash) out.push_back(data);
    }
    return out;
}

// A missing file gives "", which FromJson turns into null without logging an error.
std::string BundleDataConfig::StreamConfigText() {
    const std::string path = ZRUtilPath::BundleStreamDirWWW() + "/" + ZRUtilPath::FILENAME_BUNDLE_CONFIG;
    return ZRUtilFile::WWWReadText(path, false, false).value_or("");
}

// Local entries win over the application's own: own {a:1, b:1} merged with local {b:2, c:1} gives
// {a:1, b:2, c:1}. The platform stays that of the own manifest.
std::string BundleDataConfig::MergeFromStreamToLocal(const std::string& configJsonToMerge) {
    std::shared_ptr<BundleDataConfig> stream;
    StreamBundles(stream);
    // Without an own manifest there is nothing to lay the packs over, so the text goes back as it
    // came, even if it is empty or malformed.
    if (!stream) return configJsonToMerge;
    if (configJsonToMerge.empty()) return stream->ToJson();
    // Text that does not parse adds nothing, and the result is then the own manifest alone.
    if (auto merge = FromJson(configJsonToMerge))
        for (const auto& [name, data] : merge->BundleDatas) stream->BundleDatas.Set(name, data);
    return stream->ToJson();
}

// These are the packs that the download folder has to supply, since the application's own folder
// lacks them in that form. Unreadable text gives an empty result; a missing own manifest makes
// each pack of json count as different.
std::map<std::string, int64_t> BundleDataConfig::GetDiffToStream(const std::string& json) {
    std::map<std::string, int64_t> out;
    auto config = FromJson(json);
    if (!config) return out;
    std::shared_ptr<BundleDataConfig> stream;
    const BundleDataMap own = StreamBundles(stream);
    for (const BundleData& d : GetModified(own, config->BundleDatas)) out[d.bundleName] = d.bundleSize;
    return out;
}

// ---------------------------------------------------------------- BundleDownloadManager

namespace {
// Held together outside the manager, so listeners can subscribe through the static accessors
// without having an instance.
struct ManagerEvents {
    NetEvent<float, const std::string&, const std::string&> progress;
    NetEvent<const std::string&> finish;
};
ManagerEvents& Events() { return eng::reset_static<ManagerEvents>(); }
}  // namespace

void BundleDownloadManager::RegisterMembers(eng::rt::ClassBuilder<BundleDownloadManager>& c) {
    c.method("CheckDownload", &BundleDownloadManager::CheckDownload);
}

NetEvent<float, const std::string&, const std::string&>& BundleDownloadManager::onProgressChanged() {
    return Events().progress;
}
NetEvent<const std::string&>& BundleDownloadManager::onDownloadFinish() { return Events().finish; }

void BundleDownloadManager::PrintLog(const std::string& text) const { eng::log::info("AB下载管理日志：" + text); }

// Needs the manager to be owned by a shared_ptr already; shared_from_this throws otherwise, so
// this cannot be called from a constructor.
std::shared_ptr<BundleDownloadManager> BundleDownloadManager::Self() {
    return std::static_pointer_cast<BundleDownloadManager>(shared_from_this());
}

// Prepares what later steps take for granted: the folder exists, both record paths are set, and
// the application's own version and manifest text are cached for all checks of this instance.
void BundleDownloadManager::Awake() {
    const std::string dir = ZRUtilPath::BundleDownloadDir();
    ZRUtilFile::CreateDir(dir);
    _localConfigPath = dir + "/" + ZRUtilPath::FILENAME_BUNDLE_CONFIG;
    _localBundleVersionPath = dir + "/" + ZRUtilPath::FILENAME_BUNDLE_VER;
    const std::string verPath = ZRUtilPath::BundleStreamDirWWW() + "/" + ZRUtilPath::FILENAME_BUNDLE_VER;
    const std::string ver = ZRUtilFile::WWWReadText(verPath, false, false).value_or("");
    _streamBundleVer = -1;
    try {
        if (!ver.empty()) _streamBundleVer = eng::cs::parse_int32(ver);
    } catch (const eng::Exception&) {
        _streamBundleVer = -1;  // a version file without a number counts as none
    }
    _streamConfigStr = BundleDataConfig::StreamConfigText();
}

// Clears the state of one check. _dropped is left alone on purpose: DropOnNextCheck and
// RaiseStillUnloadable fill or keep it between checks, and the next integrity test consumes it.
void BundleDownloadManager::Reset() {
    _curDownloadIndex = 0;
    _lastTick = -1;
    _lastSpeed = -1;
    _lastTotalSize = 0;
    _curTotalSize = 0;
    _lastPackProgress = 0;
    _downloadList.clear();
    _allDownloadSize = 0;
    _unloadable.clear();
    // From here on, callbacks that captured the previous number find a mismatch and return.
    ++_checkId;
}

void BundleDownloadManager::ResetDownloadDir() { ZRUtilFile::ResetDir(ZRUtilPath::BundleDownloadDir()); }

void BundleDownloadManager::CheckDownload(int32_t bundleVersion, ZRBundleType bundleType, const std::string& bundleUrl) {
    Reset();
    std::string url = bundleUrl;
    // Takes off one trailing separator, since later paths are built as URL + "/" + name.
    if (!url.empty() && (url.back() == '/' || url.back() == '\\')) url.pop_back();
    _newBundleURL = url;
    _newBundleType = bundleType;
    _newBundleVer = bundleVersion;
    PrintLog("最新分包地址：" + url);

    // A full build needs no separate packs. The request was stored above because Finish reads
    // _newBundleType and then skips the resource tables.
    if (IsFullType(bundleType)) {
        PrintLog("完整包，不下载分包资源");
        Finish(false);
        return;
    }

    std::string localText;
    try {
        localText = ZRUtilFile::IOReadUTF8(_localBundleVersionPath).value_or("");
    } catch (const std::exception& e) {
        eng::log::error("ab版本配置读取失败：" + _localBundleVersionPath + "，ex：" + eng::exception_text(e));
        localText.clear();
    }
    int32_t localVer = -1;
    try {
        if (!localText.empty()) localVer = eng::cs::parse_int32(localText);
    } catch (const eng::Exception&) {
        localVer = -1;  // a version file without a number records nothing
    }
    bool fresh = false;
    // Without a recorded version the folder's contents cannot be matched to a manifest, so it is
    // emptied. fresh then skips the integrity test, which could only fail on an empty folder.
    if (localVer == -1) {
        ResetDownloadDir();
        fresh = true;
    }
    PrintLog("localBundleVer:" + std::to_string(localVer) + ", streamBundleVer:" + std::to_string(_streamBundleVer) +
             ", newBundleVer:" + std::to_string(bundleVersion));

    // Version 0 means no server packs are wanted and goes on below to the application's own ones.
    if (bundleVersion != 0) {
        // False means the folder as a whole is unusable, and it is wiped. Single packs that do not
        // open still give true and are listed in _unloadable.
        if (!fresh && !CheckLocalIntegrity()) {
            eng::log::error("完整性校验失败，重新下载资源！");
            ResetDownloadDir();
            localVer = -1;
        }
        _dropped.clear();  // a folder started afresh fetches every pack anyway
        // A recorded pack that does not open was dropped from the record: fetch it again.
        if (localVer != bundleVersion || !_unloadable.empty()) {
            PrintLog("download目录的版本不等于stream目录的版本，直接开始下载");
            FetchServerManifest();
        } else {
            PrintLog("download目录的版本与服务器配置一致，下载完成");
            Finish(false);
        }
        return;
    }
    // With no server version, the application's own packs are all that is left, and they need a
    // version file of their own.
    if (_streamBundleVer == -1) {
        RaiseError(kNoVersion, "ERROR REMOTE BUNDLE VERSION");
        return;
    }
    // Removes packs of an earlier server version so that they cannot override the application's
    // own. The local manifest goes with them, so Finish finds no updated packs.
    ResetDownloadDir();
    Finish(false);
}

std::string BundleDownloadManager::ReadLocalConfig() const {
    try {
        return ZRUtilFile::IOReadUTF8(_localConfigPath).value_or("");
    } catch (const std::exception& e) {
        eng::log::error(eng::exception_text(e));
        return "";
    }
}

// Looks only at recorded packs that differ from the own manifest, as the others come from the
// application's folder. Sizes are tested for all of them first, because one mismatch discards the
// whole folder and makes the slower opening test pointless.
bool BundleDownloadManager::CheckLocalIntegrity() {
    const std::string local = ReadLocalConfig();
    if (local.empty() || !BundleDataConfig::FromJson(local)) {
        PrintLog("没有本地ab配置");
        return false;
    }
    const auto diff = BundleDataConfig::GetDiffToStream(local);
    PrintLog("校验变化的文件个数：" + std::to_string(diff.size()));
    for (const auto& [name, size] : diff) {
        const std::string path = ZRUtilPath::BundleDownloadDir() + "/" + name;
        if (FileSize(path) != size) {
            eng::log::error("文件被删除，或文件长度不正确：" + path);
            return false;
        }
    }
    // The right size is not enough: a pack damaged in place never loads.
    for (const auto& [name, size] : diff) {
        const std::string path = ZRUtilPath::BundleDownloadDir() + "/" + name;
        // erase returns how many names it removed, so this both tests and consumes the mark. A
        // marked pack is deleted without trying to open it, since it may open and still hold
        // assets that do not decode.
        if (_dropped.erase(name)) {
            eng::log::error("分包资源加载失败，删除后重新下载：" + name);
            std::error_code ec;
            std::filesystem::remove(path, ec);
            _unloadable.insert(name);
        } else if (!PackOpens(path)) {
            _unloadable.insert(name);
        }
    }
    // Marks for packs that are no longer recorded must not carry over into a later check.
    _dropped.clear();
    if (!_unloadable.empty()) ClearRecords(local);
    return true;
}

bool BundleDownloadManager::PackOpens(const std::string& path) {
    std::string why;
    // A failed test deletes the file as a side effect, so callers must not use the path after a
    // false result.
    if (eng::assets::AssetPack::check(path, &why)) return true;
    eng::log::error("分包无法加载，删除后重新下载：" + why);
    std::error_code ec;
    std::filesystem::remove(path, ec);
    return false;
}

bool BundleDownloadManager::DropOnNextCheck(const std::set<std::string>& packs) {
    const std::string local = ReadLocalConfig();
    _dropped.clear();
    if (local.empty() || !BundleDataConfig::FromJson(local)) return false;
    // A pack served from the application's own folder is not in this difference and so cannot be
    // dropped; fetching it again would not replace the read-only copy.
    const auto recorded = BundleDataConfig::GetDiffToStream(local);
    for (const std::string& name : packs)
        if (recorded.count(name)) _dropped.insert(name);
    return !_dropped.empty();
}

// Code 2001 is retryable, so OK runs CheckDownload again. Reset keeps _dropped, and the integrity
// test therefore removes the named packs and has them fetched once more.
void BundleDownloadManager::RaiseStillUnloadable() {
    std::string names;
    for (const std::string& name : _dropped) names += (names.empty() ? "" : ",") + name;
    RaiseError(kPackDownload, "asset pack does not load: " + names);
}

// With the packs gone from the local manifest, the comparison in OnServerManifest finds them
// missing or different and puts them on the download list.
void BundleDownloadManager::ClearRecords(const std::string& localManifest) {
    auto config = BundleDataConfig::FromJson(localManifest);
    if (config)
        for (const std::string& name : _unloadable) config->BundleDatas.Remove(name);
    // Without the version file the folder no longer claims to be complete, so
    // a check that does not finish starts from an empty folder next time.
    std::error_code ec;
    std::filesystem::remove(_localBundleVersionPath, ec);
    if (config) ZRUtilFile::IOWriteUTF8(_localConfigPath, config->ToJson());
}

// The address prefix picks the route: "http", which covers https too, goes through the downloader
// and answers later, anything else is read at once as a local folder.
void BundleDownloadManager::FetchServerManifest() {
    PrintLog("开始下载最新分包配置");
    const std::string url = _newBundleURL + "/" + ZRUtilPath::FILENAME_BUNDLE_CONFIG;
    if (_newBundleURL.starts_with("http")) {
        Hot<BundleDownloadManager> self(Self());
        const int check = _checkId;
        HotDownloader::inst()->WWWGetText(
            url, kManifestTimeout,
            [self, check](const std::optional<std::string>& text, const std::optional<std::string>& error) {
                BundleDownloadManager* s = self.get();
                // The manager may be gone or may have started another check by the time the answer
                // arrives; acting then would mix two checks' states.
                if (!s || IsNone(s) || s->_checkId != check) return;
                if (!text) s->RaiseError(kManifestDownload, error.value_or(""));
                else s->OnServerManifest(*text);
            });
        return;
    }
    std::optional<std::string> text;
    try {
        text = ZRUtilFile::IOReadUTF8(url);
    } catch (const std::exception& e) {
        eng::log::error(eng::exception_text(e));
    }
    // A read that threw leaves text empty too, so a missing and an unreadable manifest end in the
    // same error.
    if (!text) {
        RaiseError(kManifestMissing, HotBehaviour::LANG(6) + url);
        return;
    }
    OnServerManifest(*text);
}

void BundleDownloadManager::OnServerManifest(const std::string& text) {
    // Kept as received, because Finish writes exactly this text as the new local manifest.
    _newConfigJson = text;
    const auto server = BundleDataConfig::FromJson(text);
    if (!server) {
        // Unreadable, or a pack name that would leave the download folder.
        RaiseError(kMalformedManifest, "ERROR_AB_CONFIG");
        return;
    }
    const std::string expected = ZRUtilPath::GetBundlePlatform(false);
    // A manifest that names no platform is accepted; only a differing name is refused.
    if (!server->abPlatform.empty() && server->abPlatform != expected) {
        eng::log::error("请求版本信息失败，服务器ab包配置错误，服务器指定的ab包平台：" + server->abPlatform +
                        "，本地期望ab包平台：" + expected);
        RaiseError(kPlatform, "ERROR_AB_PLATFORM:" + server->abPlatform);
        return;
    }

    std::string local;
    try {
        local = ZRUtilFile::IOReadUTF8(_localConfigPath).value_or("");
    } catch (const std::exception& e) {
        eng::log::error(eng::exception_text(e));
    }
    const bool hasLocal = !local.empty();
    std::shared_ptr<BundleDataConfig> current;
    // What the player has now is the own manifest overlaid with the local one. Comparing with the
    // local manifest alone would fetch packs that the application already contains.
    if (hasLocal) current = BundleDataConfig::FromJson(BundleDataConfig::MergeFromStreamToLocal(local));
    else if (!_streamConfigStr.empty()) current = BundleDataConfig::FromJson(_streamConfigStr);
    else if (!ZRUtilPlatform::IsEditor()) ZRUtils::Assert(false, "ERROR NOT EDITOR");

    // With no readable current manifest the origin is empty, and each pack of the server is
    // listed.
    _downloadList = BundleDataConfig::GetModified(current ? current->BundleDatas : BundleDataMap(), server->BundleDatas);
    PrintLog(std::string(hasLocal ? "需要更新的文件数量：" : "本地无配置，需要更新的数量：") +
             std::to_string(_downloadList.size()));
    if (_downloadList.empty()) {
        PrintLog("需要更新的文件数量为0，完成更新！");
        // Saves even though nothing was fetched, so that the new version is recorded and the next
        // check can stop at the version comparison.
        Finish(true);
        return;
    }
    _allDownloadSize = 0;
    for (const auto& d : _downloadList) _allDownloadSize += d.bundleSize;
    // Small packs go first; packs of equal size keep their manifest order.
    std::stable_sort(_downloadList.begin(), _downloadList.end(),
                     [](const BundleData& a, const BundleData& b) { return a.bundleSize < b.bundleSize; });

    const bool mobile = eng::network::reachability() == eng::Reachability::Mobile || ZRUtilPlatform::IsEditor();
    // Exactly 1048576 bytes still start without asking. At 1572864 bytes the alert shows 1.5 MB,
    // and the check waits until OK is pressed.
    if (mobile && _allDownloadSize > kMobileConfirmBytes) {
        const float mb = static_cast<float>(static_cast<double>(_allDownloadSize) / 1048576.0);
        Hot<BundleDownloadManager> self(Self());
        const int check = _checkId;
        AlertManager::ShowModalWithOnlyOk(
            HotBehaviour::LANG(5) + "\n(" + zr_numtext::Decimals(mb, 2, true) + "MB)", [self, check] {
                BundleDownloadManager* s = self.get();
                if (s && !IsNone(s) && s->_checkId == check) s->StartDownloads();
            });
        return;
    }
    StartDownloads();
}

void BundleDownloadManager::StartDownloads() {
    _curDownloadIndex = 0;
    DownloadNext();
}

// Handles the pack at _curDownloadIndex and those after it. Over HTTP it starts one download and
// returns, and OnPackDownloaded raises the index and calls it again; for a local folder the loop
// copies one pack after another.
void BundleDownloadManager::DownloadNext() {
    const bool http = _newBundleURL.starts_with("http");
    while (_curDownloadIndex < static_cast<int>(_downloadList.size())) {
        // Copied, because the callbacks run later and Reset may have emptied _downloadList by
        // then.
        const BundleData pack = _downloadList[static_cast<size_t>(_curDownloadIndex)];
        const std::string target = ZRUtilPath::BundleDownloadDir() + "/" + pack.bundleName;
        const std::string source = _newBundleURL + "/" + pack.bundleName;
        PrintLog("开始下载单个文件：" + pack.bundleName + " -> " + target);
        // Each attempt counts from zero, otherwise UpdateSpeed would subtract the progress of the
        // previous pack or of a failed first try.
        _lastPackProgress = 0;
        ReportProgress(pack.bundleName, 0, -1);
        try {
            if (http) {
                Hot<BundleDownloadManager> self(Self());
                const int check = _checkId;
                // Shared by both callbacks: gives the manager only while it exists and still runs
                // the check that started this download.
                const auto alive = [self, check]() -> BundleDownloadManager* {
                    BundleDownloadManager* s = self.get();
                    return s && !IsNone(s) && s->_checkId == check ? s : nullptr;
                };
                const double stall = ZRClient::Settings().download.stallSeconds;
                HotDownloader::inst()->WWWDownloadFile(
                    source, kPackTimeout, target, false,
                    [alive, pack, target](const std::optional<eng::Bytes>& bytes, const std::optional<std::string>& error) {
                        if (BundleDownloadManager* s = alive()) s->OnPackDownloaded(pack, target, bytes, error);
                    },
                    [alive, pack](float p) {
                        if (BundleDownloadManager* s = alive()) s->OnPackProgress(pack, p);
                    },
                    static_cast<float>(stall));
                return;
            }
            // A source that cannot be read is a pack that could not start
            // (thrown to the handler below); a target the storage cannot take
            // (no space, refused) is told as a download's is, with its path
            // and reason.
            const eng::Bytes bytes = ZRUtilFile::ReadAllBytes(source);
            std::error_code ec;
            std::filesystem::remove(target, ec);
            // Has its own handler so that a failed write becomes the save error 4001 and not the
            // start error 2002 of the outer one.
            try {
                ZRUtilFile::WriteAllBytes(target, bytes);
            } catch (const eng::Exception& e) {
                RaiseError(kPackSave, zr_download::kSaveFailed + e.message());
                return;
            }
            // On false, either an error is up or a nested DownloadNext has already taken over this
            // pack and the rest of the list. Going on here would advance the index twice and
            // finish twice.
            if (!AcceptPack(pack, target)) return;
            OnPackProgress(pack, 1);
        } catch (const std::exception& e) {
            const std::string message = eng::exception_text(e);
            eng::log::error("下载单个文件出错：" + pack.bundleName + "，" + message);
            RaiseError(kPackStart, message);
            return;
        }
        ++_curDownloadIndex;
    }
    // Reached once the index has passed the last pack, so the new manifest is not recorded while
    // one is outstanding.
    Finish(true);
}

void BundleDownloadManager::OnPackProgress(const BundleData& pack, float progress) {
    const float speed = UpdateSpeed(pack.bundleSize, progress);
    ReportProgress(pack.bundleName, progress, speed);
}

void BundleDownloadManager::OnPackDownloaded(const BundleData& pack, const std::string& target,
                                             const std::optional<eng::Bytes>& bytes,
                                             const std::optional<std::string>& error) {
    if (!bytes) {
        // No bytes means failure. A save failure is fatal (4001), while other download errors are
        // retryable (2001).
        RaiseError(zr_download::IsSaveFailure(error) ? kPackSave : kPackDownload, error.value_or(""));
        return;
    }
    // The downloader only logs a failed save; a pack that is not on disk is no success.
    if (FileSize(target) != static_cast<int64_t>(bytes->size())) {
        RaiseError(kPackDownload, "WriteFile failed: " + target);
        return;
    }
    if (!AcceptPack(pack, target)) return;
    // The downloader reports no progress once the body is in: a pack that
    // arrives within one frame would otherwise never show more than 0%.
    OnPackProgress(pack, 1);
    PrintLog("下载单个文件成功：" + std::to_string(_curDownloadIndex) + ":" + pack.bundleName);
    // Raised after the last progress report, which still needs this pack's position.
    ++_curDownloadIndex;
    DownloadNext();
}

bool BundleDownloadManager::AcceptPack(const BundleData& pack, const std::string& target) {
    if (PackOpens(target)) return true;
    // Once more on this check; a pack that arrives broken twice is a failed download.
    if (_unloadable.insert(pack.bundleName).second) {
        DownloadNext();
        return false;
    }
    RaiseError(kPackDownload, "not an asset pack: " + pack.bundleName);
    return false;
}

float BundleDownloadManager::UpdateSpeed(int64_t packSize, float progress) {
    _curTotalSize += (progress - _lastPackProgress) * static_cast<float>(packSize);
    _lastPackProgress = progress;
    const int now = ZRUtils::Tick();
    // The first report only starts the clock. Until a window has passed the result stays -1, which
    // ProgressText shows as no speed at all.
    if (_lastTick == -1) _lastTick = now;
    const int elapsed = now - _lastTick;
    if (elapsed <= 1000) return _lastSpeed;
    _lastSpeed = (_curTotalSize - _lastTotalSize) / 1024.0f / (static_cast<float>(elapsed) / 1000.0f);
    _lastTotalSize = _curTotalSize;
    _lastTick = now;
    return _lastSpeed;
}

std::string BundleDownloadManager::ProgressText(int position, int count, float progress, float speedKBps) {
    std::string percent = zr_numtext::Decimals(progress * 100.0f, 1, true);
    // Pads to two digits before the point so the line keeps its width: "5.3" has its point at
    // index 1 and becomes "05.3". Text without a point is left as it is, since npos is not below
    // 2.
    if (percent.find('.') < 2) percent.insert(0, 2 - percent.find('.'), '0');
    std::string text = ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::staticDownloadFiles);
    text = Replace(text, "{0}", std::to_string(position) + "/" + std::to_string(count));
    text = Replace(text, "{1}", percent + "%");
    if (speedKBps >= 0) {
        // Exactly 1024 still shows as KB/S; 1536 becomes 1.5 MB/S.
        if (speedKBps > 1024) text += zr_numtext::Decimals(speedKBps / 1024.0f, 1, true) + " MB/S";
        else text += zr_numtext::Decimals(speedKBps, 1, true) + " KB/S";
    }
    return text;
}

void BundleDownloadManager::ReportProgress(const std::string& name, float progress, float speed) {
    const int count = static_cast<int>(_downloadList.size());
    const std::string text = ProgressText(_curDownloadIndex + 1, count, progress, speed);
    // The first fifth of the bar belongs to preparation. With 4 packs, the second one half done
    // gives 0.2 + 0.8 * 1.5 / 4 = 0.5. Packs count equally whatever their size, and the list must
    // not be empty, as count is the divisor.
    const float overall = PREPARE_MAX_PROGRESS + (1 - PREPARE_MAX_PROGRESS) *
                                                     (static_cast<float>(_curDownloadIndex) + progress) /
                                                     static_cast<float>(count);
    onProgressChanged().Invoke(overall, name, text);
}

// Pass true only when all listed packs are in place, as this makes the server's manifest the local
// one. The closing event tells listeners that the check succeeded.
void BundleDownloadManager::Finish(bool save) {
    if (save) {
        PrintLog("下载完成，更新分包配置与最新分包版本！");
        // The version is recorded only with its manifest.
        if (ZRUtilFile::IOWriteUTF8(_localConfigPath, _newConfigJson))
            ZRUtilFile::IOWriteUTF8(_localBundleVersionPath, std::to_string(_newBundleVer));
    }
    if (!IsFullType(_newBundleType)) {
        // Read back from disk, so the tables follow what is actually recorded, also when nothing
        // was saved in this check.
        std::string local;
        try {
            local = ZRUtilFile::IOReadUTF8(_localConfigPath).value_or("");
        } catch (const std::exception& e) {
            eng::log::error(eng::exception_text(e));
        }
        ZRResources::SetUpdated(local.empty() ? std::map<std::string, int64_t>{} : BundleDataConfig::GetDiffToStream(local));
        std::map<std::string, std::vector<std::string>> deps;
        // Dependencies are needed for the application's own packs too, hence the merged manifest
        // and not the local one alone.
        if (auto all = BundleDataConfig::FromJson(BundleDataConfig::MergeFromStreamToLocal(local)))
            for (const auto& [name, data] : all->BundleDatas) deps[name] = data.dependencies;
        ZRResources::SetDependencies(std::move(deps));
    }
    onDownloadFinish().Invoke("");
}

// Codes from 2002 up are fatal: OK deletes the download folder and reports the code to listeners.
// Lower codes run the whole check again with the same version, type and address.
void BundleDownloadManager::RaiseError(int code, const std::string& detail) {
    const std::string c = std::to_string(code);
    const bool fatal = IsFatal(code);
    const std::string told =
        fatal ? "code:" + c + " " + ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::netShutFatal)
              : ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::netShut) + "\ncode:" + c;
    eng::log::error("严重错误提示：" + detail + ", " + told);
    // The player can act on a full or refused storage only when told its reason.
    const std::string alert = code == kPackSave ? told + "\n" + detail : told;
    Hot<BundleDownloadManager> self(Self());
    const int check = _checkId;
    // Copied now, so the retry repeats the request that failed.
    const int32_t ver = _newBundleVer;
    const ZRBundleType type = _newBundleType;
    const std::string url = _newBundleURL;
    AlertManager::ShowModalWithOnlyOk(alert, [self, check, fatal, c, ver, type, url] {
        BundleDownloadManager* s = self.get();
        if (!s || IsNone(s) || s->_checkId != check) return;
        if (!fatal) {
            s->CheckDownload(ver, type, url);
            return;
        }
        try {
            ZRUtilFile::DeleteDir(ZRUtilPath::BundleDownloadDir());
        } catch (const std::exception& e) {
            eng::log::error(eng::exception_text(e));
        }
        // Sent even if deleting the folder failed, because listeners wait for an end of the check.
        onDownloadFinish().Invoke("error code:" + c);
    });
    // Runs right after the alert is requested and does not wait for OK.
    if (fatal) ZRClient::ReportRestartNeeded(alert);
}

// The result is cut to whole KB: 1536 bytes in 1000 ms is 1.5 and gives 1.
int BundleDownloadManager::CalculateSpeed(int64_t sizeByte, int64_t timeMS) {
    if (timeMS == 0) return 0;
    return static_cast<int>(static_cast<double>(sizeByte) / 1024.0 / (static_cast<double>(timeMS) / 1000.0));
}

// Null when the file is missing, empty or not a valid manifest.
std::shared_ptr<BundleDataConfig> BundleDownloadManager::LoadStreamConfig(const std::string& path) {
    return BundleDataConfig::FromJson(ZRUtilFile::WWWReadText(path, false, false).value_or(""));
}
