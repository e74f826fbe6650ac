/*
 * Drives the client's start-up as a chain of callbacks, each step beginning only when the one
 * before it has succeeded. It first asks the version servers how to proceed, then points the RPC
 * client at the login server, requests the full version configuration, loads the hot code and
 * hands over to the script side. `_getVersionSuccess` decides which of the competing version
 * answers counts, and it is reopened when an answer asks for another round. Results that must
 * outlive the screen go to ProcessState, while the component itself holds only widgets, loaders
 * and progress.
 */
#include "app/Startup.h"

#include <fmt/format.h>

#include "app/LoadingRequestVersion.h"
#include "app/ZRClient.h"
#include "app/state/ProcessState.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRLanguageBuiltin.h"
#include "engine/app_control.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/HotHelper.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtils.h"
#include "net/RpcHttpClient.h"
#include "net/ZRHttpClient.h"
#include "sdk/OutsideServices.h"
#include "sdk/TASDK.h"
#include "ui/alerts/AlertManager.h"

// Only the four widget references are copied. The canvas, loaders, progress and accepted-answer
// flag start from their defaults, so a copy begins its own start-up.
Startup::Startup(const Startup& other)
    : eng::Behaviour(other),
      ProgressBar(other.ProgressBar),
      TextProgress(other.TextProgress),
      TextDownloadInfo(other.TextDownloadInfo),
      TextVersion(other.TextVersion) {}

// The copied references still name the source's widgets until they are passed through the map, so
// a widget field added to the copy constructor needs a line here too.
void Startup::remap(const CloneMap& m) {
    ProgressBar = m.remap(ProgressBar);
    TextProgress = m.remap(TextProgress);
    TextDownloadInfo = m.remap(TextDownloadInfo);
    TextVersion = m.remap(TextVersion);
}

const ZRBuildConfig* Startup::buildConfig() { return ProcessState::BuildConfig(); }

void Startup::SetBuildConfig(ZRBuildConfig config) {
    // A new object replaces the old one, so a pointer taken earlier from buildConfig() does not
    // show the new values.
    ProcessState::current().buildConfig = std::make_shared<ZRBuildConfig>(std::move(config));
}

ZRVersionConfig& Startup::versionConfig() { return ProcessState::current().versionConfig; }
bool Startup::isBegin() { return ProcessState::current().isBegin; }
bool Startup::isInStartupScene() { return ProcessState::current().isInStartupScene; }

void Startup::ChangeToStartupScene() { eng::Scenes::load(ZRClient::kStartScene); }

void Startup::Init() {
    ZRClientLanguage::Initialize();
    _defaultLang = ZRClientLanguage::Code(ZRClientLanguage::CurrentLanguage());
    outside::Outside().crash.Start(ZRClient::Settings().crashAppId, "error", true);
    TASDK::Init();
    ProcessState& state = ProcessState::current();
    state.isBegin = true;
    state.isInStartupScene = true;
    eng::app::set_run_in_background(true);
    eng::app::set_never_sleep(true);
    // The search begins at the parent, so a start screen placed at the root leaves the default
    // canvas null.
    eng::SceneObject* parent = owner().parent();
    _canvas = parent ? parent->get_in_parent<eng::Canvas>() : nullptr;
    AlertManager::set_DefaultCanvas(_canvas.get());
    if (const ZRBuildConfig* build = buildConfig(); build && TextVersion) TextVersion->set_text("版本: " + build->version);
}

void Startup::start() {
    Init();
    _loadingRequestVersion = &owner().add<LoadingRequestVersion>();
    _loadingHotDll = &owner().add<LoadingHotDll>();
    SetProgress(0.1f, 0, "");
    if (!buildConfig()) {
        // Without the build configuration there is no version service to ask.
        eng::log::error("start-up stops: no build configuration");
        return;
    }
    // Callbacks hold an eng::Ref and test it when they run, because an answer may arrive after the
    // component has gone.
    eng::Ref<Startup> self(this);
    VersionCheck([self] {
        if (Startup* s = self.get()) s->OnVersionChecked();
    });
}

