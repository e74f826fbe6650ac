/*
 * Runs one box of a card draw from its hidden creation to its turned face. ShowOneCard or
 * ShowOneDebris puts a face into the box, rotated half a turn, and PlayBirth and TurnCard then
 * start animator states whose end a coroutine waits for. The stored card, its owned state and the
 * two isBoxCover flags are shared: the end of the turn and the hook TurnCardToDebris both read
 * them to choose what happens, so the box has to be filled before it is turned.
 */
#include "modes/collection/carddraw/DivinationCardBoxCtrl.h"

#include <exception>
#include <string>
#include <utility>

#include "cards/CardHeroModel.h"
#include "cards/CardModelTool.h"
#include "cards/widgets/CardStandardCardCtrl.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "engine/ui/widgets.h"
#include "framework/LogicUtils.h"
#include "modes/collection/carddraw/DivinationAwardDisplayDialogCtrl.h"
#include "modes/collection/carddraw/DivinationHooks.h"
#include "net/RpcClient.h"
#include "presentation/AnimationPlayedThrough.h"

namespace {

constexpr const char* kDivinationBoxOrangeCmd = "main.logic_happy_dep.on_addOrangeCardNum";
// Half a turn about y. Faces start with it, and the end of the turn sets an orange card's face
// back to zero.
constexpr eng::Vec3 kDivinationBoxBack{0, 180, 0};

// Template references may be unset, so both helpers skip a null object and callers need no check.
void DivinationBoxShow(const eng::Ref<eng::SceneObject>& go, bool active) {
    if (go) go->set_active(active);
}

void DivinationBoxRotate(const eng::Ref<eng::SceneObject>& go, eng::Vec3 euler) {
    if (go) go->transform().set_local_rotation(eng::quat_from_euler(euler));
}

}  // namespace

// Members are bound by these strings, so renaming a member in C++ alone does not change the name
// the template or an animation uses.
void DivinationCardBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<DivinationCardBoxCtrl>& c) {
    c.field("CardGO", &DivinationCardBoxCtrl::CardGO);
    c.field("DebrisGO", &DivinationCardBoxCtrl::DebrisGO);
    c.field("ChengKaTeXiao", &DivinationCardBoxCtrl::ChengKaTeXiao);
    c.field("ef_ui_chengkkb_qian", &DivinationCardBoxCtrl::ef_ui_chengkkb_qian);
    c.field("ef_ui_chengkkb_hou", &DivinationCardBoxCtrl::ef_ui_chengkkb_hou);
    c.field("birthAni", &DivinationCardBoxCtrl::birthAni);
    c.field("canvasGroup", &DivinationCardBoxCtrl::canvasGroup);
    c.method("TurnCardToDebris", &DivinationCardBoxCtrl::TurnCardToDebris);
    c.method("Yi_Zhi_Yao_Bai2", &DivinationCardBoxCtrl::Yi_Zhi_Yao_Bai2);
    c.method("Yi_Zhi_Yao_Bai3", &DivinationCardBoxCtrl::Yi_Zhi_Yao_Bai3);
}

std::shared_ptr<DivinationCardBoxCtrl> DivinationCardBoxCtrl::CreateCardBox(
    eng::Transform* ts, std::shared_ptr<DivinationAwardDisplayDialogCtrl> ctrl, int index) {
    auto box = LogicUtils::AddHotChild<DivinationCardBoxCtrl>(ts, PATH, false);
    // Init uses the box's transform and gameObject, so it must not run without a child. Callers
    // have to expect null.
    if (!box) return nullptr;
    box->Init(std::move(ctrl), index);
    return box;
}

void DivinationCardBoxCtrl::Init(std::shared_ptr<DivinationAwardDisplayDialogCtrl> ctrl, int index) {
    // Held weakly, so the box does not keep its dialog alive.
    _fatherCtrl = ctrl;
    _fatherIndex = index;
    // Taken once, so BirthPos keeps this value when the box is moved later.
    birthPos = transform->position();
    // No method of this class activates the box again; that is left to its user.
    gameObject->set_active(false);
}

void DivinationCardBoxCtrl::ShowOneCard(std::shared_ptr<CardHeroModel> card, CardOwnedState ownState, bool) {
    _ownState = ownState;
    boxCardHeroDetailModel = std::move(card);
    // A null card counts as not orange. This also replaces the flag's starting value, which is
    // true.
    isBoxCoverChengCard = boxCardHeroDetailModel && boxCardHeroDetailModel->rarity() == CardRarity::Orange;
    // This flag starts as true as well. Left so, it would make TurnCardToDebris return at once and
    // keep the end of the turn from reaching the orange steps.
    isBoxCoverDebris = false;
    if (isBoxCoverChengCard) {
        DivinationBoxShow(ChengKaTeXiao, true);
        // Sent when the card is put into the box, not when it is turned, and once per call. The
        // reply is ignored and an error only logged, so the face below does not depend on the
        // answer.
        RpcClient::inst()->RpcWait(
            kDivinationBoxOrangeCmd, eng::Json::object(), [](const eng::Json&) {},
            [](const std::string& error) { eng::log::error(std::string(kDivinationBoxOrangeCmd) + ": " + error); });
    }
    // Checked after the flags are set, so the getters describe the card even when there is no
    // place to show it.
    if (!boxCardHeroDetailModel || !CardGO) return;
    if (_ownState == CardOwnedState::CARD_OWN_STATE_NO) {
        cardCtrl = CardStandardCardCtrl::ShowCardWithCardSimpleModel(&CardGO->transform(), boxCardHeroDetailModel, true,
                                                                     false, false, true, true);
        if (cardCtrl) DivinationBoxRotate(cardCtrl->gameObject, kDivinationBoxBack);
    } else {
        ShowOwnedCardDebris(true);
    }
}

