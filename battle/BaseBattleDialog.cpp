#include "battle/BaseBattleDialog.h"

#include "engine/runtime.h"

namespace {
struct Shown {
    std::optional<BaseBattleDialog::Request> last;
};
}  // namespace

void BaseBattleDialog::Show(const std::string& battleId, const std::string& tileId, const std::string& battleModeStr) {
    eng::reset_static<Shown>().last = Request{battleId, tileId, battleModeStr};
}
std::optional<BaseBattleDialog::Request> BaseBattleDialog::LastShown() { return eng::reset_static<Shown>().last; }
