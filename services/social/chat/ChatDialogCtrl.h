#pragma once
// The older generation of the chat screen, for a template that attaches it:
// the dialog with its four channel toggles and its sends, the message list
// laid out by hand with a pull past either end for more, and the message
// items. No part of the client opens it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/routine.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "services/social/chat/ChatSystem.h"
#include "ui/core/HotBaseDialog.h"

class PrivateChatDialogCtrl;
class PlayerHeadCtrl;

namespace old_chat_texts {
inline constexpr int kDaysAgo = 212, kPrivateLevel = 417, kNoPartner = 418, kTooFast = 419, kPublicLevel = 420,
                     kPrivateAlreadyOpen = 421;
}  // namespace old_chat_texts

// One message's text bubble, on the sender's side.
class TextMsgCtrl : public HotBehaviour {
    ZR_CLASS(TextMsgCtrl, HotBehaviour, "TextMsgCtrl")

public:
    // Texts as wide as this or wider take the full bubble.
    static constexpr float kWideText = 512, kWideBubble = 532, kTallestText = 110;

    struct Bubble {
        float x = 0, width = 0, height = 0, margin = 0;
        // The text's alignment; none: left as the template has it.
        std::optional<eng::Text::Anchor> alignment;
    };
    // The bubble of a text of preferred size (w, h), own message or not.
    static Bubble Layout(bool self, float w, float preferredHeight);

    eng::Ref<eng::SceneObject> TextL, TextR;
    eng::Ref<eng::Text> TxtL, TxtR;
    eng::Ref<eng::LayoutRect> BGL, BGR;
    ChatSystem::Record message;

    void Fill(const ChatSystem::Record& m, bool self);
};

// A player's message: head, name, time and the text bubble, on the right for
// the local player's own messages.
class ChatMsgCtrl : public HotBehaviour {
    ZR_CLASS(ChatMsgCtrl, HotBehaviour, "ChatMsgCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/ChatMsgItem";
    static constexpr int32_t kShownZone = 8 * 3600;

    // The time of a message against the server's day: the time of day in
    // UTC+8 on the same UTC day, else "days ago" (212) with 1, 2 or 3.
    static std::string getChatStyleTime(int32_t createTime);
    static std::string getChatStyleTime(int32_t createTime, int64_t now);

    // A new item under `parent` filled with the message; none without the template.
    static std::shared_ptr<ChatMsgCtrl> Show(eng::Transform* parent, const ChatSystem::Record& message,
                                             std::function<void()> closeAction);

    eng::Ref<eng::SceneObject> HeadParentL, HeadParentR, RankLevelIconL, RankLevelIconR, LeftPlayerInfo,
        RightPlayerInfo, TittleParentL, TittleParentR;
    eng::Ref<eng::Text> NameAndTittleL, NameAndTittleR, TimeL, TimeR;

    ChatSystem::Record message;
    std::shared_ptr<PlayerHeadCtrl> headL, headR;
    std::function<void()> closeAction;

    void Fill(const ChatSystem::Record& m);
    // The sender's head was clicked (another player's, not the admin's).
    void OnHeadClick();
    TextMsgCtrl* MsgText() const;

private:
    bool headClickBound = false;
};

// A system message: its content only.
class ChatSysMsgCtrl : public HotBehaviour {
    ZR_CLASS(ChatSysMsgCtrl, HotBehaviour, "ChatSysMsgCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/ChatSysMsgItem";

    static std::shared_ptr<ChatSysMsgCtrl> Show(eng::Transform* parent, const ChatSystem::Record& message);

    eng::Ref<eng::Text> Content;
    ChatSystem::Record message;

    void Fill(const ChatSystem::Record& m);
};

// The message list: items by message id, laid out from the top in time order.
class ChatMsgsLayoutCtrl : public HotBehaviour {
    ZR_CLASS(ChatMsgsLayoutCtrl, HotBehaviour, "ChatMsgsLayoutCtrl")

public:
    static constexpr float kRowStep = 112, kTopOffset = 75, kExtraHeight = 100;
    static constexpr float kJumpPower = 5, kJumpTime = 0.5f;
    static constexpr int kJumps = 2;
    static constexpr eng::Vec3 kJumpTo{1, 2, 3};

    eng::Ref<eng::LayoutRect> RectTr;
    eng::Ref<eng::ScrollRect> ScrollRect;
    eng::Ref<eng::SceneObject> LoadingIcon;

    ChatSystem::Records _chatDataList;
    std::map<std::string, eng::Ref<eng::SceneObject>> _chatItemDic;
    ChatSystem::Records _chatItemNeedAddList;
    ChatSystem::Record _curChatData;
    std::function<void()> _ToCloseChatDialog;
    // Told the kind of a fetch the pull sent, once its answer is stored.
    std::function<void(GetChatInfoType)> onFetched;
    eng::RoutineHandle InitMsgCoroutne;

    // Destroys every item and shows `list` afresh.
    void InitChatMsgs(const ChatSystem::Records& list, bool needToBottom, std::function<void()> closeAction);
    // Starts the show routine over the pending messages.
    void StartShow(bool needToBottom);
    void StopShow();
    void Layout(bool needToBottom);
    // A drag over the list began or ended at this vertical normalised position.
    void OnDragBegin(float verticalPosition);
    void OnDragEnd(float verticalPosition);

protected:
    void Awake();

private:
    eng::Routine ShowRoutine(bool needToBottom);
    eng::Routine AddRoutine(ChatSystem::Record message, bool needToBottom);
    void AddOne(const ChatSystem::Record& message, bool needToBottom);
};

class ChatDialogCtrl : public HotBaseDialog {
    ZR_CLASS(ChatDialogCtrl, HotBaseDialog, "ChatDialogCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/ChatDialog";
    static constexpr const char* kTogglesPath = "main/Content/Channels";

    // Made on first use under the UI root's panel, stretched over it; none
    // without the panel or the template.
    static std::shared_ptr<ChatDialogCtrl> Instance();
    // The dialog without making one.
    static std::shared_ptr<ChatDialogCtrl> Existing();

    eng::Ref<eng::InputField> inputMsg;
    eng::Ref<eng::Toggle> AllToggle, WorldToggle, SystemToggle, PrivateToggle;
    eng::Ref<eng::SceneObject> InputAndSendBtns, LineDown;
    Hot<ChatMsgsLayoutCtrl> layoutCtrl;
    eng::Ref<eng::SceneObject> MsgPop;
    eng::Ref<eng::Text> TxtMsgPopCount;
    eng::Ref<eng::RawImage> BG;
    eng::Ref<eng::SceneObject> ChatContent, PrivateChatContent;
    Hot<::PrivateChatDialogCtrl> PrivateChatDialogCtrl;
    eng::Ref<eng::SceneObject> PrivateChatRedPoint;

    int64_t lastSendMsgTime = 0;
    int32_t msgPopCount = 0;

    void OnShow(bool isPrivateChat);
    void ShowChatItemList(GetChatInfoType type, ChatChannel channel);
    void ShowChatItem(const ChatSystem::Record& message, bool needToBotton);
    void OnClickCloseChatDialog();
    void ShowPriChatRedPoint();
    void OnClickMsgPop();
    void OnSend();

    void OnAllToggle(bool on);
    void OnWorldToggle(bool on);
    void OnSystemToggle(bool on);
    void OnPrivateToggle(bool on);

    void Update() override;

protected:
    void Awake();
    void OnDestroy();

private:
    void OpenPublic(ChatChannel channel, const char* logLine, bool input);
    void SetInputRow(bool shown);
    std::function<void()> CloseAction();
};
