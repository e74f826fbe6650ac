/*
 * Sends each log line to stderr and to the registered sinks, and answers cheaply whether a line
 * would be taken at all. One process-wide Sinks object holds the sink list, the threshold and the
 * per-level counts of takers; write filters by it, while wanted reads just its atomics. Each
 * change to the list is followed by recount, since wanted relies on the counts instead of walking
 * the list. LogCapture is a sink that stays registered as long as its object lives.
 */
#include "engine/log.h"

#include <atomic>
#include <cstdio>

#include "engine/object.h"

namespace eng {
namespace {
struct Sink {
    log::SinkId id;
    LogLevel lowest;
    std::function<void(const LogEntry&)> take;
};
struct Sinks {
    std::vector<Sink> list;
    log::SinkId next = 1;
    // Readable from any thread (wanted); written by the main thread: the
    // number of sinks that take each level.
    std::atomic<size_t> takers[3] = {0, 0, 0};
    std::atomic<bool> default_on{true};
    std::atomic<int> lowest{0};

    void recount() {
        for (int l = 0; l < 3; ++l) {
            size_t n = 0;
            // A sink counts for its own level and those above: one Info sink and one Error sink
            // give takers 1, 1, 2.
            for (const auto& s : list) n += static_cast<int>(s.lowest) <= l;
            takers[l] = n;
        }
    }
};
Sinks& sinks() {
    static Sinks s;
    return s;
}
const char* level_name(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

namespace log {
void write(LogLevel level, std::string_view text, const Object* context) {
    auto& s = sinks();
    // Tested before the entry is built, so a dropped line costs no string copy.
    if (static_cast<int>(level) < s.lowest.load()) return;
    LogEntry entry{level, std::string(text), context ? context->instance_id() : 0};
    if (s.default_on && level != LogLevel::Info)
        std::fprintf(stderr, "[%s] %s\n", level_name(level), entry.text.c_str());
    // A sink may remove itself while we walk, so walk a copy.
    auto list = s.list;
    for (auto& sink : list)
        if (level >= sink.lowest) sink.take(entry);
}
bool wanted(LogLevel level) {
    const auto& s = sinks();
    if (static_cast<int>(level) < s.lowest.load()) return false;
    // The default sink is not in the list, so it is asked separately, with write's rule that Info
    // stays off stderr.
    return s.takers[static_cast<int>(level)].load() > 0 || (s.default_on.load() && level != LogLevel::Info);
}
void info(std::string_view text, const Object* context) { write(LogLevel::Info, text, context); }
void warning(std::string_view text, const Object* context) { write(LogLevel::Warning, text, context); }
void error(std::string_view text, const Object* context) { write(LogLevel::Error, text, context); }

SinkId add_sink(std::function<void(const LogEntry&)> sink, LogLevel lowest) {
    auto& s = sinks();
    s.list.push_back({s.next, lowest, std::move(sink)});
    s.recount();
    // Ids rise from 1 and are not reused, even after reset, so a late remove_sink cannot hit a
    // newer sink.
    return s.next++;
}
void remove_sink(SinkId id) {
    auto& s = sinks();
    std::erase_if(s.list, [id](const Sink& k) { return k.id == id; });
    s.recount();
}
void set_default_sink(bool on) { sinks().default_on = on; }
void set_lowest(LogLevel level) { sinks().lowest = static_cast<int>(level); }
LogLevel lowest() { return static_cast<LogLevel>(sinks().lowest.load()); }
void reset() {
    sinks().lowest = 0;
    sinks().list.clear();
    sinks().recount();
    sinks().default_on = true;
}
}  // namespace log

LogCapture::LogCapture() {
    // The sink holds this object's address, so the destructor must unregister it.
    id_ = log::add_sink([this](const LogEntry& e) { entries_.push_back(e); });
}
LogCapture::~LogCapture() { log::remove_sink(id_); }

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

int LogCapture::count(LogLevel level, std::string_view fragment) const {
    int n = 0;
    for (auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace eng
