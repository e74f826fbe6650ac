/*
 * Shows a box about another player, with buttons for friendship, black list, chat, duel and team.
 * Show raises _showToken and sends three requests (relation states, player info, card deck); each
 * reply is used only if its Guard still holds, so an answer for an earlier player cannot fill the
 * box. The relation states choose the labels and what the buttons do. Losing focus or clicking the
 * blocker leads to OnBoxDeselect, which voids the token and frees the instance slot. Button
 * actions copy the player id and callbacks, so their replies still work after the box has closed.
 */
#include "services/social/friends/PlayerHeadBoxCtrl.h"

#include <utility>

#include "battle/BattleModule.h"
#include "cards/CardGroupHelper.h"
#include "cards/CardGroupModel.h"
#include "cards/CardHooks.h"
#include "cards/widgets/CardSmallCardCtrl.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicCommon.h"
#include "framework/LogicUtils.h"
#include "framework/Modules.h"
#include "framework/TransformHelper.h"
#include "framework/ZRJson.h"
#include "modes/adventure/AdventureView.h"
#include "net/RpcClient.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "player/PlayerModule.h"
#include "services/team/TeamManager.h"
#include "services/team/TeamNewsManagerCtrl.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/friends/FriendRequestResult.h"
#include "tilemap/ZRTileMapEngine.h"
#include "tilemap/engine/ZRTMTileMap.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"
#include "ui/text/OutsideText.h"

namespace {

namespace cmd {
constexpr const char* kStates = "main.logic_friend.on_CheckPlayerHeadBox";
constexpr const char* kInfo = "main.logic_player_information.on_GetPlayerInfo";
constexpr const char* kDelete = "main.logic_friend.on_deleteFriend";
constexpr const char* kMake = "main.logic_friend.on_makeFriend";
constexpr const char* kBlack = "main.logic_friend.on_blackFriend";
constexpr const char* kChat = "main.logic_chat.on_addPrivateChatItem";
}  // namespace cmd

struct PlayerHeadBoxInstance {
    // Weak, so the slot does not keep a box alive; Current turns an expired one into null.
    std::weak_ptr<PlayerHeadBoxCtrl> box;
};

PlayerHeadBoxInstance& PlayerHeadBoxSlot() { return eng::reset_static<PlayerHeadBoxInstance>(); }

std::string PlayerHeadBoxLang(int key) { return HotBehaviour::LANG(key); }

void PlayerHeadBoxToast(int key) { AlertManager::ShowMini(PlayerHeadBoxLang(key)); }

// A text of ours with another player's name for {0}, the name shown as written.
std::string PlayerHeadBoxWithName(int key, const std::string& name) {
    return CompositeFormat::FillPlaceholders(PlayerHeadBoxLang(key), {OutsideText::Literal(name)});
}

// A reply value's text; empty when absent or null.
std::string PlayerHeadBoxText(const eng::Json& data, const char* key) {
    if (!data.is_object() || !data.contains(key) || data[key].is_null()) return "";
    const eng::Json& v = data[key];
    // Objects and arrays count as having no text either. Other values become text, which lets
    // callers compare states and numbers as strings.
    if (v.is_object() || v.is_array()) return "";
    return ZRJson::ToText(v);
}

void PlayerHeadBoxSetText(const eng::Ref<eng::Text>& label, const std::string& text) {
    if (label) label->set_text(text);
}

// Without a client the request is dropped and onReply does not run, so callers must not depend on
// an answer. Errors are shown to the player here, and "wait" chooses RpcWait over Rpc.
void PlayerHeadBoxRpc(const char* command, eng::Json data, bool wait, std::function<void(const eng::Json&)> onReply) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return;
    auto onError = [](const std::string& error) { AlertManager::Show(error); };
    auto onSuccess = [onReply = std::move(onReply)](const eng::Json& reply) {
        if (onReply) onReply(reply);
    };
    if (wait)
        rpc->RpcWait(command, data, onSuccess, onError);
    else
        rpc->Rpc(command, data, onSuccess, onError);
}

}  // namespace

