/*
 * Draws the bounty board with its mission items, and carries clicks and expired timers to the
 * server and back. OnShown binds the scene, finds the places and requests the list; Fill then
 * builds an item for each usable record and keeps it in missionItemCtrlDic under its mission id.
 * That registry is the state the rest leans on: a new list is compared with it, the refresh limits
 * count it, and an item whose time is up is redrawn through it. Collecting a completed mission
 * hands the reply's level and list to the board. Replies come later, so their callbacks hold weak
 * pointers and check them before touching a view. OnHide ends the reset timer and the looping
 * animation.
 */
#include "services/bounty/BountyListView.h"

#include <algorithm>
#include <set>

#include "app/state/ProcessState.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween/shortcuts.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/TimeSystem.h"
#include "net/RpcClient.h"
#include "player/AwardReceiveDialog.h"
#include "player/AwardResItemCtrl.h"
#include "player/HeadManager.h"
#include "player/ResourceSystem.h"
#include "services/bounty/BountyListData.h"
#include "services/bounty/BountyListLevelDialogs.h"
#include "services/bounty/BountyListMissionDetailDialog.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/effects/EffectUtils.h"
#include "ui/text/MagicText.h"
#include "ui/widgets/StyledButtons.h"

namespace {

void BoardText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->text = value;
}
// Without an RPC client this gives 0, so callers get a number in either case.
int ServerNow() {
    RpcClient* rpc = RpcClient::inst();
    return rpc ? static_cast<int>(rpc->ServerTime()) : 0;
}
std::string Clock(int64_t seconds) {
    // The clamp comes before the narrowing cast: 3,000,000,000 becomes 2,147,483,647 instead of an
    // int that no longer holds the value. Smaller and negative values pass through unchanged.
    return TimeSystem::ConvertToTime(static_cast<int>(std::min<int64_t>(seconds, INT32_MAX)));
}
bool DebugBuild() {
    const ZRBuildConfig* build = ProcessState::BuildConfig();
    return build && build->buildType == ZRBuildType::Debug;
}
// Gives null for a null reference and for a button of another type, so callers must test the
// result.
ZrCommonButton* Styled(const eng::Ref<eng::Button>& button) { return dynamic_cast<ZrCommonButton*>(button.get()); }
// The button is made visible in both cases; "off" means greyed by its own style, not hidden. A
// button that isn't a ZrCommonButton is just shown, whatever the flag says.
void Enable(const eng::Ref<eng::Button>& button, bool on) {
    if (!button) return;
    button->owner().set_active(true);
    if (auto* styled = Styled(button)) on ? styled->EnableButton() : styled->DisableButton();
}

}  // namespace

// ---------------------------------------------------------------- mission item

void BountyListMissionItemCtrl::RegisterMembers(eng::rt::ClassBuilder<BountyListMissionItemCtrl>& c) {
    using I = BountyListMissionItemCtrl;
    // Each string is paired by hand with a member pointer. The compiler checks the pointer but not
    // the string, so a misspelled name still builds.
    c.field("AwardItemContainer", &I::AwardItemContainer);
    c.field("MissionItemBgImg", &I::MissionItemBgImg);
    c.field("FringeImg", &I::FringeImg);
    c.field("MissionNameText", &I::MissionNameText);
    c.field("TotalTimeText", &I::TotalTimeText);
    c.field("RemainTimeFillImg", &I::RemainTimeFillImg);
    c.field("RemainTimeFillBgImg", &I::RemainTimeFillBgImg);
    c.field("MissionCompletedMarkImg", &I::MissionCompletedMarkImg);
    c.field("RedPointImg", &I::RedPointImg);
    c.field("FringeAnimator", &I::FringeAnimator);
    c.field("MissionContentCanvasGroup", &I::MissionContentCanvasGroup);
    c.field("FanEffectGo", &I::FanEffectGo);
    c.field("ClickAreaBtn", &I::ClickAreaBtn);
    c.field("animator", &I::animator);
    c.field("AwardNumText", &I::AwardNumText);
    c.field("FlashAnimGo", &I::FlashAnimGo);
    c.field("MissionBeginEffectGo", &I::MissionBeginEffectGo);
}

std::shared_ptr<BountyListMissionItemCtrl> BountyListMissionItemCtrl::Show(
    eng::Transform* parent, std::shared_ptr<BountyListMissionData> missionData,
    const std::shared_ptr<BountyListView>& bountyListView) {
    // The result can be null, and Init is then skipped; callers have to test it before registering
    // or animating the item.
    auto item = LogicUtils::AddHotChild<BountyListMissionItemCtrl>(parent, kPath, true);
    if (item) item->Init(std::move(missionData), bountyListView);
    return item;
}

