/*
 * Brings the configuration pack for one language and version onto the device and loads it into the
 * database, the JSON tables and the cache. TryInit looks for it in order: the folder filled
 * earlier, the pack shipped with the client, then a download. All three meet in
 * OnStaticDataDownloaded, which unpacks if needed, loads, and records the version last. Bad packs
 * and network failures retry after a delay, a storage failure waits for the player, and a failure
 * in the modules' configuration ends the sequence.
 */
#include "app/LoadingStaticLib.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/Downloaders.h"
#include "app/ZRClient.h"
#include "data/LogicCache.h"
#include "data/StaticJsonManager.h"
#include "data/ZRLanguageBuiltin.h"
#include "data/ZRSqlite.h"
#include "engine/crypto.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "framework/Modules.h"
#include "framework/ZRUtilFile.h"
#include "ui/alerts/AlertManager.h"

namespace {

// Each length sits in the first 4 bytes (little endian) of a 32-byte field.
constexpr size_t kLengthField = 32;
// Input handed to the inflater at a time, so each slice's output goes to the
// file before the next one is made.
constexpr size_t kInflateSlice = size_t{256} << 10;

// The bytes 10 01 00 00 (hex) give 0x110, which is 272. Each byte is widened before the shift,
// since shifting a promoted int by 24 could run into its sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The result 0 cannot match a wanted version, because TryInit turns version 0 away before it
// compares.
int32_t ParseVersion(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const eng::Exception&) {
        return 0;  // an unreadable record names no cached version
    }
}

// A file the storage would not take (full, refused): not the pack's fault.
struct SaveError : eng::IOError {
    // Uses the system's reason where there is one and a general I/O error where errno is still 0.
    // As its own type it lets the callers tell a storage failure from a damaged pack.
    explicit SaveError(const std::filesystem::path& target)
        : eng::IOError("cannot write " + target.string() + ": " + std::strerror(errno ? errno : EIO)) {}
};

// Inflates one entry straight into its file; at most `budget` bytes, which
// shrinks by what was written. A failed entry leaves no file of its name.
void InflateToFile(eng::ByteView packed, const std::filesystem::path& target, uint64_t& budget) {
    // Cleared first, so that SaveError does not report the reason of some earlier, unrelated
    // failure.
    errno = 0;
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    try {
        if (!out) throw SaveError(target);
        // The remaining budget is handed over as the output limit, so an entry is held to what the
        // entries before it have left.
        eng::crypto::ZlibStream z(eng::crypto::ZlibStream::Mode::Inflate, -1, static_cast<size_t>(budget));
        uint64_t written = 0;
        // A packed entry of 600 KiB goes in as slices of 256, 256 and 88 KiB; the output of each
        // is written before the next is inflated, which keeps little of the unpacked data in
        // memory.
        for (size_t at = 0; at < packed.size(); at += kInflateSlice) {
            z.write(packed.subspan(at, std::min(kInflateSlice, packed.size() - at)));
            const eng::Bytes piece = z.take_output();
            out.write(reinterpret_cast<const char*>(piece.data()), static_cast<std::streamsize>(piece.size()));
            if (!out) throw SaveError(target);
            written += piece.size();
        }
        z.finish();
        // Forces buffered data out while a failure can still be seen; the stream's destructor
        // would swallow it.
        out.flush();
        if (!out) throw SaveError(target);
        // Charged once the whole entry is written. With 100 MiB left and an entry of 30 MiB, the
        // next one may use 70 MiB.
        budget -= written;
    } catch (...) {
        // Closed before the removal because some platforms refuse to delete an open file. The
        // error-code form of remove keeps a second failure from replacing the one being passed on.
        out.close();
        std::error_code ec;
        std::filesystem::remove(target, ec);
        throw;
    }
}

}  // namespace

void LoadingStaticLib::RegisterMembers(eng::rt::ClassBuilder<LoadingStaticLib>&) {}

std::string LoadingStaticLib::CacheDir() { return ZRUtilPath::GetDownloadDir() + "/" + DOWNLOAD_STATIC_DIRNAME; }

void LoadingStaticLib::SetHotCookie(const std::string& key, const std::string& value) {
    // Every preference write is committed before it returns.
    eng::Prefs::set_text(key, value);
}

