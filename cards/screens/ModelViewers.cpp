/*
 * Turns, animates and voices the unit models shown on a screen, and also drives a touch animation
 * and a timed fade of two materials. For both model viewers, OnCreate wires the pointer events of
 * the viewer's object: a drag goes through OnDrag to RotateModel, while a tap starts a random
 * voice for the hero or a random action for the pawns. The viewers own no model; they work on
 * locators handed in and on animators looked up from them at that moment. So the hero viewer needs
 * Init, and the pawn viewer Init followed by Add, before a tap or drag can act on a model.
 */
#include "cards/screens/ModelViewers.h"

#include <algorithm>

#include "battle/ArmyBaseModel.h"
#include "battle/units/ArmyServiceLocator.h"
#include "battle/view/UnitAnimators.h"
#include "cards/CardHelper.h"
#include "data/CardConfigText.h"
#include "engine/anim_events.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/runtime.h"
#include "framework/HotGameObjectExt.h"
#include "presentation/audio/AudioManager.h"
#include "presentation/audio/Tamblo.h"
#include "ui/events/InputForwarders.h"

using BattleLogic::AnimAction;

namespace modelviewer {

// The turn is multiplied on the right of the current rotation, so it applies in the object's own
// frame and a tilted model still spins about its own axis. With the operands swapped it would spin
// about the parent's axis.
void TurnAboutUp(eng::SceneObject& go, float degrees) {
    eng::Transform& t = go.transform();
    t.set_local_rotation(t.local_rotation() * eng::quat_from_euler({0, degrees, 0}));
}

template <class Viewer>
void WirePointer(Viewer& viewer, eng::SceneObject& go) {
    // The listeners capture a weak pointer, so handlers sitting on the object do not keep the
    // viewer alive. Each event takes an owning pointer through alive() for the length of that one
    // call.
    std::weak_ptr<HotBehaviour> weak = viewer.weak_from_this();
    auto alive = [weak]() -> std::shared_ptr<Viewer> {
        // A viewer that still has owners but for which IsNone holds counts as gone too, and the
        // event is dropped.
        auto self = std::dynamic_pointer_cast<Viewer>(weak.lock());
        return self && !IsNone(self) ? self : nullptr;
    };
    go.add<PointerClickHandler>().onPointerClick.AddListener([alive](eng::PointerEventData& data) {
        if (auto self = alive()) self->OnTap(data);
    });
    ForwardDragsLettingHitsThrough(go, [alive](eng::PointerEventData& data) {
        if (auto self = alive()) self->OnDrag(data);
    });
}

}  // namespace modelviewer

namespace {

// The first animator of type T at or below the mount's root, searched at any
// depth under `go`; none without that child.
template <class T>
std::shared_ptr<T> MountAnimator(eng::SceneObject& go) {
    eng::Transform* root = nullptr;
    for (auto* t : go.get_all_in_children<eng::Transform>(true))
        if (t->owner().name() == modelviewer::kMountRoot) {
            root = t;
            break;
        }
    return root ? HotGameObjectExt::GetHotComponentInChildren<T>(root->owner(), true) : nullptr;
}

bool HasMount(const BattleLogic::ArmyServiceLocator& locator) {
    return locator.model() && locator.model()->HasMount();
}

// Splits PersonalitySfx at semicolons and drops empty pieces, so "a;;b;" gives a and b. Without a
// model the list is empty, and callers must test for that before they draw an index.
std::vector<std::string> VoiceEntries(const BattleLogic::ArmyServiceLocator& locator) {
    std::vector<std::string> out;
    if (!locator.model()) return out;
    for (auto& entry : cardcfg::Split(locator.model()->PersonalitySfx, ';'))
        if (!entry.empty()) out.push_back(entry);
    return out;
}

}  // namespace

// ---------------------------------------------------------------- hero viewer

void HeroDragRotateModel::RegisterMembers(eng::rt::ClassBuilder<HeroDragRotateModel>& c) {
    c.field("RoleModelBottom", &HeroDragRotateModel::RoleModelBottom);
}