// Needs a stored card and CardGO, which it dereferences unchecked; both callers test them first.
void DivinationCardBoxCtrl::ShowOwnedCardDebris(bool showRarityEffect) {
    const CardHeroModel& card = *boxCardHeroDetailModel;
    CardDebrisData data;
    data.id = card.card_id;
    data.name = card.name() + LANG(436);
    try {
        // The count is worked out before the face is made, so a card whose calculation throws
        // leaves no half-filled face behind.
        data.ownCount = data.addCount = CardModelTool::CalculateDebrisCount(card);
    } catch (const std::exception& e) {
        // The box stays empty rather than breaking the caller that shows it.
        eng::log::error("drawn-card box: card " + std::to_string(card.card_id) + " has no debris: " + e.what());
        return;
    }
    data.img = card.img();
    data.rarity = card.rarity();
    debrisCtrl =
        DivinationHooks::inst().showDebrisFace(&CardGO->transform(), data, false, false, true, showRarityEffect);
    if (!debrisCtrl) return;
    DivinationBoxRotate(debrisCtrl, kDivinationBoxBack);
    for (eng::Button* button : debrisCtrl->get_all_in_children<eng::Button>(true)) button->interactable = false;
}

void DivinationCardBoxCtrl::ShowOneDebris(const CardDebrisData& debris, bool isDanchou) {
    // Set before the DebrisGO check, so the end of the turn skips the orange steps even when no
    // face was made. The orange flag is not touched here, so its readers must look at this one
    // too.
    isBoxCoverDebris = true;
    if (!DebrisGO) return;
    debrisCtrl = DivinationHooks::inst().showDebrisFace(&DebrisGO->transform(), debris, false, false, true, false);
    if (!debrisCtrl) return;
    DivinationBoxRotate(debrisCtrl, kDivinationBoxBack);
    if (isDanchou)
        debrisCtrl->transform().set_local_scale({DanChouDebrisTurnedScale, DanChouDebrisTurnedScale, 0});
}

void DivinationCardBoxCtrl::Play(const char* state) {
    if (birthAni) birthAni->play(state);
}

// The callback follows the birth state alone; the fade runs for its own 0.5 seconds and is not
// waited for.
void DivinationCardBoxCtrl::PlayBirth(Finished birthAnimFinished) {
    // The fade and the birth state begin together.
    if (canvasGroup) eng::tween::fade(*canvasGroup, 1, birthAniTime);
    Play(kBirthState);
    StartCoroutine(AnimationPlayedThrough::Wait(birthAni, kBirthState, std::move(birthAnimFinished)));
}

void DivinationCardBoxCtrl::TurnCard(Finished turnAnimFinished) {
    Play(kTurnState);
    // A weak pointer keeps the waiting callback from prolonging the box's life.
    std::weak_ptr<DivinationCardBoxCtrl> weak = std::static_pointer_cast<DivinationCardBoxCtrl>(shared_from_this());
    StartCoroutine(AnimationPlayedThrough::Wait(birthAni, kTurnState, [weak, done = std::move(turnAnimFinished)] {
        // Runs for every kind of box and before the checks below. It may close the display, so the
        // box is locked and tested only afterwards.
        if (done) done();
        auto self = weak.lock();
        if (!self || IsNone(self) || !self->isBoxCoverChengCard || self->isBoxCoverDebris ||
            !self->boxCardHeroDetailModel)
            return;
        // An orange box holds a card face if the card is new, or a debris face if it is owned.
        // Both are set straight before the sway begins.
        if (self->cardCtrl) DivinationBoxRotate(self->cardCtrl->gameObject, {});
        DivinationBoxRotate(self->debrisCtrl, {});
        DivinationBoxShow(self->ef_ui_chengkkb_qian, false);
        DivinationBoxShow(self->ef_ui_chengkkb_hou, false);
        self->Yi_Zhi_Yao_Bai3();
    }));
}

void DivinationCardBoxCtrl::TurnCardToDebris() {
    if (isBoxCoverDebris || !boxCardHeroDetailModel) return;
    if (_ownState == CardOwnedState::CARD_OWN_STATE_YES && CardGO) {
        if (cardCtrl && cardCtrl->gameObject) cardCtrl->gameObject->set_active(true);
        // The debris face goes under the same CardGO, so the old contents must be cleared first.
        // Dropping cardCtrl then keeps the end of the turn from rotating the cleared card.
        LogicUtils::ClearAllOldContents(CardGO->transform(), true);
        cardCtrl.reset();
        ShowOwnedCardDebris(false);
        Play("daChengSuiPian");
    }
    // Reached for new cards too: shown for an orange card, hidden for others. The end of the turn
    // hides it again.
    DivinationBoxShow(ef_ui_chengkkb_hou, isBoxCoverChengCard);
}

void DivinationCardBoxCtrl::Yi_Zhi_Yao_Bai2() { Play("yizhibaobai2"); }

void DivinationCardBoxCtrl::Yi_Zhi_Yao_Bai3() { Play("yizhibaobai3"); }
