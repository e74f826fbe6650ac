/*
 * Builds a friends row from one JSON object and sends the requests behind its buttons. CreateItem
 * instantiates the template and hands it to InitItem, which reads the fields, fills the texts and
 * turns on the controls of the row's list. Clicks go out through FriendRpc, and the replies update
 * the chat, the red dots, the row and its tab. A reply can arrive after the row is gone, so
 * callbacks that touch a row hold it weakly and test it first. MoneyModelForShow works beside the
 * row, sending and collecting gifts for the same player.
 */
#include "services/social/friends/FriendItemCtrl.h"

#include <charconv>
#include <utility>

#include "engine/log.h"
#include "framework/CompositeFormat.h"
#include "framework/HotGameObjectExt.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/AwardData.h"
#include "player/AwardReceiveDialog.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "player/ResourceSystem.h"
#include "services/reddot/RedDotManager.h"
#include "services/social/chat/ChatDialog.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/friends/FriendRequestResult.h"
#include "services/social/friends/FriendView.h"
#include "services/social/friends/PlayerHeadBoxCtrl.h"
#include "ui/Dialogs.h"
#include "ui/alerts/AlertManager.h"
#include "ui/core/UIUtils.h"
#include "ui/text/OutsideText.h"
#include "ui/widgets/LanternButtons.h"

namespace {


std::string FriendItemLang(int key) { return HotBehaviour::LANG(key); }

void FriendItemToast(int key) { AlertManager::ShowMini(FriendItemLang(key)); }

// A null reply, or one without "state", reads as empty text and so counts as not ok.
bool FriendItemIsOk(const eng::Json& reply) { return FriendInfoText(reply, "state") == "ok"; }

void FriendItemPlace(const eng::Ref<eng::SceneObject>& go, float x, float y) {
    if (go) go->transform().set_local_position({x, y, 0});
}

}  // namespace

// With no client the call logs and returns without running either callback, so a caller can't
// count on one of them to finish its work.
void FriendRpc(const char* command, eng::Json data, bool wait, std::function<void(const eng::Json&)> onReply,
               std::function<void(const std::string&)> onError) {
    RpcClient* rpc = RpcClient::inst();
    if (!rpc) return eng::log::error(std::string(command) + ": no server connection");
    // The callbacks are moved into these wrappers because they have to outlive this call. An empty
    // onError falls back to the alert box.
    auto failed = [onError = std::move(onError)](const std::string& error) {
        if (onError) onError(error);
        else AlertManager::Show(error);
    };
    // Calling an empty std::function throws, so a request without a reply handler has to be caught
    // here.
    auto replied = [onReply = std::move(onReply)](const eng::Json& reply) {
        if (onReply) onReply(reply);
    };
    if (wait) rpc->RpcWait(command, data, replied, failed);
    else rpc->Rpc(command, data, replied, failed);
}

void ShowFriendGiftAwards(const eng::Json& reply, int title) {
    // The awards pass through the same result type as other resource replies; AwardData::Parse
    // then picks the "addResource" part for the dialog.
    ResourceResultPtr result =
        ResourceSystem::DeserializeResourceByNetRst(LogicUtils::TryGetObject(reply, "awardRes"), false);
    AwardData::List awards = AwardData::Parse(result, "addResource");
    AwardReceiveDialog::Show(HotBehaviour::LANG(title), awards, false);
}

// ---------------------------------------------------------------- the row

void FriendItemCtrl::RegisterMembers(eng::rt::ClassBuilder<FriendItemCtrl>& c) {
    c.field("PlayerName", &FriendItemCtrl::PlayerName);
    c.field("PlayerLv", &FriendItemCtrl::PlayerLv);
    c.field("RankName", &FriendItemCtrl::RankName);
    c.field("IsGame", &FriendItemCtrl::IsGame);
    c.field("OnlineInfo", &FriendItemCtrl::OnlineInfo);
    c.field("BlackPanel", &FriendItemCtrl::BlackPanel);
    c.field("AddingBtn", &FriendItemCtrl::AddingBtn);
    c.field("AddFriendBtn", &FriendItemCtrl::AddFriendBtn);
    c.field("AcceptPanel", &FriendItemCtrl::AcceptPanel);
    c.field("OnlineInfoParent", &FriendItemCtrl::OnlineInfoParent);
    c.field("FriendPanel", &FriendItemCtrl::FriendPanel);
    c.field("PlayerHeadParent", &FriendItemCtrl::PlayerHeadParent);
    c.field("MoneyBox", &FriendItemCtrl::MoneyBox);
    c.field("SendMoneyBtn", &FriendItemCtrl::SendMoneyBtn);
    c.field("AreadySent", &FriendItemCtrl::AreadySent);
    c.field("AcceptBtn", &FriendItemCtrl::AcceptBtn);
    c.field("IgnoreBtn", &FriendItemCtrl::IgnoreBtn);
    // OnClickPeopleItem is not among these names: LoadHead hands it to the head control in code.
    c.method("OnClickMakeFriend", &FriendItemCtrl::OnClickMakeFriend);
    c.method("OnClickAcceptFriend", &FriendItemCtrl::OnClickAcceptFriend);
    c.method("OnClickIgnoreFriend", &FriendItemCtrl::OnClickIgnoreFriend);
    c.method("OnClickRemoveBlackFriend", &FriendItemCtrl::OnClickRemoveBlackFriend);
    c.method("OnClickTalkFriend", &FriendItemCtrl::OnClickTalkFriend);
    c.method("OnClickPk", &FriendItemCtrl::OnClickPk);
}

