#pragma once
// The occupation and battle-flag sequences over the territories of one era's
// map, shared by the move dialog and the world map. They are routines of the
// screen that starts them, so they end with it.
#include <memory>
#include <string>
#include <vector>

#include "engine/routine.h"
#include "modes/TerritoryItemCtrl.h"

namespace territory_sequences {

using Controls = std::vector<std::shared_ptr<TerritoryItemCtrl>>;

inline constexpr const char* kFireworks = "ef_ui_yanhua";
inline constexpr float kFade = 0.4f;

// Where the fireworks go: under the current territory's region (the move
// dialog), or under an anchor of the screen at a scale (the world map).
struct Fireworks {
    eng::Ref<eng::Transform> parent;
    float scale = 1;
};

// The first control of `mapId`, or none.
std::shared_ptr<TerritoryItemCtrl> ByMap(const Controls& controls, int mapId);

// The current territory blinks three times under its fireworks; a main-line
// territory then shows its arrow (after the nearest earlier main-line one's
// arrow fades out) and blinks it twice. Without a current territory the
// warning "未找到当前所在地区" is logged and nothing plays.
eng::Routine ShowOccupy(Controls controls, int curMapId, Fireworks fireworks);
// The current territory's fight marker fades out, then every Open one's fades in.
eng::Routine ShowBattleFlagAni(Controls controls, int curMapId);

}  // namespace territory_sequences
