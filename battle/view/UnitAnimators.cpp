/*
 * Puts a unit's actions on screen and feeds what its clips report back into combat, once for
 * skeletal models and once for baked vertex clips. Clips are collected per action and index first;
 * Play then picks one, and events fired while it runs call the unit's controller or skill
 * controller. The skeletal half swaps clips into the slots of a graph and gets its events through
 * a receiver, which compares them with the unit's id and current clip index. The vertex half binds
 * callbacks to clip states when loading finishes, so its clips must be added before that, and a
 * timer tells it when a one-shot clip is over.
 */
#include "battle/view/UnitAnimators.h"

#include <algorithm>

#include "app/state/HotAppState.h"
#include "battle/ArmyBaseModel.h"
#include "battle/core/BattleFieldController.h"
#include "battle/units/ArmyServiceLocator.h"
#include "engine/anim_events.h"
#include "engine/assets/store.h"
#include "engine/log.h"
#include "framework/HotBehaviourAnimEvent.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"
#include "framework/ZRTimer.h"
#include "presentation/anim/ZRAnimClip.h"
#include "presentation/anim/ZRAnimState.h"
#include "presentation/anim/ZRAnimator.h"

namespace BattleLogic {

namespace {

// Outside a battle the speed syncs do nothing and the skeletal Play starts clips without a blend.
bool InBattle() { return BattleFieldController::inst() != nullptr; }

std::string ActionText(AnimAction action, int index) {
    return AnimActionHelper::GetName(action) + ", index:" + std::to_string(index);
}

// For callbacks that may outlive the animator: they lock the result and do nothing once the
// animator is gone. The object must already be owned by a shared_ptr when this is called, or
// shared_from_this has nothing to share.
template <class T>
std::weak_ptr<T> WeakSelf(T& self) {
    return std::static_pointer_cast<T>(self.shared_from_this());
}

}  // namespace

// ------------------------------------------------------------------ skeleton

void SkelAnimator::Initialize(const std::string& eventId) {
    ArmyAnimator::Initialize(eventId);
    // -1 means that no clip has been put into the action's slot yet. The array starts out zeroed,
    // and 0 would read as "clip 0 is already in place", so this must run before the first
    // AddActionClip.
    _clipOverrides.fill(-1);
    eng::SceneObject* go = gameObject.get();
    if (!go) return;
    _animator = go->get_in_children<eng::Animator>(true);
    if (eng::Animator* a = _animator.get()) {
        a->always_animate = true;
        if (eng::AnimGraphOverride* graph = AnimActionHelper::DefaultAnimController()) {
            // Slots are changed per unit as it plays, so each animator works on its own copy;
            // writing to the default graph would change the clips of the other units that use it.
            _controller = std::make_shared<eng::AnimGraphOverride>(*graph);
            a->set_controller(_controller);
        }
    }
    if (auto receiver = HotGameObjectExt::GetHotComponentInChildren<SkelAnimEventReceiver>(*go, false)) {
        // The receiver gets the same id that AddClipEvent writes into the clips; IsOwn later
        // compares the two.
        receiver->Init(eventId);
        _eventReceiver = receiver;
    }
}

eng::Animator* SkelAnimator::animator() const { return _animator.get(); }

std::string SkelAnimator::ModelName() const { return gameObject ? gameObject->name() : std::string(); }

bool SkelAnimator::isPause() const {
    const eng::Animator* a = _animator.get();
    return a && a->speed == 0;
}

// Resuming sets the speed to 1, whatever it was before the pause. Run and attack rates are kept
// apart from this, in the graph's float parameters.
void SkelAnimator::set_isPause(bool value) {
    if (eng::Animator* a = _animator.get()) a->speed = value ? 0 : 1;
}

void SkelAnimator::SyncMoveAnimSpeed(int index) {
    if (!InBattle()) return;
    auto army = _army.lock();
    eng::Animator* a = _animator.get();
    if (army && a) a->set_float("SpeedRun", AnimatorUtil::GetMovePlaySpeed(*army, index));
}

// The attack speed passed in is not used here: the rate comes from AnimatorUtil alone, unlike in
// the vertex version.
void SkelAnimator::SyncAttackAnimSpeed(float) {
    if (!InBattle()) return;
    if (eng::Animator* a = _animator.get()) a->set_float("SpeedAtk", AnimatorUtil::GetAttackPlaySpeed());
}

// Stores the clip for later lookup by action and index. Just the first clip of an action goes into
// the graph here; further variants wait in the collection until Play asks for them.
void SkelAnimator::AddActionClip(AnimAction action, int index, const eng::Ref<eng::AnimationClip>& clip,
                                 const std::string& clipPath) {
    _clipCollection.AddClip(action, index, clip, clipPath);
    int& entry = _clipOverrides[static_cast<size_t>(action)];
    if (entry != -1) return;
    if (_controller) _controller->set_slot(AnimActionHelper::GetLowerName(action), clip.get());
    entry = 0;
}

// Actions that Play leaves running when they are asked for again. The others, such as Attack,
// start over on each request.
bool SkelAnimator::IsLoop(AnimAction state) {
    return state == AnimAction::Idle || state == AnimAction::Move || state == AnimAction::Win;
}

void SkelAnimator::Play(AnimAction state, int index) {
    // Callers may repeat the current request freely: restarting Move each time would keep the run
    // cycle stuck near its first frame.
    if (state == _animAction && index == _actionIndex && IsLoop(state)) return;
    const AnimClipCollection::AnimClipData* data = _clipCollection.GetClip(state, index);
    if (!data || !data->clip) {
        eng::log::error("clip not loaded, state:" + ActionText(state, index) + "，Name:" + ModelName());
        return;
    }
    // Recorded only once the clip is known to exist, so a failed request leaves the previous
    // action and index in force.
    _animAction = state;
    _actionIndex = index;
    int& entry = _clipOverrides[static_cast<size_t>(state)];
    // The graph has one slot per action, so another variant means swapping the clip. With entry 0
    // and index 2, clip 2 goes into the slot and entry becomes 2; the next Play of index 2 skips
    // this block.
    if (entry != index) {
        const std::string& slot = AnimActionHelper::GetLowerName(state);
        if (_controller && _controller->slot(slot) != data->clip.get()) _controller->set_slot(slot, data->clip.get());
        entry = index;
    }
    eng::Animator* a = _animator.get();
    if (!a) return;
    // The slot has to hold the right clip by now, since the animator is addressed by action name
    // and knows nothing of the index. Idle starts at once even in battle; other battle actions
    // blend in over kCrossFade.
    if (state == AnimAction::Idle || !InBattle()) a->play(AnimActionHelper::GetName(state), 0);
    else a->cross_fade(AnimActionHelper::GetName(state), kCrossFade);
}

// The slot is not switched here: the index only picks the clip whose length sets the moment of the
// return to Idle.
void SkelAnimator::PlayOne(AnimAction action, int index) {
    _animAction = action;
    const AnimClipCollection::AnimClipData* data = _clipCollection.GetClip(action, index);
    if (!data || !data->clip) {
        eng::log::error("not find anim: " + AnimActionHelper::GetName(action));
        return;
    }
    if (eng::Animator* a = _animator.get()) a->play(AnimActionHelper::GetName(action), 0);
    // Drops the return to Idle left by an earlier call; otherwise that older timer would cut the
    // new clip short.
    ZRTimer::Cancel(_playOneTimer);
    std::weak_ptr<SkelAnimator> self = WeakSelf(*this);
    _playOneTimer = ZRTimer::Delay(
        data->clip->length,
        [self] {
            if (auto s = self.lock()) s->Play(AnimAction::Idle, IdleAnimIndex::Idle);
        },
        false, this);
}

// Without an animator this gives 0, where the vertex version gives -1.
float SkelAnimator::GetCurrentStatePlayingTime() const {
    const eng::Animator* a = _animator.get();
    return a ? a->normalized_time() : 0;
}

// Despite the name, the result is the clip's plain length, not scaled by any play speed; 0 stands
// for a missing clip.
float SkelAnimator::GetNormalizedLength(AnimAction state, int index) const {
    const AnimClipCollection::AnimClipData* data = _clipCollection.GetClip(state, index);
    if (!data || !data->clip) {
        eng::log::warning("clip not loaded, state:" + ActionText(state, index));
        return 0;
    }
    return data->clip->length;
}

// The clip must have been added before, and the event needs a live receiver as its target. If
// either is missing, the call logs and changes nothing.
void SkelAnimator::AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                                const std::string& extraParam) {
    const AnimClipCollection::AnimClipData* data = _clipCollection.GetClip(action, index);
    eng::AnimationClip* clip = data ? data->clip.get() : nullptr;
    if (!clip) {
        eng::log::warning("not found clip with action:" + AnimActionHelper::GetName(action) +
                          " index:" + std::to_string(index));
        return;
    }
    auto receiver = _eventReceiver.lock();
    if (!receiver || !receiver->gameObject) {
        // A targetless event on a shared clip would reach no one, for every user of the clip.
        eng::log::error("ERROR! not find SkelAnimEventReceiver");
        return;
    }
    eng::Animator* a = _animator.get();
    if (!a) return;
    // The index travels as text and comes back as the handler's eventParam, where IsOwn compares
    // it with the controller's current index. The unit id marks the event for ClearClipEvents.
    HotBehaviourAnimEvent::CreateClipEvent(*a, *clip, _eventId, std::to_string(index), extraParam, evtTime, evtName,
                                           receiver->gameObject.get());
}

