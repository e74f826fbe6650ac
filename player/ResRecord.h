#pragma once
// One resource triple (type, id, count) and its configuration text: the three
// numbers joined by ",", a list of triples joined by "," as well
// ("5,2,100,5,3,50" is 100 gold and 50 wood).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect.h"

class ResRecord {
public:
    int type = 0;
    int id = 0;
    int64_t count = 0;

    ResRecord() = default;
    ResRecord(int type, int id, int64_t count) : type(type), id(id), count(count) {}

    // The first three ","-pieces of `text`, each a 32-bit decimal; fewer
    // pieces or a bad number fail.
    static ResRecord CreateRecord(std::string_view text);
    // One record per triple, empty pieces dropped (a trailing "," is allowed);
    // none, with the error logged, when the pieces do not come in threes.
    static std::optional<std::vector<ResRecord>> GetRecordsByStr(std::string_view text);

    bool operator==(const ResRecord&) const = default;
};

// Records cross dialog arguments boxed (a list as a list of boxes).
template <>
struct eng::rt::BoxedName<ResRecord> {
    static std::string full_name() { return "ResRecord"; }
};
