/*
 * Runs HTTP downloads as routines that wait on a request frame by frame and report through one
 * completion callback. The methods of both downloader classes are thin fronts: they choose the
 * options, wrap a text callback with AsText where needed and start WWWDownloadBytes on their own
 * object, so destroying that object ends its transfers. The two classes differ in how their object
 * is found and in whether the saved path is logged.
 */
#include "app/Downloaders.h"

#include "engine/error.h"
#include "engine/http.h"
#include "engine/log.h"
#include "engine/text.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRUtilEncrypt.h"
#include "framework/ZRUtilFile.h"
#include "framework/ZRUtils.h"
#include "net/NetLog.h"
#include "net/NetTick.h"

namespace zr_download {

namespace {
// A download whose routine stops (time-out, destroyed downloader) ends its transfer.
struct EndTransfer {
    std::shared_ptr<eng::http::Request> request;
    // Runs on an ordinary co_return too, so abort() is also called on finished requests and, after
    // a time-out, a second time; it has to accept both.
    ~EndTransfer() { request->abort(); }
};

}  // namespace

// Strings and callbacks are taken by value because the routine outlives the call that starts it;
// references would dangle after the first suspension. Each co_return has called onComplete once,
// if it is set; a routine stopped from outside calls nothing.
eng::Routine WWWDownloadBytes(std::string url, float timeoutSeconds, std::string saveFullPath, bool needSaveEncrypt,
                              OnCompleteBytes onComplete, OnProgress onProgress, bool logSavePath, float stallSeconds,
                              size_t bodyCap) {
    // Addresses may carry signatures in their query.
    NetLog::Info("start download from url: " + url);
    auto request = eng::http::Request::get(url);
    request->set_body_cap(bodyCap);
    if (stallSeconds > 0) request->set_stall_timeout(stallSeconds);
    EndTransfer guard{request};
    const int32_t start = ZRUtils::Tick();
    // done() is tested before the clock, so a request that finished during the last frame counts
    // as finished even when the limit has passed too.
    while (!request->done()) {
        // The limit covers the whole transfer: with timeoutSeconds 10, the first frame past 10000
        // ms ends it, while exactly 10000 still waits.
        if (timeoutSeconds > 0 &&
            NetTick::Elapsed(ZRUtils::Tick(), start) > static_cast<double>(timeoutSeconds) * 1000.0) {
            request->abort();
            if (onComplete) onComplete(std::nullopt, std::string("timeout!"));
            co_return;
        }
        if (onProgress) onProgress(request->progress());
        co_await eng::next_frame();
    }
    // Nothing has been written at this point, so an older file at saveFullPath stays as it was.
    if (!request->error().empty()) {
        const std::string error = request->error();
        NetLog::Error("download failed, url: " + url + ", error: " + error);
        if (onComplete) onComplete(std::nullopt, error);
        co_return;
    }
    eng::Bytes bytes = eng::to_bytes(request->body());
    // The save comes before onComplete, so a caller told of success can already open the file.
    // With an empty path needSaveEncrypt has no effect.
    if (!saveFullPath.empty()) {
        try {
            // Encryption sits inside the try, so an eng::Exception from it is reported with the
            // same kSaveFailed prefix as one from the write.
            if (needSaveEncrypt) ZRUtilFile::WriteAllBytes(saveFullPath, ZRUtilEncrypt::DESEncrypt(bytes));
            else ZRUtilFile::WriteAllBytes(saveFullPath, bytes);
        } catch (const eng::Exception& e) {
            // Not the network's failure: a retry would fetch the same bytes and fail the same way.
            // The caller tells it, once.
            if (onComplete) onComplete(std::nullopt, kSaveFailed + e.message());
            co_return;
        }
    }
    NetLog::Info("download succuss from url: " + url);
    if (logSavePath) eng::log::info("download succuss to local: " + saveFullPath);
    if (onComplete) onComplete(bytes, std::nullopt);
}

bool IsSaveFailure(const std::optional<std::string>& error) { return error && error->starts_with(kSaveFailed); }

OnCompleteBytes AsText(OnCompleteText onComplete) {
    return [onComplete = std::move(onComplete)](const std::optional<eng::Bytes>& bytes,
                                                const std::optional<std::string>& error) {
        if (!onComplete) return;
        // The presence of bytes decides, not their number: an empty body still counts as a success
        // and yields a text.
        if (!bytes) onComplete(std::nullopt, error);
        else onComplete(ZRText::GetString(*bytes, ZREncoding::UTF8), error);
    };
}

std::string FileNameFromUrl(const std::string& url, const std::string& fallback) {
    const size_t scheme = url.find("://");
    // Skips the two slashes of "://", which would otherwise be taken for the start of the path.
    const size_t authority = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t pathStart = url.find('/', authority);
    if (pathStart == std::string::npos) return fallback;
    const size_t pathEnd = url.find_first_of("?#", pathStart);
    const std::string path = url.substr(pathStart, pathEnd == std::string::npos ? std::string::npos : pathEnd - pathStart);
    // For the path /packs/a%20b.zip the last segment decodes to "a b.zip". Cutting comes before
    // decoding, so an encoded slash stays inside the name and the check below refuses it. A path
    // ending in a slash gives an empty name and so the fallback.
    const std::string name = eng::text::percent_decode(path.substr(path.rfind('/') + 1));
    return ZRUtilPath::IsPlainFileName(name) ? name : fallback;
}

}  // namespace zr_download

