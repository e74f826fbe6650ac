/*
 * Drives a private chat panel: a column of conversation rows, the messages of the open
 * conversation, sending, and the server's new-message push. InitPrivateChatItems fetches the rows
 * and selects the first; a selection goes through the row's callback to
 * UpdatePrivateChatFriendInfos, which puts the previous conversation away and fetches the new one.
 * _nowPriChatFriendId and _curIndex say which conversation is open, and
 * DangQianSiLiaoDuixiangListData holds its messages, from which the scroll list fills its items.
 * Leaving a conversation stores that list on the device first and then has the server drop its
 * copy. Replies arrive later, so their handlers hold weak pointers and check that the panel, and
 * where it matters the show or the friend, is still the same.
 */
#include "services/social/chat/PrivateChatDialogCtrl.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "engine/math.h"
#include "engine/ui/html_color.h"
#include "framework/LogicUtils.h"
#include "framework/ZRJson.h"
#include "net/RpcClient.h"
#include "player/HeadManager.h"
#include "player/Player.h"
#include "player/PlayerHeadCtrl.h"
#include "services/social/chat/ChatDialogCtrl.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/MainSceneMiniChatDialog.h"
#include "services/social/friends/FriendItemCtrl.h"
#include "ui/text/OutsideText.h"

namespace {

namespace opc_cmd = private_chat_commands;

void OldPrivateLog(const std::string& prefix, const std::string& error) { eng::log::error(prefix + error); }

void OldPrivateShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// A reply value as text: a text itself, a number in decimal; `fallback` otherwise.
std::string OldPrivateText(const eng::Json& o, const char* key, const std::string& fallback = "") {
    if (!o.is_object()) return fallback;
    auto it = o.find(key);
    // Objects and arrays have no plain text form here, so they count as missing, like null.
    if (it == o.end() || it->is_null() || it->is_object() || it->is_array()) return fallback;
    return ZRJson::ToText(*it);
}

// Takes JSON integers alone: a text such as "5" or a fraction such as 1.5 gives the fallback, so a
// badly typed field cannot throw here.
int32_t OldPrivateInt(const eng::Json& o, const char* key, int32_t fallback) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_number_integer()) return fallback;
    return LogicUtils::TryGetInt(o, key, fallback);
}

// A message of a reply or a push; the own side for kind 2.
PrivateChatEntity OldPrivateMessage(const eng::Json& m) {
    // Works on a value of whatever shape: missing fields fall back one by one. An empty object
    // becomes a TextMsg at time "0" with no content, isWin -1 and self false, while msgType 2
    // gives a VSReport with self true.
    PrivateChatEntity e;
    const int32_t type = OldPrivateInt(m, "msgType", 0);
    e.msgType = static_cast<PrivateMsgType>(type);
    e.msgTime = OldPrivateText(m, "msgTime", "0");
    e.content = OldPrivateText(m, "content");
    e.self = type == static_cast<int32_t>(PrivateMsgType::VSReport);
    if (m.is_object() && m.contains("pkId") && m["pkId"].is_string()) e.pkId = m["pkId"].get<std::string>();
    e.isWin = OldPrivateInt(m, "isWin", -1);
    return e;
}

void OldPrivateMove(eng::SceneObject* go, eng::Vec2 at) {
    if (!go) return;
    if (eng::LayoutRect* r = eng::LayoutRect::of(*go)) r->set_anchored_position(at);
}

void OldPrivateDestroyChildren(eng::Transform* parent) {
    if (!parent) return;
    // Runs from the last child to the first, so a child that leaves the parent at once does not
    // shift the ones still to be visited.
    for (int i = parent->child_count() - 1; i >= 0; --i) eng::destroy(parent->child(i).owner());
}

void OldPrivateColour(const eng::Ref<eng::Image>& image, const char* hex) {
    if (!image) return;
    // A colour text that does not parse leaves the image as it was.
    if (auto c = eng::parse_html_color(hex)) image->set_color(*c);
}

}  // namespace

// ---------------------------------------------------------------- a row

void PrivateChatItemCtrl::RegisterMembers(eng::rt::ClassBuilder<PrivateChatItemCtrl>& c) {
    c.field("PlayerName", &PrivateChatItemCtrl::PlayerName);
    c.field("RankName", &PrivateChatItemCtrl::RankName);
    c.field("RankIcon", &PrivateChatItemCtrl::RankIcon);
    c.field("PlayerHeadParent", &PrivateChatItemCtrl::PlayerHeadParent);
    c.field("HighLightObj", &PrivateChatItemCtrl::HighLightObj);
    c.field("BG", &PrivateChatItemCtrl::BG);
    c.method("OnClickItem", &PrivateChatItemCtrl::OnClickItem);
    c.method("OnClickClose", &PrivateChatItemCtrl::OnClickClose);
}

