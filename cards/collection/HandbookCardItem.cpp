// The handbook: its scene with the arm type tabs, its card items and the
// sheet an item opens.
#include "cards/collection/HandbookCardItem.h"

#include <algorithm>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/SkillInfo.h"
#include "cards/collection/CardHandbookScene.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/CardPropBtnHeroPawnDetailPageCtrl.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/ui/html_color.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/HeadBannerCtrl.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/ResourceData.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"

namespace {

// The player's first card of `cardId` in collection order; none when not owned.
std::shared_ptr<CardHeroModel> HandbookOwnedCard(int cardId) {
    auto module = Modules::CardModule();
    if (!module) return nullptr;
    // The collection is keyed by pcid, not by card_id, so finding a card by card_id means walking
    // it; a null entry is passed over.
    for (const auto& [pcid, card] : module->dicAllCards())
        if (card && card->card_id == cardId) return card;
    return nullptr;
}


// Turns a parse failure into an empty result, so a caller can skip one bad database row or server
// entry and carry on with the rest.
std::optional<int> HandbookSceneInt(const std::string& text) {
    try {
        return eng::cs::parse_int32(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

void HandbookCardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<HandbookCardItemCtrl>& c) {
    c.field("CardContainer", &HandbookCardItemCtrl::CardContainer);
    c.field("CompoundProgressBar", &HandbookCardItemCtrl::CompoundProgressBar);
    c.field("ProgressBarFillImg", &HandbookCardItemCtrl::ProgressBarFillImg);
    c.field("ProgressText", &HandbookCardItemCtrl::ProgressText);
    c.field("CanCompoundTipsImg", &HandbookCardItemCtrl::CanCompoundTipsImg);
    c.field("CanCompoundTipsText", &HandbookCardItemCtrl::CanCompoundTipsText);
    c.field("HandbookUIGo", &HandbookCardItemCtrl::HandbookUIGo);
    c.field("ClickAreaBtn", &HandbookCardItemCtrl::ClickAreaBtn);
    c.method("OnClickCard", &HandbookCardItemCtrl::OnClickCard);
}

std::shared_ptr<HandbookCardItemCtrl> HandbookCardItemCtrl::Show(eng::Transform* parent,
                                                                 std::shared_ptr<CardHeroModel> cardHeroModel,
                                                                 CompoundSuccess compoundSuccess,
                                                                 std::shared_ptr<CardDebrisData> cardDebrisData) {
    auto item = LogicUtils::AddHotChild<HandbookCardItemCtrl>(parent, kPath);
    if (!item) {
        eng::log::error(std::string("no handbook card item in ") + kPath);
        return nullptr;
    }
    item->Init(std::move(cardHeroModel), std::move(compoundSuccess), std::move(cardDebrisData));
    return item;
}

// The order matters: canCompound is settled first, then the early return lets go of cards without
// debris, and only what is left gets progress and a tint. A card given no debris therefore keeps
// canCompound false, hides its bar and shows its face in full colour.
void HandbookCardItemCtrl::Init(std::shared_ptr<CardHeroModel> model, CompoundSuccess onCompound,
                                std::shared_ptr<CardDebrisData> debris) {
    cardHeroModel = std::move(model);
    compoundSuccess = std::move(onCompound);
    cardDebrisData = std::move(debris);
    // The flag keeps a repeated Init from adding a second listener, which would handle one click
    // twice.
    if (!wired && ClickAreaBtn) {
        wired = true;
        // The button belongs to the item, so a strong pointer in its listener would keep the item
        // alive through itself.
        std::weak_ptr<HandbookCardItemCtrl> weak = std::static_pointer_cast<HandbookCardItemCtrl>(shared_from_this());
        ClickAreaBtn->on_click.add_listener([weak] {
            auto self = weak.lock();
            if (self && !IsNone(self)) self->OnClickCard();
        });
    }
    std::shared_ptr<CardStandardCardCtrl> face;
    if (CardContainer && cardHeroModel)
        face = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&CardContainer->transform(), cardHeroModel, true, true,
                                                                 true, true, false);
    if (CompoundProgressBar) CompoundProgressBar->set_active(cardDebrisData != nullptr);
    // A need of 0 or less is a configuration fault: nothing to compound, no fill.
    const bool needKnown = cardDebrisData && cardDebrisData->needCount > 0;
    if (cardDebrisData && !needKnown)
        eng::log::error(fmt::format("t_card_debris {} needs {} debris: not compoundable", cardDebrisData->id,
                                    cardDebrisData->needCount));
    // The need is tested first, so CanCompound is not asked about a need of 0 or less.
    canCompound = needKnown && cardDebrisData->CanCompound();
    if (CanCompoundTipsImg) CanCompoundTipsImg->owner().set_active(canCompound);
    if (!cardDebrisData) return;
    if (ProgressText)
        ProgressText->text = std::to_string(cardDebrisData->ownCount) + "/" + std::to_string(cardDebrisData->needCount);
    // With 15 owned of 60 needed the fill is 0.25. The casts matter, as integer division would
    // give 0 until the need is met; an unusable need gives 0 without dividing.
    if (ProgressBarFillImg)
        ProgressBarFillImg->set_fill_amount(needKnown ? static_cast<float>(cardDebrisData->ownCount) /
                                                            static_cast<float>(cardDebrisData->needCount)
                                                      : 0.f);
    // A missing model gives -1, which fails the range test below, so rarityColor is indexed only
    // with a rarity it has an entry for. The tint goes on cards whose debris do not suffice yet.
    const int rarity = cardHeroModel ? static_cast<int>(cardHeroModel->rarity()) : -1;
    if (!canCompound && face && face->RawImgCardFace && rarity >= 0 && rarity < static_cast<int>(rarityColor.size()))
        if (auto colour = eng::parse_html_color(rarityColor[static_cast<size_t>(rarity)]))
            face->RawImgCardFace->color = *colour;
}

// A click does one of two things: it compounds while the debris suffice, otherwise it opens the
// sheet. OnCompounded clears canCompound, so the same item opens the sheet from then on.
void HandbookCardItemCtrl::OnClickCard() {
    if (!cardHeroModel) return;
    if (canCompound)
        CompoundCard(cardHeroModel->card_id);
    else
        HandbookCardInfoDialogCtrl::Show(cardHeroModel);
}

// The row of t_card_debris is found by the card's own id, and the price comes from its costCount,
// not from the needCount shown on the bar. Without a row nothing is sent.
void HandbookCardItemCtrl::CompoundCard(int cardId) {
    auto row = ZRSqlite::inst().CacheQueryOne("t_card_debris", "id", std::to_string(cardId));
    if (!row) {
        eng::log::error(fmt::format("t_card_debris has no row {}: no compound sent", cardId));
        return;
    }
    // For card 1001 with a costCount of 60 the cost reads "6,1001,60". The leading 6 is the same
    // resource type under which ShowCardByPawnType asks for debris.
    const eng::Json data{{"costRes", "6," + std::to_string(cardId) + "," + (*row)["costCount"]},
                         {"cardId", std::to_string(cardId)}};
    // The answer may come after the grid was refilled and this item destroyed, so the callback
    // holds it weakly and has a path for each case.
    std::weak_ptr<HandbookCardItemCtrl> weak = std::static_pointer_cast<HandbookCardItemCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kCompoundCmd, data,
        ZRCallBackobject([weak](const eng::Json& rst) {
            auto self = weak.lock();
            if (self && !IsNone(self)) {
                self->OnCompounded(rst);
                return;
            }
            // The item has gone: the resources still change.
            if (rst.is_object() && rst.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(rst["subRes"], false);
            // The parsed list is dropped on purpose: here only the change to the player's
            // resources counts, with no effect or popup to show.
            if (rst.is_object() && rst.contains("newCard")) AwardData::Parse(rst["newCard"], "addResource");
        }),
        ZRCallBackString([](const std::string& err) { eng::log::error(err); }));
}

// Books the spent debris first and the new card second, then plays the effect and hands the card
// on after a delay. The resources are booked even when the item can show nothing.
void HandbookCardItemCtrl::OnCompounded(const eng::Json& rst) {
    if (rst.is_object() && rst.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(rst["subRes"], false);
    AwardData::List awards;
    if (rst.is_object() && rst.contains("newCard")) awards = AwardData::Parse(rst["newCard"], "addResource");
    // An answer without a new card ends here, before the item is changed, so it keeps its button
    // state and its look.
    if (awards.empty()) return;
    if (gameObject) {
        effect = LogicUtils::CreateUIEffect(gameObject->transform(), kCompoundEffect);
        if (effect) effect->transform().set_local_scale({kEffectScale, kEffectScale, kEffectScale});
    }
    if (HandbookUIGo) HandbookUIGo->set_active(false);
    // Cleared at once, not after the delay, so that a further click cannot send a second compound
    // for debris already spent.
    canCompound = false;
    // ShowLoading returns the name of this mask; the timer needs it to lift this mask and no
    // other.
    const std::string mask = AlertManager::ShowLoading();
    // Not bound to the item: the new card's popup shows even when the view
    // was left meanwhile, so each step checks its own object.
    ZRTimer::Delay(kCompoundSeconds, [mask, fx = effect, card = awards.front()->CardAwardResData,
                                      onDone = compoundSuccess]() mutable {
        // The mask goes first, ahead of the checks that may return, so a missing card cannot leave
        // the screen blocked.
        AlertManager::HideLoading(mask);
        // Leaving the view may have taken the effect away with the item, so the reference is
        // tested before it is destroyed.
        if (fx) eng::destroy(*fx);
        if (!card) {
            eng::log::error("compound answer without a card model");
            return;
        }
        // The scene's handler gets only the card_id and looks the card up again in the player's
        // collection, so the award must have been booked by then.
        if (onDone) onDone(card->card_id);
    });
}

void HandbookCardInfoDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<HandbookCardInfoDialogCtrl>& c) {
    c.field("MaskRawImage", &HandbookCardInfoDialogCtrl::MaskRawImage);
    c.field("HeroModelRawImage", &HandbookCardInfoDialogCtrl::HeroModelRawImage);
    c.field("HeroNameText", &HandbookCardInfoDialogCtrl::HeroNameText);
    c.field("RarityText", &HandbookCardInfoDialogCtrl::RarityText);
    c.field("RarityImg", &HandbookCardInfoDialogCtrl::RarityImg);
    c.field("StarLableText", &HandbookCardInfoDialogCtrl::StarLableText);
    c.field("StarListAnchor", &HandbookCardInfoDialogCtrl::StarListAnchor);
    c.field("CountryLableText", &HandbookCardInfoDialogCtrl::CountryLableText);
    c.field("CountryRarityColorImg", &HandbookCardInfoDialogCtrl::CountryRarityColorImg);
    c.field("CountryBgImg", &HandbookCardInfoDialogCtrl::CountryBgImg);
    c.field("CountyIconImg", &HandbookCardInfoDialogCtrl::CountyIconImg);
    c.field("ProfessionLableText", &HandbookCardInfoDialogCtrl::ProfessionLableText);
    c.field("ProfessionIconImg", &HandbookCardInfoDialogCtrl::ProfessionIconImg);
    c.field("ProfessionNameText", &HandbookCardInfoDialogCtrl::ProfessionNameText);
    c.field("ProfessionTipsContainerGo", &HandbookCardInfoDialogCtrl::ProfessionTipsContainerGo);
    c.field("SkillLableText", &HandbookCardInfoDialogCtrl::SkillLableText);
    c.field("SkillListContainer", &HandbookCardInfoDialogCtrl::SkillListContainer);
    c.field("PawnLableText", &HandbookCardInfoDialogCtrl::PawnLableText);
    c.field("PawnInfoContainerGo", &HandbookCardInfoDialogCtrl::PawnInfoContainerGo);
    c.field("ClickTipsText", &HandbookCardInfoDialogCtrl::ClickTipsText);
    c.field("CardHeroModelContainer", &HandbookCardInfoDialogCtrl::CardHeroModelContainer);
    c.method("OnClickToClose", &HandbookCardInfoDialogCtrl::OnClickToClose);
}

// The dialog hangs under the default panel and not under the clicked item, so refilling the grid
// does not take it away.
std::shared_ptr<HandbookCardInfoDialogCtrl> HandbookCardInfoDialogCtrl::Show(const std::shared_ptr<CardHeroModel>& card) {
    auto dialog = LogicUtils::AddHotChild<HandbookCardInfoDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (!dialog) {
        eng::log::error(std::string("no handbook card info dialog in ") + kPath);
        return nullptr;
    }
    dialog->Init(card);
    return dialog;
}

void HandbookCardInfoDialogCtrl::Init(const std::shared_ptr<CardHeroModel>& card) {
    hero = card;
    AutoDestoryWhenChange = true;
    ShowDialog();
    // The star images are found by name, counted from 1: entry 0 is "StarImg1". A child the
    // template lacks leaves its entry empty, and Fill passes over it.
    if (StarListAnchor)
        for (size_t i = 0; i < StarImgArr.size(); ++i)
            if (auto* t = StarListAnchor->transform().find("StarImg" + std::to_string(i + 1)))
                StarImgArr[i] = eng::Ref<eng::Image>(t->owner().get<eng::Image>());
    if (!hero) return;
    // Ownership is looked up once and handed to both Picture and Fill, so the silhouette and the
    // stars cannot disagree.
    const bool owned = HandbookOwnedCard(hero->card_id) != nullptr;
    std::weak_ptr<HandbookCardInfoDialogCtrl> weak = std::static_pointer_cast<HandbookCardInfoDialogCtrl>(shared_from_this());
    // The model picture is requested only from the blur's callback, while Fill runs straight on
    // below. The texts may thus be there before the picture, and Fill must not count on it.
    if (gameObject)
        EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImage.get(), [weak, owned] {
            auto self = weak.lock();
            if (self && !IsNone(self)) self->Picture(owned);
        });
    // The blurred backdrop doubles as the close button, provided the template put a Button on it.
    if (MaskRawImage)
        if (auto* button = MaskRawImage->owner().get<eng::Button>())
            button->on_click.add_listener([weak] {
                auto self = weak.lock();
                if (self && !IsNone(self)) self->OnClickToClose();
            });
    Fill(owned);
}

// Has the card's model drawn to a texture and puts that into HeroModelRawImage. The capture
// answers later, so the dialog is held weakly and tested again before use.
void HandbookCardInfoDialogCtrl::Picture(bool owned) {
    if (!CardHeroModelContainer || !hero) return;
    std::weak_ptr<HandbookCardInfoDialogCtrl> weak = std::static_pointer_cast<HandbookCardInfoDialogCtrl>(shared_from_this());
    CardModelPictureCaptureCtrl::ShowSingle(
        &CardHeroModelContainer->transform(), hero,
        [weak, owned](const CardModelPictureCaptureCtrl::Pictures& pictures) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->HeroModelRawImage) return;
            // The image shows one texture; if several came back, the last one would stay. The
            // black colour set below multiplies the texture, which darkens the model to its
            // outline and keeps its transparency.
            for (const auto& [key, texture] : pictures) self->HeroModelRawImage->texture = eng::Ref<eng::Texture>(texture.get());
            // A card not owned shows as a silhouette.
            if (!owned) self->HeroModelRawImage->color = eng::Color{0, 0, 0, 1};
            // Set only once the image has its texture, so the flag does not mean merely that a
            // capture was asked for.
            self->_pictured = true;
        },
        Player::LocalPlayer().PlayerID(), kPictureSize);
}