void BountyListMissionItemCtrl::Init(std::shared_ptr<BountyListMissionData> data,
                                     const std::shared_ptr<BountyListView>& view) {
    // Data and board are stored before RefreshShow, which reads the data at once.
    curMissionData = std::move(data);
    bountyListView = view;
    RefreshShow();
    // The flag keeps a second Init from adding a second listener, which would make one click
    // collect or open a dialog twice.
    if (ClickAreaBtn && !clickWired) {
        clickWired = true;
        // The listener is held by the button and so must not own the item. The lock alone isn't
        // taken as enough: IsNone is asked too before the item is used.
        std::weak_ptr<BountyListMissionItemCtrl> weak = std::static_pointer_cast<BountyListMissionItemCtrl>(shared_from_this());
        ClickAreaBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickMissionItem();
        });
    }
}

// Swaps the data and redraws in place; the click listener and the item's registration on the board
// stay as they are.
void BountyListMissionItemCtrl::RefreshMissionData(std::shared_ptr<BountyListMissionData> missionData) {
    curMissionData = std::move(missionData);
    RefreshShow();
}

// Redraws the whole item from curMissionData, first with neutral settings and then with those of
// the state. It may run many times on one item, so old award contents, timers and animations are
// cleared before new ones are made. Without data the item is left as it was.
void BountyListMissionItemCtrl::RefreshShow() {
    if (!curMissionData) return;
    const BountyListMissionData& m = *curMissionData;
    const auto state = m.MissionState();
    BoardText(MissionNameText, m.Name());
    // RequiredTime is in minutes, as ShowRemaining multiplies it by 60 to compare it with seconds;
    // 240 is therefore written as 4 here. An underway mission overwrites this text with its
    // remaining time further down.
    BoardText(TotalTimeText, std::to_string(m.RequiredTime() / 60) + LANG(277));
    MagicText* nameEffect = MissionNameText ? MissionNameText->owner().get<MagicText>() : nullptr;
    // Play followed by Stop leaves the effect at rest; only the Underway branch below starts it
    // again.
    if (nameEffect) {
        nameEffect->Play();
        nameEffect->Stop();
    }
    if (FringeAnimator) FringeAnimator->set_enabled(false);
    // The dot marks a mission that hasn't been checked yet, or one whose award is waiting, even if
    // it was checked before.
    UIUtils::SetShown(RedPointImg, !m.IsChecked() || state == BountyListMissionState::Completed);
    const std::string rarity = std::to_string(static_cast<int>(m.Rarity()));
    if (MissionItemBgImg) ZRResourcesHelper::LoadSpriteToImage(MissionItemBgImg.get(), kAtlas, "task_icon_bg2_" + rarity);
    if (FringeImg) ZRResourcesHelper::LoadSpriteToImage(FringeImg.get(), kAtlas, "task_iconbg1_" + rarity);
    if (AwardItemContainer) {
        // Cleared even when there is no award, so a redraw neither stacks icons nor leaves the
        // previous mission's icon.
        LogicUtils::ClearAllOldContents(AwardItemContainer->transform());
        if (m.Award()) {
            AwardResItemCtrl::Show(&AwardItemContainer->transform(), m.Award(), false, nullptr, false, true, true, nullptr);
            BoardText(AwardNumText, std::to_string(m.Award()->Count));
        }
    }
    UIUtils::SetShown(MissionBeginEffectGo, state == BountyListMissionState::Underway);
    if (state == BountyListMissionState::Underway) {
        if (FringeAnimator) FringeAnimator->set_enabled(true);
        if (nameEffect) nameEffect->Play();
        // The earlier timer has to be destroyed before it is replaced, or it would no longer be
        // reachable through timerCtrl to be stopped.
        StopCountDown();
        timerCtrl = std::make_shared<CommonTimerCtrl>(m.EndTime(), this);
        // The first value on server time too, as the countdown runs on it.
        ShowRemaining(m.EndTime() - ServerNow());
        // The item owns the timer and the timer owns these callbacks, so a strong pointer here
        // would form a cycle and neither would be freed.
        std::weak_ptr<BountyListMissionItemCtrl> weak = std::static_pointer_cast<BountyListMissionItemCtrl>(shared_from_this());
        timerCtrl->CountDownEverySec = [weak](int seconds) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->ShowRemaining(seconds);
        };
        timerCtrl->TimeUp = [weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnTimeUp();
        };
    } else if (state == BountyListMissionState::Completed) {
        if (FringeAnimator) FringeAnimator->set_enabled(true);
        UIUtils::SetShown(TotalTimeText, false);
        StopCountDown();
    }
    UIUtils::SetShown(MissionCompletedMarkImg, state == BountyListMissionState::Completed);
    UIUtils::SetShown(RemainTimeFillBgImg, state == BountyListMissionState::Underway);
    // Called for every state, not just Completed, because it also ends a float animation left from
    // an earlier state.
    ShowFloatAnim();
}

void BountyListMissionItemCtrl::ShowRemaining(int seconds) {
    BoardText(TotalTimeText, Clock(seconds));
    // Brings the whole duration to seconds to match the countdown: with RequiredTime 240 and 3600
    // seconds left, FillOf gets 3600 and 14400. Without data the whole is 0, which FillOf is then
    // given.
    const int whole = curMissionData ? curMissionData->RequiredTime() * 60 : 0;
    if (RemainTimeFillImg) RemainTimeFillImg->set_fill_amount(bounty_list::FillOf(seconds, whole));
}