// May run again on the same row: it replaces the callbacks, the texts and the head, and ends with
// the row unselected. Missing or badly typed entry fields become empty texts or 0.
void PrivateChatItemCtrl::Bind(const eng::Json& entry, int index, SelectCallback onSelect,
                               std::function<void()> closeItem, std::function<void()> closeChatDialog) {
    _index = index;
    _getFriendItemCallBack = std::move(onSelect);
    _closeItem = std::move(closeItem);
    _ToCloseChatDialog = std::move(closeChatDialog);
    _playerId = OldPrivateText(entry, "playerId");
    _playerName = OldPrivateText(entry, "playerNickName");
    _playerLv = OldPrivateText(entry, "playerLv");
    _faceId = OldPrivateText(entry, "FaceId");
    _msgNumber = OldPrivateInt(entry, "msgNumber", 0);
    OutsideText::SetPlain(PlayerName.get(), _playerName);
    // The former head goes first, otherwise a second Bind would leave two heads under the same
    // parent.
    if (head && head->gameObject) eng::destroy(*head->gameObject);
    // Uses the member and not the closeChatDialog parameter, whose content was moved away above.
    head = PlayerHeadParent ? HeadBannerHelper::LoadHead(PlayerHeadParent, _playerId, _faceId, 0, -1, _ToCloseChatDialog)
                            : nullptr;
    SetHighlight(false);
}

void PrivateChatItemCtrl::SetHighlight(bool on) {
    OldPrivateShown(HighLightObj, on);
    if (BG) BG->set_color(on ? kHighlighted : kPlain);
}

// The panel is told first, so it can take the highlight off the previous row before this one gets
// it. A click on the row that is already open returns early in the panel and merely highlights the
// row again. The name is passed twice, once as the title and once as the nickname shown beside
// messages.
void PrivateChatItemCtrl::OnClickItem() {
    if (_getFriendItemCallBack)
        _getFriendItemCallBack(_playerId, _index, _playerName, _faceId, _faceFrameId, _rankLevel, _nationalId,
                               _playerName);
    _msgNumber = 0;
    SetHighlight(true);
}

// The server deletes the conversation first; the row goes after its success, and on an error it
// stays in place.
void PrivateChatItemCtrl::OnClickClose() {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    FriendRpc(
        opc_cmd::kDeleteItem, eng::Json{{"friendId", _playerId}}, true,
        [weak](const eng::Json&) {
            // The row may be gone when the answer comes. Holding the locked pointer also keeps it
            // alive during _closeItem, because the panel's CloseItem destroys its rows, this one
            // included.
            auto self = std::dynamic_pointer_cast<PrivateChatItemCtrl>(weak.lock());
            if (!IsNone(self) && self->_closeItem) self->_closeItem();
        },
        [](const std::string& error) { OldPrivateLog("获取信息失败||", error); });
}

// ---------------------------------------------------------------- a message item

void PrivateChatInfoItemCtrl::RegisterMembers(eng::rt::ClassBuilder<PrivateChatInfoItemCtrl>& c) {
    c.field("PlayerHeadParent", &PrivateChatInfoItemCtrl::PlayerHeadParent);
    c.field("BG", &PrivateChatInfoItemCtrl::BG);
    c.field("PlayerNameAndTime", &PrivateChatInfoItemCtrl::PlayerNameAndTime);
    c.field("Content", &PrivateChatInfoItemCtrl::Content);
    c.field("ContentRect", &PrivateChatInfoItemCtrl::ContentRect);
    c.field("RankIcon", &PrivateChatInfoItemCtrl::RankIcon);
    c.field("NationalIcon", &PrivateChatInfoItemCtrl::NationalIcon);
    c.field("PlayerMsgBg", &PrivateChatInfoItemCtrl::PlayerMsgBg);
    c.field("Triangle", &PrivateChatInfoItemCtrl::Triangle);
    c.field("MsgParent", &PrivateChatInfoItemCtrl::MsgParent);
    c.field("PlayerMsgBgImg", &PrivateChatInfoItemCtrl::PlayerMsgBgImg);
    c.field("TriangleImg", &PrivateChatInfoItemCtrl::TriangleImg);
}

