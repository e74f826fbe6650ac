#pragma once
// The call record of least forms: classes whose subsystem has not filled them
// in yet note the calls other code makes on them here, in call order, with
// what they were given, so the order of a sequence that spans several of them
// can be checked. Watchers run at each call, after it is noted. Forgotten at
// every engine reset.
#include <functional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/runtime.h"

namespace zr_calls {

struct Record {
    std::vector<std::string> calls;  // "Class.Operation"
    std::vector<eng::Json> args;     // one per call; null when nothing was given
    std::vector<std::function<void(const std::string& call)>> watchers;
};

inline Record& record() { return eng::reset_static<Record>(); }

inline void Note(std::string call, eng::Json args = nullptr) {
    Record& r = record();
    r.calls.push_back(call);
    r.args.push_back(std::move(args));
    // A copy: a watcher may add another.
    const auto watchers = r.watchers;
    for (const auto& w : watchers) w(call);
}
inline const std::vector<std::string>& Noted() { return record().calls; }
inline int Count(const std::string& call) {
    int n = 0;
    for (const auto& c : record().calls) n += c == call;
    return n;
}
// What the newest call of `call` was given; null when there was none.
inline eng::Json LastArgs(const std::string& call) {
    const Record& r = record();
    for (size_t i = r.calls.size(); i-- > 0;)
        if (r.calls[i] == call) return r.args[i];
    return nullptr;
}
inline void Watch(std::function<void(const std::string& call)> watcher) { record().watchers.push_back(std::move(watcher)); }

}  // namespace zr_calls
