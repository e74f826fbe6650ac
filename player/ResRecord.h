#pragma once
// One resource amount: its type, its id and the count.
#include <cstdint>

struct ResRecord {
    int type = 0;
    int id = 0;
    int64_t count = 0;
};