// Computes the sizes from the text's preferred width w and height h. With w 40 below `width`, the
// bubble is `width` - 20 wide and the shift is 20. From `width` upwards the bubble stays at
// `width` + 20 and the shift at 0.
PrivateChatInfoItemCtrl::Sizes PrivateChatInfoItemCtrl::Measure(PrivateMsgType type, float w, float h) {
    Sizes s;
    // A text as high as _textOneLineMaxHeight gives exactly _itemHeight, and extra text height is
    // added one to one. Other message types have a fixed height.
    s.item = type == PrivateMsgType::TextMsg ? eng::Vec2{_itemWidth, _itemHeight + h - _textOneLineMaxHeight}
                                             : eng::Vec2{_itemWidth, 180};
    s.text = {width, h};
    s.bubble = {std::min(w, width) + 20, std::min(h, hight) + 30};
    s.shift = w < width ? (width - w) / 2 : 0;
    return s;
}

// Fills an item that may have shown another message before, so positions, colours and the
// triangle's rotation are set for both sides and not just for the player's own.
void PrivateChatInfoItemCtrl::InitItem(const PrivateChatEntity& m, const std::string& friendId,
                                       const std::string& faceId, const std::string& nickName) {
    entity = m;
    const bool own = m.self;
    eng::Text* content = Content.get();
    // Other players' text is shown as written.
    OutsideText::SetPlain(content, m.content);
    // Measured after the text is set, since the preferred size depends on it.
    const float w = content ? content->preferred_width() : 0, h = content ? content->preferred_height() : 0;
    const Sizes s = Measure(m.msgType, w, h);
    if (ItemRect) ItemRect->set_size_delta(s.item);
    if (m.msgType == PrivateMsgType::TextMsg) {
        if (ContentRect) ContentRect->set_size_delta(s.text);
        OldPrivateShown(MsgParent, true);
    }
    int32_t seconds = 0;
    // std::stoll throws on a text without a leading number and on one out of its range; both end
    // as 0. A text like "12abc" reads as 12.
    try {
        seconds = static_cast<int32_t>(std::stoll(m.msgTime));
    } catch (...) {
        seconds = 0;
    }
    const std::string time = ChatMsgCtrl::getChatStyleTime(seconds);
    const Player& me = Player::LocalPlayer();
    if (PlayerNameAndTime) {
        // Own messages put the time before the name, others put the name first, matching the right
        // and left alignment set below.
        OutsideText::SetPlain(PlayerNameAndTime.get(), own ? time + " " + me.PlayerNickname() + " "
                                                            : nickName + " " + time + " ");
        PlayerNameAndTime->alignment = own ? eng::Text::Anchor::MiddleRight : eng::Text::Anchor::MiddleLeft;
        OldPrivateMove(&PlayerNameAndTime->owner(), own ? eng::Vec2{-14, -35} : eng::Vec2{40, -35});
    }
    // A reused item still carries the head of its previous message; it is removed before the new
    // one loads.
    if (head && head->gameObject) eng::destroy(*head->gameObject);
    head.reset();
    if (PlayerHeadParent) {
        head = own ? HeadBannerHelper::LoadHead(PlayerHeadParent, me.PlayerID(), me.FaceID(), 0, -1, nullptr)
                   : HeadBannerHelper::LoadHead(PlayerHeadParent, friendId, faceId, 0, -1, nullptr);
        PlayerHeadParent->transform().set_local_scale({0.8f, 0.8f, 0.8f});
        OldPrivateMove(PlayerHeadParent.get(), own ? eng::Vec2{330, -75} : eng::Vec2{-330, -75});
    }
    OldPrivateMove(NationalIcon.get(), own ? eng::Vec2{190, -40} : eng::Vec2{-190, -40});
    if (content) {
        // Must come before the bubble is placed, which reads this y position back.
        OldPrivateMove(&content->owner(), own ? eng::Vec2{45, -90} : eng::Vec2{-45, -97});
        // Short texts keep to the bubble's outer side.
        if (w < width) content->alignment = own ? eng::Text::Anchor::MiddleRight : eng::Text::Anchor::MiddleLeft;
    }
    if (Triangle) {
        OldPrivateMove(Triangle.get(), own ? eng::Vec2{256.6f, -116} : eng::Vec2{-253.1f, -116});
        // One triangle image serves both sides: half a turn points it the other way for own
        // messages.
        Triangle->transform().set_local_rotation(eng::quat_from_euler({0, 0, own ? 180.f : 0.f}));
    }
    if (PlayerMsgBg) {
        if (eng::LayoutRect* r = eng::LayoutRect::of(*PlayerMsgBg)) {
            r->set_size_delta(s.bubble);
            // The bubble follows the text's height: own texts lie at -90, so the bubble goes to
            // -75; others lie at -97, so it goes to -82. Without a text rect it falls back to 15.
            const float textY = content && eng::LayoutRect::of(content->owner())
                                    ? eng::LayoutRect::of(content->owner())->anchored_position().y
                                    : 0;
            // The shift is half the width the text leaves unused, and the bubble is narrower by
            // that same width. With a centred pivot the two cancel out at the outer edge: 40
            // unused units move the centre out by 20 and shorten each half by 20, so short and
            // long bubbles line up.
            r->set_anchored_position({own ? 47 + s.shift : -43 - s.shift, textY + 15});
        }
    }
    OldPrivateColour(PlayerMsgBgImg, own ? kOwnColour : kOtherColour);
    OldPrivateColour(TriangleImg, own ? kOwnColour : kOtherColour);
}

