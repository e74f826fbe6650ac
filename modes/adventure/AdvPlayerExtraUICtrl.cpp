/*
 * Attaches an overlay to an avatar's scene object and keeps its text, tags and scale in step with
 * that avatar. Show creates it from the template and passes on to Init, which copies the player
 * record, hooks the avatar sprite's scale callback and calls RefreshTeamTag for the name and tags.
 * A later RefreshTeamTag may replace the record, but the name colour and the raycast setting are
 * decided once, in Init. The rank badge and the head popup have their own calls, which Init does
 * not make.
 */
#include "modes/adventure/AdvPlayerExtraUICtrl.h"

#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "framework/LogicUtils.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "services/social/chat/ChatSystem.h"
#include "services/SessionManagers.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/anim/UIUtilities.h"

void AdvPlayerExtraUICtrl::RegisterMembers(eng::rt::ClassBuilder<AdvPlayerExtraUICtrl>& c) {
    c.field("NameLabel", &AdvPlayerExtraUICtrl::NameLabel);
    c.field("advHead", &AdvPlayerExtraUICtrl::advHead);
    c.field("TeamLeaderTag", &AdvPlayerExtraUICtrl::TeamLeaderTag);
    c.field("TeammateTag", &AdvPlayerExtraUICtrl::TeammateTag);
    c.field("RankImg", &AdvPlayerExtraUICtrl::RankImg);
    c.field("RankNumText", &AdvPlayerExtraUICtrl::RankNumText);
}

std::shared_ptr<AdvPlayerExtraUICtrl> AdvPlayerExtraUICtrl::Show(eng::SceneObject& parent, const AdvPlayerData& data,
                                                                 bool isLocalTeammate) {
    auto overlay = LogicUtils::AddHotChild<AdvPlayerExtraUICtrl>(&parent.transform(), kPath);
    if (overlay) overlay->Init(data, parent.transform(), isLocalTeammate);
    return overlay;
}

void AdvPlayerExtraUICtrl::Init(const AdvPlayerData& data, eng::Transform& parenTransform, bool isLocalTeammate) {
    _avatar = eng::Ref<eng::Transform>(&parenTransform);
    if (auto* sprite = parenTransform.owner().get<ZRTMSpriteImpl>()) {
        // The handler already on the sprite is copied and runs first, so whoever listened before
        // still hears the change. The overlay is captured weakly: the sprite does not keep it
        // alive, and once it is gone the link just forwards to the earlier handler.
        const ZRCallBackVoid before = sprite->OnScaleXChanged;
        std::weak_ptr<AdvPlayerExtraUICtrl> self = std::static_pointer_cast<AdvPlayerExtraUICtrl>(shared_from_this());
        sprite->OnScaleXChanged = ZRCallBackVoid([before, self] {
            if (before) before();
            if (auto overlay = self.lock(); overlay && !IsNone(overlay)) overlay->OnScaleXChanged();
        });
    }
    _curData = data;
    if (auto* rect = gameObject->get<eng::LayoutRect>()) {
        _myTrans = eng::Ref<eng::LayoutRect>(rect);
        rect->set_anchored_position({0, 20});
        rect->set_size_delta({100, 100});
    }
    _parentTrans = eng::Ref<eng::Transform>(gameObject->transform().parent());
    // Must be known before the raycast and colour choices below, which both depend on it.
    isLocal = _curData.Pid == Player::LocalPlayer().PlayerID();
    RefreshTeamTag(&data, isLocalTeammate);
    if (NameLabel) NameLabel->set_text(_curData.Nickname);
    GameObjectHelper::AcquireComponent<eng::CanvasGroup>(*gameObject).blocks_raycasts = !isLocal;
    // A player who is neither local nor a friend keeps the template's colour. The local check
    // comes first, so the friend list is not asked about the player's own id.
    if (NameLabel) {
        if (isLocal) NameLabel->set_color(ZRUtilColor::GetColorFromHexWithoutAlpha(kLocalColor));
        else if (ChatSystem::Instance()->IsInFriend(_curData.Pid))
            NameLabel->set_color(ZRUtilColor::GetColorFromHexWithoutAlpha(kFriendColor));
    }
}

// Picks the source of the team role by whose avatar it is, and sets at most one of the two tags:
// in each branch a member is someone who is not the leader.
void AdvPlayerExtraUICtrl::RefreshTeamTag(const AdvPlayerData* playerData, bool isLocalTeammate) {
    if (playerData) _curData = *playerData;
    if (NameLabel) NameLabel->set_text(_curData.Nickname);
    const TeamManager& teams = TeamManager::Instance();
    const std::string& localPid = Player::LocalPlayer().PlayerID();
    bool leader = false, mate = false;
    if (_curData.Pid == localPid) {
        leader = teams.IsInTeam() && teams.CheckIsTeamLeader(localPid);
        mate = teams.IsInTeam() && !leader;
    } else if (isLocalTeammate && teams.IsInTeam() && teams.IsInLocalTeam(_curData.Pid)) {
        // The team manager's current answer wins over the record's flags, but only when the caller
        // flags a teammate and the manager confirms it.
        leader = teams.CheckIsTeamLeader(_curData.Pid);
        mate = !leader;
    } else {
        leader = _curData.IsTeamLeader;
        mate = _curData.IsInTeam && !_curData.IsTeamLeader;
    }
    if (TeamLeaderTag) TeamLeaderTag->set_active(leader);
    if (TeammateTag) TeammateTag->set_active(mate);
}

// Ranks 1 to 3 have their own badge and hide the number: rank 2 loads "Arena_rank_2". Rank 15
// loads the shared "Arena_rank_4" and shows "15" on it.
void AdvPlayerExtraUICtrl::ShowArenaRankNum(int rankNum) {
    if (RankImg) RankImg->owner().set_active(true);
    if (RankNumText) RankNumText->set_text(std::to_string(rankNum));
    // Above 3 the number sits on the common badge; it is shown again, so a
    // podium rank before does not leave it hidden.
    const bool common = rankNum > 3;
    if (RankNumText) RankNumText->owner().set_active(common);
    ZRResourcesHelper::LoadSpriteToImage(RankImg.get(), "Arena",
                                         common ? std::string("Arena_rank_4") : "Arena_rank_" + std::to_string(rankNum));
}

void AdvPlayerExtraUICtrl::ShowPlayerAdvHead() {
    if (advHead) LogicUtils::ClearAllOldContents(advHead->transform(), true);
    if (auto head = ctrl.lock(); head && !IsNone(head)) {
        // At a scale of 0.7 the 120 unit side measures 84 in the parent's units.
        head->gameObject->transform().set_local_scale({0.7f, 0.7f, 0.7f});
        if (auto* rect = head->gameObject->get<eng::LayoutRect>()) rect->set_size_delta({120, 120});
    }
}

// Only lets go of the head without destroying it; DestorySelf then no longer reaches it.
void AdvPlayerExtraUICtrl::ClosePlayerAdvHead() { ctrl = {}; }

// The overlay hangs under the avatar, so copying a mirrored scale cancels it: -1 on the avatar
// times -1 here gives 1, and the name stays readable.
void AdvPlayerExtraUICtrl::OnScaleXChanged() {
    if (_avatar) gameObject->transform().set_local_scale(_avatar->local_scale());
}

void AdvPlayerExtraUICtrl::DestorySelf() {
    // Nothing here ties the head to this overlay's object, so it is destroyed explicitly.
    if (auto head = ctrl.lock(); head && !IsNone(head)) eng::destroy(*head->gameObject);
    eng::destroy(*gameObject);
    eng::log::info("地图玩家形象销毁");
}