// Needs a card: hero is read without a test, and Init returns before this call when there is none.
// A part whose data or label is missing is skipped, and the rest is still filled.
void HandbookCardInfoDialogCtrl::Fill(bool owned) {
    // Takes a label and a text key, and tolerates a label the template does not have.
    auto say = [](const eng::Ref<eng::Text>& label, int key) {
        if (label) label->text = LANG(key);
    };
    say(ClickTipsText, 333);
    if (HeroNameText) HeroNameText->text = hero->name();
    say(RarityText, 334);
    say(CountryLableText, 335);
    say(ProfessionLableText, 336);
    say(SkillLableText, 337);
    say(PawnLableText, 338);
    say(StarLableText, 339);
    // The star caption goes by the card's stars alone, so a card with 0 stars shows no caption.
    if (StarLableText) StarLableText->owner().set_active(hero->card_star > 0);

    const int rarity = static_cast<int>(hero->rarity());
    // The rarity's number is the end of the sprite name: rarity 3 loads "public_card_o_icon3". The
    // frame behind the country further down follows the same scheme with "public_card_c_3".
    ZRResourcesHelper::LoadSpriteToImage(RarityImg.get(), "CardAtlas", "public_card_o_icon" + std::to_string(rarity));
    if (RarityImg) RarityImg->set_native_size();

    const auto jobs = LogicCache::GetCardJobConfig();
    const auto* found = jobs ? jobs->Find(std::to_string(hero->job())) : nullptr;
    // Two things can be missing, the entry in the table and the row the entry holds, so both are
    // tested before the row is used.
    const ZRSqliteRow* job = found && *found ? found->get() : nullptr;
    if (!job) {
        eng::log::error(fmt::format("t_card_job has no row {}: no profession shown", hero->job()));
    } else {
        if (ProfessionNameText) ProfessionNameText->text = (*job)["name"];
        ZRResourcesHelper::LoadSpriteToImage(ProfessionIconImg.get(), "CardDetailSceneAtlas", (*job)["img"]);
        // The tip needs the icon as its click target, so without an icon no tip is set. Its text
        // is the name and the description joined by a colon.
        if (ProfessionIconImg)
            CommonClickTipManager::inst().SetClickTip(
                ProfessionIconImg.get(), (*job)["name"] + ":" + (*job)["desc"],
                ProfessionTipsContainerGo ? &ProfessionTipsContainerGo->transform() : nullptr, 0,
                eng::Text::Anchor::MiddleLeft, true);
    }

    // The name lookups may give nothing for a country; the image then keeps the sprite it has.
    const auto country = hero->country();
    if (auto icon = CardHeroModel::GetCountryImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountyIconImg.get(), "CardAtlas", *icon);
    if (auto bg = CardHeroModel::GetCountryBgImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountryBgImg.get(), "CardAtlas", *bg);
    ZRResourcesHelper::LoadSpriteToImage(CountryRarityColorImg.get(), "CardAtlas",
                                         "public_card_c_" + std::to_string(rarity));

    // Star images show only on an owned card, filled from the left: with card_star 3 the entries 0
    // to 2 are shown and entry 3, which asks for 4 stars, is hidden.
    for (size_t i = 0; i < StarImgArr.size(); ++i)
        if (StarImgArr[i])
            StarImgArr[i]->owner().set_active(owned && hero->card_star >= static_cast<int>(i) + 1);

    if (SkillListContainer) {
        // Adds one skill row. A null skill is ignored, so callers can pass a lookup's result
        // directly, and the rotation is reset so that the row lies flat in its container.
        auto add = [this](const std::shared_ptr<SkillInfo>& skill) {
            if (!skill) return;
            auto item = CardDetailSkillInfoItemCtrl::Show(&SkillListContainer->transform(), hero, nullptr, skill, 0,
                                                          true, false);
            if (item && item->transform) item->transform->set_local_rotation(eng::Quat{});
        };
        // Of the card's Skills only the first is listed; the passive ones come from the catalogue
        // below.
        if (hero->Skills && !hero->Skills->empty()) add(hero->Skills->front());
        auto resources = Modules::Get<ResourceModule>();
        // Looks up the catalogue entry for the card under resource type 1. If the entry is missing
        // or of another kind the cast gives null, and the sheet simply lists no passive skills.
        auto info = resources ? std::dynamic_pointer_cast<const CardInfo>(resources->Get(1, hero->card_id)) : nullptr;
        // An empty text stands for a passive the card lacks and adds no row. The others are built
        // for the card's current level.
        if (info)
            for (const std::string& line : {info->passiveSkill0(), info->passiveSkill1(), info->passiveSkill2()})
                if (!line.empty()) add(CardModelHelper::GetPassiveSkillInfo(line, hero->card_level));
    }
    if (PawnInfoContainerGo && hero->cardPawn)
        if (auto pawn = PawnInfoHeadIconCtrl::Show(&PawnInfoContainerGo->transform(), hero->cardPawn, 0);
            pawn && pawn->transform) {
            pawn->transform->set_local_rotation(eng::Quat{});
            pawn->transform->set_local_position({0, 0, 0});
        }
}