// ---------------------------------------------------------------- the panel

void PrivateChatDialogCtrl::RegisterMembers(eng::rt::ClassBuilder<PrivateChatDialogCtrl>& c) {
    c.field("FriendItems", &PrivateChatDialogCtrl::FriendItems);
    c.field("ItemHideParent", &PrivateChatDialogCtrl::ItemHideParent);
    c.field("ItemInfoParent", &PrivateChatDialogCtrl::ItemInfoParent);
    c.field("PlayerName", &PrivateChatDialogCtrl::PlayerName);
    c.field("ScrollList", &PrivateChatDialogCtrl::ScrollList);
    c.field("NoReadNum", &PrivateChatDialogCtrl::NoReadNum);
    c.field("TipDialog", &PrivateChatDialogCtrl::TipDialog);
}

// One missing part is enough: an open friend without rows counts as null too.
bool PrivateChatDialogCtrl::IsNullChatObj() const {
    return _nowPriChatFriendId.empty() || _privateChatItemList.empty();
}

// The row keeps this callback, so it holds the panel weakly; a click that outlives the panel does
// nothing.
PrivateChatItemCtrl::SelectCallback PrivateChatDialogCtrl::SelectCallback() {
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    return [weak](const std::string& id, int index, const std::string& name, const std::string& faceId,
                  const std::string& frameId, int rankLevel, const std::string& nationalId, const std::string& nick) {
        if (auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock()); !IsNone(self))
            self->UpdatePrivateChatFriendInfos(id, index, name, faceId, frameId, rankLevel, nationalId, nick);
    };
}

// Tells the server that the panel is open and starts listening for pushes once it agrees. On an
// error no listener is set and `listening` stays as it was.
void PrivateChatDialogCtrl::OnEnable() {
    ++showCount;
    // The count tells this show from later ones. Shown at 1 and hidden at 2, a late answer that
    // carries 1 finds 2 and stops; a second show would make it 3, so that answer still does not
    // match.
    const int32_t show = showCount;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    FriendRpc(
        opc_cmd::kState, eng::Json{{"state", true}}, true,
        [weak, show](const eng::Json&) {
            auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock());
            // A hide since this show already took the listener down.
            if (IsNone(self) || self->showCount != show) return;
            RpcClient* rpc = RpcClient::inst();
            if (!rpc) return;
            rpc->On(opc_cmd::kPush, [weak](const eng::Json& data) {
                if (auto panel = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock()); !IsNone(panel))
                    panel->OnGetPrivateChatMsg(data);
            });
            // Set after the listener is registered, so OnDisable removes it just when there is
            // one.
            self->listening = true;
        },
        [](const std::string& error) { OldPrivateLog("PrivateChatDialogCtrl open state: ", error); });
}

void PrivateChatDialogCtrl::OnDisable() {
    // Raised here as well, so that an open request still under way cannot register the listener on
    // a hidden panel.
    ++showCount;
    RpcClient* rpc = RpcClient::inst();
    if (listening && rpc) rpc->RemoveOn(opc_cmd::kPush);
    listening = false;
    // Needs the open friend id and its messages, so it must run before both are reset below.
    DeletedAndUpdateCache();
    DestroyRows();
    OldPrivateDestroyChildren(ItemHideParent.get());
    if (auto list = ScrollList.lock(); !IsNone(list)) list->Clear();
    _curIndex = -1;
    _nowPriChatFriendId.clear();
    FriendRpc(opc_cmd::kState, eng::Json{{"state", false}}, true, nullptr,
              [](const std::string& error) { OldPrivateLog("PrivateChatDialogCtrl closed state: ", error); });
    OldPrivateShown(TipDialog, false);
}

