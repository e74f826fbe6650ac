/*
 * Fills the full-screen award dialog and keeps the small award popup. Show creates the dialog and
 * Init does the rest: it resets state, sorts the caller's list, builds one item per award and,
 * when an entry is a new card, starts ShowNewCardAnim after a delay. That method opens one reveal
 * at a time and is called again by the reveal's own callback. The IsNewCard flags on the shared
 * award records and the ids in cardCord carry the progress between those calls. The popup is a
 * single instance that is moved and refilled.
 */
#include "player/AwardReceiveDialog.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "framework/LogicUtils.h"
#include "framework/ZRTimer.h"
#include "player/AwardResItemCtrl.h"
#include "player/PlayerHooks.h"
#include "presentation/audio/AudioManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"


// ---------------------------------------------------------------- AwardReceiveDialog

void AwardReceiveDialog::RegisterMembers(eng::rt::ClassBuilder<AwardReceiveDialog>& c) {
    c.field("BlurMask", &AwardReceiveDialog::BlurMask);
    c.field("txtTitle", &AwardReceiveDialog::txtTitle);
    c.field("GainAwardPanel", &AwardReceiveDialog::GainAwardPanel);
    c.field("PreviewAwardPanel", &AwardReceiveDialog::PreviewAwardPanel);
    c.field("AwardContainer", &AwardReceiveDialog::AwardContainer);
    c.field("GoFaguangFx", &AwardReceiveDialog::GoFaguangFx);
    c.field("RibbonEffectGo", &AwardReceiveDialog::RibbonEffectGo);
    c.method("OnClickClose", &AwardReceiveDialog::OnClickClose);
}

std::shared_ptr<AwardReceiveDialog> AwardReceiveDialog::Show(const std::string& title, AwardData::List& awardList,
                                                             bool isPreview) {
    auto dialog = LogicUtils::AddHotChild<AwardReceiveDialog>(UIRootCtrl::DefaultPanel(), PATH);
    if (dialog) dialog->Init(title, awardList, isPreview);
    return dialog;
}

void AwardReceiveDialog::Init(const std::string& title, AwardData::List& lstAward, bool isPreview) {
    cardCord.clear();
    this->isPreview = isPreview;
    // Hidden before ShowDialog, so a preview does not open with the gain effects visible. For a
    // real gain the ribbon is left as the template has it.
    if (isPreview) {
        UIUtils::SetShown(GoFaguangFx, false);
        UIUtils::SetShown(RibbonEffectGo, false);
    }
    items.clear();
    ShowDialog();

    if (txtTitle) txtTitle->set_text(title);
    // The dialog holds its items and the items hold this closure. A shared pointer here would
    // close that circle and keep the dialog alive.
    std::weak_ptr<AwardReceiveDialog> weak = std::static_pointer_cast<AwardReceiveDialog>(shared_from_this());
    auto close = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickClose();
    };
    EffectUtils::ShowBlurEffect(gameObject.get(), BlurMask.get());
    if (BlurMask)
        if (auto* button = BlurMask->owner().get<eng::Button>()) button->on_click.add_listener(close);
    if (!isPreview) AudioManager::PlayClip(kSound);
    UIUtils::SetShown(GoFaguangFx, !isPreview);
    UIUtils::SetShown(GainAwardPanel, !isPreview);
    UIUtils::SetShown(PreviewAwardPanel, isPreview);

    // Sorts in place through a three-way comparison, where a negative result means a comes first.
    // The entries are dereferenced, so none may be null.
    std::sort(lstAward.begin(), lstAward.end(),
              [](const auto& a, const auto& b) { return AwardHelper::LstAwardSort(*a, *b) < 0; });
    // Four awards are centred; with five the container keeps the template's placement.
    if (lstAward.size() <= kCentredCount && AwardContainer)
        if (auto* rect = eng::LayoutRect::of(*AwardContainer)) {
            rect->set_pivot({0.5f, 0.5f});
            rect->set_anchored_position({0, 0});
        }
    eng::Transform* container = AwardContainer ? &AwardContainer->transform() : nullptr;
    for (const auto& award : lstAward) {
        // The empty click handler leaves the item its default click, and close travels along as
        // the detail popup's forward action.
        auto item = AwardResItemCtrl::Show(container, award, true, {}, false, true, true, close);
        if (!item) continue;
        items.push_back(item);
        if (item->gameObject) PlayAnim(*item->gameObject);
    }

    const bool anyNew = std::any_of(lstAward.begin(), lstAward.end(), [](const auto& a) { return a->IsNewCard; });
    if (!anyNew) return;
    const std::string mask = AlertManager::ShowLoading();
    // The reveals belong to the awards, not to the dialog: they follow even
    // when a view change took the dialog meanwhile, as the mask's end does.
    auto self = std::static_pointer_cast<AwardReceiveDialog>(shared_from_this());
    // The list is copied, but its entries are shared, so flags cleared during the reveals also
    // change on the caller's records. The mask is taken down before the first reveal opens.
    ZRTimer::Delay(kRevealDelay, [self, mask, list = lstAward] {
        AlertManager::HideLoading(mask);
        self->ShowNewCardAnim(list);
    });
}