void HeroDragRotateModel::OnCreate() {
    if (gameObject) modelviewer::WirePointer(*this, *gameObject);
}

// The old animators are dropped before the early return, so a null locator, or one without an
// object, leaves none of the previous unit's animators behind. HandlePlayerAnim comes last but one
// because it plays on the animators found just above it.
void HeroDragRotateModel::Init(std::shared_ptr<BattleLogic::ArmyServiceLocator> locator, AnimAction action) {
    _locator = std::move(locator);
    _heroSkelAnimator.reset();
    _horseSkelAnimator.reset();
    if (!_locator || !_locator->gameObject) return;
    eng::SceneObject& go = *_locator->gameObject;
    _heroSkelAnimator = HotGameObjectExt::GetHotComponent<BattleLogic::SkelAnimator>(go);
    if (HasMount(*_locator)) _horseSkelAnimator = MountAnimator<BattleLogic::SkelAnimator>(go);
    HandlePlayerAnim(action);
    PlayeHeroSfxRandom();
}

void HeroDragRotateModel::Clear() { _locator.reset(); }

// The factor is negative: a drag of 100 to the right gives -30 degrees. The base turns by the same
// angle about its own z axis instead of y, and does so even when no locator is set.
void HeroDragRotateModel::RotateModel(float dx) {
    const float degrees = modelviewer::kDegreesPerPixel * dx;
    if (_locator && _locator->gameObject) modelviewer::TurnAboutUp(*_locator->gameObject, degrees);
    if (RoleModelBottom) {
        eng::Transform& t = RoleModelBottom->transform();
        t.set_local_rotation(t.local_rotation() * eng::quat_from_euler({0, 0, degrees}));
    }
}

// Birth plays on hero and horse, Idle on the hero alone; other actions leave the current animation
// as it is.
void HeroDragRotateModel::HandlePlayerAnim(AnimAction action) {
    if (action == AnimAction::Birth) {
        if (_heroSkelAnimator) _heroSkelAnimator->PlayOne(AnimAction::Birth, 0);
        if (_horseSkelAnimator) _horseSkelAnimator->PlayOne(AnimAction::Birth, 1);
    } else if (action == AnimAction::Idle) {
        if (_heroSkelAnimator) _heroSkelAnimator->PlayOne(AnimAction::Idle, 0);
    }
}

// The running voice stops before the entries are read, so a unit without voices still silences the
// previous one.
void HeroDragRotateModel::PlayeHeroSfxRandom() {
    if (!_locator) return;
    if (_tempAudioSource) _tempAudioSource->Stop();
    const auto entries = VoiceEntries(*_locator);
    if (entries.empty()) return;
    // The bound passed is the entry count, so the indexing relies on range_int leaving it out:
    // three entries give 0, 1 or 2.
    const std::string& entry = entries[static_cast<size_t>(eng::Random::range_int(0, static_cast<int>(entries.size())))];
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    // Joined as text: the asset store refuses what is no key below its root.
    AudioManager::PlayClip(kSfxFolder + entry + ".asset", [weak](TAudioSource* source) {
        // The viewer may be gone when the clip starts; the lock then yields null and nothing is
        // stored. A null source clears the field, so a later Stop does not reach an earlier voice.
        auto self = std::dynamic_pointer_cast<HeroDragRotateModel>(weak.lock());
        if (self) self->_tempAudioSource = source ? eng::Ref<TAudioSource>(*source) : eng::Ref<TAudioSource>();
    });
}

// ---------------------------------------------------------------- pawn viewer

void PawnDragRotateModel::RegisterMembers(eng::rt::ClassBuilder<PawnDragRotateModel>& c) { (void)c; }

void PawnDragRotateModel::OnCreate() {
    if (gameObject) modelviewer::WirePointer(*this, *gameObject);
}

