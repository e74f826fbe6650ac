#pragma once
// Stateless operations on hero cards: skill lines.
#include <string>

class CardModelHelper {
public:
    CardModelHelper() = delete;

    // A line is ";"-separated entries "level,skill id"; the id of the last
    // entry whose level `level` has reached, 0 for none.
    static int GetSkillID(const std::string& skill, int level);
};