void BountyListMissionItemCtrl::ShowFloatAnim() {
    // Resets before deciding whether to float again. The height is put back to 0 by hand, so that
    // the next animation starts from the base line wherever the old one stood.
    if (floatAnimSequence) {
        floatAnimSequence->kill(true);
        floatAnimSequence.reset();
        if (transform) {
            eng::Vec3 at = transform->local_position();
            at.y = 0;
            transform->set_local_position(at);
        }
    }
    if (!curMissionData || curMissionData->MissionState() != BountyListMissionState::Completed || !transform) return;
    // Two seconds up to 10 and two seconds back to 0 make a four-second cycle, repeated until the
    // sequence is killed.
    floatAnimSequence = eng::tween::sequence();
    auto up = eng::tween::move_local_y(*transform, 10, 2);
    up->set_ease(eng::tween::Ease::OutSine);
    auto down = eng::tween::move_local_y(*transform, 0, 2);
    down->set_ease(eng::tween::Ease::OutSine);
    floatAnimSequence->append(up).append(down);
    floatAnimSequence->set_loops(-1);
    if (gameObject) floatAnimSequence->set_target(*gameObject);
}

// Splits on the state: a completed mission is collected from the server without a dialog first,
// and one in another state opens its details.
void BountyListMissionItemCtrl::OnClickMissionItem() {
    if (!curMissionData) return;
    auto board = bountyListView.lock();
    if (curMissionData->MissionState() == BountyListMissionState::Completed) {
        // The id is copied and the callbacks hold the board, not the item, because the reply
        // removes this item from the board.
        const std::string mgId = curMissionData->MgId();
        std::weak_ptr<BountyListView> weakBoard = board;
        RpcClient* rpc = RpcClient::inst();
        if (!rpc) return;
        rpc->RpcWait(
            BountyListView::kCompleteCmd, {{"missionMgid", mgId}},
            [weakBoard, mgId](const eng::Json& reply) {
                // Handled before the board is checked, so the resource result is processed even if
                // the board has gone in the meantime.
                ResourceResultPtr result =
                    ResourceSystem::DeserializeResourceByNetRst(LogicUtils::TryGetObject(reply, "addRes"), false);
                auto view = weakBoard.lock();
                if (!view || IsNone(view)) return;
                // The item goes before the award dialog opens, so a collected mission can't be
                // clicked again behind it. The new level and list wait for the dialog to close.
                view->RemoveMission(mgId);
                const eng::Json list = reply.contains("newMissionList") ? reply["newMissionList"] : eng::Json();
                const eng::Json level = LogicUtils::TryGetObject(reply, "newBountyListData");
                AwardData::List awards = AwardData::Parse(result, "addResource");
                auto dialog = AwardReceiveDialog::Show(LANG(278), awards, false);
                // The JSON values are captured by copy because the reply is only a reference,
                // while the dialog may close long after this callback has returned.
                auto done = [weakBoard, level, list] {
                    if (auto v = weakBoard.lock(); v && !IsNone(v)) v->MissionCompelete(level, list);
                };
                // With no dialog there is no close event to wait for, so the follow-up runs at
                // once; otherwise the board would never get the new list.
                if (!dialog) {
                    done();
                    return;
                }
                dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler(done));
            },
            [mgId](const std::string& error) { eng::log::error("bounty collect " + mgId + ": " + error); });
        // Sent right after the collect request, without waiting for its reply and whatever its
        // outcome.
        rpc->RpcWithoutBack(BountyListView::kAddBoundNumCmd, eng::Json::object());
        return;
    }
    if (transform) {
        // Ends a growth still running from an earlier click, so that two tweens don't drive the
        // same scale.
        if (clickScale) clickScale->kill();
        std::weak_ptr<BountyListMissionItemCtrl> weak = std::static_pointer_cast<BountyListMissionItemCtrl>(shared_from_this());
        // Grows to three times the size in 0.8 seconds, then jumps back to normal size on
        // completion.
        auto grow = eng::tween::scale(*transform, eng::Vec3{3, 3, 3}, 0.8f);
        grow->on_complete([weak] {
            if (auto self = weak.lock(); self && !IsNone(self) && self->transform) self->transform->set_local_scale(eng::Vec3::one());
        });
        clickScale = grow;
    }
    auto dialog = BountyListMissionDetailDialogCtrl::Show(curMissionData, board, gameObject.get());
    if (!dialog) return;
    std::weak_ptr<BountyListMissionItemCtrl> weak = std::static_pointer_cast<BountyListMissionItemCtrl>(shared_from_this());
    dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([weak] {
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        // If the dialog closes before the 0.8 seconds are over, the tween is killed and the scale
        // is restored here, since the completion callback that normally does it is not relied on
        // after a kill. A finished tween has already restored it.
        if (self->clickScale && self->clickScale->active() && !self->clickScale->is_complete()) {
            self->clickScale->kill();
            if (self->transform) self->transform->set_local_scale(eng::Vec3::one());
        }
    }));
}

void BountyListMissionItemCtrl::ShowCreateAnim() {
    if (animator) animator->play(kCreateState);
}