void PlayerHeadBoxCtrl::RegisterMembers(eng::rt::ClassBuilder<PlayerHeadBoxCtrl>& c) {
    c.field("SelectUI", &PlayerHeadBoxCtrl::SelectUI);
    c.field("PlayerHeadGo", &PlayerHeadBoxCtrl::PlayerHeadGo);
    c.field("CardGroupFightting", &PlayerHeadBoxCtrl::CardGroupFightting);
    c.field("FriendHandleLabel", &PlayerHeadBoxCtrl::FriendHandleLabel);
    c.field("PlayerInfoBtnLabel", &PlayerHeadBoxCtrl::PlayerInfoBtnLabel);
    c.field("BattleInviteBtnLabel", &PlayerHeadBoxCtrl::BattleInviteBtnLabel);
    c.field("FriendBlackLabel", &PlayerHeadBoxCtrl::FriendBlackLabel);
    c.field("FriendTalk", &PlayerHeadBoxCtrl::FriendTalk);
    c.field("InviteTeam", &PlayerHeadBoxCtrl::InviteTeam);
    c.field("PlayerName", &PlayerHeadBoxCtrl::PlayerName);
    c.field("PlayerLv", &PlayerHeadBoxCtrl::PlayerLv);
    c.field("PlayerFightNumber", &PlayerHeadBoxCtrl::PlayerFightNumber);
    c.field("CardsParent", &PlayerHeadBoxCtrl::CardsParent);
    // The click handlers are registered by name, so a renamed method must keep its string or have
    // the template changed with it.
    c.method("OnClickAddFriend", &PlayerHeadBoxCtrl::OnClickAddFriend);
    c.method("OnClickBlack", &PlayerHeadBoxCtrl::OnClickBlack);
    c.method("OnClickTalk", &PlayerHeadBoxCtrl::OnClickTalk);
    c.method("OnClickPlayerInfo", &PlayerHeadBoxCtrl::OnClickPlayerInfo);
    c.method("OnClickFriendlyFight", &PlayerHeadBoxCtrl::OnClickFriendlyFight);
    c.method("OnClickInviteTeam", &PlayerHeadBoxCtrl::OnClickInviteTeam);
}

std::shared_ptr<PlayerHeadBoxCtrl> PlayerHeadBoxCtrl::Current() {
    auto box = PlayerHeadBoxSlot().box.lock();
    return IsNone(box) ? nullptr : box;
}

// Returns the open box or builds one under the default panel. OnBoxDeselect frees the slot, so the
// call after a close makes a new box. The result is null when the panel or the template is
// missing.
std::shared_ptr<PlayerHeadBoxCtrl> PlayerHeadBoxCtrl::GetInstance() {
    if (auto box = Current()) return box;
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!panel) {
        eng::log::error("PlayerHeadBoxCtrl: no UI panel");
        return nullptr;
    }
    eng::Ref<eng::SceneObject> go = UIUtils::CreateGameObject(panel, kPath);
    if (!go) {
        eng::log::error(std::string("PlayerHeadBoxCtrl: no template ") + kPath);
        return nullptr;
    }
    auto box = HotGameObjectExt::RequireHotComponent<PlayerHeadBoxCtrl>(*go);
    PlayerHeadBoxSlot().box = box;
    return box;
}

void PlayerHeadBoxCtrl::Awake() {
    HotBaseDialog::Awake();
    if (!gameObject) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // The focus goes to SelectUI at each Show; losing it closes the box.
    eng::SceneObject& focus = SelectUI ? SelectUI->owner() : *gameObject;
    LogicCommon::AddUIEvent(focus, eng::EventTriggerType::Deselect, [weak](eng::PointerEventData&) {
        if (auto self = std::dynamic_pointer_cast<PlayerHeadBoxCtrl>(weak.lock()); !IsNone(self)) self->OnBoxDeselect();
    });
}

