/*
 * Draws player heads in three forms: a full one with name, experience, team marks and total
 * fighting, and two compact ones with face, frame and level. The full head is filled by Init and
 * then follows two events, the local player's data update and the head red dot, while its owner
 * calls the Refresh methods for the rest. RefreshPlayerLvExp also runs the check for unlocked
 * frames, which may ask the server and light the frame red dot. The compact heads share the
 * helpers at the top and subscribe to nothing here.
 */
#include "player/PlayerHeadCtrl.h"

#include <algorithm>

#include "cards/CardModule.h"
#include "data/ConfigContainers.h"
#include "data/ConfigTables.h"
#include "data/Cookie.h"
#include "data/ZRResourcesHelper.h"
#include "engine/csnum.h"
#include "engine/log.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/PlayerHooks.h"
#include "player/PlayerModule.h"
#include "player/ResUtils.h"
#include "services/team/TeamManager.h"
#include "services/reddot/RedDotManager.h"
#include "ui/alerts/ClickTips.h"
#include "ui/core/UIRoot.h"

namespace {

// Unset references are skipped, so callers can pass children that a template does not have.
void ShowIf(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}
// For a component, the object that carries it is switched, not the component alone.
template <class C>
void ShowIf(const eng::Ref<C>& c, bool shown) {
    if (c) c->owner().set_active(shown);
}
void SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

void LoadFace(const eng::Ref<eng::RawImage>& image, const std::string& faceId) {
    if (image) ZRResourcesHelper::LoadTextureToRawImage(image.get(), ResUtils::CombineCardHeadPath(faceId));
}

// The compact heads' frame: a sprite of "MainSceneAtlas", hidden for 0.
void ShowHomeFrame(const eng::Ref<eng::Image>& image, int frameId) {
    if (!image) return;
    if (frameId == 0) {
        image->owner().set_active(false);
        return;
    }
    image->owner().set_active(true);
    ZRResourcesHelper::LoadSpriteToImage(image.get(), "MainSceneAtlas", "home_head_frame_" + std::to_string(frameId));
}

// Empty parts are kept: "3,,5" gives "3", "" and "5". An empty text gives one empty part, so the
// result always has at least one element.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// ---------------------------------------------------------------- PlayerHeadCtrl

void PlayerHeadCtrl::RegisterMembers(eng::rt::ClassBuilder<PlayerHeadCtrl>& c) {
    c.field("faceImage", &PlayerHeadCtrl::faceImage);
    c.field("frameImage", &PlayerHeadCtrl::frameImage);
    c.field("LeaveTeamButton", &PlayerHeadCtrl::LeaveTeamButton);
    c.field("LeaveTeamButtonText", &PlayerHeadCtrl::LeaveTeamButtonText);
    c.field("headBtn", &PlayerHeadCtrl::headBtn);
    c.field("teamLeaderTag", &PlayerHeadCtrl::teamLeaderTag);
    c.field("TeammateImg", &PlayerHeadCtrl::TeammateImg);
    c.field("selfNameGo", &PlayerHeadCtrl::selfNameGo);
    c.field("selfName", &PlayerHeadCtrl::selfName);
    c.field("playerNameGo", &PlayerHeadCtrl::playerNameGo);
    c.field("playerName", &PlayerHeadCtrl::playerName);
    c.field("PlayerExpGo", &PlayerHeadCtrl::PlayerExpGo);
    c.field("playerLevel", &PlayerHeadCtrl::playerLevel);
    c.field("PlayerExpFill", &PlayerHeadCtrl::PlayerExpFill);
    c.field("TeammateHeadContainer", &PlayerHeadCtrl::TeammateHeadContainer);
    c.field("FightingGo", &PlayerHeadCtrl::FightingGo);
    c.field("FightingIcon", &PlayerHeadCtrl::FightingIcon);
    c.field("PlayerTotalFightingText", &PlayerHeadCtrl::PlayerTotalFightingText);
    c.field("GO_Red_Anchor", &PlayerHeadCtrl::GO_Red_Anchor);
    c.method("OnClickLeave", &PlayerHeadCtrl::OnClickLeave);
}

std::shared_ptr<PlayerHeadCtrl> PlayerHeadCtrl::Show(eng::Transform* parent, const std::string& playerId,
                                                     const std::string& faceId, int frameId, bool showExp,
                                                     bool showName) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPath);
    if (!go) return nullptr;
    // The template must carry the component itself; a head without it is reported as an error.
    auto ctrl = HotGameObjectExt::GetHotComponent<PlayerHeadCtrl>(*go);
    if (!ctrl || IsNone(ctrl)) {
        eng::log::error(std::string(kPath) + " carries no PlayerHeadCtrl");
        return nullptr;
    }
    ctrl->Init(playerId, faceId, frameId, showExp, showName);
    return ctrl;
}

