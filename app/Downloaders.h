#pragma once
// The client's two HTTP downloaders: LoadingDownloader, an engine-side
// component the hot-code step uses before any script runs, and HotDownloader,
// a script the configuration pack, the asset packs and the battle replays use
// after it. Each is a singleton on a persistent object of its own name, and
// both run one download routine: a GET polled once per frame, with progress,
// an optional time-out and an optional save to a file.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/bytes.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "framework/HotBehaviour.h"

// Bytes and no error on success; no bytes and an error text on failure.
using OnCompleteBytes =
    std::function<void(const std::optional<eng::Bytes>& byteDownloaded, const std::optional<std::string>& error)>;
using OnCompleteText =
    std::function<void(const std::optional<std::string>& textDownloaded, const std::optional<std::string>& error)>;
using OnProgress = std::function<void(float process)>;

namespace zr_download {

// Bodies above this fail the download ("response too large").
inline constexpr size_t kBodyCap = size_t{512} << 20;

// The error of a download whose body arrived but could not be saved (no
// space, no permission): a failure of the device's storage, not the network's.
// The text goes on with the system's reason and the path.
inline constexpr const char* kSaveFailed = "WriteFile failed: ";
bool IsSaveFailure(const std::optional<std::string>& error);

// One download. Each frame: a finished request saves its body (DES-encrypted
// first when needSaveEncrypt; folders made, an existing file replaced; a save
// that fails ends the download with kSaveFailed and the reason, unlogged: the
// caller tells it)
// and hands the plain bytes on; a failed one hands on its
// error; past timeoutSeconds (> 0) it ends with "timeout!"; otherwise progress.
// A stall of stallSeconds (> 0) without a body byte fails it with "stalled".
// Stopping the routine from outside ends the transfer.
// A body above bodyCap fails the download. Addresses are logged redacted.
eng::Routine WWWDownloadBytes(std::string url, float timeoutSeconds, std::string saveFullPath, bool needSaveEncrypt,
                              OnCompleteBytes onComplete, OnProgress onProgress, bool logSavePath,
                              float stallSeconds = 0, size_t bodyCap = kBodyCap);

// The body as UTF-8 text; no text on error.
OnCompleteBytes AsText(OnCompleteText onComplete);

// The last path segment of a download address, percent-decoded, when it is one
// plain file name (not empty, no "/", "\", "..", ":" or NUL); otherwise
// `fallback`. Query and fragment are not part of it.
std::string FileNameFromUrl(const std::string& url, const std::string& fallback);

}  // namespace zr_download

class LoadingDownloader : public eng::Behaviour {
public:
    LoadingDownloader() : eng::Behaviour(0) {}

    // The component on the persistent object "LoadingDownloader", made on first use.
    static LoadingDownloader* inst();

    void WWWDownloadFile(const std::string& url, float timeoutSeconds, const std::string& saveFullPath,
                         bool needSaveEncrypt, OnCompleteBytes onComplete, OnProgress onProgress);
    // onProgress is not called.
    void WWWDownloadText(const std::string& url, float timeoutSeconds, const std::string& localFullPath, bool encrypt,
                         OnCompleteText onComplete, OnProgress onProgress);
    void WWWGetText(const std::string& url, float timeoutSeconds, OnCompleteText onComplete);

private:
    static eng::Ref<LoadingDownloader> _inst;
};

class HotDownloader : public HotBehaviour {
    ZR_CLASS(HotDownloader, HotBehaviour, "HotDownloader")

public:
    // The script on the persistent object "HotDownloader", made on first use.
    static std::shared_ptr<HotDownloader> inst();

    void WWWDownloadFile(const std::string& url, float timeoutSeconds, const std::string& saveFullPath,
                         bool needSaveEncrypt, OnCompleteBytes onComplete, OnProgress onProgress,
                         float stallSeconds = 0);
    void WWWDownloadText(const std::string& url, float timeoutSeconds, const std::string& localFullPath, bool encrypt,
                         OnCompleteText onComplete);
    void WWWGetText(const std::string& url, float timeoutSeconds, OnCompleteText onComplete,
                    size_t bodyCap = zr_download::kBodyCap);

private:
    static eng::Ref<eng::SceneObject> _holder;
};
