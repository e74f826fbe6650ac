/*
 * Draws a hero onto the small card face and remembers what was drawn. Show adds the template and
 * calls Init, which stores the display flags and then pushes the hero's values through the
 * setters. The star, rarity and face picture setters skip values equal to those in currentData, so
 * a refill with the same hero avoids reloading them. The setters dereference currentData, so Init
 * must have run with a hero before they are used.
 */
#include "cards/widgets/CardSmallCardCtrl.h"

#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "cards/widgets/CardScreenArt.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"

using cardscreen::kCardAtlas;

void CardSmallCardCtrl::RegisterMembers(eng::rt::ClassBuilder<CardSmallCardCtrl>& c) {
    c.field("CardBg", &CardSmallCardCtrl::CardBg);
    c.field("CardFace", &CardSmallCardCtrl::CardFace);
    c.field("PawnType", &CardSmallCardCtrl::PawnType);
    c.field("PawnBg", &CardSmallCardCtrl::PawnBg);
    c.field("PawnImg", &CardSmallCardCtrl::PawnImg);
    c.field("CountryRarityColorImg", &CardSmallCardCtrl::CountryRarityColorImg);
    c.field("CountryBgImg", &CardSmallCardCtrl::CountryBgImg);
    c.field("CountryImg", &CardSmallCardCtrl::CountryImg);
    c.field("Level", &CardSmallCardCtrl::Level);
    c.field("LvBg", &CardSmallCardCtrl::LvBg);
    c.field("LVText", &CardSmallCardCtrl::LVText);
    c.method("OnClick", &CardSmallCardCtrl::OnClick);
}

std::shared_ptr<CardSmallCardCtrl> CardSmallCardCtrl::Show(eng::Transform* parent, std::shared_ptr<CardHeroModel> hero,
                                                           bool isShowLv, bool isShowPawnType, bool isShowStart,
                                                           bool isShowCountry) {
    auto face = LogicUtils::AddHotChild<CardSmallCardCtrl>(parent, kPath, false);
    if (face) face->Init(std::move(hero), isShowLv, isShowPawnType, isShowStart, isShowCountry);
    return face;
}

void CardSmallCardCtrl::Init(std::shared_ptr<CardHeroModel> shown, bool isShowLv, bool isShowPawnType,
                             bool isShowStart, bool isShowCountry) {
    if (!shown) {
        eng::log::error("CardSmallCardCtrl.Init without a hero");
        return;
    }
    // Star objects are looked up by name, counting from 1: index 0 is "Content/Star/Image1". One
    // that is not found becomes an empty reference, which set_CardStar skips.
    if (gameObject)
        for (size_t i = 0; i < Starts.size(); ++i) {
            eng::Transform* star = gameObject->transform().find("Content/Star/Image" + std::to_string(i + 1));
            Starts[i] = star ? eng::Ref<eng::SceneObject>(star->owner()) : eng::Ref<eng::SceneObject>();
        }
    // The flags must be stored before the setters run, since those read them to decide what to
    // show and load.
    _isShowLv = isShowLv;
    _isShowPawnType = isShowPawnType;
    _isShowStart = isShowStart;
    _isShowCountry = isShowCountry;
    // Kept across fills, because the setters compare new values with the previous ones; a new
    // record starts at rarity -1.
    if (!currentData) currentData = std::make_shared<CardSmallCardCtrlData>();
    hero = std::move(shown);
    set_Pcid(hero->pcid);
    set_CardName(hero->name());
    set_CardId(hero->card_id);
    set_CardLeve(hero->card_level);
    set_CardStar(hero->card_star);
    // Must come before SetCountry, which takes the rarity for the badge colour from currentData.
    set_CardRarity(static_cast<int>(hero->rarity()));
    set_CardFaceImg(hero->face_id());
    // A hero without a pawn is drawn with pawn type 0.
    SetPawnType(hero->cardPawn ? hero->cardPawn->pawn_type : 0);
    SetCountry(static_cast<int>(hero->country()));
}

