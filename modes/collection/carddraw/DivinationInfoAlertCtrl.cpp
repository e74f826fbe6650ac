/*
 * Opens a dialog for one hero card, fills its widgets once, then lets a tap, the skip button or a
 * timed routine end it. Show adds the dialog and records it in a weak slot that _ins reads; Init
 * then sets visibility, listeners and timers before the texts, skills and model picture are filled
 * in. Work that finishes later (tween steps, the blur, the rendered picture) holds a weak pointer
 * and does nothing once the dialog is gone. The three ways of closing meet in Destroy, where the
 * closed flag lets the caller's callback run a single time.
 */
#include "modes/collection/carddraw/DivinationInfoAlertCtrl.h"

#include <array>
#include <exception>
#include <utility>

#include "cards/CardDebris.h"
#include "cards/CardHeroModel.h"
#include "cards/CardInfo.h"
#include "cards/CardModelHelper.h"
#include "cards/CardModelTool.h"
#include "cards/widgets/CardDetailSkillInfoItemCtrl.h"
#include "data/LogicCache.h"
#include "data/ZRResourcesHelper.h"
#include "engine/anim_events.h"
#include "engine/log.h"
#include "engine/render_texture.h"
#include "engine/runtime.h"
#include "engine/tween/tween.h"
#include "framework/CompositeFormat.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "modes/collection/carddraw/DivinationHooks.h"
#include "player/Player.h"
#include "player/ResourceModule.h"
#include "player/ResourceType.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"

namespace {

// Weak, so remembering the last pop-up does not keep it alive after it closes.
struct DivinationInfoAlertLast {
    std::weak_ptr<DivinationInfoAlertCtrl> ins;
};

DivinationInfoAlertLast& DivinationInfoAlertSlot() { return eng::reset_static<DivinationInfoAlertLast>(); }

// Takes a scene object or a component on one; for a component it is the owning object that is
// switched. An empty reference is skipped, so a template without that widget still opens.
template <class R>
void DivinationInfoAlertShow(const R& ref, bool active) {
    if (!ref) return;
    if constexpr (std::is_same_v<R, eng::Ref<eng::SceneObject>>) ref->set_active(active);
    else ref->owner().set_active(active);
}

// A step of the pop-up on the tween clock, skipped once the pop-up is gone.
void DivinationInfoAlertLater(const std::shared_ptr<DivinationInfoAlertCtrl>& popup, float seconds,
                              std::function<void(DivinationInfoAlertCtrl&)> step) {
    // The pending tween holds the callback until the delay is over; a strong pointer here would
    // keep a closed pop-up alive that long.
    std::weak_ptr<DivinationInfoAlertCtrl> weak = popup;
    eng::tween::sequence()->append_interval(seconds).append_callback([weak, step = std::move(step)] {
        if (auto self = weak.lock(); self && !IsNone(self)) step(*self);
    });
}

}  // namespace