void SkelAnimator::ClearClipEvents() {
    if (_eventId.empty()) return;  // mounts register none
    for (const auto& list : _clipCollection.allActionClips())
        for (const auto& entry : list) {
            eng::AnimationClip* clip = entry ? entry->clip.get() : nullptr;
            if (!clip) continue;
            clip->remove_events_if([this](const eng::AnimationEvent& ev) {
                // Events with another function name were not made by AddClipEvent and have to stay
                // in the clip.
                if (ev.function_name != HotBehaviourAnimEvent::EVENT_FUNC) return false;
                const std::vector<std::string> parts = HotHelper::Split(ev.string_parameter, '#');
                // The id is the second field between '#' signs. With id "42", a parameter "x#42#y"
                // is removed and "x#43#y" stays; the size check keeps strings without a second
                // field out of the comparison.
                return parts.size() >= 2 && parts[1] == _eventId;
            });
        }
}

// ------------------------------------------------------------------ receiver

void SkelAnimEventReceiver::RegisterMembers(eng::rt::ClassBuilder<SkelAnimEventReceiver>& c) {
    // Clip events find their handler by these strings, so a name changed here must also change
    // wherever events are added.
    c.method("OnAttackTrigger", &SkelAnimEventReceiver::OnAttackTrigger);
    c.method("OnAttackEndOfOne", &SkelAnimEventReceiver::OnAttackEndOfOne);
    c.method("OnAttackEnd", &SkelAnimEventReceiver::OnAttackEnd);
    c.method("OnCastStart", &SkelAnimEventReceiver::OnCastStart);
    c.method("OnCastTrigger", &SkelAnimEventReceiver::OnCastTrigger);
    c.method("OnCastEnd", &SkelAnimEventReceiver::OnCastEnd);
}

