#include "ui/widgets/UIWidgetClasses.h"

#include "presentation/audio/Tamblo.h"
#include "ui/lists/UIGrid.h"
#include "ui/widgets/ChoiceWidgets.h"
#include "ui/widgets/CommonWidgets.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UILabel.h"

void RegisterUiWidgetClasses() {
    eng::rt::register_class<UILabel>();
    eng::rt::register_class<UIImage>();
    eng::rt::register_class<UIButton>();
    eng::rt::register_class<CommonButton>();
    eng::rt::register_class<CommonFrame>();
    eng::rt::register_class<StarsContainerCtrl>();
    eng::rt::register_class<ProgressBarCtrl>();
    eng::rt::register_class<UIGrid>();
    eng::rt::register_class<UITabs>();
    eng::rt::register_class<UIDropdown>();
    eng::rt::register_class<ZrLableToggle>();
    eng::rt::register_class<SwitchController>();
    eng::rt::register_class<SelectController>();
    UIImage::InstallIconHook();
    TAudioClip::RegisterAssetKind();
}
