/*
 * Builds the on-screen pieces of one tutorial step and removes them again. Init binds the object
 * and the step, and ShowGuidance takes the input blocker. A focus method then turns its target
 * into a fraction of the screen or view, ShowHightlightMask builds the spot there, and
 * ShowGuidanceContent adds the finger, dialog and arrow. That order matters, since finger and
 * arrow hang under the dark mask and are refused without it. A tap in the spot raises the event
 * first and the subclass's reaction second. Destroying the bound object leads to DestoryMask,
 * which clears what is left.
 */
#include "services/guidance/GuidanceBaseCtrl.h"

#include <utility>

#include "battle/core/BattleFieldController.h"
#include "data/ZRResourcesHelper.h"
#include "engine/log.h"
#include "engine/perspective_camera.h"
#include "engine/routine.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect.h"
#include "framework/LogicUtils.h"
#include "services/guidance/GuidanceDialogCtrl.h"
#include "services/guidance/GuidanceSystemManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"
#include "ui/core/UIUtils.h"

namespace {

// Black at an alpha of about 0.43, so the screen behind stays readable.
constexpr eng::Color kBlackMask{0, 0, 0, 110 / 255.f};
constexpr eng::Color kClear{1, 1, 1, 0};

eng::SceneObject& NewUiObject(const char* name, eng::Transform& parent) {
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create(name, &parent);
    go->add<eng::LayoutRect>();
    return *go;
}

// Adds the rectangle when the object has none, so the placing helpers below work on loaded objects
// as well as on new ones.
eng::LayoutRect& RectOf(eng::SceneObject& go) {
    eng::LayoutRect* rect = eng::LayoutRect::of(go);
    return rect ? *rect : go.add<eng::LayoutRect>();
}

// Unit scale, zero local position, both anchors at `anchor`, anchored position zero.
void PlaceAt(eng::SceneObject& go, eng::Vec2 anchor) {
    eng::LayoutRect& rect = RectOf(go);
    go.transform().set_local_scale(eng::Vec3::one());
    go.transform().set_local_position({});
    rect.set_anchor_min(anchor);
    rect.set_anchor_max(anchor);
    rect.set_anchored_position({});
}

// Anchors 0..1 and zero offsets, unit scale, zero local position.
void Stretch(eng::SceneObject& go) {
    go.transform().set_local_scale(eng::Vec3::one());
    go.transform().set_local_position({});
    RectOf(go).stretch_over_parent();
}

void Rotate(eng::SceneObject& go, float degrees) {
    go.transform().set_local_rotation(eng::quat_from_euler({0, 0, degrees}));
}

// Moves `go` under `parent` where it stays on screen: its world position and
// its rectangle's size are kept, whatever its anchors, and so its children's
// places.
void MoveKeepingPlace(eng::SceneObject& go, eng::Transform& parent) {
    eng::LayoutRect& rect = RectOf(go);
    // Read before the parent changes: with stretched anchors the size depends on the parent's
    // rectangle.
    const eng::Vec2 size = rect.rect().size();
    go.transform().set_parent(&parent, true);
    const eng::Rect within = rect.parent_rect();
    // The stored size is what the rectangle has beyond its anchors' share of the parent. An object
    // 1920 wide with anchors 0 to 1, moved under a spot 200 wide, gets 1920 - 200 * 1 = 1720 and
    // still spans 1920. With both anchors on one point the span is 0 and the full 1920 is stored.
    const eng::Vec2 span = rect.anchor_max() - rect.anchor_min();
    // Stored as it is: the children already sit where this size puts them.
    rect.init(rect.anchor_min(), rect.anchor_max(), rect.pivot(),
              {size.x - within.width * span.x, size.y - within.height * span.y});
}

void DestroyObject(eng::SceneObject* go) {
    if (go) eng::destroy(*go);
}

// An invisible ray target with a button.
eng::Button& TapArea(eng::SceneObject& go) {
    go.add<Empty4Raycast>();
    return go.add<eng::Button>();
}

eng::Routine DelayRoutine(float seconds, std::function<void()> callback) {
    co_await eng::wait_seconds(seconds);
    if (callback) callback();
}

eng::Routine FramesRoutine(int frameCount, std::function<void()> callback) {
    // A count of 0 or less skips the loop, so the callback then runs without waiting for a frame.
    for (int left = frameCount; left > 0; --left) co_await eng::end_of_frame();
    if (callback) callback();
}

}  // namespace

