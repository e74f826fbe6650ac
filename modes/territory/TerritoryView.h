#pragma once
// The territory world map ("Territory"): the painted map of one era at a
// time with its territories, the player's face on the territory of the
// player's adventure map, and the era list with next and previous buttons,
// swipe and drop-down. In its era-unlock mode it plays the occupation and
// battle-flag sequences on the player's territory, opens the next era with an
// unlock animation, tells the server, and sends the player to the new era.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/LogicCache.h"
#include "engine/reflect.h"
#include "engine/routine.h"
#include "framework/HotBehaviour.h"
#include "modes/TerritoryItemCtrl.h"
#include "modes/territory/TerritoryData.h"
#include "services/guidance/ISpecialGuidance.h"
#include "ui/core/UIView.h"

namespace eng {
class Button;
class RawImage;
class ToggleGroup;
struct PointerEventData;
}  // namespace eng
class MissionItemCtrl;

class TerritorySceneCtrl : public HotBehaviour {
    ZR_CLASS(TerritorySceneCtrl, HotBehaviour, "TerritorySceneCtrl")

public:
    static constexpr const char* kPath = "BuildOut/ScenePrefabs/Territory/TerritoryScene";
    // The scene object's name: the tutorial's scene command for this screen.
    static constexpr const char* kSceneName = "TerritoryScene";
    static constexpr const char* kUnlockAnim = "BuildOut/Art/EffectUI_q41/ef_ui_pianzhang";
    static constexpr const char* kUnlockKey = "needShowDynastyUnlockAnim";
    static constexpr const char* kNanmanKey = "showNanman";
    static constexpr float kToastSeconds = 1.7f;
    static constexpr float kRollSeconds = 0.3f;
    static constexpr float kDropDownWidth = 268;
    static constexpr float kDropDownHeight = 360;
    static constexpr float kSwipeMin = 4;
    static constexpr float kFireworksScale = 5;
    static constexpr float kUnlockScale = 10;
    static constexpr float kUnlockSeconds = 2;
    static constexpr float kJumpSeconds = 0.5f;

    eng::rt::Any ObjParam;
    SceneData sceneData;
    eng::Ref<eng::SceneObject> ItemAnchor;
    eng::Ref<eng::SceneObject> TemplateAnchor;
    eng::Ref<eng::SceneObject> NetLineAnchor;
    eng::Ref<eng::SceneObject> CityAnchor;
    eng::Ref<eng::SceneObject> LockAnchor;
    eng::Ref<eng::SceneObject> CloudAnchor;
    eng::Ref<eng::SceneObject> PlayerFaceAnchor;
    eng::Ref<eng::ToggleGroup> DynastyListParent;
    eng::Ref<eng::SceneObject> DropDownBg;
    eng::Ref<eng::SceneObject> DropDownInfo;
    eng::Ref<eng::Button> NextDynastyBtn;
    eng::Ref<eng::Button> PreDynastyBtn;
    // The swipe area; also the parent of the era-unlock animation.
    eng::Ref<eng::SceneObject> gesture;
    eng::Ref<eng::RawImage> MapRawImg;
    std::shared_ptr<TerritoryPlayerFaceItemCtrl> _playerFaceCtrl;
    std::vector<std::shared_ptr<TerritoryItemCtrl>> lstTerritoryItemCtrl;
    int territoryCount = 0;
    std::string maskId;
    std::shared_ptr<const LogicCache::RowMap> dicTerritorysConfig;
    int locationAdvMapId = 0;
    std::string era;
    int _currentIndex = 0;
    std::map<int, std::shared_ptr<TerritoryDynData>> playerTerritoryInfoDic;
    std::vector<std::string> dynastyIds;
    std::map<std::string, std::shared_ptr<DynastyData>> dynastyDataDic;
    std::vector<std::shared_ptr<MissionItemCtrl>> _dynastyCtrlList;
    bool needShowDynastyUnlockAnim = false;
    bool _isRolling = false;

    std::vector<std::shared_ptr<TerritoryItemCtrl>> LstTerritoryItemCtrl() const { return lstTerritoryItemCtrl; }

    void OnSceneForwarded();
    void InitDynasty(const eng::Json& dynastyDataObject);
    void ShowTerritory(bool changeDynasty);
    void JumpToNewDynastyTargetMap(const std::string& newDynastyId);
    void SceneGuidance(SpecialSceneGuidanceCtrl& guidanceBaseCtrl);
    void OnSceneWillDestroy();
    void DropDownOpen();
    void DropDownClose();

    // The era buttons and the swipe's judgement of its last drag delta.
    void OnClickNext();
    void OnClickPre();
    void OnSwipe(eng::Vec2 lastDelta);

protected:
    void OnDestroy();

private:
    eng::Routine RefreshTerritoryFlag();
    // The occupation and battle-flag sequences, then 1 s later the next era.
    eng::Routine ShowOccupy();
    eng::Routine UnlockStep(eng::Ref<eng::SceneObject> model, std::string newDynastyId);
    eng::Routine Jump(int targetMapId);
    void SelectEra(int index, bool changeDynasty);
    // The era buttons and the swipe area.
    void Wire();
    void OnTerritoryInfo(const eng::Json& reply);
    void ClearMap();
    void ReleaseAll();
    void Roll(float fromHeight, float toHeight, std::function<void()> done);
    // The player's flag of a territory; None when unlisted.
    TerritoryFlag FlagOf(int territoryId) const;

    // Set by every applied reply: the flag routine waits for it, never for a
    // non-empty list, so a player without territories still gets the map.
    bool _replyApplied = false;
    bool _wired = false;
    eng::Vec2 _lastDragDelta{};
    std::string _unlockMaskId;
    std::string _jumpMaskId;
    std::string _guidanceToken;
    eng::RoutineHandle _flagRoutine;
};

// The screen's view: the template under the view's object, handed the
// navigation record; its special tutorial steps are the scene's.
class TerritoryView : public UIView, public ISpecialGuidance {
    ZR_CLASS(TerritoryView, UIView, "TerritoryView")

public:
    static constexpr const char* Command = "Territory";
    std::shared_ptr<TerritorySceneCtrl> wrapper;
    void SceneGuidance(SpecialSceneGuidanceCtrl& ctrl) override;

protected:
    void OnEnter(Done callback) override;
    void OnShown() override;
    void OnHide() override;
};
