/*
 * Turns an element's animation settings into a tween, plays it, and starts groups of such
 * animations together. Playing goes through one switch that puts the element in its start state,
 * builds the tween and attaches copies of the callbacks, so callbacks must be set beforehand. The
 * group player collects the matching components under a root, gives each its callbacks, and counts
 * finishes and first cycles in shared counters. Slides that leave the screen also depend on the
 * panel and canvas size stored for all components, which must be set before they play. At the end,
 * a template reader fills the same settings from JSON.
 */
#include "ui/anim/ZRUIAnimation.h"

#include "engine/assets/template.h"
#include "engine/runtime.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"
#include "engine/ui/template_readers.h"
#include "framework/ZRUtils.h"
#include "ui/events/IgnoreRaycast.h"

namespace tw = eng::tween;
using eng::Vec3;

namespace {
// One panel and canvas size serve all the animations. The panel is held by a reference that can
// come back null, so users check it.
struct SharedRoot {
    eng::Ref<eng::SceneObject> panel;
    Vec3 canvasSize;
};
SharedRoot& shared() { return eng::reset_static<SharedRoot>(); }

// One axis of the local position.
std::shared_ptr<tw::ValueTween<float>> local_axis(eng::Transform& t, int axis, float to, float duration) {
    // The getter and setter outlive this call, so they hold a checked reference and do nothing
    // once the transform is gone.
    eng::Ref<eng::Transform> ref(&t);
    auto tween = std::make_shared<tw::ValueTween<float>>(
        [ref, axis]() -> float {
            eng::Transform* x = ref.get();
            if (!x) return 0;
            Vec3 p = x->local_position();
            return axis == 0 ? p.x : p.y;
        },
        [ref, axis](float v) {
            eng::Transform* x = ref.get();
            if (!x) return;
            // The position is read afresh on each write, so changes made to the other axes
            // meanwhile are kept.
            Vec3 p = x->local_position();
            (axis == 0 ? p.x : p.y) = v;
            x->set_local_position(p);
        },
        to, duration);
    tween->set_target(t);
    return tw::play(tween);
}

eng::CanvasGroup& fader(eng::SceneObject& go) { return ZRUtils::RequireComponent<eng::CanvasGroup>(go); }
}  // namespace

// ---------------------------------------------------------------- component

ZRUIAnimation::ZRUIAnimation(const ZRUIAnimation& o)
    : eng::Behaviour(o), ChoseAnimationType(o.ChoseAnimationType), PlayType(o.PlayType),
      AnimationDuration(o.AnimationDuration), Delay(o.Delay), LoopInterval(o.LoopInterval), IsLoop(o.IsLoop),
      TweenEase(o.TweenEase), IsUseTweenEase(o.IsUseTweenEase), Curve(o.Curve), IsWordSpace(o.IsWordSpace),
      IsOutOfScreen(o.IsOutOfScreen), IsSnapping(o.IsSnapping), TargetValue(o.TargetValue), Effect(o.Effect),
      IgnoreTimeScale(o.IgnoreTimeScale), AutoKillOnDisable(o.AutoKillOnDisable), myLocalScale(o.myLocalScale) {}

// The copy constructor takes over the original's Effect. This swaps it through the clone map, so a
// reference to an object cloned along can point to the clone.
void ZRUIAnimation::remap(const CloneMap& map) { Effect = map.remap(Effect); }

void ZRUIAnimation::InitUIRoot(eng::Ref<eng::SceneObject> panel, Vec3 size) {
    shared().panel = panel;
    shared().canvasSize = size;
}
eng::SceneObject* ZRUIAnimation::defaultPanel() { return shared().panel.get(); }
Vec3 ZRUIAnimation::defaultCanvasSize() { return shared().canvasSize; }

void ZRUIAnimation::on_enable() {
    // A held tween blocks a restart, even one that has already finished, because only a disable or
    // a replay clears it. With AutoKillOnDisable off, AutoPlay therefore runs on the first enable
    // and not on later ones.
    if (PlayType == AnimationPlayType::AutoPlay && !_currentTween) PlayAnimation();
}

void ZRUIAnimation::on_disable() {
    if (!AutoKillOnDisable) return;
    // Cleared first: the completion may start this component's next animation.
    tw::TweenPtr t = std::move(_currentTween);
    _currentTween = nullptr;
    // Killing with completion runs the attached completion callback, so whoever waits for a
    // looping animation with a finish callback is released when its element is disabled.
    if (t) t->kill(true);
}

