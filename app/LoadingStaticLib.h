#pragma once
// The configuration-pack step, a script the client loading adds to the start
// screen's object: makes sure the unpacked configuration of the server's
// version is in the cache folder (kept from an earlier start, copied from the
// application's packaged pack, or downloaded), opens its database, loads its
// JSON files and the cached lookups, then lets every game module read its
// configuration.
//
// A pack is a run of entries [name length][name][data length][zlib data]
// (docs/ASSETS.md). Unpacking takes only entry names that are one plain file
// name, sizes that fit the file, and at most the configured number of
// unpacked bytes; anything else fails the pack, and the step retries.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "framework/HotBehaviour.h"

class LoadingStaticLib : public HotBehaviour {
    ZR_CLASS(LoadingStaticLib, HotBehaviour, "LoadingStaticLib")

public:
    static constexpr const char* DOWNLOAD_STATIC_DIRNAME = "StaticLibDownload";
    static constexpr const char* STREAM_STATIC_DIRNAME = "StaticLibDir";
    static constexpr const char* EDITOR_SQLITE_TEMP_DIRNAME = "EditorSqliteTempDir";
    // The packaged copy's record: version, a grave accent, the pack's path
    // below the packaged assets.
    static constexpr const char* kStreamConfigFile = "/StaticLibDir/config_staticlib.txt";
    // The preference of a language's cached version: this + the language name.
    static constexpr const char* kCookiePrefix = "STATIC_LIB_VERSION_";
    // The pack file while it waits to be unpacked. A fixed name: the download
    // address is the server's text and never names a file here.
    static constexpr const char* kPackFileName = "staticlib.zrbundle";
    static constexpr float kDownloadTimeout = 1200;
    static constexpr float kRetrySeconds = 2;

    // Stores the arguments and makes the first attempt. callbackResult runs
    // once, when the configuration is loaded; callbackProgress gets the
    // download's progress, then 0.99 and 1.
    void Begin(const std::string& lang, int32_t staticLibVersion, const std::vector<std::string>& staticDownloadUrls,
               std::function<void()> callbackResult, std::function<void(float)> callbackProgress);
    // One attempt with the next address; after 2 s when needDelay.
    eng::Routine TryInit(bool needDelay);
    // Unpacks the pack at downloadStaticPath (none when empty) into its folder
    // and loads the configuration of libVersion from downloadStaticDir.
    void OnStaticDataDownloaded(int32_t libVersion, const std::string& downloadStaticDir,
                                const std::string& downloadStaticPath);

    // Unpacks a pack file into a folder; false (logged) when the pack cannot
    // be read, is malformed or exceeds the unpacked-size cap. Files written
    // before a failure stay; nothing is written outside the folder.
    // `saveFailure`, when given, gets the reason (with the path) of a file the
    // storage refused or had no room for, unlogged: the caller tells it; it
    // stays empty for a bad pack.
    static bool UncompressZRBundle(const std::string& compressedFilePath, const std::string& decompressDir,
                                   std::string* saveFailure = nullptr);
    static bool UncompressZRBundle(const std::string& compressedFilePath, const std::string& decompressDir,
                                   uint64_t maxUnpackedBytes, std::string* saveFailure = nullptr);

    void SaveStaticLibCookie(int32_t libVersion);
    static void SetHotCookie(const std::string& key, const std::string& value);
    static std::string GetHotCookie(const std::string& key, const std::string& defaultValue);

    // The writable data folder joined with "StaticLibDownload".
    static std::string CacheDir();

    // Attempts that picked an address; chooses the next one.
    int32_t countTry = 0;

private:
    void Retry();
    // A write the storage refused: said with its reason, retried only on the player's OK.
    void StopOnSaveFailure(const std::string& reason);
    // The packaged pack of the server's version copied to packPath; false when
    // there is none.
    bool CopyStreamPack(const std::string& packPath);

    std::string _lang;
    std::function<void()> _callbackResult;
    std::function<void(float)> _callbackProgress;
    int32_t _staticLibVersion = -1;
    std::vector<std::string> _staticDownloadUrls;
};
