#pragma once
// The UI tool box: elements made from UI templates, dialogs shown with their
// arguments bound and a plain or blurred mask behind them, the single popup,
// the two stock dialog tweens and small geometry. Main thread only.
//
// A template path is an asset path loaded through ZRResources with the
// "not found" report on; a missing template logs "path:" + path + " 加载失败"
// and the instantiation that follows fails with an error.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/reflect.h"
#include "engine/scene.h"
#include "framework/HotGameObjectExt.h"
#include "framework/Hook.h"
#include "ui/alerts/AutoAnchor.h"
#include "ui/core/UIRoot.h"

class UIDialog;
class FlowBaseItem;
class ResRecord;

namespace eng {
class Text;
}

class UIUtils {
public:
    UIUtils() = delete;
    using Done = std::function<void()>;

    // Shows or hides an optional template child; none does nothing.
    static void SetShown(const eng::Ref<eng::SceneObject>& go, bool shown) {
        if (go) go->set_active(shown);
    }
    template <class C>
    static void SetShown(const eng::Ref<C>& c, bool shown) {
        if (c) c->owner().set_active(shown);
    }
    // Sets an optional template label; none does nothing.
    static void SetText(const eng::Ref<eng::Text>& text, const std::string& value);

    static eng::Ref<eng::SceneObject> CreateGameObject(eng::Transform* parent, const std::string& path);
    // `count` instances; the template is loaded once.
    static std::vector<eng::Ref<eng::SceneObject>> CreateGameObjects(eng::Transform* parent, const std::string& path,
                                                                     int count);
    // The instance's UIBase, a plain one added when it has none.
    static std::shared_ptr<UIBase> CreateUIElement(eng::Transform* parent, const std::string& path);
    template <class T>
    static std::shared_ptr<T> CreateUIElement(eng::Transform* parent, const std::string& path) {
        return HotGameObjectExt::RequireHotComponent<T>(*CreateGameObject(parent, path));
    }
    // As CreateUIElement, then Bind(objs): its OnBind has run when the caller gets it.
    template <class T>
    static std::shared_ptr<T> CreateUIElementWithParams(eng::Transform* parent, const std::string& path,
                                                        const eng::rt::Args& objs) {
        auto element = CreateUIElement<T>(parent, path);
        element->Bind(objs);
        return element;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> CreatItems(eng::Transform* parent, const std::string& path, int count) {
        std::vector<std::shared_ptr<T>> items;
        for (auto& go : CreateGameObjects(parent, path, count)) items.push_back(HotGameObjectExt::RequireHotComponent<T>(*go));
        return items;
    }

    // Bind, then Show. A null list is an assertion error.
    static void Show(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs);
    // A plain mask behind the dialog, disposed at its next hide; ShowModal also
    // lets a click on the mask hide the dialog once it is shown.
    static void ShowModal(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs);
    static void ShowModal2(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs);
    // A blurred mask; the dialog is shown once the blur is ready (a loading
    // mask is held until then). ShowBlur also lets a click on the mask hide it.
    static void ShowBlur(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs);
    static void ShowBlur2(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs);

    // The popup at the point `anchor`, or beside the rectangle `anchor`.
    static void ShowPopup(const std::shared_ptr<UIBase>& popup, eng::Vec2 anchor);
    static void ShowPopup(const std::shared_ptr<UIBase>& popup, eng::LayoutRect* anchor, UGUISide direction);
    // Disposes `popup` and whatever popup the root holds.
    static void HidePopup(const std::shared_ptr<UIBase>& popup);
    static void AddUIListener(const UIRoot::ViewChanged::Handler& onChanged);
    static void RemoveUIListener(const UIRoot::ViewChanged::Handler& onChanged);
    // The current navigation record is the battle view's.
    static bool IsBattleScene();

    // Pop-in: from 0.6 of its scale and transparent to its scale and opaque over 0.5 s.
    static void PopupDialog(eng::SceneObject& content, Done callback);
    // Slide-out: local x + 300 over 1.5 s.
    static void ShutDialog(eng::SceneObject& content, Done callback);
    // The cubic Bezier point at t (not clamped).
    static eng::Vec3 CalculateCubicBezierPoint(float t, eng::Vec3 p0, eng::Vec3 p1, eng::Vec3 p2, eng::Vec3 p3);
    // A tile-map world point as a point of the UI panel.
    static eng::Vec2 WorldToLocalPointInRectangle(eng::Vec3 worldPos);
    // Resource icons fly from the top bar into the map unit; `callBack` runs
    // once, after the last icon arrived (at once for no records).
    // Defined with the flow items it moves (flow/FlowSubmitEffect.cpp).
    static void PlaySubmitEffect(FlowBaseItem& unit, const std::vector<ResRecord>& records, Done callBack);
    // The tile map's camera, none without one; the map sets it at start-up.
    static Hook<eng::Camera*()>& mapCamera();

private:
    static void ShowWithMask(const std::shared_ptr<UIDialog>& dialog, const eng::rt::Args* objs, bool blur,
                             bool clickHides);
};

namespace com::ferno::client::ui {
// The template factory of the generated UI bindings.
class Setting {
public:
    Setting() = delete;
    // A new instance with no parent, named without "(Clone)".
    static eng::Ref<eng::SceneObject> Create(const std::string& path);
};
}  // namespace com::ferno::client::ui
