#pragma once
// The main-city scene: asks the server for the city's buildings, keeps one
// building item per building record, routes a press on a building to the
// feature it opens, pans the map to a building for unlock tips and the
// tutorial, sums the city's production per hour for the head banner, and
// drags, zooms and hit-tests the map for the gestures of its recogniser.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/scene.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviour.h"
#include "framework/ZRCollections.h"
#include "modes/adventure/AdvLocalPlayerCtrl.h"
#include "player/AdvPlayerData.h"
#include "modes/maincity/MainCityBuildingData.h"
#include "modes/maincity/MainCityFiledController.h"
#include "modes/maincity/MainCityMapGestureCtrl.h"
#include "modes/maincity/MainCityTMBuildingCtrl.h"
#include "ui/core/UIBase.h"
#include "ui/core/UIView.h"

class AdvPlayerExtraUICtrl;
class ZRTimeStatistic;
class FunctionUnlockConfigData;

class MainCityTMSceneCtrl : public UIBase {
    ZR_CLASS(MainCityTMSceneCtrl, UIBase, "MainCityTMSceneCtrl")

public:
    static constexpr const char* kSceneCmd = "main.logic_main_city.on_getMainCityScene";
    static constexpr const char* kNetTestCmd = "main.logic_test.NetTest";
    static constexpr const char* kGuidanceKey = "MainCityTMScene";

    // ---- set on the template
    eng::Ref<eng::SceneObject> BuildingContainer;
    eng::Ref<eng::SceneObject> MapRawImg;
    eng::Ref<eng::SceneObject> MapScrollRect;
    eng::Ref<eng::SceneObject> goFootBtnAnchor;
    eng::Ref<eng::SceneObject> PlayerContainer;
    eng::Ref<MainCityMapGestureCtrl> mainCityMapGestureCtrl;

    // ---- pan and zoom
    float MaxMapScale = 1.3f;
    float wheelSpeed = 0.1f;
    float pinchStartDistance = 0;
    eng::Vec2 pinchStartMapScale{1, 1};
    bool isSmoothZoomming = false;
    float smoothTargetZoom = 1;
    float _zoomSmoothSpeed = 0.5f;

    SceneData sceneData;
    std::weak_ptr<UIView> view;
    // Absent until the first scene reply.
    std::optional<ZRCollections::OrderedMap<std::string, std::shared_ptr<MainCityTMBuildingCtrl>>> dicBuilding;
    // The mask of the unlock tip; cleared when it closes.
    std::string maskId;
    std::shared_ptr<AdvLocalPlayerCtrl> localPlayerCtrl;

    // The live controller, or null.
    static MainCityTMSceneCtrl* inst();
    static std::map<int32_t, int32_t>& lastSpeedCache();

    void OnSceneCreated();
    void OnSceneForwarded(ZRTimeStatistic& timeObj);
    void OnSceneWillDestroy();
    void InitBuilding();
    std::shared_ptr<MainCityTMBuildingCtrl> GetBuilding(const std::string& buildingId) const;
    std::shared_ptr<MainCityTMBuildingCtrl> GetBuilding(int32_t type, int32_t sequence) const;
    void RefreshBuildingUI(const eng::Json& buildingDataDic);
    void OnClickEnterBuilding(const std::string& buildingId);
    // The view a press on the building opens and its parameter (null: none);
    // none for the buildings that open nothing.
    static std::optional<std::pair<std::string, eng::Json>> EnterTarget(const MainCityBuildingData& building);
    // {"buildData": the record}: the record travels as its identity (id, type,
    // sequence, level); the building views read the rest from the manager.
    static eng::Json BuildDataParam(const MainCityBuildingData& building);
    void FocusOnBuilding(const std::string& buildingId, std::function<void()> moveFinished);
    // Throws when the unlock value names no building (after closing the mask).
    void WaitForShowTips(const FunctionUnlockConfigData& configData, std::function<void()> anmiFinished);
    static std::map<int32_t, int32_t> GetTotalBuildingResSpeedPerHour();

    void OnClickChouKa();
    void OnClickRank();
    void OnClickDrillGround();
    void OnClickHeCheng();
    void OnBtnClickArmyGroup();
    void OnClickCardSplit();
    void OnClickCardHandbook();
    // A developer tool: 100 waiting test requests; bound in no template.
    void OnclickNetTest();

    // ---- the gestures (reached through the recogniser's events)
    void OnScroll(float wheelDelta);
    void OnPinchStart(float distance);
    void OnPinching(float distance);
    // A tap outside every item, or before the first scene reply, opens nothing.
    void OnClickMap(eng::Vec2 cursorPosInScreen);
    void OnBuildingDrag(eng::PointerEventData& eveneData);
    // A scale <= 0 only logs an error.
    void ZoomMap(float scale);
    void StartSmoothZoomming(float zoomScale);
    void UpdateSmoothZoomming();
    void UpdateZoomScale(float zoomScale);
    // The scale at which the map is as wide as the viewport.
    float MinMapScale() const;

protected:
    void OnCreate() override {}
    void OnDispose() override;
    void OnUpdate(float deltaTime) override;
    void OnEnable();
    void OnDisable();

private:
    void OnSceneReply(const eng::Json& reply);
    // Brings the items up to the manager's records; new ones play the effect unless `firstLoad`.
    void UpdateItems(bool firstLoad);
    void RefreshTeam();
    void OnTeamMember(std::shared_ptr<AdvPlayerData>) { RefreshTeam(); }
    void CloseMask();
    std::weak_ptr<MainCityTMSceneCtrl> Self();
    std::vector<std::function<void()>> _teamUnsubscribe;
    MainCityMapGestureCtrl* _subscribed = nullptr;
};