void GuidanceBaseCtrl::Init(eng::SceneObject& go, std::shared_ptr<GuidanceConfigData> data,
                            std::function<void(int)> onFinished) {
    gameObject = &go;
    guidanceData = std::move(data);
    OnGuidanceFinished = std::move(onFinished);
    // An existing component is reused; its onDestroy is then replaced by this controller's
    // handler.
    EmptyMonoBehaviour* mono = go.get<EmptyMonoBehaviour>();
    if (!mono) mono = &go.add<EmptyMonoBehaviour>();
    emptyMono = mono;
    // Weak: the object may outlive the controller's last owner.
    std::weak_ptr<GuidanceBaseCtrl> self = weak_from_this();
    mono->onDestroy = [self] {
        if (auto ctrl = self.lock()) ctrl->OnDestroyHandler();
    };
    // Runs last, so an override can already read the step and the object.
    SplitHighlightParam();
}

void GuidanceBaseCtrl::ShowGuidance() {
    GuidanceSystemManager& manager = GuidanceSystemManager::Instance();
    manager.HideMaskForce();
    // Kept because DestoryMask needs this id to give back exactly this token.
    maskId = manager.ShowMask();
}

void GuidanceBaseCtrl::OnDestroyHandler() { DestoryMask(); }

void GuidanceBaseCtrl::DestoryMask() {
    GuidanceSystemManager::Instance().HideMask(maskId);
    // Cleared so that a second call, such as an explicit one followed by the object's destruction,
    // does not hand back the same token twice.
    maskId.clear();
    // The dark mask, the click area, the finger and the arrow hang below the spot.
    DestroyObject(CurSpotMask.get());
    CurSpotMask = {};
    BlackMaskImg = {};
    SpotClickArea = {};
    FingerImg = {};
    ArrowAnimImg = {};
    // The tap effect is a child of the panel, not of the spot, so destroying the spot does not
    // take it along.
    DestroyObject(ClickEffectGo.get());
    ClickEffectGo = {};
    DestroyDialog();
}

void GuidanceBaseCtrl::DestroyDialog() {
    // Moved out and cleared before the object is destroyed, so code reached during the destruction
    // finds no current dialog here.
    std::shared_ptr<GuidanceDialogCtrl> dialog = std::move(CurGuidanceDialogCtrl);
    CurGuidanceDialogCtrl = nullptr;
    if (dialog && !IsNone(dialog) && dialog->gameObject) eng::destroy_now(*dialog->gameObject);
}

eng::Vec2 GuidanceBaseCtrl::SpotAnchor() const {
    eng::LayoutRect* rect = CurSpotMask ? eng::LayoutRect::of(*CurSpotMask) : nullptr;
    // PlaceAt gives a highlight spot equal anchors, so the lower one is its position.
    return rect ? rect->anchor_min() : eng::Vec2{0.5f, 0.5f};
}

void GuidanceBaseCtrl::OnClickSpot() {
    OnClickHighlightArea.Call();
    HandleClickHighlightSpot();
}

// ---------------------------------------------------------------- the spot

