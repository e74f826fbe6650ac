#pragma once
// The asset-pack manifest and the start-up step that keeps the downloaded packs
// current. Three folders hold packs: the download folder (writable), the
// application's own folder (read-only) and the server's pack address (HTTP or
// a local folder). Each may carry a manifest "bundle_config.json" (pack name to
// hash, size and dependencies) and a version file "bundle_version_v2.txt".
//
// The rule that matters: the local manifest and version file are written only
// after every changed pack has arrived, so an interrupted check compares
// against the same local manifest next time and fetches again what is not yet
// recorded. Packs are checked by size and by opening as packs; their hashes are
// compared between manifests, never against the files. A pack that does not
// open is removed and fetched again once in the same check; a second broken
// arrival is the pack-download error (2001). The loading step can hand over
// recorded packs whose assets did not decode: the next check treats them so.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/ZRResources.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCollections.h"
#include "net/NetEvent.h"

struct BundleData {
    std::string bundleName;
    std::string bundleHash;
    int64_t bundleSize = 0;
    std::vector<std::string> dependencies;
};

using BundleDataMap = ZRCollections::OrderedMap<std::string, BundleData>;

class BundleDataConfig {
public:
    std::string abPlatform;
    BundleDataMap BundleDatas;  // in manifest order

    // Null for empty text or a manifest that does not read (logged).
    static std::shared_ptr<BundleDataConfig> FromJson(const std::string& json);
    // Replaces the packs with the manifest's. Throws eng::FormatError for text
    // that is no JSON object or a malformed member; a pack name that is not one
    // plain file name is a malformed member.
    void LoadFromJson(const std::string& json);
    const BundleData* GetBundleDataByName(const std::string& name) const { return BundleDatas.Find(name); }
    std::vector<BundleData> ToList() const { return BundleDatas.Values(); }
    // The manifest as text, in the same form it is read in.
    std::string ToJson() const;

    // The packs of target, in target's order, that origin lacks or holds with
    // another hash.
    static std::vector<BundleData> GetModified(const BundleDataMap& origin, const BundleDataMap& target);
    // The application's own manifest with every pack of configJsonToMerge put
    // over it; the own manifest alone for empty text.
    static std::string MergeFromStreamToLocal(const std::string& configJsonToMerge);
    // The packs of json (name to size) that the application's own manifest
    // lacks or holds with another hash.
    static std::map<std::string, int64_t> GetDiffToStream(const std::string& json);
    // The application's own manifest text; "" when it has none.
    static std::string StreamConfigText();
};

class BundleDownloadManager : public HotBehaviour {
    ZR_CLASS(BundleDownloadManager, HotBehaviour, "BundleDownloadManager")

public:
    // Error codes: retryable ones rerun the whole check on OK, fatal ones
    // delete the download folder and report the failure.
    enum ErrorCode {
        kManifestMissing = 1001,   // server manifest missing in a local folder
        kManifestDownload = 1002,  // server manifest download failed
        kPackDownload = 2001,      // a pack download failed
        kPackStart = 2002,         // a pack download could not start
        kNoVersion = 2003,         // no server version and no own version file
        kPlatform = 3001,          // server manifest built for another platform
        kPackSave = 4001,          // a downloaded or copied pack could not be saved (storage full or refused)
        kMalformedManifest = 3002  // server manifest unreadable or naming a pack outside its folder
    };
    static bool IsFatal(int code) { return code >= kPackStart; }

    static constexpr float PREPARE_MAX_PROGRESS = 0.2f;
    static constexpr float kManifestTimeout = 10;
    // "In effect none": a pack download has no total time-out.
    static constexpr float kPackTimeout = 2147483648.0f;
    static constexpr int64_t kMobileConfirmBytes = 1048576;

    // (overall progress, pack name, progress text)
    static NetEvent<float, const std::string&, const std::string&>& onProgressChanged();
    // "" on success, else "error code:" + code.
    static NetEvent<const std::string&>& onDownloadFinish();

    // The whole check and download; ends with one onDownloadFinish, or with an
    // alert whose OK goes on.
    void CheckDownload(int32_t bundleVersion, ZRBundleType bundleType, const std::string& bundleUrl);

    // Of `packs`, those the local manifest records are treated by the next
    // check as packs that do not open: removed and fetched again. False when
    // it records none of them.
    bool DropOnNextCheck(const std::set<std::string>& packs);
    // The pack-download error for dropped packs that still do not load after
    // their fetch; its OK drops and fetches them once more.
    void RaiseStillUnloadable();

    static std::shared_ptr<BundleDataConfig> LoadStreamConfig(const std::string& path);
    // Whole KB per second; 0 for a zero duration.
    static int CalculateSpeed(int64_t sizeByte, int64_t timeMS);
    // The progress line of a pack: position, percentage and, for speed >= 0, the speed.
    static std::string ProgressText(int position, int count, float progress, float speedKBps);

    const std::vector<BundleData>& downloadList() const { return _downloadList; }
    int64_t allDownloadSize() const { return _allDownloadSize; }

private:
    void Awake();
    void PrintLog(const std::string& text) const;
    std::shared_ptr<BundleDownloadManager> Self();
    void Reset();
    void ResetDownloadDir();
    // The local manifest's text; "" when there is none or it does not read (logged).
    std::string ReadLocalConfig() const;
    bool CheckLocalIntegrity();
    // Whether the file opens as a pack; one that does not is removed.
    bool PackOpens(const std::string& path);
    // Drops the unloadable packs from the local record.
    void ClearRecords(const std::string& localManifest);
    // After a pack arrived: true to go on; else it is fetched again or the error is up.
    bool AcceptPack(const BundleData& pack, const std::string& target);
    void FetchServerManifest();
    void OnServerManifest(const std::string& text);
    void StartDownloads();
    void DownloadNext();
    void OnPackProgress(const BundleData& pack, float progress);
    void OnPackDownloaded(const BundleData& pack, const std::string& target, const std::optional<eng::Bytes>& bytes,
                          const std::optional<std::string>& error);
    float UpdateSpeed(int64_t packSize, float progress);
    void ReportProgress(const std::string& name, float progress, float speed);
    void Finish(bool save);
    void RaiseError(int code, const std::string& detail);

    int _curDownloadIndex = 0;
    std::vector<BundleData> _downloadList;
    std::string _newConfigJson;
    std::string _localConfigPath, _localBundleVersionPath;
    std::string _streamConfigStr;
    int32_t _streamBundleVer = -1;
    std::string _newBundleURL;
    ZRBundleType _newBundleType = ZRBundleType::None;
    int32_t _newBundleVer = 0;
    int64_t _allDownloadSize = 0;
    int _lastTick = -1;
    float _lastSpeed = -1;
    float _lastTotalSize = 0;
    float _curTotalSize = 0;
    // The current pack's progress at its previous report.
    float _lastPackProgress = 0;
    // Packs of this check that did not open as packs.
    std::set<std::string> _unloadable;
    // Recorded packs the next check removes and fetches again.
    std::set<std::string> _dropped;
    // Bumped by every check, so callbacks of an earlier check do nothing.
    int _checkId = 0;
};
