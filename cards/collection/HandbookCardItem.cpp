#include "cards/collection/HandbookCardItem.h"

#include <fmt/format.h>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModule.h"
#include "cards/SkillInfo.h"
#include "cards/screens/CardModelPictureCaptureCtrl.h"
#include "cards/screens/CardPropBtnHeroPawnDetailPageCtrl.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/log.h"
#include "engine/ui/html_color.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/Player.h"
#include "player/ResourceModule.h"
#include "player/ResourceSystem.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {

// The player's first card of `cardId` in collection order; none when not owned.
std::shared_ptr<CardHeroModel> HandbookOwnedCard(int cardId) {
    auto module = Modules::CardModule();
    if (!module) return nullptr;
    for (const auto& [pcid, card] : module->dicAllCards())
        if (card && card->card_id == cardId) return card;
    return nullptr;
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

void HandbookCardItemCtrl::Init(std::shared_ptr<CardHeroModel> model, CompoundSuccess onCompound,
                                std::shared_ptr<CardDebrisData> debris) {
    cardHeroModel = std::move(model);
    compoundSuccess = std::move(onCompound);
    cardDebrisData = std::move(debris);
    if (!wired && ClickAreaBtn) {
        wired = true;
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
    canCompound = needKnown && cardDebrisData->CanCompound();
    if (CanCompoundTipsImg) CanCompoundTipsImg->owner().set_active(canCompound);
    if (!cardDebrisData) return;
    if (ProgressText)
        ProgressText->text = std::to_string(cardDebrisData->ownCount) + "/" + std::to_string(cardDebrisData->needCount);
    if (ProgressBarFillImg)
        ProgressBarFillImg->set_fill_amount(needKnown ? static_cast<float>(cardDebrisData->ownCount) /
                                                            static_cast<float>(cardDebrisData->needCount)
                                                      : 0.f);
    const int rarity = cardHeroModel ? static_cast<int>(cardHeroModel->rarity()) : -1;
    if (!canCompound && face && face->RawImgCardFace && rarity >= 0 && rarity < static_cast<int>(rarityColor.size()))
        if (auto colour = eng::parse_html_color(rarityColor[static_cast<size_t>(rarity)]))
            face->RawImgCardFace->color = *colour;
}

void HandbookCardItemCtrl::OnClickCard() {
    if (!cardHeroModel) return;
    if (canCompound)
        CompoundCard(cardHeroModel->card_id);
    else
        HandbookCardInfoDialogCtrl::Show(cardHeroModel);
}

void HandbookCardItemCtrl::CompoundCard(int cardId) {
    auto row = ZRSqlite::inst().CacheQueryOne("t_card_debris", "id", std::to_string(cardId));
    if (!row) {
        eng::log::error(fmt::format("t_card_debris has no row {}: no compound sent", cardId));
        return;
    }
    const eng::Json data{{"costRes", "6," + std::to_string(cardId) + "," + (*row)["costCount"]},
                         {"cardId", std::to_string(cardId)}};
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
            if (rst.is_object() && rst.contains("newCard")) AwardData::Parse(rst["newCard"], "addResource");
        }),
        ZRCallBackString([](const std::string& err) { eng::log::error(err); }));
}