void Startup::OnVersionChecked() {
    LoadingRequestVersion* request = _loadingRequestVersion.get();
    if (!request) return;
    eng::Ref<Startup> self(this);
    request->RequestVersionInfo([self](const ZRVersionConfig& config) {
        // Stored before the component is tested, so the process keeps the configuration even when
        // the start screen no longer exists.
        versionConfig() = config;
        if (Startup* s = self.get()) s->LoadHotDll(config.dllVersion, config.dllMd5, config.dllDownloadUrls);
    });
}

void Startup::on_destroy() { ProcessState::current().isInStartupScene = false; }

// ---------------------------------------------------------------- version check

void Startup::VersionCheck(ZRCallBackVoid cbVersionCheckSuccess) {
    if (_getVersionSuccess) return;
    const ZRBuildConfig* build = buildConfig();
    if (!build) return;
    eng::Ref<Startup> self(this);
    // Each address gets its own request and its own retry chain. With an empty list nothing is
    // posted and the callback does not run.
    for (const std::string& address : build->versionAddresses)
        getLogonVersion(address, kVersionCtrlCmd, [self, cbVersionCheckSuccess](const eng::Json& data) {
            if (Startup* s = self.get()) s->versionCheckSuccess(data, cbVersionCheckSuccess);
        });
}

void Startup::getLogonVersion(const std::string& address, const std::string& rpcCmd, ZRCallBackobject cbSuccess) {
    const ZRBuildConfig* build = buildConfig();
    if (!build) return;
    const eng::Json form = {{"version", build->version}, {"product", build->productId}, {"address", address}};
    eng::Ref<Startup> self(this);
    ZRHttpClient::GetInstance()->wwwPostForm(
        "http://" + address + "/rpc/" + rpcCmd, form,
        [self, address, rpcCmd, cbSuccess](const std::string& text, int32_t) {
            if (Startup* s = self.get()) s->OnLogonVersionAnswer(address, rpcCmd, cbSuccess, text);
        },
        [self, address, rpcCmd, cbSuccess](const std::string& error) {
            Startup* s = self.get();
            // Once another address has been accepted, a failure here is dropped and this address's
            // retry chain ends.
            if (!s || s->_getVersionSuccess) return;
            s->RetryLogonVersion(address, rpcCmd, cbSuccess, "请求版本信息失败，2秒后重试获取，此次错误信息：", error);
        });
}

void Startup::OnLogonVersionAnswer(const std::string& address, const std::string& rpcCmd, ZRCallBackobject cbSuccess,
                                   const std::string& text) {
    eng::Json answer;
    try {
        answer = eng::json::parse(text);
    } catch (const eng::Exception& e) {
        // An answer that is no JSON is a failed request like any other.
        if (!_getVersionSuccess)
            RetryLogonVersion(address, rpcCmd, cbSuccess, "请求版本信息失败，2秒后重试获取，此次错误信息：",
                              e.message());
        return;
    }
    // Valid JSON that is no object, such as 3, is treated as {}: it has no errmsg and yields null
    // data, so it reaches the callback as an answer instead of being retried.
    if (!answer.is_object()) answer = eng::Json::object();
    const std::string errmsg = answer.contains("errmsg") ? RpcHttpClient::TextOf(answer["errmsg"]) : "";
    if (!errmsg.empty()) {
        if (_getVersionSuccess) {
            eng::log::error("请求版本信息返回错误，2秒后重试获取，此次错误信息：" + errmsg);
            return;
        }
        RetryLogonVersion(address, rpcCmd, cbSuccess, "请求版本信息返回错误，2秒后重试获取，此次错误信息：", errmsg);
        return;
    }
    const eng::Json data = answer.contains("data") ? answer["data"] : eng::Json();
    if (cbSuccess) cbSuccess(data);
}

void Startup::RetryLogonVersion(const std::string& address, const std::string& rpcCmd, ZRCallBackobject cbSuccess,
                                const std::string& logText, const std::string& error) {
    eng::log::error(logText + error);
    start_routine(LogonVersionLater(address, rpcCmd, std::move(cbSuccess)));
}

// The strings and the callback are taken by value because the routine resumes after the caller's
// references may have ended.
eng::Routine Startup::LogonVersionLater(std::string address, std::string rpcCmd, ZRCallBackobject cbSuccess) {
    co_await eng::wait_seconds(kRetrySeconds);
    // Once an answer was accepted the other addresses are asked no more.
    if (!_getVersionSuccess) getLogonVersion(address, rpcCmd, cbSuccess);
}

