/*
 * Makes the classes of the collection screens known to the engine runtime, with one register_class
 * call per type. The call names just the type; the fields and methods to bind are listed by the
 * class itself, as CardDebrisUICtrl does in its RegisterMembers. The includes bring in the class
 * definitions those calls are instantiated with, so a new class needs its header above as well as
 * its line below.
 */
#include "cards/collection/CardCollectionClasses.h"

#include "cards/collection/CardDebrisWidgets.h"
#include "cards/collection/CardHandbookScene.h"
#include "cards/collection/CardGroupCorpsList.h"
#include "cards/collection/CardGroupDialogs.h"
#include "cards/collection/CardGroupDragManager.h"
#include "cards/collection/CardGroupEditScene.h"
#include "cards/collection/CardGroupEditView.h"
#include "cards/collection/CardGroupHeapList.h"
#include "cards/collection/CardGroupLayout.h"
#include "cards/collection/CardInfoCtrl.h"
#include "cards/collection/CardSplitItem.h"
#include "cards/collection/CardSplitScene.h"
#include "cards/collection/CorpScheme.h"
#include "cards/collection/CorpsInfoCtrl.h"
#include "cards/collection/DebrisHeChengScene.h"
#include "cards/collection/HandbookCardItem.h"

void RegisterCardCollectionClasses() {
    eng::rt::register_class<CardDebrisUICtrl>();
    eng::rt::register_class<CardDebrisButton>();
    eng::rt::register_class<CardDebrisItem>();
    // The dialog comes after the button and item it works with.
    eng::rt::register_class<CardDebrisDialog>();
    eng::rt::register_class<CardSplitItemCtrl>();
    eng::rt::register_class<CardSplitSceneCtrl>();
    eng::rt::register_class<CardSplitView>();
    eng::rt::register_class<CorpSchemeItem>();
    eng::rt::register_class<CorpSchemeSelectPanel>();
    eng::rt::register_class<PawnSchemeItem>();
    eng::rt::register_class<PawnSchemeGroup>();
    eng::rt::register_class<SchemeItemDesc>();
    eng::rt::register_class<CorpsLockTipsCtrl>();
    eng::rt::register_class<CorpsInfoCtrl>();
    eng::rt::register_class<CardInfoModelCtrl>();
    eng::rt::register_class<CardInfoCtrl>();
    eng::rt::register_class<CardGroupLayout>();
    eng::rt::register_class<CardGroupCorpsList>();
    eng::rt::register_class<CardGroupHeapListItem>();
    eng::rt::register_class<CardGroupHeapList>();
    eng::rt::register_class<CardGroupListItem>();
    eng::rt::register_class<CardGroupEditScene>();
    eng::rt::register_class<CardGroupDragManager>();
    eng::rt::register_class<ChangeCardGroupNameCtrl>();
    eng::rt::register_class<PurchaseCardGroupDialogCtrl>();
    eng::rt::register_class<CardGroupEditView>();
    eng::rt::register_class<HandbookCardItemCtrl>();
    eng::rt::register_class<HandbookCardInfoDialogCtrl>();
    eng::rt::register_class<CardHandbookArmTypeToggleCtrl>();
    eng::rt::register_class<CardHankbookCountryToggleCtrl>();
    eng::rt::register_class<CardHandbookSceneCtrl>();
    eng::rt::register_class<CardHandbookView>();
    // The same pattern holds here: the item, then the controller that creates the items, then the
    // view that creates the controller's scene. Put a new class into its group without moving the
    // others.
    eng::rt::register_class<DebrisHCItemCtrl>();
    eng::rt::register_class<DebrisHeChengCtrl>();
    eng::rt::register_class<DebrisHeChengView>();
}