void PawnDragRotateModel::OnDispose() {
    if (_tempAudioSource) _tempAudioSource->Stop();
}

// Starts a new row. The three lists share one index, so they are emptied together and the next Add
// begins at 0.
void PawnDragRotateModel::Init() {
    _locatorList.clear();
    _pawnAnimList.clear();
    _horseAnimList.clear();
    _index = 0;
}

// Appends exactly one entry to each list, null where an animator is missing, which keeps the
// shared index in step. A locator without an object is refused before anything is appended.
void PawnDragRotateModel::Add(std::shared_ptr<BattleLogic::ArmyServiceLocator> locator, AnimAction action) {
    if (!locator || !locator->gameObject) return;
    eng::SceneObject& go = *locator->gameObject;
    _pawnAnimList.push_back(HotGameObjectExt::GetHotComponent<BattleLogic::VertAnimator>(go));
    _horseAnimList.push_back(HasMount(*locator) ? MountAnimator<BattleLogic::VertAnimator>(go) : nullptr);
    _locatorList.push_back(std::move(locator));
    const int i = static_cast<int>(_locatorList.size()) - 1;
    // Idle goes first, so that a pawn still idles when HandlePlayerAnim has no case for the
    // requested action.
    HandlePlayerAnim(AnimAction::Idle, i);
    HandlePlayerAnim(action, i);
    ++_index;
}

void PawnDragRotateModel::HandlePlayerAnim(AnimAction action, int index) {
    // One bound serves both animator lists, since Add lengthens them together.
    if (index < 0 || index >= static_cast<int>(_pawnAnimList.size())) return;
    auto& pawn = _pawnAnimList[static_cast<size_t>(index)];
    auto& horse = _horseAnimList[static_cast<size_t>(index)];
    switch (action) {
        case AnimAction::Birth:
            if (pawn) pawn->Play(AnimAction::Birth, 1);
            if (horse) horse->Play(AnimAction::Birth, 1);
            break;
        case AnimAction::Attack:
        case AnimAction::Move:
        case AnimAction::Win:
            if (pawn) pawn->Play(action, 1);
            break;
        // The second argument depends on whether this entry has a horse animator; the horse itself
        // gets no call here.
        case AnimAction::Idle:
            if (pawn) pawn->Play(AnimAction::Idle, horse ? 4 : 1);
            break;
        default:
            break;
    }
}

void PawnDragRotateModel::RotateModel(float dx) {
    for (auto& locator : _locatorList)
        if (locator && locator->gameObject)
            modelviewer::TurnAboutUp(*locator->gameObject, modelviewer::kDegreesPerPixel * dx);
}

void PawnDragRotateModel::PlayeHeroRandomAnim() {
    if (_locatorList.empty()) return;
    const AnimAction action =
        _actionList[static_cast<size_t>(eng::Random::range_int(0, static_cast<int>(_actionList.size())))];
    // The first pawn stands for the row: unless it is in Idle the tap is ignored, so a running
    // action is not cut off. Otherwise the whole row gets the same action.
    if (!_pawnAnimList.front() || !_pawnAnimList.front()->IsStatePlaying(AnimAction::Idle)) return;
    for (int i = 0; i < static_cast<int>(_locatorList.size()); ++i) HandlePlayerAnim(action, i);
}

// Only the first model speaks for the row. Its entry goes to PlayClip unchanged, whereas the hero
// viewer adds a folder and an extension.
void PawnDragRotateModel::PlayPersonalitySfx() {
    if (_locatorList.empty() || !_locatorList.front()) return;
    if (_tempAudioSource) _tempAudioSource->Stop();
    const auto entries = VoiceEntries(*_locatorList.front());
    if (entries.empty()) return;
    const std::string& entry = entries[static_cast<size_t>(eng::Random::range_int(0, static_cast<int>(entries.size())))];
    std::weak_ptr<HotBehaviour> weak = weak_from_this();
    AudioManager::PlayClip(entry, [weak](TAudioSource* source) {
        auto self = std::dynamic_pointer_cast<PawnDragRotateModel>(weak.lock());
        if (self) self->_tempAudioSource = source ? eng::Ref<TAudioSource>(*source) : eng::Ref<TAudioSource>();
    });
}

