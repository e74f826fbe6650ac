#include "modes/AdvPlayerData.h"

#include "engine/runtime.h"
#include "player/PlayerModel.h"

namespace {
bool& Existed() {
    struct Tag;
    return eng::reset_static<bool, Tag>();
}
}  // namespace

bool AdvTrainLevelSweepDialogCtrl::IsExisted() { return Existed(); }
void AdvTrainLevelSweepDialogCtrl::SetExisted(bool open) { Existed() = open; }

std::string AdvPlayerData::FaceId() const { return FaceIdOfRole(RoleId); }