// Copies the rows of both tables into this head once. The flag is set before the reading, so a
// table that gave nothing is not asked again. Init and InitConditonDic both call this, so neither
// depends on the other having run.
void PlayerHeadCtrl::TakeRows() {
    if (_rowsTaken) return;
    _rowsTaken = true;
    if (auto conditions = PlayerHooks::inst().conditionRows())
        if (auto all = conditions->GetAll()) conditionInfos = *all;
    if (auto frames = Modules::Get<PlayerModule>()->cache_t_headFrame())
        if (auto all = frames->GetAll()) headframeInfos = *all;
}

// The red dot event reports changes only, so the current flag is also applied by hand; otherwise a
// change made while the head was disabled would stay undrawn. The total fighting is reread for the
// same reason.
void PlayerHeadCtrl::OnEnable() {
    RefreshTotalFighting();
    RedDotManager::playerHead().onChanged += ENG_METHOD(this, PlayerHeadCtrl::OnPlayerHeadNodeChanged);
    OnPlayerHeadNodeChanged(RedDotManager::playerHead().flag());
}

void PlayerHeadCtrl::OnDisable() { Unsubscribe(); }

// A head destroyed while disabled, or set up and never woken (no disable and
// no destroy hook reach it), still leaves the player's event.
void PlayerHeadCtrl::OnDestroy() { Unsubscribe(); }
// The red dot event needs no step here for a head that never woke, since that subscription is made
// in OnEnable.
PlayerHeadCtrl::~PlayerHeadCtrl() { LeavePlayer(); }

// Disabling, destroying and the destructor can all lead here, and the flag turns a repeated call
// into nothing. It also keeps a head that never subscribed from calling LocalPlayer, which would
// make a player if there were none.
void PlayerHeadCtrl::LeavePlayer() {
    if (!_playerSubscribed) return;
    Player::LocalPlayer().OnPlayerDataUpdate -= ENG_METHOD(this, PlayerHeadCtrl::RefreshTotalFighting);
    _playerSubscribed = false;
}

void PlayerHeadCtrl::Unsubscribe() {
    LeavePlayer();
    RedDotManager::playerHead().onChanged -= ENG_METHOD(this, PlayerHeadCtrl::OnPlayerHeadNodeChanged);
}

// Meant to run once per head, as Show does it: each call adds the click listeners again. The rows
// are taken first, and the local player's event is joined before anything is drawn.
void PlayerHeadCtrl::Init(const std::string& id, const std::string& faceId, int frameId, bool exp, bool name) {
    TakeRows();
    Player& local = Player::LocalPlayer();
    local.OnPlayerDataUpdate += ENG_METHOD(this, PlayerHeadCtrl::RefreshTotalFighting);
    _playerSubscribed = true;
    playerId = id;
    showExp = exp;
    showName = name;
    OnPlayerHeadNodeChanged(RedDotManager::playerHead().flag());
    if (LeaveTeamButton) {
        std::weak_ptr<PlayerHeadCtrl> weak = std::static_pointer_cast<PlayerHeadCtrl>(shared_from_this());
        LeaveTeamButton->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickLeave();
        });
    }
    SetText(LeaveTeamButtonText, LANG(767));
    RefreshPlayerFaceIcon(faceId);
    RefreshFrameIcon(frameId);
    const bool self = playerId == local.PlayerID();
    // Only the local player's own head asks for the card totals, and only while the stored total
    // is 0.
    if (self && local.model().TotalFighting == 0) Modules::Get<CardModule>()->Request_UpdateAllCardTotalFighting();
    ShowIf(PlayerExpGo, showExp);
    // Both name blocks follow showName for now; RefreshPlayerName later leaves just one of them
    // shown.
    ShowIf(selfNameGo, showName);
    ShowIf(playerNameGo, showName);
    ShowIf(FightingGo, self);
    SetText(PlayerTotalFightingText, std::to_string(local.model().TotalFighting));
    if (FightingIcon)
        if (auto* button = FightingIcon->owner().get<eng::Button>()) {
            // The listener needs only the icon, so it captures that and not the head, and checks
            // it again at the click.
            eng::Ref<eng::Image> icon = FightingIcon;
            button->on_click.add_listener([icon] {
                if (!icon) return;
                CommonClickTipManager::inst().ShowTip(LANG(768), &icon->owner().transform(), 0,
                                                      eng::Text::Anchor::LowerCenter, true);
            });
        }
    RefreshTeamInfo();
}

