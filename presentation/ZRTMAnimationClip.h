#pragma once
// A frame animation of the tile map, read from a data asset: its length in
// seconds, its frames (one sprite per direction, direction 0 first) and its
// named events. Read only once loaded.
//
// The asset: {"type": "ZRTMAnimationClip", "length": s, "directionCount": n,
//   "frames": [{"sprites": [<sprite reference>, ...]}, ...],
//   "events": [{"name": "...", "time": s}, ...]}
// where a sprite reference is {"asset": "<atlas path>", "sprite": "<name>"}
// (or an asset path, a texture shown as a sprite); a missing one is none.
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"

class ZRTMAnimationClip : public eng::Asset {
public:
    static constexpr const char* kAssetType = "ZRTMAnimationClip";

    explicit ZRTMAnimationClip(std::string name = {}) : eng::Asset(std::move(name)) {}

    struct Frame {
        std::vector<eng::Ref<eng::Sprite>> sprites;
    };
    struct Event {
        std::string name;
        float time = 0;
    };

    float length = 0;
    int directionCount = 1;
    std::vector<Frame> frames;
    std::vector<Event> events;

    // Registers the data asset kind once.
    static void RegisterAssetKind();
};
