#pragma once
// The full chat screen: four tabs (All, World, System, Private), the first
// three a public page over the chat store, the fourth the private page. One
// long-lived dialog; each show rebuilds the tabs and their pages.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/math.h"
#include "services/social/chat/ChatSystem.h"
#include "services/social/chat/PrivateChannelPage.h"
#include "ui/core/UIDialog.h"

namespace UIWrapper {
struct UIWrapper_ChatDialog;
struct UIWrapper_CommonChannelPage;
struct UIWrapper_MessageItem;
struct UIWrapper_SelfMessageItem;
}  // namespace UIWrapper
class UIView;
class UIGrid;
class UILabel;
class PlayerHeadItem;

// The language texts of the chat screens.
namespace chat_dialog_texts {
inline constexpr int kAll = 411, kWorld = 412, kSystem = 413, kPrivate = 414;
inline constexpr int kWaitMore = 419, kLevelLimit = 420;
inline constexpr int kPrivateCountPlus = 425, kPrivateCount = 426, kSystemName = 1182;
}  // namespace chat_dialog_texts

class ChatDialog : public UIDialog {
    ZR_CLASS(ChatDialog, UIDialog, "ChatDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/ChatDialog.prefab";
    static constexpr int kPrivateTab = 3, kWorldTab = 1;

    std::array<std::string, 4> channels;
    // Show argument 0: open on the Private tab.
    bool isPrivateChat = false;
    std::shared_ptr<UIWrapper::UIWrapper_ChatDialog> wrapper;

protected:
    void OnInit() override;
    void OnShown() override;
    void OnHide() override;
    // A logout disposes the dialog without hiding it.
    void OnDispose() override;

private:
    void Unsubscribe();
    void RenderTab(int index, UIBase* item);
    std::shared_ptr<UIBase> CreatePage(int index);
    void OnTabClick(int index, UIBase* item);
    // Selects the tab (making and showing its page), then the page's OpenPage.
    void OpenTab(int index);
    void RefreshPrivateDot(bool = false);
    void OnViewChanged(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to);
    bool subscribed = false;
};

// A public channel page: the channel's messages, older ones on a pull, and
// the world send.
class CommonChannelPage : public UIBase {
    ZR_CLASS(CommonChannelPage, UIBase, "CommonChannelPage")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/CommonChannelPage.prefab";
    static constexpr const char* kStampPath = "BuildOut/ScenePrefabs/Chat/ChatTimeStampItem.prefab";
    static constexpr const char* kStampPattern = "MM-dd HH:mm";
    static constexpr int32_t kStampGap = 60;

    std::shared_ptr<UIDialog> dialog;
    int32_t channel = static_cast<int32_t>(ChatChannel::CHANNEL_EMPTY);
    std::shared_ptr<UIWrapper::UIWrapper_CommonChannelPage> wrapper;
    int32_t lastStamp = 0;
    int64_t lastSendMsgTime = 0;

    // A new page under `parent`, bound to the dialog and the channel; none without its template.
    static std::shared_ptr<CommonChannelPage> Create(eng::Transform* parent, const std::shared_ptr<UIDialog>& dialog,
                                                     ChatChannel channel);
    void OpenPage();
    void AddMessage(const ChatSystem::Record& message);
    // The grid of the page's scroll.
    std::shared_ptr<UIGrid> Grid() const;
    void OnSend();

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    void OnEnable();
    void OnDisable();
    void OnChatUpdate(const ChatSystem::Record& message);
    void OnLoad(ZRCallBackVoid done);
    void Fill();
    ChatChannel Channel() const { return static_cast<ChatChannel>(channel); }
    bool listening = false;
};

// The bubble layout both message items share.
class ChatMessageItemBase : public UIBase {
    ZR_CLASS_NO_MEMBERS(ChatMessageItemBase, UIBase, "ChatMessageItemBase")

public:
    // The text height up to which the one-line bubble is used.
    float oheight = 32;
    ChatSystem::Record data;

    // The item's size for a text of preferred size (w, h) in a title `titleWidth` wide.
    static eng::Vec2 ItemSize(float w, float h, float titleWidth, float extraWidth);

    // The bound children the layout sets.
    struct Parts {
        eng::Ref<eng::SceneObject> bg0, bg1;
        UILabel* title = nullptr;
        PlayerHeadItem* head = nullptr;
        UILabel* name = nullptr;
    };

protected:
    void Layout(const Parts& parts, float extraWidth);
};

// Another player's message.
class MessageItem : public ChatMessageItemBase {
    ZR_CLASS_NO_MEMBERS(MessageItem, ChatMessageItemBase, "MessageItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/MessageItem.prefab";
    static constexpr float kExtraWidth = 360;

    std::function<void()> onHeadClick;
    std::shared_ptr<UIWrapper::UIWrapper_MessageItem> wrapper;

protected:
    void OnCreate() override;
    void OnBind() override;
};

// The local player's own message.
class SelfMessageItem : public ChatMessageItemBase {
    ZR_CLASS_NO_MEMBERS(SelfMessageItem, ChatMessageItemBase, "SelfMessageItem")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/SelfMessageItem.prefab";
    static constexpr float kExtraWidth = 320;

    std::shared_ptr<UIWrapper::UIWrapper_SelfMessageItem> wrapper;

protected:
    void OnCreate() override;
    void OnBind() override;
};

// Lays one message into a chat page's grid at index 0, headed by a time stamp
// when it comes more than `gap` seconds after `lastStamp`. With `boxOwner`, a
// head click on another player's message opens the player box, whose chat
// action hides the owner.
void AddChatMessage(UIGrid& grid, const ChatSystem::Record& message, int32_t& lastStamp, int32_t gap,
                    const std::shared_ptr<UIDialog>* boxOwner);
