/*
 * Runs the small motions of UI objects, some with engine tweens, some with coroutines that do one
 * step and then yield, and the spin in a per-frame Update. Components that return to a resting
 * position or scale capture it on waking, starting or being enabled, and later resets rely on that
 * value. The two fades animate a separate object and, when its alpha runs out, destroy it together
 * with their own host. Several coroutines only wait, so their objects do not travel.
 * RegisterUiEffectClasses makes the hot classes and the annotated effect fields known to the
 * runtime.
 */
#include "ui/effects/TweenComponents.h"

#include "ui/effects/Anim2DUI.h"
#include "ui/effects/CloudAnimDialog.h"
#include "ui/effects/CurveItems.h"
#include "ui/effects/FlyEffectController.h"

#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "ui/effects/UIEffectAnnotations.h"

namespace {
// A wait that always gives the frame back, so an endless loop with a zero
// duration still runs once per frame.
eng::WaitAwaiter WaitAtLeastAFrame(float seconds) {
    return seconds > 0 ? eng::wait_seconds(seconds) : eng::next_frame();
}

// Adds the same amount to each axis instead of multiplying, so uneven scales drift towards even
// ones: (1, 2, 1) grown by 0.5 becomes (1.5, 2.5, 1.5).
void GrowBy(eng::Transform& t, float amount) {
    eng::Vec3 s = t.local_scale();
    t.set_local_scale({s.x + amount, s.y + amount, s.z + amount});
}
}  // namespace

// ---------------------------------------------------------------- ScaleFadeUI

void ScaleFadeUI::RegisterMembers(eng::rt::ClassBuilder<ScaleFadeUI>& c) {
    c.field("colorSpeed", &ScaleFadeUI::colorSpeed);
    c.field("scaleSpeed", &ScaleFadeUI::scaleSpeed);
    c.field("isPlaying", &ScaleFadeUI::isPlaying);
}

std::shared_ptr<ScaleFadeUI> ScaleFadeUI::Get(eng::SceneObject& go) {
    return HotGameObjectExt::RequireHotComponent<ScaleFadeUI>(go);
}

// Does nothing without a RawImage on the object or while a flash is running. The image is looked
// up on each call, and FadeRoutine relies on it having been found.
void ScaleFadeUI::StartFade() {
    background = eng::Ref<eng::RawImage>(GetComponent<eng::RawImage>());
    if (!background || isPlaying) return;
    StartCoroutine(FadeRoutine());
}

// Builds a second image with the same texture, then fades and grows it a little each frame. At the
// default speeds alpha falls from 1 to 0 in 1 / 2.5 = 0.4 s, while each scale axis gains about 280
// * 0.4 = 112.
eng::Routine ScaleFadeUI::FadeRoutine() {
    isPlaying = true;
    eng::RawImage* bg = background.get();
    eng::Color c = bg->color;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("effect");
    // The copy becomes a sibling of the image, so the local position taken from the image below
    // means the same place for both.
    if (eng::Transform* parent = transform->parent()) go->transform().set_parent(parent, true);
    auto& rect = go->add<eng::LayoutRect>();
    auto& img = go->add<eng::RawImage>();
    img.texture = bg->texture;
    // The rect takes the texture's own size in pixels, not the size at which the image is shown. A
    // texture of neither kind leaves the rect at its default size.
    if (auto* t2 = dynamic_cast<eng::Texture2D*>(bg->texture.get()))
        rect.set_size_delta({static_cast<float>(t2->width), static_cast<float>(t2->height)});
    else if (auto* rt = dynamic_cast<eng::RenderTexture*>(bg->texture.get()))
        rect.set_size_delta({static_cast<float>(rt->width()), static_cast<float>(rt->height())});
    // The member keeps the material alive; the image below only gets a handle made from the raw
    // pointer.
    _copyMat = std::make_shared<eng::Material>(ShaderName);
    _copyMat->shader = eng::Shader::find(ShaderName);
    _copyMat->shader_name = ShaderName;
    img.material = eng::Ref<eng::Material>(_copyMat.get());
    // Starts fully opaque, whatever alpha the original image has.
    img.set_color({c.r, c.g, c.b, 1});
    eng::Vec3 p = bg->owner().transform().local_position();
    go->transform().set_local_position({p.x, p.y, -10});
    _copy = go;
    for (;;) {
        // Looked up again after every yield, because the copy can be destroyed between frames. A
        // lost copy or image ends the routine through the same branch as a finished fade.
        eng::SceneObject* copy = _copy.get();
        eng::RawImage* ci = copy ? copy->get<eng::RawImage>() : nullptr;
        if (!ci || ci->color.a <= 0) {
            if (copy) eng::destroy(*copy);
            isPlaying = false;
            if (HotBehaviourRef* host = hotRef.get()) Destroy(*host);
            co_return;
        }
        float dt = eng::Time::delta_time();
        ci->set_color({c.r, c.g, c.b, ci->color.a - dt * colorSpeed});
        GrowBy(copy->transform(), dt * scaleSpeed);
        co_await eng::next_frame();
    }
}

