/*
 * Shows one tile of the split screen, either a whole card or a stack of card debris, as the
 * record's mode decides. Init stores the record, wires the buttons once and draws. A click toggles
 * the selection, and in split mode the add and subtract buttons then change the chosen count
 * between 1 and the number owned. Each such change updates the tile first and then calls the owner
 * back with the record's ID and a flag: false for a selection, true for a count. ReturnAwardList
 * gives the awards for the present choice.
 */
#include "cards/collection/CardSplitItem.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardScreenArt.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"
#include "ui/core/UIUtils.h"
#include "ui/widgets/UIButton.h"

namespace {
// Takes channels from 0 to 255 and gives an opaque colour, so 39 becomes about 0.153.
eng::Color SplitTint(int r, int g, int b) { return eng::Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

void SetItemText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}
}  // namespace

// ---------------------------------------------------------------- record

CardSplitItemData::CardSplitItemData(OperatorMode operatorMode, std::shared_ptr<AwardData::List> returnAwardList,
                                     std::shared_ptr<AwardData> cardDebrisData,
                                     std::shared_ptr<CardHeroModel> cardSimpleModel,
                                     const std::vector<std::string>& inTeamPcidArray)
    : CurMode(operatorMode),
      ReturnAwardList(returnAwardList ? std::move(returnAwardList) : std::make_shared<AwardData::List>()) {
    // Sorts in place. The list is shared with the caller, who sees the new order as well; a null
    // argument was replaced by an empty list above, so the pointer is always set.
    SortReturnList(*ReturnAwardList);
    // Exactly one of the two sources is taken over. Split mode keeps the debris and leaves the
    // card and the team flag untouched, and the other mode does the reverse, which is what lets ID
    // tell them apart.
    if (CurMode == OperatorMode::Splite) {
        CardDebrisData = std::move(cardDebrisData);
        return;
    }
    CardSimpleModel = std::move(cardSimpleModel);
    IsInTeam = CardSimpleModel && std::find(inTeamPcidArray.begin(), inTeamPcidArray.end(), CardSimpleModel->pcid) !=
                                      inTeamPcidArray.end();
}

// Debris is known by its resource id and a card by its pcid; a record with neither gives an empty
// string. This is the value the click callback receives.
std::string CardSplitItemData::ID() const {
    if (CardDebrisData) return std::to_string(CardDebrisData->ResId);
    return CardSimpleModel ? CardSimpleModel->pcid : std::string();
}