// Plays the swap effect on the item that is being replaced. The background vanishes at once and
// the content fades out in 0.2 seconds; after 0.8 seconds both return, with another 0.2 seconds
// for the fade. The callback comes last, about one second after the start, and may be empty.
void BountyListMissionItemCtrl::ShowOpenFanAnim(std::function<void()> animFinished) {
    if (FanEffectGo && curMissionData) {
        // The effect's number is one above the rarity: rarity 2 loads the path ending in 3. The
        // sprites in RefreshShow use the rarity without this shift.
        const std::string path = kFanEffect + std::to_string(static_cast<int>(curMissionData->Rarity()) + 1);
        if (eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(&FanEffectGo->transform(), path)) {
            effect->transform().set_local_position(eng::Vec3{});
            effect->transform().set_local_scale(eng::Vec3{1.1f, 1.1f, 1.1f});
            // The same 0.8 seconds as the delay below, so the effect is gone when the background
            // returns.
            eng::destroy(*effect, 0.8f);
        }
    }
    UIUtils::SetShown(MissionItemBgImg, false);
    if (MissionContentCanvasGroup) eng::tween::fade(*MissionContentCanvasGroup, 0, 0.2f);
    // Built even without a canvas group, so that animFinished still runs; the board depends on it
    // to reveal the new item and destroy this one.
    auto back = eng::tween::sequence();
    back->set_delay(0.8f);
    std::weak_ptr<BountyListMissionItemCtrl> weak = std::static_pointer_cast<BountyListMissionItemCtrl>(shared_from_this());
    back->append_callback([weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) UIUtils::SetShown(self->MissionItemBgImg, true);
    });
    if (MissionContentCanvasGroup) back->append(eng::tween::fade(*MissionContentCanvasGroup, 1, 0.2f));
    back->on_complete([animFinished = std::move(animFinished)] {
        if (animFinished) animFinished();
    });
}

void BountyListMissionItemCtrl::ShowFlashAnim() {
    if (!FlashAnimGo) return;
    // Switched off first because activating an object that is already active changes nothing; this
    // way a repeated call counts as a new activation.
    FlashAnimGo->set_active(false);
    FlashAnimGo->set_active(true);
}

// Lets the mission data work out its new state, then goes through the board, which looks the
// mission up by id and calls RefreshMissionData on the item registered for it. The full redraw
// therefore needs a live board, while the red dot is set here without one.
void BountyListMissionItemCtrl::OnTimeUp() {
    if (!curMissionData) return;
    curMissionData->RefreshState();
    if (curMissionData->MissionState() == BountyListMissionState::Completed) UIUtils::SetShown(RedPointImg, true);
    if (auto board = bountyListView.lock(); board && !IsNone(board)) board->RefreshMissionItemData(curMissionData);
}

void BountyListMissionItemCtrl::TestCompleteMissionImmediately() {
    // Does nothing outside debug builds. In them it follows the same path as OnTimeUp, but changes
    // the state by ChangeState without waiting for the end time.
    if (!DebugBuild() || !curMissionData) return;
    curMissionData->ChangeState();
    if (curMissionData->MissionState() == BountyListMissionState::Completed) UIUtils::SetShown(RedPointImg, true);
    if (auto board = bountyListView.lock(); board && !IsNone(board)) board->RefreshMissionItemData(curMissionData);
}

// May be called repeatedly, as a missing timer is simply skipped. A stopped countdown comes back
// only when RefreshShow finds the mission underway.
void BountyListMissionItemCtrl::StopCountDown() {
    if (!timerCtrl) return;
    timerCtrl->Destroy();
    timerCtrl.reset();
}

void BountyListMissionItemCtrl::OnDisable() { StopCountDown(); }
void BountyListMissionItemCtrl::OnDestroy() { StopCountDown(); }

// ---------------------------------------------------------------- board

void BountyListView::RegisterMembers(eng::rt::ClassBuilder<BountyListView>& c) {
    c.static_field("Command", &BountyListView::Command);
}

std::weak_ptr<BountyListView> BountyListView::weakSelf() {
    // Needs a board already owned by a shared pointer; shared_from_this throws otherwise, so this
    // can't be used in a constructor.
    return std::static_pointer_cast<BountyListView>(shared_from_this());
}

