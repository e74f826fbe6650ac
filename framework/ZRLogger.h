#pragma once
// In-memory loggers, one per area or scene object, for an inspection view: each
// keeps its last 1500 entries, a registry lists the live loggers, and two
// callbacks announce every new entry. Nothing here writes to the engine's log.
// Capturing a stack per entry is expensive, so callers log behind a switch.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/platform.h"
#include "engine/scene.h"

enum class ZRLogType { Info = 0, Warning = 1, Error = 2 };

class ZRLogger;

struct ZRLogEntry {
    ZRLogger* sender = nullptr;  // the recording logger (valid while it lives)
    ZRLogType type = ZRLogType::Info;
    std::string message;
    std::string combinedMessage;  // for a viewer; the client never sets it
    eng::Ref<eng::Object> obj;    // the object passed in, else the logger's sender
    std::any context;             // passed through unchanged
    std::vector<eng::StackFrame> stackTrace;
    int64_t time = 0;  // local wall time: milliseconds since 1970-01-01 of the local calendar
};

class ZRLogger {
public:
    using EntryCallback = std::function<void(const ZRLogEntry&)>;

    static constexpr int _internalCallingStack = 3;
    static constexpr int _maxLogCount = 1500;
    // When true, no logger records anything.
    static bool disableAllLogs;
    static EntryCallback onNewGlobalLog;

    explicit ZRLogger(std::optional<std::string> moduleName = std::nullopt, eng::Ref<eng::Object> sender = nullptr);
    // A logger that is dropped leaves the registry even without Dispose.
    ~ZRLogger();
    ZRLogger(const ZRLogger&) = delete;
    ZRLogger& operator=(const ZRLogger&) = delete;

    int callingStack() const { return _customCallingStack; }
    void set_callingStack(int frames) { _customCallingStack = frames < 0 ? 0 : frames; }

    bool enabled = true;
    std::optional<std::string> moduleName;
    eng::Ref<eng::Object> sender;
    EntryCallback onNewLog;
    EntryCallback detailDrawer;  // for a viewer; the client never calls it
    const std::deque<ZRLogEntry>& logs() const { return _logs; }

    void Log(const std::string& message, eng::Object* obj = nullptr, std::any context = {});
    void LogWarning(const std::string& message, eng::Object* obj = nullptr, std::any context = {});
    void LogError(const std::string& message, eng::Object* obj = nullptr, std::any context = {});
    void Clear() { _logs.clear(); }
    // Leaves the registry; the entries stay readable.
    void Dispose() { UnregisterLogger(this); }

    static void RegisterLogger(ZRLogger* logger);
    static void UnregisterLogger(ZRLogger* logger);
    static std::vector<ZRLogger*> RegisteredLoggers();
    static void ClearAllLogs();

private:
    void Record(ZRLogType type, const std::string& message, eng::Object* obj, std::any context);
    static std::vector<ZRLogger*>& _registeredLogger();

    int _customCallingStack = 0;
    std::deque<ZRLogEntry> _logs;
};

// The logger of one scene object, made on first use with the object as sender
// and disposed with the component.
class ZRGameObjectLogger : public eng::Behaviour {
public:
    ZRGameObjectLogger() = default;
    ZRLogger& logger();
    // A copy starts with a logger of its own.
    std::shared_ptr<eng::Component> clone() const override;

protected:
    void on_destroy() override;

private:
    std::unique_ptr<ZRLogger> _logger;
};

// Records an entry in a scene object's logger, adding the logger component when
// missing. The module name is set on every call (an absent one clears it).
class ZRGameObjectLogHelper {
public:
    ZRGameObjectLogHelper() = delete;
    static void ZRLog(eng::SceneObject& go, const std::string& message, std::optional<std::string> module = std::nullopt,
                      std::any context = {});
    static void ZRLogWarning(eng::SceneObject& go, const std::string& message,
                             std::optional<std::string> module = std::nullopt, std::any context = {});
    static void ZRLogError(eng::SceneObject& go, const std::string& message,
                           std::optional<std::string> module = std::nullopt, std::any context = {});
};