// The strings are the names the members are registered under, so renaming a C++ member must leave
// its string as the template expects it. State such as card, ownState or waitTime is not
// registered and comes from code.
void DivinationInfoAlertCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationInfoAlertCtrl>& c) {
    c.field("bg", &DivinationInfoAlertCtrl::bg);
    c.field("HeroModel", &DivinationInfoAlertCtrl::HeroModel);
    c.field("MiddleHeroRawImg", &DivinationInfoAlertCtrl::MiddleHeroRawImg);
    c.field("ModelGo", &DivinationInfoAlertCtrl::ModelGo);
    c.field("drag", &DivinationInfoAlertCtrl::drag);
    c.field("CLight", &DivinationInfoAlertCtrl::CLight);
    c.field("Zlight", &DivinationInfoAlertCtrl::Zlight);
    c.field("MainContentGo", &DivinationInfoAlertCtrl::MainContentGo);
    c.field("DebrisTipsContainer", &DivinationInfoAlertCtrl::DebrisTipsContainer);
    c.field("DebrisTipsText", &DivinationInfoAlertCtrl::DebrisTipsText);
    c.field("TipsDebrisCount", &DivinationInfoAlertCtrl::TipsDebrisCount);
    c.field("firstTimeAward", &DivinationInfoAlertCtrl::firstTimeAward);
    c.field("quality", &DivinationInfoAlertCtrl::quality);
    c.field("heroName", &DivinationInfoAlertCtrl::heroName);
    c.field("DesignPurpose", &DivinationInfoAlertCtrl::DesignPurpose);
    c.field("CountryImg", &DivinationInfoAlertCtrl::CountryImg);
    c.field("CountryBgImg", &DivinationInfoAlertCtrl::CountryBgImg);
    c.field("CountryRarityColorImg", &DivinationInfoAlertCtrl::CountryRarityColorImg);
    c.field("job", &DivinationInfoAlertCtrl::job);
    c.field("jobName", &DivinationInfoAlertCtrl::jobName);
    c.field("ActiveSkillListContainer", &DivinationInfoAlertCtrl::ActiveSkillListContainer);
    c.field("DivinationRawImg", &DivinationInfoAlertCtrl::DivinationRawImg);
    c.field("SkipBtn", &DivinationInfoAlertCtrl::SkipBtn);
    c.field("SkipText", &DivinationInfoAlertCtrl::SkipText);
    c.field("CloseMaskBtn", &DivinationInfoAlertCtrl::CloseMaskBtn);
    c.method("Destroy", &DivinationInfoAlertCtrl::Destroy);
    c.method("OnClickSkill", &DivinationInfoAlertCtrl::OnClickSkill);
}

// Locking alone is not enough: the C++ object can outlive its engine object while someone still
// holds a pointer, so IsNone is asked as well.
std::shared_ptr<DivinationInfoAlertCtrl> DivinationInfoAlertCtrl::_ins() {
    auto last = DivinationInfoAlertSlot().ins.lock();
    return last && !IsNone(last) ? last : nullptr;
}

std::shared_ptr<DivinationInfoAlertCtrl> DivinationInfoAlertCtrl::Show(std::shared_ptr<CardHeroModel> card,
                                                                       CardOwnedState ownState, Callback cb,
                                                                       bool showDivinationStyle,
                                                                       Callback onClickSkip) {
    auto popup = LogicUtils::AddHotChild<DivinationInfoAlertCtrl>(UIRootCtrl::DefaultPanel(), PATH);
    if (!popup) return nullptr;
    // Recorded before Init, so code that Init sets off, such as the guidance, already finds this
    // pop-up through _ins. A later Show overwrites the slot without closing the earlier pop-up.
    DivinationInfoAlertSlot().ins = popup;
    popup->Init(std::move(card), ownState, std::move(cb), showDivinationStyle, std::move(onClickSkip));
    return popup;
}