void BountyListView::OnShown() {
    if (!gameObject) return;
    // Set before the list is requested, since the reply is dropped when this flag is off.
    showing = true;
    wrapper = UIWrapper::UIWrapper_BountyListScene::CreateWrapper(&gameObject->transform());
    if (!wrapper) return;
    std::weak_ptr<BountyListView> weak = weakSelf();
    if (wrapper->Btn_RefreshBtn)
        wrapper->Btn_RefreshBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickRefreshBtn(false);
        });
    BoardText(wrapper->Text_NoMissionTips, LANG(281));
    if (auto* styled = Styled(wrapper->Btn_RefreshBtn)) styled->set_ButtonTextStr(LANG(282));
    posArray.clear();
    for (int i = 0; i < kPlaces; ++i) {
        eng::Transform* anchor =
            wrapper->GO_MapImg ? wrapper->GO_MapImg->transform().find("MissionPoint" + std::to_string(i + 1)) : nullptr;
        if (!anchor) eng::log::error("bounty board: no MissionPoint" + std::to_string(i + 1));
        // A missing anchor still takes a slot, as null, so that the index in posArray keeps
        // matching the mission's PosIndex: index 0 is MissionPoint1, index 4 is MissionPoint5.
        posArray.emplace_back(anchor ? &anchor->owner() : nullptr);
    }
    if (auto heads = HeadManager::Instance()) {
        heads->ShowHeadFrameCommon(nullptr);
        heads->ShowSceneTitle(std::string(Command));
    }
    // Both empty-board hints start hidden; whether they are needed isn't known until the list has
    // arrived.
    UIUtils::SetShown(wrapper->RawImage_MissionListEmptyTipsMask, false);
    UIUtils::SetShown(wrapper->GO_NoMissionTipsContent, false);
    ShowMissionList();
}

// Turns a position from the server into an anchor. Negative, too large and unfilled positions all
// give null, so callers have one case to handle.
eng::Transform* BountyListView::Place(int index) const {
    if (index < 0 || index >= static_cast<int>(posArray.size()) || !posArray[static_cast<size_t>(index)]) return nullptr;
    return &posArray[static_cast<size_t>(index)]->transform();
}

void BountyListView::ShowMissionList() {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<BountyListView> weak = weakSelf();
    rpc->RpcWait(
        kGetCmd, eng::Json::object(),
        [weak](const eng::Json& reply) {
            // The view may still exist after OnHide, so a live pointer isn't enough: showing must
            // be on as well, or a late reply would fill a closed board. Fill relies on the wrapper
            // test made here.
            if (auto self = weak.lock(); self && !IsNone(self) && self->wrapper && self->showing) self->Fill(reply);
        },
        [](const std::string& error) { eng::log::error(std::string(kGetCmd) + ": " + error); });
}

void BountyListView::Fill(const eng::Json& reply) {
    auto& w = *wrapper;
    // A record that can't be parsed leaves the earlier level in place instead of clearing it.
    if (auto level = BountyListData::Parse(LogicUtils::TryGetObject(reply, "playerBountyListData"))) {
        curLvBountyListData = level;
    }
    std::weak_ptr<BountyListView> weak = weakSelf();
    if (w.Btn_RuleBtn) {
        // Fill may run more than once on the same buttons, so old listeners are removed first;
        // otherwise one click would open several dialogs.
        w.Btn_RuleBtn->on_click.remove_all_listeners();
        w.Btn_RuleBtn->on_click.add_listener([weak] {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->curLvBountyListData) return;
            if (auto rule = CommonRuleDialog::Show()) rule->Init(LANG(283), self->curLvBountyListData->RuleStr());
        });
    }
    if (auto* badge = w.Image_BountyListLvImg ? w.Image_BountyListLvImg->owner().get<eng::Button>() : nullptr) {
        badge->on_click.remove_all_listeners();
        badge->on_click.add_listener([weak] {
            auto self = weak.lock();
            if (self && !IsNone(self) && self->curLvBountyListData)
                BountyListLevelDetailDialogCtrl::Show(self->curLvBountyListData);
        });
    }
    // Every place is cleared, so no earlier item stays registered.
    missionItemCtrlDic.clear();
    for (int i = 0; i < kPlaces; ++i)
        if (eng::Transform* anchor = Place(i)) LogicUtils::ClearAllOldContents(*anchor);
    const eng::Json list = LogicUtils::TryGetListObject(reply, "playerBountyListMissionList");
    // Missions, level and countdown are set up only with a level record. Without one the places
    // stay empty, and the empty-board check at the end still runs.
    if (curLvBountyListData) {
        auto self = std::static_pointer_cast<BountyListView>(shared_from_this());
        for (const eng::Json& record : list) {
            auto mission = BountyListMissionData::Parse(record);
            if (!mission) continue;
            eng::Transform* anchor = Place(mission->PosIndex());
            if (!anchor) {
                eng::log::error("bounty mission " + mission->MgId() + " has no place " + std::to_string(mission->PosIndex()));
                continue;
            }
            LogicUtils::ClearAllOldContents(*anchor, true);
            if (auto item = BountyListMissionItemCtrl::Show(anchor, mission, self)) Register(mission->MgId(), item);
        }
        ShowLevel();
        StartResetCountDown();
    }
    ShowNoMissionTipsMask();
}

// Shows two separate counts: progress towards the next level, for example 3 of 10 as "3/10" with
// the bar filled from the same pair, and the missions completed today against the day's maximum.
void BountyListView::ShowLevel() {
    if (!wrapper || !curLvBountyListData) return;
    auto& w = *wrapper;
    BountyListData& level = *curLvBountyListData;
    const int done = level.RequestedCompletedMissionNum();
    BoardText(w.Text_LvSlider, std::to_string(done) + "/" + std::to_string(level.UpgradeMissionNum()));
    if (w.Image_LvFiller) w.Image_LvFiller->set_fill_amount(bounty_list::FillOf(done, level.UpgradeMissionNum()));
    if (w.Image_BountyListLvImg) ZRResourcesHelper::LoadSpriteToImage(w.Image_BountyListLvImg.get(), "CommonAtlas", level.LvImg());
    BoardText(w.Text_MissionNum, LANG(284) + std::to_string(level.TodayCompleteMissionNum()) + "/" +
                                   std::to_string(level.MaxMissionNum()));
}

