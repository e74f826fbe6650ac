/*
 * Runs the client from the command line, drives its screens with scripted steps and reports what
 * happens as lines of text and an exit code. HostMain parses the arguments into HostOptions and
 * passes them to RunHost, which builds the client, attaches its observers, starts it and turns the
 * options' steps into a UIDriver script. The engine loop then advances that script once per frame
 * until the wanted view shows, time runs out, the client asks for a restart or the engine quits.
 * The helper classes hold back repeated progress lines, route the log, and tell when the map can
 * take a tap.
 */
#include "client/ClientHost.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <exception>

#include <fmt/format.h>

#include "app/UIDriver.h"
#include "app/ZRClient.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "flow/core/FlowManager.h"
#include "sdk/OutsideServices.h"
#include "services/guidance/GuidanceBaseCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "tilemap/AdvPlayerItem.h"
#include "tilemap/TilemapDialog.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMCamera.h"
#include "ui/Dialogs.h"

namespace {

// Joins from the bottom of the stack to the top, so the last name is the current view: A and B
// give "A > B".
std::string StackText(const std::vector<std::string>& commands) {
    if (commands.empty()) return "(none)";
    std::string s;
    for (const auto& c : commands) s += (s.empty() ? "" : " > ") + c;
    return s;
}

// Takes a fraction, not a percentage: 0.5 gives "50.00%".
std::string Percent(float progress) {
    return fmt::format("{:.2f}%", static_cast<double>(progress) * 100);
}

// Each line break character becomes one space, so a carriage return with a line feed leaves two.
// This keeps one message to one line of output.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The shown map takes a tap: no map flow runs, the army stands and the map
// camera has come to rest. The army ignores a tap while a flow runs, a tap
// during a walk turns the walk, and one while the camera still moves to a new
// map's army may miss the army's start.
class MapIdle {
public:
    // Has to be called repeatedly, as it measures rest by counting calls. The count is updated
    // before the early returns, so rest during a running flow counts too. With the camera at (3,
    // 4) the first call gives 0, the next ten raise it to 10, and the eleventh can return true.
    bool operator()() {
        ZRTMCamera* camera = ZRTileMapEngine::camera();
        const eng::Vec3 now = camera ? camera->mapPosition() : eng::Vec3{};
        still_ = camera && now.x == last_.x && now.y == last_.y ? still_ + 1 : 0;
        last_ = now;
        if (!FlowManager::idle() || FlowManager::current()) return false;
        std::shared_ptr<TilemapDialog> map = Dialogs::TilemapDialog();
        if (map && map->LocalPlayerCtrl && map->LocalPlayerCtrl->IsMoving) return false;
        // Without a camera there is nothing to wait for, so the flow and army checks alone decide.
        return !camera || still_ >= kStillChecks;
    }

private:
    static constexpr int kStillChecks = 10;
    // A starting x far from a real camera position, so the first call does not count as rest.
    eng::Vec3 last_{1e9f, 0, 0};
    int still_ = 0;
};

// The start-up's progress as lines: one when what it shows changed, at most
// one per interval; a change held back meanwhile is printed once the interval
// has passed (or the run ends), so the last state always shows.
class ProgressLines {
public:
    using clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{250};