// Null callbacks keep the ones given earlier, which is what CloseItem relies on when it reloads
// the list. The answer numbers its rows from 0 and appends them, so the row list has to be empty
// by then.
void PrivateChatDialogCtrl::InitPrivateChatItems(std::function<void()> closeChatDialog,
                                                 std::function<void(int)> closeInputParts) {
    if (closeChatDialog) _cbHeadBoxCloseChatDialog = std::move(closeChatDialog);
    if (closeInputParts) _cbCloseInputParts = std::move(closeInputParts);
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    FriendRpc(
        opc_cmd::kItems, eng::Json::object(), true,
        [weak](const eng::Json& reply) {
            auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock());
            if (IsNone(self)) return;
            if (OldPrivateText(reply, "state") == "no") return self->ShowNoConversation();
            auto it = reply.is_object() ? reply.find("privateChatItems") : reply.end();
            // The object check comes before the iterator is compared or read; a missing, wrongly
            // typed or empty list is shown as no conversation at all.
            if (!reply.is_object() || it == reply.end() || !it->is_array() || it->empty()) {
                eng::log::warning("PrivateChatDialogCtrl: the conversation list has no \"privateChatItems\"");
                return self->ShowNoConversation();
            }
            int index = 0;
            for (const auto& entry : *it) self->AddRow(entry, index++, false);
            self->ResizeRows();
            // Goes through the normal click, so the first conversation is also highlighted, made
            // current and fetched.
            self->SelectRow(0);
            self->ShowConversations();
        },
        [](const std::string& error) { OldPrivateLog("InitPrivateChatItems，erro：", error); });
}

void PrivateChatDialogCtrl::ShowConversations() {
    // The first conversation may come by a push after the empty list hid the input.
    if (_cbCloseInputParts) _cbCloseInputParts(1);
    OldPrivateShown(TipDialog, false);
}

void PrivateChatDialogCtrl::ShowNoConversation() {
    // 0 stands for no conversation here, where ShowConversations passes 1.
    if (_cbCloseInputParts) _cbCloseInputParts(0);
    if (PlayerName) PlayerName->set_text("");
    OldPrivateShown(TipDialog, true);
    // The text lies in a child named "Tip"; if the child or its text component is missing, the tip
    // object is still shown with whatever it has.
    if (TipDialog)
        if (eng::Transform* tip = TipDialog->transform().find("Tip"))
            if (auto* text = tip->owner().get<eng::Text>())
                text->set_text(LANG(old_private_chat_texts::kNoConversation));
}

// Makes a row and puts it at the end or the top of the list. Gives null, with the list unchanged,
// when there is no parent or the row cannot be made. The caller runs ResizeRows afterwards, since
// the column's height is not touched here.
std::shared_ptr<PrivateChatItemCtrl> PrivateChatDialogCtrl::AddRow(const eng::Json& entry, int index, bool atTop) {
    if (!FriendItems) return nullptr;
    auto row = LogicUtils::AddHotChild<PrivateChatItemCtrl>(&FriendItems->transform(), PrivateChatItemCtrl::kPath, false);
    if (!row) return nullptr;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    row->Bind(entry, index, SelectCallback(),
              [weak] {
                  if (auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock()); !IsNone(self))
                      self->CloseItem();
              },
              _cbHeadBoxCloseChatDialog);
    if (atTop) {
        row->gameObject->transform().set_sibling_index(0);
        _privateChatItemList.insert(_privateChatItemList.begin(), Hot<PrivateChatItemCtrl>(row));
        // Rows report their own _index when clicked, so a row put in front forces all the others
        // to be renumbered.
        for (size_t i = 0; i < _privateChatItemList.size(); ++i)
            if (auto r = _privateChatItemList[i].lock(); !IsNone(r)) r->_index = static_cast<int32_t>(i);
        // The open row moved down by one: 2 becomes 3. With nothing open, -1 stays -1.
        if (_curIndex >= 0) ++_curIndex;
    } else {
        _privateChatItemList.push_back(Hot<PrivateChatItemCtrl>(row));
    }
    return row;
}

// The column's height follows the list: three rows give three times _height. Run it after the
// number of rows changes.
void PrivateChatDialogCtrl::ResizeRows() {
    if (FriendItems) FriendItems->set_size_delta({_width, _height * static_cast<float>(_privateChatItemList.size())});
}

// An index past the end is ignored, so selecting row 0 of an empty list does nothing.
void PrivateChatDialogCtrl::SelectRow(size_t row) {
    if (row >= _privateChatItemList.size()) return;
    if (auto r = _privateChatItemList[row].lock(); !IsNone(r)) r->OnClickItem();
}