std::weak_ptr<FriendItemCtrl> FriendItemCtrl::Weak() {
    // The cast pointer shares ownership with the original, so the weak pointer expires together
    // with the row. The row must already be held by a shared_ptr, which rules out a call from a
    // constructor.
    return std::static_pointer_cast<FriendItemCtrl>(shared_from_this());
}

std::shared_ptr<FriendItemCtrl> FriendItemCtrl::CreateItem(eng::Transform* parent, const eng::Json& friendInfo,
                                                           FriendType kind, std::shared_ptr<LanterTagBtnCtrl> tab,
                                                           HandleCallBack onHandleCb) {
    auto row = LogicUtils::AddHotChild<FriendItemCtrl>(parent, kPath, false);
    // The row is filled before the caller sees it. The tab and the callback are moved on, so they
    // are empty here afterwards.
    if (row) row->InitItem(friendInfo, kind, std::move(tab), std::move(onHandleCb));
    return row;
}

// Meant for a fresh row: each call adds another listener to the accept and ignore buttons, and
// most controls are only turned on, not back off.
void FriendItemCtrl::InitItem(const eng::Json& friendInfo, FriendType kind, std::shared_ptr<LanterTagBtnCtrl> tab,
                              HandleCallBack handle) {
    onHandleCb = std::move(handle);
    _kind = kind;
    _playerId = FriendInfoText(friendInfo, "playerId");
    // An absent key keeps the field's default, "false" for the box and "true" for the send button.
    // Both are compared in lower case below, unlike "isGame" and "isApply", whose texts are "True"
    // and "False".
    if (friendInfo.contains("IsShowBox")) _isShowBox = FriendInfoText(friendInfo, "IsShowBox");
    if (friendInfo.contains("IsShowSendBtn")) _isShowSendBtn = FriendInfoText(friendInfo, "IsShowSendBtn");
    _playerName = FriendInfoText(friendInfo, "playerNickName");
    _playerLv = FriendInfoText(friendInfo, "playerLv");
    _faceId = FriendInfoText(friendInfo, "FaceId");

    if (FriendInfoText(friendInfo, "isGame") == "True") UIUtils::SetText(IsGame, "Online");
    if (FriendInfoText(friendInfo, "isApply") == "True") UIUtils::SetShown(AddingBtn, true);
    if (_isShowBox == "true") UIUtils::SetShown(MoneyBox, true);
    // A gift sent earlier puts the row in the same state as one sent just now.
    if (_isShowSendBtn == "false") sendGiftSucceed();

    // Capturing the row itself would keep it alive as long as the button holds the listener. A
    // pointer that still locks may nevertheless count as none, hence both tests in each callback.
    const auto weak = Weak();
    if (AcceptBtn) AcceptBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickAcceptFriend();
        });
    if (IgnoreBtn) IgnoreBtn->on_click.add_listener([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickIgnoreFriend();
        });

    // Values from the server go into our texts as written.
    UIUtils::SetText(PlayerLv, "LV." + OutsideText::Literal(_playerLv));
    // Key 1 is the title; it is empty for the lowest tier.
    UIUtils::SetText(RankName, GetRankName(FriendInfoText(friendInfo, "FightingNum"))[1]);
    LoadHead();
    // Stored before the black list branch returns, because taking a player off that list reloads
    // the tab too.
    _freshBtn = std::move(tab);

    // Black list rows end here: they show no online state, and the panels chosen further down
    // belong to the other lists.
    if (kind == FriendType::BlackList) {
        UIUtils::SetShown(BlackPanel, true);
        if (eng::Transform* remove = BlackPanel ? BlackPanel->transform().find("RemoveBtn") : nullptr)
            if (auto* label = remove->owner().get_in_children<eng::Text>(true)) label->set_text(FriendItemLang(friend_texts::kRemoveLabel));
        UIUtils::SetText(OnlineInfo, "");
        UIUtils::SetShown(OnlineInfoParent, false);
        return;
    }
    // In a friend's info "state" is the online flag as text, while in replies it is an outcome
    // code. With neither value the text stays as the template has it.
    const std::string state = FriendInfoText(friendInfo, "state");
    if (state == "False")
        UIUtils::SetText(OnlineInfo,
                         CompositeFormat::FillPlaceholders(FriendItemLang(friend_texts::kOffline),
                                                           {OutsideText::Literal(FriendInfoText(friendInfo, "offlineTime")),
                                                            UnitName(FriendInfoText(friendInfo, "unit"))}));
    else if (state == "True")
        UIUtils::SetText(OnlineInfo, FriendItemLang(friend_texts::kOnline));

    // Each case turns on its own panel and turns none off, so the other lists' panels stay as the
    // template set them.
    switch (kind) {
        case FriendType::FriendList:
            UIUtils::SetShown(FriendPanel, true);
            FriendItemPlace(OnlineInfoParent, 480, 37.5f);
            break;
        case FriendType::AcceptList:
            UIUtils::SetShown(AcceptPanel, true);
            FriendItemPlace(AcceptPanel, 330, -30);
            if (AcceptBtn)
                if (auto* label = AcceptBtn->owner().get_in_children<eng::Text>(true)) label->set_text(FriendItemLang(friend_texts::kAcceptLabel));
            if (IgnoreBtn)
                if (auto* label = IgnoreBtn->owner().get_in_children<eng::Text>(true)) label->set_text(FriendItemLang(friend_texts::kIgnoreLabel));
            FriendItemPlace(OnlineInfoParent, 480, 30);
            break;
        case FriendType::MakeList:
            UIUtils::SetShown(AddFriendBtn, true);
            FriendItemPlace(OnlineInfoParent, 330, 0);
            break;
        // Handled by the early return above.
        case FriendType::BlackList: break;
    }
}

