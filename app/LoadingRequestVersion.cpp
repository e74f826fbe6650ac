/*
 * Asks the login server for the version configuration and keeps asking until a readable answer
 * comes or the server reports a version mismatch. RequestVersionInfo sends the request, and
 * OnError decides between the mismatch alert and a delayed resend. The caller's callback travels
 * through each round and runs once a configuration has been parsed.
 */
#include "app/LoadingRequestVersion.h"

#include "app/Startup.h"
#include "engine/error.h"
#include "engine/log.h"
#include "framework/HotHelper.h"
#include "net/RpcHttpClient.h"

std::string LoadingRequestVersion::OSPlatformName(ZROSPlatform platform) {
    switch (platform) {
        case ZROSPlatform::UNKOWN: return "UNKOWN";
        case ZROSPlatform::ANDROID: return "ANDROID";
        case ZROSPlatform::IOS: return "IOS";
        case ZROSPlatform::WSA: return "WSA";
        case ZROSPlatform::WIN: return "WIN";
        case ZROSPlatform::LINUX: return "LINUX";
        case ZROSPlatform::MACOS: return "MACOS";
        case ZROSPlatform::STEAM: return "STEAM";
        case ZROSPlatform::WEB: return "WEB";
    }
    // Reached by a value outside the listed ones; the server then gets its number as text.
    return std::to_string(static_cast<int>(platform));
}

eng::Json LoadingRequestVersion::RequestArgs() {
    // Stands in with default field values while no build configuration has been read, so the
    // request can still be built.
    static const ZRBuildConfig unread;
    const ZRBuildConfig* found = Startup::buildConfig();
    const ZRBuildConfig& build = found ? *found : unread;
    return {{"product_id", build.productId},
            {"product_version", build.version},
            {"product_osplatform", OSPlatformName(ZRUtilPlatform::OSPlatform())},
            {"product_isIL2CPP", ZRUtilPlatform::IsAotCompiled ? 1 : 0},
            {"product_isEditor", ZRUtilPlatform::IsEditor() ? 1 : 0}};
}

void LoadingRequestVersion::RequestVersionInfo(OnVersionInfo callback) {
    eng::log::info(std::string("请求版本信息，请求命令： ") + kCommand);
    eng::Ref<LoadingRequestVersion> self(this);
    RpcHttpClient::inst()->RpcHttpWait(
        kCommand, RequestArgs(),
        [self, callback](const eng::Json& data) {
            LoadingRequestVersion* s = self.get();
            if (!s) return;
            eng::log::info("bundle info:" + eng::json::dump(data));
            ZRVersionConfig config;
            try {
                config = ZRVersionConfig::Parse(data);
            } catch (const eng::Exception& e) {
                // An unreadable answer takes the same way as a failed request and is asked for
                // again.
                s->OnError(e.full_text(), callback);
                return;
            }
            // Outside the try block, so an exception from the callback is not mistaken for a bad
            // answer.
            if (callback) callback(config);
        },
        [self, callback](const std::string& text) {
            if (LoadingRequestVersion* s = self.get()) s->OnError(text, callback);
        });
}

void LoadingRequestVersion::OnError(const std::string& text, OnVersionInfo callback) {
    if (text.starts_with("ERROR_VERSION")) {
        // "ERROR_VERSION#address#tip" splits into three pieces, of which the second and third are
        // shown; a missing piece becomes an empty text. The callback is not called on this way, so
        // the start-up goes no further.
        const std::vector<std::string> pieces = HotHelper::Split(text, '#');
        Startup::ShowVersionNotMatch(pieces.size() > 1 ? pieces[1] : "", pieces.size() > 2 ? pieces[2] : "");
        return;
    }
    eng::log::error("请求版本信息失败，2秒后重试获取，此次错误信息：" + text);
    start_routine(RequestLater(std::move(callback)));
}

// The callback is taken by value because the routine must own it across the wait.
eng::Routine LoadingRequestVersion::RequestLater(OnVersionInfo callback) {
    co_await eng::wait_seconds(kRetrySeconds);
    RequestVersionInfo(std::move(callback));
}