void CardSplitItemData::SortReturnList(AwardData::List& list) {
    // Card debris sorts first, then by type number, then by id. For example, type 5 id 1, type 2
    // id 9 and a debris entry come out as debris, type 2 id 9, type 5 id 1. The stable sort keeps
    // entries with equal keys in their given order.
    auto key = [](const std::shared_ptr<AwardData>& a) {
        const int type = static_cast<int>(a->ResType);
        return std::make_tuple(a->ResType == ResourceType::CardDebris ? 0 : 1, type, a->ResId);
    };
    std::stable_sort(list.begin(), list.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
}

// ---------------------------------------------------------------- widget

const std::array<eng::Color, 5> CardSplitItemCtrl::debrisHeadBgColors{SplitTint(39, 39, 39), SplitTint(36, 66, 41), SplitTint(29, 38, 86),
                                                                      SplitTint(62, 26, 75), SplitTint(114, 53, 13)};

void CardSplitItemCtrl::RegisterMembers(eng::rt::ClassBuilder<CardSplitItemCtrl>& c) {
    c.field("CardFaceImg", &CardSplitItemCtrl::CardFaceImg);
    c.field("CardDebrisBgImg", &CardSplitItemCtrl::CardDebrisBgImg);
    c.field("CardBgImg", &CardSplitItemCtrl::CardBgImg);
    c.field("LevelBgImg", &CardSplitItemCtrl::LevelBgImg);
    c.field("SelectMaskImg", &CardSplitItemCtrl::SelectMaskImg);
    c.field("CardDebrisHeadBgImg", &CardSplitItemCtrl::CardDebrisHeadBgImg);
    c.field("btnClickCard", &CardSplitItemCtrl::btnClickCard);
    c.field("AddCardDebrisBtn", &CardSplitItemCtrl::AddCardDebrisBtn);
    c.field("SubCardDebrisBtn", &CardSplitItemCtrl::SubCardDebrisBtn);
    c.field("LevelText", &CardSplitItemCtrl::LevelText);
    c.field("CardNameText", &CardSplitItemCtrl::CardNameText);
    c.field("InTeamTipsText", &CardSplitItemCtrl::InTeamTipsText);
    c.field("CardDebrisNumText", &CardSplitItemCtrl::CardDebrisNumText);
    c.field("InTeamSignGo", &CardSplitItemCtrl::InTeamSignGo);
    c.field("CardDebrisNumGo", &CardSplitItemCtrl::CardDebrisNumGo);
    c.method("OnClickCard", &CardSplitItemCtrl::OnClickCard);
    c.method("SelectThisItem", &CardSplitItemCtrl::SelectThisItem);
    c.method("OnLongPressAddCardDebrisNum", &CardSplitItemCtrl::OnLongPressAddCardDebrisNum);
    c.method("OnLongPressSubCardDebrisNum", &CardSplitItemCtrl::OnLongPressSubCardDebrisNum);
}

// The size is a scale factor and not a width in pixels: {0.8, 0.8} shrinks the tile to 80 percent.
// The result is null if the tile could not be added.
std::shared_ptr<CardSplitItemCtrl> CardSplitItemCtrl::Show(eng::Transform* parent,
                                                           std::shared_ptr<CardSplitItemData> cardSplitData,
                                                           eng::Vec2 size, OnClickSplitCard OnClickCallBack) {
    auto item = LogicUtils::AddHotChild<CardSplitItemCtrl>(parent, kPath, false);
    if (!item) return nullptr;
    item->Init(std::move(cardSplitData), std::move(OnClickCallBack));
    if (item->gameObject) item->gameObject->transform().set_local_scale({size.x, size.y, 1});
    return item;
}

// Also serves to refill a tile with another record. A null record is stored all the same, which
// makes clicks do nothing, but the picture stays as it was because Display is not run.
void CardSplitItemCtrl::Init(std::shared_ptr<CardSplitItemData> cardSplitData, OnClickSplitCard callBack) {
    curCardSplitData = std::move(cardSplitData);
    OnClickCallBack = std::move(callBack);
    if (!curCardSplitData) {
        eng::log::error("CardSplitItemCtrl.Init without a record");
        return;
    }
    Wire();
    Display();
}

void CardSplitItemCtrl::Wire() {
    // A refill keeps the listeners of the first fill.
    if (wired) return;
    wired = true;
    // The buttons keep these listeners, so they hold the tile weakly; a strong pointer would keep
    // the tile alive through its own buttons.
    std::weak_ptr<CardSplitItemCtrl> weak = std::static_pointer_cast<CardSplitItemCtrl>(shared_from_this());
    if (btnClickCard)
        btnClickCard->on_click.add_listener([weak] {
            if (auto self = weak.lock()) self->OnClickCard();
        });
    // Both count buttons work alike: holding passes on the press time, and a plain click passes 0,
    // which StepOf turns into a step of one.
    auto wireCount = [&](UIButtonLongPress* button, void (CardSplitItemCtrl::*step)(float)) {
        if (!button) return;
        button->LongPressed = ZRCallBackFloat([weak, step](float t) {
            if (auto self = weak.lock()) ((*self).*step)(t);
        });
        button->on_click.add_listener([weak, step] {
            if (auto self = weak.lock()) ((*self).*step)(0);
        });
    };
    wireCount(AddCardDebrisBtn.get(), &CardSplitItemCtrl::OnLongPressAddCardDebrisNum);
    wireCount(SubCardDebrisBtn.get(), &CardSplitItemCtrl::OnLongPressSubCardDebrisNum);
}

// Draws the record from scratch. It reads curCardSplitData without a test, so the record must be
// set first, as Init sees to.
void CardSplitItemCtrl::Display() {
    const bool split = IsSplit();
    if (gameObject)
        for (size_t i = 0; i < StarImgArray.size(); ++i) {
            // Stars are found by name, numbered from 1 while the array counts from 0. One missing
            // from the template leaves an empty reference.
            eng::Transform* star = gameObject->transform().find(kStarPath + std::to_string(i + 1));
            StarImgArray[i] = star ? eng::Ref<eng::Image>(star->owner().get<eng::Image>()) : eng::Ref<eng::Image>();
        }
    const auto& card = curCardSplitData->CardSimpleModel;
    for (size_t i = 0; i < StarImgArray.size(); ++i) {
        // A card with 3 stars lights places 0 to 2; debris lights none.
        const bool lit = !split && card && static_cast<int>(i + 1) <= card->card_star;
        UIUtils::SetShown(StarImgArray[i], lit);
    }
    // Switches over the parts that belong to one mode only, so a tile refilled in the other mode
    // shows no leftovers.
    UIUtils::SetShown(LevelText, !split);
    UIUtils::SetShown(InTeamSignGo, !split);
    UIUtils::SetShown(CardDebrisHeadBgImg, split);
    UIUtils::SetShown(CardDebrisBgImg, split);
    UIUtils::SetShown(CardDebrisNumGo, split);

    if (!split) {
        if (!card) return;
        const std::string rarity = std::to_string(static_cast<int>(card->rarity()));
        SetItemText(LevelText, std::to_string(card->card_level));
        SetItemText(CardNameText, card->name());
        ZRResourcesHelper::LoadTextureToRawImage(CardFaceImg.get(), ResUtils::CombineCardHeadPath(card->face_id()));
        ZRResourcesHelper::LoadSpriteToImage(CardBgImg.get(), cardscreen::kCardAtlas, "public_card_o-" + rarity);
        ZRResourcesHelper::LoadSpriteToImage(LevelBgImg.get(), cardscreen::kCardAtlas, "frame_bg_" + rarity);
        SetItemText(InTeamTipsText, LANG(kInTeamTips));
        // Narrows the general switch above: among cards, only those in a team keep the sign.
        UIUtils::SetShown(InTeamSignGo, curCardSplitData->IsInTeam);
        return;
    }
    const auto& debris = curCardSplitData->CardDebrisData;
    if (!debris) return;
    SetItemText(CardNameText, debris->ResName.value_or(""));
    // The table has a tint for rarities 0 to 4. Any other value is logged and keeps the present
    // tint, and the rest of the tile is still drawn.
    if (debris->Rarity >= 0 && debris->Rarity < static_cast<int>(debrisHeadBgColors.size())) {
        if (CardDebrisHeadBgImg) CardDebrisHeadBgImg->set_color(debrisHeadBgColors[static_cast<size_t>(debris->Rarity)]);
    } else {
        eng::log::error("CardSplitItemCtrl: no header tint for debris rarity " + std::to_string(debris->Rarity));
    }
    ZRResourcesHelper::LoadSpriteToImage(CardDebrisBgImg.get(), cardscreen::kCardAtlas,
                                         "prop_card1_y_" + std::to_string(debris->Rarity));
    if (debris->CardDebrisAwardData && debris->CardDebrisAwardData->img)
        ZRResourcesHelper::LoadTextureToRawImage(CardFaceImg.get(),
                                                 ResUtils::CombineCardHeadPath(*debris->CardDebrisAwardData->img));
    // The plain number owned stands here; the form "chosen/owned" appears once the stack is
    // selected.
    SetItemText(CardDebrisNumText, std::to_string(OwnCount()));
    ApplyCountButtonRule();
}

bool CardSplitItemCtrl::IsSplit() const {
    return curCardSplitData && curCardSplitData->CurMode == OperatorMode::Splite;
}

// Gives 0 if the record, its debris or the award data is missing, so the add step then has nothing
// to raise.
int64_t CardSplitItemCtrl::OwnCount() const {
    const auto& debris = curCardSplitData ? curCardSplitData->CardDebrisData : nullptr;
    return debris && debris->CardDebrisAwardData ? debris->CardDebrisAwardData->ownCount : 0;
}

// Offers only steps that can still change the count, and only on a selected stack. With 30 owned,
// both buttons show from 2 to 29; at 30 add is hidden, and at 1 subtract is.
void CardSplitItemCtrl::ApplyCountButtonRule() {
    const bool split = IsSplit();
    UIUtils::SetShown(AddCardDebrisBtn, split && isSelected && selectCardDebrisNum < OwnCount());
    UIUtils::SetShown(SubCardDebrisBtn, split && isSelected && selectCardDebrisNum > 1);
}

void CardSplitItemCtrl::ShowCountOfOwn() {
    SetItemText(CardDebrisNumText, std::to_string(selectCardDebrisNum) + "/" + std::to_string(OwnCount()));
}

// Sets the selection without calling the owner back; that is left to the callers. Card tiles stop
// after the mask, since they have no count.
void CardSplitItemCtrl::ApplySelection(bool selected) {
    isSelected = selected;
    UIUtils::SetShown(SelectMaskImg, isSelected);
    if (!IsSplit()) return;
    // Selecting and deselecting both start again from everything owned.
    selectCardDebrisNum = OwnCount();
    SetItemText(CardDebrisNumText, std::to_string(OwnCount()));
    ApplyCountButtonRule();
    // Replaces the plain number written just above, so a newly selected stack of 30 reads "30/30"
    // and a deselected one "30".
    if (isSelected) ShowCountOfOwn();
}

void CardSplitItemCtrl::OnClickCard() {
    if (!curCardSplitData) return;
    ApplySelection(!isSelected);
    if (OnClickCallBack) OnClickCallBack(curCardSplitData->ID(), false);
}

// Sets the selection from code. A state that already holds returns early with no callback, so a
// count the player has chosen isn't reset. With needRunCallBack false, the owner can change tiles
// without being called back itself.
void CardSplitItemCtrl::SelectThisItem(bool isSelect, bool needRunCallBack) {
    if (!curCardSplitData || isSelected == isSelect) return;
    ApplySelection(isSelect);
    if (needRunCallBack && OnClickCallBack) OnClickCallBack(curCardSplitData->ID(), false);
}

// The longer the press, the larger the step: up to 1 s gives 1, 2.3 s gives 3, from 5 s to just
// under 10 s gives 5, and from 10 s on the whole stack. Callers limit the result to their own
// range.
int64_t CardSplitItemCtrl::StepOf(float pressTime, int64_t ownCount) {
    if (pressTime <= 1) return 1;
    if (pressTime < 5) return static_cast<int64_t>(std::ceil(pressTime));
    if (pressTime < 10) return 5;
    return ownCount;
}

void CardSplitItemCtrl::OnLongPressAddCardDebrisNum(float pressTime) {
    const int64_t own = OwnCount();
    if (selectCardDebrisNum >= own) return;
    // The sum is capped at the number owned: with 28 of 30 chosen, a press of 3.2 s gives a step
    // of 4, and 32 becomes 30.
    selectCardDebrisNum = std::min(selectCardDebrisNum + StepOf(pressTime, own), own);
    CountChanged();
}

// The count never drops below 1; choosing none is done by deselecting. From 4, a press of 6 s
// takes off 5 and ends at 1, not at -1.
void CardSplitItemCtrl::OnLongPressSubCardDebrisNum(float pressTime) {
    if (selectCardDebrisNum < 2) return;
    selectCardDebrisNum = std::max<int64_t>(selectCardDebrisNum - StepOf(pressTime, OwnCount()), 1);
    CountChanged();
}

// The tile is brought up to date before the owner is told, so a callback that reads
// ReturnAwardList gets the new count.
void CardSplitItemCtrl::CountChanged() {
    ApplyCountButtonRule();
    ShowCountOfOwn();
    if (OnClickCallBack && curCardSplitData) OnClickCallBack(curCardSplitData->ID(), true);
}

// For a card this is the record's list as it stands, sharing its entries. For debris, the amounts
// in the record count for one piece and are multiplied by the chosen number.
AwardData::List CardSplitItemCtrl::ReturnAwardList() const {
    if (!curCardSplitData || !curCardSplitData->ReturnAwardList) return {};
    const AwardData::List& own = *curCardSplitData->ReturnAwardList;
    if (!IsSplit()) return own;
    AwardData::List totals;
    totals.reserve(own.size());
    for (const auto& award : own) {
        if (!award) continue;
        // Multiplies a clone, because the record must keep the amount for one piece. With 3 per
        // piece and 4 chosen, every call gives 12; changing the original would give 48 the second
        // time.
        auto copy = AwardData::Clone(*award);
        copy->Count *= selectCardDebrisNum;
        totals.push_back(std::move(copy));
    }
    return totals;
}