void PlayerHeadBoxCtrl::OnDestroy() {
    // Guards captured before this point now fail, so replies still on their way leave the box
    // alone.
    ++_showToken;
    auto& slot = PlayerHeadBoxSlot();
    // A closed box has already given up the slot and a newer one may hold it, so the slot is reset
    // only when it still names this box.
    if (slot.box.lock().get() == this) slot.box.reset();
    HotBaseDialog::OnDestroy();
}

// True while the box is open, its object exists and no later Show has replaced the one that took
// the token.
bool PlayerHeadBoxCtrl::Current(uint64_t token) const { return !_closed && token == _showToken && gameObject; }

// Takes the token at the time of the call, so it must come after Show has raised it. A guard made
// at token 4 fails once another Show or a close makes it 5.
std::function<bool()> PlayerHeadBoxCtrl::Guard() {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    const uint64_t token = _showToken;
    return [weak, token] {
        auto self = std::dynamic_pointer_cast<PlayerHeadBoxCtrl>(weak.lock());
        return !IsNone(self) && self->Current(token);
    };
}

// Opens the box for a player, or hides it for an empty id or the player's own. It can run again on
// an open box: the raised token, the reset states and the cleared finish callbacks separate one
// showing from the next.
void PlayerHeadBoxCtrl::Show(const std::string& pid, eng::Ref<eng::SceneObject> anchor,
                             FriendListCallBack friendListCallBack, std::function<void()> ToCloseChatDialog,
                             bool isHidePrivateChat) {
    _ToCloseChatDialog = std::move(ToCloseChatDialog);
    _isHidePrivateChat = isHidePrivateChat;
    // A new Show: replies to the one before are dropped.
    ++_showToken;
    if (pid.empty() || pid == Player::LocalPlayer().PlayerID()) {
        if (gameObject) gameObject->set_active(false);
        return;
    }
    _closed = false;
    _playerId = pid;
    // Unset means not answered yet. Without the reset, the buttons would act on the previous
    // player's relations until the new states arrive.
    _friendState.reset();
    _blackState.reset();
    _hisBlackState.reset();
    _isInTeam.reset();
    _friendListCallBack = std::move(friendListCallBack);

    const std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // Locks the box anew at each use. The callbacks call it right after guard() has returned true,
    // which already established that the box is there.
    auto self = [weak] { return std::dynamic_pointer_cast<PlayerHeadBoxCtrl>(weak.lock()); };
    auto guard = Guard();
    PlayerHeadBoxRpc(cmd::kStates, eng::Json{{"friendId", pid}}, false, [self, guard](const eng::Json& data) {
        // A null reply leaves the states unset and the labels unchanged.
        if (guard() && !data.is_null()) self()->OnStates(data);
    });
    if (anchor && gameObject) {
        eng::LayoutRect* anchorRect = anchor->get<eng::LayoutRect>();
        eng::LayoutRect* boxRect = gameObject->get<eng::LayoutRect>();
        auto record = UIRoot::model();
        // On the adventure screen the anchor is measured on the map's canvas, not the box's, so
        // the placement goes through this class's SetAutoAnchor, which converts between the two.
        if (record && record->cmd == AdventureView::Command) SetAutoAnchor(anchorRect, boxRect, UGUISide::Right);
        else if (anchorRect && boxRect) AutoAnchor::SetAutoAnchor(anchorRect, boxRect, UGUISide::Right);
    }
    PlayerHeadBoxRpc(cmd::kInfo, eng::Json{{"pid", pid}}, true, [self, guard](const eng::Json& data) {
        if (guard()) self()->OnPlayerInfo(data);
    });
    CardGroupHelper::GetOthersCardGroup(
        pid, static_cast<int>(CardGroupType::Preset),
        [self, guard](std::optional<std::string> error, std::shared_ptr<CardGroupModel> deck) {
            if (guard()) self()->OnDeck(error, deck);
        });

    if (!gameObject) return;
    gameObject->transform().set_as_last_sibling();
    gameObject->set_active(true);
    if (SelectUI) SelectUI->select();
    // Added before the show: a show without animations finishes inside ShowDialog.
    ClearDialogFinishCallback();
    // The blocker is made when the show has finished, and only if the box was not closed or shown
    // again meanwhile. Callbacks of earlier showings were cleared just before, so they do not pile
    // up on a reused box.
    addFinishCallback([self, guard] {
        if (guard()) self()->MakeBlocker();
    });
    ShowDialog();
}