// With the locator list empty, taps, drags and voices do nothing. Call Init before adding again,
// since only it empties the animator lists that share the index.
void PawnDragRotateModel::Clear() {
    if (_tempAudioSource) _tempAudioSource->Stop();
    _locatorList.clear();
}

// ---------------------------------------------------------------- 2D illustration

void Hero2DTouch::RegisterMembers(eng::rt::ClassBuilder<Hero2DTouch>& c) {
    c.field("anim", &Hero2DTouch::anim);
    c.method("OnTouch", &Hero2DTouch::OnTouch);
}

void Hero2DTouch::OnEnable() {
    if (anim) anim->play("birth");
}

void Hero2DTouch::OnTouch() {
    if (anim) anim->play("touch");
}

// ---------------------------------------------------------------- fade

void WuhunFadeCtrl::RegisterMembers(eng::rt::ClassBuilder<WuhunFadeCtrl>& c) {
    c.field("unscaled", &WuhunFadeCtrl::unscaled);
    c.field("startFadein", &WuhunFadeCtrl::startFadein);
    c.field("fadeinDuration", &WuhunFadeCtrl::fadeinDuration);
    c.field("startFadeout", &WuhunFadeCtrl::startFadeout);
    c.field("fadeoutDuration", &WuhunFadeCtrl::fadeoutDuration);
}

// Rises from 0 to 1, holds, then falls back to 0. With a fade-in at 1 lasting 2 and a fade-out at
// 5 lasting 2, tick 2 gives 0.5, tick 4 gives 1 and tick 6 gives 0.5. A duration of 0 is never
// divided by, because its range is then empty.
float WuhunFadeCtrl::AlphaAt(float tick, float a, float inDuration, float c, float outDuration) {
    const float b = a + inDuration, e = c + outDuration;
    if (tick < a) return 0;
    if (tick < b) return (tick - a) / inDuration;
    if (tick < c) return 1;
    if (tick < e) return 1 - (tick - c) / outDuration;
    return 0;
}

void WuhunFadeCtrl::Start() {
    _mats.clear();
    auto* renderer = gameObject ? gameObject->get<eng::Renderer>() : nullptr;
    if (!renderer) {
        eng::log::error("WuhunFadeCtrl: no renderer on " + (gameObject ? gameObject->name() : std::string()));
        return;
    }
    _mats = renderer->materials();
    if (_mats.size() < 2) {
        eng::log::error("WuhunFadeCtrl: the renderer has fewer than two materials");
        // An emptied list is the signal for Update to leave the materials alone.
        _mats.clear();
        return;
    }
    _matCol1 = _mats[0]->get_color("_Color");
    _matCol2 = _mats[1]->get_color("_Tint");
}

// Each enabling replays the timeline from its beginning; the base colours read in Start are kept.
void WuhunFadeCtrl::OnEnable() { _tick = 0; }

void WuhunFadeCtrl::Update() {
    // As designed: the unscaled clock adds the fixed step once per frame.
    _tick += unscaled ? eng::Time::fixed_unscaled_delta_time() : eng::Time::delta_time();
    _alpha = AlphaAt(_tick, startFadein, fadeinDuration, startFadeout, fadeoutDuration);
    if (_mats.size() < 2) return;
    // Scales the colours kept from Start rather than the current ones, as otherwise the factor
    // would compound from frame to frame. A base alpha of 0.8 at a timeline alpha of 0.5 gives
    // 0.4.
    eng::Color c1 = _matCol1, c2 = _matCol2;
    c1.a *= _alpha;
    c2.a *= _alpha;
    _mats[0]->set_color("_Color", c1);
    _mats[1]->set_color("_Tint", c2);
}