void BountyListView::StartResetCountDown() {
    // Stopping first keeps a single reset timer alive, even when this is called again after a
    // refresh.
    StopResetCountDown();
    if (!curLvBountyListData || !wrapper) return;
    resetTimer = std::make_shared<CommonTimerCtrl>(curLvBountyListData->ResetTime(), this);
    // Written at once from the timer's own remaining time, so the text doesn't wait for the first
    // tick.
    BoardText(wrapper->Text_ResetTime, Clock(resetTimer->RemainTime()) + LANG(285));
    std::weak_ptr<BountyListView> weak = weakSelf();
    resetTimer->CountDownEverySec = [weak](int seconds) {
        if (auto self = weak.lock(); self && !IsNone(self) && self->wrapper)
            BoardText(self->wrapper->Text_ResetTime, Clock(seconds) + LANG(285));
    };
    // The end of the countdown takes the reset path of the refresh, which asks for no
    // confirmation.
    resetTimer->TimeUp = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickRefreshBtn(true);
    };
}

void BountyListView::StopResetCountDown() {
    if (!resetTimer) return;
    resetTimer->Destroy();
    resetTimer.reset();
}

// Serves two cases. A reset when the countdown ends goes straight to the server; a refresh by the
// player must pass the daily limits and confirm a price first.
void BountyListView::OnClickRefreshBtn(bool isResetTime) {
    RpcClient* rpc = RpcClient::inst();
    if (!wrapper || !rpc) return;
    std::weak_ptr<BountyListView> weak = weakSelf();
    if (isResetTime) {
        Enable(wrapper->Btn_RefreshBtn, true);
        rpc->RpcWait(
            kRefreshCmd, {{"isResetTime", true}},
            [weak](const eng::Json& reply) {
                auto self = weak.lock();
                if (!self || IsNone(self)) return;
                // The old timer belongs to the period that has just ended. It is stopped before
                // the new data is taken over and started again afterwards, because the start reads
                // ResetTime from the level record.
                self->StopResetCountDown();
                self->RefreshMissionList(reply.contains("newMissionList") ? reply["newMissionList"] : eng::Json());
                if (auto level = BountyListData::Parse(LogicUtils::TryGetObject(reply, "newBountyListData")))
                    self->curLvBountyListData = level;
                self->StartResetCountDown();
            },
            [](const std::string& error) {
                eng::log::error(std::string(kRefreshCmd) + ": " + error);
                AlertManager::ShowMini(LANG(286));
            });
        return;
    }
    if (!curLvBountyListData) {
        eng::log::warning("bounty refresh: the board has no level record");
        return;
    }
    const BountyListData& level = *curLvBountyListData;
    if (level.TodayCompleteMissionNum() >= level.MaxMissionNum()) {
        AlertManager::ShowMini(LANG(287));
        return;
    }
    // Refuses when the missions already taken would use up the rest of the day. With a maximum of
    // 10, 7 completed today and 3 items on the board underway or awaiting collection, 10 - 7
    // equals 3, so newly drawn missions could not be taken.
    if (level.MaxMissionNum() - level.TodayCompleteMissionNum() == ItemsNotUnreceived()) {
        AlertManager::ShowMini(LANG(288));
        return;
    }
    std::string price;
    for (const auto& award : level.RefreshCost()) {
        if (!award) continue;
        // The comma depends on text already written, not on the position, so a skipped null entry
        // leaves no stray comma.
        if (!price.empty()) price += ",";
        price += std::to_string(award->Count) + LANG(135) + award->ResName.value_or("");
    }
    AlertManager::ShowModal(CompositeFormat::FillPlaceholders(LANG(289), {price}), [weak] {
        // The client is fetched anew on confirmation, as any time may pass while the dialog is
        // open.
        RpcClient* rpc = RpcClient::inst();
        if (!rpc) return;
        rpc->RpcWait(
            kRefreshCmd, {{"isResetTime", false}},
            [weak](const eng::Json& reply) {
                auto self = weak.lock();
                if (!self || IsNone(self)) return;
                // A reply with resLack means the cost couldn't be met: the player is told, and
                // both the board and the resources stay as they were.
                if (reply.is_object() && reply.contains("resLack")) {
                    AlertManager::ShowMini(LANG(163));
                    return;
                }
                ResourceSystem::DeserializeResourceByNetRst(LogicUtils::TryGetObject(reply, "subRes"), false);
                self->RefreshMissionList(reply.contains("newMissionList") ? reply["newMissionList"] : eng::Json());
            },
            [](const std::string& error) { eng::log::error(std::string(kRefreshCmd) + ": " + error); });
    });
}