// ---------------------------------------------------------------- LoadingDownloader

eng::Ref<LoadingDownloader> LoadingDownloader::_inst;

LoadingDownloader* LoadingDownloader::inst() {
    if (LoadingDownloader* d = _inst.get()) return d;
    auto go = eng::SceneObject::create("LoadingDownloader");
    eng::keep_across_loads(*go);
    LoadingDownloader& d = ZRUtils::RequireComponent<LoadingDownloader>(*go);
    _inst = eng::Ref<LoadingDownloader>(&d);
    return &d;
}

void LoadingDownloader::WWWDownloadFile(const std::string& url, float timeoutSeconds, const std::string& saveFullPath,
                                        bool needSaveEncrypt, OnCompleteBytes onComplete, OnProgress onProgress) {
    start_routine(zr_download::WWWDownloadBytes(url, timeoutSeconds, saveFullPath, needSaveEncrypt,
                                                std::move(onComplete), std::move(onProgress), false));
}

// The file is written from the body bytes before AsText decodes them, so the conversion to text
// does not affect what is saved.
void LoadingDownloader::WWWDownloadText(const std::string& url, float timeoutSeconds, const std::string& localFullPath,
                                        bool encrypt, OnCompleteText onComplete, OnProgress) {
    start_routine(zr_download::WWWDownloadBytes(url, timeoutSeconds, localFullPath, encrypt,
                                                zr_download::AsText(std::move(onComplete)), nullptr, false));
}

void LoadingDownloader::WWWGetText(const std::string& url, float timeoutSeconds, OnCompleteText onComplete) {
    start_routine(
        zr_download::WWWDownloadBytes(url, timeoutSeconds, "", false, zr_download::AsText(std::move(onComplete)), nullptr, false));
}

// ---------------------------------------------------------------- HotDownloader

eng::Ref<eng::SceneObject> HotDownloader::_holder;

void HotDownloader::RegisterMembers(eng::rt::ClassBuilder<HotDownloader>&) {}

// Only the holder object is remembered; the script is asked for on it at each call.
std::shared_ptr<HotDownloader> HotDownloader::inst() {
    if (!_holder) {
        _holder = eng::SceneObject::create("HotDownloader");
        eng::keep_across_loads(*_holder);
    }
    return HotGameObjectExt::RequireHotComponent<HotDownloader>(*_holder);
}

void HotDownloader::WWWDownloadFile(const std::string& url, float timeoutSeconds, const std::string& saveFullPath,
                                    bool needSaveEncrypt, OnCompleteBytes onComplete, OnProgress onProgress,
                                    float stallSeconds) {
    StartCoroutine(zr_download::WWWDownloadBytes(url, timeoutSeconds, saveFullPath, needSaveEncrypt,
                                                 std::move(onComplete), std::move(onProgress), true, stallSeconds));
}

void HotDownloader::WWWDownloadText(const std::string& url, float timeoutSeconds, const std::string& localFullPath,
                                    bool encrypt, OnCompleteText onComplete) {
    StartCoroutine(zr_download::WWWDownloadBytes(url, timeoutSeconds, localFullPath, encrypt,
                                                 zr_download::AsText(std::move(onComplete)), nullptr, true));
}

// The 0 for stallSeconds is spelled out only to reach bodyCap behind it; it sets no stall
// time-out.
void HotDownloader::WWWGetText(const std::string& url, float timeoutSeconds, OnCompleteText onComplete, size_t bodyCap) {
    StartCoroutine(zr_download::WWWDownloadBytes(url, timeoutSeconds, "", false, zr_download::AsText(std::move(onComplete)),
                                                 nullptr, true, 0, bodyCap));
}
