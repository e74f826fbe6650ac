#pragma once
// The friends screen ("Friend"): four tabs (friends, requests received,
// players to befriend, the black list), each asking the server for its list
// whenever it is turned on and showing the reply in the recycled list. The
// server owns every relation; the screen keeps nothing between visits.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/ui/input_field.h"
#include "engine/ui/widgets.h"
#include "services/social/friends/FriendScrollCtrl.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class FriendItemCtrl;
class LanterTagBtnCtrl;

namespace friend_commands {
inline constexpr const char* kGetList = "main.logic_friend.on_getList";
inline constexpr const char* kSearch = "main.logic_friend.on_searchFriend";
inline constexpr const char* kMake = "main.logic_friend.on_makeFriend";
inline constexpr const char* kHandle = "main.logic_friend.on_handleFriend";
inline constexpr const char* kRemoveBlack = "main.logic_friend.on_removeBlackFriend";
inline constexpr const char* kCheckAccept = "main.logic_player_information.on_check_if_have_accept_info";
inline constexpr const char* kAddChat = "main.logic_chat.on_addPrivateChatItem";
inline constexpr const char* kCheckSend = "main.logic_player_send_presents.on_checkIsCanSend";
inline constexpr const char* kSendGift = "main.logic_player_send_presents.on_sendPresents";
inline constexpr const char* kAcceptGift = "main.logic_player_send_presents.on_acceptPresents";
inline constexpr const char* kSendAll = "main.logic_player_send_presents.on_sendAllFriendPresents";
inline constexpr const char* kAcceptAll = "main.logic_player_send_presents.on_acceptAllPresents";
}  // namespace friend_commands

// The language texts of the screen and its rows.
namespace friend_texts {
inline constexpr int kRemoveLabel = 688, kOffline = 689, kOnline = 690, kAcceptLabel = 691, kIgnoreLabel = 692;
inline constexpr int kAccepted = 700, kIgnored = 701, kRemoveAsk = 702, kRemoveCancelled = 703, kRemoveOk = 704,
                     kRemoveCancel = 705;
inline constexpr int kNoDuel = 713, kNoFriends = 714, kNoAccept = 715, kNoBlack = 716, kEmptySearch = 717,
                     kNoName = 718, kNoRecommend = 719;
inline constexpr int kSentAll = 720, kAllOverMax = 721, kNoOneSent = 722, kAllAwardTitle = 723, kFriend24H = 724,
                     kHadSend = 725, kSendFailed = 726, kSent = 727, kOverMax = 728, kAwardTitle = 729;
inline constexpr int kCount = 791;
// The unit names of "offlineTime", for "unit" 0 to 5.
inline constexpr int kFirstUnit = 10027, kUnitCount = 6;
}  // namespace friend_texts

// The screen's controller, the script of its template.
class FriendSceneCtrl : public UIBase {
    ZR_CLASS(FriendSceneCtrl, UIBase, "FriendSceneCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Friend/FriendScene";
    static constexpr int kBatch = 10;
    static constexpr const char* kMaxFriendsKey = "max_friends_count";

    // ---- set on the template
    eng::Ref<eng::SceneObject> OneButtonOperation, TipDialog, SearchPanel, NotesText, TagBtnParent;
    eng::Ref<eng::InputField> SearchInput;
    Hot<FriendScrollCtrl> ScrollCtrl;
    eng::Ref<eng::Text> BuddyUpperLimit;

    // ---- state
    std::vector<eng::Json> _friendInfoList;
    bool _isRecommend = false;
    std::vector<eng::Json> _recommendDataList;
    std::map<int, std::shared_ptr<FriendItemCtrl>> _itemShowList;
    eng::Json _dicSend = eng::Json::object();
    std::vector<std::shared_ptr<LanterTagBtnCtrl>> _btnList;
    int _waveIdx = 0;

    void OnSceneForwarded();
    void OnClickFriendsList(const std::string& type);
    void OnClickAcceptList(const std::string& type);
    void OnClickMakeFriends(const std::string& type);
    void OnClickBlackList(const std::string& type);
    void SearchFriends();
    void ChangeFriends();
    void Clear();
    void GetList(const eng::Json& data);
    void GetFriendsInfo();
    // Online entries first in server order, then offline ones by "unit"
    // descending and "offlineTime" ascending; equal entries keep their order.
    static std::vector<eng::Json> SortList(const std::vector<eng::Json>& list);
    void CreateFriendItemCallBack(eng::SceneObject* slot, int index, FriendType kind);
    void HideFriendItemCallBack(eng::SceneObject* parking, int index);
    // Turns the tab on (nothing when it is on already); a reload turns it off first.
    void TurnTabOn(FriendType tab, bool reload = false);
    // The gift bar of the friends tab.
    void onClickOneButtonSend();
    void onClickOneButtonGetGet();

    // The tab whose list the screen shows now.
    FriendType currentTab() const { return _curTab; }

protected:
    void OnCreate() override;

private:
    eng::Routine InitLoad();
    eng::Routine LoadPageBtn();
    // A list tab turned on: the request of its type.
    void AskList(FriendType kind, const char* type);
    void OnList(FriendType kind, const eng::Json& reply);
    void OnSearch(const eng::Json& reply);
    void ShowTip(int text);
    void Fill(FriendType kind);
    std::weak_ptr<FriendSceneCtrl> Weak();

    // The kind of the tab last turned on: a list reply of another kind is stale.
    FriendType _curTab = FriendType::FriendList;
};

class FriendView : public UIView {
    ZR_CLASS(FriendView, UIView, "FriendView")

public:
    static constexpr const char* Command = "Friend";
    std::shared_ptr<FriendSceneCtrl> wrapper;

protected:
    void OnEnter(Done callback) override;
    void OnExit(Done callback) override;
    void OnShown() override;
};