void GuidanceBaseCtrl::ShowHightlightMask(eng::Vec2 anchor, eng::Vec2 size) {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!panel) {
        eng::log::error("guidance: no UI panel for the highlight mask");
        return;
    }
    // A spot shown before (a transparent one while the controller waited) goes:
    // it would swallow every tap.
    DestroyObject(CurSpotMask.get());

    // The dark mask is first laid out over the whole panel and only later moved under the spot,
    // because stretching it there would shrink it to the spot's size.
    eng::SceneObject& black = NewUiObject("BlackMaskImg", *panel);
    eng::Image& blackImg = black.add<eng::Image>();
    blackImg.color = kBlackMask;
    blackImg.soft_mask_interaction = eng::SoftMaskInteraction::VisibleOutside;
    Stretch(black);
    BlackMaskImg = &blackImg;

    // The skip corner is a child of the dark mask, so it keeps the screen's corner when the mask
    // moves and disappears together with it.
    eng::SceneObject& skip = NewUiObject("shipBtn", black.transform());
    eng::Button& skipBtn = TapArea(skip);
    eng::LayoutRect& skipRect = RectOf(skip);
    skipRect.set_anchor_min({1, 1});
    skipRect.set_anchor_max({1, 1});
    // With anchor and pivot both at the top right, the corner grows inwards from the panel's edge.
    skipRect.set_pivot({1, 1});
    skipRect.set_anchored_position({});
    skip.transform().set_local_scale(eng::Vec3::one());
    skipBtn.on_click.add_listener([] { GuidanceSystemManager::Instance().OnSkipCornerClicked(); });

    eng::SceneObject& spot = NewUiObject("SpotImg", *panel);
    eng::Image& spotImg = spot.add<eng::Image>();
    spotImg.color = kClear;
    spotImg.sprite = ZRResourcesHelper::LoadSprite("CommonAtlas", "light5");
    // The mask uses the same sprite as the image, so the hole has that sprite's shape and soft
    // edge.
    spot.add<eng::SoftMask>().sprite = spotImg.sprite;
    PlaceAt(spot, anchor);
    RectOf(spot).set_size_delta(size);
    spot.transform().set_as_last_sibling();
    CurSpotMask = &spot;

    // The spot's soft mask cuts the hole into the dark mask.
    MoveKeepingPlace(black, spot.transform());

    // Created after the dark mask has moved in, which makes it the later sibling and puts it above
    // the mask for taps.
    eng::SceneObject& area = NewUiObject("HighlightSpotBtn", spot.transform());
    eng::Button& areaBtn = TapArea(area);
    area.transform().set_local_scale(eng::Vec3::one());
    area.transform().set_local_position({});
    eng::LayoutRect& areaRect = RectOf(area);
    areaRect.set_anchor_min({0, 0});
    areaRect.set_anchor_max({1, 1});
    areaRect.set_anchored_position({});
    // A spot 300 wide leaves 300 - 50 - 50 = 200 for taps, so a size must exceed 100 each way to
    // leave a click area.
    areaRect.set_offset_min({50, 50});
    areaRect.set_offset_max({-50, -50});
    SpotClickArea = &areaBtn;
    // Weak, so that the button's listener does not keep the controller alive.
    std::weak_ptr<GuidanceBaseCtrl> self = weak_from_this();
    areaBtn.on_click.add_listener([self] {
        if (auto ctrl = self.lock()) ctrl->OnClickSpot();
    });
}

void GuidanceBaseCtrl::ShowTransparentMask() {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!panel) {
        eng::log::error("guidance: no UI panel for the transparent mask");
        return;
    }
    // The old spot stays as the parent for the blocker, so its pieces are removed one by one
    // instead of with it.
    if (CurSpotMask) {
        DestroyDialog();
        DestroyObject(FingerImg ? &FingerImg->owner() : nullptr);
        DestroyObject(SpotClickArea ? &SpotClickArea->owner() : nullptr);
        // The arrow and the skip corner hang below the dark mask and go with it, which is why the
        // arrow's reference is only cleared.
        DestroyObject(BlackMaskImg ? &BlackMaskImg->owner() : nullptr);
        FingerImg = {};
        SpotClickArea = {};
        BlackMaskImg = {};
        ArrowAnimImg = {};
    } else {
        eng::SceneObject& spot = NewUiObject("SpotImg", *panel);
        spot.add<eng::Image>().color = kClear;
        spot.transform().set_as_last_sibling();
        Stretch(spot);
        CurSpotMask = &spot;
    }
    // Stretched over the panel before it moves under the spot; that way it covers the whole panel
    // even when the spot is small.
    eng::SceneObject& blocker = NewUiObject("TransparentMask", *panel);
    TapArea(blocker);
    Stretch(blocker);
    MoveKeepingPlace(blocker, CurSpotMask->transform());
}