void HandbookCardInfoDialogCtrl::OnClickToClose() { HideDialog(); }

// ---------------------------------------------------------------- tabs

void CardHandbookArmTypeToggleCtrl::RegisterMembers(eng::rt::ClassBuilder<CardHandbookArmTypeToggleCtrl>& c) {
    c.field("ArmTypeToggle", &CardHandbookArmTypeToggleCtrl::ArmTypeToggle);
    c.field("CountryNameText", &CardHandbookArmTypeToggleCtrl::CountryNameText);
    c.field("PawnTypeImg", &CardHandbookArmTypeToggleCtrl::PawnTypeImg);
}

std::shared_ptr<CardHandbookArmTypeToggleCtrl> CardHandbookArmTypeToggleCtrl::Show(
    eng::Transform* parent, OnSelected onSelected, std::shared_ptr<CardArmsTypeData> armsTypeData,
    eng::ToggleGroup* group) {
    auto tab = LogicUtils::AddHotChild<CardHandbookArmTypeToggleCtrl>(parent, kPath);
    if (!tab) {
        eng::log::error(std::string("no handbook arm type tab in ") + kPath);
        return nullptr;
    }
    tab->Init(std::move(onSelected), std::move(armsTypeData), group);
    return tab;
}

// Sets up a tab as either a text tab for all cards or a picture tab for one arms type, then
// connects its toggle to the scene.
void CardHandbookArmTypeToggleCtrl::Init(OnSelected onSelected, std::shared_ptr<CardArmsTypeData> armsTypeData,
                                         eng::ToggleGroup* group) {
    curArmsTypeData = std::move(armsTypeData);
    if (ArmTypeToggle) ArmTypeToggle->set_group(group);
    // Missing data and arms type 0 both mean all cards. The text and the picture below are
    // switched by opposite conditions, so exactly one of them shows, even on a reused template.
    const bool all = !curArmsTypeData || curArmsTypeData->ArmsType() == 0;
    if (CountryNameText) {
        CountryNameText->owner().set_active(all);
        if (all) CountryNameText->text = LANG(331);
    }
    if (PawnTypeImg) {
        PawnTypeImg->owner().set_active(!all);
        if (!all) {
            // The texture arrives later, so the callback holds its own reference to the image and
            // tests it; the tab may be gone by then.
            eng::Ref<eng::RawImage> image(PawnTypeImg.get());
            ZRResourcesHelper::LoadTextureToRawImage(PawnTypeImg.get(),
                                                     kImgFolder + curArmsTypeData->ArmsTypeImg() + ".png",
                                                     [image](eng::Ref<eng::Texture2D> texture) {
                                                         // The native size comes from the texture, so it can
                                                         // be set only once that has arrived.
                                                         if (image && texture) image->set_native_size();
                                                     });
        }
    }
    if (ArmTypeToggle) {
        // The number is copied out so that the listener need not hold the tab or its data.
        const int armsType = curArmsTypeData ? curArmsTypeData->ArmsType() : 0;
        // Switching tabs raises a change on the tab going off as well as on the one going on. Only
        // the latter is passed on, so one switch lists the cards once.
        ArmTypeToggle->on_value_changed.add_listener([onSelected = std::move(onSelected), armsType](bool on) {
            if (on && onSelected) onSelected(armsType);
        });
    }
}