void ZRUIAnimation::PlayAnimation() {
    _currentTween = nullptr;
    _currentTween = Build();
    // Set on the outermost tween, which is the sequence where Build wraps one. IgnoreTimeScale is
    // read here, so changing it later affects only the next play.
    if (_currentTween) _currentTween->set_unscaled(IgnoreTimeScale);
}

// ---------------------------------------------------------------- building blocks

void ZRUIAnimation::Ease(tw::Tween& t) const {
    if (IsUseTweenEase) t.set_ease(TweenEase);
    else t.set_ease(Curve);
}

tw::TweenPtr ZRUIAnimation::Delayed(tw::TweenPtr inner) const {
    auto seq = tw::sequence();
    // The delay sits on the sequence while the inner tween keeps its own ease and completion. With
    // Delay 0.2 and a duration of 0.5, the finish callback comes after about 0.7 seconds.
    if (Delay > 0) seq->set_delay(Delay);
    seq->append(std::move(inner));
    return seq;
}

tw::TweenPtr ZRUIAnimation::SetNormalSequnce(tw::TweenPtr tween) {
    if (tween) Ease(*tween);
    return Delayed(std::move(tween));
}

tw::Callback ZRUIAnimation::Finish() const {
    // The callback is captured by value, so setting another one later does not reach a tween
    // already built.
    return [cb = _fnishCallBack] {
        if (cb) cb();
    };
}

tw::Callback ZRUIAnimation::FirstCycle() const {
    // The flag is shared by the copies of this callback, so it fires once however often the loop
    // comes round. Each build makes a new flag, and a replay can fire again.
    return [cb = _firstCycleCallBack, fired = std::make_shared<bool>(false)] {
        if (*fired) return;
        *fired = true;
        if (cb) cb();
    };
}

Vec3 ZRUIAnimation::WorldVector(Vec3 local) const {
    const eng::Transform& t = transform();
    // Subtracting the transformed origin removes the position and leaves rotation and scale. At
    // position (10, 0, 0) with scale 2, the local vector (5, 0, 0) gives 20 - 10 = 10 along x.
    return t.transform_point(local) - t.transform_point({});
}

Vec3 ZRUIAnimation::BoundsSize() const { return eng::relative_bounds(transform()).size(); }

float ZRUIAnimation::EdgeDistance(Side side, Vec3 size) const {
    // Zero here makes a slide cover just the element's own size.
    if (!IsOutOfScreen) return 0;
    Vec3 world = transform().position();
    eng::SceneObject* panel = defaultPanel();
    // The canvas edges lie at half the canvas size on either side of the panel's origin, so the
    // element's position must be in the panel's space too. Without a panel the world position
    // stands in.
    Vec3 p = panel ? panel->transform().inverse_transform_point(world) : world;
    Vec3 canvas = defaultCanvasSize();
    float w = canvas.x, h = canvas.y;
    Vec3 edge, point;
    // Picks the middle of the chosen edge and the middle of the element's side facing it. On a
    // canvas 1000 wide, an element 200 wide at (100, 0) has its left side at 0 and the edge at
    // -500, a distance of 500. LeftIn adds the width, 700 in all, and starts at x = -600 with the
    // right side just on the edge.
    switch (side) {
    case Side::Left: edge = {-w / 2, 0, 0}, point = p + Vec3{-size.x / 2, 0, 0}; break;
    case Side::Right: edge = {w / 2, 0, 0}, point = p + Vec3{size.x / 2, 0, 0}; break;
    case Side::Top: edge = {0, h / 2, 0}, point = p + Vec3{0, size.y / 2, 0}; break;
    case Side::Bottom: edge = {0, -h / 2, 0}, point = p + Vec3{0, -size.y / 2, 0}; break;
    }
    return (edge - point).magnitude();
}

// The vector `by` is the direction of travel. The element's current position is taken as its
// resting place, so it must stand there when this is called.
tw::TweenPtr ZRUIAnimation::MoveIn(Vec3 by) {
    eng::Transform& t = transform();
    tw::TweenPtr inner;
    if (IsWordSpace) {
        Vec3 place = t.position();
        // The element jumps back at once, before any Delay, so it waits at the start of its slide
        // and not at the end.
        t.set_position(place - WorldVector(by));
        inner = tw::move(t, place, AnimationDuration);
    } else {
        // Here `by` counts in the parent's units, while the world branch first passes it through
        // the element's own rotation and scale.
        Vec3 place = t.local_position();
        t.set_local_position(place - by);
        inner = tw::move_local(t, place, AnimationDuration);
    }
    Ease(*inner);
    inner->on_complete(Finish());
    return Delayed(inner);
}

