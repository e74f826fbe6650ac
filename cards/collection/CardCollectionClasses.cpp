#include "cards/collection/CardCollectionClasses.h"

#include "cards/collection/CardSplitItem.h"
#include "cards/collection/CardSplitScene.h"

void RegisterCardCollectionClasses() {
    eng::rt::register_class<CardSplitItemCtrl>();
    eng::rt::register_class<CardSplitSceneCtrl>();
    eng::rt::register_class<CardSplitView>();
}
