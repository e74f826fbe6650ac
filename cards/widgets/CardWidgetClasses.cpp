/*
 * Hands card widget script classes to the engine's class registry, one call for each class. The
 * list is written out by hand, so a new widget class joins this registration only when its own
 * register_class line is added, together with the include that declares it.
 */
#include "cards/widgets/CardWidgetClasses.h"

#include "cards/widgets/CampSkillViews.h"
#include "cards/widgets/CardDetailSkillDescDiolagCtrl.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/widgets/CardSkillItem.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "cards/widgets/CardStandardCardCtrl.h"

void RegisterCardWidgetClasses() {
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
}
