#pragma once
// The record of calls into the least forms of subsystems not built yet: each
// least form notes its operation and what it was given, in call order, so a
// caller's sequence across several of them can be checked. A subsystem that
// is built for real stops recording. Watchers run at each call (after it is
// noted). The record and the watchers go back to empty at every engine reset.
#include <functional>
#include <string>
#include <vector>

#include "engine/json.h"

class StandInCalls {
public:
    struct Call {
        std::string name;  // "Class.Operation"
        eng::Json args;
    };
    using Watcher = std::function<void(const Call&)>;

    static void Record(std::string name, eng::Json args = nullptr);
    static const std::vector<Call>& All();
    // The names in call order.
    static std::vector<std::string> Names();
    // The newest call of `name`; null args when there was none.
    static eng::Json LastArgs(const std::string& name);
    static int Count(const std::string& name);
    static void Watch(Watcher watcher);
};
