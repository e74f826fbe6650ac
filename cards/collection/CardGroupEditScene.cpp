#include "cards/collection/CardGroupEditScene.h"

#include "cards/CardHeroModel.h"
#include "cards/collection/CardInfoCtrl.h"
#include "framework/CallRecord.h"

void CardGroupEditScene::DoClickCardInGroupEditScene(CardInfoCtrl& cardInfo) {
    auto hero = cardInfo.GetHero();
    zr_calls::Note("CardGroupEditScene.DoClickCardInGroupEditScene", hero ? eng::Json(hero->pcid) : eng::Json());
}

void CardGroupEditScene::ModifyCardGroup() { zr_calls::Note("CardGroupEditScene.ModifyCardGroup"); }
