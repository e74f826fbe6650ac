/*
 * Keeps the train point id of the latest request in one shared slot: Show overwrites it, LastShown
 * returns a copy.
 */
#include "modes/AdventureJumps.h"

#include "engine/runtime.h"

namespace {
std::optional<std::string>& Shown() {
    struct Tag;
    return eng::reset_static<std::optional<std::string>, Tag>();
}
}  // namespace

void AdvTrainPointLevelSelectDialogCtrl::Show(const std::string& trainPointId) { Shown() = trainPointId; }
std::optional<std::string> AdvTrainPointLevelSelectDialogCtrl::LastShown() { return Shown(); }