// Makes the clicked conversation the open one. The order matters: the old conversation is stored
// and released under the old id, its row loses the highlight through the old _curIndex, and then
// both are overwritten and the new messages requested.
void PrivateChatDialogCtrl::UpdatePrivateChatFriendInfos(const std::string& id, int index, const std::string& name,
                                                         const std::string& faceId, const std::string& frameId,
                                                         int rankLevel, const std::string& nationalId,
                                                         const std::string& nickName) {
    OutsideText::SetPlain(PlayerName.get(), name);
    // Both values are compared because rows are renumbered when they move: the same index can
    // later belong to another friend.
    if (index == _curIndex && id == _nowPriChatFriendId) return;
    DeletedAndUpdateCache();
    // The index is checked against the list because -1 means that nothing was open.
    if (_curIndex >= 0 && static_cast<size_t>(_curIndex) < _privateChatItemList.size())
        if (auto previous = _privateChatItemList[static_cast<size_t>(_curIndex)].lock(); !IsNone(previous))
            previous->SetHighlight(false);
    _curIndex = index;
    _nowPriChatFriendId = id;
    _faceId = faceId;
    _faceFrameId = frameId;
    _rankLevel = rankLevel;
    _nationalId = nationalId;
    _nickName = nickName;
    DangQianSiLiaoDuixiangListData.clear();
    OldPrivateDestroyChildren(ItemHideParent.get());
    if (auto list = ScrollList.lock(); !IsNone(list)) list->Clear();
    GetFrindChatDataFromNet();
}

void PrivateChatDialogCtrl::GetFrindChatDataFromNet() {
    // Copied for the request and its answer, because the member changes as soon as another row is
    // selected.
    const std::string friendId = _nowPriChatFriendId;
    if (friendId.empty()) return;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    FriendRpc(
        opc_cmd::kMessages, eng::Json{{"friendId", friendId}}, true,
        [weak, friendId](const eng::Json& reply) {
            auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock());
            // Another conversation was opened meanwhile.
            if (IsNone(self) || self->_nowPriChatFriendId != friendId) return;
            std::vector<PrivateChatEntity> fetched;
            if (auto it = reply.is_object() ? reply.find("msgData") : reply.end(); reply.is_object() && it != reply.end() && it->is_array())
                for (const auto& m : *it) fetched.push_back(OldPrivateMessage(m));
            // The stored history comes first and the server's messages after it, which keeps the
            // oldest on top: three stored and two fetched give indexes 0 to 4.
            std::vector<PrivateChatEntity> list = PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), friendId);
            list.insert(list.end(), fetched.begin(), fetched.end());
            self->DangQianSiLiaoDuixiangListData = std::move(list);
            if (self->ItemInfoParent) {
                // The height and position left by the previous conversation are cleared before the
                // scroll list is set up again.
                self->ItemInfoParent->set_size_delta({self->ItemInfoParent->size_delta().x, 0});
                self->ItemInfoParent->set_anchored_position({0, 0});
            }
            if (auto list = self->ScrollList.lock(); !IsNone(list))
                list->Init(static_cast<int>(self->DangQianSiLiaoDuixiangListData.size()),
                           ENG_METHOD(self.get(), PrivateChatDialogCtrl::CreateMsgItemsCallBack));
        },
        [](const std::string& error) { OldPrivateLog("GetFrindChatDataFromNet，erro：", error); });
}

// Serves the scroll list in two ways: without an item it makes a new, still empty one; with an
// item it fills that one with the message at `index`.
std::shared_ptr<ScrollBaseItem> PrivateChatDialogCtrl::CreateMsgItemsCallBack(std::shared_ptr<ScrollBaseItem> item,
                                                                              eng::Transform* parent, int index) {
    if (!item) {
        auto made = LogicUtils::AddHotChild<PrivateChatInfoItemCtrl>(parent, PrivateChatInfoItemCtrl::kPath, false);
        // ItemRect is not among the registered fields, so it is taken from the object here;
        // without it InitItem would skip the item's size.
        if (made && !made->ItemRect && made->gameObject) made->ItemRect = eng::LayoutRect::of(*made->gameObject);
        return made;
    }
    if (index < 0) return nullptr;
    // An index past the last message, such as 5 with five messages, has nothing to fill; it resets
    // the unread count and hides its badge.
    if (static_cast<size_t>(index) >= DangQianSiLiaoDuixiangListData.size()) {
        _noReadMsgNum = 0;
        OldPrivateShown(NoReadNum, false);
        return nullptr;
    }
    // An item of another type gives null here and is refused.
    auto* info = dynamic_cast<PrivateChatInfoItemCtrl*>(item.get());
    if (!info || !item->gameObject) return nullptr;
    item->gameObject->transform().set_parent(parent, false);
    item->Idx = index;
    info->InitItem(DangQianSiLiaoDuixiangListData[static_cast<size_t>(index)], _nowPriChatFriendId, _faceId, _nickName);
    return item;
}