// ---------------------------------------------------------------- finger, dialog, arrow

void GuidanceBaseCtrl::ShowGuidanceContent() {
    if (!guidanceData) return;
    const GuidanceConfigData& step = *guidanceData;
    if (step.NeedShowFinger()) {
        // A position given in the step wins over the side; the side is only asked for when there
        // is none.
        if (step.ShowFingerInGivenPos()) ShowGuideFingerWithPos(step.FingerPos(), step.NewFingerPos(), FingerImgRotationZ);
        else if (step.ShowFingerOnRight()) ShowGuideFingerOnSpotRight();
        else ShowGuideFingerOnSpotLeft();
    }
    if (step.NeedShowDialog()) {
        // The previous dialog goes first, so repeated calls do not leave two on screen.
        DestroyDialog();
        CurGuidanceDialogCtrl = GuidanceDialogCtrl::Show(step);
    }
    if (step.NeedShowArrow()) ShowArrow(step.ArrowPos(), step.ArrowRotationZ());
}

void GuidanceBaseCtrl::ShowGuideFingerOnSpotRight() {
    const eng::Vec2 s = SpotAnchor();
    // Each axis shifts only if the result stays on the panel. A spot at (0.5, 0.5) puts the finger
    // at (0.56, 0.45); at (0.97, 0.03) the shifts would give 1.03 and -0.02, so both values stay
    // as they are.
    const float x = s.x + 0.06f > 1 ? s.x : s.x + 0.06f;
    const float y = s.y - 0.05f < 0 ? s.y : s.y - 0.05f;
    ShowGuideFingerWithPos({x, y}, guidanceData ? guidanceData->NewFingerPos() : eng::Vec2{}, FingerImgRotationZ);
}

void GuidanceBaseCtrl::ShowGuideFingerOnSpotLeft() {
    const eng::Vec2 s = SpotAnchor();
    const float x = s.x - 0.06f < 0 ? s.x : s.x - 0.06f;
    const float y = s.y - 0.05f < 0 ? s.y : s.y - 0.05f;
    // The angle is negated to mirror the finger of the right side. A spot at (0.5, 0.5) gives the
    // position (0.44, 0.45).
    ShowGuideFingerWithPos({x, y}, guidanceData ? guidanceData->NewFingerPos() : eng::Vec2{}, -FingerImgRotationZ);
}