// Stores the four states as text, then writes the labels that depend on them. A missing field
// becomes an empty text, which is different from the unset state before the reply.
void PlayerHeadBoxCtrl::OnStates(const eng::Json& data) {
    _friendState = PlayerHeadBoxText(data, "friendState");
    _blackState = PlayerHeadBoxText(data, "blackState");
    _hisBlackState = PlayerHeadBoxText(data, "hisBlackState");
    _isInTeam = PlayerHeadBoxText(data, "isInTeam");
    PlayerHeadBoxSetText(FriendHandleLabel, PlayerHeadBoxLang(IsTrue(_friendState) ? 986 : 987));
    PlayerHeadBoxSetText(PlayerInfoBtnLabel, PlayerHeadBoxLang(988));
    PlayerHeadBoxSetText(BattleInviteBtnLabel, PlayerHeadBoxLang(989));
    PlayerHeadBoxSetText(FriendBlackLabel, PlayerHeadBoxLang(990));
    PlayerHeadBoxSetText(FriendTalk, PlayerHeadBoxLang(991));
    // The label must agree with OnClickInviteTeam, which reads the same state: 992 goes with
    // Invite, 993 with Apply.
    PlayerHeadBoxSetText(InviteTeam, PlayerHeadBoxLang(IsTrue(_isInTeam) ? 992 : 993));
}

void PlayerHeadBoxCtrl::OnPlayerInfo(const eng::Json& data) {
    _PlayerName = PlayerHeadBoxText(data, "player_nickname");
    // The name comes from another player, so it is set as plain text.
    OutsideText::SetPlain(PlayerName.get(), _PlayerName);
    std::string level = PlayerHeadBoxText(data, "player_level");
    if (level.empty()) {
        eng::log::warning("PlayerHeadBoxCtrl: a player info without \"player_level\"");
        // The level goes both into the label and to the head widget, so both show the same "0".
        level = "0";
    }
    PlayerHeadBoxSetText(PlayerLv, PlayerHeadBoxLang(982) + level);
    const std::string fighting = PlayerHeadBoxText(data, "total_fighting");
    if (!fighting.empty()) {
        _PlayerFightNumber = fighting;
        PlayerHeadBoxSetText(PlayerFightNumber, PlayerHeadBoxLang(983) + fighting);
    } else {
        PlayerHeadBoxSetText(PlayerFightNumber, PlayerHeadBoxLang(983) + "0");
    }
    const std::string roleId = PlayerHeadBoxText(data, "role_id");
    std::string face;
    std::shared_ptr<::PlayerModule> players;
    // A missing player module is treated like a missing table row: the face stays empty, a warning
    // is logged and the head is still drawn with level and frame.
    try {
        players = Modules::PlayerModule();
    } catch (const eng::KeyNotFoundError&) {
    }
    auto row = players && players->cache_t_hero_unlock() ? players->cache_t_hero_unlock()->Get(roleId) : nullptr;
    if (row)
        face = row->head;
    else
        eng::log::warning("PlayerHeadBoxCtrl: no t_hero_unlock row for role \"" + roleId + "\"");
    const int frameId = LogicUtils::TryGetInt(data, "frame_id");
    if (PlayerHeadGo) PlayerAdvHeadCtrl::Show(&PlayerHeadGo->transform(), level, frameId, face);
}

