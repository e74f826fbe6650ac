#pragma once
// The hot-code step, an engine-side component the start screen adds to
// itself: makes sure the hot code the server names is on the device (the copy
// an earlier start saved when version and MD5 match, a download otherwise),
// then chooses the script domain and starts the frame pump.
//
// The scripts are compiled in: the domain is always the compiled-in one. A
// downloaded file is checked against the server's MD5, read and recorded in
// the preferences, never executed.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/ZRCallBack.h"

class LoadingHotDll : public eng::Behaviour {
public:
    LoadingHotDll() : eng::Behaviour(0) {}

    static constexpr const char* kPrefVersion = "HOT_DLL_VERSION";
    static constexpr const char* kPrefPath = "HOT_DLL_LOCAL_PATH";
    static constexpr float kDownloadTimeout = 1200;
    static constexpr float kRetrySeconds = 2;
    // The saved file's name when the address names no plain file.
    static constexpr const char* kFallbackName = "hotdll.bin";

    void Begin(int32_t dllVersion, const std::string& dllMD5, const std::vector<std::string>& dllDownloadUrls,
               ZRCallBackInt callbackOk, ZRCallBackString callbackFail, ZRCallBackFloat callbackProgress);
    // One attempt with the next address; after 2 s when needDelay.
    eng::Routine TryInitDll(bool needDelay);
    void OnHotDllDownloaded(int32_t dllVersion, const std::string& fileDownloadPath,
                            const std::optional<std::string>& oldPathToDelete);
    // Raises when a given file cannot be read.
    void DoLoadHotDll(const std::string& dllDownloadPath);

    static void SetHotCookie(const std::string& key, const std::string& value);
    static std::string GetHotCookie(const std::string& key, const std::string& defaultValue);

    // Download attempts so far; picks the next address.
    int32_t countTry = 0;

private:
    void OnDownloaded(const std::string& url, const std::string& downloadPath, const std::string& savedPath,
                      const std::optional<std::string>& error);

    ZRCallBackInt _callbackOk;
    ZRCallBackString _callbackFail;
    ZRCallBackFloat _callbackProgress;
    int32_t _dllVersion = -1;
    std::string _dllMD5;
    std::vector<std::string> _dllDownloadUrls;
};
