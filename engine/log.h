#pragma once
// The engine's logger: every line goes to the installed sinks. The default sink
// writes warnings and errors to stderr; tests install a capture.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
    uint64_t context_id;  // instance id of the object the line is about; 0 for none
};

namespace log {
void info(std::string_view text, const Object* context = nullptr);
void warning(std::string_view text, const Object* context = nullptr);
void error(std::string_view text, const Object* context = nullptr);
void write(LogLevel level, std::string_view text, const Object* context = nullptr);
// Whether a line of this level would reach any sink: callers skip building a
// costly line nobody takes.
bool wanted(LogLevel level);

using SinkId = int;
// The sink gets the lines of `lowest` and above.
SinkId add_sink(std::function<void(const LogEntry&)> sink, LogLevel lowest = LogLevel::Info);
void remove_sink(SinkId id);
// Whether the default stderr sink is on (it is, until a test turns it off).
void set_default_sink(bool on);
// Lines below `lowest` reach no sink at all (the editor's "errors only"
// logger); every level passes again after reset.
void set_lowest(LogLevel lowest);
LogLevel lowest();
void reset();
}  // namespace log

// Records every line while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> texts(LogLevel level) const;
    // Lines of the level that contain the fragment.
    int count(LogLevel level, std::string_view fragment = {}) const;
    bool has(LogLevel level, std::string_view fragment) const { return count(level, fragment) > 0; }
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    log::SinkId id_;
};

}  // namespace eng
