#pragma once
// The messenger's conversation view: the page of one conversation with its
// answer buttons, its message rows (the character's bubble, the reward card,
// the player's answer) and the head picture every messenger screen shows.
// The newest message types itself out; answers and rewards are offered once
// it has appeared. Rows and bubbles bind across the template's argument lists.
#include <memory>
#include <string>

#include "data/ConfigTables.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/scroll_rect.h"
#include "framework/ZRCallBack.h"
#include "modes/domain/parlo/ParloLocalData.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

class DomainModule;

// A message row crosses the argument lists as the container's shared row.
template <>
struct eng::rt::BoxedName<config_t_parlo_content> {
    static std::string full_name() { return "config_t_parlo_content"; }
};
template <>
struct eng::rt::BoxedName<const config_t_parlo_content> : eng::rt::BoxedName<config_t_parlo_content> {};

namespace parlo_views {
// Argument values of the views' lists.
eng::rt::Any Box(const std::shared_ptr<ParloContentLocalData>& message);
eng::rt::Any Box(const std::shared_ptr<ParloContactLocalData>& conversation);
eng::rt::Any Box(const std::shared_ptr<const config_t_parlo_content>& row);
// The character row's icon for the event's character; empty without a row.
std::string EventIcon(const std::string& eventId);
// The domain module; null before it is registered.
std::shared_ptr<DomainModule> Module();
// Binds a head field with a picture name; an empty name clears it.
void BindHead(const Hot<HotBehaviour>& field, const std::string& path);
}  // namespace parlo_views

// A head picture: "BuildOut/Textures/CardHead/" + path + ".png", loaded
// through the resources, whose stores refuse a path leaving their folder.
class ParloHeadItem : public UIBase {
    ZR_CLASS(ParloHeadItem, UIBase, "ParloHeadItem")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Domain/ParloHeadItem.prefab";
    static std::string TexturePath(const std::string& path) { return "BuildOut/Textures/CardHead/" + path + ".png"; }
    const std::string& Path() const { return path; }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::string path;
    std::shared_ptr<UIWrapper::UIWrapper_ParloHeadItem> wrapper;
};

// The character's bubble: text, or a voice message the player opens.
class ParloMessageItem : public UIBase {
    ZR_CLASS(ParloMessageItem, UIBase, "ParloMessageItem")

public:
    static constexpr float kTypeSeconds = 0.05f;
    static constexpr float kRewardPause = 0.5f;
    static constexpr float kOpenSeconds = 0.5f;

    const std::shared_ptr<UIWrapper::UIWrapper_ParloMessageItem>& Wrapper() const { return wrapper; }
    // The play bar's title: the text length / 2.5, truncated, and a double quote.
    static std::string VoiceTitle(const std::string& content);
    // The play bar's width: x + 100 + 3 x length, clamped to 125 .. 450.
    static float VoiceWidth(float x, const std::string& content);

    void UpdateRect();
    // Opens a voice message: shows and types its text, then offers its answers.
    void OnClickBtn();
    // Ends the typing and the opening scroll.
    void Stop();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override { Stop(); }

private:
    eng::Routine DoText(ZRCallBackVoid callback);
    eng::Text* Title() const;
    bool IsVoice() const;

    std::shared_ptr<ParloContentLocalData> data;
    std::shared_ptr<const config_t_parlo_content> info;
    ZRCallBackVoid updateRect;
    bool isLast = false;
    eng::Ref<eng::ScrollRect> PPScroll;
    std::shared_ptr<UIWrapper::UIWrapper_ParloMessageItem> wrapper;
    eng::RoutineHandle typing;
    eng::tween::TweenPtr opening;
};

// The player's answer.
class ParloReplyItem : public UIBase {
    ZR_CLASS(ParloReplyItem, UIBase, "ParloReplyItem")

public:
    const std::shared_ptr<UIWrapper::UIWrapper_ParloReplyItem>& Wrapper() const { return wrapper; }
    void UpdateRect();

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::string content;
    bool isLock = false;
    std::shared_ptr<UIWrapper::UIWrapper_ParloReplyItem> wrapper;
};

