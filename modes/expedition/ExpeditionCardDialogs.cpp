/*
 * Lets the player pick one of the mercenaries offered for a tile and sends that choice to the
 * server. The dialog requests the offer when it opens, builds a card item from each usable entry
 * of the reply and keeps the items by pcid. An item that is switched on reports its pcid to the
 * dialog, and confirming looks the card up under that pcid. Replies and timers can arrive after a
 * dialog or item has gone, so callbacks that touch one hold a weak pointer and check it first. The
 * army-type item stands apart and only passes its toggle changes to a callback.
 */
#include "modes/expedition/ExpeditionCardDialogs.h"

#include "cards/CardDebris.h"
#include "cards/CardHooks.h"
#include "cards/CardHelper.h"
#include "cards/CardHeroModel.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/error.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "modes/expedition/ExpeditionAdventureSceneCtrl.h"
#include "net/RpcClient.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"

// ---------------------------------------------------------------- item

void ExpeditionCardSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionCardSelectItemCtrl>& c) {
    // Only the fields marked as set on the template are registered; tweener, timer and curCardData
    // are filled by the code at run time.
    c.field("CardToggle", &ExpeditionCardSelectItemCtrl::CardToggle);
    c.field("CheckBtn", &ExpeditionCardSelectItemCtrl::CheckBtn);
    c.field("SelectMarkImg", &ExpeditionCardSelectItemCtrl::SelectMarkImg);
    c.field("FightingText", &ExpeditionCardSelectItemCtrl::FightingText);
    c.field("DialogBubbleImg", &ExpeditionCardSelectItemCtrl::DialogBubbleImg);
    c.field("DialogBubbleText", &ExpeditionCardSelectItemCtrl::DialogBubbleText);
    c.field("CardContainerGo", &ExpeditionCardSelectItemCtrl::CardContainerGo);
}

std::shared_ptr<ExpeditionCardSelectItemCtrl> ExpeditionCardSelectItemCtrl::Show(eng::Transform* parent,
                                                                               std::shared_ptr<CardHeroModel> data,
                                                                               Selected OnCardSelected) {
    auto item = LogicUtils::AddHotChild<ExpeditionCardSelectItemCtrl>(parent, kPath);
    // Init runs after the item has been created because it needs the template's widgets and
    // shared_from_this(). Callers get null when no item could be made.
    if (item) item->Init(std::move(data), std::move(OnCardSelected));
    return item;
}

void ExpeditionCardSelectItemCtrl::Init(std::shared_ptr<CardHeroModel> data, Selected OnCardSelected) {
    curCardData = std::move(data);
    if (SelectMarkImg) SelectMarkImg->set_active(false);
    if (DialogBubbleText) DialogBubbleText->set_text(LANG(489));
    if (DialogBubbleImg) DialogBubbleImg->owner().set_active(false);
    // The listeners below capture this local copy, so they share ownership of the card and need no
    // pointer to the item.
    const std::shared_ptr<CardHeroModel> card = curCardData;
    if (CheckBtn) CheckBtn->on_click.add_listener([card] { CardHooks::inst().showCardDetailInfo(card, nullptr); });
    if (FightingText && card) FightingText->set_text(std::to_string(card->fightingWithoutGroup));
    eng::Ref<eng::Toggle> toggle = CardToggle;
    // A click on the card face is passed on to the toggle. It only ever switches the toggle on, so
    // clicking a chosen card again does not drop the choice.
    if (auto face = CardSmallCardCtrl::Show(CardContainerGo ? &CardContainerGo->transform() : nullptr, card, true, true,
                                            true, true))
        face->AddBtnListeners([toggle](const std::string&) {
            if (toggle) toggle->set_is_on(true);
        });
    if (!CardToggle) return;
    // The toggle belongs to the item, so a shared pointer in its listener would form a cycle that
    // keeps the item alive.
    std::weak_ptr<ExpeditionCardSelectItemCtrl> weak =
        std::static_pointer_cast<ExpeditionCardSelectItemCtrl>(shared_from_this());
    // Without a card the reported pcid is empty, which the dialog reads as no choice.
    const std::string pcid = card ? card->pcid : std::string();
    CardToggle->on_value_changed.add_listener([weak, pcid, OnCardSelected](bool on) {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (self->SelectMarkImg) self->SelectMarkImg->set_active(on);
        // Switching off is not reported to OnCardSelected; only the mark and the bubble change.
        if (!on) {
            self->CloseBubbleDialog();
            return;
        }
        if (OnCardSelected) OnCardSelected(pcid);
        self->ShowBubbleDialog();
    });
}

