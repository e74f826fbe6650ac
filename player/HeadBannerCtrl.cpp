/*
 * Runs the bar at the top of the screen: the player head, the title row, the activity strip, the
 * resource counters and the effects shown when resources change. Callers reach the enabled bar
 * through inst() and choose a mode; the strip and the counters are built on first show and kept in
 * optionals, where an empty optional means not loaded yet. OnRelogon empties them, so the next
 * show loads afresh. Server answers, tweens and timers can outlive the bar, so their callbacks
 * look it up again before touching it.
 */
#include "player/HeadBannerCtrl.h"

#include <algorithm>
#include <cmath>

#include "app/state/HotAppState.h"
#include "data/ZRClientLanguage.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "data/ZRSqlite.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/text_tween.h"
#include "engine/ui/canvas.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "framework/ZRTimer.h"
#include "net/RpcClient.h"
#include "player/AdvPlayerActionPointController.h"
#include "player/AdvPlayerData.h"
#include "player/AwardData.h"
#include "player/HeadManager.h"
#include "player/HomeActivityBtn.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"
#include "player/PlayerModule.h"
#include "player/ResSimpleItem.h"
#include "player/ResourceModule.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamInvitationsCtrl.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// A null reference is passed over, so a part that the prefab lacks needs no test at the call. A
// scene object is switched itself; for a component, the object that owns it is switched.
template <class C>
void SetShown(const eng::Ref<C>& c, bool shown) {
    if constexpr (std::is_same_v<C, eng::SceneObject>) {
        if (c) c->set_active(shown);
    } else {
        if (c) c->owner().set_active(shown);
    }
}

// Holds a handle that must be locked and tested with IsNone on use, as inst() does. The bar
// enabled last is the one it names.
Hot<HeadBannerCtrl>& Instance() {
    struct Tag;
    return eng::reset_static<Hot<HeadBannerCtrl>, Tag>();
}

// Without a model the answer is empty, which matches none of the view names it is compared with
// here.
std::string CurrentCmd() {
    auto model = UIRoot::model();
    return model ? model->cmd : std::string();
}

// The text form of a value; "" for none.
std::string TextOf(const eng::Json& map, const char* key) {
    if (!map.is_object() || !map.contains(key) || map[key].is_null()) return {};
    return ZRJson::ToText(map[key]);
}
// Text that the parser rejects counts as false, so a malformed flag from the server hides a red
// dot and does not break off the loop that builds the buttons.
bool BoolOf(const std::string& text) {
    try {
        return eng::cs::parse_bool(text);
    } catch (const eng::Exception&) {
        return false;
    }
}

void SetHeight(eng::LayoutRect& rect, float h) {
    rect.set_size_with_current_anchors(eng::LayoutRect::Axis::Vertical, h);
}
void SetWidth(eng::LayoutRect& rect, float w) {
    rect.set_size_with_current_anchors(eng::LayoutRect::Axis::Horizontal, w);
}

}  // namespace

// ---------------------------------------------------------------- HeadBannerResMiniCtrl

void HeadBannerResMiniCtrl::RegisterMembers(eng::rt::ClassBuilder<HeadBannerResMiniCtrl>& c) {
    c.field("imgResIcon", &HeadBannerResMiniCtrl::imgResIcon);
    c.field("txtCurNum", &HeadBannerResMiniCtrl::txtCurNum);
}

std::shared_ptr<HeadBannerResMiniCtrl> HeadBannerResMiniCtrl::Show(eng::Transform* parent, HeadBannerResMiniData data,
                                                                   std::function<void()> buttonCallBack) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, PATH);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::RequireHotComponent<HeadBannerResMiniCtrl>(*go);
    ctrl->data = std::move(data);
    ZRResourcesHelper::LoadSpriteToImage(ctrl->imgResIcon.get(), "CommonAtlas", ctrl->data.resIconName);
    if (ctrl->txtCurNum) ctrl->txtCurNum->set_text(LogicUtils::ConvertResNumToString(ctrl->data.curNum));
    if (auto* button = go->get<eng::Button>()) {
        // Cleared first, so that a listener the prefab may bring does not fire beside this one. An
        // empty callback is accepted and makes the tap do nothing.
        button->on_click.remove_all_listeners();
        button->on_click.add_listener([buttonCallBack] {
            if (buttonCallBack) buttonCallBack();
        });
    }
    return ctrl;
}

void HeadBannerResMiniCtrl::SetCurNum(int64_t num) {
    // Keyed on the number held before this update, so the first update after
    // the counter is built never animates.
    const bool animate = lastShowCurNum != -1 && lastShowCurNum != data.curNum;
    lastShowCurNum = data.curNum;
    if (animate && imgResIcon) {
        eng::Transform& icon = imgResIcon->owner().transform();
        const float half = resChangeTime * 0.5f;
        eng::Ref<eng::Transform> iconRef(&icon);
        // The icon grows to 1.2 in the first half of the time and shrinks back in the second. The
        // reference is tested again in between because the counter may be destroyed while the
        // first tween runs.
        eng::tween::scale(icon, {1.2f, 1.2f, 1.2f}, half)->on_complete([iconRef, half] {
            if (iconRef) eng::tween::scale(*iconRef.get(), {1, 1, 1}, half);
        });
    }
    // Stored only after lastShowCurNum has taken the old number, and before the label test, so the
    // held number stays right even for a counter without a label.
    data.curNum = num;
    if (!txtCurNum) return;
    const std::string text = LogicUtils::ConvertResNumToString(num);
    if (animate)
        eng::tween::text(*txtCurNum.get(), text, resChangeTime, true, eng::tween::ScrambleMode::Numerals);
    else
        txtCurNum->set_text(text);
}

// ---------------------------------------------------------------- HeadBannerCtrl

