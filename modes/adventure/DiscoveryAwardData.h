#pragma once
// One discovery award box as the map screen draws it: its image and state.
// The three box images go with the three thresholds of a map group; an index
// past the table takes the last image (logged once).
#include <string>

enum class AwardBoxState { None = -1, Locked = 0, CanObtain = 1, Opened = 2 };

struct DiscoveryAwardData {
    int Index = 0;
    std::string ImgPath;
    AwardBoxState State = AwardBoxState::None;

    static DiscoveryAwardData Parse(int awardIndex, AwardBoxState state);
    // The image of a box index: "box_close_0", "box_close_2", "box_close_4".
    static const std::string& ImgOf(int awardIndex);
};
