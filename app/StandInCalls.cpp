/*
 * Appends each recorded call to a list and then tells the watchers, while the query methods scan
 * that list. Calls and watchers share one state object, so they are reset together.
 */
#include "app/StandInCalls.h"

#include "engine/runtime.h"

namespace {
struct State {
    std::vector<StandInCalls::Call> calls;
    std::vector<StandInCalls::Watcher> watchers;
};
State& state() {
    struct Tag;
    return eng::reset_static<State, Tag>();
}
}  // namespace

void StandInCalls::Record(std::string name, eng::Json args) {
    State& s = state();
    s.calls.push_back({std::move(name), std::move(args)});
    // Copied because a watcher may itself call Record, and the growing vector would then move its
    // elements.
    const Call call = s.calls.back();
    // A copy: a watcher may add another.
    const auto watchers = s.watchers;
    for (const auto& w : watchers) w(call);
}

const std::vector<StandInCalls::Call>& StandInCalls::All() { return state().calls; }

std::vector<std::string> StandInCalls::Names() {
    std::vector<std::string> out;
    for (const auto& c : state().calls) out.push_back(c.name);
    return out;
}

// Searches from the newest call backwards. A call recorded without arguments also gives null;
// Count tells the two apart.
eng::Json StandInCalls::LastArgs(const std::string& name) {
    const auto& calls = state().calls;
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == name) return it->args;
    return nullptr;
}

int StandInCalls::Count(const std::string& name) {
    int n = 0;
    for (const auto& c : state().calls) n += c.name == name;
    return n;
}

void StandInCalls::Watch(Watcher watcher) { state().watchers.push_back(std::move(watcher)); }