void HeadBannerCtrl::RegisterMembers(eng::rt::ClassBuilder<HeadBannerCtrl>& c) {
    // The click handlers are registered by name and get no listener in this code.
    // OnClickHideOthers is absent because UpdatePlayerInfoUI adds its listener directly.
    c.field("CommonContainer", &HeadBannerCtrl::CommonContainer);
    c.field("TeamInvitationContainerGo", &HeadBannerCtrl::TeamInvitationContainerGo);
    c.field("goReturn", &HeadBannerCtrl::goReturn);
    c.field("BtnRule", &HeadBannerCtrl::BtnRule);
    c.field("goTitleContent", &HeadBannerCtrl::goTitleContent);
    c.field("FunctionUnlockTipsContainer", &HeadBannerCtrl::FunctionUnlockTipsContainer);
    c.field("labelTitle", &HeadBannerCtrl::labelTitle);
    c.field("TitleBg", &HeadBannerCtrl::TitleBg);
    c.field("TitleBgDefaultWidth", &HeadBannerCtrl::TitleBgDefaultWidth);
    c.field("PlayerHeadGo", &HeadBannerCtrl::PlayerHeadGo);
    c.field("goResMiniContent", &HeadBannerCtrl::goResMiniContent);
    c.field("goResMiniLayout", &HeadBannerCtrl::goResMiniLayout);
    c.field("goResMiniLayoutRect", &HeadBannerCtrl::goResMiniLayoutRect);
    c.field("goResMiniLayoutBG", &HeadBannerCtrl::goResMiniLayoutBG);
    c.field("goResMiniBtn", &HeadBannerCtrl::goResMiniBtn);
    c.field("goResMiniDirectBg", &HeadBannerCtrl::goResMiniDirectBg);
    c.field("ShowAnimation", &HeadBannerCtrl::ShowAnimation);
    c.field("HideOthersBtn", &HeadBannerCtrl::HideOthersBtn);
    c.field("_isBackToMainScene", &HeadBannerCtrl::_isBackToMainScene);
    c.field("goActMiniBtn", &HeadBannerCtrl::goActMiniBtn);
    c.field("goActMiniLayoutRect", &HeadBannerCtrl::goActMiniLayoutRect);
    c.field("topActGropu", &HeadBannerCtrl::topActGropu);
    c.field("rightActGroup", &HeadBannerCtrl::rightActGroup);
    c.method("OnClickReturn", &HeadBannerCtrl::OnClickReturn);
    c.method("OnClickShowDetail", &HeadBannerCtrl::OnClickShowDetail);
    c.method("OnClickActMiniBtn", &HeadBannerCtrl::OnClickActMiniBtn);
    c.method("OnClickResMiniBtn", &HeadBannerCtrl::OnClickResMiniBtn);
    c.method("OnClickCreateTeam", &HeadBannerCtrl::OnClickCreateTeam);
}

// The views in which RefreshTeamMemberList may open the player head; in other views it returns
// without a change.
HeadBannerCtrl::HeadBannerCtrl() : ShowPlayerHeadViewCmdList{"MainCity", "Adventure", "Expedition"} {}

// Null when no bar was enabled yet or the last one is gone. A bar that is only disabled is still
// returned, since OnDisable does not clear the handle.
std::shared_ptr<HeadBannerCtrl> HeadBannerCtrl::inst() {
    auto bar = Instance().lock();
    return IsNone(bar) ? nullptr : bar;
}

// Pairs of resource type and id. ShowResMiniHeadBanner walks them in this order, so it is also the
// order in which the counters are added to the grid.
const std::vector<std::vector<int>>& HeadBannerCtrl::ResMiniPairs() {
    static const std::vector<std::vector<int>> pairs{{5, 2}, {5, 3}, {5, 1}, {9, 201}, {5, 109}, {5, 9}};
    return pairs;
}
// The rows that initRes pushes to the counters. It is not the same set as ResMiniPairs: an id
// without a counter, such as 4 or 14, is looked up and passed over.
const std::vector<std::vector<int>>& HeadBannerCtrl::InitResPairs() {
    static const std::vector<std::vector<int>> pairs{{5, 1},  {5, 2},  {5, 3},  {5, 4},
                                                     {5, 14}, {5, 15}, {5, 13}, {9, 201}};
    return pairs;
}
// The part of the effect's file name that depends on the resource id. An id missing here has no
// fly effect, and FlyEffectPath then answers with an empty path.
const std::map<int, std::string>& HeadBannerCtrl::dicResAnimFlyName() {
    static const std::map<int, std::string> codes{{1, "yb"}, {2, "jb"}, {3, "mt"}, {5, "xd"}};
    return codes;
}

void HeadBannerCtrl::OnEnable() {
    Instance() = Hot<HeadBannerCtrl>(std::static_pointer_cast<HeadBannerCtrl>(shared_from_this()));
    AdvPlayerActionPointController::RefreshActionPointEvent().AddListener(
        ENG_METHOD(this, HeadBannerCtrl::RefreshActionPoint));
    // Replaces the callbacks of an earlier bar; they stay set while hidden.
    std::weak_ptr<HeadBannerCtrl> weak = std::static_pointer_cast<HeadBannerCtrl>(shared_from_this());
    TeamNewsManagerCtrl& news = TeamNewsManagerCtrl::GetInstance();
    news.CallMainCityIntiteAlert = [weak](std::shared_ptr<TeamInvitationData> data) {
        if (auto self = weak.lock(); self && !IsNone(self)) self->OnNewTeamMessage(std::move(data));
    };
    news.CallMainCityClearAlertMsg = [weak] {
        if (auto self = weak.lock(); self && !IsNone(self)) self->ClearTeamNewsAlertMsg();
    };
    PlayerHooks::inst().listenFunctionUnlocks(ENG_METHOD(this, HeadBannerCtrl::RefreshFunctionUnlockTips), true);
}

// Takes back the two subscriptions of OnEnable, so that a bar switched off and on again is not
// subscribed twice. A listener added there needs its counterpart here.
void HeadBannerCtrl::OnDisable() {
    AdvPlayerActionPointController::RefreshActionPointEvent().RemoveListener(
        ENG_METHOD(this, HeadBannerCtrl::RefreshActionPoint));
    PlayerHooks::inst().listenFunctionUnlocks(ENG_METHOD(this, HeadBannerCtrl::RefreshFunctionUnlockTips), false);
}

void HeadBannerCtrl::RefreshFunctionUnlockTips() {
    PlayerHooks::inst().showFunctionUnlockTips(FunctionUnlockTipsContainer ? &FunctionUnlockTipsContainer->transform()
                                                                           : nullptr);
}

// ---------------------------------------------------------------- modes

void HeadBannerCtrl::ReplayShowAnimation() {
    // Switching the object off and on again makes the animation start from the beginning even if
    // it is already shown.
    if (!ShowAnimation) return;
    eng::SceneObject& go = ShowAnimation->owner();
    go.set_active(false);
    go.set_active(true);
}

