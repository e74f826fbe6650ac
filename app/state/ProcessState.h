#pragma once
// The values the start-up and login keep "once per process": set the first
// time a step runs and never cleared while the process lives. They belong to
// the client instance (ZRClient), so a new instance on the same folders is a
// restarted process: fresh values here, the same files and preferences.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/object.h"
#include "framework/ZRBuildConfig.h"
#include "framework/ZRCallBack.h"
#include "net/ZRVersionConfig.h"
#include "sdk/LoginResultData.h"

class TADynamicSuperProperties;

struct ProcessState {
    // Startup
    bool isBegin = false;                         // the start screen ran once
    bool isInStartupScene = false;                // from Startup.Init until the start screen goes
    bool isNetInited = false;                     // the HTTP RPC client was initialised
    std::shared_ptr<ZRBuildConfig> buildConfig;   // read at first use, kept once read
    ZRVersionConfig versionConfig;            // the latest server version configuration
    // The hot-code step: the version loaded in this process (-1: none yet).
    int32_t loadedDllVersion = -1;
    // HotApp: its one-time set-up ran.
    bool hotAppCreated = false;
    // The login: the platform component was added; the platform SDK was initialised.
    bool loadedLogonComponent = false;
    bool haveInitSDK = false;
    // The analytics service was started; a player is logged in to it; its
    // super-property provider (none when the start failed before it).
    bool tasdkInited = false;
    bool tasdkInitPid = false;
    std::shared_ptr<TADynamicSuperProperties> tADynamicSuperProperties;
    // The maker's account SDK was initialised, with this server and game id.
    bool zrsdkInited = false;
    std::string zrsdkUrl;
    std::string zrsdkAppId;
    std::optional<std::string> zrsdkLanguage;
    // The account SDK's last login: its logout callback, whether the service
    // chose the native account UI, whether the account window lists the
    // maker's other games, and the native login's result.
    ZRCallBackVoid zrsdkOnLogoutSuccess;
    bool zrsdkUseUGUI = false;
    bool zrsdkNeedOtherGames = false;
    std::optional<LoginResultData> lastLoginRst;
    // The account service's texts of the current login or pay flow.
    std::map<std::string, std::string> zrsdkTexts;
    // The account's pay caps in yuan, set at each login completion (none: the
    // largest int), and the play time counted for guests on this device and
    // for the minor whose time is counted today, in seconds.
    int32_t zrsdkMaxPayOncePrice = INT32_MAX;
    int32_t zrsdkMaxPayMonthPrice = INT32_MAX;
    std::string zrsdkMaxPayPriceTips;
    int32_t zrsdkGuestSeconds = 0;
    int32_t zrsdkNonageSeconds = 0;
    // The first CheckOnlyOne object of the run.
    eng::Ref<eng::Object> checkOnlyOne;
    // The editor's version-and-address label text.
    std::string abTestTips;

    // The running client's state; without a client (unit tests of single
    // steps) one of its own, back to its defaults at every engine reset.
    static ProcessState& current();
    // The build configuration, read at first use and kept once read.
    static const ZRBuildConfig* BuildConfig() {
        auto& c = current().buildConfig;
        if (!c) c = ZRBuildConfig::Load();
        return c.get();
    }
    // Whether the build logs in through the named platform class. Every layer
    // may ask, since it only reads the build configuration.
    static bool BuildUsesLogon(const char* className) {
        const ZRBuildConfig* build = BuildConfig();
        return build && build->logonScript == className;
    }
    // LogonOversea::isOversea: the overseas build, which reports to the outside analytics.
    static bool isOversea() { return BuildUsesLogon("LogonOversea"); }
};
