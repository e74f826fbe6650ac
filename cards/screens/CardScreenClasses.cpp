#include "cards/screens/CardScreenClasses.h"

#include "cards/screens/CampSkillViews.h"
#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardDetailSkillDescDiolagCtrl.h"
#include "cards/screens/CardDetailSkillInfoItemCtrl.h"
#include "cards/screens/CardSkillItem.h"
#include "cards/screens/CardSmallCardCtrl.h"
#include "cards/screens/CardStandardCardCtrl.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/StarUpgradeDialogs.h"

void RegisterCardScreenClasses() {
    eng::rt::register_class<CardSmallCardCtrl>();
    eng::rt::register_class<CardStandardCardCtrl>();
    eng::rt::register_class<CardStarCtrl>();
    eng::rt::register_class<CardUpgradeInfoCtrl>();
    eng::rt::register_class<CountryRarityColorImgCtrl>();
    eng::rt::register_class<CampSkillItemCtrl>();
    eng::rt::register_class<CampSkillDescInfoCtrl>();
    eng::rt::register_class<CardSkillItem>();
    eng::rt::register_class<CardDetailSkillInfoItemCtrl>();
    eng::rt::register_class<CardDetailSkillDescDiolagCtrl>();
    eng::rt::register_class<CardSkillItemGroupCtrl>();
    eng::rt::register_class<PropSimpleItemCtrl>();
    eng::rt::register_class<PropSimpleGroupCtrl>();
    eng::rt::register_class<PropertiesChangeItem>();
    eng::rt::register_class<PropertyDiolagCtrl>();
    eng::rt::register_class<CardAttributeItem>();
    eng::rt::register_class<CardAttributeDeltaItem>();
    eng::rt::register_class<UpgradeCardStarDialog>();
    eng::rt::register_class<UpgradePawnStarDialog>();
    eng::rt::register_class<CardInfoUpstarInfoDiolagCtrl>();
}