// The counterpart of ShowCommonHeadBanner: the player head is opened and the title row hidden.
void HeadBannerCtrl::ShowMainHeadBanner() {
    ReplayShowAnimation();
    OpenPlayerHead();
    SetShown(CommonContainer, false);
}

// Leaves the player head as it is, so a caller that wants only the title row also has to call
// ClosePlayerHead. The rule callback is replaced on each call, and an empty one hides the rule
// button, so a former view's rule cannot be opened from here.
void HeadBannerCtrl::ShowCommonHeadBanner(std::function<void()> clickRule) {
    _clickRule = std::move(clickRule);
    ReplayShowAnimation();
    SetShown(CommonContainer, true);
    SetShown(BtnRule, static_cast<bool>(_clickRule));
    // Without its own sorting the return button is drawn in the order of the canvas above it.
    if (goReturn)
        if (auto* canvas = goReturn->get<eng::Canvas>()) canvas->override_sorting = false;
    PlayerHooks::inst().showGuidance("HeadBanner");
}

// Every call outside the iOS verification mode also expands the activity strip, because
// OpenActMiniContent ends in ShowActMiniAllContent. RefreshTeamMemberList comes through here too,
// so a strip the player had folded opens again on such a refresh.
void HeadBannerCtrl::OpenPlayerHead() {
    if (HotAppState::IsIOSVerify())
        CloseActMiniContent();
    else
        OpenActMiniContent();
    SetShown(PlayerHeadGo, true);
    SetShown(FunctionUnlockTipsContainer, true);
    SetShown(HideOthersBtn, PlayerHooks::inst().syncsOtherPlayers());
    RefreshFunctionUnlockTips();
}

void HeadBannerCtrl::ClosePlayerHead() {
    CloseActMiniContent();
    SetShown(PlayerHeadGo, false);
    SetShown(FunctionUnlockTipsContainer, false);
    SetShown(HideOthersBtn, false);
}

// The move is relative: 100 up when the bar counts as shown, 100 down when not. The flag must
// therefore flip with each move and stay untouched when the container is inactive, or the two
// moves would no longer cancel out.
void HeadBannerCtrl::ToggleCommonBar() {
    if (!CommonContainer || !CommonContainer->active_self()) return;
    eng::Transform& t = CommonContainer->transform();
    eng::Vec3 to = t.local_position();
    to.y += commonBarIsShow ? 100.f : -100.f;
    eng::tween::move_local(t, to, 0.5f);
    commonBarIsShow = !commonBarIsShow;
}

// ---------------------------------------------------------------- player

void HeadBannerCtrl::LoadHideOthersImage() {
    if (!HideOthersBtn) return;
    eng::SceneObject& go = HideOthersBtn->owner();
    eng::Image* image = go.get<eng::Image>();
    // The picture may sit on the button itself or on one of its children; the button's own image
    // goes first.
    if (!image) image = go.get_in_children<eng::Image>();
    ZRResourcesHelper::LoadSpriteToImage(image, "CommonAtlas",
                                         PlayerHooks::inst().othersHidden() ? "btn_pb" : "btn_bpb");
}

void HeadBannerCtrl::UpdatePlayerInfoUI() {
    Player& local = Player::LocalPlayer();
    std::shared_ptr<PlayerHeadCtrl> head = selfCtrl.lock();
    // The head is built once and then only refreshed. When the handle no longer leads to a live
    // head, the container is cleared first, so that PlayerHeadTransform, which takes the first
    // child, finds the new one.
    if (IsNone(head) && PlayerHeadGo) {
        LogicUtils::ClearAllOldContents(PlayerHeadGo->transform());
        head = PlayerHeadCtrl::Show(&PlayerHeadGo->transform(), local.PlayerID(), local.FaceID(), 0, true, true);
        selfCtrl = head;
    }
    SetShown(HideOthersBtn, PlayerHooks::inst().syncsOtherPlayers());
    LoadHideOthersImage();
    if (HideOthersBtn) {
        // This method runs on each refresh, so the old listener has to go first. Two listeners
        // would hide the other players and bring them back in a single tap.
        HideOthersBtn->on_click.remove_all_listeners();
        std::weak_ptr<HeadBannerCtrl> weak = std::static_pointer_cast<HeadBannerCtrl>(shared_from_this());
        HideOthersBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickHideOthers();
        });
    }
    if (IsNone(head)) return;
    head->SetOclickHeadAction({});
    head->RefreshPlayerFaceIcon(local.FaceID());
    head->RefreshFrameIcon(local.FrameID());
    head->RefreshPlayerLvExp(local.Level(), PlayerExpFraction());
    head->RefreshPlayerName(local.PlayerNickname());
    head->RefreshTeamInfo();
}

void HeadBannerCtrl::OnClickHideOthers() {
    // The effect on the button is switched off by the first tap, even where other players are not
    // synchronised and the rest of the method does nothing.
    if (gameObject)
        if (eng::Transform* pointer = gameObject->transform().find("HideOthersBtn/ef_ui_yindtx");
            pointer && pointer->owner().active_self())
            pointer->owner().set_active(false);
    PlayerHooks& hooks = PlayerHooks::inst();
    if (!hooks.syncsOtherPlayers()) return;
    if (hooks.othersHidden())
        hooks.recoverOthers();
    else
        hooks.hideOthers();
    LoadHideOthersImage();
}