// A non-empty error is shown as a toast and ends the fill; a missing deck ends it silently. In
// both cases the cards already there stay.
void PlayerHeadBoxCtrl::OnDeck(const std::optional<std::string>& error, const std::shared_ptr<CardGroupModel>& deck) {
    if (error && !error->empty()) {
        AlertManager::ShowMini(*error);
        return;
    }
    if (!deck) return;
    PlayerHeadBoxSetText(CardGroupFightting, PlayerHeadBoxLang(985) + std::to_string(deck->Fighting));
    if (!CardsParent) return;
    // A box shown again still has the cards of the deck before, so the objects and the list that
    // holds their controllers are emptied together.
    TransformHelper::DestroyAllChildren(CardsParent->transform());
    cardDataList.clear();
    for (const auto& hero : deck->Heros) {
        auto card = CardSmallCardCtrl::Show(&CardsParent->transform(), hero, false, false, false, false);
        if (!card) continue;
        // The listener holds its own copy of the hero but only a weak reference to the deck; once
        // nothing else owns the deck, the detail view is given null.
        std::weak_ptr<CardGroupModel> weakDeck = deck;
        card->AddBtnListeners([hero, weakDeck](const std::string&) {
            CardHooks::inst().showCardDetailInfo(hero, weakDeck.lock());
        });
        cardDataList.push_back(card);
    }
}

// Adds a child that closes the box when clicked. Show calls it through the finish callback.
void PlayerHeadBoxCtrl::MakeBlocker() {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    // A second Show on an open box finds the blocker in place and keeps it.
    if (!panel || !gameObject || m_blocker) return;
    eng::Ref<eng::SceneObject> blocker = eng::SceneObject::create("Blocker", panel);
    auto& rect = blocker->add<eng::LayoutRect>();
    // Anchors from 0 to 1 with zero offsets stretch the rectangle over its parent.
    rect.set_anchor_min({0, 0});
    rect.set_anchor_max({1, 1});
    rect.set_offset_min({0, 0});
    rect.set_offset_max({0, 0});
    rect.set_anchored_position({0, 0});
    blocker->transform().set_local_scale({1, 1, 1});
    blocker->add<Empty4Raycast>();
    auto& button = blocker->add<eng::Button>();
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    button.on_click.add_listener([weak] {
        // The same close path as losing focus. If both happen for one click, the second call ends
        // at the _closed test.
        if (auto self = std::dynamic_pointer_cast<PlayerHeadBoxCtrl>(weak.lock()); !IsNone(self)) self->OnBoxDeselect();
    });
    blocker->transform().set_parent(&gameObject->transform(), false);
    // First among the siblings, so it lies behind the box's other children and does not take their
    // clicks.
    blocker->transform().set_as_first_sibling();
    m_blocker = blocker;
}

// Places the box beside an anchor that lives on another canvas. Each rectangle is measured
// relative to its own canvas, the bounds give the offset for the wanted side, and the anchor's
// world position is converted to the UI panel's coordinates before the offset is added.
void PlayerHeadBoxCtrl::SetAutoAnchor(eng::LayoutRect* anchorParent, eng::LayoutRect* anchorChildren, UGUISide side) {
    if (!anchorParent || !anchorChildren || anchorParent == anchorChildren) return;
    ZRTMTileMapImpl* map = ZRTileMapEngine::mapImpl();
    eng::Canvas* mapCanvas = map ? map->canvas() : nullptr;
    auto root = UIRootCtrl::inst();
    // Both canvases are needed for the measuring; without them the box stays where it was.
    if (!mapCanvas || !root || !root->defaultScreenSpaceCanvas) {
        eng::log::warning("PlayerHeadBoxCtrl: no map canvas or UI canvas to place the box by");
        return;
    }
    const eng::Bounds anchorBounds = eng::relative_bounds(mapCanvas->owner().transform(), *anchorParent);
    const eng::Bounds boxBounds = eng::relative_bounds(root->defaultScreenSpaceCanvas->transform(), *anchorChildren);
    const eng::Vec2 offset = AutoAnchor::GetBoundsOffset(anchorBounds, boxBounds, side);
    eng::Vec2 local;
    try {
        local = UIUtils::WorldToLocalPointInRectangle(anchorParent->owner().transform().position());
    } catch (const eng::NullReferenceError&) {
        eng::log::warning("PlayerHeadBoxCtrl: no map camera or UI panel to place the box by");
        return;
    }
    eng::Transform& box = anchorChildren->owner().transform();
    // An anchor at (120, 40) with an offset of (90, 0) puts the box at (210, 40); z is kept.
    // AdjustPosInCanvas comes after, because it works on the position set here.
    box.set_local_position({local.x + offset.x, local.y + offset.y, box.local_position().z});
    AutoAnchor::AdjustPosInCanvas(*anchorChildren);
}