void CardHankbookCountryToggleCtrl::RegisterMembers(eng::rt::ClassBuilder<CardHankbookCountryToggleCtrl>& c) {
    c.field("CountryToggle", &CardHankbookCountryToggleCtrl::CountryToggle);
    c.field("CountryNameText", &CardHankbookCountryToggleCtrl::CountryNameText);
}

std::shared_ptr<CardHankbookCountryToggleCtrl> CardHankbookCountryToggleCtrl::Show(eng::Transform* parent,
                                                                                   OnSelected onSelected,
                                                                                   const ZRSqliteRow& row,
                                                                                   eng::ToggleGroup* group) {
    // The id is checked before anything is created, so a bad row leaves no blank tab behind.
    const auto country = HandbookSceneInt(row["id"]);
    if (!country) {
        eng::log::error("handbook country row id is no integer: " + row["id"]);
        return nullptr;
    }
    auto tab = LogicUtils::AddHotChild<CardHankbookCountryToggleCtrl>(parent, kPath);
    if (!tab) {
        eng::log::error(std::string("no handbook country tab in ") + kPath);
        return nullptr;
    }
    tab->Init(std::move(onSelected), *country, row["name"], group);
    return tab;
}

void CardHankbookCountryToggleCtrl::Init(OnSelected onSelected, int country, const std::string& name,
                                         eng::ToggleGroup* group) {
    curCountry = country;
    if (CountryNameText) CountryNameText->text = name;
    // Without a toggle the tab still carries its country and name, but nobody can select it.
    if (!CountryToggle) return;
    CountryToggle->set_group(group);
    CountryToggle->on_value_changed.add_listener([onSelected = std::move(onSelected), country](bool on) {
        if (on && onSelected) onSelected(country);
    });
}