// The resource row 5,4 holds the experience over all levels, so the sum of the lower levels is
// taken off before dividing by the need of the current one. With needs of 100, 200 and 300 for
// levels 1 to 3, a level 3 player with 350 has a base of 300 and gets 50 / 300, about 0.17.
float HeadBannerCtrl::PlayerExpFraction() {
    auto resources = Modules::Get<ResourceModule>();
    auto players = Modules::Get<PlayerModule>();
    const int level = Player::LocalPlayer().Level();
    const auto row = resources->Find([](const ResourceModel& r) { return r.r_type == 5 && r.r_id == 4; });
    const double exp = row ? static_cast<double>(row->r_num) : 0;
    // The level column's affinity is not known: compare it as a number.
    int64_t base = 0;
    // For the lowest level no row matches, and SUM over no rows is NULL in SQL rather than 0,
    // hence the fallback when the text does not parse as a number.
    if (auto total = ZRSqlite::inst().SqlQueryOne(
            "select SUM(next_exp) total from t_player_level where id != '' and CAST(player_level AS INTEGER) < ?",
            {level}))
        try {
            base = eng::cs::parse_int64((*total)["total"]);
        } catch (const eng::Exception&) {
            base = 0;  // no lower level
        }
    double need = 0;
    if (auto model = players->GetModel())
        if (auto levelRow = players->cache__t_player_level()->Get(std::to_string(model->player_level)))
            need = levelRow->next_exp;
    // Also guards the division below: a missing model, a missing row and a need of zero all end
    // here.
    if (need <= 0) {
        eng::log::warning("The level arithmetic assumes every level has a t_player_level row with a positive next_exp; "
                          "level " + std::to_string(level) + " has none, so its bar shows full");
        return 1.f;
    }
    return static_cast<float>((exp - static_cast<double>(base)) / need);
}

// Without a command the current view decides. The local head is refreshed first because the
// teammate's head is placed in a container that belongs to it.
void HeadBannerCtrl::RefreshTeamMemberList(const std::optional<std::string>& cmd) {
    const std::string view = cmd ? *cmd : CurrentCmd();
    if (std::find(ShowPlayerHeadViewCmdList.begin(), ShowPlayerHeadViewCmdList.end(), view) ==
        ShowPlayerHeadViewCmdList.end())
        return;
    OpenPlayerHead();
    UpdatePlayerInfoUI();
    auto self = selfCtrl.lock();
    if (!self) return;
    self->RefreshTeamInfo();
    if (!self->TeammateHeadContainer) return;
    eng::Transform& mates = self->TeammateHeadContainer->transform();
    // Runs from the last child to the first, so the remaining indexes stay valid even if a child
    // leaves the list as soon as it is destroyed. The old heads go before the team test, so
    // leaving a team clears the teammate as well.
    for (int i = mates.child_count() - 1; i >= 0; --i) eng::destroy(mates.child(i).owner());
    TeamManager& teams = TeamManager::Instance();
    if (!teams.IsInTeam()) return;
    const std::shared_ptr<AdvPlayerData> other = teams.CurrenTeamCtrl()->GetOtherOnePlayerInTeam();
    if (!other) return;
    auto mate = PlayerHeadCtrl::Show(&mates, other->Pid, other->FaceId(), other->FrameId, false, true);
    if (!mate) return;
    mate->RefreshPlayerName(other->Nickname);
    mate->RefreshTeamInfo();
}

// ---------------------------------------------------------------- team invitations

void HeadBannerCtrl::OnNewTeamMessage(std::shared_ptr<TeamInvitationData> data) {
    // An invitation that arrives during a battle is dropped and not kept for later.
    if (UIUtils::IsBattleScene()) return;
    eng::Transform* parent = TeamInvitationContainerGo ? &TeamInvitationContainerGo->transform() : nullptr;
    auto alert = TeamInvitationsCtrl::Show(parent, std::move(data), nullptr);
    if (!alert) return;
    alert->StartIEnumerator();
    AlertMsg.push_back(alert);
}

// Removes the first alert of this captain, at most one per call. An alert that has already closed
// itself may still be in the list, so DestroySelf is skipped for it while the entry is erased all
// the same.
void HeadBannerCtrl::RemoveCertainTeamNewsAlert(const std::string& captainId) {
    auto it = std::find_if(AlertMsg.begin(), AlertMsg.end(), [&](const std::shared_ptr<TeamInvitationsCtrl>& a) {
        return a && a->CurInvitationData() && a->CurInvitationData()->_CaptainId == captainId;
    });
    if (it == AlertMsg.end()) return;
    if (!IsNone(*it)) (*it)->DestroySelf();
    AlertMsg.erase(it);
}

void HeadBannerCtrl::OnClickCreateTeam() {
    TeamManager::Instance().CreateNewTeam(
        [](bool created) {
            if (created) AlertManager::ShowMini(LANG(745), 1.7f);
        },
        [](const std::string& error) { eng::log::error(error); });
}

// ---------------------------------------------------------------- activity strip

void HeadBannerCtrl::OpenActMiniContent() {
    SetShown(topActGropu, true);
    SetShown(rightActGroup, true);
    SetShown(goActMiniBtn, true);
    ShowActMiniAllContent();
}

void HeadBannerCtrl::CloseActMiniContent() {
    // Folded before the groups are hidden, so the flag and the width agree with the closed state
    // and the next OpenActMiniContent unfolds from there.
    if (_isShowActMini) HideActMiniAllContent();
    SetShown(topActGropu, false);
    SetShown(rightActGroup, false);
    SetShown(goActMiniBtn, false);
}

// Tweens the strip's width and lets the button follow at each step. The setters hold a reference
// and a weak pointer because the tween may still run after the bar is gone.
void HeadBannerCtrl::AnimateActMiniWidth(float to) {
    if (goActMiniLayoutRect) {
        eng::Ref<eng::LayoutRect> rect = goActMiniLayoutRect;
        std::weak_ptr<HeadBannerCtrl> weak = std::static_pointer_cast<HeadBannerCtrl>(shared_from_this());
        eng::tween::to<float>([rect] { return rect ? rect->rect().size().x : 0.f; },
                              [rect, weak](float w) {
                                  if (!rect) return;
                                  SetWidth(*rect.get(), w);
                                  if (auto self = weak.lock(); self && !IsNone(self)) self->UpdateActMiniBtnPos();
                              },
                              to, _actMiniAniSpeed)
            ->set_target(*rect.get());
    }
    // The button is mirrored when the strip folds. The exact comparison of floats works because
    // HideActMiniAllContent passes the member itself and not a computed value.
    if (goActMiniBtn) eng::tween::scale(goActMiniBtn->transform(), {to == _hideActMiniWidth ? -1.f : 1.f, 1, 1}, 0.1f);
}

void HeadBannerCtrl::ShowActMiniAllContent() {
    _isShowActMini = true;
    // Both lists absent means that nothing was requested since the start or the last logout. The
    // width to unfold to is known only after the answer, so OnActivityInfo starts the tween in
    // that case.
    if (!topActList && !rightActList) {
        GetActivityInfo();
        return;
    }
    AnimateActMiniWidth(_showActMiniWidth);
}

