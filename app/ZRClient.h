#pragma once
// One run of the client: what a process of the game would be on a device. It
// applies the settings (keys, device facts, the data roots below one data
// folder), owns the process state of the start-up, and loads the start scene.
// Frames are driven by its host (the `zrclient` runner, or a test).
//
// Destroying the instance ends the "process": the engine is reset and every
// file stays. A new instance on the same data folder is a restarted client that
// finds its preferences and downloads again. Only one instance lives at a time.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/state/ClientSettings.h"
#include "app/state/ProcessState.h"

class ZRClient {
public:
    ZRClient(ClientSettings settings, std::filesystem::path dataFolder);
    ~ZRClient();
    ZRClient(const ZRClient&) = delete;
    ZRClient& operator=(const ZRClient&) = delete;

    // The live instance, or null.
    static ZRClient* current();

    const ClientSettings& settings() const { return _settings; }
    // The live instance's settings; without one (tests of single steps) the
    // build's defaults.
    static const ClientSettings& Settings();
    ProcessState& processState() { return *_state; }
    const std::filesystem::path& dataFolder() const { return _dataFolder; }

    // Loads the start scene; its objects run the start-up from the next frame.
    void Start();

    // What the start-up shows, reported by the start screen and the view stack
    // for whoever hosts the client. Without a live instance they do nothing.
    static void ReportProgress(float progress, const std::string& line);
    static void ReportViewStack(std::vector<std::string> commands);
    // An error shown that only a restart gets past (the fatal download text,
    // a configuration that does not load): the start-up goes no further.
    static void ReportRestartNeeded(const std::string& shown);

    float progress() const { return _progress; }
    const std::string& progressLine() const { return _progressLine; }
    // The commands of the stacked views, bottom first; the last is current.
    const std::vector<std::string>& viewStack() const { return _viewStack; }

    struct Observer {
        std::function<void(float progress, const std::string& line)> onProgress;
        std::function<void(const std::vector<std::string>& commands)> onViewStack;
        std::function<void(const std::string& shown)> onRestartNeeded;
    };
    void SetObserver(Observer observer) { _observer = std::move(observer); }

    static constexpr const char* kStartScene = "Startup";
    // The start scene's file in the built-in resources.
    static constexpr const char* kStartSceneFile = "Scenes/Startup";

private:
    ClientSettings _settings;
    std::filesystem::path _dataFolder;
    std::unique_ptr<ProcessState> _state;
    float _progress = 0;
    std::string _progressLine;
    std::vector<std::string> _viewStack;
    Observer _observer;
};

// Registers the start scene "Startup", read from the built-in resources: the
// bootstrap object the start-up begins from.
void RegisterStartScene();
