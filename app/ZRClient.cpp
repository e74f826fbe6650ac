#include "app/ZRClient.h"

#include "app/ClassRegistry.h"
#include "app/StartScene.h"
#include "engine/assets/template.h"
#include "engine/log.h"
#include "engine/assets/store.h"
#include "engine/error.h"
#include "engine/paths.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "ui/core/UIRoot.h"

namespace {
ZRClient* g_current = nullptr;

std::filesystem::path Below(const std::filesystem::path& folder, const std::string& root) {
    const std::filesystem::path p(root);
    return p.is_absolute() ? p : folder / p;
}
}  // namespace

ProcessState& ProcessState::current() {
    if (g_current) return g_current->processState();
    return eng::reset_static<ProcessState>();
}

void RegisterStartScene() {
    RegisterStartTemplateComponents();
    eng::Scenes::register_scene(ZRClient::kStartScene, [](eng::Scene& scene) {
        // The scene file ships with the built-in resources: a canvas with the
        // bootstrap that creates the start screen.
        auto asset = eng::assets::BuiltIn::load(ZRClient::kStartSceneFile);
        auto* file = dynamic_cast<eng::assets::TemplateAsset*>(asset.get());
        if (!file) {
            eng::log::error(std::string("path:") + ZRClient::kStartSceneFile + " 加载失败");
            return;
        }
        file->instantiate_into(scene);
    });
}

ZRClient::ZRClient(ClientSettings settings, std::filesystem::path dataFolder)
    : _settings(std::move(settings)), _dataFolder(std::move(dataFolder)), _state(std::make_unique<ProcessState>()) {
    if (g_current) throw eng::InvalidOperationError("a client is already running");
    RegisterAllClasses();

    const auto streaming = Below(_dataFolder, _settings.data.streaming);
    const auto persistent = Below(_dataFolder, _settings.data.persistent);
    const auto cache = Below(_dataFolder, _settings.data.cache);
    // A fresh device has empty writable folders; the application's own ones
    // (streaming assets, built-in resources) come with it or stay absent.
    std::filesystem::create_directories(persistent);
    std::filesystem::create_directories(cache);
    eng::paths::set_roots(streaming, persistent, cache);
    eng::assets::BuiltIn::set_root(Below(_dataFolder, _settings.data.builtin));

    eng::device::use_host_facts();
    eng::device::set_facts(_settings.Facts());
    eng::network::set_reachability(_settings.device.reachability);
    ZRUtilEncrypt::Configure(_settings.encrypt);

    RegisterStartScene();
    UIRoot::viewStackReport = &ZRClient::ReportViewStack;
    g_current = this;
}

ZRClient::~ZRClient() {
    g_current = nullptr;
    eng::Engine::instance().reset();
}

ZRClient* ZRClient::current() { return g_current; }

const ClientSettings& ClientSettings::current() { return ZRClient::Settings(); }

const ClientSettings& ZRClient::Settings() {
    static const ClientSettings defaults;
    return g_current ? g_current->_settings : defaults;
}

void ZRClient::Start() {
    if (!eng::Scenes::load(kStartScene)) throw eng::InvalidOperationError("the start scene is not registered");
}

void ZRClient::ReportProgress(float progress, const std::string& line) {
    ZRClient* c = g_current;
    if (!c) return;
    c->_progress = progress;
    c->_progressLine = line;
    if (c->_observer.onProgress) c->_observer.onProgress(progress, line);
}

void ZRClient::ReportViewStack(std::vector<std::string> commands) {
    ZRClient* c = g_current;
    if (!c || commands == c->_viewStack) return;
    c->_viewStack = std::move(commands);
    if (c->_observer.onViewStack) c->_observer.onViewStack(c->_viewStack);
}