tw::TweenPtr ZRUIAnimation::MoveOut(Vec3 by) {
    eng::Transform& t = transform();
    // Leaving works in world space whatever IsWordSpace says, and starts without the Delay.
    auto inner = tw::move(t, t.position() + WorldVector(by), AnimationDuration);
    inner->on_complete(Finish());
    Ease(*inner);
    return inner;
}

tw::TweenPtr ZRUIAnimation::Floating(int axis, float first_step) {
    eng::Transform& t = transform();
    // The element jumps by first_step, then swings to the mirrored place and back. From y = 100
    // with a step of -20 it starts at 80, rises to 120 and returns to 80, so the swing is centred
    // on the old place. Each way takes two seconds.
    Vec3 p = t.local_position();
    (axis == 0 ? p.x : p.y) += first_step;
    t.set_local_position(p);
    float start = axis == 0 ? p.x : p.y;
    auto there = local_axis(t, axis, start - 2 * first_step, 2);
    there->set_ease(tw::Ease::InOutQuad);
    auto back = local_axis(t, axis, start, 2);
    back->set_ease(tw::Ease::InOutQuad);
    auto seq = tw::sequence();
    seq->append(there);
    seq->append(back);
    seq->append_callback(FirstCycle());
    seq->set_loops(-1);
    return seq;
}

void ZRUIAnimation::AddDecoration() {
    // One decoration per component: a replay keeps the one already made.
    if (!Effect || _currentEff) return;
    eng::Ref<eng::SceneObject> eff = eng::instantiate(*Effect, &transform());
    eng::Transform& t = eff->transform();
    // Cancels any offset, turn or scale the copy brings along, so it sits exactly on this element.
    // First in the child order, it comes before the element's other children.
    t.set_local_position({});
    t.set_local_rotation(eng::Quat::identity());
    t.set_local_scale(Vec3::one());
    t.set_as_first_sibling();
    _currentEff = eff;
}

// ---------------------------------------------------------------- the animations

