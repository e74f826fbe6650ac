#include "modes/AdvPlayerData.h"

#include "engine/runtime.h"

namespace {
bool& Existed() {
    struct Tag;
    return eng::reset_static<bool, Tag>();
}
}  // namespace

bool AdvTrainLevelSweepDialogCtrl::IsExisted() { return Existed(); }
void AdvTrainLevelSweepDialogCtrl::SetExisted(bool open) { Existed() = open; }