// Closes the box once, however often it is called. It drops the cards, hides the object, voids the
// guards, frees the instance slot, tells the listener whose box was closed and removes the
// blocker.
void PlayerHeadBoxCtrl::OnBoxDeselect() {
    if (_closed) return;
    cardDataList.clear();
    if (gameObject) gameObject->set_active(false);
    // Set before cbShowPlayerAdvHead and HideDialog run, so a call from either back into this
    // method ends at its first line.
    _closed = true;
    ++_showToken;
    auto& slot = PlayerHeadBoxSlot();
    if (slot.box.lock().get() == this) slot.box.reset();
    if (cbShowPlayerAdvHead) cbShowPlayerAdvHead(_playerId);
    if (m_blocker) eng::destroy(*m_blocker);
    // Emptied so that MakeBlocker, which tests it, can make a new one at the next showing.
    m_blocker = {};
    HideDialog();
}

void PlayerHeadBoxCtrl::TellFriendList(int result) const {
    if (_friendListCallBack) _friendListCallBack(result);
}

// A player on the black list gets a toast instead. For a stranger the request goes out directly;
// for a friend the click means removal, so HandleFriend runs only after the player confirms.
void PlayerHeadBoxCtrl::OnClickAddFriend() {
    if (IsTrue(_blackState)) return PlayerHeadBoxToast(994);
    if (!IsTrue(_friendState)) return HandleFriend();
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    AlertManager::Show(
        PlayerHeadBoxWithName(995, PlayerName ? PlayerName->text : _PlayerName),
        [weak] {
            if (auto self = std::dynamic_pointer_cast<PlayerHeadBoxCtrl>(weak.lock()); !IsNone(self)) self->HandleFriend();
        },
        [] {}, [] {}, PlayerHeadBoxLang(996), PlayerHeadBoxLang(997));
}

// Deletes the friend or sends a friend request, depending on _friendState. The callback gets 1
// after a deletion and 2 after a request that went out; other answers do not reach it.
void PlayerHeadBoxCtrl::HandleFriend() {
    const std::string pid = _playerId;
    // The name and the callback are those of this Show, even when the reply comes after the box closed.
    const std::string name = PlayerName ? PlayerName->text : _PlayerName;
    FriendListCallBack callback = _friendListCallBack;
    if (IsTrue(_friendState)) {
        PlayerHeadBoxRpc(cmd::kDelete, eng::Json{{"friendId", pid}}, false, [pid, name, callback](const eng::Json& data) {
            if (PlayerHeadBoxText(data, "state") != "ok") return;
            // Keeps the chat's friend list in step with the server; without a chat system the
            // toast and the callback still follow.
            if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->RemoveOneFriend(pid);
            AlertManager::ShowMini(PlayerHeadBoxWithName(1019, name));
            if (callback) callback(1);
        });
        return;
    }
    PlayerHeadBoxRpc(cmd::kMake,
                     eng::Json{{"playerNickName", Player::LocalPlayer().PlayerNickname()}, {"friendId", pid}}, false,
                     [callback](const eng::Json& data) {
                         // For example, "ok" and "online" give toast 1020 and callback 2, "self
                         // enough" gives toast 694 and no callback, and a text outside the table
                         // is only logged.
                         const std::string state = PlayerHeadBoxText(data, "state");
                         // Only a request that went out counts as sent.
                         if (FriendRequestResult::IsSent(state)) {
                             PlayerHeadBoxToast(1020);
                             if (callback) callback(2);
                         } else if (const std::optional<int> text = FriendRequestResult::TextOf(state)) {
                             PlayerHeadBoxToast(*text);
                         } else {
                             eng::log::warning("PlayerHeadBoxCtrl: friend request answered \"" + state + "\"");
                         }
                     });
}

