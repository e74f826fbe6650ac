/*
 * Builds a card face from its template, fills it from a record, and builds the star, upgrade block
 * and camp badge that go with it. The Show functions lead to ShowWithStandardCardData, which
 * creates the face and calls Init; Init stores the display flags and passes a non-null record to
 * RefreshItem. RefreshItem draws stars and badges from the incoming record, then runs the setters,
 * several of which compare with currentData and skip an unchanged value. The flags must therefore
 * be set, and currentData must exist, before a setter runs.
 */
#include "cards/widgets/CardStandardCardCtrl.h"

#include <utility>

#include "data/CampSkill.h"
#include "cards/CampSkillHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/CardPawnModel.h"
#include "cards/widgets/CardScreenArt.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "player/ResUtils.h"
#include "ui/core/UIUtils.h"

// ---------------------------------------------------------------- CardStandardCardData

CardStandardCardData::CardStandardCardData(std::string name, int level, std::string faceImg, int rarity, int star,
                                           std::shared_ptr<CardPawnModel> pawn_, ::Country country, std::string pcid_,
                                           bool canBreakOrUpstar_, std::shared_ptr<CardHeroModel> card_)
    : pcid(std::move(pcid_)),
      cardName(std::move(name)),
      cardFaceImg(std::move(faceImg)),
      pawn(std::move(pawn_)),
      cardLeve(level),
      cardStar(star),
      Country(country),
      cardRarity(rarity),
      canBreakOrUpstar(canBreakOrUpstar_) {
    // A null argument leaves card empty, which makes DrawBadges take the country badge branch.
    if (card_) card = std::move(card_);
}

// A null hero gives a null record, which Init treats as the empty face. The hero itself is stored
// in card, so a record made here leads DrawBadges to the camp badges.
std::shared_ptr<CardStandardCardData> CardStandardCardData::FromHero(const std::shared_ptr<CardHeroModel>& hero) {
    if (!hero) return nullptr;
    return std::make_shared<CardStandardCardData>(hero->name(), hero->card_level, hero->face_id(),
                                                  static_cast<int>(hero->rarity()), hero->card_star, hero->cardPawn,
                                                  hero->country(), hero->pcid, false, hero);
}

// ---------------------------------------------------------------- CardStandardCardCtrl

void CardStandardCardCtrl::RegisterMembers(eng::rt::ClassBuilder<CardStandardCardCtrl>& c) {
    // Stars is not in this list because OnCreate finds its images by path; the display flags and
    // currentData are not in it because Init sets them at run time.
    c.field("ContentGo", &CardStandardCardCtrl::ContentGo);
    c.field("RawImgCardFace", &CardStandardCardCtrl::RawImgCardFace);
    c.field("ImgCardBg", &CardStandardCardCtrl::ImgCardBg);
    c.field("HeroNameBG", &CardStandardCardCtrl::HeroNameBG);
    c.field("HeroName", &CardStandardCardCtrl::HeroName);
    c.field("LvContainer", &CardStandardCardCtrl::LvContainer);
    c.field("LvBg", &CardStandardCardCtrl::LvBg);
    c.field("Lv", &CardStandardCardCtrl::Lv);
    c.field("CountryRarityColorImg", &CardStandardCardCtrl::CountryRarityColorImg);
    c.field("CountryBgImg", &CardStandardCardCtrl::CountryBgImg);
    c.field("CountryImg", &CardStandardCardCtrl::CountryImg);
    c.field("Grid", &CardStandardCardCtrl::Grid);
    c.field("StarsContainer", &CardStandardCardCtrl::StarsContainer);
    c.field("PawnGo", &CardStandardCardCtrl::PawnGo);
    c.field("PawnBg", &CardStandardCardCtrl::PawnBg);
    c.field("RawImagePawnType", &CardStandardCardCtrl::RawImagePawnType);
    c.field("ImgInTeam", &CardStandardCardCtrl::ImgInTeam);
    c.field("MVP", &CardStandardCardCtrl::MVP);
    c.field("honor", &CardStandardCardCtrl::honor);
}

namespace {
std::shared_ptr<CardStandardCardCtrl> AddStandardFace(eng::Transform* parent) {
    return LogicUtils::AddHotChild<CardStandardCardCtrl>(parent, CardStandardCardCtrl::kPath, false);
}
}  // namespace

