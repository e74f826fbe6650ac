#include "cards/collection/CardCollectionClasses.h"

#include "cards/collection/CardDebrisWidgets.h"
#include "cards/collection/CardSplitItem.h"
#include "cards/collection/CardSplitScene.h"

void RegisterCardCollectionClasses() {
    eng::rt::register_class<CardDebrisUICtrl>();
    eng::rt::register_class<CardDebrisButton>();
    eng::rt::register_class<CardDebrisItem>();
    eng::rt::register_class<CardDebrisDialog>();
    eng::rt::register_class<CardSplitItemCtrl>();
    eng::rt::register_class<CardSplitSceneCtrl>();
    eng::rt::register_class<CardSplitView>();
}