void HeadBannerCtrl::HideActMiniAllContent() {
    _isShowActMini = false;
    AnimateActMiniWidth(_hideActMiniWidth);
}

// The position is counted from the stored original and not from the current one, so repeated
// tweens add up no error. With a folded width of -1 and a current width of 380 the button stands
// 381 to the left of its original place.
void HeadBannerCtrl::UpdateActMiniBtnPos() {
    if (!goActMiniBtn || !goActMiniLayoutRect) return;
    const float w = goActMiniLayoutRect->rect().size().x;
    goActMiniBtn->transform().set_local_position(_ogrignalActBtnPos - eng::Vec3{w - _hideActMiniWidth, 0, 0});
}

void HeadBannerCtrl::OnClickActMiniBtn() {
    if (_isShowActMini)
        HideActMiniAllContent();
    else
        ShowActMiniAllContent();
}

void HeadBannerCtrl::GetActivityInfo() {
    // The lists are created before the request goes out, so a further call to
    // ShowActMiniAllContent while the answer is awaited sends no second request.
    topActList.emplace();
    rightActList.emplace();
    _hideActMiniWidth = -1;
    if (goActMiniBtn) _ogrignalActBtnPos = goActMiniBtn->transform().local_position();
    ActivityBtnDic.emplace();
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<HeadBannerCtrl> weak = std::static_pointer_cast<HeadBannerCtrl>(shared_from_this());
    rpc->RpcWait(
        "main.logic_lobby.on_getActInHome", eng::Json::object(),
        [weak](const eng::Json& obj) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnActivityInfo(obj);
        },
        [](const std::string& error) { eng::log::error(error); });
}

void HeadBannerCtrl::OnActivityInfo(const eng::Json& obj) {
    // The lists may have been dropped by a logout while the answer was out.
    if (!topActList || !rightActList || !ActivityBtnDic) return;
    const eng::Json* rst = obj.is_object() && obj.contains("rst") ? &obj["rst"] : nullptr;
    if (!rst || !rst->is_array()) {
        eng::log::error("main.logic_lobby.on_getActInHome: \"rst\" is not a list");
        return;
    }
    // Entries without a position, or with one other than TOP or RIGHT, are left out and get no
    // button.
    for (const eng::Json& entry : *rst) {
        if (!entry.is_object() || !entry.contains("position")) continue;
        const std::string position = TextOf(entry, "position");
        if (position == "TOP") topActList->push_back(entry);
        else if (position == "RIGHT") rightActList->push_back(entry);
    }
    auto show = [this](eng::Transform* parent, const eng::Json& e) {
        auto text = [&e](const char* key) { return TextOf(e, key); };
        const bool dot = BoolOf(text("showDot"));
        auto btn = HomeActivityBtn::Show(parent, text("title"), text("icon"), text("actName"), dot);
        // Filed under the activity name, which is how RefreshActivityRP finds the button whose dot
        // it sets.
        if (btn) (*ActivityBtnDic)[text("actName")] = Hot<HomeActivityBtn>(btn);
    };
    for (const eng::Json& e : *topActList) show(topActGropu ? &topActGropu->owner().transform() : nullptr, e);
    for (const eng::Json& e : *rightActList) {
        show(rightActGroup ? &rightActGroup->owner().transform() : nullptr, e);
        RefreshActivityRP();
    }
    const float spacing = topActGropu ? topActGropu->spacing : 0;
    // Each top entry takes 100 plus the spacing, and 50 is added once. Three entries with a
    // spacing of 10 give 110 * 3 + 50 = 380. The right group does not count, since only the top
    // strip is folded.
    _showActMiniWidth = (spacing + 100) * static_cast<float>(topActList->size()) + 50;
    AnimateActMiniWidth(_showActMiniWidth);
}

void HeadBannerCtrl::RefreshActivityRP() {
    if (!ActivityBtnDic || !ActivityBtnDic->contains(kNoviceCarnival)) return;
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<HeadBannerCtrl> weak = std::static_pointer_cast<HeadBannerCtrl>(shared_from_this());
    // A badge refresh in the background, after each happy-days check: a wait
    // box would take the tap that falls while it is out.
    rpc->Rpc(
        "main.logic_happy.on_getRPInfo", eng::Json::object(),
        [weak](const eng::Json& obj) {
            auto self = weak.lock();
            if (!self || IsNone(self) || !self->ActivityBtnDic) return;
            // Looked up again when the answer arrives, because a logout in the meantime drops the
            // map and destroys the buttons.
            auto it = self->ActivityBtnDic->find(kNoviceCarnival);
            if (it == self->ActivityBtnDic->end()) return;
            auto btn = it->second.lock();
            if (IsNone(btn) || !btn->go_rp) return;
            btn->go_rp->set_active(BoolOf(TextOf(obj, "flag")));
        },
        [](const std::string& error) { eng::log::error(error); });
}

// ---------------------------------------------------------------- title, clicks

void HeadBannerCtrl::ShowTitle(const std::optional<std::string>& title) {
    if (!title || title->empty()) {
        SetShown(goTitleContent, false);
        return;
    }
    SetShown(goTitleContent, true);
    if (!labelTitle) return;
    // The width of a single dash is the measure for which the default background fits. Only what
    // the title needs beyond it widens the background: with 10 for the dash, 150 for the title and
    // a default of 200 the result is 340. A narrower title leaves the default.
    labelTitle->set_text("-");
    const float w0 = labelTitle->preferred_width();
    labelTitle->set_text(*title);
    if (labelTitle->font) {
        const Language lang = ZRClientLanguage::CurrentLanguage();
        const std::string name = labelTitle->font->name();
        std::string swap;
        // Only these two fonts are exchanged for each other; a label with another font keeps it,
        // as does one whose replacement fails to load. The swap has to come before the title is
        // measured, since the font changes its width.
        if (lang == Language::tw && name == "cn_PangMenZhengDao-Cu") swap = "BuildOut/Fonts/tw_Bakudai-Bold.ttf";
        if (lang == Language::cn && name == "tw_Bakudai-Bold") swap = "BuildOut/Fonts/cn_PangMenZhengDao-Cu.ttf";
        if (!swap.empty())
            if (auto font = ZRResources::Load<eng::Font>(swap)) labelTitle->font = font;
        HeadManager::nowLanguage() = lang;
    }
    const float w1 = labelTitle->preferred_width();
    if (TitleBg) SetWidth(*TitleBg.get(), TitleBgDefaultWidth + std::max(0.f, w1 - w0));
}

