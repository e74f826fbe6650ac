#pragma once
// The call record of least forms: classes whose subsystem has not filled them
// in yet note the calls other code makes on them here, in call order, so the
// order of a sequence that spans several of them can be checked. Forgotten at
// every engine reset.
#include <string>
#include <vector>

#include "engine/runtime.h"

namespace zr_calls {

struct Record {
    std::vector<std::string> calls;
};

inline void Note(std::string call) { eng::reset_static<Record>().calls.push_back(std::move(call)); }
inline const std::vector<std::string>& Noted() { return eng::reset_static<Record>().calls; }

}  // namespace zr_calls
