/*
 * Helpers over the UI kit: they make objects from templates, show dialogs behind a mask, pass
 * popups and view listeners on to UIRoot, and run small tweens and coordinate conversions. The
 * dialog variants all go through ShowWithMask, which ties the mask's life to the dialog by
 * listeners on its shown and hidden events. Callbacks there hold weak pointers, since a dialog or
 * mask may be gone when they run. Popup state stays in UIRoot, and the world conversion needs both
 * the map camera hook and the UI controller.
 */
#include "ui/core/UIUtils.h"

#include "data/ZRResources.h"
#include "engine/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/canvas.h"
#include "ui/alerts/AlertManager.h"
#include "ui/alerts/RenderWidgets.h"
#include "ui/core/UIDialog.h"

namespace {

eng::Ref<eng::SceneObject> load_template(const std::string& path, bool report) {
    eng::Ref<eng::SceneObject> proto = ZRResources::Load<eng::SceneObject>(path, true);
    if (!proto && report) eng::log::error("path:" + path + " 加载失败");
    return proto;
}

// An instance keeping the template's local placement, every "(Clone)" taken
// out of its name. None is the platform's instantiation failure.
eng::Ref<eng::SceneObject> instantiate_named(const eng::Ref<eng::SceneObject>& proto, eng::Transform* parent) {
    // A missing template passes through load_template as null and ends here, so creation throws
    // instead of returning an empty reference.
    if (!proto) throw eng::ArgumentError("The Object you want to instantiate is null.");
    eng::Ref<eng::SceneObject> go = eng::instantiate(*proto, parent, false);
    eng::remove_clone_marks(*go);
    return go;
}

// The first call returns the hook, the second runs it.
eng::Camera* map_camera() { return UIUtils::mapCamera()(); }

const eng::Camera* utilsCamera() {
    auto ctrl = UIRootCtrl::inst();
    return ctrl && ctrl->defaultCamera ? ctrl->defaultCamera.get() : nullptr;
}

template <class T>
bool alive(const std::shared_ptr<T>& p) {
    return p && !IsNone(p);
}

}  // namespace

// ---------------------------------------------------------------- creation

eng::Ref<eng::SceneObject> UIUtils::CreateGameObject(eng::Transform* parent, const std::string& path) {
    return instantiate_named(load_template(path, true), parent);
}

std::vector<eng::Ref<eng::SceneObject>> UIUtils::CreateGameObjects(eng::Transform* parent, const std::string& path,
                                                                   int count) {
    // Loaded once for all copies. A count of 0 or less gives an empty list, even when the template
    // is missing; otherwise the first copy throws.
    eng::Ref<eng::SceneObject> proto = load_template(path, true);
    std::vector<eng::Ref<eng::SceneObject>> out;
    for (int i = 0; i < count; ++i) out.push_back(instantiate_named(proto, parent));
    return out;
}

std::shared_ptr<UIBase> UIUtils::CreateUIElement(eng::Transform* parent, const std::string& path) {
    return CreateUIElement<UIBase>(parent, path);
}

eng::Ref<eng::SceneObject> com::ferno::client::ui::Setting::Create(const std::string& path) {
    // Not reported in the log, but a missing template still throws; the object is made without a
    // parent.
    return instantiate_named(load_template(path, false), nullptr);
}

// ---------------------------------------------------------------- dialogs

void UIUtils::Show(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs) {
    dialog->Bind(objs);
    dialog->Show();
}

void UIUtils::ShowModal(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs) {
    // The two flags are blur and clickHides: ShowModal and ShowBlur close on a click on the mask,
    // while the variants ending in 2 leave closing to the dialog.
    ShowWithMask(dialog, objs, false, true);
}
void UIUtils::ShowModal2(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs) {
    ShowWithMask(dialog, objs, false, false);
}
void UIUtils::ShowBlur(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs) {
    ShowWithMask(dialog, objs, true, true);
}
void UIUtils::ShowBlur2(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs) {
    ShowWithMask(dialog, objs, true, false);
}

void UIUtils::SetText(const eng::Ref<eng::Text>& text, const std::string& value) {
    if (text) text->set_text(value);
}

void UIUtils::ShowWithMask(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs, bool blur,
                           bool clickHides) {
    if (!dialog) {
        eng::log::error("UIUtils: no dialog to show");
        return;
    }
    // The loading sign covers the wait for the blur. Its id is kept so that exactly this request
    // is ended, in the blur's callback or when the mask cannot be made.
    std::string request = blur ? AlertManager::ShowLoading() : std::string();
    std::shared_ptr<UIMask> mask;
    try {
        mask = UIMask::CreateMask(dialog->transform.get());
    } catch (...) {
        if (blur) AlertManager::HideLoading(request);
        throw;
    }
    // Behind the dialog's content, over everything behind the dialog.
    mask->transform->set_as_first_sibling();
    // Weak pointers keep the listeners from holding dialog and mask alive through each other.
    std::weak_ptr<UIDialog> weakDialog = dialog;
    std::weak_ptr<UIMask> weakMask = mask;
    if (clickHides)
        dialog->onShown.AddListener([weakDialog, weakMask] {
            // The click handler is attached only once the dialog is shown, so a click on the mask
            // while it is still opening does not hide it.
            auto m = weakMask.lock();
            if (!alive(m)) return;
            m->onClick().add_listener([weakDialog] {
                if (auto d = weakDialog.lock(); alive(d)) d->Hide();
            });
        });
    // Copies: the blur calls back later, after the caller's list is gone.
    std::shared_ptr<eng::rt::Args> args = objs ? std::make_shared<eng::rt::Args>(*objs) : nullptr;
    if (!blur) {
        Show(dialog, args.get());
    } else {
        mask->ShowBlurEffect([weakDialog, request, args] {
            // Ended before the dialog is checked, so the loading sign goes away even when the
            // dialog was destroyed during the blur.
            AlertManager::HideLoading(request);
            if (auto d = weakDialog.lock(); alive(d)) Show(d, args.get());
        });
    }
    dialog->onHide.AddListener([weakMask] {
        if (auto m = weakMask.lock(); alive(m)) m->Dispose();
    });
}

