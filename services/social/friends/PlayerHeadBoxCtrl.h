#pragma once
// The other-player box: another player's name, level, fighting value, head
// and preset deck beside the head or marker that was pressed, with the friend,
// black-list, private-chat, duel and team actions. One box at a time; each
// Show sends its three requests independently and a reply is applied only
// while the box still shows the Show it answers.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "engine/ui/widgets.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/HotBaseDialog.h"

class CardGroupModel;
class CardSmallCardCtrl;

class PlayerHeadBoxCtrl : public HotBaseDialog {
    ZR_CLASS(PlayerHeadBoxCtrl, HotBaseDialog, "PlayerHeadBoxCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Friend/PlayerHeadBox";
    // Told 1 when the player was deleted or black-listed, 2 when a friend request went out.
    using FriendListCallBack = std::function<void(int)>;

    // The open box, made under the default panel on first use; none without its template.
    static std::shared_ptr<PlayerHeadBoxCtrl> GetInstance();
    // The open box without making one.
    static std::shared_ptr<PlayerHeadBoxCtrl> Current();

    void Show(const std::string& pid, eng::Ref<eng::SceneObject> anchor, FriendListCallBack friendListCallBack,
              std::function<void()> ToCloseChatDialog, bool isHidePrivateChat);
    void OnBoxDeselect();
    // Beside a marker of the adventure map: the anchor is measured on the map's
    // canvas and seen through the map camera, the box on the UI's panel.
    static void SetAutoAnchor(eng::LayoutRect* anchorParent, eng::LayoutRect* anchorChildren, UGUISide side);

    void OnClickAddFriend();
    void OnClickBlack();
    void OnClickTalk();
    void OnClickPlayerInfo();
    void OnClickFriendlyFight();
    void OnClickInviteTeam();
    void Invite();
    void Apply();

    // Told the player id when the box closes.
    std::function<void(const std::string&)> cbShowPlayerAdvHead;

    const std::string& playerId() const { return _playerId; }
    const std::vector<std::shared_ptr<CardSmallCardCtrl>>& cards() const { return cardDataList; }
    eng::Ref<eng::SceneObject> blocker() const { return m_blocker; }

    // ---- set on the template
    eng::Ref<eng::Selectable> SelectUI;
    eng::Ref<eng::SceneObject> PlayerHeadGo;
    eng::Ref<eng::Text> CardGroupFightting;
    eng::Ref<eng::Text> FriendHandleLabel;
    eng::Ref<eng::Text> PlayerInfoBtnLabel;
    eng::Ref<eng::Text> BattleInviteBtnLabel;
    eng::Ref<eng::Text> FriendBlackLabel;
    eng::Ref<eng::Text> FriendTalk;
    eng::Ref<eng::Text> InviteTeam;
    eng::Ref<eng::Text> PlayerName;
    eng::Ref<eng::Text> PlayerLv;
    eng::Ref<eng::Text> PlayerFightNumber;
    eng::Ref<eng::SceneObject> CardsParent;

protected:
    void Awake();
    void OnDestroy();

private:
    // Whether a reply to the Show numbered `token` still belongs on this box.
    bool Current(uint64_t token) const;
    std::function<bool()> Guard();
    void OnStates(const eng::Json& data);
    void OnPlayerInfo(const eng::Json& data);
    void OnDeck(const std::optional<std::string>& error, const std::shared_ptr<CardGroupModel>& deck);
    void MakeBlocker();
    void HandleFriend();
    void TellFriendList(int result) const;
    static bool IsTrue(const std::optional<std::string>& state) { return state && *state == "True"; }

    std::string _playerId;
    std::string _PlayerName;
    std::string _PlayerFightNumber;
    std::optional<std::string> _friendState, _blackState, _hisBlackState, _isInTeam;
    FriendListCallBack _friendListCallBack;
    bool _isHidePrivateChat = false;
    std::function<void()> _ToCloseChatDialog;
    std::vector<std::shared_ptr<CardSmallCardCtrl>> cardDataList;
    eng::Ref<eng::SceneObject> m_blocker;
    // Counts the Shows and closes; a reply carries the count of its Show.
    uint64_t _showToken = 0;
    bool _closed = false;
};