// ---------------------------------------------------------------- scene

void CardHandbookSceneCtrl::RegisterMembers(eng::rt::ClassBuilder<CardHandbookSceneCtrl>& c) {
    c.field("CountrySelectToggleGroup", &CardHandbookSceneCtrl::CountrySelectToggleGroup);
    c.field("CardsContainerGo", &CardHandbookSceneCtrl::CardsContainerGo);
    c.method("OnSceneForwarded", &CardHandbookSceneCtrl::OnSceneForwarded);
}

// Callbacks that may outlive the scene take this weak pointer and lock it when they run, so a
// pending answer does not keep a closed scene alive.
std::weak_ptr<CardHandbookSceneCtrl> CardHandbookSceneCtrl::Self() {
    return std::static_pointer_cast<CardHandbookSceneCtrl>(shared_from_this());
}

void CardHandbookSceneCtrl::OnSceneForwarded() {
    // The banner is made at login; a screen shown without it has no banner steps.
    if (auto heads = HeadBannerCtrl::inst() ? HeadManager::Instance() : nullptr) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(CardHandbookView::Command));
    }
    // Starts the rest of the screen: the tabs are made, the first is switched on, and that change
    // lists the cards.
    InitCountrySelectToggle();
}

// A linear search, since the list keeps the order in which the query first named each type and the
// tabs follow that order. Null means the type is not known yet.
std::shared_ptr<CardArmsTypeData> CardHandbookSceneCtrl::ArmsTypeData(int armsType) const {
    for (const auto& data : armsTypeDataDic)
        if (data->ArmsType() == armsType) return data;
    return nullptr;
}