std::string LoadingStaticLib::GetHotCookie(const std::string& key, const std::string& defaultValue) {
    return eng::Prefs::get_text(key, defaultValue);
}

// The record is kept per language, so the version of one language says nothing about another.
void LoadingStaticLib::SaveStaticLibCookie(int32_t libVersion) {
    SetHotCookie(kCookiePrefix + _lang, std::to_string(libVersion));
}

// Keeps the request in the fields because every retry reads it from there.
void LoadingStaticLib::Begin(const std::string& lang, int32_t staticLibVersion,
                             const std::vector<std::string>& staticDownloadUrls, std::function<void()> callbackResult,
                             std::function<void(float)> callbackProgress) {
    _lang = lang;
    _staticLibVersion = staticLibVersion;
    _staticDownloadUrls = staticDownloadUrls;
    _callbackResult = std::move(callbackResult);
    _callbackProgress = std::move(callbackProgress);
    StartCoroutine(TryInit(false));
}

void LoadingStaticLib::Retry() { StartCoroutine(TryInit(true)); }

// Storage failures are not retried on a timer. The attempt starts again when the player confirms
// the alert, without the delay, and it moves on to the next address like any other attempt.
void LoadingStaticLib::StopOnSaveFailure(const std::string& reason) {
    eng::log::error("静态库无法写入本地存储，等待玩家确认后重试：" + reason);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    const std::string alert = ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::netShutFatal) + "\n" + reason;
    AlertManager::ShowModalWithOnlyOk(alert, [weak] {
        auto self = std::static_pointer_cast<LoadingStaticLib>(weak.lock());
        if (!IsNone(self)) self->StartCoroutine(self->TryInit(false));
    });
    ZRClient::ReportRestartNeeded(alert);
}

// One attempt. Each way out either hands over to OnStaticDataDownloaded, starts a new routine
// through Retry, or leaves the rest to the download callbacks.
eng::Routine LoadingStaticLib::TryInit(bool needDelay) {
    if (needDelay) co_await eng::wait_seconds(kRetrySeconds);
    static constexpr const char* kNoVersion = "服务器暂未配置静态库版本号或下载地址，2秒后重试";
    // Must come before the remainder below, which would otherwise divide by zero.
    if (_staticDownloadUrls.empty()) {
        eng::log::error(kNoVersion);
        Retry();
        co_return;
    }
    const std::string url = _staticDownloadUrls[static_cast<size_t>(countTry) % _staticDownloadUrls.size()];
    // Raised on every attempt, so a failing address gives way to the next: with two addresses the
    // attempts use 0, 1, 0, 1.
    ++countTry;
    if (_staticLibVersion == 0 || url.empty()) {
        eng::log::error(kNoVersion);
        Retry();
        co_return;
    }

    const std::string record = GetHotCookie(kCookiePrefix + _lang, "0");
    eng::log::info("下载目录中的静态库版本：" + record);
    const std::string cacheDir = CacheDir();
    if (ParseVersion(record) == _staticLibVersion) {
        eng::log::info("本地版本和服务器一致，直接开始加载静态数据");
        // The empty pack path tells the next step that the folder is already unpacked.
        OnStaticDataDownloaded(_staticLibVersion, cacheDir, "");
        co_return;
    }

    // The database is let go first, since its file lies in the folder that is emptied next. The
    // reset also removes what a failed unpacking left behind.
    ZRSqlite::inst().Destroy();
    ZRUtilFile::ResetDir(cacheDir);
    const std::string packPath = cacheDir + "/" + kPackFileName;
    if (CopyStreamPack(packPath)) {
        OnStaticDataDownloaded(_staticLibVersion, cacheDir, packPath);
        co_return;
    }

    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The version, folder and pack path are copied into the callback, so the result is handled
    // with the values the download was started with.
    const int32_t version = _staticLibVersion;
    OnCompleteBytes onComplete = [weak, version, cacheDir, packPath](const std::optional<eng::Bytes>&,
                                                                      const std::optional<std::string>& error) {
        auto self = std::static_pointer_cast<LoadingStaticLib>(weak.lock());
        if (IsNone(self)) return;
        // Tested before the general error, which would otherwise send a full storage into endless
        // downloads.
        if (zr_download::IsSaveFailure(error)) {
            self->StopOnSaveFailure(*error);
            return;
        }
        if (error) {
            eng::log::error("下载静态库失败，2秒后重试加载静态库，此次错误信息：" + *error);
            self->Retry();
            return;
        }
        self->OnStaticDataDownloaded(version, cacheDir, packPath);
    };
    OnProgress onProgress = [weak](float p) {
        auto self = std::static_pointer_cast<LoadingStaticLib>(weak.lock());
        if (!IsNone(self) && self->_callbackProgress) self->_callbackProgress(p);
    };
    HotDownloader::inst()->WWWDownloadFile(url, kDownloadTimeout, packPath, false, std::move(onComplete),
                                           std::move(onProgress));
}