namespace {
// A missing key and an empty value both give "", so a caller that must tell them apart has to test
// contains() itself.
std::string Field(const eng::Json& data, const char* key) {
    return data.is_object() && data.contains(key) ? RpcHttpClient::TextOf(data[key]) : "";
}
}  // namespace

void Startup::versionCheckSuccess(const eng::Json& dataObje, ZRCallBackVoid cbVersionCheckSuccess) {
    if (_getVersionSuccess) return;
    // Set before the answer is acted on, so that answers still under way from other addresses are
    // ignored. The FIXING and TARGET_LOGON branches clear it again because they need a further
    // answer.
    _getVersionSuccess = true;
    eng::log::info("版本检测返回：" + eng::json::dump(dataObje));
    std::string state = Field(dataObje, "state");
    if (!dataObje.is_object() || !dataObje.contains("state")) state = "NO_STATE";
    // The flag stays set and the success callback is not run, so start-up stops at the update
    // alert.
    if (state == "UPDATE") {
        ShowVersionNotMatch(Field(dataObje, "downloadUrl"), Field(dataObje, "versionTip"));
    } else if (state == "FIXING") {
        // Without this reset, the VersionCheck that OK starts would return at its first line.
        _getVersionSuccess = false;
        const std::string notes =
            dataObje.contains("fixingNotes") ? Field(dataObje, "fixingNotes") : std::string("NO_fixingNotes");
        eng::Ref<Startup> self(this);
        AlertManager::ShowModalWithOnlyOk(
            notes,
            [self, cbVersionCheckSuccess] {
                if (Startup* s = self.get()) s->VersionCheck(cbVersionCheckSuccess);
            },
            1, "确认");
    } else if (state == "TARGET_LOGON") {
        // The redirect target's answer comes back through this same method and would be dropped at
        // the top if the flag stayed set. The target may itself answer with any state, including
        // another redirect.
        _getVersionSuccess = false;
        const std::string target = Field(dataObje, "logonConfig");
        if (target.empty()) {
            AlertManager::ShowMini("版本配置登陆地址转发错误，请联系管理员，谢谢!", 1.7f);
            return;
        }
        eng::Ref<Startup> self(this);
        getLogonVersion(target, kVersionCtrlCmd, [self, cbVersionCheckSuccess](const eng::Json& data) {
            if (Startup* s = self.get()) s->versionCheckSuccess(data, cbVersionCheckSuccess);
        });
    } else if (state == "USE_INIT_CONFIG") {
        UseInitConfig(dataObje, std::move(cbVersionCheckSuccess));
    } else {
        eng::log::error("do not exist the case:" + state);
    }
}

void Startup::UseInitConfig(const eng::Json& dataObje, ZRCallBackVoid cbVersionCheckSuccess) {
    const std::string address = Field(dataObje, "address");
    if (address.empty()) {
        AlertManager::ShowMini("address登陆地址转发错误，请联系管理员，谢谢!", 1.7f);
        return;
    }
    const auto login = LoginAddress(address);
    if (!login) {
        // The start-up cannot go on without the login server.
        eng::log::error("the login server's address is not host:port: " + address);
        // The success callback is not run, so neither the version configuration nor the hot code
        // is requested.
        return;
    }
    InitRpcHttpClient(login->first, login->second, _defaultLang, std::move(cbVersionCheckSuccess));
}

// "host:9000" gives {"host", 9000}. "host" and ":9000" give none, as does a port that parse_int32
// rejects with an exception.
std::optional<std::pair<std::string, int32_t>> Startup::LoginAddress(const std::string& address) {
    const std::vector<std::string> pieces = HotHelper::Split(address, ':');
    if (pieces.size() < 2 || pieces[0].empty()) return std::nullopt;
    try {
        return std::make_pair(pieces[0], eng::cs::parse_int32(pieces[1]));
    } catch (const eng::Exception&) {
        return std::nullopt;
    }
}

