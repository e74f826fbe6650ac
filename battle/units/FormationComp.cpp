/*
 * Builds the grid of formation cells for both sides, keeps which corps stands on which cell, and
 * turns finger input into requests to swap two cells. CreateFormCoordinate has to fill the cell
 * maps before corps are placed or looked up. Touches count from the end of the camera's opening
 * move until Clear or destruction. A drag picks up a corps and its cell, and the drop only sends a
 * request; ExecuteSwapCorpsFormation is what exchanges the cells and moves the corps.
 */
#include "battle/units/FormationComp.h"

#include <string>

#include "battle/core/BEventID.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/core/BPlayerManager.h"
#include "battle/core/BattleFieldController.h"
#include "battle/core/BattleNet.h"
#include "battle/units/ArmyBaseController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/units/CorpsServiceLocator.h"
#include "battle/units/FormationGrid.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/BattleHudParts.h"
#include "data/ZRResources.h"
#include "engine/csnum.h"
#include "engine/layers.h"
#include "engine/log.h"
#include "engine/perspective_camera.h"
#include "engine/physics.h"
#include "engine/ui/camera.h"
#include "framework/EventDispatcher.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/ZRUtils.h"

namespace BattleLogic {

namespace {
std::string RangeText(const char* code, int index) {
    return std::string("武将战前阵型索引越界 ") + code + "！当前索引：" + std::to_string(index) + "(Range:1-15)";
}
}  // namespace

std::shared_ptr<FormationComp> FormationComp::Create(eng::Transform* parent) {
    eng::Ref<eng::SceneObject> go;
    // Without loaded resources, or when the template yields no instance, a bare object takes its
    // place, so the component exists either way.
    if (ZRResources::inited()) go = BFUtils::LoadAndInstantiate(kTemplate, true);
    if (!go) go = eng::SceneObject::create("FormationComp");
    go->transform().set_parent(parent, false);
    auto comp = HotGameObjectExt::AddHotComponent<FormationComp>(*go);
    comp->Init();
    return comp;
}

// An id other than "1" and "2" falls back to the last prefab.
std::string FormationComp::PrefabOfScene(const std::string& sceneId) {
    if (sceneId == "1") return SHA_MO_PREFAB;
    if (sceneId == "2") return XUE_DI_PREFAB;
    return CAO_DI_PREFAB;
}

void FormationComp::Init() {
    // With no battlefield the container stays unset here, and CreateFormCoordinate makes one of
    // its own.
    if (auto field = BattleFieldController::inst()) _gridsContainer = field->FormationPanel;
}

// Locking the weak reference gives null instead of throwing once the last owner is gone, which is
// why OnDisable checks the result.
std::shared_ptr<const void> FormationComp::Owner() { return weak_from_this().lock(); }

void FormationComp::OnEnable() {
    if (_listening) return;
    _listening = true;
    BGame::EventSystem().AddEventListener(BEventID::CamPrepareAnimEnd,
                                          ENG_METHOD(this, FormationComp::OnCamPrepareAnimEnd), Owner());
}

void FormationComp::OnDisable() {
    if (!_listening) return;
    _listening = false;
    if (auto owner = Owner())
        BGame::EventSystem().RemoveEventListener(BEventID::CamPrepareAnimEnd,
                                                 ENG_METHOD(this, FormationComp::OnCamPrepareAnimEnd), owner);
}

// The gesture handlers are added without an owner, unlike the bus listener, so they have to be
// taken off by hand before this object goes.
void FormationComp::OnDestroy() { UnregisterGestures(); }

void FormationComp::OnCamPrepareAnimEnd(IParam* /*param*/) {
    // The camera comes before the gestures, because CheckHit finds nothing without it.
    if (auto field = BattleFieldController::inst()) _mainCamera = field->BattleCamera();
    RegisterGestures();
    isClear = false;
}

void FormationComp::RegisterGestures() {
    // The flag keeps a repeated event from adding the handlers twice, and lets both Clear and
    // OnDestroy unregister without harm.
    if (_gesturesRegistered) return;
    _gesturesRegistered = true;
    BFGestureListener::OnFingerDown().add(ENG_METHOD(this, FormationComp::HandleOnFingerDown));
    BFGestureListener::OnFingerUp().add(ENG_METHOD(this, FormationComp::HandleOnFingerUp));
    BFGestureListener::OnFingerDrag().add(ENG_METHOD(this, FormationComp::HandleOnDrag));
    BFGestureListener::OnFingerDragEnd().add(ENG_METHOD(this, FormationComp::HandleOnDragEnd));
}

void FormationComp::UnregisterGestures() {
    if (!_gesturesRegistered) return;
    _gesturesRegistered = false;
    BFGestureListener::OnFingerDown().remove(ENG_METHOD(this, FormationComp::HandleOnFingerDown));
    BFGestureListener::OnFingerUp().remove(ENG_METHOD(this, FormationComp::HandleOnFingerUp));
    BFGestureListener::OnFingerDrag().remove(ENG_METHOD(this, FormationComp::HandleOnDrag));
    BFGestureListener::OnFingerDragEnd().remove(ENG_METHOD(this, FormationComp::HandleOnDragEnd));
}

// ------------------------------------------------------------------ the grid

void FormationComp::CreateFormCoordinate() {
    // Our own constant, so a malformed part cannot come from outside.
    const std::vector<std::string> parts = HotHelper::Split(_formationParam, ';');
    // A part that is absent reads as 0 instead of running past the end of the list.
    auto number = [&](size_t i) { return i < parts.size() ? eng::cs::parse_float(parts[i]) : 0.f; };
    _kPhalanxSpaceX = number(0);
    _kPhalanxSpaceZ = number(1);
    _distanceOfOpponentAndLocal = number(2);
    _columnNum = static_cast<int>(number(3));
    _rowNum = 5;
    _formScale = {_kPhalanxSpaceX, _kPhalanxSpaceZ};
    auto field = BattleFieldController::inst();
    _formPrefab = PrefabOfScene(field ? field->SceneID() : std::string());
    if (!_gridsContainer) _gridsContainer = eng::SceneObject::create("FormationPanel");
    // The touch ray finds cells by their colliders, so they are switched on for the left side
    // alone, and there only for the main player.
    BuildSide(true, _formPrefab, BPlayerManager::Inst()->IsMainPlayer());
    BuildSide(false, _formPrefab, false);
    // The cells are laid out in the container's local xy plane, and this quarter turn about x lays
    // that plane on the ground. Local y then runs along world z, which MoveCorpsToForm relies on.
    _gridsContainer->transform().set_local_rotation(eng::quat_from_euler({90, 0, 0}));
}

void FormationComp::BuildSide(bool left, const std::string& prefab, bool collidersOn) {
    auto& side = left ? _dicLeftGrids : _dicRightGrids;
    // The left side negates both axes, so the two sides are half a turn apart around the
    // container's origin.
    const float sign = left ? -1.f : 1.f;
    for (int column = 1; column <= _columnNum; ++column)
        for (int row = 1; row <= _rowNum; ++row) {
            const int index = IndexOf(row, column);
            auto grid = FormationGrid::CreateForm(prefab, _gridsContainer->transform());
            // A cell that could not be made leaves a gap in the map, so lookups have to expect a
            // missing index.
            if (!grid) continue;
            grid->Init(index, _formScale);
            grid->gameObject->set_layer(eng::layers::name_to_layer(kRayLayer));
            // Row 3 lies on the middle line: row 1 gives 2 spacings and row 5 gives -2. Column 1
            // starts at the opponent distance, and column 3 adds two Z spacings to it.
            const float x = static_cast<float>(3 - row) * _kPhalanxSpaceX;
            const float y = static_cast<float>(column - 1) * _kPhalanxSpaceZ + _distanceOfOpponentAndLocal;
            grid->transform->set_local_position({sign * x, sign * y, -0.5f});
            grid->SetColliderEnabled(collidersOn);
            side[index] = grid;
        }
}

// Looks for a free cell from the hero's own index onwards and writes each step back to the hero,
// so hero and corps end up with the same index. With 15 cells, a hero whose cell 14 is taken tries
// 15, then 1, then 2. The number of tries is capped at the number of cells, so a full side ends in
// an error and false.
bool FormationComp::SetFormOriginCorps(const std::shared_ptr<CorpsServiceLocator>& corps) {
    if (!corps || !corps->model->hero || !corps->model->hero->model()) return false;
    ArmyBaseModel& hero = *corps->model->hero->model();
    const auto& side = Side(hero.Faction);
    const int cells = _columnNum * _rowNum;
    for (int tried = 0; tried < cells; ++tried) {
        auto it = side.find(hero.FormIndex);
        if (it != side.end() && it->second && !it->second->Corps) {
            it->second->Corps = corps;
            corps->model->FormIndex = hero.FormIndex;
            return true;
        }
        hero.FormIndex = hero.FormIndex >= cells ? 1 : hero.FormIndex + 1;
    }
    eng::log::error("no free formation cell for corps " + std::to_string(corps->model->Bid));
    return false;
}

// The range check only logs and the search goes on; an index without a cell reaches the assertion,
// whose text tells the sides apart by code 2 and code 3.
FormationGrid* FormationComp::QueryForm(CardFaction faction, int formIndex) const {
    if (formIndex < 0 || formIndex > _columnNum * _rowNum) eng::log::error(RangeText("code 1", formIndex));
    const auto& side = Side(faction);
    auto it = side.find(formIndex);
    FormationGrid* grid = it == side.end() ? nullptr : it->second.get();
    ZRUtils::Assert(grid, RangeText(faction == CardFaction::Army1 ? "code 2" : "code 3", formIndex));
    return grid;
}

eng::SceneObject* FormationComp::QueryFormGameObject(CardFaction faction, int formIndex) const {
    FormationGrid* grid = QueryForm(faction, formIndex);
    return grid->gameObject.get();
}

// Gives null when no cell of that side is free.
FormationGrid* FormationComp::FindOneEmptyForm(CardFaction faction) const {
    for (const auto& [index, grid] : Side(faction))
        if (grid && !grid->Corps) return grid.get();
    return nullptr;
}

void FormationComp::EmptyOneForm(CardFaction faction, int formIndex) {
    if (FormationGrid* grid = QueryForm(faction, formIndex)) grid->Corps = nullptr;
}

void FormationComp::Clear() {
    UnregisterGestures();
    _dicLeftGrids.clear();
    _dicRightGrids.clear();
    _selectedCorps = nullptr;
    _selectedForm.reset();
    _lastFormHighlighted.reset();
    if (_gridsContainer) {
        // The children are gathered before any is destroyed, since removing them while counting by
        // index could skip some. The container itself stays, so CreateFormCoordinate can fill it
        // again.
        std::vector<eng::Ref<eng::SceneObject>> children;
        for (int i = 0; i < _gridsContainer->transform().child_count(); ++i)
            children.emplace_back(&_gridsContainer->transform().child(i).owner());
        for (auto& child : children)
            if (child) eng::destroy(*child);
    }
    isClear = true;
}

// ------------------------------------------------------------------ touches

FormationGrid* FormationComp::CheckHit(eng::Vec2 screenPoint, const char* layerName) const {
    if (!_mainCamera) return nullptr;
    auto* lens = _mainCamera->owner().get<eng::PerspectiveCamera>();
    if (!lens) return nullptr;
    eng::RaycastHit hit;
    // The mask limits the ray to the one layer, so objects on other layers do not block a cell.
    if (!eng::raycast(lens->screen_point_to_ray(screenPoint), hit, eng::layers::layer_mask({layerName}))) return nullptr;
    auto grid = HotGameObjectExt::GetHotComponent<FormationGrid>(hit.collider->owner());
    return grid && !IsNone(grid) ? grid.get() : nullptr;
}

// A null grid changes nothing, so a finger that slips off the cells leaves the last one lit.
// CheckChangeArmyPos uses that lit cell as the place to drop.
void FormationComp::HighlightForm(FormationGrid* grid) {
    if (!grid) return;
    auto last = _lastFormHighlighted.lock();
    if (last.get() == grid) return;
    grid->ShowHalo(true);
    if (last) last->ShowHalo(false);
    // Held weakly, so the highlight does not keep a cell alive.
    _lastFormHighlighted = std::static_pointer_cast<FormationGrid>(grid->shared_from_this());
}

void FormationComp::HideHighlighted() {
    if (auto last = _lastFormHighlighted.lock()) last->ShowHalo(false);
    _lastFormHighlighted.reset();
}

// An empty cell cannot be selected, and an earlier selection then stays. The camera lock taken
// here is released in HandleOnDragEnd and HandleOnFingerUp.
void FormationComp::Select(FormationGrid* grid) {
    if (!grid || !grid->Corps) return;
    _selectedCorps = grid->Corps;
    _selectedForm = std::static_pointer_cast<FormationGrid>(grid->shared_from_this());
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(true);
}

void FormationComp::ClearSelection() {
    _selectedCorps = nullptr;
    _selectedForm.reset();
}

// Sends the two cell numbers as text, the target first, in the order ExecuteSwapCorpsFormation
// takes them. No cell or corps changes here, and without a selected cell or a network instance
// nothing is sent.
void FormationComp::RequestSwap(const FormationGrid& target) const {
    auto current = _selectedForm.lock();
    auto net = BattleNet::Inst();
    if (!current || !net) return;
    net->RequestSwapCorpsFormation(std::to_string(target.FormIndex), std::to_string(current->FormIndex));
}

void FormationComp::HandleOnFingerDown(eng::PointerEventData* data) {
    if (!data) return;
    FormationGrid* grid = CheckHit(data->position, kRayLayer);
    if (!grid) return;
    HighlightForm(grid);
    Select(grid);
}

void FormationComp::HandleOnDrag(eng::PointerEventData* data) {
    // Set even when no corps is selected; HandleOnDragEnd clears it again.
    _hasMove = true;
    if (!_selectedCorps || !data) return;
    HighlightForm(CheckHit(data->position, kRayLayer));
}

void FormationComp::HandleOnDragEnd(eng::PointerEventData* data) {
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(false);
    // The drop is settled before the highlight is hidden, because it may fall back on the lit
    // cell.
    if (_hasMove && data) CheckChangeArmyPos(data->position);
    HideHighlighted();
    _hasMove = false;
}

void FormationComp::HandleOnFingerUp(eng::PointerEventData* /*data*/) {
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(false);
    if (_selectedCorps) {
        auto field = BattleFieldController::inst();
        BattleFieldUIController* hud = field ? field->BUIController() : nullptr;
        // Only with the card panel present does lifting the finger remove the hero's card and end
        // the selection. Otherwise the selection survives, for a drag end or
        // SelectSelfFormationByIndex to use.
        if (hud && hud->formChangeCard) {
            const auto& hero = _selectedCorps->model->hero;
            if (hero && hero->model()) hud->formChangeCard->RemoveFormCard(hero->model()->Pcid);
            ClearSelection();
        }
    }
    HideHighlighted();
}

void FormationComp::CheckChangeArmyPos(eng::Vec2 screenPoint) {
    if (!_selectedCorps) return;
    FormationGrid* target = CheckHit(screenPoint, kRayLayer);
    if (target) HighlightForm(target);
    else target = _lastFormHighlighted.lock().get();
    // Neither a hit nor a lit cell: the selection is kept.
    if (!target) return;
    // A drop on the corps' own cell sends no request but still ends the selection.
    if (target->Corps != _selectedCorps) RequestSwap(*target);
    ClearSelection();
}

// Works in two steps. With nothing selected, index 4 picks up the corps on cell 4; a following
// index 7 then requests a swap of 7 and 4, while index 4 again just cancels the selection.
void FormationComp::SelectSelfFormationByIndex(int index) {
    FormationGrid* grid = QueryForm(CardFaction::Army1, index);
    if (_selectedCorps) {
        if (grid->Corps != _selectedCorps) RequestSwap(*grid);
        ClearSelection();
        return;
    }
    HighlightForm(grid);
    Select(grid);
}

// ------------------------------------------------------------------ moves

void FormationComp::ExecuteSwapCorpsFormation(int targetFormIndex, int currentFormIndex) {
    FormationGrid* target = QueryForm(CardFaction::Army1, targetFormIndex);
    FormationGrid* current = QueryForm(CardFaction::Army1, currentFormIndex);
    if (!current->Corps) return;
    auto moving = current->Corps;
    MoveCorpsToForm(*moving, target->transform->local_position(), target->FormIndex);
    if (auto other = target->Corps) {
        MoveCorpsToForm(*other, current->transform->local_position(), current->FormIndex);
        current->Corps = other;
    } else {
        current->Corps = nullptr;
    }
    // Written last, because the target's former corps has to be read before it is replaced.
    target->Corps = moving;
}

void FormationComp::MoveCorpsToForm(CorpsServiceLocator& corps, eng::Vec3 localPos, int formIndex) const {
    corps.model->FormIndex = formIndex;
    // The cell's local x and y become ground x and z at height 0, and its own small local z is
    // dropped. The added offset depends on the corps, so two corps may stand differently on the
    // same cell.
    const eng::Vec3 pos = eng::Vec3{localPos.x, 0, localPos.y} + BFUtils::CalcHeroToPhalanxCenterVec(corps);
    corps.model->SetCorpsCenter(pos);
    if (corps.model->hero && corps.model->hero->controller()) corps.model->hero->controller()->MoveToPosition(pos);
    // Sent after the index and centre are stored, so listeners that look up the corps by its bid
    // find the new place.
    BGame::EventSystem().DispatchEvent(BEventID::ChangeCorpFormation, std::make_shared<IntParam>(corps.model->Bid));
}

}  // namespace BattleLogic