    explicit ProgressLines(std::ostream& out) : out_(out) {}
    void Report(std::string text) {
        // The state is back to what was last printed, so a change still held back is out of date
        // and is dropped.
        if (text == printed_) {
            pending_.reset();
            return;
        }
        pending_ = std::move(text);
        Flush(false);
    }
    // Each frame, and with `force` before the run's last line.
    void Flush(bool force) {
        if (!pending_) return;
        const auto now = clock::now();
        if (!force && printedAt_ && now - *printedAt_ < kInterval) return;
        out_ << *pending_ << std::endl;
        printed_ = std::move(*pending_);
        // Needed because an optional that has been moved from still holds a value, and the next
        // call would print it again.
        pending_.reset();
        printedAt_ = now;
    }

private:
    std::ostream& out_;
    std::string printed_;
    std::optional<std::string> pending_;
    std::optional<clock::time_point> printedAt_;
};

const char* LevelName(eng::LogLevel level) {
    switch (level) {
        case eng::LogLevel::Info: return "info";
        case eng::LogLevel::Warning: return "warning";
        case eng::LogLevel::Error: return "error";
    }
    // Reached only by a value outside the enumerators; with no default label, a compiler can warn
    // when a new level has no case.
    return "?";
}

// Prints each line of the log at `lowest` and above as one line while it
// lives, in place of the default sink (which would print it a second time).
// Network lines arrive redacted at every level.
class LogLines {
public:
    LogLines(std::ostream& out, eng::LogLevel lowest)
        : id_(eng::log::add_sink(
              [&out](const eng::LogEntry& e) { out << LevelName(e.level) << ": " << OneLine(e.text) << std::endl; },
              lowest)) {
        // Turned off only after the new sink is in place, so no log line falls between the two.
        eng::log::set_default_sink(false);
    }
    ~LogLines() {
        eng::log::remove_sink(id_);
        eng::log::set_default_sink(true);
    }

private:
    eng::log::SinkId id_;
};

}  // namespace

// Returns either a full set of options or nothing, with the reason in error if that is not null.
// Steps are kept in the order given, while a repeated option such as --until overwrites its
// earlier value.
std::optional<HostOptions> ParseHostOptions(const std::vector<std::string>& args, std::string* error) {
    HostOptions o;
    auto fail = [&](std::string why) -> std::optional<HostOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Names are checked before values, so an unknown option is reported as such even when it
        // comes last. The check also lets the final else below stand for --timeout.
        if (a != "--settings" && a != "--data" && a != "--until" && a != "--timeout" && a != "--click" &&
            a != "--click-idle" && a != "--click-step" && a != "--tap-tile" && a != "--tap-building" &&
            a != "--log-level" && a != "--drag" && a != "--type")
            return fail("unknown option " + a);
        if (a == "--type") {
            // Both values must exist: with --type at index 0 the list needs at least 3 entries.
            // Only the path must be non-empty; the text may be empty.
            if (i + 2 >= args.size()) return fail("--type needs a field and a text");
            if (args[i + 1].empty()) return fail("--type takes an object path");
            o.steps.push_back(HostStep::Type(args[i + 1], args[i + 2]));
            // Steps over the two values; the loop's own increment then moves to the next option.
            i += 2;
            continue;
        }
        if (a == "--drag") {
            if (i + 2 >= args.size()) return fail("--drag needs a source and a target");
            const std::string& from = args[i + 1];
            const std::string& to = args[i + 2];
            if (from.empty() || to.empty()) return fail("--drag takes two object paths");
            o.steps.push_back(HostStep::Drag(from, to));
            i += 2;
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        // The next argument is taken as the value whatever it looks like, so "--data --until" sets
        // the data directory to "--until".
        const std::string& v = args[++i];
        if (a == "--settings") o.settings = v;
        else if (a == "--data") o.data = v;
        else if (a == "--until") o.until = v;
        else if (a == "--click") o.steps.push_back(HostStep::Click(v));
        else if (a == "--click-idle") o.steps.push_back(HostStep::ClickIdle(v));
        else if (a == "--tap-building") {
            if (v.empty()) return fail("--tap-building takes a building id");
            o.steps.push_back(HostStep::TapBuilding(v));
        }
        else if (a == "--tap-tile" || a == "--click-step") {
            char* end = nullptr;
            errno = 0;
            const long id = std::strtol(v.c_str(), &end, 10);
            // The whole text must be a number: "12x" stops at the x and fails. An empty text needs
            // its own test because there the end pointer also rests on the terminator. The INT_MAX
            // test keeps the cast to int below from changing the value.
            if (v.empty() || *end != '\0' || errno == ERANGE || id < 0 || id > INT_MAX)
                return fail(a + (a == "--tap-tile" ? " takes a tile id (0 or more)" : " takes a step id (0 or more)"));
            o.steps.push_back(a == "--tap-tile" ? HostStep::Tap(static_cast<int>(id)) : HostStep::ClickStep(static_cast<int>(id)));
        }
        else if (a == "--log-level") {
            if (v == "error") o.logLevel = eng::LogLevel::Error;
            else if (v == "warning") o.logLevel = eng::LogLevel::Warning;
            else if (v == "info") o.logLevel = eng::LogLevel::Info;
            else return fail("--log-level takes error, warning or info");
        } else {
            char* end = nullptr;
            o.timeout = std::strtod(v.c_str(), &end);
            // Written as a negation so that NaN, which compares false with everything, is refused
            // as well.
            if (v.empty() || *end != '\0' || !(o.timeout > 0)) return fail("--timeout takes seconds above 0");
        }
    }
    return o;
}

