/*
 * Settles which hot-code file this process uses and reports through three callbacks. Begin picks
 * one of three ways: already loaded in this process, the built-in default, or TryInitDll, which
 * reuses the saved copy or downloads one. Both file routes meet in OnHotDllDownloaded, which loads
 * the file and then records it in the preferences. Download and MD5 failures start another attempt
 * after a delay; storage and load failures go to the fail callback and end the step.
 */
#include "app/LoadingHotDll.h"

#include <filesystem>

#include "app/Downloaders.h"
#include "app/state/ProcessState.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "framework/HotBehaviourUpdater.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtilFile.h"

namespace {
// The file's MD5 in lower-case hex; "" when it cannot be read.
std::string FileMd5(const std::string& path) {
    // A file that cannot be read gives "", which differs from every non-empty server MD5, so
    // callers treat it as a mismatch without a case of its own.
    try {
        return ZRUtilFile::GetMD5HashFromFileIO(path).value_or("");
    } catch (const eng::Exception& e) {
        eng::log::error(e.full_text());
        return "";
    }
}
}  // namespace

void LoadingHotDll::SetHotCookie(const std::string& key, const std::string& value) {
    eng::Prefs::set_text(key, value);
    eng::Prefs::save();
}

std::string LoadingHotDll::GetHotCookie(const std::string& key, const std::string& defaultValue) {
    return eng::Prefs::get_text(key, defaultValue);
}

void LoadingHotDll::Begin(int32_t dllVersion, const std::string& dllMD5, const std::vector<std::string>& dllDownloadUrls,
                          ZRCallBackInt callbackOk, ZRCallBackString callbackFail, ZRCallBackFloat callbackProgress) {
    _dllVersion = dllVersion;
    _dllMD5 = dllMD5;
    _dllDownloadUrls = dllDownloadUrls;
    _callbackOk = std::move(callbackOk);
    _callbackFail = std::move(callbackFail);
    _callbackProgress = std::move(callbackProgress);

    // This state belongs to the process, not to the component, so it outlives a return to the
    // start scene. -1 means that nothing has been loaded yet.
    const int32_t loaded = ProcessState::current().loadedDllVersion;
    if (loaded != -1) {
        eng::log::info("已加载过dll，跳过此次检测！");
        if (_callbackOk) _callbackOk(loaded);
        if (_callbackProgress) _callbackProgress(0);
        return;
    }
    // Version 0 means that the server names no hot code; the default is then loaded directly
    // below, with an empty path.
    if (dllVersion != 0) {
        start_routine(TryInitDll(false));
        return;
    }
    eng::log::info("服务器未配置dll，加载本地默认dll");
    try {
        DoLoadHotDll("");
    } catch (const std::exception& e) {
        eng::log::error("本地默认dll加载失败，错误信息：" + eng::exception_text(e));
        if (_callbackFail) _callbackFail("ERROR! PROJECT LOAD FAILED");
        return;
    }
    if (_callbackProgress) _callbackProgress(1);
    if (_callbackOk) _callbackOk(0);
}

// One attempt per routine: a retry starts a new routine with needDelay set and lets this one end.
eng::Routine LoadingHotDll::TryInitDll(bool needDelay) {
    if (needDelay) co_await eng::wait_seconds(kRetrySeconds);
    const size_t count = _dllDownloadUrls.size();
    // Attempts go round the address list: with three addresses and countTry at 4, index 1 is used.
    // The test for zero keeps the remainder from dividing by an empty list.
    const std::string url = count == 0 ? "" : _dllDownloadUrls[static_cast<size_t>(countTry) % count];
    // Counted before the address is checked, so an empty entry is passed over on the next attempt.
    ++countTry;
    if (url.empty()) {
        eng::log::error("服务器未配置dll下载地址，2秒后重试");
        start_routine(TryInitDll(true));
        co_return;
    }

    const std::string savedVersionText = GetHotCookie(kPrefVersion, "0");
    const std::string savedPath = GetHotCookie(kPrefPath, "");
    int32_t savedVersion = 0;
    try {
        savedVersion = eng::cs::parse_int32(savedVersionText);
    } catch (const eng::Exception&) {
        savedVersion = 0;  // an unreadable record names no saved copy
    }
    eng::log::info("上次已下载的DLL版本：" + savedVersionText + "，路径：" + savedPath);
    eng::log::info("此次DLL版本：" + std::to_string(_dllVersion));

    // The saved copy is used only if the version matches, a path is recorded and the file still
    // exists. A user may have cleared the storage while the preferences stayed.
    if (savedVersion == _dllVersion && !savedPath.empty() && std::filesystem::is_regular_file(savedPath)) {
        // With no MD5 from the server the version match alone decides. FileMd5 gives lower-case
        // hex and the comparison is case-sensitive, so the server's text must be lower case too.
        if (_dllMD5.empty() || _dllMD5 == FileMd5(savedPath)) {
            eng::log::info("本地版本和服务器一致，直接开始加载DLL");
            OnHotDllDownloaded(_dllVersion, savedPath, std::nullopt);
            co_return;
        }
        eng::log::error("本地dll的md5和服务器不一致，重新下载dll");
    }

    const std::string downloadPath =
        eng::paths::persistent_data() + "/" + zr_download::FileNameFromUrl(url, kFallbackName);
    // The downloader can outlast this component; the reference then gives null and both callbacks
    // do nothing.
    eng::Ref<LoadingHotDll> self(this);
    LoadingDownloader::inst()->WWWDownloadFile(
        url, kDownloadTimeout, downloadPath, false,
        [self, url, downloadPath, savedPath](const std::optional<eng::Bytes>&, const std::optional<std::string>& error) {
            if (LoadingHotDll* s = self.get()) s->OnDownloaded(url, downloadPath, savedPath, error);
        },
        [self](float p) {
            LoadingHotDll* s = self.get();
            if (s && s->_callbackProgress) s->_callbackProgress(p);
        });
}