void AwardReceiveDialog::PlayAnim(eng::SceneObject& go) {
    eng::Transform& t = go.transform();
    // Read before the next line zeroes it, since both tweens are measured from it. An item at
    // scale 0.5 grows from 0 to 0.6, then settles back to 0.5.
    const eng::Vec3 s = t.local_scale();
    t.set_local_scale({0, 0, 0});
    auto grow = eng::tween::scale(t, s * 1.2f, 0.6f);
    grow->set_ease(eng::tween::Ease::InOutCubic);
    auto settle = eng::tween::scale(t, s, 0.1f);
    settle->set_ease(eng::tween::Ease::OutCubic);
    eng::tween::sequence()->append(grow).append(settle);
}

// Every call walks the list from the start. With new card A, a plain award B and new card C, the
// first call opens A and returns; closing A clears its flag, and the second call skips A and B and
// opens C.
void AwardReceiveDialog::ShowNewCardAnim(AwardData::List awardDatas) {
    for (const auto& data : awardDatas) {
        if (!data || !data->IsNewCard || cardCord.count(data->ResId)) continue;
        if (!data->CardAwardResData) {
            // Nothing to reveal: the entry is passed over and the next one follows.
            eng::log::error("new card award without its card: " + std::to_string(data->ResId));
            // Cleared so that the later passes over the same list do not log this entry again.
            data->IsNewCard = false;
            continue;
        }
        auto self = std::static_pointer_cast<AwardReceiveDialog>(shared_from_this());
        // Holds the dialog strongly, so the chain can go on after the dialog has closed. The flag
        // falls when the reveal closes, not when it opens.
        auto next = [self, data, awardDatas] {
            data->IsNewCard = false;
            self->ShowNewCardAnim(awardDatas);
        };
        // The presence of the key is what marks a card as shown, so a second award with the same
        // resource id gets no reveal of its own.
        cardCord[data->ResId] = PlayerHooks::inst().showNewCardAlert(data->CardAwardResData, next);
        return;
    }
}

void AwardReceiveDialog::OnClickClose() {
    HideDialog();
    cardCord.clear();
    PlayerHooks::inst().showGuidance("AdventureScene");
    PlayerHooks::inst().showGuidance("MainCityFooter");
}

// ---------------------------------------------------------------- AwardModalCtrl

namespace {
// The handle has to be locked before use and does not own the popup. The local Tag type gives this
// static a slot of its own.
Hot<AwardModalCtrl>& ModalInstance() {
    struct Tag;
    return eng::reset_static<Hot<AwardModalCtrl>, Tag>();
}
}  // namespace

void AwardModalCtrl::RegisterMembers(eng::rt::ClassBuilder<AwardModalCtrl>& c) {
    c.field("Content", &AwardModalCtrl::Content);
}

std::shared_ptr<AwardModalCtrl> AwardModalCtrl::Instance() {
    auto popup = ModalInstance().lock();
    return IsNone(popup) ? nullptr : popup;
}

std::shared_ptr<AwardModalCtrl> AwardModalCtrl::Show(eng::SceneObject& parent, const AwardData::List& rewards,
                                                     eng::Vec3 pos) {
    auto popup = Instance();
    if (!popup) {
        popup = LogicUtils::AddHotChild<AwardModalCtrl>(&parent.transform(), PATH);
        if (!popup) return nullptr;
        ModalInstance() = popup;
        popup->TriggerName = parent.name();
    }
    popup->transform->set_parent(&parent.transform());
    if (auto* rect = eng::LayoutRect::of(*popup->gameObject)) rect->set_anchored_position({pos.x, pos.y});
    // Read back after the anchored position is set, because that changes x and y. Only z is then
    // replaced.
    const eng::Vec3 local = popup->transform->local_position();
    popup->transform->set_local_position({local.x, local.y, pos.z});
    popup->init(parent, rewards);
    return popup;
}

void AwardModalCtrl::init(eng::SceneObject&, const AwardData::List& rewards) {
    if (!Content) return;
    // A reused popup still holds the items of its last showing.
    LogicUtils::ClearAllOldContents(Content->transform(), false);
    for (const auto& reward : rewards)
        AwardResItemCtrl::Show(&Content->transform(), reward, true, {}, false, true, true, {});
}