void FriendItemCtrl::LoadHead() {
    // Another player's name is shown as written.
    OutsideText::SetPlain(PlayerName.get(), _playerName);
    // The name is already set by now, so a template without a head slot still shows it.
    if (!PlayerHeadParent) return;
    // Needs _playerId and _faceId, so InitItem calls LoadHead only after reading them.
    ctrl = PlayerHeadCtrl::Show(&PlayerHeadParent->transform(), _playerId, _faceId, 0, false, false);
    const auto weak = Weak();
    if (ctrl) ctrl->SetOclickHeadAction([weak] {
            if (auto self = weak.lock(); self && !IsNone(self)) self->OnClickPeopleItem();
        });
}

std::map<int, std::string> FriendItemCtrl::GetRankName(const std::string& fightingNum) {
    // A text that is no integer ranks as 0.
    int64_t n = 0;
    const char* end = fightingNum.data() + fightingNum.size();
    // from_chars reads "12.5" as 12 and stops at the point; the end test turns such a partial read
    // into 0.
    if (auto [at, ec] = std::from_chars(fightingNum.data(), end, n); ec != std::errc() || at != end) n = 0;
    struct Tier {
        int64_t below;
        const char* tier;
        int text;  // 0: no title
    };
    // Ordered by rising exclusive bound, since the first match wins: 999 gives tier "1" without a
    // title, 1000 gives tier "2" with text 706, and 7500 gives tier "3" with text 707. From 100000
    // on no entry matches, and text 711 with tier "6" is used.
    static constexpr Tier kTiers[] = {{1000, "1", 0},    {5000, "2", 706},   {10000, "3", 707},
                                      {20000, "4", 708}, {40000, "5", 709}, {100000, "6", 710}};
    if (n >= 1)
        for (const Tier& t : kTiers)
            if (n < t.below) return {{1, t.text ? FriendItemLang(t.text) : ""}, {2, t.tier}};
    return {{1, FriendItemLang(711)}, {2, "6"}};
}

std::string FriendItemCtrl::UnitName(const std::string& unit) {
    int n = -1;
    const char* end = unit.data() + unit.size();
    if (auto [at, ec] = std::from_chars(unit.data(), end, n); ec != std::errc() || at != end) return "";
    // The unit is an offset into consecutive language texts, so "2" gives the text at kFirstUnit +
    // 2. The range test keeps other numbers from picking an unrelated text.
    if (n < 0 || n >= friend_texts::kUnitCount) return "";
    return FriendItemLang(friend_texts::kFirstUnit + n);
}

