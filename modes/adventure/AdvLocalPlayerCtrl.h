#pragma once
// A player's avatar on the tile maps that are not adventure maps: the main
// city's local player and the arena's ranked players. It walks with a routine
// of its own at 384 map units per second, turns its animation by the floats
// "vertical" and "horizontal", reports a tap's walk to the presence sync and
// its arrival tile to the server, and can be trailed by a half-transparent
// shadow of the other member of a two-member team it leads. On the main city
// it only stands with its overlay: no taps, camera, fog or path drawing.
//
// One walk at a time: a tap, a given path or a new walk stops the tap routine
// and the walk it waits on, so no two walks move the sprite.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim_events.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "player/AdvPlayerData.h"
#include "modes/adventure/AdvPlayerExtraUICtrl.h"
#include "net/NetEvent.h"
#include "tilemap/MapItemUICtrl.h"
#include "tilemap/engine/ZRTMSprite.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIUtils.h"

class TilePathRemderer;
class ZRTMTile;
struct TeamData;

class AdvLocalPlayerCtrl : public UIBase {
    ZR_CLASS(AdvLocalPlayerCtrl, UIBase, "AdvLocalPlayerCtrl")

public:
    static constexpr const char* AdvPlayerLoadPath = "BuildOut/Maps/Sprites/Misc/Map_Player.prefab";
    static constexpr const char* kHaloTemplate = "BuildOut/Art/EffectUI_q41/ef_ui_jujiao";
    static constexpr float kMoveSpeed = 384;
    static constexpr float kHaloSeconds = 0.2f;
    static constexpr float kShadowAlpha = 0.6f;
    static constexpr float kFollowDelay = 0.6f;
    static constexpr int kNoDirection = 99;
    static constexpr int kMainCityMapId = 100;

    AdvLocalPlayerCtrl();
    ~AdvLocalPlayerCtrl() override;

    std::shared_ptr<AdvPlayerExtraUICtrl> _extraUICtrl;
    eng::Ref<ZRTMSpriteImpl> _player;
    // Off the main city only; told the walked position, cleared on arrival.
    std::unique_ptr<TilePathRemderer> _pathRenderer;
    float _moveSpeed = kMoveSpeed;
    float _moveTime = 0;
    eng::RoutineHandle _moveTargetIEnu;
    // The one walk running, whoever started it.
    eng::RoutineHandle _walkIEnu;
    std::vector<ZRTMTile*> _pathList;
    bool _isLocal = true;
    eng::Vec3 m_position{};
    std::shared_ptr<AdvPlayerData> _curData;
    NetEvent<eng::Vec3> onMove;
    NetEvent<const std::vector<ZRTMTile*>&> OnStarMove;
    bool BanMove = false;
    bool IsMoving = false;
    // The pending follow step of a team shadow.
    eng::RoutineHandle fllowSequence;
    std::shared_ptr<TeamData> curTeamData;
    std::shared_ptr<AdvLocalPlayerCtrl> teammatePlayerCtrl;
    bool isLocalTeammateShadow = false;
    eng::Ref<eng::SceneObject> aniGo;
    eng::Ref<eng::Animator> aniGoAni;
    int lastDirection = kNoDirection;
    eng::Ref<eng::SceneObject> uiGO;
    std::map<std::string, std::shared_ptr<MapItemUICtrl>> uis;
    // Kept with the avatar; nothing calls it.
    std::function<void()> loadFinish;
    eng::Ref<eng::SceneObject> halo;

    std::shared_ptr<AdvPlayerExtraUICtrl> ExtraUiCtrl() const { return _extraUICtrl; }
    ZRTMSpriteImpl* PlayerSprite() const { return _player ? _player.get() : nullptr; }
    const std::shared_ptr<AdvPlayerData>& CurPlayerData() const { return _curData; }
    eng::SceneObject* AniGo() const { return aniGo ? aniGo.get() : nullptr; }
    eng::Animator* aniGoAni1() const { return aniGoAni ? aniGoAni.get() : nullptr; }
    int LocationTileId() const;
    int SexId() const { return _curData ? _curData->sexId : 0; }
    // 100 on the main city, else the loaded map's id.
    static int curMapId();