void PrivateChatDialogCtrl::DeletedAndUpdateCache() {
    if (_nowPriChatFriendId.empty()) return;
    _tempList = DangQianSiLiaoDuixiangListData;
    // The open conversation's id and messages are copied together, so the store and the request
    // below work from the same pair.
    _tempId = _nowPriChatFriendId;
    // Stored before the release, whatever its answer: once released, the
    // server has no copy left. What the device could not keep stays on the
    // server (the store said why).
    if (!_tempList.empty() && !PrivateChatOldStore::Store(_tempId, _tempList)) {
        // Returning here skips the delete request, and that is what leaves the server's copy in
        // place.
        _tempList.clear();
        DangQianSiLiaoDuixiangListData.clear();
        return;
    }
    // A local copy for the answer, which may come after _tempId has been set for another
    // conversation.
    const std::string id = _tempId;
    FriendRpc(
        opc_cmd::kDelete, eng::Json{{"friendId", id}}, true,
        [id](const eng::Json& reply) {
            // An answer without the "ok" state is just logged, as the local lists are emptied
            // without waiting for it.
            if (OldPrivateText(reply, "state") != "ok")
                eng::log::warning("PrivateChatDialogCtrl: the release of \"" + id + "\" was not confirmed");
        },
        [](const std::string& error) { OldPrivateLog("DeletedAndUpdateCache，erro：", error); });
    _tempList.clear();
    DangQianSiLiaoDuixiangListData.clear();
}

// Rows whose object is already gone are skipped, and the list is emptied either way. _curIndex is
// left alone; both callers reset it afterwards.
void PrivateChatDialogCtrl::DestroyRows() {
    for (auto& weakRow : _privateChatItemList)
        if (auto row = weakRow.lock(); !IsNone(row) && row->gameObject) eng::destroy(*row->gameObject);
    _privateChatItemList.clear();
}

void PrivateChatDialogCtrl::ResetOpen() {
    _curIndex = -1;
    _nowPriChatFriendId.clear();
    _faceId.clear();
    _faceFrameId.clear();
}

// Runs after a row's close request succeeded. It stores the open messages, takes down the rows and
// the message list, and loads the conversation list anew, which selects its first row again.
void PrivateChatDialogCtrl::CloseItem() {
    if (!_nowPriChatFriendId.empty() && !DangQianSiLiaoDuixiangListData.empty())
        PrivateChatOldStore::Store(_nowPriChatFriendId, DangQianSiLiaoDuixiangListData);
    DangQianSiLiaoDuixiangListData.clear();
    DestroyRows();
    if (auto list = ScrollList.lock(); !IsNone(list)) list->Clear();
    // Must come before the reload. If the same friend came back at row 0 with the old values still
    // set, UpdatePrivateChatFriendInfos would take it as already open and fetch nothing.
    ResetOpen();
    InitPrivateChatItems(nullptr, nullptr);
}

void PrivateChatDialogCtrl::ShowUnread() {
    if (!NoReadNum) return;
    NoReadNum->set_active(true);
    eng::Transform& t = NoReadNum->transform();
    // Writes the number into the badge's direct children that carry a text; other children are
    // passed over.
    for (int i = 0; i < t.child_count(); ++i)
        if (auto* text = t.child(i).owner().get<eng::Text>()) text->set_text(std::to_string(_noReadMsgNum));
}