// Looks up the hierarchy, as the receiver sits on the model and the unit's locator above it.
void SkelAnimEventReceiver::Start() {
    if (eng::SceneObject* go = gameObject.get())
        _army = HotGameObjectExt::GetHotComponentInParent<ArmyServiceLocator>(*go, true);
}

// An event can arrive before Start has run or after the model has moved to another unit whose
// predecessor is gone, so an expired link is looked up again. The returned pointer keeps the unit
// alive while a handler works with it.
std::shared_ptr<ArmyServiceLocator> SkelAnimEventReceiver::Army() {
    auto army = _army.lock();
    if (!army && gameObject) {
        Start();
        army = _army.lock();
    }
    return army;
}

// True only for this unit's event from the clip it is playing now. If a clip at index 2 sends "2"
// after the controller has gone on to index 0, the event is dropped as a leftover. A true result
// also guarantees a controller, which the handlers then use without checking.
bool SkelAnimEventReceiver::IsOwn(const ArmyServiceLocator& army, const std::string& eventId,
                                  const std::string& eventParam) const {
    return eventId == _eventId && army.controller() &&
           eventParam == std::to_string(army.controller()->GetAnimIndex());
}

// The target is read when the event fires, not when the attack began, so a change of target during
// the swing counts.
void SkelAnimEventReceiver::OnAttackTrigger(const std::string& eventId, const std::string& eventParam,
                                            const std::string& extraParam) {
    auto army = Army();
    if (!army || !IsOwn(*army, eventId, eventParam) || !army->model()) return;
    army->controller()->ProcessAttackStart(army->model()->AttackTarget, extraParam);
}

