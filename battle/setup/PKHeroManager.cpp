#include "battle/setup/PKHeroManager.h"

#include <limits>
#include <string>
#include <utility>

#include "battle/core/BFUtils.h"
#include "battle/core/BattleCorpsData.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyFactory.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/ArmyAnimator.h"
#include "battle/view/BCameraComp.h"
#include "battle/view/BFGestureListener.h"
#include "battle/view/BattleFieldPKHeroModelForShowCtrl.h"
#include "battle/view/BattleFieldPKRefereeCtrl.h"
#include "battle/view/BattleFieldUIController.h"
#include "battle/view/BattleHudParts.h"
#include "cards/CardHeroModel.h"
#include "data/ZRResources.h"
#include "engine/anim_events.h"
#include "engine/log.h"
#include "engine/perspective_camera.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/ui/camera.h"
#include "engine/ui_events.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRTimer.h"

namespace BattleLogic {

namespace {

// Waiting places before a bout (x, z; y is 0), by side and slot: the front
// row is slots 0 to 2, the back row 3 and 4. The back rows are not mirrored.
constexpr float kPKWaitXZ[2][PKHeroManager::kSlotCount][2] = {
    {{-45, -110}, {0, -110}, {45, -110}, {-15, -140}, {25, -140}},
    {{45, 110}, {0, 110}, {-45, 110}, {15, 140}, {-15, 140}},
};
// Each flag stands this far towards -x of its slot's waiting place.
constexpr float kPKFlagOffsetX = -10;
constexpr float kPKOnBattleX = -65;

std::shared_ptr<BattleFieldPKHeroModelForShowCtrl> PKLive(const std::shared_ptr<BattleFieldPKHeroModelForShowCtrl>& m) {
    return m && !IsNone(m) ? m : nullptr;
}

}  // namespace

PKHeroManager::PKHeroManager() {
    for (auto& side : _armyPosIndex) side.fill(-1);
}

PKHeroManager::~PKHeroManager() { UnregisterGestures(); }

// ------------------------------------------------------------------ geometry

eng::Vec3 PKHeroManager::WaitPos(int side, int slot) {
    return {kPKWaitXZ[side][slot][0], 0, kPKWaitXZ[side][slot][1]};
}

eng::Vec3 PKHeroManager::FlagPos(int side, int slot) { return WaitPos(side, slot) + eng::Vec3{kPKFlagOffsetX, 0, 0}; }

eng::Vec3 PKHeroManager::OnBattleWaitPos(int side, int slot) {
    const float z = 40 + 20 * static_cast<float>(slot);
    return {kPKOnBattleX, 0, side == 0 ? -z : z};
}

eng::Vec3 PKHeroManager::GetBattleStartPos(CardFaction faction) {
    return faction == CardFaction::Army1 ? eng::Vec3{0, 0, -90} : eng::Vec3{0, 0, 90};
}

eng::Vec3 PKHeroManager::GetDirection(CardFaction faction) {
    return faction == CardFaction::Army1 ? eng::Vec3{0, 0, 0} : eng::Vec3{0, 180, 0};
}

eng::Vec3 PKHeroManager::GetHeroPosition(CardFaction cardFaction, int sortIndex) {
    if (sortIndex < 0 || sortIndex >= kSlotCount) {
        eng::log::error("duel slot out of range: " + std::to_string(sortIndex));
        return {};
    }
    return WaitPos(Side(cardFaction), sortIndex);
}

// ------------------------------------------------------------------ set-up

void PKHeroManager::Init() {
    for (auto& side : _armyPosIndex) side.fill(-1);
    for (auto& side : _armyModelDic) side.clear();
    for (auto& side : _armyShowModelDic) side.clear();
    for (auto& side : _armyCorpsData) side.clear();
    _lastIndexInListDic = {-1, -1};
    RegisterGestures();
    for (int pos = 0; pos < _maxHeroCount; ++pos) {
        LoadFlag(CardFaction::Army1, pos);
        LoadFlag(CardFaction::Army2, pos);
    }
    eng::SceneObject* floor = eng::Scenes::find(kFloorColliderName);
    _floorCollider = floor ? eng::Ref<eng::SceneObject>(floor) : eng::Ref<eng::SceneObject>();
}

void PKHeroManager::LoadFlag(CardFaction cardFaction, int pos) {
    const int side = Side(cardFaction);
    const eng::Vec3 at = FlagPos(side, pos);
    eng::Ref<eng::SceneObject> flag;
    if (ZRResources::inited()) flag = BFUtils::LoadAndInstantiate(kFlagPath, true);
    if (!flag) return;  // its load reported it
    flag->transform().set_position(at);
    flag->transform().set_rotation(eng::quat_from_euler({0, 90, 0}));
    const std::string name =
        (cardFaction == CardFaction::Army1 ? kBlueFlagTexture : kRedFlagTexture) + std::to_string(pos);
    auto texture = ZRResources::Load<eng::Texture2D>(kFlagTextureFolder + name + ".png");
    // All flags share one mesh and material: the picture goes into each cloth's own block.
    if (texture && flag->transform().child_count() > 1)
        if (auto* cloth = flag->transform().child(1).owner().get_in_children<eng::SkinnedMeshRenderer>(true)) {
            eng::MaterialPropertyBlock block;
            cloth->get_property_block(block);
            block.set_texture("_MainTex", eng::Ref<eng::Texture>(texture.get()));
            cloth->set_property_block(block);
        }
    // The flags start waving out of step.
    eng::Ref<eng::SceneObject> waving = flag;
    ZRTimer::Delay(0.1f * static_cast<float>(eng::Random::range_int(1, 15)), [waving] {
        if (!waving) return;
        if (eng::Animator* animator = waving->get_in_children<eng::Animator>(true)) animator->play("idle");
    });
    _flagList.push_back(flag);
    _flagPosList.push_back(at);
}

void PKHeroManager::LoadReferee() {
    eng::Ref<eng::SceneObject> go;
    if (ZRResources::inited()) go = BFUtils::LoadAndInstantiate(kRefereePath, true);
    if (!go) {
        eng::log::error("duel field without its referee: " + std::string(kRefereePath));
        return;
    }
    auto referee = HotGameObjectExt::AddHotComponent<BattleFieldPKRefereeCtrl>(*go);
    _referee = referee;
    referee->Init();
    auto shadow = ZRResources::Load<eng::Material>(kPlanarShadowPath);
    for (eng::Renderer* r : go->get_all_in_children<eng::Renderer>(true)) r->set_second_material(shadow);
}

BattleFieldPKRefereeCtrl* PKHeroManager::GetReferee() const {
    auto referee = _referee.lock();
    return referee && !IsNone(referee) ? referee.get() : nullptr;
}

void PKHeroManager::LoadModelForShow(const std::shared_ptr<BattleCorpsData>& corpsData) {
    if (!corpsData || !corpsData->heroModel) return;
    const int posIndex = corpsData->PosIndex();
    if (!InRange(posIndex)) {
        eng::log::error("duel lineup position out of range: " + std::to_string(posIndex));
        return;
    }
    const CardHeroModel& card = *corpsData->heroModel;
    auto built = ArmyFactory::CreateArmyEntityForShow(card, *corpsData, corpsData->heroAttri, card.name() + "_PK", -1);
    auto hero = built ? std::dynamic_pointer_cast<HeroServiceLocator>(built->locator) : nullptr;
    if (!hero || !built->entity) return;  // the factory reported it
    if (eng::CapsuleCollider* collider = hero->collider()) {
        collider->radius = kShowColliderRadius;
        collider->height = kShowColliderHeight;
    }
    const int side = Side(corpsData->Faction);
    eng::Transform& t = built->entity->transform();
    t.set_rotation(eng::quat_from_euler(GetDirection(corpsData->Faction)));
    const float scale = card.scale();
    t.set_local_scale({scale, scale, scale});
    // A hero loaded again replaces its old copy.
    if (auto old = _armyModelDic[side].find(posIndex); old != _armyModelDic[side].end() && old->second &&
                                                       old->second->gameObject && old->second != hero)
        eng::destroy(*old->second->gameObject);
    _armyModelDic[side][posIndex] = hero;
    _armyCorpsData[side][posIndex] = corpsData;
}

void PKHeroManager::SetHeroPosition(const std::array<std::vector<int>, 2>& posIndexDic) {
    for (CardFaction side : {CardFaction::Army1, CardFaction::Army2})
        for (int position : posIndexDic[Side(side)]) SetHeroForShow(position, side);
}

void PKHeroManager::SetHeroForShow(int posIndex, CardFaction cardFaction) {
    const int side = Side(cardFaction);
    auto entry = _armyModelDic[side].find(posIndex);
    if (!InRange(posIndex) || entry == _armyModelDic[side].end() || !entry->second || !entry->second->gameObject) {
        eng::log::error("duel hero without a display copy: " + std::to_string(posIndex));
        return;
    }
    const int slot = posIndex - 1;
    _armyPosIndex[side][slot] = posIndex;
    HeroServiceLocator& hero = *entry->second;
    hero.gameObject->transform().set_position(WaitPos(side, slot));
    auto show = HotGameObjectExt::GetHotComponent<BattleFieldPKHeroModelForShowCtrl>(*hero.gameObject);
    if (!show || IsNone(show)) show = HotGameObjectExt::AddHotComponent<BattleFieldPKHeroModelForShowCtrl>(*hero.gameObject);
    show->Init(posIndex, slot, cardFaction, hero.animatorRef());
    _armyShowModelDic[side][posIndex] = show;
}

void PKHeroManager::RemoveHero(CardFaction faction, int posIndex) {
    const int side = Side(faction);
    for (int& slot : _armyPosIndex[side])
        if (slot == posIndex) slot = -1;
    if (auto entry = _armyModelDic[side].find(posIndex); entry != _armyModelDic[side].end()) {
        if (entry->second && entry->second->gameObject) eng::destroy(*entry->second->gameObject);
        _armyModelDic[side].erase(entry);
    }
    _armyShowModelDic[side].erase(posIndex);
    _armyCorpsData[side].erase(posIndex);
}

// ------------------------------------------------------------------ entry order

int PKHeroManager::GetNewHeroIndex(CardFaction faction) {
    const int side = Side(faction);
    const int last = _lastIndexInListDic[side];
    for (int slot = last + 1; slot < _maxHeroCount; ++slot)
        if (_armyPosIndex[side][slot] != -1) {
            _lastIndexInListDic[side] = slot;
            return _armyPosIndex[side][slot];
        }
    return -1;
}

bool PKHeroManager::GetHadHero(CardFaction faction) const {
    const int side = Side(faction);
    for (int slot = _lastIndexInListDic[side] + 1; slot < _maxHeroCount; ++slot)
        if (_armyPosIndex[side][slot] != -1) return true;
    return false;
}

void PKHeroManager::SetHeroDefeated(CardFaction cardFaction, int posIndex) {
    if (auto* show = ShowModel(cardFaction, posIndex)) show->SetDefeated();
}

// ------------------------------------------------------------------ the lines in a bout

template <bool InBattle>
void PKHeroManager::ArrangeLines(int army1CurrentIndex, int army2CurrentIndex) {
    for (CardFaction faction : {CardFaction::Army1, CardFaction::Army2}) {
        const int side = Side(faction);
        const int current = side == 0 ? army1CurrentIndex : army2CurrentIndex;
        for (int slot = 0; slot < _maxHeroCount; ++slot) {
            const int p = _armyPosIndex[side][slot];
            if (p == -1) continue;
            auto* show = ShowModel(faction, p);
            if (!show || !show->transform) continue;
            eng::Transform& t = *show->transform;
            if (p == current) {
                t.set_position(kHeroHidePosOnBattle);
            } else if (InBattle) {
                t.set_position(OnBattleWaitPos(side, slot));
                show->PlayAnimationInBattle();
            } else {
                t.set_position(WaitPos(side, slot));
                show->PlayAnimationBeforeBattle();
            }
            t.set_rotation(eng::quat_from_euler(InBattle ? kDirectionOnBattle : GetDirection(faction)));
        }
    }
    for (size_t i = 0; i < _flagList.size(); ++i)
        if (const auto& flag = _flagList[i]) flag->transform().set_position(InBattle ? kFlagHidePosOnBattle : _flagPosList[i]);
}

void PKHeroManager::SetPosBeforeBattle(int army1CurrentIndex, int army2CurrentIndex) {
    ArrangeLines<false>(army1CurrentIndex, army2CurrentIndex);
}

void PKHeroManager::SetPosInBattle(int army1CurrentIndex, int army2CurrentIndex) {
    ArrangeLines<true>(army1CurrentIndex, army2CurrentIndex);
}

// ------------------------------------------------------------------ battle start

void PKHeroManager::OnBattleStart() {
    UnregisterGestures();
    if (selectedHero()) {
        ReturnSelectedToSlot();
        SetSelectedHeroNull();
    }
    if (_floorCollider)
        for (eng::Collider* c : _floorCollider->get_all_in_children<eng::Collider>(true)) c->enabled = false;
    for (const auto& side : _armyModelDic)
        for (const auto& [posIndex, hero] : side)
            if (hero && hero->gameObject)
                for (eng::Collider* c : hero->gameObject->get_all_in_children<eng::Collider>(true)) c->enabled = false;
}

// ------------------------------------------------------------------ fingers

void PKHeroManager::RegisterGestures() {
    if (_gesturesRegistered) return;
    _gesturesRegistered = true;
    BFGestureListener::OnFingerDown().add(ENG_METHOD(this, PKHeroManager::HandleOnFingerDown));
    BFGestureListener::OnFingerUp().add(ENG_METHOD(this, PKHeroManager::HandleOnFingerUp));
    BFGestureListener::OnFingerDragBegin().add(ENG_METHOD(this, PKHeroManager::HandleOnDragBegin));
    BFGestureListener::OnFingerDrag().add(ENG_METHOD(this, PKHeroManager::HandleOnDrag));
    BFGestureListener::OnFingerDragEnd().add(ENG_METHOD(this, PKHeroManager::HandleOnDragEnd));
}

void PKHeroManager::UnregisterGestures() {
    if (!_gesturesRegistered) return;
    _gesturesRegistered = false;
    BFGestureListener::OnFingerDown().remove(ENG_METHOD(this, PKHeroManager::HandleOnFingerDown));
    BFGestureListener::OnFingerUp().remove(ENG_METHOD(this, PKHeroManager::HandleOnFingerUp));
    BFGestureListener::OnFingerDragBegin().remove(ENG_METHOD(this, PKHeroManager::HandleOnDragBegin));
    BFGestureListener::OnFingerDrag().remove(ENG_METHOD(this, PKHeroManager::HandleOnDrag));
    BFGestureListener::OnFingerDragEnd().remove(ENG_METHOD(this, PKHeroManager::HandleOnDragEnd));
}

bool PKHeroManager::Ray(eng::Vec2 screenPoint, eng::Ray& ray) {
    auto field = BattleFieldController::inst();
    eng::Camera* camera = field ? field->BattleCamera() : nullptr;
    auto* lens = camera ? camera->owner().get<eng::PerspectiveCamera>() : nullptr;
    if (!lens) return false;
    ray = lens->screen_point_to_ray(screenPoint);
    return true;
}

BattleFieldPKHeroModelForShowCtrl* PKHeroManager::selectedHero() const {
    return PKLive(_selectedHero.lock()).get();
}

BattleFieldPKHeroModelForShowCtrl* PKHeroManager::PressedModel(eng::Vec2 screenPoint) {
    eng::Ray ray;
    if (!Ray(screenPoint, ray)) return nullptr;
    const int count = eng::raycast_into(ray, _allHit, std::numeric_limits<float>::infinity(), eng::kDefaultRaycastLayers);
    for (int i = 0; i < count; ++i) {
        eng::SceneObject& hit = _allHit[static_cast<size_t>(i)].collider->owner();
        if (hit.tag() != kLocalTag) continue;
        auto show = HotGameObjectExt::GetHotComponent<BattleFieldPKHeroModelForShowCtrl>(hit);
        return PKLive(show).get();
    }
    return nullptr;
}

void PKHeroManager::SelectAt(eng::PointerEventData* data) {
    if (auto* camera = BCameraComp::Inst()) camera->SetLockCamera(true);
    BattleFieldPKHeroModelForShowCtrl* show = data ? PressedModel(data->press_position) : nullptr;
    if (!show) {
        SetSelectedHeroNull();
        return;
    }
    if (auto* old = selectedHero(); old && old != show) old->ShowHeroSelectedEffect(false);
    _selectedHero = std::static_pointer_cast<BattleFieldPKHeroModelForShowCtrl>(show->shared_from_this());
    show->ShowHeroSelectedEffect(true);
}

void PKHeroManager::HandleOnFingerDown(eng::PointerEventData* data) { SelectAt(data); }

void PKHeroManager::HandleOnDragBegin(eng::PointerEventData* data) { SelectAt(data); }

void PKHeroManager::HandleOnFingerUp(eng::PointerEventData* /*data*/) {
    BattleFieldPKHeroModelForShowCtrl* show = selectedHero();
    if (!show) return;
    auto record = HeroAt(show->Faction, show->PosIndex);
    auto field = BattleFieldController::inst();
    BattleFieldUIController* hud = field ? field->BUIController() : nullptr;
    if (!record || !record->heroModel || !hud || !hud->formChangeCard) return;
    // The dialog has the field take the card off, which removes the hero here.
    const std::string pcid = record->heroModel->pcid;
    hud->formChangeCard->RemoveFormCard(pcid);
}

void PKHeroManager::HandleOnDrag(eng::PointerEventData* data) {
    BattleFieldPKHeroModelForShowCtrl* show = selectedHero();
    eng::Ray ray;
    if (!show || !data || !show->transform || !Ray(data->position, ray)) return;
    eng::RaycastHit hit;
    if (eng::raycast(ray, hit, kFloorMask)) show->transform->set_position(hit.point);
}

void PKHeroManager::HandleOnDragEnd(eng::PointerEventData* data) {
    BattleFieldPKHeroModelForShowCtrl* dragged = selectedHero();
    if (!dragged) return;
    eng::Ray ray;
    std::vector<BattleFieldPKHeroModelForShowCtrl*> models;
    if (data && Ray(data->position, ray))
        for (const eng::RaycastHit& hit :
             eng::raycast_all(ray, std::numeric_limits<float>::infinity(), eng::kDefaultRaycastLayers)) {
            eng::SceneObject& object = hit.collider->owner();
            if (object.tag() != kLocalTag) continue;
            // A local object that is no display copy is passed over.
            auto show = PKLive(HotGameObjectExt::GetHotComponent<BattleFieldPKHeroModelForShowCtrl>(object));
            if (show) models.push_back(show.get());
            if (models.size() == 2) break;
        }
    if (models.size() >= 2) {
        BattleFieldPKHeroModelForShowCtrl* target = models[0]->PosIndex == dragged->PosIndex ? models[1] : models[0];
        ChangeHeroPosIndex(*dragged, *target);
    } else {
        ReturnSelectedToSlot();
    }
    SetSelectedHeroNull();
}

void PKHeroManager::ReturnSelectedToSlot() {
    BattleFieldPKHeroModelForShowCtrl* show = selectedHero();
    if (show && show->transform) show->transform->set_position(WaitPos(0, show->IndexInList));
}

void PKHeroManager::ChangeHeroPosIndex(BattleFieldPKHeroModelForShowCtrl& from, BattleFieldPKHeroModelForShowCtrl& to) {
    if (&from == &to) return;
    const int fromSlot = from.IndexInList, toSlot = to.IndexInList;
    if (from.transform) from.transform->set_position(WaitPos(0, toSlot));
    if (to.transform) to.transform->set_position(WaitPos(0, fromSlot));
    std::swap(_armyPosIndex[0][static_cast<size_t>(fromSlot)], _armyPosIndex[0][static_cast<size_t>(toSlot)]);
    from.SetIndexInList(toSlot);
    to.SetIndexInList(fromSlot);
}

void PKHeroManager::SetSelectedHeroNull() {
    if (auto* show = selectedHero()) show->ShowHeroSelectedEffect(false);
    _selectedHero.reset();
}

// ------------------------------------------------------------------ look-ups

std::shared_ptr<BattleCorpsData> PKHeroManager::HeroAt(CardFaction side, int position) const {
    const int s = Side(side);
    bool inSlot = false;
    for (int p : _armyPosIndex[s]) inSlot = inSlot || (p == position && p != -1);
    if (!inSlot) return nullptr;
    auto it = _armyCorpsData[s].find(position);
    return it == _armyCorpsData[s].end() ? nullptr : it->second;
}

BattleFieldPKHeroModelForShowCtrl* PKHeroManager::ShowModel(CardFaction side, int posIndex) const {
    const auto& models = _armyShowModelDic[Side(side)];
    auto it = models.find(posIndex);
    return it == models.end() ? nullptr : PKLive(it->second).get();
}

std::vector<int> PKHeroManager::Defeated(CardFaction side) const {
    std::vector<int> out;
    for (const auto& [posIndex, show] : _armyShowModelDic[Side(side)])
        if (PKLive(show) && show->isDefeat()) out.push_back(posIndex);
    return out;
}

}  // namespace BattleLogic