// The reward card of a message: claimable, or the note that it was received.
class ParloRewardItem : public UIBase {
    ZR_CLASS(ParloRewardItem, UIBase, "ParloRewardItem")

public:
    const std::shared_ptr<UIWrapper::UIWrapper_ParloRewardItem>& Wrapper() const { return wrapper; }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<ParloContentLocalData> data;
    std::shared_ptr<const config_t_parlo_content> info;
    std::string heroId;
    ZRCallBackVoid callBackVoid;
    float oldHight = 0;
    std::shared_ptr<UIWrapper::UIWrapper_ParloRewardItem> wrapper;
};

// A conversation's tab button on the chats tab: the character, a preview of
// the last message and the badge of a message waiting for the player.
class ParloContactItem : public UIButton {
    ZR_CLASS(ParloContactItem, UIButton, "ParloContactItem")

public:
    static constexpr size_t kPreviewUnits = 11;

    const std::shared_ptr<UIWrapper::UIWrapper_ParloContactItem>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ParloContactLocalData>& Data() const { return data; }
    // The preview of the last message; the text is ignored.
    void ShowMessage(const std::string& text);
    void ShowWaitReply();
    // More than 11 UTF-16 units: the first 11 and "..."; a pair is never cut.
    void ShowWrapperMessage(const std::string& text);
    void ShowMessageByReply(const std::string& contentId, const std::string& conversationId, int option);
    static std::string Preview(const std::string& text);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    std::shared_ptr<ParloContactLocalData> data;
    std::shared_ptr<const config_t_parlo_character> info;
    std::shared_ptr<const config_t_parlo_content> info1;
    std::shared_ptr<UIWrapper::UIWrapper_ParloContactItem> wrapper;
    bool listening = false;
};

// One message row: the bubble, the reward card and the answer stacked.
class ParloContentItem : public UIBase {
    ZR_CLASS(ParloContentItem, UIBase, "ParloContentItem")

public:
    static constexpr float kRewardScroll = 200;

    const std::shared_ptr<UIWrapper::UIWrapper_ParloContentItem>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ParloContentLocalData>& Data() const { return data; }
    ParloMessageItem* Message() const;
    ParloRewardItem* Reward() const;
    ParloReplyItem* Reply() const;

    void ShowReward();
    void ShowReply();
    void UpdateRect();
    void OnParloShowOptions(const std::string& id);
    // Ends the bubble's typing and scroll.
    void Stop();

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    bool HasReward() const;
    bool UnopenedVoice() const;

    std::shared_ptr<ParloContentLocalData> data;
    std::string heroId;
    eng::Ref<eng::ScrollRect> PScroll;
    bool isLock = false;
    ZRCallBackVoid callBackVoid;
    std::shared_ptr<const config_t_parlo_content> info;
    eng::Ref<eng::VerticalLayoutGroup> layoutGroup;
    std::shared_ptr<UIWrapper::UIWrapper_ParloContentItem> wrapper;
    bool listening = false;
};

// One conversation: its rows, oldest first, and the last message's answers.
class ParloContentPage : public UIBase {
    ZR_CLASS(ParloContentPage, UIBase, "ParloContentPage")

public:
    static constexpr const char* PATH = "BuildOut/ScenePrefabs/Domain/ParloContentPage.prefab";

    const std::shared_ptr<UIWrapper::UIWrapper_ParloContentPage>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ParloContactLocalData>& Data() const { return data; }
    bool IsUpdateOption() const { return isUpdateOption; }
    // The rows in order.
    std::vector<ParloContentItem*> Rows() const;

    void ShowOptions();
    void MessageToButtom();
    void UpdateScroll();
    void OnParloShowOptions(const std::string& id);
    // Answer k of the last message.
    void OnClickOption(int k);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void RenderMessage(int index, UIBase* item);
    void RenderOption(int index, UIBase* item);
    void OnOptionClick(int index, UIBase* item);

    std::shared_ptr<ParloContactLocalData> data;
    bool isUpdateOption = true;
    bool isSending = false;
    std::shared_ptr<const config_t_parlo_content> info;
    eng::Ref<eng::ScrollRect> _scroll;
    ZRCallBackVoid callBackVoid;
    std::shared_ptr<UIWrapper::UIWrapper_ParloContentPage> wrapper;
    bool listening = false;
};