// ---------------------------------------------------------------- ScaleFadeModel

void ScaleFadeModel::RegisterMembers(eng::rt::ClassBuilder<ScaleFadeModel>& c) {
    c.field("ColorSpeed", &ScaleFadeModel::ColorSpeed);
    c.field("ScaleSpeed", &ScaleFadeModel::ScaleSpeed);
    c.field("IsPlaying", &ScaleFadeModel::IsPlaying);
}

std::shared_ptr<ScaleFadeModel> ScaleFadeModel::Get(eng::SceneObject& go) {
    return HotGameObjectExt::RequireHotComponent<ScaleFadeModel>(go);
}

// Copies the whole object next to itself under the same parent and hands the copy to FadeRoutine.
// The caller gets a handle that turns empty once the fade has destroyed the copy.
eng::Ref<eng::SceneObject> ScaleFadeModel::StartFade() {
    if (IsPlaying) return {};
    eng::Transform& src = gameObject->transform();
    eng::Ref<eng::SceneObject> copy = eng::instantiate(*gameObject, src.parent(), false);
    copy->set_name("effect");
    eng::log::warning(copy->name());
    // The local position, rotation and scale are taken over one by one, so the copy starts exactly
    // over the original.
    copy->transform().set_local_position(src.local_position());
    copy->transform().set_local_rotation(src.local_rotation());
    copy->transform().set_local_scale(src.local_scale());
    StartCoroutine(FadeRoutine(copy));
    return copy;
}

// Fades the renderers' "_Color" alpha and grows the copy. From the start alpha of 0.8 the default
// speed of 0.75 takes about 1.07 s, in which each scale axis gains about 2.7.
eng::Routine ScaleFadeModel::FadeRoutine(eng::Ref<eng::SceneObject> copy) {
    IsPlaying = true;
    std::vector<eng::Ref<eng::Renderer>> renderers;
    if (eng::SceneObject* c = copy.get())
        for (eng::Renderer* r : c->get_all_in_children<eng::Renderer>(true)) {
            renderers.emplace_back(r);
            if (eng::Material* m = r->material()) {
                eng::Color col = m->get_color("_Color");
                col.a = 0.8f;
                m->set_color("_Color", col);
            }
        }
    for (;;) {
        // The first renderer's material stands for the rest, since the materials start at the same
        // alpha and lose the same amount per frame. With no renderer, or no material on the first
        // one, the copy is destroyed on the first pass.
        eng::Renderer* first = renderers.empty() ? nullptr : renderers.front().get();
        eng::Material* fm = first ? first->material() : nullptr;
        eng::SceneObject* c = copy.get();
        if (!fm || !c || fm->get_color("_Color").a <= 0) {
            if (c) eng::destroy(*c);
            IsPlaying = false;
            if (HotBehaviourRef* host = hotRef.get()) Destroy(*host);
            co_return;
        }
        float dt = eng::Time::delta_time();
        for (auto& ref : renderers)
            if (eng::Renderer* r = ref.get())
                if (eng::Material* m = r->material()) {
                    eng::Color col = m->get_color("_Color");
                    col.a -= dt * ColorSpeed;
                    m->set_color("_Color", col);
                }
        GrowBy(c->transform(), dt * ScaleSpeed);
        co_await eng::next_frame();
    }
}

// ---------------------------------------------------------------- Rotate

void Rotate::RegisterMembers(eng::rt::ClassBuilder<Rotate>& c) { c.field("speed", &Rotate::speed); }

// Besides halting the spin this resets the rotation, so a later Play starts from zero and not from
// the angle reached.
void Rotate::Stop() {
    _playing = false;
    transform->set_local_rotation(eng::Quat::identity());
}

void Rotate::Update() {
    if (!_playing) return;
    eng::Vec3 e = eng::euler_of(transform->local_rotation());
    // Turns per second become degrees: a speed of 0.5 over a 0.02 s frame subtracts 0.02 * 0.5 *
    // 360 = 3.6 degrees.
    e.z -= eng::Time::delta_time() * speed * 360;
    transform->set_local_rotation(eng::quat_from_euler(e));
}

// ---------------------------------------------------------------- TweenPosition