int BountyListView::ItemsNotUnreceived() const {
    int n = 0;
    // Counts items in any state other than Unreceived, so completed missions waiting for
    // collection count too. Items without data are left out.
    for (const auto& [id, item] : missionItemCtrlDic)
        if (item && item->CurMissionData() && item->CurMissionData()->MissionState() != BountyListMissionState::Unreceived)
            ++n;
    return n;
}

std::shared_ptr<BountyListMissionItemCtrl> BountyListView::Find(const std::string& mgId) const {
    // A linear search, since the registry is a sequence of pairs and not a map; null means the id
    // isn't on the board.
    for (const auto& [id, item] : missionItemCtrlDic)
        if (id == mgId) return item;
    return nullptr;
}

void BountyListView::Register(const std::string& mgId, std::shared_ptr<BountyListMissionItemCtrl> item) {
    // Keeps ids unique: a known id gets the new item in its old slot, and only an unknown one is
    // appended.
    for (auto& entry : missionItemCtrlDic)
        if (entry.first == mgId) {
            entry.second = std::move(item);
            return;
        }
    missionItemCtrlDic.emplace_back(mgId, std::move(item));
}

// Drops only the entry; the scene object stays, and the caller decides whether to destroy it or
// let it animate. An unknown id changes nothing.
void BountyListView::Unregister(const std::string& mgId) {
    missionItemCtrlDic.erase(std::remove_if(missionItemCtrlDic.begin(), missionItemCtrlDic.end(),
                                            [&](const auto& entry) { return entry.first == mgId; }),
                             missionItemCtrlDic.end());
}

void BountyListView::RemoveMission(const std::string& mgId) {
    auto item = Find(mgId);
    if (!item) return;
    // Clears the whole place the item sits in, and does so before the entry is dropped. An id that
    // isn't registered is ignored, so a second call does no harm.
    if (eng::Transform* anchor = item->transform ? item->transform->parent() : nullptr)
        LogicUtils::ClearAllOldContents(*anchor, true);
    Unregister(mgId);
}

void BountyListView::RefreshMissionItemData(const std::shared_ptr<BountyListMissionData>& missionData) {
    auto item = missionData ? Find(missionData->MgId()) : nullptr;
    if (!item) {
        eng::log::warning(CompositeFormat::FillPlaceholders("未找到id为{0}的任务缓存", {missionData ? missionData->MgId() : ""}));
        return;
    }
    item->RefreshMissionData(missionData);
}

