#include "app/Startup.h"

#include <fmt/format.h>

#include "app/ProcessState.h"
#include "app/ZRClient.h"
#include "data/ZRClientLanguage.h"
#include "engine/app_control.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/widgets.h"
#include "framework/ZRHotAppDomain.h"
#include "framework/ZRUtils.h"
#include "sdk/OutsideServices.h"
#include "sdk/TASDK.h"
#include "ui/alerts/AlertManager.h"

Startup::Startup(const Startup& other)
    : eng::Behaviour(other),
      ProgressBar(other.ProgressBar),
      TextProgress(other.TextProgress),
      TextDownloadInfo(other.TextDownloadInfo),
      TextVersion(other.TextVersion) {}

void Startup::remap(const CloneMap& m) {
    ProgressBar = m.remap(ProgressBar);
    TextProgress = m.remap(TextProgress);
    TextDownloadInfo = m.remap(TextDownloadInfo);
    TextVersion = m.remap(TextVersion);
}

const ZRBuildConfig* Startup::buildConfig() {
    auto& c = ProcessState::current().buildConfig;
    if (!c) c = ZRBuildConfig::Load();
    return c.get();
}

void Startup::SetBuildConfig(ZRBuildConfig config) {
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
    eng::SceneObject* parent = owner().parent();
    _canvas = parent ? parent->get_in_parent<eng::Canvas>() : nullptr;
    AlertManager::set_DefaultCanvas(_canvas.get());
    if (const ZRBuildConfig* build = buildConfig(); build && TextVersion) TextVersion->set_text("版本: " + build->version);
}

void Startup::start() {
    Init();
    // The version-check and hot-code components join the start screen's
    // object with their steps.
    SetProgress(0.1f, 0, "");
    if (!buildConfig()) {
        // Without the build configuration there is no version service to ask.
        eng::log::error("start-up stops: no build configuration");
        return;
    }
    VersionCheck();
}

void Startup::on_destroy() { ProcessState::current().isInStartupScene = false; }

void Startup::VersionCheck() { StepNotBuilt("VersionCheck"); }

void Startup::StepNotBuilt(const std::string& step) {
    eng::log::error("start-up stops before " + step + ": not part of this build yet");
}

void Startup::SetProgress(float nextBaseProgress, float progress, const std::optional<std::string>& baseLog) {
    if (nextBaseProgress != _lastSetBaseProgress) {
        _curBaseProgress = _lastSetBaseProgress;
        _lastSetBaseProgress = nextBaseProgress;
    }
    if (baseLog && TextDownloadInfo) TextDownloadInfo->set_text(*baseLog);
    _progress = _curBaseProgress + (nextBaseProgress - _curBaseProgress) * progress;
    if (ProgressBar) ProgressBar->set_value(_progress);
    if (TextProgress) TextProgress->set_text(fmt::format("{:.2f}%", static_cast<double>(_progress) * 100));
    ZRClient::ReportProgress(_progress, TextDownloadInfo ? TextDownloadInfo->text : "");
}

void Startup::LoadHotDll(int32_t dllVersion, const std::string& dllMd5, const std::vector<std::string>& dllDownloadUrls) {
    (void)dllVersion;
    (void)dllMd5;
    (void)dllDownloadUrls;
    eng::log::info("开始检测dll下载...");
    SetProgress(0.2f, 0, "");
    StepNotBuilt("LoadingHotDll.Begin");
}

void Startup::OnHotDllProgress(float progress) { SetProgress(0.2f, progress, std::nullopt); }

void Startup::OnHotDllFailed(const std::string& text) {
    AlertManager::ShowModalWithOnlyOk(text, [] { ZRUtils::QuitGame(); });
}

void Startup::OnHotDllLoaded(int32_t loadedVersion) {
    eng::log::info("dll加载完毕!");
    versionConfig().loadedDllVersion = loadedVersion;
    HotInterfaceLogic::ShowLoadingClient(this);
}
