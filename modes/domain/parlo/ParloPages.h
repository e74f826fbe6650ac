#pragma once
// The messenger window's two tabs: the chats tab (a tab button per
// conversation over the open conversation's page) and the contacts tab (the
// friend list beside the friend applications or a character's profile).
// Both are bound to the window's own lists, so what they change (a merged
// event, an agreed application) the window sees.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "engine/tween/tween.h"
#include "framework/ZRCallBack.h"
#include "modes/domain/parlo/ParloLocalData.h"
#include "modes/modules/DomainParlo.h"
#include "ui/bindings/generated/Domain.h"
#include "ui/core/UIBase.h"
#include "ui/widgets/UIButton.h"

// The window's lists of the last init reply, shared with the tabs bound to them.
struct ParloContentList : std::vector<ParloContentData> {};
struct ParloContactList : std::vector<ParloContactData> {};
struct ParloApplyList : std::vector<std::string> {};

template <>
struct eng::rt::BoxedName<ParloContentList> {
    static std::string full_name() { return "ParloContentList"; }
};
template <>
struct eng::rt::BoxedName<ParloContactList> {
    static std::string full_name() { return "ParloContactList"; }
};
template <>
struct eng::rt::BoxedName<ParloApplyList> {
    static std::string full_name() { return "ParloApplyList"; }
};
template <>
struct eng::rt::BoxedName<ParloContactData> {
    static std::string full_name() { return "ParloContactData"; }
};

namespace parlo_views {
eng::rt::Any Box(const std::shared_ptr<ParloLocalData>& store);
eng::rt::Any Box(const std::shared_ptr<ParloContentList>& list);
eng::rt::Any Box(const std::shared_ptr<ParloContactList>& list);
eng::rt::Any Box(const std::shared_ptr<ParloApplyList>& list);
eng::rt::Any Box(const std::shared_ptr<ParloContactData>& contact);
}  // namespace parlo_views

// The chats tab: the conversations in the store's order, the top one the
// newest news; a conversation with news moves up, and the open one stays open.
class ParloChatsPage : public UIBase {
    ZR_CLASS(ParloChatsPage, UIBase, "ParloChatsPage")

public:
    static constexpr float kActiveDelay = 0.5f;
    static constexpr float kScrollTopSeconds = 1;

    const std::shared_ptr<UIWrapper::UIWrapper_ParloChatsPage>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ParloLocalData>& Data() const { return data; }
    bool IsUpdateOption() const { return isUpdateOption; }
    bool IsSending() const { return isSending; }

    void UpdateContentData(const ParloContentData& content);
    void OnParloContentChanged(const ParloContentData& content, bool isFirst);
    // Moves the conversation to the top; the open page keeps its conversation.
    void PlacedTop(const std::string& id);
    // Opens the top conversation.
    void PlacedTop();
    void PlacedTop1(const std::string& contentId, const std::string& conversationId, int option);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    eng::Routine DelayUpdateContents(ParloContentData content);
    void SetTabCount();
    void SelectTab(int index);
    void RenderTab(int index, UIBase* item);
    void OnPageChanged(int index, UIBase* page);

    std::shared_ptr<ParloLocalData> data;
    std::shared_ptr<ParloContentList> contents;
    bool isOpen = false;
    bool isUpdateOption = true;
    bool isSending = false;
    bool listening = false;
    eng::tween::TweenPtr scrolling;
    std::shared_ptr<UIWrapper::UIWrapper_ParloChatsPage> wrapper;
};

// A friend list entry: the new-friends entry without a friend, else the friend.
class ParloFriendItem : public UIButton {
    ZR_CLASS(ParloFriendItem, UIButton, "ParloFriendItem")

public:
    const std::shared_ptr<UIWrapper::UIWrapper_ParloFriendItem>& Wrapper() const { return wrapper; }
    const std::shared_ptr<ParloContactData>& Data() const { return data; }

protected:
    void OnCreate() override;
    void OnBind() override;

private:
    std::shared_ptr<ParloContactData> data;
    std::shared_ptr<const config_t_parlo_character> info;
    std::shared_ptr<UIWrapper::UIWrapper_ParloFriendItem> wrapper;
};

// A friend application's card. Agreeing slides it out, shrinks it away a
// frame at a time, and then sends the agreement.
class ParloApplyItem : public UIBase {
    ZR_CLASS(ParloApplyItem, UIBase, "ParloApplyItem")

public:
    static constexpr float kWidth = 700;
    static constexpr float kHeight = 110;
    static constexpr float kSlideX = 1100;
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kShrinkStep = 10;

    const std::shared_ptr<UIWrapper::UIWrapper_ParloApplyItem>& Wrapper() const { return wrapper; }
    const std::string& Id() const { return id; }
    bool Added() const { return added; }
    void OnClickAgree();
    void DoRequest(eng::Vec2 size);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    eng::Routine DoAni();
    void StopAgree();

    std::string id;
    bool added = false;
    ZRCallBackVoid callBackVoid;
    // An agreement under way: its slide or shrink.
    bool agreeing = false;
    eng::tween::TweenPtr sliding;
    eng::RoutineHandle shrinking;
    std::shared_ptr<UIWrapper::UIWrapper_ParloApplyItem> wrapper;
};

// The contacts tab: the friend list (entry 0 the new-friends entry) beside
// the application cards, then the friends' cards, or a character's profile.
class ParloContactsPage : public UIBase {
    ZR_CLASS(ParloContactsPage, UIBase, "ParloContactsPage")

public:
    static constexpr eng::Vec3 kNameFromCard{179.4f, 294.35f, 0};
    static constexpr eng::Vec3 kNameFromList{109.4f, 294.35f, 0};

    const std::shared_ptr<UIWrapper::UIWrapper_ParloContactsPage>& Wrapper() const { return wrapper; }
    const std::vector<std::string>& Records() const { return records; }

    // A character's profile from an application card, or what the friend
    // list's selection shows.
    void ShowPage(const std::optional<std::string>& character);
    void OnParloContactChanged(const ParloContactData& contact);

protected:
    void OnCreate() override;
    void OnBind() override;
    void OnDispose() override;

private:
    void ShowProfile(const std::string& character);
    void RenderFriend(int index, UIBase* item);
    void RenderApply(int index, UIBase* item);
    void OnFriendClick(int index, UIBase* item);
    int Selected() const;

    std::shared_ptr<ParloApplyList> applies = std::make_shared<ParloApplyList>();
    std::shared_ptr<ParloContactList> contacts = std::make_shared<ParloContactList>();
    std::vector<std::string> records;
    bool listening = false;
    std::shared_ptr<UIWrapper::UIWrapper_ParloContactsPage> wrapper;
};