void HandbookCardItemCtrl::OnCompounded(const eng::Json& rst) {
    if (rst.is_object() && rst.contains("subRes")) ResourceSystem::DeserializeResourceByNetRst(rst["subRes"], false);
    AwardData::List awards;
    if (rst.is_object() && rst.contains("newCard")) awards = AwardData::Parse(rst["newCard"], "addResource");
    if (awards.empty()) return;
    if (gameObject) {
        effect = LogicUtils::CreateUIEffect(gameObject->transform(), kCompoundEffect);
        if (effect) effect->transform().set_local_scale({kEffectScale, kEffectScale, kEffectScale});
    }
    if (HandbookUIGo) HandbookUIGo->set_active(false);
    canCompound = false;
    const std::string mask = AlertManager::ShowLoading();
    // Not bound to the item: the new card's popup shows even when the view
    // was left meanwhile, so each step checks its own object.
    ZRTimer::Delay(kCompoundSeconds, [mask, fx = effect, card = awards.front()->CardAwardResData,
                                      onDone = compoundSuccess]() mutable {
        AlertManager::HideLoading(mask);
        if (fx) eng::destroy(*fx);
        if (!card) {
            eng::log::error("compound answer without a card model");
            return;
        }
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
    if (StarListAnchor)
        for (size_t i = 0; i < StarImgArr.size(); ++i)
            if (auto* t = StarListAnchor->transform().find("StarImg" + std::to_string(i + 1)))
                StarImgArr[i] = eng::Ref<eng::Image>(t->owner().get<eng::Image>());
    if (!hero) return;
    const bool owned = HandbookOwnedCard(hero->card_id) != nullptr;
    std::weak_ptr<HandbookCardInfoDialogCtrl> weak = std::static_pointer_cast<HandbookCardInfoDialogCtrl>(shared_from_this());
    if (gameObject)
        EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImage.get(), [weak, owned] {
            auto self = weak.lock();
            if (self && !IsNone(self)) self->Picture(owned);
        });
    if (MaskRawImage)
        if (auto* button = MaskRawImage->owner().get<eng::Button>())
            button->on_click.add_listener([weak] {
                auto self = weak.lock();
                if (self && !IsNone(self)) self->OnClickToClose();
            });
    Fill(owned);
}

void HandbookCardInfoDialogCtrl::Picture(bool owned) {
    if (!CardHeroModelContainer || !hero) return;
    std::weak_ptr<HandbookCardInfoDialogCtrl> weak = std::static_pointer_cast<HandbookCardInfoDialogCtrl>(shared_from_this());
    CardModelPictureCaptureCtrl::ShowSingle(
        &CardHeroModelContainer->transform(), hero,
        [weak, owned](const CardModelPictureCaptureCtrl::Pictures& pictures) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->HeroModelRawImage) return;
            for (const auto& [key, texture] : pictures) self->HeroModelRawImage->texture = eng::Ref<eng::Texture>(texture.get());
            // A card not owned shows as a silhouette.
            if (!owned) self->HeroModelRawImage->color = eng::Color{0, 0, 0, 1};
            self->_pictured = true;
        },
        Player::LocalPlayer().PlayerID(), kPictureSize);
}

void HandbookCardInfoDialogCtrl::Fill(bool owned) {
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
    if (StarLableText) StarLableText->owner().set_active(hero->card_star > 0);

    const int rarity = static_cast<int>(hero->rarity());
    ZRResourcesHelper::LoadSpriteToImage(RarityImg.get(), "CardAtlas", "public_card_o_icon" + std::to_string(rarity));
    if (RarityImg) RarityImg->set_native_size();

    const auto jobs = LogicCache::GetCardJobConfig();
    const auto* found = jobs ? jobs->Find(std::to_string(hero->job())) : nullptr;
    const ZRSqliteRow* job = found && *found ? found->get() : nullptr;
    if (!job) {
        eng::log::error(fmt::format("t_card_job has no row {}: no profession shown", hero->job()));
    } else {
        if (ProfessionNameText) ProfessionNameText->text = (*job)["name"];
        ZRResourcesHelper::LoadSpriteToImage(ProfessionIconImg.get(), "CardDetailSceneAtlas", (*job)["img"]);
        if (ProfessionIconImg)
            CommonClickTipManager::inst().SetClickTip(
                ProfessionIconImg.get(), (*job)["name"] + ":" + (*job)["desc"],
                ProfessionTipsContainerGo ? &ProfessionTipsContainerGo->transform() : nullptr, 0,
                eng::Text::Anchor::MiddleLeft, true);
    }

    const auto country = hero->country();
    if (auto icon = CardHeroModel::GetCountryImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountyIconImg.get(), "CardAtlas", *icon);
    if (auto bg = CardHeroModel::GetCountryBgImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountryBgImg.get(), "CardAtlas", *bg);
    ZRResourcesHelper::LoadSpriteToImage(CountryRarityColorImg.get(), "CardAtlas",
                                         "public_card_c_" + std::to_string(rarity));

    for (size_t i = 0; i < StarImgArr.size(); ++i)
        if (StarImgArr[i])
            StarImgArr[i]->owner().set_active(owned && hero->card_star >= static_cast<int>(i) + 1);

    if (SkillListContainer) {
        auto add = [this](const std::shared_ptr<SkillInfo>& skill) {
            if (!skill) return;
            auto item = CardDetailSkillInfoItemCtrl::Show(&SkillListContainer->transform(), hero, nullptr, skill, 0,
                                                          true, false);
            if (item && item->transform) item->transform->set_local_rotation(eng::Quat{});
        };
        if (hero->Skills && !hero->Skills->empty()) add(hero->Skills->front());
        auto resources = Modules::Get<ResourceModule>();
        auto info = resources ? std::dynamic_pointer_cast<const CardInfo>(resources->Get(1, hero->card_id)) : nullptr;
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
