#pragma once
// The client host behind `zrclient`: the engine's runner for one client. It
// makes the client instance from the settings and the data folder, loads the
// start scene and runs frames in real time until the game quits, or, for
// scripted runs, until a view is current (--until) or time runs out
// (--timeout), clicking the objects given with --click (with --click-idle,
// once no map flow runs either: the footer ignores clicks during one; with
// --click-step ID, the tutorial's click area once step ID is on screen) and
// tapping the map tiles given with --tap-tile and the main-city buildings
// given with --tap-building, dragging with --drag FROM TO and typing into an
// input field with --type PATH TEXT (printed with its length only), one script
// in command-line order, each once it can be made. --until counts only once the script is done. It prints start-up progress and the view stack as they
// change and the log's lines of --log-level and above, one line each. An
// error the client shows that only a restart gets past ends the run at once
// (exit 1).
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"

// One step of the host's script: a click on an object by path, or a tap on a
// tile of the shown map.
struct HostStep {
    std::string click;  // --click PATH or --click-idle PATH; "" for a tap
    int tile = -1;      // --tap-tile ID
    bool whenIdle = false;  // --click-idle: once no map flow runs as well
    int guidanceStep = -1;  // --click-step ID: once that tutorial step shows its spot
    std::string building;   // --tap-building ID: a main-city building ("15#1")
    std::string dragTo;     // --drag FROM TO: `click` is FROM
    bool typing = false;    // --type PATH TEXT: `click` is PATH
    std::string text;       // what --type types (never printed: it may be a password)
    bool operator==(const HostStep&) const = default;
    // The click area of the tutorial's spot.
    static constexpr const char* kSpotClickArea = "UIRoot/ScreenSpace/UIPanel/SpotImg/HighlightSpotBtn";
    static HostStep Click(std::string path) { return {std::move(path), -1, false, -1, {}, {}, false, {}}; }
    static HostStep ClickIdle(std::string path) { return {std::move(path), -1, true, -1, {}, {}, false, {}}; }
    static HostStep ClickStep(int id) { return {kSpotClickArea, -1, false, id, {}, {}, false, {}}; }
    static HostStep Tap(int tile) { return {"", tile, false, -1, {}, {}, false, {}}; }
    static HostStep TapBuilding(std::string id) { return {"", -1, false, -1, std::move(id), {}, false, {}}; }
    static HostStep Drag(std::string from, std::string to) {
        return {std::move(from), -1, false, -1, {}, std::move(to), false, {}};
    }
    static HostStep Type(std::string path, std::string text) {
        return {std::move(path), -1, false, -1, {}, {}, true, std::move(text)};
    }
};

struct HostOptions {
    std::string settings;  // --settings FILE; none: the defaults
    std::string data = ".";  // --data DIR: the streaming, persistent and cache roots lie below it
    std::string until;       // --until VIEW
    double timeout = 0;      // --timeout S; 0: none
    std::vector<HostStep> steps;  // --click, --click-idle, --click-step, --tap-tile, --tap-building, --drag and --type, repeatable: made in order
    eng::LogLevel logLevel = eng::LogLevel::Warning;  // --log-level error|warning|info
};

// Exit codes of RunHost.
inline constexpr int kHostOk = 0;         // the game quit, or the --until view came
inline constexpr int kHostFailed = 1;     // the client could not start, or showed an error only a restart gets past
inline constexpr int kHostUsage = 2;      // bad command line
inline constexpr int kHostTimedOut = 3;   // --timeout passed first

// The options, or an error text for the usage line.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error);
int RunHost(const HostOptions& options, std::ostream& out);

// The program: --help prints the usage and exits 0; a bad command line prints
// why and the usage to `err` (exit 2); otherwise RunHost.
int HostMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// The usage lines.
extern const char* const kHostUsageText;