// The null record makes Init put the stars out and skip RefreshItem, so the rest stays as the
// template has it and the other flags wait for a later refresh.
std::shared_ptr<CardStandardCardCtrl> CardStandardCardCtrl::ShowCardWithNothing(eng::Transform* parent, bool showName,
                                                                                bool showLevel, bool showStars,
                                                                                bool showPawn, bool showEffect) {
    return ShowWithStandardCardData(parent, nullptr, showName, showLevel, showStars, showPawn, showEffect);
}

// The other Show functions reach the face through this one. The flags keep one order down to Init:
// name, level, stars, pawn, effect. As five bools in a row, a swapped pair would still compile.
std::shared_ptr<CardStandardCardCtrl> CardStandardCardCtrl::ShowWithStandardCardData(
    eng::Transform* parent, std::shared_ptr<CardStandardCardData> data, bool showName, bool showLevel,
    bool showStars, bool showPawn, bool showEffect) {
    auto face = AddStandardFace(parent);
    if (face) face->Init(std::move(data), showName, showLevel, showStars, showPawn, showEffect);
    return face;
}

std::shared_ptr<CardStandardCardCtrl> CardStandardCardCtrl::ShowCardWithCardSimpleModel(
    eng::Transform* parent, std::shared_ptr<CardHeroModel> hero, bool showName, bool showLevel, bool showStars,
    bool showPawn, bool showEffect) {
    // A null hero becomes a null record here, so the caller still gets a face, only an empty one.
    return ShowWithStandardCardData(parent, CardStandardCardData::FromHero(hero), showName, showLevel, showStars,
                                    showPawn, showEffect);
}

std::shared_ptr<CardStandardCardCtrl> CardStandardCardCtrl::ShowCardInHandBook(eng::Transform* parent,
                                                                               std::shared_ptr<CardHeroModel> hero,
                                                                               bool showName, bool showLevel,
                                                                               bool showStars, bool showPawn,
                                                                               bool showEffect) {
    return ShowCardWithCardSimpleModel(parent, std::move(hero), showName, showLevel, showStars, showPawn, showEffect);
}

void CardStandardCardCtrl::OnCreate() {
    UIButton::OnCreate();
    if (!gameObject) return;
    // The array counts from 0 and the template from 1: Stars[0] is Image1 and Stars[4] is Image5.
    // A missing image is stored as an empty reference, which DrawStars skips.
    for (size_t i = 0; i < Stars.size(); ++i) {
        eng::Transform* star = gameObject->transform().find("Content/StarsContainer/Image" + std::to_string(i + 1));
        Stars[i] = star ? eng::Ref<eng::Image>(star->owner().get<eng::Image>()) : eng::Ref<eng::Image>();
    }
}

// The flags come first because DrawStars and the setters read them. currentData is made even
// without a record, so that the getters, which dereference it unchecked, can be called on an empty
// face. One that exists is kept, so a second Init compares with what the face already holds.
void CardStandardCardCtrl::Init(std::shared_ptr<CardStandardCardData> data, bool showName, bool showLevel,
                                bool showStars, bool showPawn, bool effect) {
    _isShowName = showName;
    _isShowLv = showLevel;
    _isShowStart = showStars;
    _isShowPawnType = showPawn;
    showEffect = effect;
    // Called here as well as in RefreshItem, because RefreshItem is not reached with a null record
    // and the template's stars would then stay as they are.
    DrawStars(data.get());
    if (!currentData) currentData = std::make_shared<CardStandardCardData>();
    if (data) RefreshItem(std::move(data));
}

// Star i is lit while i is below cardStar: 3 lights Image1 to Image3 and puts out Image4 and
// Image5, 0 lights none, and 7 lights the five there are. A null record or a false _isShowStart
// puts them out.
void CardStandardCardCtrl::DrawStars(const CardStandardCardData* data) {
    for (size_t i = 0; i < Stars.size(); ++i) {
        eng::Image* star = Stars[i].get();
        if (!star) continue;
        const bool on = data && _isShowStart && static_cast<int>(i) < data->cardStar;
        star->owner().set_active(on);
        // Loaded only for a lit star without a sprite, so once it is in place later refreshes do
        // not ask for it again.
        if (on && !star->sprite) ZRResourcesHelper::LoadSpriteToImage(star, cardscreen::kCardAtlas, "icon_star1");
    }
}