// Expects the template's references to be bound already. The order matters: the visibility
// defaults come first, and the later blocks switch parts back on according to ownState and the
// style. A null card is accepted and leaves texts, skills and picture unfilled.
void DivinationInfoAlertCtrl::Init(std::shared_ptr<CardHeroModel> card_, CardOwnedState ownState_, Callback cb,
                                   bool showDivinationStyle_, Callback onClickSkip_) {
    card = std::move(card_);
    ownState = ownState_;
    showDivinationStyle = showDivinationStyle_;
    onClickSkip = std::move(onClickSkip_);
    const bool owned = ownState == CardOwnedState::CARD_OWN_STATE_YES;
    auto self = std::static_pointer_cast<DivinationInfoAlertCtrl>(shared_from_this());

    // 1. the lights by rarity
    DivinationInfoAlertShow(MiddleHeroRawImg, false);
    DivinationInfoAlertShow(DebrisTipsText, false);
    // Without a card the rarity counts as White, which lights neither Zlight nor CLight.
    const CardRarity rarity = card ? card->rarity() : CardRarity::White;
    DivinationInfoAlertShow(Zlight, rarity == CardRarity::Purple);
    DivinationInfoAlertShow(CLight, rarity == CardRarity::Orange);

    // 2. the draw style: the centred picture first, the details later
    if (showDivinationStyle) {
        // In the draw style the details start hidden behind the centred picture. For an owned card
        // nothing below shows MainContentGo again, so the picture stays up with the debris beside
        // it.
        DivinationInfoAlertShow(MainContentGo, false);
        DivinationInfoAlertShow(CloseMaskBtn, false);
        DivinationInfoAlertShow(MiddleHeroRawImg, true);
        if (owned && card && DebrisTipsContainer) {
            // The debris face is an extra: if the count or the face throws, the error is logged
            // and the pop-up still opens, with the debris text shown below.
            try {
                const CardDebrisData debris(std::to_string(card->card_id), CardModelTool::CalculateDebrisCount(*card), 0);
                auto face = DivinationHooks::inst().showDebrisFace(&DebrisTipsContainer->transform(), debris, false,
                                                                   false, true, false);
                if (face) face->transform().set_local_rotation(eng::Quat{});
            } catch (const std::exception& e) {
                eng::log::error(std::string("card pop-up: no debris face (") + e.what() + ")");
            }
            DivinationInfoAlertShow(DebrisTipsText, true);
            if (DebrisTipsText) DebrisTipsText->set_text(LANG(449));
        }
        // Runs 1.5 s after opening. A new card swaps the centred picture for the details and plays
        // the first-time animation; an owned one keeps the picture. The lambda copies owned
        // because Init has long returned by then.
        DivinationInfoAlertLater(self, kDetailDelay, [owned](DivinationInfoAlertCtrl& popup) {
            if (!owned) {
                DivinationInfoAlertShow(popup.MiddleHeroRawImg, false);
                DivinationInfoAlertShow(popup.MainContentGo, true);
                if (auto* animator = popup.gameObject->get<eng::Animator>()) animator->play(kFirstTimeState, 0);
            }
            DivinationInfoAlertShow(popup.CloseMaskBtn, true);
        });
    }

    // 3. the skip button of the draw style
    DivinationInfoAlertShow(DivinationRawImg, showDivinationStyle);
    DivinationInfoAlertShow(SkipBtn, showDivinationStyle);
    if (SkipText) SkipText->set_text(LANG(450));
    // Shared by the listeners below. A strong pointer inside a listener on the pop-up's own button
    // could keep the pop-up alive for as long as the button exists.
    std::weak_ptr<DivinationInfoAlertCtrl> weak = self;
    if (SkipBtn)
        SkipBtn->on_click.add_listener([weak] {
            if (auto popup = weak.lock(); popup && !IsNone(popup)) popup->OnSkip();
        });

    // 4. the tap area, back after 0.8 s even where the caller hid it
    cbMoveNext = std::move(cb);
    // Hidden in both styles, so a tap left over from the previous screen cannot close the pop-up
    // at once. The step below brings it back after kTapDelay.
    DivinationInfoAlertShow(CloseMaskBtn, false);
    DivinationInfoAlertLater(self, kTapDelay,
                             [](DivinationInfoAlertCtrl& popup) { DivinationInfoAlertShow(popup.CloseMaskBtn, true); });

    // 5. the debris count of an owned card
    DivinationInfoAlertShow(TipsDebrisCount, false);
    if (owned && card) {
        DivinationInfoAlertShow(firstTimeAward, false);
        DivinationInfoAlertShow(TipsDebrisCount, true);
        try {
            // CalculateDebrisCount may throw; that is logged here so that the close listener, the
            // blur and the texts below are still set up.
            const int count = CardModelTool::CalculateDebrisCount(*card);
            if (TipsDebrisCount) TipsDebrisCount->set_text(CompositeFormat::Format(LANG(451), {std::to_string(count)}));
        } catch (const std::exception& e) {
            eng::log::error(std::string("card pop-up: no debris count (") + e.what() + ")");
        }
    }

    // 6. a tap closes
    if (CloseMaskBtn)
        CloseMaskBtn->on_click.add_listener([weak] {
            if (auto popup = weak.lock(); popup && !IsNone(popup)) popup->Destroy();
        });

    // 7. The blur hides the pop-up until its picture is grabbed; the auto
    // close begins once it shows (a routine cannot start on a hidden object).
    EffectUtils::ShowBlurEffect(gameObject.get(), bg.get(), [weak] {
        auto popup = weak.lock();
        // The pop-up may have been closed before the blur was ready. Destroy had no routine to
        // stop then, so starting one now would leave it running for a closed pop-up.
        if (!popup || IsNone(popup) || popup->closed) return;
        popup->closeCoroutine = popup->StartCoroutine(popup->AutoClose(kAutoCloseStart));
    });
    // ShowTexts and ShowSkills use card without checking it, so this test has to stay in front of
    // them.
    if (card) {
        ShowTexts();
        ShowSkills();
    }
    ShowPicture();
    // The guidance is looked up by the name of the scene object, so renaming that object changes
    // which guidance is asked for.
    GuidanceSystemManager::Instance().ShowGuidance(gameObject->name());
}