// Sorts the result in order: a storage failure ends the step, a network failure or a wrong MD5
// tries the next address after the delay, and a good file goes on to loading.
void LoadingHotDll::OnDownloaded(const std::string& url, const std::string& downloadPath, const std::string& savedPath,
                                 const std::optional<std::string>& error) {
    if (zr_download::IsSaveFailure(error)) {
        // Fetching again would fail the same way: the player is told why.
        eng::log::error("dll无法写入本地存储：" + *error);
        if (_callbackFail) _callbackFail("ERROR: PROJECT LOAD FAILED\n" + *error);
        return;
    }
    if (error) {
        eng::log::error("dll下载失败，url: " + url + "，错误信息：" + *error);
        start_routine(TryInitDll(true));
        return;
    }
    if (!_dllMD5.empty() && _dllMD5 != FileMd5(downloadPath)) {
        eng::log::error("下载的dll的md5和服务器不一致，2秒后重试：" + url);
        start_routine(TryInitDll(true));
        return;
    }
    OnHotDllDownloaded(_dllVersion, downloadPath, savedPath);
}

// Shared end of the saved-copy and download routes. The progress stands at 0.99 while the file is
// loaded and reaches 1 only after success.
void LoadingHotDll::OnHotDllDownloaded(int32_t dllVersion, const std::string& fileDownloadPath,
                                       const std::optional<std::string>& oldPathToDelete) {
    (void)oldPathToDelete;  // the old file stays where it is
    if (_callbackProgress) _callbackProgress(0.99f);
    eng::log::info("加载dll：" + (fileDownloadPath.empty() ? std::string("stream默认dll") : fileDownloadPath) +
                   "，版本：" + std::to_string(dllVersion));
    try {
        DoLoadHotDll(fileDownloadPath);
    } catch (const std::exception& e) {
        // The record is reset before the file is removed, so the next start downloads afresh.
        // Version 0 cannot match there, since Begin does not reach TryInitDll with 0.
        SetHotCookie(kPrefVersion, "0");
        SetHotCookie(kPrefPath, "");
        eng::log::error(eng::exception_text(e));
        std::error_code ec;
        // The error-code form does not throw, so a failed removal is logged and the fail callback
        // still runs.
        std::filesystem::remove(fileDownloadPath, ec);
        if (ec) eng::log::error("删除文件失败：" + ec.message());
        if (_callbackFail) _callbackFail("ERROR: PROJECT LOAD FAILED");
        return;
    }
    // Written after the load has succeeded, so the record does not name a file that failed to
    // load.
    SetHotCookie(kPrefVersion, std::to_string(dllVersion));
    SetHotCookie(kPrefPath, fileDownloadPath);
    if (_callbackProgress) _callbackProgress(1);
    if (_callbackOk) _callbackOk(dllVersion);
}

void LoadingHotDll::DoLoadHotDll(const std::string& dllDownloadPath) {
    // The compiled-in domain: a given file is read and unpacked, and nothing
    // of it runs.
    ZRHotAppDomain::Init(std::make_shared<HotInterfaceDelegate>(), std::make_shared<HotInterfaceAdapters>(),
                         std::make_shared<HotInterfaceCLRBinding>(), dllDownloadPath);
    HotUpdater::Begin();
    // Set last: if Init throws, the state keeps its former value and a later Begin does not take
    // the file for loaded.
    ProcessState::current().loadedDllVersion = _dllVersion;
}
