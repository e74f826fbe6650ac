#include "modes/ModeDialogs.h"

#include "framework/CallRecord.h"

void MainCityFooterDialog::Show(bool isFold, const eng::Ref<eng::SceneObject>& parent, FooterToolType type,
                                bool showTaskMini) {
    zr_calls::Note("MainCityFooterDialog.Show", eng::Json::array({isFold, parent ? parent->name() : std::string(),
                                                                  static_cast<int>(type), showTaskMini}));
    UIDialog::Show();
}