// Marks the end of one strike within a combo; the attack itself goes on until OnAttackEnd.
void SkelAnimEventReceiver::OnAttackEndOfOne(const std::string& eventId, const std::string& eventParam,
                                             const std::string&) {
    auto army = Army();
    if (army && IsOwn(*army, eventId, eventParam)) army->controller()->ProcessComboEndOne();
}

void SkelAnimEventReceiver::OnAttackEnd(const std::string& eventId, const std::string& eventParam,
                                        const std::string&) {
    auto army = Army();
    if (army && IsOwn(*army, eventId, eventParam)) army->controller()->ProcessAttackEnd();
}

void SkelAnimEventReceiver::OnCastStart(const std::string& eventId, const std::string& eventParam,
                                        const std::string&) {
    auto army = Army();
    if (army && IsOwn(*army, eventId, eventParam) && army->skillController())
        army->skillController()->CreateIssueStartEffect(nullptr);
}

// Differs from the other handlers: an event that is not the unit's own is still passed on, with
// the last argument set to true.
void SkelAnimEventReceiver::OnCastTrigger(const std::string& eventId, const std::string& eventParam,
                                          const std::string&) {
    auto army = Army();
    if (!army || !army->skillController()) return;
    army->skillController()->CreateIssueMissileFX(nullptr, nullptr, !IsOwn(*army, eventId, eventParam));
}

// Switches the unit's AI state back on after the cast; the vertex version does the same from the
// clip's last frame.
void SkelAnimEventReceiver::OnCastEnd(const std::string& eventId, const std::string& eventParam,
                                      const std::string&) {
    auto army = Army();
    if (army && IsOwn(*army, eventId, eventParam)) army->controller()->SetAIState(true);
}

// ------------------------------------------------------------------ vertex

void VertAnimator::Initialize(const std::string& eventId) {
    ArmyAnimator::Initialize(eventId);
    if (eng::SceneObject* go = gameObject.get()) _animator = go->get_in_children<ZRAnimation::ZRAnimator>(true);
    if (ZRAnimation::ZRAnimator* a = _animator.get()) a->set_animateFrameRate(30);
}

ZRAnimation::ZRAnimator* VertAnimator::animator() const { return _animator.get(); }

void VertAnimator::RestartCadence() {
    if (auto* a = _animator.get()) a->RestartTicks();
}

// Finds the state by clipPath, which for vertex clips holds the bare name given in AddActionClip,
// not a full path.
ZRAnimation::ZRAnimState* VertAnimator::StateOf(const AnimClipCollection::AnimClipData& clip) const {
    ZRAnimation::ZRAnimator* a = _animator.get();
    return a ? a->GetState(clip.clipPath) : nullptr;
}