void CardSmallCardCtrl::AddBtnListeners(ClickAction OnClick) {
    if (!OnClick || !gameObject) return;
    auto* button = gameObject->get<eng::Button>();
    if (!button) return;
    // Clears the earlier listeners first, so a repeated call replaces the callback instead of
    // adding a second one.
    button->on_click.remove_all_listeners();
    std::weak_ptr<CardSmallCardCtrl> weak = std::static_pointer_cast<CardSmallCardCtrl>(shared_from_this());
    button->on_click.add_listener([weak, OnClick = std::move(OnClick)] {
        auto self = weak.lock();
        // The pcid is read at press time, so after a refill the same listener reports the new
        // card. A face that was never filled has no data and reports nothing.
        if (self && !IsNone(self) && self->currentData) OnClick(self->currentData->pcid);
    });
}

void CardSmallCardCtrl::OnClick() {
    if (!gameObject) return;
    // Goes through the button, so a call from code reaches the same listeners as a real press.
    if (auto* button = gameObject->get<eng::Button>()) button->press();
}

void CardSmallCardCtrl::set_Pcid(const std::string& v) {
    // Only stored, nothing is drawn; this is the value the click callback receives.
    if (currentData->pcid != v) currentData->pcid = v;
}

void CardSmallCardCtrl::set_CardName(const std::string& v) {
    if (currentData->cardName != v) currentData->cardName = v;
}

void CardSmallCardCtrl::set_CardId(int v) {
    if (currentData->cardId != v) currentData->cardId = v;
}

void CardSmallCardCtrl::set_CardLeve(int v) {
    // Visibility is applied on every call, which lets a refill turn the level plate on or off.
    // While it is off, the stored level is left unchanged.
    if (Level) Level->set_active(_isShowLv);
    if (!_isShowLv) return;
    currentData->cardLeve = v;
    if (LVText) LVText->set_text(std::to_string(v));
}

void CardSmallCardCtrl::set_CardStar(int v) {
    if (!_isShowStart || v == currentData->cardStar) return;
    for (size_t i = 0; i < Starts.size(); ++i)
        if (Starts[i]) Starts[i]->set_active(static_cast<int>(i) < v);
    currentData->cardStar = v;
}

void CardSmallCardCtrl::set_CardRarity(int v) {
    if (v == currentData->cardRarity) return;
    const std::string r = std::to_string(v);
    // Plates that the flags switch off are not loaded, while the card background below always
    // follows the rarity. Rarity 2 gives "public_card_icon5_CBG2", "frame_bg_2" and
    // "public_card_m2".
    if (_isShowPawnType) ZRResourcesHelper::LoadSpriteToImage(PawnBg.get(), kCardAtlas, "public_card_icon5_CBG" + r);
    if (_isShowLv) ZRResourcesHelper::LoadSpriteToImage(LvBg.get(), kCardAtlas, "frame_bg_" + r);
    ZRResourcesHelper::LoadSpriteToImage(CardBg.get(), kCardAtlas, "public_card_m" + r);
    currentData->cardRarity = v;
}

void CardSmallCardCtrl::set_CardFaceImg(const std::string& v) {
    if (v == currentData->cardFaceImg) return;
    if (CardFace) ZRResourcesHelper::LoadTextureToRawImage(CardFace.get(), ResUtils::CombineCardHeadPath(v));
    // Stored even when the face has no picture component, so the getter still returns the hero's
    // face id.
    currentData->cardFaceImg = v;
}

void CardSmallCardCtrl::SetPawnType(int pawnType) {
    if (PawnType) PawnType->set_active(_isShowPawnType);
    if (!_isShowPawnType || !PawnImg) return;
    // Not compared with an earlier value, so each fill that shows the pawn type requests the
    // picture again; type 2 ends in "icon3_2.png".
    ZRResourcesHelper::LoadTextureToRawImage(
        PawnImg.get(), "PawnImg/PawnTypeImg/icon_soldier_genre_icon3_" + std::to_string(pawnType) + ".png");
}

void CardSmallCardCtrl::SetCountry(int country) {
    cardscreen::SetObjectShown(CountryRarityColorImg, _isShowCountry);
    if (!_isShowCountry) return;
    // Uses the rarity stored by set_CardRarity, not one passed in, so the badge colour matches the
    // card background.
    cardscreen::DrawCountry(CountryRarityColorImg.get(), CountryBgImg.get(), CountryImg.get(), country,
                            currentData->cardRarity);
}
