#include "cards/screens/CardScreenClasses.h"

#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CardWidgetClasses.h"

void RegisterCardScreenClasses() {
    RegisterCardWidgetClasses();
    eng::rt::register_class<PropSimpleItemCtrl>();
    eng::rt::register_class<PropSimpleGroupCtrl>();
    eng::rt::register_class<PropertiesChangeItem>();
    eng::rt::register_class<PropertyDiolagCtrl>();
    eng::rt::register_class<CardAttributeItem>();
    eng::rt::register_class<CardAttributeDeltaItem>();
    eng::rt::register_class<UpgradeCardStarDialog>();
    eng::rt::register_class<UpgradePawnStarDialog>();
    eng::rt::register_class<CardInfoUpstarInfoDiolagCtrl>();
    eng::rt::register_class<CardModelPictureCaptureCtrl>();
}
