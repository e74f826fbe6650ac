#include "modes/AdventureJumps.h"

#include "engine/runtime.h"

namespace {
struct Requests {
    std::optional<AdventureView::TileRequest> jump;
    std::optional<std::string> trainPoint;
};
Requests& requests() { return eng::reset_static<Requests>(); }
}  // namespace

void AdventureView::JumpToAdvMapTile(const std::string& mapId, const std::string& tileId) {
    requests().jump = TileRequest{mapId, tileId};
}
std::optional<AdventureView::TileRequest> AdventureView::LastJump() { return requests().jump; }

void AdvTrainPointLevelSelectDialogCtrl::Show(const std::string& trainPointId) { requests().trainPoint = trainPointId; }
std::optional<std::string> AdvTrainPointLevelSelectDialogCtrl::LastShown() { return requests().trainPoint; }