tw::TweenPtr ZRUIAnimation::Build() {
    eng::Transform& t = transform();
    const float d = AnimationDuration;
    switch (ChoseAnimationType) {
    case AnimationType::PopIn: {
        Vec3 s = t.local_scale();
        // Remembers a scale set on the element as the size to grow to. Zero is skipped because a
        // replay after PopOut finds the element at zero and would grow to nothing. One is skipped
        // so that it does not replace a size stored earlier: with (2, 2, 2) remembered, a replay
        // from zero still ends at 2.
        if (!(s == Vec3{}) && !(s == Vec3::one())) myLocalScale = s;
        t.set_local_scale({});
        auto inner = tw::scale(t, myLocalScale, d);
        Ease(*inner);
        inner->on_complete(Finish());
        return Delayed(inner);
    }
    case AnimationType::FadeIn: {
        eng::CanvasGroup& g = fader(owner());
        // Made transparent right away, so the element stays unseen during the Delay as well.
        g.alpha = 0;
        auto inner = tw::fade(g, 1, d);
        Ease(*inner);
        inner->on_complete(Finish());
        return Delayed(inner);
    }
    case AnimationType::LeftIn: {
        Vec3 size = BoundsSize();
        // A positive x means travel to the right, so the element starts on the left. The other
        // sides follow the same rule: RightIn and TopIn travel in the negative direction, DownIn
        // in the positive one.
        return MoveIn({EdgeDistance(Side::Left, size) + size.x, 0, 0});
    }
    case AnimationType::RightIn: {
        Vec3 size = BoundsSize();
        return MoveIn({-(EdgeDistance(Side::Right, size) + size.x), 0, 0});
    }
    case AnimationType::TopIn: {
        Vec3 size = BoundsSize();
        return MoveIn({0, -(EdgeDistance(Side::Top, size) + size.y), 0});
    }
    case AnimationType::DownIn: {
        Vec3 size = BoundsSize();
        return MoveIn({0, EdgeDistance(Side::Bottom, size) + size.y, 0});
    }
    case AnimationType::PopOut: {
        // Shrinks to zero and leaves the element there. Like the other Out animations it starts
        // without the Delay.
        auto inner = tw::scale(t, {}, d);
        inner->on_complete(Finish());
        Ease(*inner);
        return inner;
    }
    case AnimationType::FadeOut: {
        eng::CanvasGroup& g = fader(owner());
        // Starts from full opacity, even if an earlier fade left the group half transparent.
        g.alpha = 1;
        auto inner = tw::fade(g, 0, d);
        inner->on_complete(Finish());
        Ease(*inner);
        return inner;
    }
    case AnimationType::LeftOut: {
        Vec3 size = BoundsSize();
        // The same distance as LeftIn but the opposite sign, since the element now travels towards
        // the edge it would have come from.
        return MoveOut({-(EdgeDistance(Side::Left, size) + size.x), 0, 0});
    }
    case AnimationType::RightOut: {
        Vec3 size = BoundsSize();
        return MoveOut({EdgeDistance(Side::Right, size) + size.x, 0, 0});
    }
    case AnimationType::TopOut: {
        Vec3 size = BoundsSize();
        return MoveOut({0, EdgeDistance(Side::Top, size) + size.y, 0});
    }
    case AnimationType::DownOut: {
        Vec3 size = BoundsSize();
        return MoveOut({0, -(EdgeDistance(Side::Bottom, size) + size.y), 0});
    }
    case AnimationType::Shake: {
        AddDecoration();
        auto shake = tw::shake_rotation(t, 1, {0, 0, 30}, 10, 90, false);
        shake->set_ease(tw::Ease::Linear);
        auto seq = tw::sequence();
        seq->append(shake);
        // The pause belongs to the cycle, so the first-cycle callback comes after it and not right
        // after the shake.
        seq->append_interval(LoopInterval);
        seq->append_callback(FirstCycle());
        seq->set_loops(-1);
        // Endless: only a kill with completion reaches it.
        seq->on_complete(Finish());
        return seq;
    }
    case AnimationType::Jump: {
        AddDecoration();
        // The landing place is the current position, so the element comes down where it took off.
        auto jump = tw::jump_local(t, t.local_position(), 20, 1, d);
        Ease(*jump);
        // Jump is the one type that looks at IsLoop; the other looping types repeat regardless.
        if (!IsLoop) {
            jump->on_complete(FirstCycle());
            return jump;
        }
        auto seq = tw::sequence();
        seq->append(jump);
        seq->append_interval(LoopInterval);
        seq->append_callback(FirstCycle());
        seq->set_loops(-1);
        return seq;
    }
    case AnimationType::BreathScale: {
        AddDecoration();
        // Works from the x scale alone and sets all axes alike. With x = 2 it shrinks to 1.9 in
        // one second and grows back to 2 in the next; AnimationDuration plays no part.
        float x = t.local_scale().x;
        auto in = tw::scale(t, Vec3::one() * (0.95f * x), 1);
        in->set_ease(tw::Ease::Linear);
        auto out = tw::scale(t, Vec3::one() * x, 1);
        out->set_ease(tw::Ease::Linear);
        auto seq = tw::sequence();
        seq->append(in);
        seq->append(out);
        seq->append_callback(FirstCycle());
        seq->set_loops(-1);
        seq->on_complete(Finish());
        return seq;
    }
    case AnimationType::Floating: {
        AddDecoration();
        // The sign picks the starting side. A negative step on y starts below the old place; on x,
        // -20 starts to the left and 20 to the right.
        auto seq = Floating(1, -20);
        seq->on_complete(Finish());
        return seq;
    }
    case AnimationType::FloatingLeftRight: {
        AddDecoration();
        auto seq = Floating(0, -20);
        seq->on_complete(Finish());
        return seq;
    }
    case AnimationType::FloatingRightLeft: {
        AddDecoration();
        auto seq = Floating(0, 20);
        seq->on_complete(Finish());
        return seq;
    }
    case AnimationType::Move: {
        Vec3 target;
        // With IsSnapping, TargetValue is a place in the parent's space, turned into world space
        // for the tween; with no parent it already is one. Otherwise it is an offset along the
        // element's own axes, scaled with it.
        if (IsSnapping) {
            eng::Transform* parent = t.parent();
            target = parent ? parent->transform_point(TargetValue) : TargetValue;
        } else {
            target = t.position() + WorldVector(TargetValue);
        }
        auto inner = tw::move(t, target, d);
        inner->on_complete(Finish());
        Ease(*inner);
        return Delayed(inner);
    }
    case AnimationType::Rotate: {
        // With IsSnapping the angles are the final ones, otherwise they are added to the present
        // ones: z = 30 with a TargetValue of 90 ends at 120.
        Vec3 angles = IsSnapping ? TargetValue : eng::euler_of(t.local_rotation()) + TargetValue;
        auto inner = tw::rotate_local(t, angles, d);
        inner->on_complete(Finish());
        Ease(*inner);
        return Delayed(inner);
    }
    case AnimationType::Flash: {
        eng::CanvasGroup& g = fader(owner());
        g.alpha = 0;
        // Rises from 0 to 1 and falls to 0.5, one second each. The times and eases are fixed and
        // ignore the component's settings.
        auto up = tw::fade(g, 1, 1);
        up->set_ease(tw::Ease::InOutQuad);
        auto down = tw::fade(g, 0.5f, 1);
        down->set_ease(tw::Ease::InOutQuad);
        auto seq = tw::sequence();
        seq->append(up);
        seq->append(down);
        seq->append_callback(FirstCycle());
        seq->set_loops(-1);
        seq->on_complete(Finish());
        return seq;
    }
    case AnimationType::Custom: return nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------- the util

ZRUIAnimationUtil& ZRUIAnimationUtil::GetInstance() { return eng::reset_static<ZRUIAnimationUtil>(); }

void ZRUIAnimationUtil::PlayAnimationByType(ZRUIAnimation::AnimationPlayType type, eng::SceneObject* root,
                                            ZRCallBackVoid finishCallBack, ZRCallBackVoid settledCallBack) {
    // The components are gathered before any is started, because the callbacks run below may
    // change or destroy objects under the root. The fixed list also fixes the count that both
    // counters must reach.
    std::vector<eng::Ref<ZRUIAnimation>> chosen;
    if (root)
        for (ZRUIAnimation* a : root->get_all_in_children<ZRUIAnimation>())
            if (a->PlayType == type) chosen.emplace_back(a);
    // Nothing would ever raise the counters, so both callbacks run here. A null root ends up here
    // too.
    if (chosen.empty()) {
        if (finishCallBack) finishCallBack();
        if (settledCallBack) settledCallBack();
        return;
    }
    auto finished = std::make_shared<size_t>(0);
    size_t count = chosen.size();
    ZRCallBackVoid one = [finished, count, finishCallBack] {
        // The test is for equality, so the callback runs on the finish that reaches the count and
        // not on later ones. With three animations, that is the third finish.
        if (++*finished == count && finishCallBack) finishCallBack();
    };
    // Each animation settles once: finished, through its first cycle, or
    // built as nothing.
    auto settled = std::make_shared<size_t>(0);
    auto settle = [settled, count, settledCallBack] {
        if (++*settled == count && settledCallBack) settledCallBack();
    };
    for (auto& ref : chosen) {
        auto once = std::make_shared<bool>(false);
        // An animation can report twice, for example a loop that ends its first cycle and is later
        // killed with completion. The flag lets it count once towards settling.
        ZRCallBackVoid mine = [once, settle] {
            if (*once) return;
            *once = true;
            settle();
        };
        ZRUIAnimation* a = ref.get();
        // A callback of an animation started earlier in this loop may have removed this one. It
        // still counts as settled, or the total would never be reached.
        if (!a) {
            mine();
            continue;
        }
        // Both callbacks must be in place before PlayAnimation, which copies them into the tween.
        // They replace any set on the component before.
        a->SetAnimationFinishCallBack([one, mine] {
            one();
            mine();
        });
        a->SetFirstCycleCallBack(mine);
        a->PlayAnimation();
        // A Custom animation builds no tween and so would never report; it settles here.
        if (!a->currentTween()) mine();
    }
}

void ZRUIAnimationUtil::PlaySceneShowAnimation(eng::SceneObject* scene, ZRCallBackVoid cb) {
    // A null scene is allowed and runs the callback at once.
    PlayAnimationByType(ZRUIAnimation::AnimationPlayType::PlayOnSceneShow, scene, std::move(cb));
}
void ZRUIAnimationUtil::PlaySceneHideAnimation(eng::SceneObject* scene, ZRCallBackVoid cb) {
    PlayAnimationByType(ZRUIAnimation::AnimationPlayType::PlayOnSceneHide, scene, std::move(cb));
}
void ZRUIAnimationUtil::PlayDialogShowAnimation(eng::SceneObject* dialog, ZRCallBackVoid cb,
                                                ZRCallBackVoid settled) {
    PlayAnimationByType(ZRUIAnimation::AnimationPlayType::PlayOnShow, dialog, std::move(cb), std::move(settled));
}

void ZRUIAnimationUtil::PlayDialogHideAnimation(eng::SceneObject* dialog, ZRCallBackVoid cb) {
    // Checked here because the next step needs a real object; the callback still runs, so a caller
    // waiting for the hide can go on.
    if (!dialog) {
        if (cb) cb();
        return;
    }
    ZRUtils::RequireComponent<IgnoreRaycast>(*dialog);
    PlayAnimationByType(ZRUIAnimation::AnimationPlayType::PlayOnHide, dialog, std::move(cb));
}

// ---------------------------------------------------------------- template reader

namespace {
Vec3 read_vec3(const eng::Json& s, const char* key, Vec3 fallback, eng::assets::TemplateReader& r) {
    // A missing key keeps the fallback. A value that is not an array of exactly three numbers is
    // reported through the reader.
    if (!s.is_object() || !s.contains(key)) return fallback;
    const eng::Json& v = s[key];
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
        r.fail(std::string("\"") + key + "\" is [x, y, z]");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}
}  // namespace

void RegisterUiAnimationTemplateComponents() {
    using eng::Json;
    using eng::assets::TemplateReader;
    namespace ui = eng::ui;
    eng::assets::register_component<ZRUIAnimation>(
        "ZRUIAnimation",
        [](ZRUIAnimation& c, const Json& s, TemplateReader& r) {
            c.set_enabled(TemplateReader::flag(s, "enabled", true));
            // The position of a name in the list is cast to the enum, so the list must keep the
            // enum's order: "Shake" is at index 12, the value of AnimationType::Shake. PlayType
            // and TweenEase below depend on the same match.
            c.ChoseAnimationType = static_cast<ZRUIAnimation::AnimationType>(ui::read_choice(
                s, "ChoseAnimationType",
                {"PopIn", "FadeIn", "LeftIn", "RightIn", "TopIn", "DownIn", "PopOut", "FadeOut", "LeftOut", "RightOut",
                 "TopOut", "DownOut", "Shake", "Jump", "BreathScale", "Floating", "FloatingLeftRight",
                 "FloatingRightLeft", "Move", "Rotate", "Flash", "Custom"},
                static_cast<int>(c.ChoseAnimationType), r));
            c.PlayType = static_cast<ZRUIAnimation::AnimationPlayType>(ui::read_choice(
                s, "PlayType", {"AutoPlay", "PlayOnShow", "PlayOnHide", "Custom", "PlayOnSceneShow", "PlayOnSceneHide"},
                static_cast<int>(c.PlayType), r));
            // The component's present value is passed as the fallback, so a template needs to name
            // only the settings it changes.
            c.AnimationDuration = ui::read_number(s, "AnimationDuration", c.AnimationDuration, r);
            c.Delay = ui::read_number(s, "Delay", c.Delay, r);
            c.LoopInterval = ui::read_number(s, "LoopInterval", c.LoopInterval, r);
            c.IsLoop = TemplateReader::flag(s, "IsLoop", c.IsLoop);
            c.TweenEase = static_cast<tw::Ease>(ui::read_choice(
                s, "TweenEase",
                {"Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad", "InOutQuad", "InCubic", "OutCubic",
                 "InOutCubic", "InBack", "OutBack", "InOutBack"},
                static_cast<int>(c.TweenEase), r));
            c.IsUseTweenEase = TemplateReader::flag(s, "IsUseTweenEase", c.IsUseTweenEase);
            c.Curve = ui::read_curve(s, "Curve", c.Curve, r);
            c.IsWordSpace = TemplateReader::flag(s, "IsWordSpace", c.IsWordSpace);
            c.IsOutOfScreen = TemplateReader::flag(s, "IsOutOfScreen", c.IsOutOfScreen);
            c.IsSnapping = TemplateReader::flag(s, "IsSnapping", c.IsSnapping);
            c.TargetValue = read_vec3(s, "TargetValue", c.TargetValue, r);
            c.IgnoreTimeScale = TemplateReader::flag(s, "IgnoreTimeScale", c.IgnoreTimeScale);
            c.AutoKillOnDisable = TemplateReader::flag(s, "AutoKillOnDisable", c.AutoKillOnDisable);
            c.myLocalScale = read_vec3(s, "myLocalScale", c.myLocalScale, r);
        },
        [](ZRUIAnimation& c, const Json& s, TemplateReader& r) {
            // Effect names another object of the template, so it is resolved in this separate
            // callback and not read with the plain values.
            if (s.contains("Effect")) c.Effect = r.resolve_as<eng::SceneObject>(s["Effect"]);
        });
}