void GuidanceBaseCtrl::ShowGuideFingerWithPos(eng::Vec2 pos, eng::Vec2 newPos, float rotationZ) {
    eng::Transform* panel = UIRootCtrl::DefaultPanel();
    if (!BlackMaskImg || !panel) {
        eng::log::error("guidance: a finger needs the highlight mask");
        return;
    }
    // As the dark mask spans the panel, `pos` is a fraction of the panel although the finger is
    // the mask's child.
    eng::SceneObject& finger = NewUiObject("FingerImg", BlackMaskImg->owner().transform());
    eng::Image& fingerImg = finger.add<eng::Image>();
    ZRResourcesHelper::LoadSpriteToImage(&fingerImg, "Guidance", GuideFingerImgName);
    fingerImg.set_native_size();
    // Keeps the finger whole where it crosses the hole; it lies below the spot's soft mask and
    // would otherwise be cut by it.
    fingerImg.soft_mask_interaction = eng::SoftMaskInteraction::None;
    PlaceAt(finger, pos);
    Rotate(finger, rotationZ);
    FingerImg = &fingerImg;

    // One tap effect at a time: the one of an earlier finger would stay behind on the panel.
    DestroyObject(ClickEffectGo.get());
    ClickEffectGo = {};
    if (gameObject) {
        if (eng::Ref<eng::SceneObject> effect = LogicUtils::AddGameObjectChild(&gameObject->transform(), kTapEffectPath)) {
            eng::LayoutRect& rect = RectOf(*effect);
            rect.set_size_delta({100, 100});
            // The finger is the parent only for placing: anchored to its top left corner and 25 to
            // the right.
            effect->transform().set_parent(&finger.transform(), false);
            effect->transform().set_local_position({});
            rect.set_anchor_min({0, 1});
            rect.set_anchor_max({0, 1});
            rect.set_anchored_position({25, 0});
            effect->transform().set_local_scale({4, 4, 4});
            // Moved out to the panel, the effect keeps the place of the tap and does not follow
            // the finger's tweens.
            MoveKeepingPlace(*effect, *panel);
            // Taking the spot's sibling index puts the effect directly beneath the spot; without a
            // spot it becomes the last child.
            effect->transform().set_sibling_index(CurSpotMask ? CurSpotMask->transform().sibling_index()
                                                              : panel->child_count() - 1);
            ClickEffectGo = effect;
        }
    }

    namespace tw = eng::tween;
    eng::LayoutRect& fingerRect = RectOf(finger);
    eng::Ref<eng::Image> img(&fingerImg);
    // The callbacks hold references and test them before use, because the effect can be destroyed
    // separately from the finger that owns the loop.
    eng::Ref<eng::SceneObject> tapEffect = ClickEffectGo;
    auto showEffect = [tapEffect](bool shown) {
        return [tapEffect, shown] {
            if (tapEffect) tapEffect->set_active(shown);
        };
    };
    tw::SequencePtr loop = tw::sequence();
    // The drag: the finger presses down from 1.5 to 1 in 0.6 s, the effect shows for 1 s, the
    // finger travels to `newPos` in 1 s, lifts and vanishes. With its pauses one round takes 0.6 +
    // 0.1 + 1 + 1 + 0.3 + 0.3 + 0.5 = 3.8 s.
    if (newPos.x != 0 || newPos.y != 0) {
        fingerRect.set_anchored_position({-68.6f, 24});
        fingerRect.set_pivot({0.3f, 1});
        loop->append_callback([img, tapEffect] {
            if (!img) return;
            img->color = {1, 1, 1, 1};
            img->owner().transform().set_local_scale({1.5f, 1.5f, 1.5f});
            if (tapEffect) tapEffect->set_active(false);
        });
        loop->append(tw::scale(finger.transform(), {1, 1, 1}, 0.6f));
        loop->append_interval(0.1f);
        loop->append_callback(showEffect(true));
        loop->append_interval(1);
        loop->append_callback(showEffect(false));
        loop->append(tw::anchored(fingerRect, newPos, 1));
        loop->append_interval(0.3f);
        loop->append(tw::scale(finger.transform(), {1.2f, 1.2f, 1.2f}, 0.3f));
        // A tween of no length hides the finger for the last half second; the first callback of
        // the next round sets the scale back to 1.5.
        loop->append(tw::scale(finger.transform(), {0, 0, 0}, 0));
        loop->append_interval(0.5f);
    } else {
        // PlaceAt left the position at (0, 0), so the finger swings from (10, -10) to (-10, 10)
        // and back, 1 s each way, and the effect shows on the way back.
        const eng::Vec2 p = fingerRect.anchored_position();
        eng::Ref<eng::LayoutRect> rect(&fingerRect);
        loop->append_callback([rect, tapEffect, p] {
            if (rect) rect->set_anchored_position({p.x + 10, p.y - 10});
            if (tapEffect) tapEffect->set_active(false);
        });
        loop->append(tw::anchored(fingerRect, {p.x - 10, p.y + 10}, 1, true));
        loop->append_callback(showEffect(true));
        loop->append(tw::anchored(fingerRect, {p.x + 10, p.y - 10}, 1, true));
    }
    // Endless, and gone with the finger.
    loop->set_loops(-1, tw::LoopType::Restart);
    loop->set_target(finger);
}

