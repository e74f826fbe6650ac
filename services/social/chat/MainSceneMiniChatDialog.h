#pragma once
// The small chat box over the main scenes (main city, maps, battle): the
// latest lines of the chosen channels, a red point for new lines while it is
// folded, and the unread private-message tip; a click opens the chat dialog.
// Its creation starts chat for the process: the world channel, the first
// history, both chat pushes and the unread count with the friend and black
// sets. One box, made on first use under the UI root's panel, never destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "services/social/chat/ChatBaseData.h"

class SmallChatItemCtrl;

namespace mini_chat_commands {
inline constexpr const char* kCount = "main.logic_chat.on_checkPrivateMsgCount";
inline constexpr const char* kPrivatePush = "BROADCAST_PRIVATE_CHAT";
}  // namespace mini_chat_commands

class MainSceneMiniChatDialog : public HotBehaviour {
    ZR_CLASS(MainSceneMiniChatDialog, HotBehaviour, "MainSceneMiniChatDialog")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/MiniChatDialog";
    static constexpr const char* kName = "MiniChatDialog";

    // ---- set on the template
    eng::Ref<eng::SceneObject> FoldBtn, MiniMsgCotent, TheStuff, ChatRedPoint, PrivateMsgTip, SettingPannel;
    eng::Ref<eng::Button> MiniSetting, OpenChatBtn, MiniChatMask, AllBtn, WorldBtn, SystemBtn, PrivateBtn;

    // ---- state
    bool selectAll = false;
    bool selectWorld = true;
    bool selectSystem = true;
    bool selectPrivate = true;
    bool IsSettingOpen = false;
    ChatChannel defaultChannel = ChatChannel::CHANNEL_WORLD;
    std::vector<std::shared_ptr<ChatBaseData>> MiniDataList;
    bool CurIsFold = false;
    int32_t newPrivateMsgCounts = 0;
    int32_t maxMsgsCount = 99;
    int32_t maxItemCount = 20;
    int32_t reduceItemCount = 10;
    bool isInit = false;
    float viewHight = 0;
    // Asked while hidden, done at the next open: a hidden box runs no routine.
    bool initWhenShown = false, topWhenShown = false;

    // The one box, made (and set up) on first use; none without the UI root
    // or the template.
    static std::shared_ptr<MainSceneMiniChatDialog> Instance();
    // The box when it has been made; never makes it.
    static std::shared_ptr<MainSceneMiniChatDialog> Existing();

    bool HasPrivateMsg() const { return newPrivateMsgCounts > 0; }
    bool IsShowPrivateMsgTip() const { return newPrivateMsgCounts > 0; }

    void OpenMiniChat();
    void CloseMiniChat();
    void AddNewItem(const std::shared_ptr<ChatBaseData>& message);
    // The first fill from the store, replacing the lines (private ones, which
    // the store never holds, stay after it); later calls do nothing. While the box is
    // hidden (out of the city) it waits for the next OpenMiniChat: the store
    // keeps the messages.
    void initAllItems();
    void Fold(bool isFold);
    bool IsShowInMini(ChatChannel channel) const;

    void OnClickOpenChat();
    void OnClickFold();
    void OnClickSetting();
    void OnClickChannel(ChatChannel channel);
    // The handler of "BROADCAST_PRIVATE_CHAT".
    void OnPrivatePush(const eng::Json& data);
    // The lines shown, oldest first.
    const std::vector<std::shared_ptr<SmallChatItemCtrl>>& Lines() const { return lines; }

private:
    void SetUp();
    void AfterEnter();
    void EnterDefaultChannel();
    void RequestPrivateCount();
    void OnPrivateCount(const eng::Json& reply);
    void ShowTip(const std::string& text);
    void CreateLine(const std::shared_ptr<ChatBaseData>& message);
    void RebuildLines();
    void ShowChecks();
    eng::SceneObject* CheckMark(ChatChannel channel) const;
    float ContentHeight() const;
    eng::Routine SetContentTop();
    eng::Routine InitAllItemsRoutine();
    std::weak_ptr<MainSceneMiniChatDialog> Weak();

    std::vector<std::shared_ptr<SmallChatItemCtrl>> lines;
    bool setUp = false;
    bool opened = false;
};

// One line of the mini chat.
class SmallChatItemCtrl : public HotBehaviour {
    ZR_CLASS(SmallChatItemCtrl, HotBehaviour, "SmallChatItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Chat/msgItem";
    static constexpr const char* kLabelColor = "#f5ecd0";
    static constexpr float kWidth = 600;

    // ---- set on the template
    eng::Ref<eng::Image> ChannleNameBG;
    eng::Ref<eng::Text> ChannelName, Content;

    static std::shared_ptr<SmallChatItemCtrl> CreateItem(eng::Transform* parent);
    void ShowMsg(const ChatBaseData& message);
};
