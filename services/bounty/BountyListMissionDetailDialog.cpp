/*
 * Lets the player fill a mission's card slots, starts the mission on the server and saves the
 * picks on closing. Show builds the dialog; Init wires it and creates the condition marks, the
 * slots and then the panel of owned cards. The slots hold the current choice: a tap changes a
 * slot, SyncMission copies the slots to the mission data and the board, and the star and country
 * checks redraw their marks and decide whether the start button is greyed. Closing leads to
 * CloseDialog through closeFinishedCb, which stores the picks of a mission not yet started.
 */
#include "services/bounty/BountyListMissionDetailDialog.h"

#include <algorithm>
#include <set>

#include "app/state/ProcessState.h"
#include "cards/CardHeroModel.h"
#include "cards/CardModule.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/AwardResItemCtrl.h"
#include "services/bounty/BountyListData.h"
#include "services/bounty/BountyListView.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/effects/EffectUtils.h"
#include "ui/widgets/StyledButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/WireClick.h"

namespace {

// Null for a missing button and for one of another type, so callers test the result before using
// it.
ZrCommonButton* StyledOf(const eng::Ref<eng::Button>& button) { return dynamic_cast<ZrCommonButton*>(button.get()); }
void DispatchText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
// Null cards are dropped here, which lets callers read fields without a check. Quick send takes
// the first match in this order, not the strongest card.
std::vector<std::shared_ptr<CardHeroModel>> OwnedCards() {
    std::vector<std::shared_ptr<CardHeroModel>> out;
    if (auto cards = Modules::CardModule())
        for (const auto& [pcid, card] : cards->dicAllCards())
            if (card) out.push_back(card);
    return out;
}
std::shared_ptr<CardHeroModel> Owned(const std::string& pcid) {
    auto cards = Modules::CardModule();
    const auto* card = cards ? cards->dicAllCards().Find(pcid) : nullptr;
    return card ? *card : nullptr;
}
std::string CountryName(int country) {
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(BountyListMissionData::kCountryTable, "id", std::to_string(country));
    const std::string* name = row ? row->Find("name") : nullptr;
    return name ? *name : std::string();
}

}  // namespace

// ---------------------------------------------------------------- card item

void BountyListCardItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BountyListCardItemCtrl>& c) {
    c.field("SelectedMarkImg", &BountyListCardItemCtrl::SelectedMarkImg);
    c.field("CardContainerGo", &BountyListCardItemCtrl::CardContainerGo);
    c.field("NoCardBgBtn", &BountyListCardItemCtrl::NoCardBgBtn);
}

// The flags stand in other positions than in Init: here showSelected and canSelect come together
// before the card. Both are bool, so swapping them still compiles.
std::shared_ptr<BountyListCardItemCtrl> BountyListCardItemCtrl::Show(eng::Transform* parent, bool showSelected,
                                                                     bool canSelect,
                                                                     std::shared_ptr<CardHeroModel> cardHeroModel,
                                                                     ClickHandler onClickCard) {
    auto item = LogicUtils::AddHotChild<BountyListCardItemCtrl>(parent, kPath, true);
    if (item) item->Init(std::move(cardHeroModel), showSelected, std::move(onClickCard), canSelect);
    return item;
}

void BountyListCardItemCtrl::Init(std::shared_ptr<CardHeroModel> card, bool showSelected, ClickHandler onClick,
                                  bool selectable) {
    canSelect = selectable;
    cardHeroModel = std::move(card);
    onClickCard = std::move(onClick);
    // True leaves the mark as the template has it until SelectCard sets it. The dialog's slots
    // pass false and show no mark.
    if (!showSelected && SelectedMarkImg) SelectedMarkImg->owner().set_active(false);
    AddFace();
    if (NoCardBgBtn) {
        // A strong pointer here would let the button's listener keep the item alive. The card
        // face's listener follows the same pattern.
        std::weak_ptr<BountyListCardItemCtrl> weak = std::static_pointer_cast<BountyListCardItemCtrl>(shared_from_this());
        // An empty slot reports an empty id, and this goes to the handler directly, past the
        // canSelect test in OnClickCard. The dialog's handlers return on an empty id.
        NoCardBgBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self) && self->onClickCard) self->onClickCard("");
        });
    }
}

void BountyListCardItemCtrl::AddFace() {
    if (!cardHeroModel || !CardContainerGo) return;
    // Adds a face without removing an earlier one, so a filled item has to be emptied with a null
    // card before it takes another. PutIntoFirstEmptySlot keeps to this by choosing an empty slot.
    auto face = CardSmallCardCtrl::Show(&CardContainerGo->transform(), cardHeroModel, false, false, true, true);
    if (face) {
        std::weak_ptr<BountyListCardItemCtrl> weak = std::static_pointer_cast<BountyListCardItemCtrl>(shared_from_this());
        face->AddBtnListeners([weak](const std::string& pcid) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickCard(pcid);
        });
    }
    if (canSelect) return;
    // Runs after the face is added, as it walks the graphics already under the container. The
    // material is made on first need and then reused; graphics other than the two image types keep
    // their own.
    if (!grayMat) grayMat = CommonButton::NewGrayMaterial();
    for (eng::Graphic* g : CardContainerGo->get_all_in_children<eng::Graphic>(true))
        if (dynamic_cast<eng::Image*>(g) || dynamic_cast<eng::RawImage*>(g)) g->material = eng::Ref<eng::Material>(*grayMat);
}

void BountyListCardItemCtrl::RefreshData(std::shared_ptr<CardHeroModel> card) {
    cardHeroModel = std::move(card);
    if (cardHeroModel) {
        AddFace();
        return;
    }
    if (CardContainerGo) LogicUtils::ClearAllOldContents(CardContainerGo->transform(), true);
}

