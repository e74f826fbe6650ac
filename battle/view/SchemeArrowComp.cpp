/*
 * Draws and animates red arrows on the battlefield, one object per Army1 corps, keyed by corps
 * bid. Battle events drive it: a handler picks the corps, RefreshArrow finds or makes its arrow,
 * CalcArrowPathEnd works out the end point, and the arrow then lays itself out and grows frame by
 * frame. The bid map is the shared state, so destroying an arrow goes together with dropping its
 * entry. Listening runs from OnEnable to OnDisable, and the start of battle ends it before the
 * whole object is destroyed.
 */
#include "battle/view/SchemeArrowComp.h"

#include <algorithm>
#include <cmath>

#include "battle/ai/CorpBaseAI.h"
#include "battle/core/BEventID.h"
#include "battle/core/BEventParam.h"
#include "battle/core/BEventSystem.h"
#include "battle/core/BFConst.h"
#include "battle/core/BFUtils.h"
#include "battle/core/BGame.h"
#include "battle/units/ArmyManager.h"
#include "battle/units/CorpsModel.h"
#include "battle/units/CorpsServiceLocator.h"
#include "data/ZRResources.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/EventDispatcher.h"
#include "framework/LogicUtils.h"

namespace BattleLogic {

namespace {

constexpr float kSchemeArrowLift = 5;
constexpr float kSchemeArrowPi = 3.14159265358979f;

eng::SpriteRenderer* SchemeArrowRenderer(const eng::Ref<eng::SceneObject>& go) {
    return go ? go->get<eng::SpriteRenderer>() : nullptr;
}

void SchemeArrowShow(const eng::Ref<eng::SceneObject>& go, bool shown) {
    if (go) go->set_active(shown);
}

// The schemes whose end point is the nearest enemy corps in range. BrokenSupport also aims at a
// corps but ranks the enemies by another score, so it is handled apart.
bool SchemeArrowAimsAtCorps(AISchemeType scheme) {
    return scheme == AISchemeType::DeadBattle || scheme == AISchemeType::Intercept || scheme == AISchemeType::Entice;
}

}  // namespace

// ------------------------------------------------------------------ one arrow

void AIArrow::RegisterMembers(eng::rt::ClassBuilder<AIArrow>& c) {
    c.field("imgArrow01", &AIArrow::imgArrow01);
    c.field("imgArrow02", &AIArrow::imgArrow02);
    c.field("imgFrontSight", &AIArrow::imgFrontSight);
}

// Resources not yet initialised and a failed template load end the same way: one warning and a
// null result, which callers must check. Init runs last because it reads the image fields of the
// finished component.
std::shared_ptr<AIArrow> AIArrow::Create(eng::Transform* parent) {
    auto arrow = ZRResources::inited() ? LogicUtils::AddHotChild<AIArrow>(parent, kPath) : nullptr;
    if (!arrow) {
        eng::log::warning(std::string("no scheme arrow template ") + kPath);
        return nullptr;
    }
    arrow->Init();
    return arrow;
}

void AIArrow::Init() {
    renderArrow01 = SchemeArrowRenderer(imgArrow01);
    renderArrow02 = SchemeArrowRenderer(imgArrow02);
    renderFrontSight = SchemeArrowRenderer(imgFrontSight);
    ZRResourcesHelper::LoadSpriteToRenderer(renderArrow01.get(), "Scheme", "arrow_red");
    ZRResourcesHelper::LoadSpriteToRenderer(renderArrow02.get(), "Scheme", "arrow_red");
    ZRResourcesHelper::LoadSpriteToRenderer(renderFrontSight.get(), "Scheme", "mzd");
}

// Resets everything before laying the arrow out, so an arrow that loses its target goes blank
// instead of keeping its old picture. Growth starts again from zero at each call, and only
// LayArrow switches it back on.
void AIArrow::Refresh(eng::Vec3 start, std::optional<eng::Vec3> end, AISchemeType scheme) {
    SchemeArrowShow(imgArrow01, false);
    SchemeArrowShow(imgArrow02, false);
    SchemeArrowShow(imgFrontSight, false);
    _animTimer = 0;
    _growing = false;
    _startVec = start;
    // Without an end the stored vector is zero, which is also a valid world point; the flag passed
    // on below is what tells the two apart.
    _endVec = end.value_or(eng::Vec3{});
    _scheme = scheme;
    SetSchemeArrowPath(end.has_value());
}

void AIArrow::SetSchemeArrowPath(bool hasEnd) {
    // Intercept, Entice and BrokenSupport get the arrow plus the marker at its end, DeadBattle the
    // arrow alone. Any other scheme, Outflank included, leaves the images hidden even when it has
    // an end point.
    switch (_scheme) {
        case AISchemeType::Intercept:
        case AISchemeType::Entice:
        case AISchemeType::BrokenSupport:
            if (!hasEnd) break;
            SchemeArrowShow(imgArrow01, true);
            SchemeArrowShow(imgFrontSight, true);
            LayArrow();
            if (imgFrontSight) {
                imgFrontSight->transform().set_position(_endVec);
                imgFrontSight->transform().set_local_scale({30, 30, 30});
            }
            break;
        case AISchemeType::DeadBattle:
            if (!hasEnd) break;
            SchemeArrowShow(imgArrow01, true);
            LayArrow();
            break;
        default:
            break;
    }
    // The images sit on the world points; the lift raises them above the ground.
    if (transform) transform->set_local_position(transform->local_position() + eng::Vec3{0, kSchemeArrowLift, 0});
}

// Places, turns and sizes the arrow from _startVec to _endVec, which must be set first. It sets
// only the starting size; Update carries it to the final one.
void AIArrow::LayArrow() {
    if (!imgArrow01) return;
    const eng::Vec3 path = _endVec - _startVec;
    const float d = path.magnitude();
    const eng::Vec3 dir = path.normalized();
    eng::Transform& arrow = imgArrow01->transform();
    arrow.set_position(_startVec);
    // Turn about the world up axis until the image's up direction lies along the path.
    const eng::Vec3 up = arrow.rotation().rotate({0, 1, 0}).normalized();
    // Rounding can push the dot product of two unit vectors slightly past 1, and acos would then
    // give NaN.
    const float cosine = std::clamp(eng::dot(up, dir), -1.f, 1.f);
    float degrees = std::acos(cosine) * 180.f / kSchemeArrowPi;
    // acos gives only 0 to 180 degrees, without a side. The y part of the cross product supplies
    // it: from +z to +x it is positive and the turn is +90, from +z to -x it is negative and the
    // turn is -90.
    if (eng::cross(up, dir).y < 0) degrees = -degrees;
    // The new turn multiplies from the left, so it is applied in world space on top of the current
    // rotation. A refreshed arrow therefore turns on from where it pointed before.
    arrow.set_rotation(eng::quat_from_euler({0, degrees, 0}) * arrow.rotation());
    arrow.set_local_scale(INIT_SCALE);
    if (renderArrow01) renderArrow01->size = INIT_SPRITE_SIZE;
    // An arrow shorter than its 10-unit gap draws nothing rather than backwards.
    _finalSpriteSize = {1, std::max(0.f, (d - 10) / FINAL_SCALE.y)};
    _growing = true;
}

void AIArrow::Update() {
    // The timer has to pass the duration before growth stops. The frame that passes it still runs
    // with t clamped to 1, so the arrow ends at exactly its final size however long that frame
    // was.
    if (!_growing || _animTimer > ANIM_DURATION) return;
    _animTimer += eng::Time::delta_time();
    const float t = std::clamp(_animTimer / ANIM_DURATION, 0.f, 1.f);
    // Scale and sprite size grow together. With a final height of 5, halfway through the y scale
    // is 40 and the height 0.6 + 4.4 * 0.5 = 2.8.
    if (imgArrow01) imgArrow01->transform().set_local_scale(INIT_SCALE + (FINAL_SCALE - INIT_SCALE) * t);
    if (renderArrow01)
        renderArrow01->size = INIT_SPRITE_SIZE + (_finalSpriteSize - INIT_SPRITE_SIZE) * t;
}

// Destroys the scene object only. The caller must also remove the arrow from the map.
void AIArrow::DoDestroy() {
    if (gameObject) eng::destroy(*gameObject);
}

// ------------------------------------------------------------------ the arrows of a battle

void SchemeArrowComp::RegisterMembers(eng::rt::ClassBuilder<SchemeArrowComp>& c) {
    c.field("arrowAnchor", &SchemeArrowComp::arrowAnchor);
}

std::shared_ptr<SchemeArrowComp> SchemeArrowComp::Create(eng::Transform* parent) {
    auto comp = ZRResources::inited() ? LogicUtils::AddHotChild<SchemeArrowComp>(parent, kPath) : nullptr;
    if (!comp) {
        eng::log::warning(std::string("no scheme arrows template ") + kPath);
        return nullptr;
    }
    comp->Init();
    return comp;
}

void SchemeArrowComp::OnEnable() {
    if (_listening) return;
    auto owner = weak_from_this().lock();
    // The bus needs a shared owner. Without one the flag stays false, so a later OnEnable can
    // still subscribe.
    if (!owner) return;
    _listening = true;
    auto& bus = BGame::EventSystem();
    bus.AddEventListener(BEventID::CamPrepareAnimEnd, ENG_METHOD(this, SchemeArrowComp::OnCamPrepareAnimEnd), owner);
    bus.AddEventListener(BEventID::ChangeCorpScheme, ENG_METHOD(this, SchemeArrowComp::OnChangeCorpScheme), owner);
    bus.AddEventListener(BEventID::ChangeCorpFormation, ENG_METHOD(this, SchemeArrowComp::OnChangeCorpFormation), owner);
    bus.AddEventListener(BEventID::StartBattle, ENG_METHOD(this, SchemeArrowComp::OnBattleStart), owner);
    bus.AddEventListener(BEventID::FormAddCard, ENG_METHOD(this, SchemeArrowComp::OnChangeFormCard), owner);
    bus.AddEventListener(BEventID::FormRemoveCard, ENG_METHOD(this, SchemeArrowComp::OnFormRemoveCard), owner);
    bus.AddEventListener(BEventID::FormAddGroup, ENG_METHOD(this, SchemeArrowComp::OnFormAddGroup), owner);
}

void SchemeArrowComp::OnDisable() {
    if (!_listening) return;
    _listening = false;
    // One call by owner drops all seven subscriptions, so a listener added in OnEnable with the
    // same owner needs no extra line here.
    if (auto owner = weak_from_this().lock()) BGame::EventSystem().RemoveEventListenerOfObj(owner);
}

// Needs corps.model to be set. Enemies are the Army2 corps that have a model, so the loops below
// can read it unchecked.
std::optional<eng::Vec3> SchemeArrowComp::CalcArrowPathEnd(const CorpsServiceLocator& corps, AISchemeType scheme) {
    const eng::Vec3 centre = corps.model->CorpsCenter();
    auto enemies = ArmyManager::Inst().QueryCorps(
        [](const CorpsRef& c) { return c->model && c->model->Faction == CardFaction::Army2; });
    if (SchemeArrowAimsAtCorps(scheme)) {
        std::optional<eng::Vec3> best;
        // Starting from the range limit makes it a filter as well: 160000 is 400 squared, so an
        // enemy at 400 units or more is not picked. On equal distances the first one found stays.
        float bestSq = kTargetRangeSq;
        for (const auto& enemy : enemies) {
            const eng::Vec3 at = enemy->model->CorpsCenter();
            const float sq = BFUtils::DistanceSq(centre, at);
            if (sq < bestSq) {
                bestSq = sq;
                best = at;
            }
        }
        return best;
    }
    if (scheme == AISchemeType::Outflank) return centre.x > 0 ? BFConst::RIGHT_BTM_PNT : BFConst::RIGHT_TOP_PNT;
    if (scheme == AISchemeType::BrokenSupport) {
        std::optional<eng::Vec3> best;
        float bestScore = 0;
        for (const auto& enemy : enemies) {
            const eng::Vec3 at = enemy->model->CorpsCenter();
            // The score grows with distance, so among equals the farthest corps wins. Doctor and
            // logistics corps get 1600000 on top: a doctor at 100 units scores 1610000 and beats a
            // plain corps at 1000 units with 1000000.
            float score = BFUtils::DistanceSq(centre, at);
            const int job = enemy->model->Job;
            if (job == CorpBaseAI::kJobDoctor || job == CorpBaseAI::kJobLogistics) score += kSupportJobBonus;
            if (score > bestScore) {
                bestScore = score;
                best = at;
            }
        }
        return best;
    }
    // The remaining schemes get the zero point rather than none. SetSchemeArrowPath draws nothing
    // for them, so the point is not shown.
    return eng::Vec3{};
}

AIArrow* SchemeArrowComp::ArrowOf(int corpsBid) const {
    auto it = _dicArrowGO.find(corpsBid);
    return it == _dicArrowGO.end() || IsNone(it->second) ? nullptr : it->second.get();
}

void SchemeArrowComp::RefreshArrow(const CorpsServiceLocator& corps, AISchemeType scheme, bool create) {
    const int bid = corps.model->Bid;
    std::shared_ptr<AIArrow> arrow;
    // An entry whose arrow is gone counts as no arrow and is overwritten when a new one is made.
    if (auto it = _dicArrowGO.find(bid); it != _dicArrowGO.end() && !IsNone(it->second)) arrow = it->second;
    if (!arrow) {
        // Scheme and formation changes pass false: they update an existing arrow but do not bring
        // one into being. Creation is left to DrawAll.
        if (!create) return;
        arrow = AIArrow::Create(arrowAnchor ? &arrowAnchor->transform() : transform.get());
        if (!arrow) return;
        _dicArrowGO[bid] = arrow;
    }
    arrow->Refresh(corps.model->CorpsCenter(), CalcArrowPathEnd(corps, scheme), scheme);
}

// Reuses the arrows already in the map and makes the lacking ones. It does not remove arrows of
// corps that have left; callers that need this run ClearAll first.
void SchemeArrowComp::DrawAll() {
    auto own = ArmyManager::Inst().QueryCorps(
        [](const CorpsRef& c) { return c->model && c->model->Faction == CardFaction::Army1; });
    for (const auto& corps : own) RefreshArrow(*corps, corps->model->Scheme, true);
}

void SchemeArrowComp::ClearAll() {
    for (auto& [bid, arrow] : _dicArrowGO)
        if (arrow && !IsNone(arrow)) arrow->DoDestroy();
    _dicArrowGO.clear();
}

void SchemeArrowComp::OnCamPrepareAnimEnd(IParam* param) {
    // Acts only on an event sent without a parameter.
    if (param) return;
    // A second end of the opening move redraws instead of stacking arrows.
    ClearAll();
    DrawAll();
}

void SchemeArrowComp::OnFormAddGroup(IParam* /*param*/) {
    ClearAll();
    DrawAll();
}

// Every own corps is redrawn, since an added card can affect more than one arrow's start or end.
void SchemeArrowComp::OnChangeFormCard(IParam* /*param*/) { DrawAll(); }

void SchemeArrowComp::OnFormRemoveCard(IParam* param) {
    auto* p = dynamic_cast<FormRemoveCardEvtParam*>(param);
    if (!p) return;
    auto it = _dicArrowGO.find(p->corpBID);
    if (it == _dicArrowGO.end()) return;
    // The object must be destroyed before the entry is erased, because the map is where the arrow
    // is looked up.
    if (it->second && !IsNone(it->second)) it->second->DoDestroy();
    _dicArrowGO.erase(it);
}

void SchemeArrowComp::OnChangeCorpScheme(IParam* param) {
    auto* p = dynamic_cast<ChangeCorpSchemeEvtParam*>(param);
    if (!p || !ArrowOf(p->corpBID)) return;
    CorpsRef corps = ArmyManager::Inst().GetCorp(p->corpBID);
    // Takes the scheme from the event, not from the model, so the result does not depend on
    // whether the model has been updated yet. The formation handler below has no scheme in its
    // event and reads the model.
    if (corps && corps->model) RefreshArrow(*corps, p->scheme, false);
}

void SchemeArrowComp::OnChangeCorpFormation(IParam* param) {
    auto* p = dynamic_cast<IntParam*>(param);
    if (!p || !ArrowOf(p->value)) return;
    CorpsRef corps = ArmyManager::Inst().GetCorp(p->value);
    if (corps && corps->model) RefreshArrow(*corps, corps->model->Scheme, false);
}

void SchemeArrowComp::OnBattleStart(IParam* /*param*/) {
    // Unsubscribes first so that no later event draws new arrows on an object about to go. The
    // listening flag makes a second OnDisable harmless.
    OnDisable();
    _dicArrowGO.clear();
    if (gameObject) eng::destroy(*gameObject);
}

}  // namespace BattleLogic