void PlayerHeadCtrl::RefreshTeamInfo() {
    TeamManager& team = TeamManager::Instance();
    ShowIf(FightingGo, !team.IsInTeam());
    const bool inTeam = team.IsInLocalTeam(playerId);
    // The leave button belongs to the local player's own head while in the team. The leader tag
    // and the teammate image exclude each other: a leader gets the tag, another member the image,
    // and a player outside the team neither.
    ShowIf(LeaveTeamButton, inTeam && playerId == Player::LocalPlayer().PlayerID());
    const bool leader = inTeam && team.CheckIsTeamLeader(playerId);
    ShowIf(teamLeaderTag, leader);
    ShowIf(TeammateImg, inTeam && !leader);
}

void PlayerHeadCtrl::RefreshTotalFighting() {
    SetText(PlayerTotalFightingText, std::to_string(Player::LocalPlayer().model().TotalFighting));
}

// The frame id, written as text, is the row key, and the row names the sprite. Without a row the
// sprite is cleared, so an earlier frame does not stay on the head. The compact heads use no table
// and build the sprite name from the id, 7 giving "home_head_frame_7".
void PlayerHeadCtrl::RefreshFrameIcon(int FrameId) {
    if (!frameImage) return;
    auto frames = Modules::Get<PlayerModule>()->cache_t_headFrame();
    auto row = frames ? frames->Get(std::to_string(FrameId)) : nullptr;
    if (!row) {
        eng::log::error("t_HeadFrame has no row " + std::to_string(FrameId) + "; the head shows no frame");
        frameImage->sprite = {};
        return;
    }
    ZRResourcesHelper::LoadSpriteToImage(frameImage.get(), "SettingRole", row->image);
}

void PlayerHeadCtrl::RefreshPlayerFaceIcon(const std::string& FaceIconStr) { LoadFace(faceImage, FaceIconStr); }

// A head set up without names ignores the call, so its name blocks stay hidden. The local player's
// nickname goes to the self block, another one to the player block, and the unused block is
// hidden.
void PlayerHeadCtrl::RefreshPlayerName(const std::string& playerNickName) {
    if (!showName) return;
    const bool self = playerNickName == Player::LocalPlayer().PlayerNickname();
    ShowIf(selfNameGo, self);
    ShowIf(playerNameGo, !self);
    SetText(self ? selfName : playerName, playerNickName);
}

void PlayerHeadCtrl::RefreshPlayerLvExp(int lv, float fillAmout) {
    ShowIf(PlayerExpGo, showExp);
    SetText(playerLevel, std::to_string(lv));
    if (PlayerExpFill) PlayerExpFill->set_fill_amount(fillAmout);
    // The check reads the level from the player module's model, not from lv.
    CheckPlayerFrameRedNode();
}

// Replaces the head's click. Earlier listeners are removed first, so repeated calls do not stack.
// An empty callback selects the default, opening "Setting", which needs nothing from the head and
// so runs without locking it.
void PlayerHeadCtrl::SetOclickHeadAction(std::function<void()> callback) {
    _clickHeadIconCallBack = std::move(callback);
    if (!headBtn) return;
    headBtn->on_click.remove_all_listeners();
    const bool given = static_cast<bool>(_clickHeadIconCallBack);
    std::weak_ptr<PlayerHeadCtrl> weak = std::static_pointer_cast<PlayerHeadCtrl>(shared_from_this());
    headBtn->on_click.add_listener([weak, given] {
        if (!given) {
            UIRoot::Forward("Setting");
            return;
        }
        if (auto self = weak.lock(); self && !IsNone(self) && self->_clickHeadIconCallBack)
            self->_clickHeadIconCallBack();
    });
}