// All clips must be in the collection by now: SetupEvents binds only to states that exist at this
// moment, and a clip added later would play without attack or cast reactions.
void VertAnimator::OnArmyLoadFinish(const std::shared_ptr<ArmyServiceLocator>& army) {
    ArmyAnimator::OnArmyLoadFinish(army);
    ZRAnimation::ZRAnimator* a = _animator.get();
    if (a) a->AddHookPointsLODRenderers();
    SetupEvents();
    const AnimClipCollection::AnimClipData* idle = _clipCollection.GetClip(AnimAction::Idle, IdleAnimIndex::Idle);
    if (!idle || !a) {
        eng::log::error("idle clip not loaded");
        return;
    }
    // Shows Idle directly, without going through Play, so neither _clipData nor the hand-over
    // timer is touched.
    if (ZRAnimation::ZRAnimState* s = a->ChangeMainState(idle->clipPath, false))
        s->set_loopMode(ZRAnimation::LoopMode::Loop);
}

bool VertAnimator::isPause() const {
    const ZRAnimation::ZRAnimator* a = _animator.get();
    return a && a->speed() == 0;
}

void VertAnimator::set_isPause(bool value) {
    if (ZRAnimation::ZRAnimator* a = _animator.get()) a->set_speed(value ? 0 : 1);
}

// The index only selects the speed; the result is applied to every Move clip, so a change of
// variant keeps the pace.
void VertAnimator::SyncMoveAnimSpeed(int index) {
    if (!InBattle()) return;
    auto army = _army.lock();
    if (!army) return;
    const float speed = AnimatorUtil::GetMovePlaySpeed(*army, index);
    for (const auto& entry : _clipCollection.GetClipContainer(AnimAction::Move))
        if (entry)
            if (ZRAnimation::ZRAnimState* s = StateOf(*entry)) s->set_speed(speed);
}

void VertAnimator::SyncAttackAnimSpeed(float attackSpeed) {
    if (!InBattle()) return;
    const float clamped = AnimatorUtil::GetAttackAnimSpeed(attackSpeed);
    // Multiplying by the length makes a pass last 1 / clamped, however long the clip is. With
    // clamped 2 and a length of 1.5 the speed is 3, and the pass takes 0.5.
    for (const auto& entry : _clipCollection.GetClipContainer(AnimAction::Attack))
        if (entry && entry->runtime)
            if (ZRAnimation::ZRAnimState* s = StateOf(*entry)) s->set_speed(clamped * entry->runtime->length());
}

// Registers the clip with the animator under its file name and keeps the runtime copy in the
// collection. A path "pawn/run.bytes" gives "run", the key for later state lookups.
void VertAnimator::AddActionClip(AnimAction action, int index, const eng::Ref<ZRAnimation::ZRAnimClipAsset>& clip,
                                 const std::string& clipPath) {
    ZRAnimation::ZRAnimClipAsset* asset = clip.get();
    ZRAnimation::ZRAnimator* a = _animator.get();
    if (!asset || !a) return;
    const std::string name = eng::assets::stem_of(clipPath);
    // Names are unique keys in the animator, so an earlier animation of the same name has to make
    // room first.
    if (a->ContainsAnimation(name)) a->RemoveAnimation(name);
    // The name must be set before AddAnimation, because StateOf and ChangeMainState look the clip
    // up by it.
    asset->set_name(name);
    auto runtime = a->AddAnimation(asset->shared_from_this());
    if (!runtime) return;  // the animator said why
    _clipCollection.AddClip(action, index, std::move(runtime), name);
}