// Handles a push in one of three ways: a message of the open conversation is added to the list,
// one for another listed friend moves that row to the top, and one from an unlisted friend fetches
// a row for it.
void PrivateChatDialogCtrl::OnGetPrivateChatMsg(const eng::Json& data) {
    if (!data.is_object() || !data.contains("friendId") || !data["friendId"].is_string())
        return eng::log::warning("PrivateChatDialogCtrl: a new-message push without a \"friendId\" text");
    const std::string f = data["friendId"].get<std::string>();
    if (f == _nowPriChatFriendId) {
        PrivateChatEntity e = OldPrivateMessage(data);
        // OldPrivateMessage marks a VSReport as the player's own; a pushed message is shown on the
        // friend's side whatever its type.
        e.self = false;
        DangQianSiLiaoDuixiangListData.push_back(e);
        // Taken after the message was added: with four messages before, the new one has index 4.
        const int last = static_cast<int>(DangQianSiLiaoDuixiangListData.size()) - 1;
        auto list = ScrollList.lock();
        if (!IsNone(list)) list->OnAddData();
        auto record = std::make_shared<ChatBaseData>();
        record->id = f;
        record->pidSender = f;
        record->content = e.content;
        record->sendPlayerNickName = OldPrivateText(data, "nickName");
        record->chatType = ChatDataType::Private;
        record->channel = ChatChannel::CHANNEL_PRIVATE;
        if (auto mini = MainSceneMiniChatDialog::Existing()) mini->AddNewItem(record);
        // Asked after OnAddData, when the scroll list knows of the new message. It counts as
        // unread if the list says so for its index.
        if (!IsNone(list) && list->isNoRead(last)) {
            ++_noReadMsgNum;
            ShowUnread();
        }
        return;
    }
    for (size_t i = 0; i < _privateChatItemList.size(); ++i) {
        auto row = _privateChatItemList[i].lock();
        if (IsNone(row) || row->_playerId != f) continue;
        ++row->_msgNumber;
        // The object's place on screen and the row's place in the list are changed together, so
        // that both keep the same order.
        if (row->gameObject) row->gameObject->transform().set_sibling_index(0);
        _privateChatItemList.erase(_privateChatItemList.begin() + static_cast<std::ptrdiff_t>(i));
        _privateChatItemList.insert(_privateChatItemList.begin(), Hot<PrivateChatItemCtrl>(row));
        for (size_t k = 0; k < _privateChatItemList.size(); ++k)
            if (auto r = _privateChatItemList[k].lock(); !IsNone(r)) {
                // Compares the row's old index before it is overwritten. Take rows A, B, C with A
                // open at 0 and a push for C: the order becomes C, A, B, and A matches 0, so
                // _curIndex becomes 1. B then comes with its old index 1, which now equals
                // _curIndex, and the id check keeps it from being taken for the open row.
                if (static_cast<int32_t>(r->_index) == _curIndex && r->_playerId == _nowPriChatFriendId)
                    _curIndex = static_cast<int32_t>(k);
                r->_index = static_cast<int32_t>(k);
            }
        return;
    }
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    FriendRpc(
        opc_cmd::kOneItem, eng::Json{{"friendId", f}}, true,
        [weak](const eng::Json& reply) {
            auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock());
            if (IsNone(self)) return;
            const eng::Json entry = LogicUtils::TryGetObject(reply, "privateChatItem");
            if (!entry.is_object()) return eng::log::warning("PrivateChatDialogCtrl: no \"privateChatItem\" in the reply");
            if (!self->AddRow(entry, 0, true)) return;
            self->ResizeRows();
            self->ShowConversations();
            // The list was empty before, so nothing is open; selecting the new row fetches its
            // messages. With other rows present the current selection stays.
            if (self->_privateChatItemList.size() == 1) self->SelectRow(0);
        },
        [](const std::string& error) { OldPrivateLog("OnGetPrivateChatMsg 获取信息失败:", error); });
}

// Sends a text to the open friend. The message appears once the send has succeeded, so a failed
// one leaves no trace in the list. Without a connection, a chat system or an open conversation
// nothing is sent.
void PrivateChatDialogCtrl::SendPrivateChatMsg(const std::string& content) {
    RpcClient* rpc = RpcClient::inst();
    auto chat = ChatSystem::Instance();
    if (!rpc || IsNone(chat) || _nowPriChatFriendId.empty()) return;
    // Taken once before sending, so the time given to the server, to the mini dialog and to the
    // history is the same.
    const int64_t now = rpc->ServerTime();
    const std::string friendId = _nowPriChatFriendId;
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    chat->SendPrivateChatMessage(
        static_cast<int32_t>(PrivateMsgType::TextMsg), std::to_string(now), content, friendId,
        [weak, now, friendId](const std::string& sent) {
            const Player& me = Player::LocalPlayer();
            auto record = std::make_shared<ChatBaseData>();
            record->id = me.PlayerID();
            record->pidSender = me.PlayerID();
            record->content = sent;
            record->channel = ChatChannel::CHANNEL_PRIVATE;
            record->chatType = ChatDataType::Private;
            record->sendPlayerNickName = "我";
            record->createTime = static_cast<int32_t>(now);
            // Done before the panel is looked up, so the mini dialog gets the message even if the
            // panel has gone meanwhile.
            if (auto mini = MainSceneMiniChatDialog::Existing()) mini->AddNewItem(record);
            PrivateChatEntity e;
            e.msgType = PrivateMsgType::TextMsg;
            e.msgTime = std::to_string(now);
            e.content = sent;
            e.self = true;
            auto self = std::dynamic_pointer_cast<PrivateChatDialogCtrl>(weak.lock());
            if (IsNone(self) || self->_nowPriChatFriendId != friendId) {
                // The conversation was left while the send was out and is stored already.
                std::vector<PrivateChatEntity> stored =
                    PrivateChatOldStore::Conversation(PrivateChatOldStore::Load(), friendId);
                // The message is appended to the whole stored conversation, because Store is given
                // complete lists, as in DeletedAndUpdateCache.
                stored.push_back(std::move(e));
                PrivateChatOldStore::Store(friendId, stored);
                return;
            }
            // Added before OnAddData, since the scroll list's callback reads the message from
            // here.
            self->DangQianSiLiaoDuixiangListData.push_back(std::move(e));
            if (auto list = self->ScrollList.lock(); !IsNone(list)) list->OnAddData();
        },
        [](const std::string& error) { OldPrivateLog("PrivateChatDialogCtrl send: ", error); });
}
