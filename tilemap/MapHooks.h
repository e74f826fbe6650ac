#pragma once
// What the map and the flows ask of the guidance and the presence above them,
// set once at start-up by the composition root. One left unset logs and does
// nothing.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "framework/Hook.h"

struct AdvPlayerData;
class ZRTMTile;

struct MapHooks {
    // Shows the guide that waits at `point`.
    Hook<void(const std::string& point)> showGuidance{"MapHooks.showGuidance",
                                                      "map: no guidance registered for ShowGuidance"};
    // The id of the step on top of the guidance's stack; none when it is empty.
    Hook<std::optional<int>()> guidanceTopStep{"MapHooks.guidanceTopStep", "map: no guidance registered for TopStepId"};
    // Step `id` is done (the guidance pops it when it is on top).
    Hook<void(int id)> finishGuidance{"MapHooks.finishGuidance", "map: no guidance registered for GuidanceFinished"};
    // Drops the top step without finishing it; false when the stack was empty.
    Hook<bool()> dropGuidanceStep{"MapHooks.dropGuidanceStep", "map: no guidance registered for the step stack"};

    // The presence of the other players (MultiPlayerSyncManager): ReqSyncEnterMap,
    // ExitMap, ReqSyncMovement, SyncLocalPlayerState, ReportLatest.
    Hook<void(int mapId, const AdvPlayerData& player)> enterMapSync{"MapHooks.enterMapSync"};
    Hook<void()> exitMapSync{"MapHooks.exitMapSync"};
    Hook<void(const std::vector<ZRTMTile*>& path, int32_t mapId)> syncMovement{"MapHooks.syncMovement"};
    Hook<void()> syncLocalPlayerState{"MapHooks.syncLocalPlayerState"};
    Hook<void(const std::string& command, const eng::Json& request)> reportLatest{"MapHooks.reportLatest"};

    static MapHooks& inst();
};

// The calls the map and the flows make; each logs when its hook is unset.
namespace MapGuidance {
void Show(const std::string& point);
std::optional<int> TopStepId();
void Finished(int id);
bool DropTop();
}  // namespace MapGuidance
