#pragma once
// One row of the friends screen: another player's name, level, rank title,
// head and online state, with the buttons of its list (add, accept or
// ignore, take off the black list, talk) and, on friend rows, the gift
// controls (MoneyModelForShow).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/widgets.h"
#include "services/social/friends/FriendScrollCtrl.h"
#include "ui/core/UIBase.h"

class LanterTagBtnCtrl;
class PlayerHeadCtrl;

// A friend info value as text ("True"/"False" for booleans); empty when the
// key is absent, null, a list or a map.
std::string FriendInfoText(const eng::Json& info, const char* key);

// A friends request through the RPC client (`wait`: with the waiting mask).
// An error goes to `onError`; none given shows it in a box without buttons.
void FriendRpc(const char* command, eng::Json data, bool wait, std::function<void(const eng::Json&)> onReply,
               std::function<void(const std::string&)> onError = nullptr);

// The awards of a gift reply's "awardRes" in the award dialog titled with text `title`.
void ShowFriendGiftAwards(const eng::Json& reply, int title);

class FriendItemCtrl : public UIBase {
    ZR_CLASS(FriendItemCtrl, UIBase, "FriendItemCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Friend/FriendItem";
    using HandleCallBack = std::function<void()>;

    // ---- set on the template
    eng::Ref<eng::Text> PlayerName, PlayerLv, RankName, IsGame, OnlineInfo;
    eng::Ref<eng::SceneObject> BlackPanel, AddingBtn, AddFriendBtn, AcceptPanel, OnlineInfoParent, FriendPanel,
        PlayerHeadParent, MoneyBox, SendMoneyBtn, AreadySent;
    eng::Ref<eng::Button> AcceptBtn, IgnoreBtn;

    // ---- state
    std::string _playerId, _playerName, _playerLv, _faceId;
    std::string _isShowBox = "false";
    std::string _isShowSendBtn = "true";
    std::shared_ptr<LanterTagBtnCtrl> _freshBtn;
    std::shared_ptr<PlayerHeadCtrl> ctrl;
    HandleCallBack onHandleCb;
    FriendType _kind = FriendType::FriendList;

    // A row under `parent`; none when the template or its script is missing.
    static std::shared_ptr<FriendItemCtrl> CreateItem(eng::Transform* parent, const eng::Json& friendInfo,
                                                      FriendType kind, std::shared_ptr<LanterTagBtnCtrl> tab,
                                                      HandleCallBack onHandleCb);
    void InitItem(const eng::Json& friendInfo, FriendType kind, std::shared_ptr<LanterTagBtnCtrl> tab,
                  HandleCallBack onHandleCb);

    void OnClickMakeFriend();
    void OnClickAcceptFriend();
    void OnClickIgnoreFriend();
    void OnClickRemoveBlackFriend();
    void OnClickTalkFriend();
    void OnClickPk();
    void OnClickPeopleItem();
    // The gift went out: the send button gives way to the already-sent mark.
    void sendGiftSucceed();

    // Key 1: the rank title of a fighting number given as text; key 2: its tier.
    static std::map<int, std::string> GetRankName(const std::string& fightingNum);
    // The unit name of "offlineTime"; empty for a unit outside 0 to 5.
    static std::string UnitName(const std::string& unit);

private:
    void LoadHead();
    // The row's tab turned on again; a reload turns it off first.
    void FreshTab(bool reload);
    std::weak_ptr<FriendItemCtrl> Weak();
};

// The gift controls of a friend row: a script on the row's "FriendPanel".
class MoneyModelForShow : public UIBase {
    ZR_CLASS(MoneyModelForShow, UIBase, "MoneyModelForShow")

public:
    static constexpr int kGroupId = 1;

    // ---- set on the template
    Hot<FriendItemCtrl> m_FriendItemCtrl;
    eng::Ref<eng::SceneObject> MoneyBox;

    void OnclickSendMoney();
    void OnclickGetMoney();

private:
    std::weak_ptr<MoneyModelForShow> Weak();
};
