/*
 * Pairs an award box's state with its image for drawing; an index outside the table takes the last
 * image.
 */
#include "modes/adventure/DiscoveryAwardData.h"

#include <array>

#include "engine/log.h"
#include "engine/runtime.h"

namespace {
const std::array<std::string, 3> _awardImgDic = {"box_close_0", "box_close_2", "box_close_4"};

// Remembers that the warning was given, so redrawing does not repeat it.
bool& WarnedPastTable() {
    struct Tag;
    return eng::reset_static<bool, Tag>();
}
}  // namespace

const std::string& DiscoveryAwardData::ImgOf(int awardIndex) {
    // Index 1 gives "box_close_2"; -1 and 5 both miss the table and give "box_close_4".
    if (awardIndex >= 0 && awardIndex < static_cast<int>(_awardImgDic.size())) return _awardImgDic[awardIndex];
    // A group with more thresholds than box images: the last image stands in.
    if (!WarnedPastTable()) {
        WarnedPastTable() = true;
        eng::log::warning("discovery award index " + std::to_string(awardIndex) + " has no box image; using the last");
    }
    return _awardImgDic.back();
}

DiscoveryAwardData DiscoveryAwardData::Parse(int awardIndex, AwardBoxState state) {
    DiscoveryAwardData d;
    d.Index = awardIndex;
    d.ImgPath = ImgOf(awardIndex);
    d.State = state;
    return d;
}
