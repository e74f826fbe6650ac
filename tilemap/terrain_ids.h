#pragma once
// The map-item ids whose units are terrain pieces (display only, no steps).
// 725 and 726 are not terrain pieces although they lie in the 7xx run.
#include <array>

namespace tilemap_terrain {
inline constexpr std::array<int, 55> kIds = {
    101, 102,                                                             //
    201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212,           //
    301, 302, 303, 304, 305, 306,                                         //
    401, 402,                                                             //
    501, 502, 503,                                                        //
    601, 602, 603,                                                        //
    701, 702, 703, 704, 705, 706, 707, 708, 709, 710, 711, 712, 713, 714,  //
    715, 716, 717, 718, 719, 720, 721, 722, 723, 724,                     //
    727, 728,                                                             //
    901,
};
}  // namespace tilemap_terrain
