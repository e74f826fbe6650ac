#pragma once
// The chat dialog's private page: one row per conversation, the open
// conversation's history, private sends and the server's new-message push.
// The server is a mailbox that drops what the client has taken, so the page
// keeps the history on the device (PrivateChatCookie) and writes it before
// it lets the server drop anything.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "services/social/chat/ChatBaseData.h"
#include "services/social/chat/PrivateChatCookie.h"
#include "services/social/friends/FriendChatData.h"
#include "ui/core/UIDialog.h"
#include "ui/widgets/UIButton.h"

namespace UIWrapper {
struct UIWrapper_PrivateChannelPage;
struct UIWrapper_PrivateChatItem;
}  // namespace UIWrapper
class UIGrid;

enum class PrivateMsgType : int32_t { TextMsg = 0, VSMsg = 1, VSReport = 2 };

namespace private_chat_commands {
inline constexpr const char* kState = "main.logic_chat.on_refreshPrivateDialogState";
inline constexpr const char* kItems = "main.logic_chat.on_getPrivateChatItems";
inline constexpr const char* kOneItem = "main.logic_chat.on_getOnePrivateChatItem";
inline constexpr const char* kMessages = "main.logic_chat.on_getPrivateChatMessages";
inline constexpr const char* kDelete = "main.logic_chat.on_deleteAndUpdateCache";
inline constexpr const char* kDeleteItem = "main.logic_chat.on_deletePrivateChatItem";
inline constexpr const char* kPush = "OPEN_PRIVATE_DIALOG";
}  // namespace private_chat_commands

namespace private_chat_texts {
inline constexpr int kWaitSeconds = 415, kEmpty = 416, kLevel = 417, kNoConversation = 418, kTooFast = 419;
}  // namespace private_chat_texts

// A conversation row: the other player's name, head, unread dot and close button.
class PrivateChatItem : public UIButton {
    ZR_CLASS_NO_MEMBERS(PrivateChatItem, UIButton, "PrivateChatItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/PrivateChatItem.prefab";

    eng::Json info = eng::Json::object();
    std::shared_ptr<UIWrapper::UIWrapper_PrivateChatItem> wrapper;
    std::string _playerId, _playerName, _playerLv, _faceId, _nationalId;
    int32_t _faceFrameId = 0, _msgNumber = 0, _index = 0, _rankLevel = -1;
    bool _isRobot = false;
    // Run after the row's own close request succeeded.
    std::function<void()> onClose;

    // Selected: brown title; unselected: gold. Tied once per row.
    void TieTitleColour();

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void TitleColour(const std::string& state);
    bool colourTied = false;
};

class PrivateChannelPage : public UIBase {
    ZR_CLASS(PrivateChannelPage, UIBase, "PrivateChannelPage")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/PrivateChannelPage.prefab";
    static constexpr int32_t kStampGap = 180;

    std::shared_ptr<UIDialog> dialog;
    int32_t lastStamp = 0;
    std::vector<FriendChatData> friends;
    PrivateChatCookie::Cache cache;
    std::shared_ptr<UIWrapper::UIWrapper_PrivateChannelPage> wrapper;
    std::string current;
    int64_t lastSendMsgTime = 0;

    // A new page under `parent`, owned by `dialog`; none without its template.
    static std::shared_ptr<PrivateChannelPage> Create(eng::Transform* parent, const std::shared_ptr<UIDialog>& dialog);

    static int32_t ChatPrivateIntervalTime();
    static int32_t ChatPrivateLVLimit();
    static bool IsChatOnPrivate();

    void OpenPage();
    void ShowChatInfo(int index);
    void ShowNone();
    void GetMessagesFromServer();
    void AddMsg(const ChatBaseData* message);
    void OnBtnSendClick();
    void SendPrivateChatMsg(const std::string& content);
    void OnGetPrivateChatMsg(const eng::Json& data);
    void CloseItem(const FriendChatData& entry);
    // Writes the whole cache; false (logged) when the storage refuses it.
    bool SaveToLocal();
    // Asks the server to drop the open conversation's messages.
    void DeleteServerData();
    std::shared_ptr<UIGrid> Messages() const;
    std::shared_ptr<UIGrid> Rows() const;

protected:
    void OnCreate() override;

private:
    void OnEnable();
    void OnDisable();
    void LoadLocalData();
    void RenderRow(int index, UIBase* row);
    void OnRowClick(int index, UIBase* row);
    void AddRow(const FriendChatData& entry);
    bool Listed(const std::string& friendId) const;
    // Merges a fetch answer into the friend's history; true when it held messages.
    bool Merge(const std::string& friendId, const eng::Json& reply);
    void LayOut();
    void SetInput(bool shown);
    std::weak_ptr<PrivateChannelPage> Weak();
    // Raised at each show; a reply of an earlier show finds it changed.
    int32_t showCount = 0;
    bool listening = false;
    // The last write was refused: the server keeps its copy.
    bool storeRefused = false;
    // The player whose history this is; a logout clears the local player
    // before the page goes.
    std::string owner;
    // One fetch at a time: the server hands out again whatever it was not yet
    // told to drop. A push meanwhile fetches again after the answer.
    bool fetching = false;
    bool fetchAgain = false;
};