// Adds an event or moves the one with the same name. After calls with times 0.3 and 0.5 for one
// name there is a single event at 0.5, which still carries the parameter of the first call.
void VertAnimator::AddClipEvent(AnimAction action, int index, const std::string& evtName, float evtTime,
                                const std::string& extraParam) {
    AnimClipCollection::AnimClipData* data = _clipCollection.GetClip(action, index);
    if (!data || !data->runtime) {
        eng::log::error("clip not loaded, state:" + ActionText(action, index));
        return;
    }
    ZRAnimation::ZRAnimClipRuntime& clip = *data->runtime;
    if (const auto& events = clip.events())
        for (size_t i = 0; i < events->size(); ++i)
            if ((*events)[i].name == evtName) {
                // A fresh array: states queued with the old one keep what they read.
                auto moved = std::make_shared<std::vector<ZRAnimation::Event>>(*events);
                (*moved)[i].time = evtTime;
                clip.set_events(std::move(moved));
                return;
            }
    clip.AddEvent(evtName, extraParam, evtTime);
}

// Connects clip states to combat. Handlers are appended with +=, so a second run on the same
// states would make each reaction happen twice.
void VertAnimator::SetupEvents() {
    std::weak_ptr<VertAnimator> self = WeakSelf(*this);
    std::vector<std::string> handled;
    for (const auto& entry : _clipCollection.GetClipContainer(AnimAction::Attack)) {
        // Two attack variants may share a clip and with it one state. Binding that state once per
        // variant would start the attack twice for each event.
        if (!entry || std::find(handled.begin(), handled.end(), entry->clipPath) != handled.end()) continue;
        handled.push_back(entry->clipPath);
        ZRAnimation::ZRAnimState* s = StateOf(*entry);
        if (!s) continue;
        // Any event on an attack clip counts as a strike: its name is ignored and only the
        // parameter is passed on. Cast clips, by contrast, are filtered by name in OnCastEvent.
        s->onEvent() += [self](ZRAnimation::ZRAnimState&, const std::string&, const std::string& param) {
            if (auto me = self.lock()) me->OnAttackEvent(param);
        };
        s->onLastFrame() += [self](ZRAnimation::ZRAnimState&) {
            if (auto me = self.lock()) me->OnAttackEnd();
        };
    }
    const AnimClipCollection::AnimClipData* issue = _clipCollection.GetClip(AnimAction::Issue, IssueAnimIndex::Issue);
    if (ZRAnimation::ZRAnimState* s = issue ? StateOf(*issue) : nullptr) {
        s->onFirstFrame() += [self](ZRAnimation::ZRAnimState&) {
            if (auto me = self.lock()) me->OnCastStart();
        };
        s->onEvent() += [self](ZRAnimation::ZRAnimState&, const std::string& evt, const std::string&) {
            if (auto me = self.lock()) me->OnCastEvent(evt);
        };
        s->onLastFrame() += [self](ZRAnimation::ZRAnimState&) {
            if (auto me = self.lock()) me->OnCastEnd();
        };
    }
}

void VertAnimator::Play(AnimAction state, int index) {
    AnimClipCollection::Entry entry;
    const auto& list = _clipCollection.GetClipContainer(state);
    // Takes the shared entry itself, not a raw pointer, because _clipData holds on to it after
    // this call. An index out of range leaves it empty and ends in the error below.
    if (index >= 0 && index < static_cast<int>(list.size())) entry = list[static_cast<size_t>(index)];
    // The same clip is left alone while it still runs. Once AnimIdle is set, a one-shot clip has
    // finished and the same request starts it again.
    if (entry && _clipData && _clipData->clipPath == entry->clipPath && !AnimIdle) return;
    ZRAnimation::ZRAnimator* a = _animator.get();
    if (!entry || !a) {
        eng::log::error("Pawn clip not loaded, state:" + ActionText(state, index));
        return;
    }
    ZRAnimation::ZRAnimState* s = a->ChangeMainState(entry->clipPath, false);
    _clipData = entry;
    _actionIndex = index;
    if (!s) return;
    // Other actions keep the loop mode their state already has. The timer armed below reads that
    // mode when it fires.
    if (state == AnimAction::Attack || state == AnimAction::Idle || state == AnimAction::Move ||
        state == AnimAction::Win)
        s->set_loopMode(ZRAnimation::LoopMode::Loop);
    AnimIdle = false;
    ArmHandOver(*s);
}