// Maps a condition id to the level it requires, for those conditions that some head frame refers
// to. A row with id "10010" and param "10" becomes 10010 -> 10 if a frame's unlockCondition is
// 10010.
void PlayerHeadCtrl::InitConditonDic() {
    TakeRows();
    // The map exists from here on, even when a bad row ends the loop early, so
    // CheckPlayerFrameRedNode does not build it again. Entries added before that row stay.
    unlockFrameDic.emplace();
    std::vector<std::string> conditions;
    for (const auto& frame : headframeInfos) conditions.push_back(std::to_string(frame->unlockCondition));
    for (const auto& row : conditionInfos) {
        if (std::find(conditions.begin(), conditions.end(), row->id) == conditions.end()) continue;
        try {
            unlockFrameDic->emplace(eng::cs::parse_int32(row->id), eng::cs::parse_int32(row->param));
        } catch (const eng::Exception& e) {
            eng::log::error("t_condition " + row->id + ": the frame condition's param \"" + row->param +
                            "\" is not an integer (" + e.full_text() + ")");
            return;
        }
    }
}

// Finds the frame that belongs to the best condition reached, then asks the server which frames
// are unlocked. The map is built on the first call, and without a player model the check ends
// there.
void PlayerHeadCtrl::CheckPlayerFrameRedNode() {
    if (!unlockFrameDic) InitConditonDic();
    auto model = Modules::Get<PlayerModule>()->GetModel();
    if (!model) return;
    const int level = model->player_level;
    // The largest condition id wins among those whose level is reached. With 10005 -> 5, 10010 ->
    // 10 and 10020 -> 20, level 12 reaches the first two and best becomes 10010. It stays -1 when
    // the level is below every requirement.
    int best = -1;
    for (const auto& [condition, required] : *unlockFrameDic)
        if (level >= required) best = std::max(best, condition);
    if (best == -1) return;
    // The index is the row's position in headframeInfos; when several frames share the condition,
    // the first is taken.
    int frameIndex = -1;
    for (size_t i = 0; i < headframeInfos.size(); ++i)
        if (headframeInfos[i]->unlockCondition == best) {
            frameIndex = static_cast<int>(i);
            break;
        }
    // The enter-game step stores the key, so after a normal login this stops here.
    if (Cookie::ExistPrivate(kFrameUnlockCookie)) return;
    auto* rpc = RpcClient::inst();
    if (!rpc) return;
    std::weak_ptr<PlayerHeadCtrl> weak = std::static_pointer_cast<PlayerHeadCtrl>(shared_from_this());
    rpc->RpcWait(
        kCheckFrameUnlock, eng::Json::object(),
        [weak, frameIndex](const eng::Json& obj) {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnFrameUnlock(obj, frameIndex);
        },
        [](const std::string& error) { eng::log::error(error); });
}

// Stores the server's frame list as one comma-joined cookie, then looks for the frame index in it.
// Frames 1 and 2 are stored as "1,2"; index 3 is not among them, so the red dot is lit. A reply
// without a "frame" array counts as an empty list, which matches no index and lights it too.
void PlayerHeadCtrl::OnFrameUnlock(const eng::Json& obj, int frameIndex) {
    unlockFrames.clear();
    if (obj.is_object() && obj.contains("frame") && obj["frame"].is_array())
        for (const eng::Json& f : obj["frame"]) unlockFrames.push_back(ZRJson::ToText(f));
    Cookie::SetPrivate(kFrameUnlockCookie, "");
    std::string joined;
    for (size_t i = 0; i < unlockFrames.size(); ++i) joined += (i ? "," : "") + unlockFrames[i];
    Cookie::SetPrivate(kFrameUnlockCookie, joined);
    unlockCookies = Split(Cookie::GetPrivate(kFrameUnlockCookie).value_or(""), ',');
    if (std::find(unlockCookies.begin(), unlockCookies.end(), std::to_string(frameIndex)) != unlockCookies.end())
        return;
    // The frame flag is set before the head node is checked, so that the check runs with the new
    // value in place.
    RedDotManager::playerFrame().flag(true);
    RedDotManager::CheckPlayerHeadNode();
}