// Needs a non-null card. Texts and sprites are set one by one, and a missing widget or picture
// name leaves that part as the template has it.
void DivinationInfoAlertCtrl::ShowTexts() {
    if (DesignPurpose) DesignPurpose->set_text(card->purpose_of_hero_design());
    // The sprite name ends in the rarity's number, so rarity 3 loads public_card_o_icon3. A new
    // rarity value needs a sprite named in the same way.
    ZRResourcesHelper::LoadSpriteToImage(quality.get(), "CardAtlas",
                                         "public_card_o_icon" + std::to_string(static_cast<int>(card->rarity())));
    if (quality) quality->set_native_size();
    if (heroName) heroName->set_text(card->name());
    // The number is cast without a range check; the two lookups below return nothing for a country
    // they do not know, and the template's image then stays.
    const auto country = static_cast<Country>(card->CampCountry());
    if (const auto img = CardHeroModel::GetCountryImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountryImg.get(), "CardAtlas", *img);
    if (const auto img = CardHeroModel::GetCountryBgImgName(country))
        ZRResourcesHelper::LoadSpriteToImage(CountryBgImg.get(), "CardAtlas", *img);
    // Despite the field's name the sprite follows the country, not the rarity: country 2 loads
    // public_card_c_2.
    ZRResourcesHelper::LoadSpriteToImage(CountryRarityColorImg.get(), "CardAtlas",
                                         "public_card_c_" + std::to_string(static_cast<int>(country)));

    // The table is keyed by the job number as text. The table, the entry and the row behind the
    // entry can each be missing, hence the three checks before row is used.
    const auto jobs = LogicCache::GetCardJobConfig();
    const auto* found = jobs ? jobs->Find(std::to_string(card->job())) : nullptr;
    const ZRSqliteRow* row = found && *found ? found->get() : nullptr;
    // The job name and icon are the last things filled in, so returning here costs nothing else.
    if (!row) {
        eng::log::warning("card pop-up: t_card_job has no row " + std::to_string(card->job()));
        return;
    }
    if (jobName) jobName->set_text((*row)["name"]);
    ZRResourcesHelper::LoadSpriteToImage(job.get(), "CardDetailSceneAtlas", (*row)["img"]);
}

// Lists the active skill first and then the passive ones, in the order the items are added. Needs
// a non-null card.
void DivinationInfoAlertCtrl::ShowSkills() {
    if (!ActiveSkillListContainer) return;
    eng::Transform* parent = &ActiveSkillListContainer->transform();
    auto add = [&](std::shared_ptr<SkillInfo> skill) {
        auto item = CardDetailSkillInfoItemCtrl::Show(parent, card, nullptr, std::move(skill), 0, true, false);
        if (item && item->gameObject) item->gameObject->transform().set_rotation(eng::Quat{});
        return item;
    };
    // Kept in _ctrl because OnClickSkill passes its click on to this item; the items of the
    // passive skills are not kept.
    if (card->Skills && !card->Skills->empty()) _ctrl = add(card->Skills->front());
    auto resources = Modules::ResourceModule();
    // A missing resource module, a missing entry and an entry of another type all end as null
    // here. The active skill added above stays in the list.
    auto info = std::dynamic_pointer_cast<const CardInfo>(
        resources ? resources->Get(static_cast<int>(ResourceType::CARD), card->card_id) : nullptr);
    if (!info) {
        eng::log::warning("card pop-up: no catalogue entry of card " + std::to_string(card->card_id));
        return;
    }
    // Empty entries are skipped, so a card with only passiveSkill0 and passiveSkill2 set lists two
    // passive items with no gap. An entry that gives no skill is logged and the loop goes on.
    for (const std::string* line : {&info->passiveSkill0(), &info->passiveSkill1(), &info->passiveSkill2()}) {
        if (line->empty()) continue;
        if (auto skill = CardModelHelper::GetPassiveSkillInfo(*line, card->card_level)) add(std::move(skill));
        else eng::log::warning("card pop-up: no passive skill " + *line);
    }
}

