#pragma once
// The one way network code writes the log. Every line is redacted first: the
// values of token, password, sign and similar keys, the device id and the
// sign-in's account ids are masked wherever the line carries a request or reply
// body. Lines written on the network thread wait in a queue until the main
// thread flushes it (the engine log is main-thread only).
#include <string>
#include <string_view>

#include "engine/error.h"
#include "engine/log.h"

namespace NetLog {

// The text with the values of secret keys replaced by "***": JSON members
// ("token":"x", also inside escaped JSON texts) and key=value pairs, also
// where a URL carries another URL percent-encoded (key%3Dvalue, key%253Dvalue).
std::string Redact(std::string_view text);
// As Redact, for a message of an outside service (the Android bridge, a
// sign-in or the store): also its "uid", the outside account's id.
std::string RedactOutside(std::string_view text);

// Whether a line of the level would be written anywhere; a line that carries a
// body is only built (and redacted) when it would.
bool Enabled(eng::LogLevel level);

// Redacts and writes the line; nothing at all when no sink takes it.
void Write(eng::LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(eng::LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(eng::LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(eng::LogLevel::Error, text); }
// A line that carries a message of an outside service, through RedactOutside.
void WriteOutside(eng::LogLevel level, std::string_view text);
inline void OutsideInfo(std::string_view text) { WriteOutside(eng::LogLevel::Info, text); }
inline void OutsideWarning(std::string_view text) { WriteOutside(eng::LogLevel::Warning, text); }
inline void OutsideError(std::string_view text) { WriteOutside(eng::LogLevel::Error, text); }

// Main thread: writes the lines queued by the network thread, in their order.
void Flush();

}  // namespace NetLog

namespace NetLog {
// Runs f; a failure is logged (redacted) as prefix + its full text and swallowed.
// Answers whether f finished normally.
template <class F>
bool Guarded(std::string_view prefix, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        Error(std::string(prefix) + eng::current_exception_text());
        return false;
    }
}
}  // namespace NetLog
