#pragma once
// A player's head: the face (the card head of the player's role), the frame,
// and around it level, experience, name, fighting capacity and team marks.
// PlayerHeadCtrl is the full head (the HUD bar, friends, chat, area and
// settings screens), and it owns the rule that lights the badge of a newly
// unlocked head frame. PlayerHeadItem is the list item of the chat lists,
// PlayerAdvHeadCtrl the compact head of the player information box.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ConfigTables.h"
#include "engine/ui/widgets.h"
#include "framework/HotBehaviour.h"
#include "player/AdvPlayerData.h"
#include "ui/bindings/UIWrapper_PlayerHeadItem.h"
#include "ui/widgets/UIButton.h"

class PlayerHeadCtrl : public HotBehaviour {
    ZR_CLASS(PlayerHeadCtrl, HotBehaviour, "PlayerHeadCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/PlayerHead";
    // The per-player cookie of the head frames the player has seen.
    static constexpr const char* kFrameUnlockCookie = "FrameUnlock";
    static constexpr const char* kCheckFrameUnlock = "main.logic_player_information.on_checkFrameUnlock";

    // The template under `parent`, set up by Init; none when the template or
    // its script is missing.
    static std::shared_ptr<PlayerHeadCtrl> Show(eng::Transform* parent, const std::string& playerId,
                                                const std::string& faceId, int frameId, bool showExp, bool showName);

    ~PlayerHeadCtrl() override;

    void Init(const std::string& playerId, const std::string& faceId, int frameId, bool showExp, bool showName);

    void RefreshTeamInfo();
    // The local player's fighting capacity, whoever the head shows.
    void RefreshTotalFighting();
    // The frame of that id from "SettingRole"; an id without a row shows none.
    void RefreshFrameIcon(int FrameId);
    void RefreshPlayerFaceIcon(const std::string& FaceIconStr);
    void RefreshPlayerName(const std::string& playerNickName);
    void RefreshPlayerLvExp(int lv, float fillAmout);
    // A click on the head runs `callback`; none opens the settings view.
    void SetOclickHeadAction(std::function<void()> callback);

    // The frame badge: lights playerFrame when the highest frame condition
    // the player's level reaches is not among the frames the server reports
    // as seen. Asks the server only while the cookie lacks the key.
    void CheckPlayerFrameRedNode();
    // The frames' conditions: condition id -> the level in its param. A
    // param that is not an integer stops the table there, with an error.
    void InitConditonDic();
    void OnClickLeave();
    // Face and frame of the local player.
    void RrefreshMainHead();
    void OnPlayerHeadNodeChanged(bool flag);

    // ---- set on the template
    eng::Ref<eng::RawImage> faceImage;
    eng::Ref<eng::Image> frameImage;
    eng::Ref<eng::Button> LeaveTeamButton;
    eng::Ref<eng::Text> LeaveTeamButtonText;
    eng::Ref<eng::Button> headBtn;
    eng::Ref<eng::Image> teamLeaderTag, TeammateImg;
    eng::Ref<eng::SceneObject> selfNameGo;
    eng::Ref<eng::Text> selfName;
    eng::Ref<eng::SceneObject> playerNameGo;
    eng::Ref<eng::Text> playerName;
    eng::Ref<eng::SceneObject> PlayerExpGo;
    eng::Ref<eng::Text> playerLevel;
    eng::Ref<eng::Image> PlayerExpFill;
    eng::Ref<eng::SceneObject> TeammateHeadContainer;
    eng::Ref<eng::SceneObject> FightingGo;
    eng::Ref<eng::Image> FightingIcon;
    eng::Ref<eng::Text> PlayerTotalFightingText;
    eng::Ref<eng::SceneObject> GO_Red_Anchor;

    // ---- state
    std::string playerId;
    std::function<void()> _clickHeadIconCallBack;
    bool showExp = false, showName = false;
    std::optional<std::map<int, int>> unlockFrameDic;
    std::vector<std::string> unlockCookies;
    std::vector<std::string> unlockFrames;
    std::vector<std::shared_ptr<const config_t_condition>> conditionInfos;
    std::vector<std::shared_ptr<const config_t_HeadFrame>> headframeInfos;

private:
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Unsubscribe();
    void LeavePlayer();
    // The condition and head-frame rows, taken once: by Init, which Show
    // calls as soon as the head is made, even before it wakes.
    void TakeRows();
    bool _rowsTaken = false;
    bool _playerSubscribed = false;
    void OnFrameUnlock(const eng::Json& obj, int frameIndex);
};

// One row of a chat list's heads.
struct PlayerHeadData {
    std::string name;
    int level = 0;
    std::string faceId;
    int frameId = 0;
};

class PlayerHeadItem : public UIButton {
    ZR_CLASS_NO_MEMBERS(PlayerHeadItem, UIButton, "PlayerHeadItem")

public:
    static constexpr const char* kPath = UIWrapper::UIWrapper_PlayerHeadItem::PATH;

    // Set by the list that binds the item.
    PlayerHeadData data;
    const std::shared_ptr<UIWrapper::UIWrapper_PlayerHeadItem>& wrapper() const { return _wrapper; }

    // Draws `data`: face, frame (hidden for 0), the level (hidden for 0).
    void OnBind() override;

protected:
    void OnCreate() override;

private:
    std::shared_ptr<UIWrapper::UIWrapper_PlayerHeadItem> _wrapper;
};

class PlayerAdvHeadCtrl : public UIButton {
    ZR_CLASS(PlayerAdvHeadCtrl, UIButton, "PlayerAdvHeadCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Common/PlayerAdvHead";

    // The template under `parent`, drawn by RefreshUI; none when it is missing.
    static std::shared_ptr<PlayerAdvHeadCtrl> Show(eng::Transform* parent, const std::string& playerLv, int frameId,
                                                   const std::string& faceId);
    // Disables the button and draws face, frame and "LV " + the level.
    void RefreshUI(const std::string& playerLv, int frameId, const std::string& faceId);

    // Set by whoever binds the head.
    AdvPlayerData _curData;

    // ---- set on the template
    eng::Ref<eng::RawImage> faceImage;
    eng::Ref<eng::Image> frameImafe;
    eng::Ref<eng::Button> button;
    eng::Ref<eng::Text> Lv;

    // Draws `_curData`; the button keeps its state.
    void OnBind() override;

private:
    void Draw(const std::string& level, int frameId, const std::string& faceId);
};