    // The main city's and the arena's form: under `parent`, at 0, scale 1.
    static std::shared_ptr<AdvLocalPlayerCtrl> Show(std::shared_ptr<AdvPlayerData> data, eng::Transform& parent, bool isLocal,
                                                    std::function<void()> loadFinish);
    // Without a parent: team shadows and the older field controller.
    static std::shared_ptr<AdvLocalPlayerCtrl> Show(std::shared_ptr<AdvPlayerData> data, bool isLocal,
                                                    std::function<void()> loadFinish, std::shared_ptr<TeamData> teamData,
                                                    bool isTeammateShadow);
    void Init(std::shared_ptr<AdvPlayerData> data, bool isLocal, std::function<void()> loadFinish,
              std::shared_ptr<TeamData> teamData, bool isTeammate);

    void RefreshTeamInfo(std::shared_ptr<TeamData> teamData);
    void RefreshShow(std::shared_ptr<AdvPlayerData> playerData, std::shared_ptr<TeamData> teamData);
    void RefreshName(const std::string& name);
    void ShowPlayerAdvHead();
    void ClosePlayerAdvHead();

    // Nothing while a flow runs, on its own tile, without a path or with BanMove.
    void OnClickToMove(ZRTMTile* targeTile, std::function<void()> cbArrived = {});
    // Walks the given path, from the avatar's tile when it stands elsewhere:
    // no cut and no reports.
    void MoveByPath(std::vector<ZRTMTile*> startToEndPathTiles, std::function<void()> cbArrived);
    void BlinkToTile(int tileId, std::function<void()> cbArrived);
    // Clears the path; a walk running keeps its own.
    void StopMove();
    void StartFllowPlayer(AdvLocalPlayerCtrl& advPlayerCtrl);
    void StopFllow(AdvLocalPlayerCtrl& advPlayerCtrl);

    // The overlay widget of template `path`, made once and initialised once.
    template <class T>
    std::shared_ptr<T> ShowUI(const std::string& path, eng::rt::Args data) {
        if (!gameObject) return nullptr;
        EnsureUiRoot();
        auto it = uis.find(path);
        if (it == uis.end()) {
            auto go = UIUtils::CreateGameObject(&uiGO->transform(), path);
            it = uis.emplace(path, HotGameObjectExt::RequireHotComponent<T>(*go)).first;
        }
        std::shared_ptr<MapItemUICtrl> widget = it->second;
        if (widget->gameObject) widget->gameObject->set_active(true);
        widget->ctrl = nullptr;
        widget->SetData(std::move(data));
        if (!widget->inited) {
            widget->Init();
            widget->inited = true;
        }
        widget->Show();
        return std::static_pointer_cast<T>(widget);
    }
    void HideUI(const std::string& path);
    void DestorySelf();

protected:
    void OnDisable();
    void OnDestroy();

private:
    eng::Routine MoveToTarget(std::function<void()> cbArrived);
    eng::Routine Walking(std::function<void()> cbArrived);
    eng::Routine HaloThenShow();
    eng::Routine FollowAfter(ZRTMTile* tile);
    // Stops the tap routine and the walk (one walk at a time).
    void StopWalks();
    void StartWalk(std::function<void()> cbArrived);
    void SetDirection(int orientation);
    void ReportLocation();
    void PlayAni(const char* state);
    void SetShadow(const std::shared_ptr<AdvPlayerData>& mate);
    void DestroyShadow();
    void EnsureUiRoot();
    std::weak_ptr<AdvLocalPlayerCtrl> Self();

    std::vector<std::function<void()>> unsubscribe_;
    std::vector<std::function<void()>> followUnsubscribe_;
    bool destroyed_ = false;
};