// Asks before adding the player to the black list. A friend is named in the question (text 999);
// anyone else gets the general one (text 1000).
void PlayerHeadBoxCtrl::OnClickBlack() {
    if (IsTrue(_blackState)) return PlayerHeadBoxToast(998);
    const std::string pid = _playerId;
    FriendListCallBack callback = _friendListCallBack;
    const std::string text = IsTrue(_friendState)
                                 ? PlayerHeadBoxWithName(999, PlayerName ? PlayerName->text : _PlayerName)
                                 : PlayerHeadBoxLang(1000);
    AlertManager::Show(
        text,
        [pid, callback] {
            PlayerHeadBoxRpc(cmd::kBlack, eng::Json{{"friendId", pid}}, false, [pid, callback](const eng::Json& data) {
                if (PlayerHeadBoxText(data, "state") != "ok") return;
                if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->AddOneBlack(pid);
                PlayerHeadBoxToast(1021);
                if (callback) callback(1);
            });
        },
        [] {}, [] {});
}

// Closed to players on either side's black list, with a different toast for each. Otherwise the
// box closes first, and the chat dialog opens once the server has added the private chat.
void PlayerHeadBoxCtrl::OnClickTalk() {
    if (_isHidePrivateChat) return;
    if (IsTrue(_blackState)) return PlayerHeadBoxToast(1001);
    if (IsTrue(_hisBlackState)) return PlayerHeadBoxToast(1002);
    // Copied before closing, because OnBoxDeselect runs cbShowPlayerAdvHead, and code outside this
    // class could change the box's state there.
    const std::string pid = _playerId;
    OnBoxDeselect();
    PlayerHeadBoxRpc(cmd::kChat, eng::Json{{"friendId", pid}}, false, [](const eng::Json&) {
        auto dialog = Dialogs::ChatDialog();
        if (IsNone(dialog)) return eng::log::error("PlayerHeadBoxCtrl: no chat dialog");
        // Handed over by address, so it exists only until this reply handler ends.
        const eng::rt::Args args{true};
        UIUtils::ShowBlur(dialog, &args);
    });
}

void PlayerHeadBoxCtrl::OnClickPlayerInfo() {
    if (gameObject) gameObject->set_active(false);
}

void PlayerHeadBoxCtrl::OnClickFriendlyFight() {
    if (IsTrue(_blackState)) return PlayerHeadBoxToast(1003);
    if (IsTrue(_hisBlackState)) return PlayerHeadBoxToast(1004);
    const std::string pid = _playerId;
    // Copied with the id before the box closes. It runs last and also when the battle module is
    // missing, so the chat dialog closes either way.
    std::function<void()> closeChat = _ToCloseChatDialog;
    OnBoxDeselect();
    try {
        if (auto battle = Modules::BattleModule()) battle->EnterFriendBattle(pid);
    } catch (const eng::KeyNotFoundError&) {
        eng::log::error("PlayerHeadBoxCtrl: no battle module");
    }
    if (closeChat) closeChat();
}