// The name is joined to kEffectDir as it stands, so it must carry its own .prefab ending. A
// template without ContentGo gets no effect.
void CardStandardCardCtrl::AddEffect(const char* name, int siblingIndex) {
    if (ContentGo)
        LogicUtils::AddGameObjectChild(&ContentGo->transform(), std::string(kEffectDir) + name, siblingIndex, "", true);
}

// A record with a hero gets one badge for each camp skill CampSkillHelper returns; a record
// without one gets the single country badge, drawn from Country and cardRarity.
void CardStandardCardCtrl::DrawBadges(const CardStandardCardData& data) {
    if (data.card) {
        cardscreen::SetObjectShown(CountryRarityColorImg, false);
        if (!Grid) return;
        // The old badges go first, since the loop only adds and a second refresh would otherwise
        // lengthen the row.
        LogicUtils::ClearAllOldContents(Grid->transform(), true);
        for (const auto& skill : CampSkillHelper::GetHeroSatifyCampSkills(*data.card)) {
            auto badge = CountryRarityColorImgCtrl::Create(&Grid->transform(), skill, data.card);
            // Create returns null when the badge object or its script cannot be had; that skill is
            // then passed over and the loop goes on.
            if (badge) cardscreen::SetObjectShown(badge->CountryRarityColorFrameImg, false);
        }
        return;
    }
    cardscreen::DrawCountry(CountryRarityColorImg.get(), CountryBgImg.get(), CountryImg.get(),
                            static_cast<int>(data.Country), data.cardRarity);
}

// Copies values into currentData instead of keeping the pointer, so that the setters can tell old
// from new. The argument must be a different object from currentData: given the same one, the
// name, rarity, face and pawn setters would find no change and draw nothing.
void CardStandardCardCtrl::RefreshItem(std::shared_ptr<CardStandardCardData> data) {
    DrawStars(data.get());
    if (!data) return;
    if (!currentData) currentData = std::make_shared<CardStandardCardData>();
    if (showEffect) {
        // Added again by every refresh.
        if (data->cardRarity == 3) AddEffect("ef_ui_choukakapai_zi_qian.prefab", -1);
        // Rarity 4 asks for two effects, with sibling indexes -1 and 0, where rarity 3 asks for
        // one; other rarities have none.
        if (data->cardRarity == 4) {
            AddEffect("ef_ui_choukakapai_cheng_qian.prefab", -1);
            AddEffect("ef_ui_choukakapai_cheng_hou.prefab", 0);
        }
    }
    // Country and card are not copied into currentData, so the badges have to be drawn from the
    // incoming record.
    DrawBadges(*data);
    set_Pcid(data->pcid);
    set_CardName(data->cardName);
    set_CardLeve(data->cardLeve);
    set_CardStar(data->cardStar);
    set_CardRarity(data->cardRarity);
    set_CardFaceImg(data->cardFaceImg);
    SetPawn(data->pawn);
    // Comes last so that the hook hears of the face only after the setters have run.
    if (gameObject) showGuidance(gameObject->name());
}

// A null callback returns before the old listeners are removed, so it changes nothing. Otherwise
// they are removed first, so that calling this twice does not make one click fire twice.
void CardStandardCardCtrl::AddBtnListeners(ClickAction OnClick) {
    if (!OnClick) return;
    onClick().remove_all_listeners();
    // The listener is stored in the face's own click event, so a shared pointer in it would make
    // the face keep itself alive. With a weak one the face can go, and a late click does nothing.
    std::weak_ptr<CardStandardCardCtrl> weak = std::static_pointer_cast<CardStandardCardCtrl>(shared_from_this());
    onClick().add_listener([weak, OnClick = std::move(OnClick)] {
        auto self = weak.lock();
        // The pcid is read when the click comes, not when the listener is added, so after a
        // refresh the callback gets the new card's pcid.
        if (self && !IsNone(self) && self->currentData) OnClick(self->currentData->pcid);
    });
}