// Groups the pawn rows by arms type, makes a tab for each group behind one for all cards, selects
// the first tab and finally asks for news about new cards.
void CardHandbookSceneCtrl::InitCountrySelectToggle() {
    armsTypeDataDic.clear();
    for (const auto& row : ZRSqlite::inst().SqlQuery(kPawnQuery)) {
        if (!row) continue;
        const auto armsType = HandbookSceneInt((*row)["army_type"]);
        const auto pawnType = HandbookSceneInt((*row)["pawn_type"]);
        if (!armsType || !pawnType) {
            eng::log::error("t_card_pawn_mem_map row with a type that is no integer: skipped");
            continue;
        }
        // Rows with arms and pawn types (1,10), (1,11) and (2,20) become two groups, 1 with
        // {10,11} and 2 with {20}. The tab picture is taken from the first row of its group; later
        // rows add only their pawn type.
        if (auto known = ArmsTypeData(*armsType))
            known->PawnTypes()->push_back(*pawnType);
        else
            armsTypeDataDic.push_back(std::make_shared<CardArmsTypeData>(
                *armsType, std::make_shared<std::vector<int>>(1, *pawnType), (*row)["pawn_type_img"]));
    }
    cardHankbookCountryToggleCtrls.clear();
    eng::Transform* parent = CountrySelectToggleGroup ? &CountrySelectToggleGroup->owner().transform() : nullptr;
    auto weak = Self();
    auto selected = [weak](int armsType) {
        auto self = weak.lock();
        if (self && !IsNone(self)) self->OnArmsTypeSelected(armsType);
    };
    // The entry for all cards, type 0 with no pawn list, lives only in this local list. Kept out
    // of armsTypeDataDic, it cannot turn up in the lookups by arms or pawn type.
    std::vector<std::shared_ptr<CardArmsTypeData>> tabs{std::make_shared<CardArmsTypeData>(0, nullptr, "")};
    tabs.insert(tabs.end(), armsTypeDataDic.begin(), armsTypeDataDic.end());
    // A tab that cannot be made is left out, and the others still appear.
    for (const auto& data : tabs)
        if (auto tab = CardHandbookArmTypeToggleCtrl::Show(parent, selected, data, CountrySelectToggleGroup.get()))
            cardHankbookCountryToggleCtrls.push_back(tab);
    if (!cardHankbookCountryToggleCtrls.empty() && cardHankbookCountryToggleCtrls.front()->ArmTypeToggle) {
        auto& first = cardHankbookCountryToggleCtrls.front()->ArmTypeToggle;
        // A template that starts it on still lists all cards.
        if (first->is_on()) first->set_is_on_without_notify(false);
        // This change event, not a direct call, gives the first listing: the tab's listener hands
        // its arms type to OnArmsTypeSelected. The silent switch-off above makes sure there is a
        // change to report.
        first->set_is_on(true);
    }
    ShowGetNewCardTips();
}

void CardHandbookSceneCtrl::OnArmsTypeSelected(int armsType) { ShowCardByPawnType(armsType); }

// Higher rarity comes first, then higher fighting power, then the lower card_id. A rarity 4 card
// thus precedes any of rarity 3, however strong. The last step settles ties, so cards with
// different ids get a fixed order although std::sort does not keep equal elements in place.
bool CardHandbookSceneCtrl::ListedBefore(const CardHeroModel& a, const CardHeroModel& b) {
    if (a.rarity() != b.rarity()) return a.rarity() > b.rarity();
    if (a.fightingWithoutGroup != b.fightingWithoutGroup) return a.fightingWithoutGroup > b.fightingWithoutGroup;
    return a.card_id < b.card_id;
}