namespace {
// Each finished tween puts the object back at the origin and starts the next one, so the motion
// jumps back instead of returning smoothly. The callback holds a handle and not a pointer; once
// the object is gone, the chain ends by itself.
void MoveLoop(eng::Ref<eng::Transform> t, eng::Vec3 origin, eng::Vec3 target) {
    eng::Transform* tr = t.get();
    if (!tr) return;
    eng::tween::move_local(*tr, target, 1.5f)->on_complete([t, origin, target] {
        if (eng::Transform* x = t.get()) {
            x->set_local_position(origin);
            MoveLoop(t, origin, target);
        }
    });
}
}  // namespace

void TweenPosition::RegisterMembers(eng::rt::ClassBuilder<TweenPosition>& c) {
    c.field("OriginPos", &TweenPosition::OriginPos);
    c.field("TargetPos", &TweenPosition::TargetPos);
}

// Both places are read once, so moving the reference objects later changes nothing. They are local
// positions and match the reference objects on screen only under an equivalent parent. A reference
// that is not set counts as (0, 0, 0).
void TweenPosition::Start() {
    if (eng::SceneObject* o = OriginPos.get()) _originPos = o->transform().local_position();
    if (eng::SceneObject* t = TargetPos.get()) _targetPos = t->transform().local_position();
    transform->set_local_position(_originPos);
    Move();
}

void TweenPosition::Move() { MoveLoop(transform, _originPos, _targetPos); }

// ---------------------------------------------------------------- TweenScaleHelper

void TweenScaleHelper::start() { start_routine(Beats()); }

// The first wait depends on Duration, but the rhythm after it is a fixed second. Duration then
// only sets how long each scale tween takes.
eng::Routine TweenScaleHelper::Beats() {
    co_await WaitAtLeastAFrame(Duration);
    for (;;) {
        Step();
        co_await eng::wait_seconds(1);
    }
}

// The counter picks the target: beat 0 goes to MaxScale, beat 1 to MinScale, beat 2 to MaxScale
// again.
void TweenScaleHelper::Step() {
    int v = count++;
    eng::tween::scale(owner().transform(), v % 2 == 0 ? MaxScale : MinScale, Duration);
}

// ---------------------------------------------------------------- BoxAnimCtrl

void BoxAnimCtrl::RegisterMembers(eng::rt::ClassBuilder<BoxAnimCtrl>& c) {
    c.method("SetAnim", &BoxAnimCtrl::SetAnim);
    c.method("InitAnim", &BoxAnimCtrl::InitAnim);
}

// The scale found here is the one SetAnim returns to, so it must be read before any pop has
// changed it. A start scale of 0.8 gives a big scale of 1.2.
void BoxAnimCtrl::Awake() {
    _originScale = transform->local_scale();
    _bigScale = _originScale * 1.5f;
}

// Always returns to the start pose, then pops only when play is true; SetAnim(false) is therefore
// a plain reset. The pose is not quite upright: InitVec turns z by 359 degrees, which is the same
// as one degree back.
void BoxAnimCtrl::SetAnim(bool play) {
    isPlayAnim = play;
    // A pop still growing would carry the object past the start scale again.
    eng::tween::kill_target(*transform);
    transform->set_local_scale(_originScale);
    transform->set_local_rotation(eng::quat_from_euler(InitVec));
    if (_tempCorRevertAnim.valid()) StopCoroutine(_tempCorRevertAnim);
    _tempCorRevertAnim = {};
    InitAnim(play);
}

// Called directly, it grows from whatever scale the object has at that moment. There is no tween
// back; the object stays big until SetAnim resets it.
void BoxAnimCtrl::InitAnim(bool play) {
    if (play) eng::tween::scale(*transform, _bigScale, 0.1f);
}

// ---------------------------------------------------------------- timers that move nothing

void ScaleShowAnim::RegisterMembers(eng::rt::ClassBuilder<ScaleShowAnim>& c) {
    c.field("scaleBegin", &ScaleShowAnim::scaleBegin);
    c.field("duration", &ScaleShowAnim::duration);
}

std::shared_ptr<ScaleShowAnim> ScaleShowAnim::AttachToForShow(eng::SceneObject& go, float scaleBegin, float duration) {
    auto c = HotGameObjectExt::RequireHotComponent<ScaleShowAnim>(go);
    c->scaleBegin = scaleBegin;
    c->duration = duration;
    return c;
}

// Reports the end at once without touching the scale; scaleBegin and duration cause no delay. A
// callback assigned after Start has run is not called.
void ScaleShowAnim::Start() {
    if (onFinishedAnim) onFinishedAnim();
}