// Copies the pack shipped with the client when its version is the wanted one. Any false sends
// TryInit on to the download: no record, another version, no path, or a failed read or write.
bool LoadingStaticLib::CopyStreamPack(const std::string& packPath) {
    const std::string streaming = ZRUtilPath::GetStreamAssetsPathIO();
    const std::optional<std::string> config = ZRUtilFile::WWWReadText(streaming + kStreamConfigFile, false, false);
    if (!config) return false;
    // The record is the version and the path with a backquote between them: "12`packs/a.bin" gives
    // 12 and "packs/a.bin". Without the backquote the whole text is the version and the path stays
    // empty, which is refused below.
    const size_t accent = config->find('`');
    const std::string version = config->substr(0, accent);
    const std::string path = accent == std::string::npos ? "" : config->substr(accent + 1);
    eng::log::info("stream中的静态库版本：" + version + "，路径：" + path);
    if (ParseVersion(version) != _staticLibVersion || path.empty()) return false;
    eng::log::info("stream中的静态库版本和服务器一致，复制到下载目录后，直接开始加载静态数据");
    const std::optional<eng::Bytes> pack = ZRUtilFile::WWWReadBytes(streaming + path, true);
    // A record without its pack leaves nothing to copy: the pack is downloaded.
    return pack && ZRUtilFile::IOWriteBytes(packPath, *pack);
}

// Takes over from all three sources. Loading goes on to the caller only through the last line;
// each earlier return has either arranged another attempt or left an alert.
void LoadingStaticLib::OnStaticDataDownloaded(int32_t libVersion, const std::string& downloadStaticDir,
                                              const std::string& downloadStaticPath) {
    if (_callbackProgress) _callbackProgress(0.99f);
    if (!downloadStaticPath.empty()) {
        const std::string folder = std::filesystem::path(downloadStaticPath).parent_path().string();
        std::string saveFailure;
        // The reason tells the two failures apart: filled means that the storage refused the file
        // and the player must act, empty means that the pack is bad and is fetched again.
        if (!UncompressZRBundle(downloadStaticPath, folder, &saveFailure)) {
            if (!saveFailure.empty()) {
                StopOnSaveFailure(saveFailure);
                return;
            }
            eng::log::error("文件解析失败，2秒后重试");
            Retry();
            return;
        }
        std::error_code ec;
        // The packed file is no longer needed once its entries are out; a failed removal is
        // ignored because loading does not depend on it.
        std::filesystem::remove(downloadStaticPath, ec);
    }

    try {
        // Version 12 and language "en" open "12-en.sqlite", so the pack must hold a database of
        // exactly that name.
        ZRSqlite::inst().Init(downloadStaticDir + "/" + std::to_string(libVersion) + "-" + _lang + ".sqlite");
        StaticJsonManager::Init(downloadStaticDir);
        LogicCache::Init();
    } catch (...) {
        const std::string error = eng::current_exception_text();
        // The record goes back to 0 so that the next attempt does not take the cached way. With
        // the old record still matching, it would load the same broken or emptied folder again and
        // again.
        SaveStaticLibCookie(0);
        eng::log::error("加载静态库失败，2秒后重试下载静态库，此次错误信息：" + error);
        // A failed reset is only logged: the retry must start regardless, and TryInit resets the
        // folder itself before it fetches.
        try {
            ZRUtilFile::ResetDir(downloadStaticDir);
        } catch (...) {
            eng::log::error("删除文件失败：" + eng::current_exception_text());
        }
        Retry();
        return;
    }

    // Kept apart from the loading above, because a failure here does not count against the pack:
    // the folder stays and no retry starts.
    try {
        Modules::UpdateConfig();
    } catch (...) {
        eng::log::error("配置加载失败：" + eng::current_exception_text());
        // The start-up ends here: OK only closes the alert.
        AlertManager::ShowModalWithOnlyOk("DATA_ERROR_1002", [] {});
        ZRClient::ReportRestartNeeded("DATA_ERROR_1002");
        return;
    }

    // Written after everything has loaded, so a start that breaks off earlier does not mark this
    // version as ready.
    SaveStaticLibCookie(libVersion);
    if (_callbackProgress) _callbackProgress(1);
    if (_callbackResult) _callbackResult();
}

