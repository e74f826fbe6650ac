/*
 * Enters the card screens' classes in the engine's runtime, one eng::rt::register_class call per
 * type, after the widget layer has entered its own. The function takes no argument, returns
 * nothing and keeps no state here, so it has to be called by whoever starts the card screens.
 * Items, popups, pages, viewers and sliders are registered in the same call, since they create one
 * another: a panel builds its rows from item classes found in the same list.
 */
#include "cards/screens/CardScreenClasses.h"

#include "cards/screens/CardAttributeItems.h"
#include "cards/screens/CardDetailInfoDialogCtrl.h"
#include "cards/screens/UpgradeCardLevelDialog.h"
#include "cards/screens/CardPropBtnBreakNewPageCtrl.h"
#include "cards/screens/CardPropBtnEquipmentPageCtrl.h"
#include "cards/screens/CardDetailView.h"
#include "cards/screens/CardPropBtnHeroDetailPageCtrl.h"
#include "cards/screens/CardPropHeroUpdataeAlert.h"
#include "cards/screens/CardPropBtnHeroPawnDetailPageCtrl.h"
#include "cards/screens/ModelViewers.h"
#include "cards/screens/FightingShowAlertCtrl.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/EquipmentPopups.h"
#include "cards/screens/HeroPassiveSkillPreview.h"
#include "cards/screens/PropertyItems.h"
#include "cards/screens/SliderUpLvCtrls.h"
#include "cards/screens/StarUpgradeDialogs.h"
#include "cards/widgets/CardWidgetClasses.h"

// A class is named here by its C++ type, so it must be declared by one of the headers above;
// adding a screen class means adding both its include and its line.
void RegisterCardScreenClasses() {
    // Stays first so that the widgets are registered before any screen class that may hold them.
    RegisterCardWidgetClasses();
    eng::rt::register_class<PropSimpleItemCtrl>();
    eng::rt::register_class<PropSimpleGroupCtrl>();
    eng::rt::register_class<PropertiesChangeItem>();
    eng::rt::register_class<PropertyDiolagCtrl>();
    // Row type that CardEquipmentDescInfoDialogCtrl renders in its attribute list.
    eng::rt::register_class<CardAttributeItem>();
    eng::rt::register_class<CardAttributeDeltaItem>();
    eng::rt::register_class<UpgradeCardStarDialog>();
    eng::rt::register_class<UpgradePawnStarDialog>();
    eng::rt::register_class<CardInfoUpstarInfoDiolagCtrl>();
    eng::rt::register_class<HeroDragRotateModel>();
    eng::rt::register_class<PawnDragRotateModel>();
    eng::rt::register_class<Hero2DTouch>();
    eng::rt::register_class<WuhunFadeCtrl>();
    eng::rt::register_class<EquipmentItemCtrl>();
    eng::rt::register_class<CardPropBtnEquipmentPageCtrl>();
    eng::rt::register_class<BreakPointCtrl>();
    eng::rt::register_class<CardBreakInfoPopupItem>();
    eng::rt::register_class<CardPropBtnBreakNewPageCtrl>();
    eng::rt::register_class<UpgradeCardLevelDialog>();
    // The seven entries from here to EquipmentRarityCtrl are implemented in EquipmentPopups.cpp.
    eng::rt::register_class<UpgradeEquipmentRarityDialog>();
    eng::rt::register_class<CardEquipmentDescInfoDialogCtrl>();
    eng::rt::register_class<CardEquipmentCastPopup>();
    eng::rt::register_class<CardEquipExibitionItemCtrl>();
    eng::rt::register_class<CardEquipExhibitionCtrl>();
    eng::rt::register_class<EquipmentRebirthCtrl>();
    eng::rt::register_class<EquipmentRarityCtrl>();
    eng::rt::register_class<PassiveSkillPreviewInfoItem>();
    eng::rt::register_class<HeroPassiveSkillPreviewItemCtrl>();
    eng::rt::register_class<HeroPassiveSkillPreviewInfoPageCtrl>();
    // Shared by two classes above: a cell of UpgradeEquipmentRarityDialog's book grid and the book
    // shown inside CardEquipmentCastPopup.
    eng::rt::register_class<HeroPassiveSKillBookItemCtrl>();
    eng::rt::register_class<CardUpgradePageBase>();
    eng::rt::register_class<CardPropBtnHeroDetailPageCtrl>();
    eng::rt::register_class<CardPropDetailGroupPageCtrl>();
    eng::rt::register_class<CardPropBtnHeroPawnDetailPageCtrl>();
    eng::rt::register_class<PawnInfoHeadIconCtrl>();
    eng::rt::register_class<CardDetailView>();
    eng::rt::register_class<CardDetailInfoDialogCtrl>();
    eng::rt::register_class<FightingShowAlertCtrl>();
    eng::rt::register_class<CardPropHeroUpdataeAlert>();
    eng::rt::register_class<SliderUpLvBase>();
    eng::rt::register_class<HeroSliderUpLvCtrl>();
    eng::rt::register_class<PawnSliderUpLvCtrl>();
    eng::rt::register_class<CardModelPictureCaptureCtrl>();
}
