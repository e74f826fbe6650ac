#include "battle/BaseBattleDialog.h"

#include "engine/runtime.h"

namespace {
struct LastDialog {
    std::shared_ptr<BaseBattleDialog> last;
};
}  // namespace

std::shared_ptr<BaseBattleDialog> BaseBattleDialog::Show(const std::string& battleId, const std::string& tileId,
                                                         const std::string& battleModeStr) {
    auto dialog = std::make_shared<BaseBattleDialog>();
    dialog->request = Request{battleId, tileId, battleModeStr};
    eng::reset_static<LastDialog>().last = dialog;
    return dialog;
}
std::optional<BaseBattleDialog::Request> BaseBattleDialog::LastShown() {
    const auto& last = eng::reset_static<LastDialog>().last;
    return last ? std::optional<Request>(last->request) : std::nullopt;
}
std::shared_ptr<BaseBattleDialog> BaseBattleDialog::Shown() { return eng::reset_static<LastDialog>().last; }
