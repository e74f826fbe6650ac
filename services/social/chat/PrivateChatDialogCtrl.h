#pragma once
// The older chat dialog's private panel: the conversation rows, the open
// conversation in a recycled list with an unread counter, sends and the
// new-message push. Only the open conversation is held; it is stored under
// the older chat's own key (PrivateChatOldStore) before its messages are
// released on the server, and at once when its row closes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "services/social/chat/PrivateDataTools.h"
#include "ui/lists/ScrollListCtrl.h"

class PlayerHeadCtrl;

namespace old_private_chat_texts {
inline constexpr int kNoConversation = 427;
}  // namespace old_private_chat_texts

// One conversation row.
class PrivateChatItemCtrl : public HotBehaviour {
    ZR_CLASS(PrivateChatItemCtrl, HotBehaviour, "PrivateChatItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/PrivateChatItem";
    static constexpr eng::Color kPlain{220 / 255.f, 201 / 255.f, 162 / 255.f, 1};
    static constexpr eng::Color kHighlighted{245 / 255.f, 236 / 255.f, 208 / 255.f, 1};
    using SelectCallback = std::function<void(const std::string& id, int index, const std::string& name,
                                              const std::string& faceId, const std::string& frameId, int rankLevel,
                                              const std::string& nationalId, const std::string& nickName)>;

    eng::Ref<eng::Text> PlayerName, RankName;
    eng::Ref<eng::SceneObject> RankIcon, PlayerHeadParent, HighLightObj;
    eng::Ref<eng::Image> BG;

    std::string _playerId, _playerName, _playerLv, _faceId, _faceFrameId = "0", _nationalId, _rankLevelStr;
    int32_t _msgNumber = 0, _index = 0, _rankLevel = -1;
    bool _isRobot = false;
    SelectCallback _getFriendItemCallBack;
    std::function<void()> _closeItem, _ToCloseChatDialog;
    std::shared_ptr<PlayerHeadCtrl> head;

    void Bind(const eng::Json& entry, int index, SelectCallback onSelect, std::function<void()> closeItem,
              std::function<void()> closeChatDialog);
    void SetHighlight(bool on);
    void OnClickItem();
    // Sends the row's removal, then runs the close action.
    void OnClickClose();
};

// One message of the open conversation.
class PrivateChatInfoItemCtrl : public ScrollBaseItem {
    ZR_CLASS(PrivateChatInfoItemCtrl, ScrollBaseItem, "PrivateChatInfoItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/PrivateChatInfoItem";
    static constexpr float _itemWidth = 865, _itemHeight = 150, _textOneLineMaxHeight = 30, width = 380, hight = 110;
    static constexpr const char* kOwnColour = "#825238FF";
    static constexpr const char* kOtherColour = "#AA8465FF";

    struct Sizes {
        eng::Vec2 item, text, bubble;
        // How far the bubble moves toward the centre.
        float shift = 0;
    };
    // The sizes for a message of its type with a text of preferred size (w, h).
    static Sizes Measure(PrivateMsgType type, float w, float h);

    eng::Ref<eng::SceneObject> PlayerHeadParent, BG, NationalIcon, PlayerMsgBg, Triangle, MsgParent, RankIcon;
    eng::Ref<eng::Text> PlayerNameAndTime, Content;
    eng::Ref<eng::LayoutRect> ContentRect;
    eng::Ref<eng::Image> PlayerMsgBgImg, TriangleImg;

    PrivateChatEntity entity;
    std::shared_ptr<PlayerHeadCtrl> head;

    void InitItem(const PrivateChatEntity& message, const std::string& friendId, const std::string& faceId,
                  const std::string& nickName);
};

class PrivateChatDialogCtrl : public HotBehaviour {
    ZR_CLASS(PrivateChatDialogCtrl, HotBehaviour, "PrivateChatDialogCtrl")

public:
    static constexpr float _width = 400, _height = 170;

    eng::Ref<eng::LayoutRect> FriendItems;
    eng::Ref<eng::Transform> ItemHideParent;
    eng::Ref<eng::LayoutRect> ItemInfoParent;
    eng::Ref<eng::Text> PlayerName;
    Hot<ScrollListCtrl> ScrollList;
    eng::Ref<eng::SceneObject> NoReadNum, TipDialog;

    std::string _nowPriChatFriendId, _faceId, _faceFrameId, _nationalId, _nickName;
    int32_t _rankLevel = -1, _curIndex = -1;
    std::vector<Hot<PrivateChatItemCtrl>> _privateChatItemList;
    std::vector<PrivateChatEntity> DangQianSiLiaoDuixiangListData;
    std::string _tempId;
    std::vector<PrivateChatEntity> _tempList;
    int32_t _noReadMsgNum = 0;
    std::function<void()> _cbHeadBoxCloseChatDialog;
    std::function<void(int)> _cbCloseInputParts;

    bool IsNullChatObj() const;

    // Loads the conversation list; callbacks not given keep their values.
    void InitPrivateChatItems(std::function<void()> closeChatDialog, std::function<void(int)> closeInputParts);
    void SendPrivateChatMsg(const std::string& content);
    void UpdatePrivateChatFriendInfos(const std::string& id, int index, const std::string& name,
                                      const std::string& faceId, const std::string& frameId, int rankLevel,
                                      const std::string& nationalId, const std::string& nickName);
    // Stores the open conversation and releases it on the server; one the
    // device could not store stays on the server.
    void DeletedAndUpdateCache();
    void CloseItem();
    void OnGetPrivateChatMsg(const eng::Json& data);
    std::shared_ptr<ScrollBaseItem> CreateMsgItemsCallBack(std::shared_ptr<ScrollBaseItem> item,
                                                           eng::Transform* parent, int index);

protected:
    void OnEnable();
    void OnDisable();

private:
    void ShowNoConversation();
    // Rows exist: the input parts show and the hint goes.
    void ShowConversations();
    std::shared_ptr<PrivateChatItemCtrl> AddRow(const eng::Json& entry, int index, bool atTop);
    void ResizeRows();
    void SelectRow(size_t row);
    void GetFrindChatDataFromNet();
    void DestroyRows();
    void ResetOpen();
    void ShowUnread();
    PrivateChatItemCtrl::SelectCallback SelectCallback();
    bool listening = false;
    // Raised at each show and hide; a reply of an earlier show finds it changed.
    int32_t showCount = 0;
};
