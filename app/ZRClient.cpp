/*
 * Sets up and tears down one client run around the file-level pointer g_current. The constructor
 * checks the writable folders, hands roots, device facts and keys to the engine, registers the
 * start scene and publishes itself last. Start() then loads that scene, and the static Report
 * functions pass what the start-up shows to the live instance and its observer. Construct first,
 * then Start(); the destructor unpublishes the instance before it resets the engine.
 */
#include "app/ZRClient.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

// A relative root lands under the data folder ("cache" under "/data/run" gives "/data/run/cache");
// an absolute one is used as it stands.
std::filesystem::path Below(const std::filesystem::path& folder, const std::string& root) {
    const std::filesystem::path p(root);
    return p.is_absolute() ? p : folder / p;
}

// A writable data folder the client can make and write a file in; otherwise
// the start cannot go on (no preference, pack or download could be kept).
void RequireUsableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A path that exists as something other than a folder is turned into an error here, so the
    // probe below only runs inside a real folder.
    if (!ec && !std::filesystem::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (!ec) {
        // The process id in the name keeps two clients that share a folder from probing with the
        // same file.
        const std::filesystem::path probe = folder / (".write-check-" + std::to_string(::getpid()));
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) ec = std::error_code(errno, std::generic_category());
        else {
            ::close(fd);
            ::unlink(probe.c_str());
        }
    }
    if (ec) throw eng::IOError("the data folder " + folder.string() + " is not usable: " + ec.message());
}
}  // namespace

// Works without a live client too, on a state taken from eng::reset_static instead of the
// instance's own.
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
        // The cast yields null both for an absent asset and for one of another type, so both end
        // in the logged error and an empty scene.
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
    // Throwing from the constructor means ~ZRClient never runs for this object, so the client
    // already running stays published and its engine is not reset.
    if (g_current) throw eng::InvalidOperationError("a client is already running");
    RegisterAllClasses();

    const auto streaming = Below(_dataFolder, _settings.data.streaming);
    const auto persistent = Below(_dataFolder, _settings.data.persistent);
    const auto cache = Below(_dataFolder, _settings.data.cache);
    // A fresh device has empty writable folders; the application's own ones
    // (streaming assets, built-in resources) come with it or stay absent.
    RequireUsableFolder(persistent);
    RequireUsableFolder(cache);
    eng::paths::set_roots(streaming, persistent, cache);
    eng::assets::BuiltIn::set_root(Below(_dataFolder, _settings.data.builtin));

    eng::device::use_host_facts();
    eng::device::set_facts(_settings.Facts());
    eng::network::set_reachability(_settings.device.reachability);
    ZRUtilEncrypt::Configure(_settings.encrypt);

    RegisterStartScene();
    // A static function is stored, so the pointer stays valid after this instance is gone; reports
    // then find no client and return.
    UIRoot::viewStackReport = &ZRClient::ReportViewStack;
    // Published last: when a folder check above throws, g_current is still null and another client
    // can be constructed. Until here Settings() answers the defaults.
    g_current = this;
}

ZRClient::~ZRClient() {
    // Cleared before the reset, so a report made while the engine is torn down reaches no
    // observer.
    g_current = nullptr;
    eng::Engine::instance().reset();
}

ZRClient* ZRClient::current() { return g_current; }

const ClientSettings& ClientSettings::current() { return ZRClient::Settings(); }

const ClientSettings& ZRClient::Settings() {
    static const ClientSettings defaults;
    // Both branches give a reference without a copy; the one to a live client's settings is good
    // only while that client exists.
    return g_current ? g_current->_settings : defaults;
}

// Checks the asset before loading because the registered scene loader only logs a missing file,
// which would leave the caller with no error to act on.
void ZRClient::Start() {
    // Without its start scene the client would stand on an empty scene for ever.
    if (!dynamic_cast<eng::assets::TemplateAsset*>(eng::assets::BuiltIn::load(kStartSceneFile).get()))
        throw eng::IOError(std::string("the start scene ") + kStartSceneFile + " is not in the built-in resources " +
                           eng::assets::BuiltIn::root().string() + " (the data folder holds no install of the client)");
    if (!eng::Scenes::load(kStartScene)) throw eng::InvalidOperationError("the start scene is not registered");
}

void ZRClient::ReportProgress(float progress, const std::string& line) {
    ZRClient* c = g_current;
    if (!c) return;
    // Stored before the observer is called, so an observer that reads progress() or progressLine()
    // sees the new values.
    c->_progress = progress;
    c->_progressLine = line;
    if (c->_observer.onProgress) c->_observer.onProgress(progress, line);
}

void ZRClient::ReportViewStack(std::vector<std::string> commands) {
    ZRClient* c = g_current;
    // An unchanged stack is dropped: reporting the same two commands twice notifies the observer
    // once. Progress reports have no such filter.
    if (!c || commands == c->_viewStack) return;
    c->_viewStack = std::move(commands);
    if (c->_observer.onViewStack) c->_observer.onViewStack(c->_viewStack);
}

void ZRClient::ReportRestartNeeded(const std::string& shown) {
    ZRClient* c = g_current;
    // Nothing is stored, so an observer set after this report does not hear of it.
    if (c && c->_observer.onRestartNeeded) c->_observer.onRestartNeeded(shown);
}