void JumpAnimCtrl::RegisterMembers(eng::rt::ClassBuilder<JumpAnimCtrl>& c) {
    c.field("changeY", &JumpAnimCtrl::changeY);
    c.field("duration", &JumpAnimCtrl::duration);
    c.field("delay1", &JumpAnimCtrl::delay1);
    c.field("delay2", &JumpAnimCtrl::delay2);
}

// The random divisor spreads the waits of several objects: a delay2 of 1.5 s with 3 drawn waits
// 0.5 s. Drawing from 1 upwards keeps the divisor away from zero.
void JumpAnimCtrl::BeginJump() {
    int r = eng::Random::range_int(1, 10);
    _tempCor = StartCoroutine(Wait(delay2 / static_cast<float>(r)));
}

void JumpAnimCtrl::StopJump() {
    if (_tempCor.valid()) StopCoroutine(_tempCor);
    _tempCor = {};
}

eng::Routine JumpAnimCtrl::Wait(float seconds) {
    co_await eng::wait_seconds(seconds);
    // Dropping the handle makes IsWaiting false and leaves StopJump nothing to stop.
    _tempCor = {};
}

void SlidingAnimCtrl::RegisterMembers(eng::rt::ClassBuilder<SlidingAnimCtrl>& c) {
    c.field("vec", &SlidingAnimCtrl::vec);
    c.field("duration", &SlidingAnimCtrl::duration);
    c.field("rotation", &SlidingAnimCtrl::rotation);
}

void SlidingAnimCtrl::Start() {
    _originPos = transform->local_position();
    StartCoroutine(Slide());
}

// Writes the start position again after every wait, so a position set from elsewhere lasts for at
// most one round.
eng::Routine SlidingAnimCtrl::Slide() {
    for (;;) {
        transform->set_local_position(_originPos);
        co_await WaitAtLeastAFrame(duration);
    }
}

void SuspendAnimCtrl::RegisterMembers(eng::rt::ClassBuilder<SuspendAnimCtrl>& c) {
    c.field("riseY", &SuspendAnimCtrl::riseY);
    c.field("duration", &SuspendAnimCtrl::duration);
}

void SuspendAnimCtrl::OnEnable() { StartCoroutine(Suspend()); }
// Puts back the position that Suspend noted when the object was enabled, undoing moves made in
// between.
void SuspendAnimCtrl::OnDisable() { transform->set_local_position(_originPos); }

eng::Routine SuspendAnimCtrl::Suspend() {
    _originPos = transform->local_position();
    for (;;) co_await WaitAtLeastAFrame(duration);
}

void SuspendBigSmallAnim::RegisterMembers(eng::rt::ClassBuilder<SuspendBigSmallAnim>& c) {
    c.field("scaleBig", &SuspendBigSmallAnim::scaleBig);
    c.field("scaleSmall", &SuspendBigSmallAnim::scaleSmall);
    c.field("duration", &SuspendBigSmallAnim::duration);
    c.field("isRun", &SuspendBigSmallAnim::isRun);
}

void SuspendBigSmallAnim::OnEnable() { StartCoroutine(Suspend()); }
void SuspendBigSmallAnim::OnDisable() { transform->set_local_scale(_originScale); }

eng::Routine SuspendBigSmallAnim::Suspend() {
    // Taken anew on each enable, so a scale changed while the object was disabled becomes the one
    // OnDisable restores.
    _originScale = transform->local_scale();
    for (;;) co_await WaitAtLeastAFrame(duration);
}

// TweenScaleHelper and HideEffectCtrl are missing from this list because they derive from
// eng::Behaviour and not from HotBehaviour. The annotation call at the end extends engine
// descriptors and does not depend on the classes registered above it.
void RegisterUiEffectClasses() {
    eng::rt::register_class<ScaleFadeUI>();
    eng::rt::register_class<ScaleFadeModel>();
    eng::rt::register_class<Rotate>();
    eng::rt::register_class<TweenPosition>();
    eng::rt::register_class<BoxAnimCtrl>();
    eng::rt::register_class<ScaleShowAnim>();
    eng::rt::register_class<JumpAnimCtrl>();
    eng::rt::register_class<SlidingAnimCtrl>();
    eng::rt::register_class<SuspendAnimCtrl>();
    eng::rt::register_class<SuspendBigSmallAnim>();
    eng::rt::register_class<BoxPosAnimCtrl>();
    eng::rt::register_class<FlyEffectController>();
    eng::rt::register_class<CloudAnimDialog>();
    eng::rt::register_class<CloudAnimDialogCtrl>();
    eng::rt::register_class<BezierCurveItem>();
    eng::rt::register_class<CommonCurveItem>();
    eng::rt::register_class<Anim2DUI>();
    UIEffect::AnnotateUIEffects();
}
