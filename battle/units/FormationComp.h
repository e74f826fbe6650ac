#pragma once
// The pre-battle formation grid: fifteen cells per side (three columns of
// five rows), drawn upright under the field's formation panel and laid flat.
// It gives every corps its cell, reads the local player's touches once the
// camera's preparation animation has ended (drag a corps onto a cell to move
// or swap it; tap it while the card dialog is open to take it back into the
// hand) and moves corps; every move of an own corps is announced on the bus
// (ChangeCorpFormation with the corps bid).
#include <map>
#include <memory>
#include <string>

#include "cards/CardFaction.h"
#include "engine/math.h"
#include "engine/scene.h"
#include "engine/ui_events.h"
#include "framework/HotBehaviour.h"

namespace eng {
class Camera;
}
class IParam;

namespace BattleLogic {

class CorpsServiceLocator;
class FormationGrid;

class FormationComp : public HotBehaviour {
    ZR_CLASS_NO_MEMBERS(FormationComp, HotBehaviour, "BattleLogic.FormationComp")

public:
    static constexpr const char* kTemplate = "BuildOut/BattlePrefabs/FormationComp";
    static constexpr const char* CAO_DI_PREFAB = "BuildOut/BattlePrefabs/FormationGrid_Caodi";
    static constexpr const char* SHA_MO_PREFAB = "BuildOut/BattlePrefabs/FormationGrid_Shamo";
    static constexpr const char* XUE_DI_PREFAB = "BuildOut/BattlePrefabs/FormationGrid_Xuedi";
    static constexpr const char* kRayLayer = "3DUI";

    // A child from the template under `parent` (a bare object when it is
    // missing), with the component, initialised.
    static std::shared_ptr<FormationComp> Create(eng::Transform* parent);
    // The cell template of a battle scene id.
    static std::string PrefabOfScene(const std::string& sceneId);
    // index = 5 × (column − 1) + row; and back.
    static int IndexOf(int row, int column) { return 5 * (column - 1) + row; }
    static int RowOf(int index) { return (index - 1) % 5 + 1; }
    static int ColumnOf(int index) { return (index - 1) / 5 + 1; }

    void Init();
    void OnEnable();
    void OnDisable();
    void OnDestroy();

    // Both sides' cells, then the container laid flat.
    void CreateFormCoordinate();
    // The corps' cell: its hero's FormIndex, else the next free one (16 wraps
    // to 1), at most one pass over the side; a corps that finds none is
    // logged and stays unplaced (false).
    bool SetFormOriginCorps(const std::shared_ptr<CorpsServiceLocator>& corps);
    // Index out of range: logged (code 1), the look-up goes on; a cell the
    // side does not hold: raised (code 2 for Army1, code 3 otherwise).
    FormationGrid* QueryForm(CardFaction faction, int formIndex) const;
    eng::SceneObject* QueryFormGameObject(CardFaction faction, int formIndex) const;
    FormationGrid* FindOneEmptyForm(CardFaction faction) const;
    void EmptyOneForm(CardFaction faction, int formIndex);
    void SelectSelfFormationByIndex(int index);
    void ExecuteSwapCorpsFormation(int targetFormIndex, int currentFormIndex);
    void Clear();

    void HandleOnFingerDown(eng::PointerEventData* data);
    void HandleOnFingerUp(eng::PointerEventData* data);
    void HandleOnDrag(eng::PointerEventData* data);
    void HandleOnDragEnd(eng::PointerEventData* data);

    const std::map<int, std::shared_ptr<FormationGrid>>& LeftGrids() const { return _dicLeftGrids; }
    const std::map<int, std::shared_ptr<FormationGrid>>& RightGrids() const { return _dicRightGrids; }
    const std::shared_ptr<CorpsServiceLocator>& selectedCorps() const { return _selectedCorps; }
    bool gesturesRegistered() const { return _gesturesRegistered; }

    bool isClear = false;

private:
    std::shared_ptr<const void> Owner();
    void OnCamPrepareAnimEnd(IParam* param);
    void RegisterGestures();
    void UnregisterGestures();
    FormationGrid* CheckHit(eng::Vec2 screenPoint, const char* layerName) const;
    void HighlightForm(FormationGrid* grid);
    void HideHighlighted();
    void Select(FormationGrid* grid);
    void ClearSelection();
    void RequestSwap(const FormationGrid& target) const;
    void CheckChangeArmyPos(eng::Vec2 screenPoint);
    void MoveCorpsToForm(CorpsServiceLocator& corps, eng::Vec3 localPos, int formIndex) const;
    void BuildSide(bool left, const std::string& prefab, bool collidersOn);
    const std::map<int, std::shared_ptr<FormationGrid>>& Side(CardFaction faction) const {
        return faction == CardFaction::Army1 ? _dicLeftGrids : _dicRightGrids;
    }

    eng::Camera* _mainCamera = nullptr;
    eng::Ref<eng::SceneObject> _gridsContainer;
    std::map<int, std::shared_ptr<FormationGrid>> _dicLeftGrids;
    std::map<int, std::shared_ptr<FormationGrid>> _dicRightGrids;
    std::string _formPrefab;
    eng::Vec2 _formScale{};
    float _kPhalanxSpaceX = 0;
    float _kPhalanxSpaceZ = 0;
    float _distanceOfOpponentAndLocal = 0;
    int _columnNum = 0;
    int _rowNum = 5;
    std::string _formationParam = "35;35;85;3";
    std::shared_ptr<CorpsServiceLocator> _selectedCorps;
    std::weak_ptr<FormationGrid> _selectedForm;
    bool _hasMove = false;
    std::weak_ptr<FormationGrid> _lastFormHighlighted;
    bool _gesturesRegistered = false;
    bool _listening = false;
};

}  // namespace BattleLogic