// ---------------------------------------------------------------- popup and view changes

void UIUtils::ShowPopup(const std::shared_ptr<UIBase>& popup, eng::Vec2 anchor) {
    if (auto* r = popup->rectTransform()) r->set_anchored_position(anchor);
    UIRoot::ShowPopup(popup);
}

void UIUtils::ShowPopup(const std::shared_ptr<UIBase>& popup, eng::LayoutRect* anchor, UGUISide direction) {
    eng::Vec3 at = AutoAnchor::GetAutoAnchoredPos(anchor, popup->rectTransform(), direction);
    ShowPopup(popup, eng::Vec2{at.x, at.y});
}

void UIUtils::HidePopup(const std::shared_ptr<UIBase>& popup) {
    // The given popup need not be the one UIRoot holds, so both are disposed.
    if (alive(popup)) popup->Dispose();
    UIRoot::HidePopup();
}

void UIUtils::AddUIListener(const UIRoot::ViewChanged::Handler& onChanged) { UIRoot::onViewChanged().AddListener(onChanged); }
void UIUtils::RemoveUIListener(const UIRoot::ViewChanged::Handler& onChanged) {
    UIRoot::onViewChanged().RemoveListener(onChanged);
}

bool UIUtils::IsBattleScene() {
    // The model changes only when a view change finishes, so this is false before the first view
    // and while "Battle" is still loading.
    auto model = UIRoot::model();
    return model && model->cmd == "Battle";
}

// ---------------------------------------------------------------- tweens and geometry

void UIUtils::PopupDialog(eng::SceneObject& content, Done callback) {
    eng::Transform& t = content.transform();
    // The scale found here is where the tween ends, so the content must be at its full size when
    // this is called. A scale of 1 starts at 0.6 and grows back to 1 in 0.5 while the alpha rises
    // from 0 to 1 alongside.
    eng::Vec3 s = t.local_scale();
    t.set_local_scale({s.x * 0.6f, s.y * 0.6f, s.z * 0.6f});
    auto* group = content.get<eng::CanvasGroup>();
    if (!group) group = &content.add<eng::CanvasGroup>();
    group->alpha = 0;
    auto seq = eng::tween::sequence();
    seq->append(eng::tween::scale(t, s, 0.5f));
    seq->join(eng::tween::fade(*group, 1, 0.5f));
    seq->set_target(content);
    seq->on_complete([callback] {
        if (callback) callback();
    });
}

void UIUtils::ShutDialog(eng::SceneObject& content, Done callback) {
    eng::Transform& t = content.transform();
    eng::Ref<eng::Transform> ref(t);
    // Slides right by 300 from the present place: an x of 20 ends at 320.
    float end = t.local_position().x + 300;
    // Both functions go through a reference that is tested each time, since the content may be
    // destroyed during the slide. Only x is driven; y and z are read afresh, so other changes to
    // them survive.
    auto move = std::make_shared<eng::tween::ValueTween<float>>(
        [ref] { return ref ? ref->local_position().x : 0.f; },
        [ref](float x) {
            if (!ref) return;
            eng::Vec3 p = ref->local_position();
            ref->set_local_position({x, p.y, p.z});
        },
        end, 1.5f);
    move->set_target(t);
    auto seq = eng::tween::sequence();
    seq->append(move);
    seq->set_target(content);
    seq->on_complete([callback] {
        if (callback) callback();
    });
}

eng::Vec3 UIUtils::CalculateCubicBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3) {
    // The four weights add up to 1: t = 0 gives p0, t = 1 gives p3, and t = 0.5 weighs the points
    // 0.125, 0.375, 0.375, 0.125. t is not clamped, so values outside 0 to 1 run past the end
    // points.
    float u = 1 - t;
    float uu = u * u, tt = t * t;
    float a = uu * u, b = 3 * uu * t, c = 3 * u * tt, d = tt * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y,
            a * p0.z + b * p1.z + c * p2.z + d * p3.z};
}

Hook<eng::Camera*()>& UIUtils::mapCamera() {
    static Hook<eng::Camera*()> hook{"UIUtils.mapCamera"};
    return hook;
}

eng::Vec2 UIUtils::WorldToLocalPointInRectangle(eng::Vec3 worldPos) {
    eng::Camera* cam = map_camera();
    auto ctrl = UIRootCtrl::inst();
    eng::LayoutRect* panel = ctrl && ctrl->defaultPanel ? ctrl->defaultPanel->get<eng::LayoutRect>() : nullptr;
    if (!cam || !panel) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    // Two cameras take part: the map's camera turns the world point into a screen point, and the
    // UI camera turns that into the default panel's local space.
    eng::Vec3 screen = cam->world_to_screen_point(worldPos);
    eng::Vec2 local;
    eng::ui::screen_point_to_local_point_in_rectangle(*panel, {screen.x, screen.y}, utilsCamera(), local);
    return local;
}