void HeadBannerCtrl::RefreshActionPoint(int64_t addNum) {
    if (auto counter = ResMiniCounter(5)) counter->AddCurNum(addNum);
}

void HeadBannerCtrl::OnClickReturn() {
    // The flag serves one tap. It is cleared after the jump to the main city, so the next tap is
    // an ordinary return unless the flag is set again.
    if (_isBackToMainScene) {
        UIRoot::Forward("MainCity");
        _isBackToMainScene = false;
    } else {
        UIRoot::Return();
    }
}

void HeadBannerCtrl::OnClickShowDetail() {
    if (_clickRule) _clickRule();
}

// ---------------------------------------------------------------- resource panel

int HeadBannerCtrl::ResMiniColumns() const {
    const int columns = goResMiniLayout ? goResMiniLayout->constraint_count : 1;
    if (columns > 0) return columns;
    eng::log::warning("HeadBanner: the resource grid's column count is " + std::to_string(columns) +
                      "; one column is used");
    return 1;
}

void HeadBannerCtrl::ShowResMiniHeadBanner(bool isShow) {
    if (!isShow) {
        SetShown(goResMiniContent, false);
        return;
    }
    SetShown(goResMiniContent, true);
    // The counters are built on the first show only. Later shows just fold the panel again through
    // InitResMiniShow, until OnRelogon empties the map.
    if (!dicResMini) {
        dicResMini.emplace();
        auto resources = Modules::Get<ResourceModule>();
        eng::Transform* grid = goResMiniLayout ? &goResMiniLayout->owner().transform() : nullptr;
        for (const auto& pair : ResMiniPairs()) {
            const int type = pair[0], id = pair[1];
            // Two searches in the same module, told apart by the parameter type: the first finds
            // the amount the player holds, the second the catalogue entry with the icon. A missing
            // amount counts as 0, while a missing entry costs the counter.
            auto row = resources->Find([&](const ResourceModel& r) { return r.r_type == type && r.r_id == id; });
            auto entry = resources->Find([&](const ResourceInfo& r) { return r.type == type && r.id == id; });
            auto reward = std::dynamic_pointer_cast<const RewardInfo>(entry);
            if (!reward) {
                eng::log::warning("HeadBanner: no catalogue entry of " + std::to_string(type) + "," +
                                  std::to_string(id) + "; its counter is left out");
                continue;
            }
            HeadBannerResMiniData data;
            data.resIconName = reward->image_1.value_or("");
            data.curNum = row ? row->r_num : 0;
            std::function<void()> click;
            if (type == 5 && id == 1)
                click = [] {
                    if (CurrentCmd() != "RechargeShop") UIRoot::Forward("RechargeShop");
                };
            if (auto counter = HeadBannerResMiniCtrl::Show(grid, std::move(data), std::move(click)))
                (*dicResMini)[reward->id] = Hot<HeadBannerResMiniCtrl>(counter);
        }
        const int columns = ResMiniColumns();
        const int count = static_cast<int>(dicResMini->size());
        // Rounds up, so a partly filled row gets its full height. Six counters in four columns
        // give (6 + 3) / 4 = 2 rows; with cells of 50 and a spacing of 10 the open panel is 120
        // high and the folded one 50.
        const int rows = (count + columns - 1) / columns;
        const eng::Vec2 cell = goResMiniLayout ? goResMiniLayout->cell_size : eng::Vec2{};
        const eng::Vec2 spacing = goResMiniLayout ? goResMiniLayout->spacing : eng::Vec2{};
        _showResMiniHeight = (cell.y + spacing.y) * static_cast<float>(rows);
        _hideResMiniHeight = cell.y;
        // The base for each later position of the button, so it is read before this panel's height
        // is tweened.
        if (goResMiniBtn) _ogrignalResBtnPos = goResMiniBtn->transform().local_position();
    }
    InitResMiniShow();
}

// Sets the folded state at once, without a tween, and gives the background the width of the grid.
void HeadBannerCtrl::InitResMiniShow() {
    if (goResMiniLayoutRect) {
        SetHeight(*goResMiniLayoutRect.get(), _hideResMiniHeight);
        if (goResMiniLayoutBG) {
            SetWidth(*goResMiniLayoutBG.get(), goResMiniLayoutRect->rect().size().x);
            SetHeight(*goResMiniLayoutBG.get(), _hideResMiniHeight);
        }
    }
    // The fold button is needed only if the counters fill more than one row. With six columns and
    // six counters all of them are visible when folded, and the button is hidden.
    if (dicResMini && static_cast<int>(dicResMini->size()) > ResMiniColumns()) {
        if (!_resMiniTweenSequence) _resMiniTweenSequence = std::make_shared<eng::tween::Sequence>();
        _isShowAllResMini = false;
        if (goResMiniBtn) {
            goResMiniBtn->set_active(true);
            goResMiniBtn->transform().set_local_position(_ogrignalResBtnPos);
        }
        if (goResMiniDirectBg) goResMiniDirectBg->transform().set_local_rotation(eng::quat_from_euler({0, 0, 180}));
        return;
    }
    SetShown(goResMiniBtn, false);
}

// The running sequence is killed first, so two tweens do not pull the same height in different
// directions. The grid and its background then move together: the first rect present is appended
// and the second joined to it. The flag covers a missing grid, where the background has to be the
// one appended.
void HeadBannerCtrl::AnimateResMiniHeight(float to) {
    if (_resMiniTweenSequence) _resMiniTweenSequence->kill();
    _resMiniTweenSequence = std::make_shared<eng::tween::Sequence>();
    std::weak_ptr<HeadBannerCtrl> weak = std::static_pointer_cast<HeadBannerCtrl>(shared_from_this());
    bool first = true;
    for (const eng::Ref<eng::LayoutRect>& rect : {goResMiniLayoutRect, goResMiniLayoutBG}) {
        if (!rect) continue;
        auto tween = std::make_shared<eng::tween::ValueTween<float>>(
            [rect] { return rect ? rect->rect().size().y : 0.f; },
            [rect, weak](float h) {
                if (!rect) return;
                SetHeight(*rect.get(), h);
                if (auto self = weak.lock(); self && !IsNone(self)) self->UpdateResMiniBtnPos();
            },
            to, _resMiniAniSpeed);
        if (first)
            _resMiniTweenSequence->append(tween);
        else
            _resMiniTweenSequence->join(tween);
        first = false;
    }
    eng::tween::play(_resMiniTweenSequence);
}

