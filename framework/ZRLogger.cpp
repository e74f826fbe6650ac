/*
 * Records log entries in memory and passes each one to callbacks. The three log operations differ
 * only in the type they give Record, which builds the entry, trims the queue and then notifies the
 * global callback before the logger's own. Loggers add themselves to a shared registry of plain
 * pointers when constructed and leave it on Dispose or destruction. The scene object helpers reach
 * the same path through a logger held by a component, and raise the frame count around the call.
 */
#include "framework/ZRLogger.h"

#include <algorithm>

#include "engine/runtime.h"
#include "framework/GameObjectHelper.h"

bool ZRLogger::disableAllLogs = false;
ZRLogger::EntryCallback ZRLogger::onNewGlobalLog;

// The list is built on first use, so a logger constructed during static initialisation already
// finds it. The initialiser runs once, which also keeps the reset hook to a single registration. A
// reset clears the global switch and callback but leaves the registry alone.
std::vector<ZRLogger*>& ZRLogger::_registeredLogger() {
    static std::vector<ZRLogger*> list = [] {
        std::vector<ZRLogger*> l;
        l.reserve(_maxLogCount);
        eng::Engine::instance().on_reset([] {
            disableAllLogs = false;
            onNewGlobalLog = nullptr;
        });
        return l;
    }();
    return list;
}

ZRLogger::ZRLogger(std::optional<std::string> moduleName, eng::Ref<eng::Object> sender)
    : moduleName(std::move(moduleName)), sender(sender) {
    RegisterLogger(this);
}

ZRLogger::~ZRLogger() {
    auto& r = _registeredLogger();
    // Removes every occurrence, unlike UnregisterLogger, so no pointer to this logger stays behind
    // even if it was registered twice. After Dispose there is simply nothing left to remove.
    std::erase(r, this);
}

void ZRLogger::Log(const std::string& message, eng::Object* obj, std::any context) {
    Record(ZRLogType::Info, message, obj, std::move(context));
}
void ZRLogger::LogWarning(const std::string& message, eng::Object* obj, std::any context) {
    Record(ZRLogType::Warning, message, obj, std::move(context));
}
void ZRLogger::LogError(const std::string& message, eng::Object* obj, std::any context) {
    Record(ZRLogType::Error, message, obj, std::move(context));
}

// Must stay a real stack frame: the capture below skips a fixed two frames, this one and the log
// operation, and inlining would make it drop one of the caller's.
[[gnu::noinline]] void ZRLogger::Record(ZRLogType type, const std::string& message, eng::Object* obj,
                                        std::any context) {
    if (!enabled || disableAllLogs) return;
    ZRLogEntry entry;
    entry.sender = this;
    entry.type = type;
    entry.message = message;
    entry.context = std::move(context);
    entry.obj = !eng::is_none(obj) ? eng::Ref<eng::Object>(obj) : sender;
    // Our own frames (this one and the log operation) go, and the caller's extra ones.
    entry.stackTrace = eng::capture_stack(2 + _customCallingStack);
    entry.time = eng::wall_clock::local_now_ms();
    _logs.push_back(std::move(entry));
    // The new entry goes in first and the oldest then leaves: at 1501 entries one is dropped and
    // 1500 remain.
    if (_logs.size() > static_cast<size_t>(_maxLogCount)) _logs.pop_front();
    // With nobody listening, the copy of the entry and its stack is saved.
    if (!onNewGlobalLog && !onNewLog) return;
    // Copies: a callback may replace itself, or log more and evict this entry.
    ZRLogEntry added = _logs.back();
    // The callback is copied too, since assigning onNewGlobalLog from inside it would otherwise
    // destroy the function while it runs. The logger's own callback is read only afterwards, so a
    // change made by the global one already counts.
    if (EntryCallback global = onNewGlobalLog) global(added);
    if (EntryCallback own = onNewLog) own(added);
}

void ZRLogger::RegisterLogger(ZRLogger* logger) { _registeredLogger().push_back(logger); }

void ZRLogger::UnregisterLogger(ZRLogger* logger) {
    auto& r = _registeredLogger();
    auto it = std::find(r.begin(), r.end(), logger);
    // An unknown logger is ignored, so Dispose may be called more than once.
    if (it != r.end()) r.erase(it);
}

// Returns a copy of the list, so loggers may come and go while the caller walks it. The pointers
// don't keep their loggers alive.
std::vector<ZRLogger*> ZRLogger::RegisteredLoggers() { return _registeredLogger(); }

// Reaches registered loggers only; one that was disposed keeps its entries.
void ZRLogger::ClearAllLogs() {
    for (ZRLogger* l : _registeredLogger()) l->Clear();
}

// ---------------------------------------------------------------- per object

ZRLogger& ZRGameObjectLogger::logger() {
    if (!_logger) _logger = std::make_unique<ZRLogger>(std::nullopt, eng::Ref<eng::Object>(&owner()));
    return *_logger;
}

std::shared_ptr<eng::Component> ZRGameObjectLogger::clone() const { return std::make_shared<ZRGameObjectLogger>(); }

void ZRGameObjectLogger::on_destroy() {
    // Only takes the logger off the registry; the object and its entries last as long as this
    // component.
    if (_logger) _logger->Dispose();
}

namespace {
// Holds the logger's extra frame while the helper's own frame sits on the stack.
struct ExtraFrame {
    // Raises the skip count for one scope: with no custom count, Record skips 2 + 1 = 3 frames,
    // namely itself, the log operation and the helper. The destructor restores the count even when
    // a callback throws.
    explicit ExtraFrame(ZRLogger& l) : logger(l) { logger.set_callingStack(logger.callingStack() + 1); }
    ~ExtraFrame() { logger.set_callingStack(logger.callingStack() - 1); }
    ZRLogger& logger;
};

ZRLogger& LoggerOf(eng::SceneObject& go, std::optional<std::string> module) {
    ZRLogger& l = GameObjectHelper::AcquireComponent<ZRGameObjectLogger>(go).logger();
    // Entries point to their logger and store no module name, so a viewer reading it through the
    // sender sees the latest name on older entries too.
    l.moduleName = std::move(module);
    return l;
}
}  // namespace

void ZRGameObjectLogHelper::ZRLog(eng::SceneObject& go, const std::string& message, std::optional<std::string> module,
                                  std::any context) {
    ZRLogger& l = LoggerOf(go, std::move(module));
    ExtraFrame extra(l);
    // The null object makes Record fall back to the logger's sender, which is the scene object.
    l.Log(message, nullptr, std::move(context));
}

void ZRGameObjectLogHelper::ZRLogWarning(eng::SceneObject& go, const std::string& message,
                                         std::optional<std::string> module, std::any context) {
    ZRLogger& l = LoggerOf(go, std::move(module));
    ExtraFrame extra(l);
    l.LogWarning(message, nullptr, std::move(context));
}

void ZRGameObjectLogHelper::ZRLogError(eng::SceneObject& go, const std::string& message,
                                       std::optional<std::string> module, std::any context) {
    ZRLogger& l = LoggerOf(go, std::move(module));
    ExtraFrame extra(l);
    l.LogError(message, nullptr, std::move(context));
}
