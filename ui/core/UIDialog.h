#pragma once
// Dialogs: windows over the full-screen view, created hidden under the UI root
// and shown and hidden any number of times. Each show and hide step holds a
// loading-mask request from its start until its animation calls back, so input
// stays blocked during a transition, and a step that never calls back keeps
// the mask (nothing times it out). OnInit runs on the first show only; onShown
// and onHide subscribers run once, at the end of the next show or hide.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/rect.h"
#include "framework/Hook.h"
#include "framework/Singleton_Copy.h"
#include "ui/core/UIBase.h"

class UIDialog : public UIBase {
    ZR_CLASS(UIDialog, UIBase, "UIDialog")

public:
    using Done = std::function<void()>;
    // Loads `path` and calls the completion when it is there.
    using LoadFunc = std::function<void(const std::string& path, Done onComplete)>;

    // A queued resource load: every show loads it again and waits for it.
    struct Record {
        std::string path;
        LoadFunc loadFunc;
        // The completions of the shows still waiting for this load.
        std::vector<std::shared_ptr<Done>> onComplete;
    };

    // A new dialog of `type` (a UIDialog class), hidden, under the UI root;
    // none for a class that is no dialog.
    static std::shared_ptr<UIDialog> CreateDialog(const eng::rt::TypeInfo& type);
    template <class T>
    static std::shared_ptr<T> CreateDialog() {
        return std::dynamic_pointer_cast<T>(CreateDialog(T::StaticClass()));
    }

    void Show();
    void Hide();

    // The content object; an empty "Content" child is made when there is none.
    eng::SceneObject& content();
    // Destroys the previous content and places `go` in the dialog, which takes
    // its name ("UIDialog_" + name).
    void set_content(eng::SceneObject* go);

    bool shown() const { return _shown; }
    VoidEvent onShown;
    VoidEvent onHide;

    // The click catcher of the banner dialogs; none for the others.
    eng::Ref<eng::SceneObject> clickArea;

    // Whether a dialog class is a banner that a tap anywhere closes; the
    // features that own the banners set it at start-up.
    static Hook<bool(const eng::rt::TypeInfo& type)>& hasClickArea();

protected:
    // Call `callback` when the animation is done; the base does so at once.
    virtual void DoViewShonAnimation(Done callback) { callback(); }
    virtual void DoViewHideAnimation(Done callback) { callback(); }
    virtual void OnInit() {}
    virtual void OnShown() {}
    virtual void OnHide() {}

    // Queues a load that every show waits for.
    void AddResource(const std::string& path, LoadFunc loadFunc);
    void Init() { OnInit(); }

private:
    void LoadResources(Done then);
    void ShowProper();
    std::weak_ptr<UIDialog> Weak();
    template <class F>
    static void Guarded(const std::string& request, F&& work);

    bool __inited = false;
    bool _shown = false;
    std::unique_ptr<std::vector<Record>> __records;
    eng::Ref<eng::SceneObject> __content;
};

// A plain singleton that owns one content object.
template <class T>
class UIDialogSingleton_Copy : public Singleton_Copy<T> {
public:
    eng::Ref<eng::SceneObject> content;

    // OnDispose, then the content is destroyed at once.
    virtual void Dispose() {
        OnDispose();
        if (content) eng::destroy_now(*content);
    }
    // The content becomes a child of `parent`, placed at its origin.
    void SetUIParent(eng::Transform* parent) {
        if (!content) return;
        eng::Transform& t = content->transform();
        t.set_parent(parent, true);
        if (auto* r = eng::LayoutRect::of(*content)) {
            t.set_local_position({});
            r->set_size_delta({0, 0});
            t.set_local_scale(eng::Vec3::one());
        } else {
            t.set_local_position({});
            t.set_local_scale(eng::Vec3::one());
            t.set_rotation(eng::Quat::identity());
        }
    }

protected:
    void Init() override { OnInit(); }
    virtual void OnInit() {}
    virtual void OnDispose() {}
};