// Brings the board in line with the server's list without rebuilding items that stay. With A, B
// and C on the board and a list of A and D, where D has B's place, A is untouched, D replaces B
// with an animation, and C is destroyed in the final loop. A value that isn't an array leaves the
// items alone.
void BountyListView::RefreshMissionList(const eng::Json& list) {
    if (list.is_array()) {
        auto self = std::static_pointer_cast<BountyListView>(shared_from_this());
        std::set<std::string> listed;
        for (const eng::Json& record : list) {
            // The id is noted before parsing, so an item already on the board survives even if its
            // record can't be parsed this time.
            if (record.is_object()) listed.insert(LogicUtils::TryGetString(record, "_id"));
            auto mission = BountyListMissionData::Parse(record);
            if (!mission || Find(mission->MgId())) continue;
            eng::Transform* anchor = Place(mission->PosIndex());
            if (!anchor) {
                eng::log::error("bounty mission " + mission->MgId() + " has no place " + std::to_string(mission->PosIndex()));
                continue;
            }
            std::shared_ptr<BountyListMissionItemCtrl> old;
            std::string oldId;
            // Looks for the item now in this place before the new one is registered; afterwards
            // the search could find the new item itself.
            for (const auto& [id, item] : missionItemCtrlDic)
                if (item && item->CurMissionData() && item->CurMissionData()->PosIndex() == mission->PosIndex()) {
                    old = item;
                    oldId = id;
                    break;
                }
            auto fresh = BountyListMissionItemCtrl::Show(anchor, mission, self);
            if (!fresh) continue;
            // Old and new item share the anchor during the animation; the new one is placed first
            // among its children.
            if (fresh->transform) fresh->transform->set_as_first_sibling();
            Register(mission->MgId(), fresh);
            if (old) {
                // The old item leaves the registry now but lives on in the scene until its
                // animation ends. The removal loop below goes by the registry, so it doesn't
                // destroy the item halfway through.
                Unregister(oldId);
                if (fresh->gameObject) fresh->gameObject->set_active(false);
                std::weak_ptr<BountyListMissionItemCtrl> weakFresh = fresh, weakOld = old;
                // Both items are held weakly because the board may close during the animation;
                // each is checked on its own, so one can be handled without the other.
                old->ShowOpenFanAnim([weakFresh, weakOld] {
                    if (auto f = weakFresh.lock(); f && !IsNone(f) && f->gameObject) f->gameObject->set_active(true);
                    if (auto o = weakOld.lock(); o && !IsNone(o) && o->gameObject) eng::destroy(*o->gameObject);
                });
            } else {
                fresh->ShowCreateAnim();
            }
        }
        // Runs backwards because erasing shifts only the entries behind the index, which have
        // already been visited.
        for (size_t i = missionItemCtrlDic.size(); i-- > 0;) {
            // Copies the pair, so id and item remain valid while the entry is erased.
            auto [id, item] = missionItemCtrlDic[i];
            if (listed.count(id)) continue;
            if (item && item->gameObject) eng::destroy(*item->gameObject);
            missionItemCtrlDic.erase(missionItemCtrlDic.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    ShowNoMissionTipsMask();
}

void BountyListView::MissionCompelete(const eng::Json& newBountyListData, const eng::Json& list) {
    // -1 means no level record, so a first record also counts as a change of level. If the new
    // record can't be parsed, both numbers are equal and no upgrade dialog opens.
    const int oldLevel = curLvBountyListData ? curLvBountyListData->Level() : -1;
    if (auto level = BountyListData::Parse(newBountyListData)) curLvBountyListData = level;
    const int newLevel = curLvBountyListData ? curLvBountyListData->Level() : -1;
    std::weak_ptr<BountyListView> weak = weakSelf();
    std::shared_ptr<BountyListUpgradeDialogCtrl> dialog;
    if (newLevel != oldLevel) dialog = BountyListUpgradeDialogCtrl::Show(curLvBountyListData);
    if (dialog) {
        // New missions wait until the upgrade dialog closes, so their animations don't play behind
        // it. The list is captured by copy for that later moment.
        dialog->closeFinishedCb.AddListener(HotBaseDialog::Callbacks::Handler([weak, list] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->RefreshMissionList(list);
        }));
    } else {
        RefreshMissionList(list);
    }
    // The level display is updated at once, without waiting for the dialog.
    ShowLevel();
}

void BountyListView::ShowNoMissionTipsMask() {
    if (!wrapper) return;
    std::weak_ptr<BountyListView> weak = weakSelf();
    // The decision is made inside the callback, so it uses the registry and level as they are
    // then, not as they were when the effect was requested.
    EffectUtils::ShowBlurEffect(nullptr, wrapper->RawImage_MissionListEmptyTipsMask.get(), [weak] {
        auto self = weak.lock();
        if (!self || IsNone(self) || !self->wrapper) return;
        auto& w = *self->wrapper;
        if (!self->missionItemCtrlDic.empty()) {
            UIUtils::SetShown(w.RawImage_MissionListEmptyTipsMask, false);
            UIUtils::SetShown(w.GO_NoMissionTipsContent, false);
            const auto& level = self->curLvBountyListData;
            // The same two limits as in OnClickRefreshBtn, and they have to stay in step with it.
            // With a maximum of 10 and 7 completed, 2 taken missions leave the button on, while 3
            // turn it off.
            const bool open = level && level->TodayCompleteMissionNum() < level->MaxMissionNum() &&
                              level->MaxMissionNum() - level->TodayCompleteMissionNum() != self->ItemsNotUnreceived();
            Enable(w.Btn_RefreshBtn, open);
            return;
        }
        UIUtils::SetShown(w.GO_NoMissionTipsContent, true);
        Enable(w.Btn_RefreshBtn, false);
        self->ShowCatZ();
    });
}

void BountyListView::ShowCatZ() {
    if (!wrapper) return;
    // The empty board may be shown repeatedly, so the running loop is killed before a new one
    // takes its place.
    if (tweenerSequence) tweenerSequence->kill();
    auto& w = *wrapper;
    const eng::Ref<eng::Image>* marks[] = {&w.Image_Z1, &w.Image_Z2, &w.Image_Z3, &w.Image_Z4};
    tweenerSequence = eng::tween::sequence();
    // Fades of zero length hide the marks at the start of each round. They then appear one after
    // another, a second each, and stay for one more second: five seconds per round when all four
    // exist.
    for (const auto* mark : marks)
        if (*mark) tweenerSequence->append(eng::tween::fade(**mark, 0, 0));
    for (const auto* mark : marks)
        if (*mark) tweenerSequence->append(eng::tween::fade(**mark, 1, 1));
    tweenerSequence->append_interval(1);
    tweenerSequence->set_loops(-1);
    if (gameObject) tweenerSequence->set_target(*gameObject);
}

std::vector<std::shared_ptr<CardHeroModel>> BountyListView::AllSendedCards() const {
    std::vector<std::shared_ptr<CardHeroModel>> cards;
    for (const auto& [id, item] : missionItemCtrlDic) {
        const auto& m = item ? item->CurMissionData() : nullptr;
        // Only missions underway hold their cards; those of a completed mission are no longer
        // reported, even before its award is collected.
        if (!m || m->MissionState() != BountyListMissionState::Underway) continue;
        for (const auto& card : m->SendedCardList())
            if (card) cards.push_back(card);
    }
    return cards;
}

void BountyListView::OnHide() {
    // From here on a late reply to ShowMissionList is ignored.
    showing = false;
    // Releases the board's hold on the items; after this Find, AllSendedCards and the refresh
    // limits see an empty board.
    missionItemCtrlDic.clear();
    RedDotManager::bountyList().Check();
    StopResetCountDown();
    if (tweenerSequence) {
        tweenerSequence->kill();
        tweenerSequence.reset();
    }
}