void PlayerHeadBoxCtrl::OnClickInviteTeam() {
    // A black list entry on either side stops both actions; the toast depends on which of the two
    // was meant.
    if (IsTrue(_blackState) || IsTrue(_hisBlackState)) return PlayerHeadBoxToast(IsTrue(_isInTeam) ? 1005 : 1006);
    if (IsTrue(_isInTeam))
        Invite();
    else
        Apply();
    // Closing comes last because Invite and Apply read _playerId from the box. It happens even
    // when they refuse with a toast.
    OnBoxDeselect();
}

// Invites the player to the local player's team. It refuses a full team first, then asks for the
// other player's state; only CanBeInvite leads on to an invitation.
void PlayerHeadBoxCtrl::Invite() {
    TeamManager& teams = TeamManager::Instance();
    // IsInTeam is tested first, so the team controller is used only when there is a team.
    if (teams.IsInTeam() && teams.CurrenTeamCtrl()->IsTeamFull()) return PlayerHeadBoxToast(1007);
    const std::string pid = _playerId;
    teams.CheckPlayerTeamState(
        pid,
        [pid](int state) {
            switch (static_cast<InviteeState>(state)) {
                case InviteeState::IsOffLine: return PlayerHeadBoxToast(1011);
                case InviteeState::IsInTeam: return PlayerHeadBoxToast(1010);
                case InviteeState::RefuseAll: return PlayerHeadBoxToast(1012);
                case InviteeState::IsInBattle: return PlayerHeadBoxToast(1013);
                case InviteeState::CanBeInvite: break;
                // A state outside the enum ends without a toast or an invitation.
                default: return;
            }
            const eng::Json invitation{{"TeamMenberId", pid}, {"CaptainId", Player::LocalPlayer().PlayerID()}};
            TeamManager& current = TeamManager::Instance();
            // When IsCreateMyTeamdCtrl is false the invitation goes out at once. Otherwise a team
            // is created first and the invitation is sent from its success callback, so a failed
            // creation sends none.
            if (!current.IsCreateMyTeamdCtrl()) return TeamNewsManagerCtrl::GetInstance().SendInvitationNewsToInvitee(invitation);
            current.CreateNewTeam(
                [invitation](bool) {
                    PlayerHeadBoxToast(1008);
                    TeamNewsManagerCtrl::GetInstance().SendInvitationNewsToInvitee(invitation);
                },
                [](const std::string&) { eng::log::error(PlayerHeadBoxLang(1009)); });
        },
        [](const std::string&) { eng::log::error(PlayerHeadBoxLang(1014)); });
}

// The counterpart of Invite: asks to join the other player's team. A player who already has a team
// is refused before anything is sent.
void PlayerHeadBoxCtrl::Apply() {
    TeamManager& teams = TeamManager::Instance();
    if (teams.IsInTeam()) return PlayerHeadBoxToast(1041);
    const std::string pid = _playerId;
    teams.GetMainPlayerState(
        pid,
        [pid](int state) {
            switch (static_cast<InviterTeamState>(state)) {
                case InviterTeamState::InviterIsOffLine: return PlayerHeadBoxToast(1015);
                case InviterTeamState::InviterTeamIsFull: return PlayerHeadBoxToast(1017);
                case InviterTeamState::InviterTeamIsCloase: return PlayerHeadBoxToast(1016);
                // The one state that sends an application. It names the box's player as the one
                // applied to and the local player as the applicant; swapping the two would reverse
                // the request.
                case InviterTeamState::JoinedInviterTeam:
                    PlayerHeadBoxToast(1018);
                    TeamNewsManagerCtrl::GetInstance().SendBeApplyPalyerApplyMsg(
                        eng::Json{{"BeApplyerid", pid}, {"Applyerid", Player::LocalPlayer().PlayerID()}});
                    return;
                default: return;
            }
        },
        [](const std::string&) { eng::log::error(PlayerHeadBoxLang(1014)); });
}
