#pragma once
// The overlay above a city or arena avatar's head: the name in the colour of
// the local player or a friend, the tags of a team's leader and member, and
// an arena opponent's rank badge. The local player's overlay lets taps through
// to the map.
#include <string>

#include "engine/assets/widgets.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"
#include "player/AdvPlayerData.h"
#include "ui/core/UIBase.h"

class PlayerAdvHeadCtrl;

class AdvPlayerExtraUICtrl : public UIBase {
    ZR_CLASS(AdvPlayerExtraUICtrl, UIBase, "AdvPlayerExtraUICtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Adventure/AdvPlayerExtraUI";
    static constexpr const char* kLocalColor = "#93FEAF";
    static constexpr const char* kFriendColor = "#A9F4FF";

    // ---- set on the template
    eng::Ref<eng::Text> NameLabel;
    eng::Ref<eng::SceneObject> advHead;
    eng::Ref<eng::SceneObject> TeamLeaderTag;
    eng::Ref<eng::SceneObject> TeammateTag;
    eng::Ref<eng::Image> RankImg;
    eng::Ref<eng::Text> RankNumText;

    bool isLocal = false;
    AdvPlayerData _curData;
    // The head popup, while one is attached; nothing here makes one.
    Hot<PlayerAdvHeadCtrl> ctrl;

    // A new overlay on the avatar `parent`, set up for `data`; none without the template.
    static std::shared_ptr<AdvPlayerExtraUICtrl> Show(eng::SceneObject& parent, const AdvPlayerData& data,
                                                      bool isLocalTeammate);
    void Init(const AdvPlayerData& data, eng::Transform& parenTransform, bool isLocalTeammate);
    // The name and the two tags; none keeps the record held.
    void RefreshTeamTag(const AdvPlayerData* playerData, bool isLocalTeammate);
    void ShowArenaRankNum(int rankNum);
    void ShowPlayerAdvHead();
    void ClosePlayerAdvHead();
    void OnScaleXChanged();
    void DestorySelf();

protected:
    void OnCreate() override {}

private:
    eng::Ref<eng::LayoutRect> _myTrans;
    eng::Ref<eng::Transform> _parentTrans;
    eng::Ref<eng::Transform> _avatar;
};