void HeadBannerCtrl::ShowResMiniAllContent() {
    // Remembers whether the activity strip was open, because opening the panel folds it.
    // HideResMiniAllContent reads the value to unfold the strip only if it was open before.
    _isShowActMini_onChange = _isShowActMini;
    if (_isShowActMini) HideActMiniAllContent();
    AnimateResMiniHeight(_showResMiniHeight);
    if (goResMiniDirectBg) goResMiniDirectBg->transform().set_local_rotation(eng::quat_from_euler({0, 0, 0}));
}

void HeadBannerCtrl::HideResMiniAllContent() {
    if (_isShowActMini_onChange) ShowActMiniAllContent();
    AnimateResMiniHeight(_hideResMiniHeight);
    if (goResMiniDirectBg) goResMiniDirectBg->transform().set_local_rotation(eng::quat_from_euler({0, 0, 180}));
}

// Works as UpdateActMiniBtnPos does, but downwards: at a height of 120 with a folded height of 50
// the button stands 70 below its original place.
void HeadBannerCtrl::UpdateResMiniBtnPos() {
    if (!goResMiniBtn || !goResMiniLayoutRect) return;
    const float h = goResMiniLayoutRect->rect().size().y;
    goResMiniBtn->transform().set_local_position(_ogrignalResBtnPos - eng::Vec3{0, h - _hideResMiniHeight, 0});
}

void HeadBannerCtrl::OnClickResMiniBtn() {
    if (_resMiniTweenSequence) _resMiniTweenSequence->kill();
    if (_isShowAllResMini) {
        _isShowAllResMini = false;
        HideResMiniAllContent();
    } else {
        _isShowAllResMini = true;
        ShowResMiniAllContent();
    }
}

// Follows the same rule as ToggleCommonBar: relative moves of 100 up and down, with the flag
// flipped only when a move was started.
void HeadBannerCtrl::ToggleResMiniContent() {
    if (!goResMiniContent || !goResMiniContent->active_self()) return;
    eng::Transform& t = goResMiniContent->transform();
    eng::Vec3 to = t.local_position();
    to.y += ResMiniContentIsShow ? 100.f : -100.f;
    eng::tween::move_local(t, to, 0.5f);
    ResMiniContentIsShow = !ResMiniContentIsShow;
}

void HeadBannerCtrl::UpdateHeadBannerData(const std::vector<std::vector<int>>& lstTypeId) {
    if (lstTypeId.empty()) return;
    auto resources = Modules::Get<ResourceModule>();
    for (const auto& row : resources->FindAllByList(lstTypeId)) {
        // Counters are filed under the id alone, so the type has to be tested first. A row 9,1
        // would otherwise write its amount into the counter of 5,1.
        if (!(row->r_type == 5 || (row->r_type == 9 && row->r_id == 201))) continue;
        if (auto counter = ResMiniCounter(row->r_id)) counter->SetCurNum(row->r_num);
        // Action points go to their own controller together with their maximum, whether or not a
        // counter exists for them.
        if (row->r_type == 5 && row->r_id == 5)
            AdvPlayerActionPointController::Inst()->RefreshPlayerActionPoint(row->r_num, row->r_num_max);
    }
}

void HeadBannerCtrl::initRes() { UpdateHeadBannerData(InitResPairs()); }

// Remembers which parts were visible and the place among the siblings, then leaves only the rest
// of the bar on top. Each call must be followed by RecoverRes before the next one; a second call
// in a row would store the hidden state as the one to restore.
void HeadBannerCtrl::ShowResAboveAll() {
    commonContainerActive = CommonContainer && CommonContainer->active_self();
    playerHeadActive = PlayerHeadGo && PlayerHeadGo->active_self();
    headBannerIndex = transform ? transform->sibling_index() : 0;
    SetShown(CommonContainer, false);
    SetShown(PlayerHeadGo, false);
    if (transform) transform->set_as_last_sibling();
}

void HeadBannerCtrl::RecoverRes() {
    SetShown(CommonContainer, commonContainerActive);
    SetShown(PlayerHeadGo, playerHeadActive);
    if (transform) transform->set_sibling_index(headBannerIndex);
}

// ---------------------------------------------------------------- resource animations

eng::Routine HeadBannerCtrl::FlyRoutine(std::string path, eng::Vec3 pos, bool local) {
    if (eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(transform.get(), path)) {
        if (local)
            effect->transform().set_local_position(pos);
        else
            effect->transform().set_position(pos);
        eng::destroy(*effect.get(), 2.f);
    }
    co_await eng::next_frame();
}

// An empty path means that there is no effect, and both callers then start nothing. For a COMMON
// resource with id 2 the name ends in "huoqjl_jb_zjm_01".
std::string HeadBannerCtrl::FlyEffectPath(ResourceType resType, int resId) {
    if (resType != ResourceType::COMMON) return {};
    auto it = dicResAnimFlyName().find(resId);
    if (it == dicResAnimFlyName().end()) return {};
    return "BuildOut/Art/Effect_q41/ef_ui_huoqjl_" + it->second + "_zjm_01";
}

void HeadBannerCtrl::PlayGetResAnimFly(eng::Vec3 startPos, ResourceType resType, int resId) {
    const std::string path = FlyEffectPath(resType, resId);
    if (!path.empty()) StartCoroutine(FlyRoutine(path, startPos, false));
}

void HeadBannerCtrl::PlayGetResAnimFlyInAdv(eng::Vec3 targetPos, ResourceType resType, int resId) {
    const std::string path = FlyEffectPath(resType, resId);
    if (path.empty()) return;
    // The target is a point in the world, while the effect hangs under the bar, so the point is
    // converted to local coordinates and raised by 90.
    const eng::Vec2 at = UIUtils::WorldToLocalPointInRectangle(targetPos);
    StartCoroutine(FlyRoutine(path, {at.x, at.y + 90, 0}, true));
}