void FriendItemCtrl::sendGiftSucceed() {
    UIUtils::SetShown(SendMoneyBtn, false);
    UIUtils::SetShown(AreadySent, true);
}

void FriendItemCtrl::FreshTab(bool reload) {
    // A row may have been created without a tab, or outlive it; then there is nothing to refresh.
    if (!_freshBtn || IsNone(_freshBtn) || !_freshBtn->toggle) return;
    if (reload) _freshBtn->Reload();
    else _freshBtn->toggle->set_is_on(true);
}

void FriendItemCtrl::OnClickPeopleItem() {
    auto box = PlayerHeadBoxCtrl::GetInstance();
    if (!box) return;
    const auto weak = Weak();
    // The box reports back a number: 2 marks the row as having a request under way, 1 reloads the
    // tab, and other values change nothing.
    box->Show(
        _playerId, gameObject ? eng::Ref<eng::SceneObject>(gameObject) : eng::Ref<eng::SceneObject>(),
        [weak](int result) {
            auto self = weak.lock();
            if (!self || IsNone(self)) return;
            if (result == 2) UIUtils::SetShown(self->AddingBtn, true);
            else if (result == 1) self->FreshTab(true);
        },
        nullptr, false);
}

void FriendItemCtrl::OnClickMakeFriend() {
    // The mark appears at once, before the server answers. The reply only chooses a toast and
    // touches no member, so this callback needs no hold on the row.
    UIUtils::SetShown(AddingBtn, true);
    FriendRpc(friend_commands::kMake, {{"playerNickName", Player::LocalPlayer().PlayerNickname()}, {"friendId", _playerId}}, false,
              [](const eng::Json& reply) {
                  // A state for which TextOf has no text passes silently.
                  if (auto text = FriendRequestResult::TextOf(FriendInfoText(reply, "state"))) FriendItemToast(*text);
              });
}

void FriendItemCtrl::OnClickAcceptFriend() {
    const auto weak = Weak();
    // Copied because the reply needs the id even when the row no longer exists.
    const std::string pid = _playerId;
    FriendRpc(friend_commands::kHandle, {{"friendId", pid}, {"handle", "accept"}}, false, [weak, pid](const eng::Json& reply) {
        if (!FriendItemIsOk(reply)) return;
        // The chat's friend set follows the server, whether or not the row is still there.
        if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->AddOneFriend(pid);
        RedDotManager::friend_().Check();
        FriendItemToast(friend_texts::kAccepted);
        // Only the row's own work depends on the row. The locked pointer also keeps it alive
        // through onHandleCb, should that callback drop the list's rows.
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        if (self->onHandleCb) self->onHandleCb();
        self->FreshTab(false);
    });
}

void FriendItemCtrl::OnClickIgnoreFriend() {
    const auto weak = Weak();
    FriendRpc(friend_commands::kHandle, {{"friendId", _playerId}, {"handle", "ignore"}}, false, [weak](const eng::Json& reply) {
        if (!FriendItemIsOk(reply)) return;
        // The red dot and the toast come before the row test, so they follow the server's answer
        // even if the screen was closed meanwhile.
        RedDotManager::friend_().Check();
        FriendItemToast(friend_texts::kIgnored);
        auto self = weak.lock();
        if (!self || IsNone(self)) return;
        self->FreshTab(false);
        if (self->onHandleCb) self->onHandleCb();
    });
}

void FriendItemCtrl::OnClickRemoveBlackFriend() {
    const auto weak = Weak();
    const std::string pid = _playerId;
    // Nothing is sent until the player confirms; cancelling only shows a toast.
    AlertManager::Show(
        FriendItemLang(friend_texts::kRemoveAsk),
        [weak, pid] {
            FriendRpc(friend_commands::kRemoveBlack, {{"friendId", pid}}, false, [weak, pid](const eng::Json& reply) {
                if (!FriendItemIsOk(reply)) return;
                // The chat's own black list is updated first and without the row, then the tab is
                // reloaded so that its list is fetched or drawn anew.
                if (auto chat = ChatSystem::Instance(); !IsNone(chat)) chat->RemoveOneBlack(pid);
                if (auto self = weak.lock(); self && !IsNone(self)) self->FreshTab(true);
            });
        },
        [] { FriendItemToast(friend_texts::kRemoveCancelled); }, [] {}, FriendItemLang(friend_texts::kRemoveOk),
        FriendItemLang(friend_texts::kRemoveCancel));
}