void ExpeditionCardSelectItemCtrl::ShowBubbleDialog() {
    if (!DialogBubbleImg) return;
    eng::SceneObject& bubble = DialogBubbleImg->owner();
    // A bubble that is already fading or being held is left alone, so a second call neither
    // restarts nor lengthens it.
    if (bubble.active_self()) return;
    // Alpha goes to zero before activation, so the bubble does not appear at its old opacity
    // before the fade starts.
    DialogBubbleImg->alpha = 0;
    bubble.set_active(true);
    std::weak_ptr<ExpeditionCardSelectItemCtrl> weak =
        std::static_pointer_cast<ExpeditionCardSelectItemCtrl>(shared_from_this());
    tweener = eng::tween::fade(*DialogBubbleImg, 1, kBubbleFade);
    // The three phases are chained through callbacks: 0.5 s in, 2 s held and 0.5 s out, about 3 s
    // in all. Each link locks the weak pointer again because the item may have gone during the
    // phase before it.
    tweener->on_complete([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->timer = ZRTimer::Delay(kBubbleHold, [weak] {
            auto held = weak.lock();
            if (!held || IsNone(held) || !held->DialogBubbleImg) return;
            held->tweener = eng::tween::fade(*held->DialogBubbleImg, 0, kBubbleFade);
            // The bubble is deactivated once it has faded out; while it stayed active,
            // ShowBubbleDialog would return early and never show it again.
            held->tweener->on_complete([weak] {
                if (auto out = weak.lock(); out && !IsNone(out) && out->DialogBubbleImg)
                    out->DialogBubbleImg->owner().set_active(false);
            });
        });
    });
}

// Covers whichever phase is running: the tween drives both fades and the timer drives the hold
// between them, so both have to be stopped. A timer left running would start the fade-out of a
// later bubble too early.
void ExpeditionCardSelectItemCtrl::CloseBubbleDialog() {
    if (DialogBubbleImg) DialogBubbleImg->owner().set_active(false);
    if (tweener) tweener->kill(false);
    tweener.reset();
    ZRTimer::Cancel(timer);
    timer.reset();
}

// A hold that is still pending ends with the item.
void ExpeditionCardSelectItemCtrl::OnDestroy() {
    ZRTimer::Cancel(timer);
    timer.reset();
}

// ---------------------------------------------------------------- dialog

void ExpeditionCardSelectDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionCardSelectDialogCtrl>& c) {
    c.field("MaskRawImg", &ExpeditionCardSelectDialogCtrl::MaskRawImg);
    c.field("TitleText", &ExpeditionCardSelectDialogCtrl::TitleText);
    c.field("TipsText", &ExpeditionCardSelectDialogCtrl::TipsText);
    c.field("ConfirmBtn", &ExpeditionCardSelectDialogCtrl::ConfirmBtn);
    c.field("CardContainerGo", &ExpeditionCardSelectDialogCtrl::CardContainerGo);
    c.field("CardToggleGroup", &ExpeditionCardSelectDialogCtrl::CardToggleGroup);
    c.field("CloseBtn", &ExpeditionCardSelectDialogCtrl::CloseBtn);
}

std::shared_ptr<ExpeditionCardSelectDialogCtrl> ExpeditionCardSelectDialogCtrl::Show(const std::string& tileId,
                                                                                   ExpeditionAdventureSceneCtrl* scene) {
    auto dialog = LogicUtils::AddHotChild<ExpeditionCardSelectDialogCtrl>(UIRootCtrl::DefaultPanel(), kPath);
    if (dialog) dialog->Init(tileId, scene);
    return dialog;
}

// Gives null when ConfirmBtn is unset or is another kind of button, so callers test the result
// before changing its look.
ZrCommonButton* ExpeditionCardSelectDialogCtrl::Confirm() const {
    return dynamic_cast<ZrCommonButton*>(ConfirmBtn.get());
}

