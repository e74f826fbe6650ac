#pragma once
// A stored message of the messenger's local store, for tests.
#include <memory>
#include <string>

#include "modes/domain/parlo/ParloLocalData.h"

namespace parlo_testing {

inline std::shared_ptr<ParloContentLocalData> Message(const std::string& id, int index, bool reply = false, int option = 0,
                                                     bool listened = false, bool received = false) {
    auto m = std::make_shared<ParloContentLocalData>();
    m->id = id;
    m->index = index;
    m->reply = reply;
    m->option = option;
    m->listened = listened;
    m->received = received;
    return m;
}

}  // namespace parlo_testing