int RunHost(const HostOptions& options, std::ostream& out) {
    // Declared before the client, so it is destroyed after it and log lines from the client's
    // shutdown are still printed.
    LogLines log(out, options.logLevel);
    std::unique_ptr<ZRClient> client;
    try {
        ClientSettings settings = options.settings.empty() ? ClientSettings{} : ClientSettings::Load(options.settings);
        // Printed before the client is built, so that if building fails the output still shows
        // which settings were loaded.
        out << "settings: " << (options.settings.empty() ? "defaults" : options.settings) << std::endl;
        client = std::make_unique<ZRClient>(std::move(settings), options.data);
        out << "data: " << options.data << std::endl;
    } catch (const std::exception& e) {
        out << "error: " << OneLine(eng::exception_text(e)) << std::endl;
        return kHostFailed;
    }

    ZRClient::Observer observer;
    // The start screen reports every frame of a step.
    ProgressLines progress(out);
    observer.onProgress = [&progress](float p, const std::string& line) {
        progress.Report("progress: " + Percent(p) + (line.empty() ? "" : " " + OneLine(line)));
    };
    observer.onViewStack = [&out](const std::vector<std::string>& commands) {
        out << "views: " << StackText(commands) << std::endl;
    };
    // Nothing the script or the time-out could bring comes after such an error.
    bool restartNeeded = false;
    observer.onRestartNeeded = [&restartNeeded](const std::string&) { restartNeeded = true; };
    // The observer and the scene callbacks below are attached before Start, so that what happens
    // during the start is reported too.
    client->SetObserver(observer);
    eng::Scenes::on_loaded([&out](eng::Scene& scene, eng::LoadMode mode) {
        out << "scene loaded: " << scene.name() << (mode == eng::LoadMode::Additive ? " (additive)" : "") << std::endl;
    });
    eng::Scenes::on_unloaded([&out](const std::string& name, int) { out << "scene unloaded: " << name << std::endl; });

    try {
        client->Start();
    } catch (const std::exception& e) {
        out << "error: " << OneLine(eng::exception_text(e)) << std::endl;
        return kHostFailed;
    }

    using clock = std::chrono::steady_clock;
    // Taken after Start returns, so the time-out does not count the time spent in it.
    const auto started = clock::now();
    bool reached = false, timed_out = false;
    // Only the top of the view stack counts, not a view lying beneath it. An empty until never
    // matches, so such a run ends by time-out, restart request or quit.
    auto current_is_until = [&] {
        const auto& stack = client->viewStack();
        return !options.until.empty() && !stack.empty() && stack.back() == options.until;
    };
    UIDriver::Script script;
    for (const auto& step : options.steps) {
        // The order of these tests matters. Typing and dragging also carry a path in click, so
        // they must be told apart before the plain clicks, and buildings are tested before the
        // empty click that stands for a tile tap.
        if (step.typing) script.AddType(step.click, step.text);
        else if (!step.dragTo.empty()) script.AddDrag(step.click, step.dragTo);
        else if (!step.building.empty()) script.AddTapBuilding(step.building);
        else if (step.click.empty()) script.AddTap(step.tile, MapIdle());
        else if (step.whenIdle) script.Add(step.click, [] { return FlowManager::idle(); });
        else if (step.guidanceStep >= 0)
            script.Add(step.click, [id = step.guidanceStep] {
                const auto& ctrl = GuidanceSystemManager::Instance().CurGuidanceCtrl;
                // The click waits until the guidance shows exactly this step and its click area
                // exists; the pointer tests come first because both can be missing between steps.
                return ctrl && ctrl->GuidanceData() && ctrl->GuidanceData()->Id() == id && ctrl->SpotClickArea;
            });
        else script.Add(step.click);
    }
    eng::Engine::instance().run([&] {
        // The social SDK's set-up, which a device finishes by itself.
        outside::Outside().facebook.FinishInit();
        // Prints a change held back earlier once its interval has passed, even if no new report
        // comes.
        progress.Flush(false);
        const UIDriver::Script::Progress step = script.Step();
        for (const auto& path : step.skipped) out << "skipped: " << path << " (view left)" << std::endl;
        if (!step.clicked.empty()) out << "clicked: " << step.clicked << std::endl;
        // The length only: the account road types a password.
        if (!step.typed.empty()) out << "typed: " << step.typed << " (" << step.typedCharacters << " characters)" << std::endl;
        if (step.tapped >= 0) out << "tapped: tile " << step.tapped << std::endl;
        if (!step.tappedBuilding.empty()) out << "tapped: building " << step.tappedBuilding << std::endl;
        if (!step.dragged.empty()) out << "dragged: " << step.dragged << " -> " << step.draggedTo << std::endl;
        // Checked after the step's lines are printed, so the last action still appears in the
        // output.
        if (restartNeeded) return false;
        // The view counts once the script is done: a run may pass it on the way.
        if (script.Done() && current_is_until()) reached = true;
        else if (options.timeout > 0 && clock::now() - started >= std::chrono::duration<double>(options.timeout))
            timed_out = true;
        return !reached && !timed_out;
    });

    // Forced, so that the last progress state stands before the closing line even if its interval
    // has not passed.
    progress.Flush(true);
    int code = kHostOk;
    if (restartNeeded) {
        out << "stopped: the client asks to be restarted after the error above" << std::endl;
        code = kHostFailed;
    } else if (reached) {
        out << "reached " << options.until << std::endl;
    } else if (timed_out) {
        // With a timeout of 2.5 and two steps left this reads "timed out after 2.5 s before VIEW;
        // views: A > B; 2 scripted steps left".
        out << "timed out after " << fmt::format("{}", options.timeout) << " s"
            << (options.until.empty() ? "" : " before " + options.until)
            << "; views: " << StackText(client->viewStack())
            << (script.Done() ? "" : fmt::format("; {} scripted steps left", script.Left())) << std::endl;
        code = kHostTimedOut;
    } else {
        // The loop ended without a verdict from the frame callback; this counts as success, so
        // code stays kHostOk.
        out << "quit" << std::endl;
    }
    // Destroyed by hand here because the observer refers to progress and restartNeeded, which were
    // declared after client and would otherwise be destroyed before it.
    client.reset();
    return code;
}

// Kept by hand, so an option added to ParseHostOptions has to be added here as well.
const char* const kHostUsageText =
    "usage: zrclient [--settings FILE] [--data DIR] [--until VIEW] [--timeout SECONDS]\n"
    "                [--click PATH | --click-idle PATH | --click-step ID | --tap-tile ID | --tap-building ID\n"
    "                 | --drag FROM TO | --type PATH TEXT]...\n"
    "                [--log-level error|warning|info]\n"
    "       zrclient --help\n";

// Help is recognised only as the sole argument; beside others, --help goes to the parser and is
// refused as unknown. Help text goes to out, while a parse error goes to err with the usage and
// returns kHostUsage.
int HostMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kHostUsageText;
        return kHostOk;
    }
    std::string error;
    const auto options = ParseHostOptions(args, &error);
    if (!options) {
        err << "zrclient: " << error << "\n" << kHostUsageText;
        return kHostUsage;
    }
    return RunHost(*options, out);
}