// Asks for a render of the hero and hands the result to both raw images, so the picture is the
// same whether the centred view or the details are showing. Without ModelGo or a card nothing is
// requested.
void DivinationInfoAlertCtrl::ShowPicture() {
    std::weak_ptr<DivinationInfoAlertCtrl> weak = std::static_pointer_cast<DivinationInfoAlertCtrl>(shared_from_this());
    if (ModelGo && card) {
        DivinationHooks::inst().showModelPicture(
            &ModelGo->transform(), card, Player::LocalPlayer().PlayerID(), kPictureSize, kCameraPos,
            [weak](const std::shared_ptr<eng::RenderTexture>& picture) {
                // The picture may be delivered after the pop-up has closed, or come back null.
                auto self = weak.lock();
                if (!self || IsNone(self) || !picture) return;
                const eng::Ref<eng::Texture> texture(picture.get());
                if (self->HeroModel) self->HeroModel->texture = texture;
                if (self->MiddleHeroRawImg) {
                    self->MiddleHeroRawImg->texture = texture;
                    // Only the centred image takes the size of the texture; HeroModel keeps the
                    // size set on the template.
                    self->MiddleHeroRawImg->set_native_size();
                }
            });
        if (drag) DivinationHooks::inst().bindHeroDrag(*drag, *ModelGo);
    }
}

// Two waits in a row: with the defaults 0.1 s and then 5 s, 5.1 s in total. waitTime is read when
// the second wait begins, so a value set right after Show still counts.
eng::Routine DivinationInfoAlertCtrl::AutoClose(float startDelay) {
    co_await eng::wait_seconds(startDelay);
    co_await eng::wait_seconds(waitTime);
    // Marks the close as coming from this routine, whatever the name suggests: Destroy then leaves
    // the routine alone instead of stopping the one it is running in, and autoClosed reports it.
    isClick = true;
    Destroy();
}

void DivinationInfoAlertCtrl::OnSkip() {
    if (closed) return;
    if (onClickSkip) {
        // Run from a copy, because the callback may end the pop-up or replace the member while it
        // is still executing.
        const Callback skip = onClickSkip;
        skip();
    }
    // Also runs the caller's callback, so a skip calls onClickSkip first and cbMoveNext second. If
    // the skip callback has already closed the pop-up, this returns at once.
    Destroy();
}

// Does nothing when the card has no active skill or its item is already gone.
void DivinationInfoAlertCtrl::OnClickSkill() {
    if (_ctrl && !IsNone(_ctrl)) _ctrl->OnClick();
}

void DivinationInfoAlertCtrl::Destroy() {
    // A tap and the auto close may come in one frame: the caller hears of it once.
    if (closed) return;
    // Set before the callback runs, so a callback that calls Destroy again returns at the top
    // instead of recursing.
    closed = true;
    // After a tap or a skip the waiting routine must be stopped; when the routine itself closes
    // the pop-up, isClick is set and it ends on its own.
    if (!isClick) StopCoroutine(closeCoroutine);
    // Moved out so that whatever the callback captured is released when this function returns, not
    // when the pop-up is freed.
    Callback next = std::move(cbMoveNext);
    // Runs while this pop-up is still on screen. If it shows the next card, the slot already names
    // the new pop-up when this one is hidden.
    if (next) next();
    HideDialog();
}