// Works in two stages: the database and the collection decide at once which cards are listed, then
// the server is asked for the debris of those not owned. Sorting and filling wait for that answer.
void CardHandbookSceneCtrl::ShowCardByPawnType(int armType) {
    std::vector<int> pawnTypes;
    // Type 0 gathers the pawn types of every group, any other number those of its own group. An
    // unknown type leaves the list empty.
    for (const auto& data : armsTypeDataDic)
        if ((armType == 0 || data->ArmsType() == armType) && data->PawnTypes())
            pawnTypes.insert(pawnTypes.end(), data->PawnTypes()->begin(), data->PawnTypes()->end());
    // The old items go before the server is asked, so the grid stays empty while waiting instead
    // of showing the previous tab's cards.
    if (CardsContainerGo)
        for (const auto& child : CardsContainerGo->children())
            if (child && !child->destroyed()) eng::destroy(*child);

    std::vector<std::shared_ptr<CardHeroModel>> listed;
    std::vector<std::vector<int>> asked;
    // With no pawn types there is nothing to match, so no query is built and the list stays empty.
    if (!pawnTypes.empty()) {
        std::string marks;
        std::vector<ZRSqliteParam> params;
        // Adds one mark and one parameter per type in step, so their counts agree: three types
        // give "?, ?, ?" and three values in the same order.
        for (int type : pawnTypes) {
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(type);
        }
        // The casts make both comparisons numeric even where a column stores its number as text.
        // Cards whose handbookShowState is not 1 are left out.
        const std::string sql = "select * from t_card_hero_mem_map where CAST(default_pawn_mem_map AS INTEGER) in (" +
                                marks + ") and CAST(handbookShowState AS INTEGER) = 1";
        for (const auto& row : ZRSqlite::inst().SqlQuery(sql, params)) {
            const auto cardId = row ? HandbookSceneInt((*row)["id_mem_map"]) : std::nullopt;
            if (!cardId) {
                eng::log::error("t_card_hero_mem_map row whose id is no integer: skipped");
                continue;
            }
            // An owned card is listed with the player's own model, so it shows its real level and
            // stars, and its debris are not asked for.
            if (auto owned = HandbookOwnedCard(*cardId)) {
                listed.push_back(owned);
            } else {
                // A card not owned gets a model with an empty pcid. loadItems relies on that as
                // the sign that debris may be shown.
                listed.push_back(std::make_shared<CardHeroModel>(*cardId, std::string(), false));
                asked.push_back({6, *cardId});
            }
        }
    }
    auto weak = Self();
    // The lambda is mutable because it sorts its copy of the list and then moves it into the
    // coroutine; it is therefore good for one answer only.
    UtilResManager::GetMyRes(
        asked,
        [weak, listed](const std::vector<std::shared_ptr<ResourceData>>& records) mutable {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // Keyed by the debris id, which equals the card's id, so loadItems can look it up by
            // card_id.
            std::map<int, std::shared_ptr<CardDebrisData>> debris;
            for (const auto& record : records) {
                if (!record) continue;
                // Building the data can throw on a malformed record. Caught for each record, this
                // costs one card its progress bar and not the whole listing.
                try {
                    auto data = std::make_shared<CardDebrisData>(*record);
                    debris[data->id] = data;
                } catch (const std::exception& e) {
                    eng::log::error(std::string("handbook debris record skipped: ") + e.what());
                }
            }
            std::sort(listed.begin(), listed.end(),
                      [](const auto& a, const auto& b) { return ListedBefore(*a, *b); });
            // An earlier fill may still be adding items one by one. It has to stop first, or its
            // cards would mix with the new ones in the same grid.
            if (self->_loadCor.valid()) self->StopCoroutine(self->_loadCor);
            self->_loadCor = self->StartCoroutine(self->loadItems(std::move(listed), std::move(debris)));
        },
        [](const std::string& err) { eng::log::error(err); }, true);
}

// Both parameters are taken by value because the coroutine runs on after its caller has returned;
// references would point to lists that are gone.
eng::Routine CardHandbookSceneCtrl::loadItems(std::vector<std::shared_ptr<CardHeroModel>> needShowCardHeroModels,
                                              std::map<int, std::shared_ptr<CardDebrisData>> cardDebrisDic) {
    auto weak = Self();
    for (const auto& model : needShowCardHeroModels) {
        // Debris go only to a card with an empty pcid that the server sent a record for. Any other
        // card gets null, and its item then shows no progress bar.
        auto found = cardDebrisDic.find(model->card_id);
        std::shared_ptr<CardDebrisData> debris =
            model->pcid.empty() && found != cardDebrisDic.end() ? found->second : nullptr;
        // A strong hold: the compound's late step reaches the scene after a
        // view change too, and the scene checks what it still has.
        auto strong = std::static_pointer_cast<CardHandbookSceneCtrl>(shared_from_this());
        // Tested for every card, not once before the loop, since the container may go away between
        // two frames.
        if (CardsContainerGo)
            HandbookCardItemCtrl::Show(&CardsContainerGo->transform(), model,
                                       [strong](int cardId) { strong->CompoundSuccess(cardId); }, debris);
        // One item is made per frame, so a list of 60 cards takes about 60 frames to fill but does
        // not hold up a single frame for long.
        co_await eng::end_of_frame();
    }
}