void FriendItemCtrl::OnClickTalkFriend() {
    // The dialog opens only from the reply, after the server has handled the new conversation; a
    // null reply leaves it closed.
    FriendRpc(friend_commands::kAddChat, {{"friendId", _playerId}}, true, [](const eng::Json& reply) {
        if (reply.is_null()) return;
        auto dialog = Dialogs::ChatDialog();
        if (IsNone(dialog)) return eng::log::error("FriendItemCtrl: no chat dialog");
        const eng::rt::Args args{true};
        UIUtils::ShowBlur(dialog, &args);
    });
}

void FriendItemCtrl::OnClickPk() {
    // No request goes out: the click only shows and logs this text.
    const std::string text = FriendItemLang(friend_texts::kNoDuel);
    AlertManager::ShowMini(text);
    eng::log::warning(text);
}

// ---------------------------------------------------------------- the gifts

void MoneyModelForShow::RegisterMembers(eng::rt::ClassBuilder<MoneyModelForShow>& c) {
    c.field("m_FriendItemCtrl", &MoneyModelForShow::m_FriendItemCtrl);
    c.field("MoneyBox", &MoneyModelForShow::MoneyBox);
    c.method("OnclickSendMoney", &MoneyModelForShow::OnclickSendMoney);
    c.method("OnclickGetMoney", &MoneyModelForShow::OnclickGetMoney);
}

std::weak_ptr<MoneyModelForShow> MoneyModelForShow::Weak() {
    return std::static_pointer_cast<MoneyModelForShow>(shared_from_this());
}

void MoneyModelForShow::OnclickSendMoney() {
    auto row = m_FriendItemCtrl.lock();
    if (!row || IsNone(row)) return eng::log::error("MoneyModelForShow: no friend row");
    // The id is copied and the row held weakly, since two server round trips may pass before the
    // row is needed again.
    const std::string pid = row->_playerId;
    std::weak_ptr<FriendItemCtrl> weakRow = row;
    const auto failed = [](const std::string&) { eng::log::error("赠送过程出错"); };
    // Two steps: the first request asks whether a gift may go out, and the second, sent from its
    // reply, gives it. "Friend24H" and "hadSend" stop the chain with their own toast.
    FriendRpc(
        friend_commands::kCheckSend, {{"group_id", kGroupId}, {"friend_id", pid}}, true,
        [pid, weakRow, failed](const eng::Json& reply) {
            const std::string state = FriendInfoText(reply, "state");
            if (state == "Friend24H") return FriendItemToast(friend_texts::kFriend24H);
            if (state == "hadSend") return FriendItemToast(friend_texts::kHadSend);
            // `failed` is captured by copy, as OnclickSendMoney has long returned when this inner
            // request is made.
            FriendRpc(
                friend_commands::kSendGift, {{"friend_id", pid}, {"group_id", kGroupId}}, true,
                [weakRow](const eng::Json& sent) {
                    if (!FriendItemIsOk(sent)) return FriendItemToast(friend_texts::kSendFailed);
                    // The row switches to the already-sent mark if it still exists; the toast
                    // appears either way.
                    if (auto r = weakRow.lock(); r && !IsNone(r)) r->sendGiftSucceed();
                    FriendItemToast(friend_texts::kSent);
                },
                failed);
        },
        [](const std::string&) { eng::log::error("检查资源是否足够出错"); });
}

void MoneyModelForShow::OnclickGetMoney() {
    auto row = m_FriendItemCtrl.lock();
    if (!row || IsNone(row)) return eng::log::error("MoneyModelForShow: no friend row");
    // Holds this object rather than the row, because the reply hides this object's own MoneyBox.
    const auto weak = Weak();
    FriendRpc(
        friend_commands::kAcceptGift, {{"friend_id", row->_playerId}}, true,
        [weak](const eng::Json& reply) {
            // At the limit nothing is awarded, so the box stays visible and no award dialog opens.
            if (FriendInfoText(reply, "state") == "over the max") return FriendItemToast(friend_texts::kOverMax);
            eng::log::warning(ZRJson::Serialize(reply));
            // The awards are shown even when the row has gone; only hiding the box needs it.
            ShowFriendGiftAwards(reply, friend_texts::kAwardTitle);
            if (auto self = weak.lock(); self && !IsNone(self)) UIUtils::SetShown(self->MoneyBox, false);
        },
        [](const std::string&) { eng::log::error("赠送过程出错"); });
}