void HeadBannerCtrl::RiseChangeLabel(eng::Transform& parent, ResourceType resType, int resId, int64_t num,
                                     std::optional<eng::Vec3> world, eng::Vec3 local) {
    // The item takes its content as "type,id,amount"; a type of value 5 with id 2 and a loss of 30
    // gives "5,2,-30".
    const std::string text =
        std::to_string(static_cast<int>(resType)) + "," + std::to_string(resId) + "," + std::to_string(num);
    auto item = ResSimpleItem::Show(parent, text, ResSimpleItem::MODE::FOR_UP_OR_DOWN);
    if (IsNone(item)) return;
    item->canClick = false;
    eng::Transform& t = item->gameObject->transform();
    if (world)
        t.set_position(*world);
    else
        t.set_local_position(local);
    // Read back after placing, so the rise starts at the right local point even when the position
    // was given in world coordinates. The label is destroyed at 2.1 s, just after the 2 s move
    // ends.
    eng::Vec3 to = t.local_position();
    to.y += 100;
    eng::tween::move_local(t, to, 2.f);
    eng::destroy(*item->gameObject.get(), 2.1f);
}

void HeadBannerCtrl::PlayResChangeAnim(eng::Vec3 startPos, ResourceType resType, int resId, int64_t num) {
    if (!transform) return;
    std::optional<eng::Vec3> world;
    // A zero vector stands for no start position, and the label then rises from the bar's own
    // origin.
    if (startPos != eng::Vec3{0, 0, 0}) world = startPos;
    RiseChangeLabel(*transform.get(), resType, resId, num, world, {0, 0, 0});
}

void HeadBannerCtrl::PlayResChangeAnimInAdv(eng::Transform& targetWorldTra, ResourceType resType, int resId,
                                            int64_t num) {
    // The label becomes a sibling of the target, so the target's local position can be used
    // without conversion.
    eng::Transform* parent = targetWorldTra.parent();
    if (!parent) return;
    RiseChangeLabel(*parent, resType, resId, num, std::nullopt, targetWorldTra.local_position());
}

// Plays the gains first and then the losses, half a second apart. Two gains and one loss start at
// 0, 0.5 and 1 s with the signs 1, 1 and -1.
void HeadBannerCtrl::ScheduleChanges(const eng::Json& dicRes,
                                     std::function<void(HeadBannerCtrl&, const AwardData&, int sign)> play) {
    AwardData::List changes = AwardData::Parse(dicRes, "addResource");
    const size_t added = changes.size();
    for (auto& spent : AwardData::Parse(dicRes, "subResource")) changes.push_back(spent);
    for (size_t i = 0; i < changes.size(); ++i) {
        std::shared_ptr<AwardData> entry = changes[i];
        const int sign = i < added ? 1 : -1;
        ZRTimer::Delay(
            static_cast<float>(i) * 0.5f,
            [entry, sign, play] {
                // The bar is looked up when the timer fires, so a change due after the bar is gone
                // is skipped.
                if (auto bar = inst()) play(*bar, *entry, sign);
            },
            false, this);
    }
}

void HeadBannerCtrl::PlayMultiGetResAnimFlyForResRst(eng::Vec3 startPos, const eng::Json& dicRes) {
    ScheduleChanges(dicRes, [startPos](HeadBannerCtrl& bar, const AwardData& e, int) {
        bar.PlayGetResAnimFly(startPos, e.ResType, e.ResId);
    });
}

void HeadBannerCtrl::PlayMultiResChangeAnimForResRst(eng::Vec3 startPos, const eng::Json& dicRes) {
    ScheduleChanges(dicRes, [startPos](HeadBannerCtrl& bar, const AwardData& e, int sign) {
        // Card debris keeps its slot in the timing and shows nothing.
        if (e.ResType == ResourceType::CardDebris) return;
        // The sign turns the amount of a spent entry negative, so a cost of 30 is shown as -30.
        bar.PlayResChangeAnim(startPos, e.ResType, e.ResId, sign * e.Count);
    });
}

// Null if the panel was not built yet, the id has no counter, or the counter is destroyed, so
// callers need only a null test.
std::shared_ptr<HeadBannerResMiniCtrl> HeadBannerCtrl::ResMiniCounter(int id) const {
    if (!dicResMini) return nullptr;
    auto it = dicResMini->find(id);
    if (it == dicResMini->end()) return nullptr;
    auto counter = it->second.lock();
    return IsNone(counter) ? nullptr : counter;
}

eng::Transform* HeadBannerCtrl::PlayerHeadTransform() const {
    if (!PlayerHeadGo || PlayerHeadGo->transform().child_count() == 0) return nullptr;
    return &PlayerHeadGo->transform().child(0);
}

void HeadBannerCtrl::PlayMultiGetResAnimFlyForResRstInAdv(eng::Vec3 targetPos, const eng::Json& dicRes) {
    ScheduleChanges(dicRes, [targetPos](HeadBannerCtrl& bar, const AwardData& e, int) {
        bar.PlayGetResAnimFlyInAdv(targetPos, e.ResType, e.ResId);
    });
}

void HeadBannerCtrl::PlayMultiResChangeAnimForResRstInAdv(eng::Transform& targetTra, const eng::Json& dicRes) {
    // The last change may play seconds after the call, so the target is held by a reference that
    // is tested before each use.
    eng::Ref<eng::Transform> target(&targetTra);
    ScheduleChanges(dicRes, [target](HeadBannerCtrl& bar, const AwardData& e, int sign) {
        if (!target) return;
        bar.PlayResChangeAnimInAdv(*target.get(), e.ResType, e.ResId, sign * e.Count);
        // A new card gets the rising label but not the flight to the HUD.
        if (e.IsNewCard) return;
        AwardHelper::ShowFlyToHudEffect(e, UIUtils::WorldToLocalPointInRectangle(target->position()));
    });
}

// ---------------------------------------------------------------- logout

void HeadBannerCtrl::OnRelogon() {
    if (dicResMini)
        for (auto& [id, counter] : *dicResMini)
            if (auto c = counter.lock(); !IsNone(c)) eng::destroy(*c->gameObject.get());
    dicResMini.reset();
    if (ActivityBtnDic)
        for (auto& [name, btn] : *ActivityBtnDic)
            if (auto b = btn.lock(); !IsNone(b)) eng::destroy(*b->gameObject.get());
    ActivityBtnDic.reset();
    topActList.reset();
    rightActList.reset();
}