bool LoadingStaticLib::UncompressZRBundle(const std::string& compressedFilePath, const std::string& decompressDir,
                                          std::string* saveFailure) {
    // Megabytes to bytes: 512 becomes 536870912. The cast comes before the shift so that large
    // settings do not overflow 32 bits.
    const uint64_t cap = static_cast<uint64_t>(ZRClient::Settings().configPack.maxUnpackedMb) << 20;
    return UncompressZRBundle(compressedFilePath, decompressDir, cap, saveFailure);
}

// Reads the pack as a run of entries, each a name length field, the name, a data length field and
// the deflated data. A name of 9 bytes and 100 bytes of data take 32 + 9 + 32 + 100 = 173 bytes,
// with the data at offset 73. The byte limit covers the unpacked size of all entries together.
bool LoadingStaticLib::UncompressZRBundle(const std::string& compressedFilePath, const std::string& decompressDir,
                                          uint64_t maxUnpackedBytes, std::string* saveFailure) {
    try {
        const std::optional<eng::Bytes> bytes = ZRUtilFile::IOReadBytes(compressedFilePath);
        if (!bytes) throw eng::IOError("no pack file: " + compressedFilePath);
        const uint8_t* data = bytes->data();
        const size_t inputLen = bytes->size();
        std::filesystem::create_directories(decompressDir);
        uint64_t budget = maxUnpackedBytes;
        size_t offset = 0;
        // The entry's next `n` bytes, which must lie inside the pack.
        auto take = [&](size_t n, const char* what) {
            // Written as a subtraction because offset does not exceed inputLen, so it cannot wrap,
            // while offset + n could where size_t has 32 bits.
            if (inputLen - offset < n)
                throw eng::FormatError(std::string(what) + " at " + std::to_string(offset) + " runs past the end of the pack");
            const size_t at = offset;
            offset += n;
            return at;
        };
        while (offset < inputLen) {
            const uint32_t nameLen = ReadU32(data + take(kLengthField, "the name length"));
            const std::string name(reinterpret_cast<const char*>(data + take(nameLen, "the entry name")), nameLen);
            // The name is joined to the target folder below; demanding one plain file name keeps
            // the entry from landing in another folder.
            if (!ZRUtilPath::IsPlainFileName(name))
                throw eng::FormatError("the entry name is not one plain file name: " + name);
            const uint32_t dataLen = ReadU32(data + take(kLengthField, "the data length"));
            const size_t dataOffset = take(dataLen, "the entry data");
            try {
                // Passes a view into the loaded pack, not a copy. The budget goes by reference and
                // carries over from entry to entry.
                InflateToFile(eng::ByteView(data + dataOffset, dataLen), std::filesystem::path(decompressDir) / name,
                              budget);
            } catch (const SaveError&) {
                throw;  // the storage's fault, told once below
            } catch (...) {
                eng::log::error("解压异常: curindex:" + std::to_string(dataOffset) + " inputLen:" + std::to_string(inputLen) +
                                "， readlen:" + std::to_string(dataOffset) + "， errmsg:" + eng::current_exception_text());
                // Ends the whole pack at the first bad entry. Entries already written stay in the
                // folder until the next attempt resets it.
                throw;
            }
        }
    } catch (const SaveError& e) {
        // Not the pack's fault: a caller that takes the reason tells it.
        if (saveFailure) *saveFailure = e.message();
        else eng::log::error(e.full_text());
        return false;
    } catch (...) {
        // Logged here and not handed to saveFailure, whose emptiness tells the caller that the
        // pack itself could not be used.
        eng::log::error("文件解析失败！" + eng::current_exception_text());
        return false;
    }
    return true;
}