void PlayerHeadCtrl::OnClickLeave() { TeamManager::Instance().PlayerLeaveTeam(); }

// Takes face and frame from the local player whatever id the head was set up with, so it fits only
// the player's own head.
void PlayerHeadCtrl::RrefreshMainHead() {
    Player& local = Player::LocalPlayer();
    RefreshPlayerFaceIcon(local.FaceID());
    RefreshFrameIcon(local.FrameID());
}

void PlayerHeadCtrl::OnPlayerHeadNodeChanged(bool flag) { ShowIf(GO_Red_Anchor, flag); }

// ---------------------------------------------------------------- PlayerHeadItem

void PlayerHeadItem::OnCreate() {
    UIButton::OnCreate();
    // Without an object nothing is bound, and OnBind then returns before drawing.
    if (gameObject) _wrapper = UIWrapper::UIWrapper_PlayerHeadItem::BindValue(*gameObject);
}

// Frame 0 hides the frame, and level 0 hides the level block and empties its text. Both the shown
// and the hidden state are set each time, so binding new data leaves nothing of the earlier
// player. The frame and the title are held weakly and skipped when gone.
void PlayerHeadItem::OnBind() {
    if (!_wrapper) return;
    LoadFace(_wrapper->RawImage_head, data.faceId);
    if (auto frame = _wrapper->frame.lock()) {
        if (data.frameId != 0) {
            if (frame->gameObject) frame->gameObject->set_active(true);
            frame->set_sprite("home_head_frame_" + std::to_string(data.frameId));
        } else if (frame->gameObject) {
            frame->gameObject->set_active(false);
        }
    }
    if (auto title = _wrapper->title.lock()) title->set_content(data.level != 0 ? std::to_string(data.level) : "");
    ShowIf(_wrapper->GO_level, data.level != 0);
}

// ---------------------------------------------------------------- PlayerAdvHeadCtrl

void PlayerAdvHeadCtrl::RegisterMembers(eng::rt::ClassBuilder<PlayerAdvHeadCtrl>& c) {
    c.field("faceImage", &PlayerAdvHeadCtrl::faceImage);
    c.field("frameImafe", &PlayerAdvHeadCtrl::frameImafe);
    c.field("button", &PlayerAdvHeadCtrl::button);
    c.field("Lv", &PlayerAdvHeadCtrl::Lv);
}

// The level comes as text and is drawn as given after "LV ", so no number is parsed here.
std::shared_ptr<PlayerAdvHeadCtrl> PlayerAdvHeadCtrl::Show(eng::Transform* parent, const std::string& playerLv,
                                                           int frameId, const std::string& faceId) {
    eng::Ref<eng::SceneObject> go = LogicUtils::AddGameObjectChild(parent, kPath);
    if (!go) return nullptr;
    auto ctrl = HotGameObjectExt::GetHotComponent<PlayerAdvHeadCtrl>(*go);
    if (!ctrl || IsNone(ctrl)) {
        eng::log::error(std::string(kPath) + " carries no PlayerAdvHeadCtrl");
        return nullptr;
    }
    ctrl->RefreshUI(playerLv, frameId, faceId);
    return ctrl;
}

void PlayerAdvHeadCtrl::RefreshUI(const std::string& playerLv, int frameId, const std::string& faceId) {
    // A head drawn through Show or RefreshUI has its button disabled; OnBind leaves the button as
    // it is.
    if (button) button->set_enabled(false);
    Draw(playerLv, frameId, faceId);
}

// Draws from _curData through the same Draw as RefreshUI, so both ways give the same picture.
void PlayerAdvHeadCtrl::OnBind() { Draw(std::to_string(_curData.Level), _curData.FrameId, _curData.FaceId()); }

void PlayerAdvHeadCtrl::Draw(const std::string& level, int frameId, const std::string& faceId) {
    LoadFace(faceImage, faceId);
    // A frame id of 0 hides the frame's object, and a later non-zero id shows it again.
    ShowHomeFrame(frameImafe, frameId);
    SetText(Lv, "LV " + level);
}