void GuidanceBaseCtrl::ShowArrow(eng::Vec2 pos, float rotationZ) {
    if (!BlackMaskImg) {
        eng::log::error("guidance: an arrow needs the highlight mask");
        return;
    }
    eng::Ref<eng::SceneObject> arrow = LogicUtils::AddGameObjectChild(&BlackMaskImg->owner().transform(), kArrowPath);
    // A template that could not be loaded and one without an image on its root end in the same
    // error.
    eng::Image* img = arrow ? arrow->get<eng::Image>() : nullptr;
    if (!img) {
        eng::log::error(std::string("guidance: no arrow image in ") + kArrowPath);
        return;
    }
    img->set_native_size();
    img->soft_mask_interaction = eng::SoftMaskInteraction::None;
    // Like the finger's, the position is a fraction of the dark mask and so of the panel.
    PlaceAt(*arrow, pos);
    Rotate(*arrow, rotationZ);
    ArrowAnimImg = img;
}

// ---------------------------------------------------------------- focusing

void GuidanceBaseCtrl::FocusOnInAdvMap(eng::Transform& mapObject, eng::Vec2 size) {
    eng::Camera* camera = UIUtils::mapCamera()();
    if (!camera) {
        eng::log::error("guidance: no map camera to focus through");
        return;
    }
    // A viewport point runs from 0 to 1 across the view, so x and y serve directly as the spot's
    // anchor.
    const eng::Vec3 v = camera->world_to_viewport_point(mapObject.position());
    ShowHightlightMask({v.x, v.y}, size);
    ShowGuidanceContent();
}

void GuidanceBaseCtrl::FocusGameObjectInBattleField(eng::Transform& battleObject, eng::Vec2 size) {
    auto field = BattleLogic::BattleFieldController::inst();
    eng::Camera* camera = field ? field->BattleCamera() : nullptr;
    if (!camera) {
        eng::log::error("guidance: no battle camera to focus through");
        return;
    }
    // The battle is seen through the lens beside the camera when it has one.
    const eng::PerspectiveCamera* lens = camera->owner().get<eng::PerspectiveCamera>();
    const eng::Vec3 v = lens ? lens->world_to_viewport_point(battleObject.position())
                             : camera->world_to_viewport_point(battleObject.position());
    ShowHightlightMask({v.x, v.y}, size);
    // Has to come after the mask: the finger and the arrow are built under it and the finger's
    // side is taken from the spot's anchor.
    ShowGuidanceContent();
}

void GuidanceBaseCtrl::FocusOnUiItem(eng::Transform& widget) {
    // Seen the way its canvas is: through the canvas's camera, or as an
    // overlay (one pixel a world unit) without one.
    const float w = eng::Screen::width(), h = eng::Screen::height();
    // Written as a negation so that NaN is refused too; both values are divisors below.
    if (!(w > 0) || !(h > 0)) {
        eng::log::error("guidance: no screen to focus on");
        return;
    }
    // Rows placed this frame sit where their layout puts them only after the
    // canvas pass: lay out what is pending before reading the place.
    eng::LayoutGroup::rebuild_dirty();
    const eng::Vec2 p = eng::ui::screen_point_of(widget.owner());
    // On a 1920 by 1080 screen the point (960, 270) becomes the anchor (0.5, 0.25). Without a step
    // the spot's size is zero.
    ShowHightlightMask({p.x / w, p.y / h}, guidanceData ? guidanceData->HighlightSpotSize() : eng::Vec2{});
    ShowGuidanceContent();
}

// ---------------------------------------------------------------- waits

void GuidanceBaseCtrl::Delay(float seconds, std::function<void()> callback) {
    // Without the component the wait is dropped and the callback is not called.
    if (!emptyMono) return;
    emptyMono->start_routine(DelayRoutine(seconds, std::move(callback)));
}

void GuidanceBaseCtrl::WaitForSeveralFrame(int frameCount, std::function<void()> callback) {
    if (!emptyMono) return;
    emptyMono->start_routine(FramesRoutine(frameCount, std::move(callback)));
}