void BountyListCardItemCtrl::SelectCard(bool selected) {
    isSelected = selected;
    if (SelectedMarkImg) SelectedMarkImg->owner().set_active(selected);
}

void BountyListCardItemCtrl::OnClickCard(const std::string& cardId) {
    // Cards that are out on a mission are shown greyed and swallow the tap. Quick send calls this
    // method too, so the same rule holds there.
    if (!canSelect) return;
    if (onClickCard) onClickCard(cardId);
}

// ---------------------------------------------------------------- country condition

void BountyListCardCountryConditionItemCtrl::RegisterMembers(
    eng::rt::ClassBuilder<BountyListCardCountryConditionItemCtrl>& c) {
    c.field("CountryImg", &BountyListCardCountryConditionItemCtrl::CountryImg);
    c.field("ReachecMarkImg", &BountyListCardCountryConditionItemCtrl::ReachecMarkImg);
    c.field("ClickMask", &BountyListCardCountryConditionItemCtrl::ClickMask);
}

std::shared_ptr<BountyListCardCountryConditionItemCtrl> BountyListCardCountryConditionItemCtrl::Show(
    eng::Transform* parent, Country country) {
    auto item = LogicUtils::AddHotChild<BountyListCardCountryConditionItemCtrl>(parent, kPath, true);
    if (item) item->Init(country);
    return item;
}

void BountyListCardCountryConditionItemCtrl::Init(Country country) {
    cardCountry = country;
    if (auto* own = gameObject ? gameObject->get<eng::Image>() : nullptr) own->set_native_size();
    const int id = static_cast<int>(country);
    ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(BountyListMissionData::kCountryTable, "id", std::to_string(id));
    // The missing row is logged and the item stays, without a new image but with a tip whose
    // country name is empty.
    if (!row) eng::log::error("bounty country condition: t_country has no row " + std::to_string(id));
    const std::string* img = row ? row->Find("img") : nullptr;
    if (CountryImg && img) ZRResourcesHelper::LoadSpriteToImage(CountryImg.get(), "CardAtlas", *img);
    if (ClickMask)
        CommonClickTipManager::inst().SetClickTip(ClickMask.get(),
                                                  CompositeFormat::FillPlaceholders(LANG(250), {CountryName(id)}),
                                                  &ClickMask->owner().transform(), 0, eng::Text::Anchor::MiddleCenter, true);
}

bool BountyListCardCountryConditionItemCtrl::CheckConditionReached(
    const std::vector<std::shared_ptr<BountyListCardItemCtrl>>& cardList) {
    // The result is kept because the quick-send search later asks ConditionReached without a card
    // list. It is as fresh as the last check, and it depends on the list passed, from which the
    // dialog has removed cards that already served another condition.
    conditionReached = std::any_of(cardList.begin(), cardList.end(), [this](const auto& slot) {
        return slot && slot->Card() && slot->Card()->country() == cardCountry;
    });
    if (ReachecMarkImg) ReachecMarkImg->owner().set_active(conditionReached);
    return conditionReached;
}

// ---------------------------------------------------------------- dialog

void BountyListMissionDetailDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<BountyListMissionDetailDialogCtrl>& c) {
    using D = BountyListMissionDetailDialogCtrl;
    c.field("Mask", &D::Mask);
    c.field("CloseBtn", &D::CloseBtn);
    c.field("MissionNameText", &D::MissionNameText);
    c.field("MissionDescText", &D::MissionDescText);
    c.field("AwardContainerGo", &D::AwardContainerGo);
    c.field("StarImgContainer", &D::StarImgContainer);
    c.field("EmptyStarImgContainer", &D::EmptyStarImgContainer);
    c.field("SendCardTitleText", &D::SendCardTitleText);
    c.field("QuickSendBtn", &D::QuickSendBtn);
    c.field("SendCardBtn", &D::SendCardBtn);
    c.field("SendCardListContainerGo", &D::SendCardListContainerGo);
    c.field("StarConditionText", &D::StarConditionText);
    c.field("CardCountryConditionGo", &D::CardCountryConditionGo);
    c.field("MainDialogContentGo", &D::MainDialogContentGo);
    c.field("CardSelectContainer", &D::CardSelectContainer);
    c.field("CardSelectPanel", &D::CardSelectPanel);
    c.field("StarFilterNumText", &D::StarFilterNumText);
    c.field("StarFilterDialogBgImg", &D::StarFilterDialogBgImg);
    c.field("StarFilterToggle", &D::StarFilterToggle);
    c.field("CountryFilterContainer", &D::CountryFilterContainer);
    c.field("TestQuickCompleteBtn", &D::TestQuickCompleteBtn);
}

std::weak_ptr<BountyListMissionDetailDialogCtrl> BountyListMissionDetailDialogCtrl::weakSelf() {
    return std::static_pointer_cast<BountyListMissionDetailDialogCtrl>(shared_from_this());
}