// Stores the tile first, since ShowSelectCard sends it with the request. The button starts
// disabled and OnClickCard enables it on the first choice.
void ExpeditionCardSelectDialogCtrl::Init(const std::string& tile, ExpeditionAdventureSceneCtrl* owner) {
    tileId = tile;
    // Held weakly, so an open dialog does not keep the scene alive; the confirm reply checks
    // whether it still exists.
    if (owner) scene = std::static_pointer_cast<ExpeditionAdventureSceneCtrl>(owner->shared_from_this());
    std::weak_ptr<ExpeditionCardSelectDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionCardSelectDialogCtrl>(shared_from_this());
    if (ConfirmBtn)
        ConfirmBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickConfirmCard();
        });
    eng::guarded("ExpeditionCardSelectDialog blur", [&] { EffectUtils::ShowBlurEffect(gameObject.get(), MaskRawImg.get()); });
    if (auto* confirm = Confirm()) confirm->DisableButton();
    // One handler serves both the close button and a click on the blurred background, when that
    // object carries a button.
    auto close = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
    };
    if (MaskRawImg)
        if (auto* button = MaskRawImg->owner().get<eng::Button>()) button->on_click.add_listener(close);
    if (TitleText) TitleText->set_text(LANG(483));
    if (TipsText) TipsText->set_text(LANG(484));
    ShowSelectCard();
    if (CloseBtn) CloseBtn->on_click.add_listener(close);
}

// Sends the request and returns at once; the items are added when the reply arrives, so the dialog
// is empty until then. A failed request is only logged and leaves the dialog open without cards.
void ExpeditionCardSelectDialogCtrl::ShowSelectCard() {
    std::weak_ptr<ExpeditionCardSelectDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionCardSelectDialogCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kOfferCmd, eng::Json{{"tileId", tileId}},
        [weak](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            const eng::Json offers = LogicUtils::TryGetObject(reply, "mercenaryCard");
            // A missing or malformed list leaves the dialog without items, and it can still be
            // closed.
            if (!offers.is_array()) {
                eng::log::warning(std::string(kOfferCmd) + ": \"mercenaryCard\" is no list, read as empty");
                return;
            }
            eng::Transform* container = self->CardContainerGo ? &self->CardContainerGo->transform() : nullptr;
            for (const eng::Json& offer : offers) {
                std::shared_ptr<CardHeroModel> card;
                // The try block covers a single offer, so a missing key or an unreadable number
                // costs that card only. With three offers of which the second lacks "cardLevel",
                // the first and third are still shown.
                try {
                    card = CardHelper::CreateExpeditionMercenaryCard(
                        eng::cs::parse_int32(ZRJson::ToText(offer.at("cardId"))),
                        eng::cs::parse_int32(ZRJson::ToText(offer.at("cardLevel"))), std::nullopt);
                } catch (const std::exception& e) {
                    eng::log::warning(std::string(kOfferCmd) + ": offer skipped, " + eng::exception_text(e));
                }
                if (!card) continue;
                // The item's callback holds the dialog weakly because the dialog owns the item
                // through cardItemCtrlDic.
                auto item = ExpeditionCardSelectItemCtrl::Show(container, card, [weak](const std::string& pcid) {
                    if (auto dialog = weak.lock(); dialog && !IsNone(dialog)) dialog->OnClickCard(pcid);
                });
                if (!item) continue;
                // The key is the same pcid that the item reports when it is switched on, which is
                // what lets OnClickConfirmCard find the card again.
                self->cardItemCtrlDic[card->pcid] = item;
                // Sharing one toggle group ties the cards together as alternatives, so choosing
                // one switches the previous one off.
                if (item->CardToggle && self->CardToggleGroup) item->CardToggle->set_group(self->CardToggleGroup.get());
            }
        },
        [](const std::string& error) { eng::log::error(std::string(kOfferCmd) + " failed: " + error); });
}

// Keeps only the latest pcid; a new choice overwrites the one before it.
void ExpeditionCardSelectDialogCtrl::OnClickCard(const std::string& pcid) {
    if (auto* confirm = Confirm()) confirm->EnableButton();
    selectedCardPcid = pcid;
}