// Passes on the name, the background and the face picture, each only if the template has it;
// level, stars, pawn and badges are not passed on.
void CardStandardCardCtrl::SetGray(bool isGray) {
    if (HeroName) LogicUtils::SetUI2Gray(HeroName->owner(), isGray);
    if (ImgCardBg) LogicUtils::SetUI2Gray(ImgCardBg->owner(), isGray);
    if (RawImgCardFace) LogicUtils::SetUI2Gray(RawImgCardFace->owner(), isGray);
}

// Like the other setters this dereferences currentData unchecked, so Init or RefreshItem must have
// run first.
void CardStandardCardCtrl::set_Pcid(const std::string& v) {
    if (currentData->pcid != v) currentData->pcid = v;
}

// With names switched off the record is left alone too, so CardName() keeps its former value.
void CardStandardCardCtrl::set_CardName(const std::string& v) {
    if (!_isShowName || currentData->cardName == v) return;
    currentData->cardName = v;
    if (HeroName) HeroName->set_text(v);
}

// There is no check for an unchanged value: a new currentData starts at level 0, so such a check
// would leave the text of a level 0 card unwritten. With levels off the container is hidden and
// the stored level stays as it was.
void CardStandardCardCtrl::set_CardLeve(int v) {
    if (LvContainer) LvContainer->set_active(_isShowLv);
    if (!_isShowLv) return;
    currentData->cardLeve = v;
    if (Lv) Lv->set_text(std::to_string(v));
}

// Only stores the number. RefreshItem has drawn the stars from the incoming record by then, so a
// direct call does not change the stars on show.
void CardStandardCardCtrl::set_CardStar(int v) { currentData->cardStar = v; }

// A new currentData holds -1, so a first rarity of 0 or more passes the check and loads its
// sprites. The number ends each sprite name: 3 gives public_card_m3 and public_card_iconbg3. The
// pawn and level backgrounds are loaded only if those parts are shown.
void CardStandardCardCtrl::set_CardRarity(int v) {
    if (v == currentData->cardRarity) return;
    const std::string r = std::to_string(v);
    if (_isShowPawnType)
        ZRResourcesHelper::LoadSpriteToImage(PawnBg.get(), cardscreen::kCardAtlas, "public_card_icon5_CBG" + r);
    if (_isShowLv) ZRResourcesHelper::LoadSpriteToImage(LvBg.get(), cardscreen::kCardAtlas, "frame_bg_" + r);
    ZRResourcesHelper::LoadSpriteToImage(ImgCardBg.get(), cardscreen::kCardAtlas, "public_card_m" + r);
    ZRResourcesHelper::LoadSpriteToImage(HeroNameBG.get(), cardscreen::kCardAtlas, "public_card_iconbg" + r);
    currentData->cardRarity = v;
}

void CardStandardCardCtrl::set_CardFaceImg(const std::string& v) {
    if (v == currentData->cardFaceImg) return;
    if (RawImgCardFace) {
        // Switched off first, so that the former picture goes out of view before the new texture
        // is asked for.
        RawImgCardFace->owner().set_active(false);
        ZRResourcesHelper::LoadTextureToRawImage(RawImgCardFace.get(), ResUtils::CombineCardHeadPath(v));
    }
    currentData->cardFaceImg = v;
}

// A pawn of the type already stored is not loaded again, and the earlier pawn object then stays in
// currentData. A null pawn leaves icon and record as they were, while PawnGo follows the flag in
// each case.
void CardStandardCardCtrl::SetPawn(const std::shared_ptr<CardPawnModel>& pawn) {
    if (PawnGo) PawnGo->set_active(_isShowPawnType);
    if (!_isShowPawnType || !pawn) return;
    if (currentData->pawn && currentData->pawn->pawn_type == pawn->pawn_type) return;
    ZRResourcesHelper::LoadSpriteToImage(RawImagePawnType.get(), cardscreen::kDetailAtlas, pawn->pawn_type_img);
    currentData->pawn = pawn;
}

// ---------------------------------------------------------------- CardStarCtrl

void CardStarCtrl::RegisterMembers(eng::rt::ClassBuilder<CardStarCtrl>& c) {
    c.field("rawImgStar", &CardStarCtrl::rawImgStar);
}