std::shared_ptr<BountyListMissionDetailDialogCtrl> BountyListMissionDetailDialogCtrl::Show(
    std::shared_ptr<BountyListMissionData> missionData, const std::shared_ptr<BountyListView>& board,
    eng::SceneObject* triggerGo) {
    // Checked once here, since the dialog's methods use missionData without a null test.
    if (!missionData) {
        eng::log::error("bounty dispatch dialog: no mission");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(UIRootCtrl::DefaultPanel(), kPath);
    auto dialog = go ? HotGameObjectExt::GetHotComponent<BountyListMissionDetailDialogCtrl>(*go) : nullptr;
    if (!dialog) {
        eng::log::error(std::string("no bounty dispatch dialog from ") + kPath);
        return nullptr;
    }
    dialog->Init(std::move(missionData), board, triggerGo);
    return dialog;
}

void BountyListMissionDetailDialogCtrl::Init(std::shared_ptr<BountyListMissionData> mission,
                                            const std::shared_ptr<BountyListView>& board, eng::SceneObject* trigger) {
    // The trigger has to be stored before ShowOpenAnim, whose starting point is computed from it.
    triggerGo = eng::Ref<eng::SceneObject>(trigger);
    missionData = std::move(mission);
    bountyListView = board;
    ShowOpenAnim(nullptr);
    auto self = std::static_pointer_cast<BountyListMissionDetailDialogCtrl>(shared_from_this());
    if (Mask) WireClick(Mask->owner().get<eng::Button>(), self, &BountyListMissionDetailDialogCtrl::OnClickClose);
    WireClick(CloseBtn, self, &BountyListMissionDetailDialogCtrl::OnClickClose);
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    const bool debug = build && build->buildType == ZRBuildType::Debug;
    if (TestQuickCompleteBtn) {
        TestQuickCompleteBtn->owner().set_active(debug);
        std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = self;
        TestQuickCompleteBtn->on_click.add_listener([weak] {
            auto s = weak.lock();
            // The state is tested at tap time, as the mission may have been replaced or completed
            // since Init. The board's item with the same mission id then does the completing.
            if (!s || IsNone(s) || s->missionData->MissionState() != BountyListMissionState::Underway) return;
            AlertManager::ShowMini(LANG(262));
            if (auto view = s->bountyListView.lock(); view && !IsNone(view))
                for (const auto& [id, item] : view->MissionItemCtrlDic())
                    if (id == s->missionData->MgId() && item) item->TestCompleteMissionImmediately();
        });
    }
    if (CardSelectPanel) CardSelectPanel->set_active(false);
    StarImgArr.clear();
    // Star1 to Star5 go to indexes 0 to 4. A missing child still adds a null entry, so the later
    // ones keep their index.
    for (int i = 1; i <= 5; ++i) {
        eng::Transform* star = StarImgContainer ? StarImgContainer->transform().find("Star" + std::to_string(i)) : nullptr;
        StarImgArr.emplace_back(star ? star->owner().get<eng::Image>() : nullptr);
    }
    const BountyListMissionData& m = *missionData;
    DispatchText(MissionNameText, m.Name());
    DispatchText(MissionDescText, m.Desc());
    if (AwardContainerGo && m.Award())
        AwardResItemCtrl::Show(&AwardContainerGo->transform(), m.Award(), true, nullptr, false, true, true, nullptr);
    const bool open = m.MissionState() == BountyListMissionState::Unreceived;
    if (QuickSendBtn) QuickSendBtn->owner().set_active(open);
    if (SendCardBtn) SendCardBtn->owner().set_active(open);
    DispatchText(SendCardTitleText, LANG(263));
    if (auto* quick = StyledOf(QuickSendBtn)) quick->set_ButtonTextStr(LANG(264));
    if (auto* send = StyledOf(SendCardBtn)) send->set_ButtonTextStr(LANG(265));
    WireClick(QuickSendBtn, self, &BountyListMissionDetailDialogCtrl::OnClickQuickSend);
    WireClick(SendCardBtn, self, &BountyListMissionDetailDialogCtrl::OnClickSendCard);
    // Comes before the card slots, because ShowSendCardList ends with the country check. With no
    // condition items yet, that check would compare 0 with 0 and pass.
    ShowCardCountryCondition();
    ShowSendCardList();
    // Also run when a view change sweeps the dialog away: the picks are saved either way.
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = self;
    closeFinishedCb.AddListener(Callbacks::Handler([weak] {
        if (auto s = weak.lock()) s->CloseDialog();
    }));
    if (StarFilterToggle) {
        StarFilterToggle->on_value_changed.add_listener([weak](bool on) {
            if (auto s = weak.lock(); s && !IsNone(s) && s->StarFilterDialogBgImg) s->StarFilterDialogBgImg->owner().set_active(on);
        });
    }
    if (StarFilterDialogBgImg) {
        StarFilterDialogBgImg->owner().set_active(false);
        // Position in the list carries meaning: ShowAllCardAfterFilter reads the toggle at index 0
        // as 1 star and the one at index 4 as 5, so the order in the template must match.
        StarFilterToggles.clear();
        for (eng::Toggle* t : StarFilterDialogBgImg->owner().get_all_in_children<eng::Toggle>(true))
            StarFilterToggles.emplace_back(t);
    }
    CountryFilterToggles.clear();
    if (CountryFilterContainer)
        for (eng::Toggle* t : CountryFilterContainer->get_all_in_children<eng::Toggle>(true))
            CountryFilterToggles.emplace_back(t);
    for (auto* list : {&StarFilterToggles, &CountryFilterToggles})
        for (auto& t : *list)
            t->on_value_changed.add_listener([weak](bool) {
                if (auto s = weak.lock(); s && !IsNone(s)) s->ShowAllCardAfterFilter();
            });
    // Comes last, since building the panel reads the filter toggles and asks which cards already
    // sit in the slots.
    ShowSendCardSelectPanel();
}

// The opening and the closing animation each open one mask and close one when their sequence ends,
// so a close begun during the opening holds two.
void BountyListMissionDetailDialogCtrl::OpenMask() { masks.push_back(AlertManager::ShowLoading()); }

void BountyListMissionDetailDialogCtrl::CloseMask() {
    // Releases the oldest mask; with none left it does nothing, so a late callback after OnDestroy
    // has no effect.
    if (masks.empty()) return;
    AlertManager::HideLoading(masks.front());
    masks.erase(masks.begin());
}

void BountyListMissionDetailDialogCtrl::OnDestroy() {
    // A dialog gone mid-animation still lets go of its masks.
    while (!masks.empty()) CloseMask();
    // The base closes its show and hide masks and leaves the registry.
    HotBaseDialog::OnDestroy();
}

eng::Vec2 BountyListMissionDetailDialogCtrl::TriggerPoint() const {
    auto ui = UIRootCtrl::inst();
    eng::Camera* camera = ui && ui->defaultCamera ? ui->defaultCamera.get() : nullptr;
    eng::Transform* parent = MainDialogContentGo ? MainDialogContentGo->transform().parent() : nullptr;
    const eng::LayoutRect* rect = parent ? parent->owner().get<eng::LayoutRect>() : nullptr;
    // Falls back to the body's resting place when the trigger, the camera or the parent rectangle
    // is missing. The dialog then grows and shrinks on the spot.
    if (!triggerGo || !camera || !rect) return bodyRest;
    const eng::Vec3 screen = camera->world_to_screen_point(triggerGo->transform().position());
    eng::Vec2 local = bodyRest;
    if (!eng::ui::screen_point_to_local_point_in_rectangle(*rect, {screen.x, screen.y}, camera, local)) return bodyRest;
    return local;
}

void BountyListMissionDetailDialogCtrl::ShowOpenAnim(std::function<void()> onAnimFinishedCb) {
    OpenMask();
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = weakSelf();
    if (Mask)
        EffectUtils::ShowBlurEffect(gameObject.get(), Mask.get(), [weak] {
            if (auto s = weak.lock(); s && !IsNone(s) && s->Mask) s->Mask->color.a = 0;
        });
    eng::LayoutRect* body = MainDialogContentGo ? MainDialogContentGo->get<eng::LayoutRect>() : nullptr;
    if (body) {
        // Remembered before the body is moved: TriggerPoint falls back to it and the tween below
        // ends on it. Read after the move, it would hold the starting point instead.
        bodyRest = body->anchored_position();
        body->set_anchored_position(TriggerPoint());
        MainDialogContentGo->transform().set_local_scale(eng::Vec3{0, 0, 0});
    }
    ZRTimer::WaitForSeveralFrame(2, [weak, cb = std::move(onAnimFinishedCb)] {
        auto s = weak.lock();
        // If the dialog goes away within these two frames, the loading mask opened above is
        // released by OnDestroy.
        if (!s || IsNone(s)) return;
        if (eng::LayoutRect* rect = s->MainDialogContentGo ? s->MainDialogContentGo->get<eng::LayoutRect>() : nullptr) {
            eng::tween::scale(s->MainDialogContentGo->transform(), eng::Vec3::one(), 0.4f);
            eng::tween::anchored(*rect, s->bodyRest, 0.4f);
        }
        auto seq = eng::tween::sequence();
        // With the fade the sequence takes 0.1 + 0.15 = 0.25 seconds, so the loading mask is
        // closed while the body is still growing for its 0.4 seconds.
        seq->append_interval(0.1f);
        if (s->Mask) seq->append(eng::tween::fade(*s->Mask, 1, 0.15f));
        seq->append_callback([weak, cb] {
            auto d = weak.lock();
            if (!d) return;
            d->CloseMask();
            if (cb) cb();
        });
        if (s->gameObject) seq->set_target(*s->gameObject);
    });
}

void BountyListMissionDetailDialogCtrl::ShowCloseAnim(std::function<void()> onAnimFinishedCb) {
    OpenMask();
    if (eng::LayoutRect* rect = MainDialogContentGo ? MainDialogContentGo->get<eng::LayoutRect>() : nullptr) {
        eng::tween::scale(MainDialogContentGo->transform(), eng::Vec3{0, 0, 0}, 0.4f);
        eng::tween::anchored(*rect, TriggerPoint(), 0.4f);
    }
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = weakSelf();
    auto seq = eng::tween::sequence();
    // With the fade this is 0.2 + 0.15 = 0.35 seconds, a little less than the 0.4 of the
    // shrinking, so the finish callback comes before the body reaches zero size.
    seq->append_interval(0.2f);
    if (Mask) seq->append(eng::tween::fade(*Mask, 0, 0.15f));
    seq->append_callback([weak, cb = std::move(onAnimFinishedCb)] {
        auto d = weak.lock();
        if (!d) return;
        d->CloseMask();
        if (cb) cb();
    });
    if (gameObject) seq->set_target(*gameObject);
}

void BountyListMissionDetailDialogCtrl::ShowCardCountryCondition() {
    cardCountryConditionItemCtrls.clear();
    if (!CardCountryConditionGo) return;
    // A country listed twice gives two items, and CheckCountryCondition then needs two cards of
    // that country.
    for (int country : missionData->RequiredCountryArray())
        if (auto item = BountyListCardCountryConditionItemCtrl::Show(&CardCountryConditionGo->transform(),
                                                                    static_cast<Country>(country)))
            cardCountryConditionItemCtrls.push_back(item);
}

void BountyListMissionDetailDialogCtrl::ShowSendCardList() {
    curMissionSendedCardItemCtrls.clear();
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = weakSelf();
    const auto& sent = missionData->SendedCardList();
    // The mission fixes the number of slots. With three required and two cards saved, slots 0 and
    // 1 are filled and slot 2 is empty; saved cards beyond the number get no slot.
    for (int i = 0; i < missionData->RequiredTotalCardNum() && SendCardListContainerGo; ++i) {
        auto card = i < static_cast<int>(sent.size()) ? sent[static_cast<size_t>(i)] : nullptr;
        auto slot = BountyListCardItemCtrl::Show(&SendCardListContainerGo->transform(), false, true, card,
                                                 [weak](const std::string& pcid) {
                                                     if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickCardInSendedList(pcid);
                                                 });
        if (slot) curMissionSendedCardItemCtrls.push_back(slot);
    }
    eng::Transform* scrollParent = CardSelectContainer ? CardSelectContainer->transform().parent() : nullptr;
    if (auto* scroll = scrollParent ? scrollParent->owner().get<eng::ScrollRect>() : nullptr) {
        scroll->movement_type = eng::ScrollRect::MovementType::Unrestricted;
        eng::Ref<eng::ScrollRect> ref(scroll);
        ZRTimer::WaitForSeveralFrame(2, [ref] {
            if (ref) ref->movement_type = eng::ScrollRect::MovementType::Elastic;
        });
    }
    // Saved picks may since have left on another mission, so those slots are emptied and the
    // result is written back. A mission already started keeps its recorded cards.
    if (missionData->MissionState() == BountyListMissionState::Unreceived) {
        for (const auto& slot : curMissionSendedCardItemCtrls) {
            if (!slot->Card() || !Away(slot->Card()->pcid)) continue;
            Unmark(slot->Card()->pcid);
            slot->RefreshData(nullptr);
        }
        SyncMission();
    }
    GreyStartUnlessMet();
}

void BountyListMissionDetailDialogCtrl::GreyStartUnlessMet() {
    // Both results go into variables first. Each check also redraws its marks, and a short-circuit
    // test would leave the country marks stale whenever the stars fail. This method only disables;
    // enabling is left to the panel tap and quick send.
    const bool star = CheckSendCardStarCondition();
    const bool country = CheckCountryCondition();
    if ((!star || !country) && StyledOf(SendCardBtn)) StyledOf(SendCardBtn)->DisableButton();
}

bool BountyListMissionDetailDialogCtrl::CheckSendCardStarCondition() {
    const int stars = missionData->LimitedStarNum();
    // A limit of 4 lights Star1 to Star4 and turns Star5 off; 0 turns all five off.
    for (int i = 0; i < static_cast<int>(StarImgArr.size()); ++i)
        if (StarImgArr[static_cast<size_t>(i)]) StarImgArr[static_cast<size_t>(i)]->owner().set_active(stars >= i + 1);
    const int count = SlotsWithStars();
    // Without a star limit the star row and its text are hidden. A required number of 0 then makes
    // the return below true even with no card picked.
    if (stars == 0) {
        if (StarConditionText) StarConditionText->owner().set_active(false);
        if (EmptyStarImgContainer) EmptyStarImgContainer->set_active(false);
    }
    DispatchText(StarConditionText, std::to_string(count) + "/" + std::to_string(missionData->LimitedStarCardRequiredNum()));
    return count >= missionData->LimitedStarCardRequiredNum();
}

bool BountyListMissionDetailDialogCtrl::CheckCountryCondition() {
    // Works on a copy of the slot list, so erasing a card that has served does not touch the row
    // on screen. With two conditions of country 1 and a single card of country 1, the first is
    // met, the second is not, and 1 >= 2 fails. The loop does not stop at a failure, because
    // checking an item also updates its mark.
    auto pool = curMissionSendedCardItemCtrls;
    size_t counted = 0;
    for (const auto& item : cardCountryConditionItemCtrls) {
        if (!item->CheckConditionReached(pool)) continue;
        ++counted;
        // Each card serves one condition, in condition order.
        auto used = std::find_if(pool.begin(), pool.end(), [&](const auto& slot) {
            return slot && slot->Card() && slot->Card()->country() == item->CardCountry();
        });
        if (used != pool.end()) pool.erase(used);
    }
    return counted >= cardCountryConditionItemCtrls.size();
}

bool BountyListMissionDetailDialogCtrl::CheckCardIsInCurMissionSendList(const std::string& cardId) const {
    if (cardId.empty()) return false;
    return std::any_of(curMissionSendedCardItemCtrls.begin(), curMissionSendedCardItemCtrls.end(),
                       [&](const auto& slot) { return slot->Card() && slot->Card()->pcid == cardId; });
}

bool BountyListMissionDetailDialogCtrl::Away(const std::string& pcid) const {
    if (pcid.empty()) return false;
    auto board = bountyListView.lock();
    if (!board || IsNone(board)) return false;
    for (const auto& card : board->AllSendedCards())
        if (card->pcid == pcid) return true;
    return false;
}

bool BountyListMissionDetailDialogCtrl::CheckCardIsInAllMissionSendList(const std::string& pcid) const {
    // Used for sorting, marking and the automatic choice. Whether a panel card can be tapped
    // depends on Away alone, so that this mission's own picks stay tappable and can be taken back.
    return Away(pcid) || CheckCardIsInCurMissionSendList(pcid);
}

std::shared_ptr<BountyListCardItemCtrl> BountyListMissionDetailDialogCtrl::PanelCard(const std::string& pcid) const {
    for (const auto& [id, item] : cardsInSelectPanel)
        if (id == pcid) return item;
    return nullptr;
}

void BountyListMissionDetailDialogCtrl::Unmark(const std::string& pcid) {
    if (auto item = PanelCard(pcid)) item->SelectCard(false);
}

int BountyListMissionDetailDialogCtrl::FilledSlots() const {
    return static_cast<int>(std::count_if(curMissionSendedCardItemCtrls.begin(), curMissionSendedCardItemCtrls.end(),
                                          [](const auto& slot) { return slot->Card() != nullptr; }));
}

int BountyListMissionDetailDialogCtrl::SlotsWithStars() const {
    const int stars = missionData->LimitedStarNum();
    return static_cast<int>(std::count_if(curMissionSendedCardItemCtrls.begin(), curMissionSendedCardItemCtrls.end(),
                                          [stars](const auto& slot) { return slot->Card() && slot->Card()->card_star >= stars; }));
}

void BountyListMissionDetailDialogCtrl::SyncMission() {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    for (const auto& slot : curMissionSendedCardItemCtrls) cards.push_back(slot->Card());
    // Empty slots arrive as null and are skipped, so the saved list closes up: slots A, empty, C
    // are stored as A, C, and C would fill slot 1 when the dialog is opened again.
    missionData->RefreshSendedCardList(cards);
    if (auto board = bountyListView.lock(); board && !IsNone(board)) board->RefreshMissionItemData(missionData);
}

bool BountyListMissionDetailDialogCtrl::PutIntoFirstEmptySlot(const std::shared_ptr<CardHeroModel>& card) {
    for (const auto& slot : curMissionSendedCardItemCtrls)
        if (!slot->Card()) {
            slot->RefreshData(card);
            return true;
        }
    return false;
}

void BountyListMissionDetailDialogCtrl::ShowSendCardSelectPanel() {
    if (CardSelectPanel) CardSelectPanel->set_active(true);
    ShowAllCardAfterFilter();
}

void BountyListMissionDetailDialogCtrl::ShowAllCardAfterFilter() {
    // 0 means no filter. The loops do not stop at the first hit, so with several toggles on the
    // last one counts. A country toggle's index plus 1 is compared with the card's country value,
    // so those toggles must stand in that order.
    int stars = 0, country = 0;
    for (size_t i = 0; i < StarFilterToggles.size(); ++i)
        if (StarFilterToggles[i] && StarFilterToggles[i]->is_on()) stars = static_cast<int>(i) + 1;
    for (size_t i = 0; i < CountryFilterToggles.size(); ++i)
        if (CountryFilterToggles[i] && CountryFilterToggles[i]->is_on()) country = static_cast<int>(i) + 1;
    DispatchText(StarFilterNumText, std::to_string(stars));
    if (CardSelectContainer) LogicUtils::ClearAllOldContents(CardSelectContainer->transform(), true);
    // Emptied together with the container, otherwise PanelCard could return items whose objects
    // have been removed.
    cardsInSelectPanel.clear();
    if (!CardSelectContainer) return;
    auto cards = OwnedCards();
    // Free cards come first, then higher fightingWithoutGroup; ties keep the card module's order.
    // A free card of 300 stands before a picked one of 900. A tap does not sort again, so a card
    // keeps its place until the panel is rebuilt.
    std::stable_sort(cards.begin(), cards.end(), [this](const auto& a, const auto& b) {
        const bool inA = CheckCardIsInAllMissionSendList(a->pcid), inB = CheckCardIsInAllMissionSendList(b->pcid);
        if (inA != inB) return !inA;
        return a->fightingWithoutGroup > b->fightingWithoutGroup;
    });
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = weakSelf();
    for (const auto& card : cards) {
        // The star filter is a lower bound, so 3 keeps 3, 4 and 5; the country filter needs an
        // exact match.
        if (card->card_star < stars) continue;
        if (country != 0 && static_cast<int>(card->country()) != country) continue;
        auto item = BountyListCardItemCtrl::Show(&CardSelectContainer->transform(), true, !Away(card->pcid), card,
                                                 [weak](const std::string& pcid) {
                                                     if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickCardInSelectPanel(pcid);
                                                 });
        if (!item) continue;
        item->SelectCard(CheckCardIsInAllMissionSendList(card->pcid));
        cardsInSelectPanel.emplace_back(card->pcid, item);
    }
}

void BountyListMissionDetailDialogCtrl::OnClickCardInSendedList(const std::string& pcid) {
    if (missionData->MissionState() == BountyListMissionState::Underway || pcid.empty()) return;
    for (const auto& slot : curMissionSendedCardItemCtrls)
        if (slot->Card() && slot->Card()->pcid == pcid) {
            slot->RefreshData(nullptr);
            break;
        }
    SyncMission();
    Unmark(pcid);
    // Taking a card out cannot newly meet a condition, so greying is enough here.
    GreyStartUnlessMet();
}

void BountyListMissionDetailDialogCtrl::OnClickCardInSelectPanel(const std::string& pcid) {
    if (pcid.empty() || missionData->MissionState() == BountyListMissionState::Underway) return;
    if (CheckCardIsInCurMissionSendList(pcid)) {
        Unmark(pcid);
        for (const auto& slot : curMissionSendedCardItemCtrls)
            if (slot->Card() && slot->Card()->pcid == pcid) {
                slot->RefreshData(nullptr);
                break;
            }
        SyncMission();
        GreyStartUnlessMet();
        return;
    }
    // Looked up again by id, because the card may have left the owned set since the panel was
    // built.
    auto card = Owned(pcid);
    if (!card) {
        eng::log::warning("bounty dispatch: card " + pcid + " is no longer owned");
        return;
    }
    // With a full row the tap has no effect: the card is neither placed nor marked.
    if (!PutIntoFirstEmptySlot(card)) return;
    if (auto item = PanelCard(pcid)) item->SelectCard(true);
    const bool star = CheckSendCardStarCondition();
    const bool country = CheckCountryCondition();
    // Meeting both conditions is enough to enable the button, even with free slots left;
    // OnClickSendCard checks the number of cards itself.
    if (star && country && StyledOf(SendCardBtn)) StyledOf(SendCardBtn)->EnableButton();
    SyncMission();
}

std::shared_ptr<CardHeroModel> BountyListMissionDetailDialogCtrl::FindReachOneCondition() {
    const int stars = missionData->LimitedStarNum();
    std::vector<std::shared_ptr<CardHeroModel>> free;
    for (const auto& card : OwnedCards())
        if (!CheckCardIsInAllMissionSendList(card->pcid)) free.push_back(card);
    // Stars come first: while that condition is open, the first free card with enough stars is
    // taken, whatever its country. If there is none, the search goes on with the countries.
    if (!CheckSendCardStarCondition())
        for (const auto& card : free)
            if (card->card_star >= stars) return card;
    // Also refreshes the marks that the loop below reads through ConditionReached.
    if (CheckCountryCondition()) return nullptr;
    for (const auto& item : cardCountryConditionItemCtrls) {
        if (item->ConditionReached()) continue;
        for (const auto& card : free)
            if (card->country() == item->CardCountry()) return card;
    }
    return nullptr;
}

std::shared_ptr<CardHeroModel> BountyListMissionDetailDialogCtrl::FindReachTwoCondition() {
    const int stars = missionData->LimitedStarNum();
    // Collects free cards that meet the star limit, then looks among them for one that also meets
    // an open country condition. It relies on the marks set by the last CheckCountryCondition and
    // does not refresh them itself.
    std::vector<std::shared_ptr<CardHeroModel>> free;
    for (const auto& card : OwnedCards())
        if (!CheckCardIsInAllMissionSendList(card->pcid) && card->card_star >= stars) free.push_back(card);
    for (const auto& item : cardCountryConditionItemCtrls) {
        if (item->ConditionReached()) continue;
        for (const auto& card : free)
            if (card->country() == item->CardCountry()) return card;
    }
    return nullptr;
}

void BountyListMissionDetailDialogCtrl::OnClickQuickSend() {
    bool country = CheckCountryCondition();
    bool star = CheckSendCardStarCondition();
    // Picks that already meet both conditions are kept and merely topped up. Otherwise the row is
    // cleared and chosen anew, since picks that serve neither condition could occupy slots that a
    // condition needs.
    if (!(country && star)) {
        for (const auto& slot : curMissionSendedCardItemCtrls) {
            if (!slot->Card()) continue;
            Unmark(slot->Card()->pcid);
            slot->RefreshData(nullptr);
        }
        SyncMission();
        country = CheckCountryCondition();
        star = CheckSendCardStarCondition();
    }
    int n = missionData->RequiredTotalCardNum() - FilledSlots();
    if (n <= 0) return;
    const int stars = missionData->LimitedStarNum();
    // Bounded by the free slots: each step fills one or leaves.
    while (n > 0) {
        std::shared_ptr<CardHeroModel> candidate;
        const bool both = star && country;
        if (!both) candidate = FindReachOneCondition();
        if (!star && !country) {
            int unmet = 0;
            for (const auto& item : cardCountryConditionItemCtrls) unmet += item->ConditionReached() ? 0 : 1;
            // Checks whether separate cards still fit. Two open countries plus two missing star
            // cards need 4 slots; with 3 left, 3 < 4 holds and the next card has to serve a
            // country and the star limit together. With 4 left, the choice of
            // FindReachOneCondition stands.
            if (n < unmet + missionData->LimitedStarCardRequiredNum() - SlotsWithStars()) {
                candidate = FindReachTwoCondition();
                // No such card ends the attempt with a message. Cards placed so far stay in their
                // slots.
                if (!candidate) {
                    std::string first;
                    for (const auto& item : cardCountryConditionItemCtrls)
                        if (!item->ConditionReached()) {
                            first = CountryName(static_cast<int>(item->CardCountry()));
                            break;
                        }
                    AlertManager::ShowMini(CompositeFormat::FillPlaceholders(LANG(266), {std::to_string(stars)}) + first +
                                           LANG(267));
                    return;
                }
            }
        }
        // Once both conditions hold, the spare slots take the first owned card that is free.
        if (both)
            for (const auto& card : OwnedCards())
                if (!CheckCardIsInAllMissionSendList(card->pcid)) {
                    candidate = card;
                    break;
                }
        if (!candidate) break;
        // Through the panel item the whole path of a tap runs: slot, mark, sync and button. A card
        // hidden by the filter has no item, so it is placed and synced directly, with no mark to
        // set.
        if (auto listed = PanelCard(candidate->pcid)) {
            listed->OnClickCard(candidate->pcid);
        } else if (Owned(candidate->pcid)) {
            PutIntoFirstEmptySlot(candidate);
            SyncMission();
        } else {
            break;
        }
        country = CheckCountryCondition();
        star = CheckSendCardStarCondition();
        --n;
    }
    ZrCommonButton* send = StyledOf(SendCardBtn);
    if (n == 0) {
        if (send) send->EnableButton();
        return;
    }
    // Slots are left over because no suitable card was found. The message names the open countries
    // when the stars are met; otherwise it speaks of the star limit alone.
    if (send) send->DisableButton();
    std::string text = LANG(268);
    if (star) {
        if (!country) {
            if (eng::text::to_u16(LANG(268)).size() > 2) text += ",";
            std::set<int> unreached;
            for (const auto& item : cardCountryConditionItemCtrls)
                if (!item->ConditionReached()) unreached.insert(static_cast<int>(item->CardCountry()));
            std::string names;
            // Walking the table instead of the set puts the names in table order. Erasing an id
            // once it is found keeps a repeated row from naming it twice; rows with an unreadable
            // id are passed over.
            if (ZRSqliteTable rows = ZRSqlite::inst().CacheQuery(BountyListMissionData::kCountryTable))
                for (const auto& row : *rows) {
                    const std::string* id = row ? row->Find("id") : nullptr;
                    const std::string* name = row ? row->Find("name") : nullptr;
                    if (!id || !name) continue;
                    int value = 0;
                    try {
                        value = eng::cs::parse_int32(*id);
                    } catch (const std::exception&) {
                        continue;
                    }
                    if (!unreached.erase(value)) continue;
                    if (!names.empty()) names += ",";
                    names += *name;
                }
            text += LANG(270) + names;
        }
        text += LANG(271);
    } else {
        text += CompositeFormat::FillPlaceholders(LANG(269), {std::to_string(stars)});
    }
    AlertManager::ShowMini(text);
}

void BountyListMissionDetailDialogCtrl::OnClickSendCard() {
    auto board = bountyListView.lock();
    const auto& level = board && !IsNone(board) ? board->CurLvBountyListData() : nullptr;
    // Today's limit is tested first, so no other message appears once it is reached. Without a
    // board the test is skipped.
    if (level && level->TodayCompleteMissionNum() == level->MaxMissionNum()) {
        AlertManager::ShowMini(LANG(272));
        return;
    }
    // Later checks overwrite earlier messages, so a row that is not full is reported ahead of a
    // missing country, and that ahead of missing stars.
    std::string message;
    if (!CheckSendCardStarCondition()) message = LANG(273);
    if (!CheckCountryCondition()) message = LANG(274);
    if (FilledSlots() != missionData->RequiredTotalCardNum()) message = LANG(275);
    if (!message.empty()) {
        AlertManager::ShowMini(message);
        return;
    }
    std::string ids;
    for (const auto& slot : curMissionSendedCardItemCtrls)
        if (slot->Card()) ids += (ids.empty() ? "" : ",") + slot->Card()->pcid;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = weakSelf();
    rpc->RpcWait(
        kStartCmd, {{"missionMgId", missionData->MgId()}, {"missionStaticId", missionData->StaticId()}, {"sendCardIds", ids}},
        [weak](const eng::Json& reply) {
            auto s = weak.lock();
            if (!s || IsNone(s)) return;
            auto started = BountyListMissionData::Parse(reply);
            // Parse has already logged a reply that cannot be read; the dialog then stays open
            // with the old mission.
            if (!started) return;
            // Replaced before the OnClickClose below. CloseDialog sends the picks just for an
            // Unreceived mission, so once the reply says Underway, closing sends no update for it.
            s->missionData = started;
            const bool open = started->MissionState() == BountyListMissionState::Unreceived;
            if (s->QuickSendBtn) s->QuickSendBtn->owner().set_active(open);
            if (s->SendCardBtn) s->SendCardBtn->owner().set_active(open);
            if (auto view = s->bountyListView.lock(); view && !IsNone(view)) {
                view->RefreshMissionItemData(started);
                for (const auto& [id, item] : view->MissionItemCtrlDic())
                    if (id == started->MgId() && item) item->ShowFlashAnim();
            }
            s->OnClickClose();
        },
        [weak](const std::string& error) {
            eng::log::error(std::string(kStartCmd) + ": " + error);
            // Other errors are logged and leave the dialog open, with the picks in place for
            // another try.
            if (error != kMissingMission) return;
            AlertManager::ShowMini(LANG(276));
            if (auto s = weak.lock(); s && !IsNone(s)) s->OnClickClose();
        });
}

void BountyListMissionDetailDialogCtrl::OnClickClose() {
    std::weak_ptr<BountyListMissionDetailDialogCtrl> weak = weakSelf();
    // HideDialog waits for the animation. The saving is not done here but in CloseDialog, which
    // Init hooks to closeFinishedCb.
    ShowCloseAnim([weak] {
        if (auto s = weak.lock(); s && !IsNone(s)) s->HideDialog();
    });
}

void BountyListMissionDetailDialogCtrl::CloseDialog() {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    std::string ids;
    for (const auto& slot : curMissionSendedCardItemCtrls) {
        cards.push_back(slot->Card());
        if (slot->Card()) ids += (ids.empty() ? "" : ",") + slot->Card()->pcid;
    }
    // The local list is updated in each state; the request below goes out just while the mission
    // is Unreceived, since a started one has its cards fixed.
    missionData->RefreshSendedCardList(cards);
    if (missionData->MissionState() != BountyListMissionState::Unreceived) return;
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    // The board may be gone by the answer (a view change closed the dialog):
    // the picks are saved all the same, and nothing is redrawn.
    std::weak_ptr<BountyListView> board = bountyListView;
    // Sent even when no slot is filled; the id list is then empty, and isChecked is true either
    // way.
    rpc->RpcWait(
        kUpdateCmd, {{"missionMgId", missionData->MgId()}, {"cardIds", ids}, {"isChecked", true}},
        [board](const eng::Json& reply) {
            // The reply carries the mission's record, so the board is refreshed from the server's
            // version of the picks. A reply that Parse cannot read changes nothing.
            auto updated = BountyListMissionData::Parse(reply);
            auto view = board.lock();
            if (updated && view && !IsNone(view) && view->IsShowing()) view->RefreshMissionItemData(updated);
        },
        [](const std::string& error) { eng::log::error(std::string(kUpdateCmd) + ": " + error); });
}