void ExpeditionCardSelectDialogCtrl::OnClickConfirmCard() {
    if (selectedCardPcid.empty()) {
        AlertManager::ShowMini(LANG(485), 1.7f);
        return;
    }
    const auto it = cardItemCtrlDic.find(selectedCardPcid);
    // An unknown pcid, an empty entry and an item without a card all end as null and are handled
    // together below.
    const std::shared_ptr<CardHeroModel> card = it != cardItemCtrlDic.end() && it->second ? it->second->CurCardData() : nullptr;
    if (!card) {
        eng::log::error("ExpeditionCardSelectDialog: no offered card " + selectedCardPcid);
        return;
    }
    std::weak_ptr<ExpeditionCardSelectDialogCtrl> weak =
        std::static_pointer_cast<ExpeditionCardSelectDialogCtrl>(shared_from_this());
    RpcClient::inst()->RpcWait(
        kConfirmCmd, eng::Json{{"tileId", tileId}, {"cardId", card->card_id}, {"cardLevel", card->card_level}},
        [weak, card](const eng::Json& reply) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            // The scene is told about the tile on every successful reply, before the code looks at
            // whether the mercenary had already been collected.
            if (auto owner = self->scene.lock(); owner && !IsNone(owner)) owner->OnConfimSelectCard(self->tileId);
            // Only the presence of the key counts; its value is not read. The red dot is checked
            // again only in the other case, when a card was gained.
            if (reply.is_object() && reply.contains("hasBeenCollected")) {
                AlertManager::ShowMini(LANG(486), 1.7f);
            } else {
                AlertManager::ShowMini(card->name() + LANG(487), 1.7f);
                RedDotManager::expeditionMercenaryCardNode().Check();
            }
            self->HideDialog();
        },
        [weak](const std::string& error) {
            eng::log::error(std::string(kConfirmCmd) + " failed: " + error);
            // The toast does not depend on the dialog, so the player sees the failure even if the
            // dialog has gone in the meantime.
            AlertManager::ShowMini(LANG(488), 1.7f);
            if (auto self = weak.lock(); self && !IsNone(self)) self->HideDialog();
        });
}

// ---------------------------------------------------------------- army type

void ExpeditionArmsTypeSelectItemCtrl::RegisterMembers(eng::rt::ClassBuilder<ExpeditionArmsTypeSelectItemCtrl>& c) {
    c.field("CurToggle", &ExpeditionArmsTypeSelectItemCtrl::CurToggle);
    c.field("ArmsTypeImg", &ExpeditionArmsTypeSelectItemCtrl::ArmsTypeImg);
}

std::shared_ptr<ExpeditionArmsTypeSelectItemCtrl> ExpeditionArmsTypeSelectItemCtrl::Show(
    eng::Transform* parent, std::shared_ptr<CardArmsTypeData> armsTypeData, eng::ToggleGroup* armsTypeListToggleGroup,
    Selected OnArmsTypeSelectCallBack) {
    auto item = LogicUtils::AddHotChild<ExpeditionArmsTypeSelectItemCtrl>(parent, kPath);
    if (item) item->Init(std::move(armsTypeData), armsTypeListToggleGroup, std::move(OnArmsTypeSelectCallBack));
    return item;
}

void ExpeditionArmsTypeSelectItemCtrl::Init(std::shared_ptr<CardArmsTypeData> armsTypeData,
                                            eng::ToggleGroup* armsTypeListToggleGroup, Selected OnArmsTypeSelectCallBack) {
    curArmsTypeData = std::move(armsTypeData);
    // Without data no icon is loaded, and the toggle below reports 0 in both positions.
    if (curArmsTypeData)
        ZRResourcesHelper::LoadTextureToRawImage(ArmsTypeImg.get(),
                                                 "PawnImg/PawnTypeImg/" + curArmsTypeData->ArmsTypeImg() + ".png");
    if (!CurToggle) return;
    CurToggle->set_group(armsTypeListToggleGroup);
    // The type is copied into the listener as a number, so the listener needs neither the item nor
    // its data. With type 3, switching on reports 3 and switching off reports 0.
    const int32_t armsType = curArmsTypeData ? curArmsTypeData->ArmsType() : 0;
    CurToggle->on_value_changed.add_listener([armsType, OnArmsTypeSelectCallBack](bool on) {
        if (OnArmsTypeSelectCallBack) OnArmsTypeSelectCallBack(on ? armsType : 0);
    });
}