// Asks the server for the handbook record, names the newly gained cards of rarity 3 and 4 in a
// toast and reports them back as shown. The callback captures nothing of the scene, so it works
// even after the scene has closed.
void CardHandbookSceneCtrl::ShowGetNewCardTips() {
    RpcClient::inst()->Rpc(
        kRecordCmd, eng::Json::object(),
        ZRCallBackobject([](const eng::Json& rst) {
            // An answer without a dataDic object ends the matter quietly, with no toast and no
            // report.
            const eng::Json* dic = rst.is_object() && rst.contains("dataDic") ? &rst["dataDic"] : nullptr;
            if (!dic || !dic->is_object()) return;
            auto resources = Modules::Get<ResourceModule>();
            // Two lists grow side by side: names for the toast, which is capped, and ids for the
            // report, which is not.
            std::string names, ids;
            size_t shown = 0;
            for (const auto& [key, entry] : dic->items()) {
                // Going through text accepts the id both as a number and as a string of digits.
                const auto cardId = entry.is_object() && entry.contains("cardId")
                                        ? HandbookSceneInt(ZRJson::ToText(entry["cardId"]))
                                        : std::nullopt;
                if (!cardId) {
                    eng::log::error("handbook record entry " + key + " without an integer cardId: skipped");
                    continue;
                }
                auto info = resources ? std::dynamic_pointer_cast<const CardInfo>(resources->Get(1, *cardId)) : nullptr;
                if (!info) {
                    eng::log::error(fmt::format("handbook record card {} has no catalogue entry: skipped", *cardId));
                    continue;
                }
                // Only a real boolean true counts as new; a missing field or a number such as 1
                // does not.
                const bool isNew = entry.contains("isNew") && entry["isNew"].is_boolean() && entry["isNew"].get<bool>();
                // Cards filtered out here are not added to ids, so the server is not told that
                // they were shown.
                if (!isNew || (info->rarity() != 3 && info->rarity() != 4)) continue;
                // The owned card is found by the entry's key, compared with card_id written as
                // text, and not by the cardId field inside the entry.
                std::shared_ptr<CardHeroModel> owned;
                if (auto module = Modules::CardModule())
                    for (const auto& [pcid, card] : module->dicAllCards())
                        if (card && std::to_string(card->card_id) == key) {
                            owned = card;
                            break;
                        }
                if (!owned) {
                    eng::log::warning(fmt::format("未在玩家卡组中找到对应卡牌 cardId:{}", *cardId));
                    continue;
                }
                // Past kNameCap the names stop while ids goes on, so cards the toast has no room
                // for are still reported. Two names A and B read "【A】,【B】".
                if (shown < kNameCap) {
                    names += (names.empty() ? "" : ",") + std::string("【") + owned->name() + "】";
                    ++shown;
                }
                ids += (ids.empty() ? "" : ",") + std::to_string(*cardId);
            }
            if (!names.empty()) AlertManager::ShowMini(LANG(332) + names + LANG(1266), kToastSeconds);
            // The ids go out as one comma-separated text, such as "1001,1002", and no answer is
            // awaited.
            if (!ids.empty()) RpcClient::inst()->RpcWithoutBack(kShowedCmd, eng::Json{{"cardIds", ids}});
        }),
        ZRCallBackString([](const std::string& err) { eng::log::error(err); }));
}

// Called by an item when its compound effect has ended. It shows the new card in a popup, using
// the model from the player's collection, and does nothing but log if the card is not there.
void CardHandbookSceneCtrl::CompoundSuccess(int cardId) {
    auto card = HandbookOwnedCard(cardId);
    if (!card) {
        eng::log::warning("本地玩家卡组中还未找到对应新卡牌");
        return;
    }
    // The mask stays up until the popup has finished closing. Every way out must lift it: no
    // popup, an exception, or the close callback; a new return added here has to do the same.
    const std::string mask = AlertManager::ShowLoading();
    try {
        auto popup = DivinationInfoAlertCtrl::Show(card, CardOwnedState::CARD_OWN_STATE_NO, nullptr, false, nullptr);
        if (!popup) {
            AlertManager::HideLoading(mask);
            return;
        }
        // The handler captures only the mask's name, so it can lift the mask even if the scene has
        // gone before the popup closes.
        popup->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([mask] { AlertManager::HideLoading(mask); }));
    } catch (...) {
        // The exception still goes on to the caller; it is caught only so that the mask does not
        // stay behind.
        AlertManager::HideLoading(mask);
        throw;
    }
}

// The reverse of the grouping: finds the arms type whose list holds the pawn type. 0 means not
// found, and it is also the number of the tab for all cards.
int CardHandbookSceneCtrl::GetArmsTypeByPawnType(int pawnType) const {
    for (const auto& data : armsTypeDataDic)
        if (data->PawnTypes() &&
            std::find(data->PawnTypes()->begin(), data->PawnTypes()->end(), pawnType) != data->PawnTypes()->end())
            return data->ArmsType();
    return 0;
}

// ---------------------------------------------------------------- view

void CardHandbookView::RegisterMembers(eng::rt::ClassBuilder<CardHandbookView>& c) {
    c.static_field("Command", &CardHandbookView::Command);
}

// There is nothing to wait for before entering, so it reports done at once; the scene is built in
// OnShown.
void CardHandbookView::OnEnter(Done callback) {
    if (callback) callback();
}

void CardHandbookView::OnShown() {
    eng::Ref<eng::SceneObject> scene = UIUtils::CreateGameObject(&gameObject->transform(), kScenePath);
    // Without the scene the wrapper stays unset, so code using it has to expect null.
    if (!scene) {
        eng::log::error(std::string("CardHandbookView: no scene ") + kScenePath);
        return;
    }
    wrapper = HotGameObjectExt::RequireHotComponent<CardHandbookSceneCtrl>(*scene);
    // Set before OnSceneForwarded, so the parameter is in place when the scene starts to build
    // itself.
    wrapper->ObjParam = model ? model->objParam : eng::rt::Any();
    wrapper->OnSceneForwarded();
}

// The scene is a child of the view's own object, so there is nothing to take down here, and
// leaving is reported at once.
void CardHandbookView::OnExit(Done callback) {
    if (callback) callback();
}