std::shared_ptr<CardStarCtrl> CardStarCtrl::Create(eng::Transform& ts) {
    eng::Ref<eng::SceneObject> go = LogicUtils::CreatePrefab(ts, kPath);
    if (!go) return nullptr;
    return HotGameObjectExt::GetHotComponentInChildren<CardStarCtrl>(*go, true);
}

// ---------------------------------------------------------------- CardUpgradeInfoCtrl

void CardUpgradeInfoCtrl::RegisterMembers(eng::rt::ClassBuilder<CardUpgradeInfoCtrl>& c) {
    c.field("CardIconContainer", &CardUpgradeInfoCtrl::CardIconContainer);
    c.field("KillCountImg", &CardUpgradeInfoCtrl::KillCountImg);
}

std::shared_ptr<CardUpgradeInfoCtrl> CardUpgradeInfoCtrl::Show(eng::Transform* parent,
                                                               std::shared_ptr<CardHeroModel> data) {
    auto block = LogicUtils::AddHotChild<CardUpgradeInfoCtrl>(parent, kPath, true);
    if (block) block->Init(std::move(data));
    return block;
}

void CardUpgradeInfoCtrl::Init(std::shared_ptr<CardHeroModel> data) {
    _cardSimpleData = std::move(data);
    // A null hero is accepted and gives an empty face. Without CardIconContainer the hero is
    // stored but no face is made.
    if (CardIconContainer)
        _cardInfoCtrl = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&CardIconContainer->transform(),
                                                                          _cardSimpleData, true, false, true, false,
                                                                          false);
}

// ---------------------------------------------------------------- CountryRarityColorImgCtrl

void CountryRarityColorImgCtrl::RegisterMembers(eng::rt::ClassBuilder<CountryRarityColorImgCtrl>& c) {
    c.field("CountryRarityColorImg", &CountryRarityColorImgCtrl::CountryRarityColorImg);
    c.field("CountryRarityColorFrameImg", &CountryRarityColorImgCtrl::CountryRarityColorFrameImg);
    c.field("CountryImg", &CountryRarityColorImgCtrl::CountryImg);
    c.field("CountryImgBtn", &CountryRarityColorImgCtrl::CountryImgBtn);
}

std::shared_ptr<CountryRarityColorImgCtrl> CountryRarityColorImgCtrl::Create(eng::Transform* parent,
                                                                             std::shared_ptr<const CampSkill> CSkill,
                                                                             const std::shared_ptr<CardHeroModel>& card) {
    (void)card;
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(parent, kPath);
    if (!go) return nullptr;
    auto badge = HotGameObjectExt::GetHotComponent<CountryRarityColorImgCtrl>(*go);
    if (!badge || IsNone(badge)) {
        // The object was created but its script was not found, so the path is logged to point at
        // the template.
        eng::log::error(std::string("CountryRarityColorImgCtrl is missing on ") + kPath);
        return nullptr;
    }
    badge->campSkill = std::move(CSkill);
    // Reads the stored skill because CSkill has been moved from and is null by now. A null skill
    // leaves the icon as the template has it.
    if (badge->campSkill) cardscreen::LoadCampIcon(badge->CountryImg.get(), badge->campSkill->Img(), 1);
    ZRResourcesHelper::LoadSpriteToImage(badge->CountryRarityColorImg.get(), cardscreen::kCardAtlas, "Country_bg");
    ZRResourcesHelper::LoadSpriteToImage(badge->CountryRarityColorFrameImg.get(), cardscreen::kCardAtlas, "Country_f3");
    // Stays off until AddListener turns it on, so a badge without a callback has no active button.
    if (badge->CountryImgBtn) badge->CountryImgBtn->set_enabled(false);
    return badge;
}

// Adds to the listeners already there, so after two calls one click runs both callbacks; call
// RemoveAllListeners first to replace one. An empty callBack still turns the button on, and its
// click does nothing.
void CountryRarityColorImgCtrl::AddListener(std::function<void()> callBack) {
    if (!CountryImgBtn) return;
    CountryImgBtn->set_enabled(true);
    CountryImgBtn->on_click.add_listener([callBack = std::move(callBack)] {
        if (callBack) callBack();
    });
}

// Drops the callbacks but leaves the button's enabled state as it is.
void CountryRarityColorImgCtrl::RemoveAllListeners() {
    if (CountryImgBtn) CountryImgBtn->on_click.remove_all_listeners();
}