void VertAnimator::ArmHandOver(ZRAnimation::ZRAnimState& state) {
    // For what is left of the pass: a clip starting now holds the unit for its
    // whole length (at time 0 it would count as handed over at once).
    const float length = state.animation() ? state.animation()->length() : 0;
    // A paused or unset speed of 0 would divide by zero, so it counts as 1. With length 2, time
    // 0.5 and speed 1.5 the delay is 1.
    const float speed = state.speed() > 0 ? state.speed() : 1;
    const float delay = std::max(0.f, (length - state.time()) / speed);
    // The timer of the previous clip must not fire during the new one and report it as finished.
    ZRTimer::Cancel(_handOver);
    std::weak_ptr<VertAnimator> self = WeakSelf(*this);
    // The callback keeps the name and looks the state up again, since the animation may have been
    // removed or replaced in the meantime.
    const std::string name = state.name();
    _handOver = ZRTimer::Delay(
        delay,
        [self, name] {
            auto me = self.lock();
            ZRAnimation::ZRAnimator* a = me ? me->_animator.get() : nullptr;
            ZRAnimation::ZRAnimState* s = a ? a->GetState(name) : nullptr;
            // Looping clips never hand over: they count as playing until another clip takes their
            // place.
            if (s && s->loopMode() != ZRAnimation::LoopMode::Loop) me->AnimIdle = true;
        },
        false, this);
}

// Compares clips, not actions: if two actions use the same clip, both count as playing. A finished
// one-shot counts as not playing even while its last frame is still shown.
bool VertAnimator::IsStatePlaying(AnimAction state) const {
    if (!_clipData || AnimIdle) return false;
    for (const auto& entry : _clipCollection.GetClipContainer(state))
        if (entry && entry->clipPath == _clipData->clipPath) return true;
    return false;
}

float VertAnimator::GetCurrentStatePlayingTime() const {
    ZRAnimation::ZRAnimator* a = _animator.get();
    ZRAnimation::ZRAnimState* s = a ? a->GetMainState() : nullptr;
    return s ? s->playingTime() : -1;
}

// Gives the clip's length without the state's speed, so a state running at speed 2 is done in half
// that value.
float VertAnimator::GetNormalizedLength(AnimAction state, int index) const {
    const AnimClipCollection::AnimClipData* data = _clipCollection.GetClip(state, index);
    if (!data || !data->runtime) {
        eng::log::error("clip not loaded, state:" + ActionText(state, index));
        return 0;
    }
    return data->runtime->length();
}

void VertAnimator::OnAttackEvent(const std::string& param) {
    auto army = _army.lock();
    if (!army || !army->controller() || !army->model()) return;
    if (HotAppState::inst() && HotAppState::inst()->EnableBattleZRLog()) army->controller()->Log("OnAttackReady，发起攻击！");
    army->controller()->ProcessAttackStart(army->model()->AttackTarget, param);
}

void VertAnimator::OnAttackEnd() {
    auto army = _army.lock();
    if (army && army->controller()) army->controller()->ProcessAttackEnd();
}

void VertAnimator::OnCastStart() {
    auto army = _army.lock();
    if (army && army->skillController()) army->skillController()->CreateIssueStartEffect(nullptr);
}

// Only the trigger event launches the missile. The last argument is always false, as the callbacks
// are bound to this animator's own states and need no ownership check.
void VertAnimator::OnCastEvent(const std::string& evt) {
    auto army = _army.lock();
    if (evt == "OnCastTrigger" && army && army->skillController())
        army->skillController()->CreateIssueMissileFX(nullptr, nullptr, false);
}

void VertAnimator::OnCastEnd() {
    auto army = _army.lock();
    if (army && army->controller()) army->controller()->SetAIState(true);
}

}  // namespace BattleLogic