void Startup::ShowVersionNotMatch(const std::string& downloadUrl, const std::string& versionTip) {
    AlertManager::ShowModalWithOnlyOk(versionTip, [downloadUrl, versionTip] {
        // Only recorded for the system to open; never run through a shell.
        eng::app::open_url(downloadUrl);
        // The method is static and the strings are captured by value, so reopening the alert does
        // not depend on a living Startup.
        ShowVersionNotMatch(downloadUrl, versionTip);
    });
}

void Startup::InitRpcHttpClient(const std::string& ip, int32_t port, const std::string& lang,
                                ZRCallBackVoid cbInitSucceed) {
    ProcessState& state = ProcessState::current();
    // The flag lives in ProcessState, so it outlasts this component. A later call ignores its ip,
    // port and lang but still runs the callback, which lets a reloaded start screen continue.
    if (!state.isNetInited) {
        state.isNetInited = true;
        InitHttpNetUI();
        RpcHttpClient::inst()->Init(ConnHttpData(ip, port), lang);
        SetNetProgress(0.8f, ZRLanguageBuiltin::GetLoadedString(ZRLanguageBuiltin::connectToConnectorOk));
    }
    if (cbInitSucceed) cbInitSucceed();
}

void Startup::InitHttpNetUI() { AlertManager::SetupRpcHttpWaitUI(*RpcHttpClient::inst()); }

void Startup::SetNetProgress(float progress, const std::string& log) {
    eng::log::info("网络初始化进度：" + zr_numtext::Float(progress) + "， 信息：" + log);
}

// A new nextBaseProgress opens a stage that starts where the previous one was due to end. After
// (0.1, 0) and then (0.2, 0) the stage runs from 0.1 to 0.2 and the bar shows 10.00%; (0.2, 0.5)
// then gives 0.1 + 0.1 * 0.5 = 0.15, shown as 15.00%.
void Startup::SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog) {
    // The comparison is exact, so every call within one stage must pass the same end value.
    if (nextBaseProgress != _lastSetBaseProgress) {
        _curBaseProgress = _lastSetBaseProgress;
        _lastSetBaseProgress = nextBaseProgress;
    }
    if (baseLog && TextDownloadInfo) TextDownloadInfo->set_text(*baseLog);
    _progress = _curBaseProgress + (nextBaseProgress - _curBaseProgress) * progress;
    if (ProgressBar) ProgressBar->set_value(_progress);
    if (TextProgress) TextProgress->set_text(fmt::format("{:.2f}%", static_cast<double>(_progress) * 100));
    // The text is read back from the widget, so a call with a null baseLog reports the step line
    // set earlier.
    ZRClient::ReportProgress(_progress, TextDownloadInfo ? TextDownloadInfo->text : "");
}

void Startup::LoadHotDll(int32_t dllVersion, const std::string& dllMd5, const std::vector<std::string>& dllDownloadUrls) {
    eng::log::info("开始检测dll下载...");
    SetProgress(0.2f, 0, "");
    LoadingHotDll* step = _loadingHotDll.get();
    if (!step) return;
    eng::Ref<Startup> self(this);
    step->Begin(
        dllVersion, dllMd5, dllDownloadUrls,
        [self](int loadedVersion) {
            if (Startup* s = self.get()) s->OnHotDllLoaded(loadedVersion);
        },
        [self](const std::string& text) {
            if (Startup* s = self.get()) s->OnHotDllFailed(text);
        },
        [self](float progress) {
            if (Startup* s = self.get()) s->OnHotDllProgress(progress);
        });
}

// The 0.2f must match the one in LoadHotDll, otherwise the first report would open a new stage and
// shift its starting point.
void Startup::OnHotDllProgress(float progress) { SetProgress(0.2f, progress, std::nullopt); }

void Startup::OnHotDllFailed(const std::string& text) {
    // The only way on from this alert is to quit, since the chain does not continue without the
    // hot code.
    AlertManager::ShowModalWithOnlyOk(text, [] { ZRUtils::QuitGame(); });
    ZRClient::ReportRestartNeeded(text);
}

void Startup::OnHotDllLoaded(int32_t loadedVersion) {
    eng::log::info("dll加载完毕!");
    // OnVersionChecked overwrites the whole record, so the loaded version has to be written after
    // that, and it is in place before the script side takes over.
    versionConfig().loadedDllVersion = loadedVersion;
    HotInterfaceLogic::ShowLoadingClient(this);
}
