/*
 * Builds dialogs and takes them through loading, showing and hiding as a chain of callbacks. Show
 * activates the object and starts the queued loads; the last completion leads to ShowProper, which
 * initializes on first use and plays the show animation, whose callback marks the dialog shown and
 * notifies listeners. Hide runs its animation first and deactivates afterwards. Each callback
 * holds the dialog weakly and the mask request by value, so the request can still be closed when
 * the dialog is gone.
 */
#include "ui/core/UIDialog.h"

#include "engine/layers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/widgets.h"
#include "framework/HotGameObjectExt.h"
#include "framework/ZRTimeStatistic.h"
#include "ui/alerts/AlertManager.h"
#include "ui/anim/UIUtilities.h"
#include "ui/core/UIRoot.h"

namespace {

// A type counts as derived from itself, so CreateDialog accepts UIDialog as well as its
// subclasses.
bool derives_from(const eng::rt::TypeInfo& type, const eng::rt::TypeInfo& base) {
    for (const eng::rt::TypeInfo* t = &type; t; t = t->base)
        if (t == &base) return true;
    return false;
}

// A completion that runs once, however often the caller calls it back.
UIDialog::Done once(UIDialog::Done fn) {
    // Copies of the returned function share this one pending slot, so a call through one copy uses
    // up the others too.
    auto pending = std::make_shared<UIDialog::Done>(std::move(fn));
    return [pending] {
        if (!*pending) return;
        // The work is moved out and the slot emptied before it runs; a call made from inside the
        // work therefore finds nothing to do.
        auto run = std::move(*pending);
        *pending = nullptr;
        run();
    };
}

}  // namespace

void UIDialog::RegisterMembers(eng::rt::ClassBuilder<UIDialog>& c) {
    c.method("Show", &UIDialog::Show);
    c.method("Hide", &UIDialog::Hide);
}

std::weak_ptr<UIDialog> UIDialog::Weak() {
    return std::static_pointer_cast<UIDialog>(shared_from_this());
}

// ---------------------------------------------------------------- creation

Hook<bool(const eng::rt::TypeInfo& type)>& UIDialog::hasClickArea() {
    static Hook<bool(const eng::rt::TypeInfo& type)> hook{"UIDialog.hasClickArea"};
    return hook;
}

std::shared_ptr<UIDialog> UIDialog::CreateDialog(const eng::rt::TypeInfo& type) {
    if (!derives_from(type, StaticClass())) return nullptr;
    eng::Ref<eng::SceneObject> go = eng::SceneObject::create("UIDialog");
    go->add<eng::LayoutRect>();
    go->add<eng::Canvas>();
    go->add<eng::CanvasGroup>();
    go->add<eng::GraphicRaycaster>();
    go->set_layer(eng::layers::kUI);
    // The object is active: the dialog wakes (OnCreate) before it is placed.
    auto dialog = std::dynamic_pointer_cast<UIDialog>(HotGameObjectExt::AddHotComponent(*go, type));
    if (auto root = UIRoot::Instance(); root && root->gameObject) {
        go->transform().set_parent(&root->gameObject->transform(), false);
        auto* r = go->get<eng::LayoutRect>();
        // Anchors at opposite corners with a zero size delta stretch the dialog over the whole
        // root.
        r->set_anchor_min({0, 0});
        r->set_anchor_max({1, 1});
        r->set_size_delta({0, 0});
        go->transform().set_local_position({});
        go->transform().set_local_scale(eng::Vec3::one());
    } else {
        eng::log::warning("UIPanel is not found");
    }
    if (dialog && hasClickArea()(type)) {
        eng::Ref<eng::SceneObject> area = eng::SceneObject::create("clickArea", &go->transform());
        auto& rect = area->add<eng::LayoutRect>();
        area->add<Empty4Raycast>();
        // Integer arithmetic: the quotient is truncated toward zero.
        int y = -(4 * static_cast<int>(eng::Screen::height())) / 10;
        // A screen height of 1334 gives 5336 / 10, so y is -533 rather than -533.6.
        rect.set_anchored_position({0, static_cast<float>(y)});
        area->transform().set_local_scale(eng::Vec3::one());
        // The button lives below the dialog's own object; a weak pointer keeps its listener from
        // holding the dialog alive.
        std::weak_ptr<UIDialog> weak = dialog->Weak();
        area->add<eng::Button>().on_click.add_listener([weak] {
            if (auto d = weak.lock(); d && !IsNone(d)) d->Hide();
        });
        dialog->clickArea = area;
    }
    // Hidden only after OnCreate has run and the click area is built; Show activates the object
    // again.
    go->set_active(false);
    return dialog;
}

// ---------------------------------------------------------------- content

eng::SceneObject& UIDialog::content() {
    // An object made here is attached directly, without the renaming that set_content does.
    if (!__content) __content = eng::SceneObject::create("Content", transform.get());
    return *__content;
}

void UIDialog::set_content(eng::SceneObject* go) {
    // Passing the current content again keeps it and only resets its placement. Passing null
    // destroys the old content and leaves none, so the next content() call makes an empty one.
    if (__content && __content.get() != go) eng::destroy(*__content);
    __content = eng::Ref<eng::SceneObject>(go);
    if (!go) return;
    if (gameObject) gameObject->set_name("UIDialog_" + go->name());
    eng::Transform& t = go->transform();
    t.set_parent(transform.get(), false);
    t.set_local_position({});
    t.set_local_rotation(eng::Quat::identity());
    t.set_local_scale(eng::Vec3::one());
    if (auto* r = eng::LayoutRect::of(*go)) r->set_size_delta({0, 0});
}

// ---------------------------------------------------------------- queued loads

void UIDialog::AddResource(const std::string& path, LoadFunc loadFunc) {
    if (!__records) __records = std::make_unique<std::vector<Record>>();
    __records->push_back(Record{path, std::move(loadFunc), {}});
}

void UIDialog::LoadResources(Done then) {
    // With nothing queued the continuation runs at once, inside the caller's own call.
    if (!__records || __records->empty()) {
        then();
        return;
    }
    // One counter per show: each show counts only the completions of its own loads.
    struct Count {
        size_t done = 0;
        size_t needed = 0;
        Done then;
    };
    // The target is fixed before any load starts: with three records the third completion runs the
    // continuation, even if a load function queues a fourth meanwhile.
    auto count = std::make_shared<Count>(Count{0, __records->size(), std::move(then)});
    // Copies: a load function may queue further loads; they wait for the next show.
    std::vector<std::pair<std::string, LoadFunc>> loads;
    for (auto& record : *__records) loads.emplace_back(record.path, record.loadFunc);
    for (size_t i = 0; i < loads.size(); ++i) {
        auto completion = std::make_shared<Done>();
        // The completion refers to itself weakly; a strong pointer inside its own function would
        // be a cycle that is not freed.
        std::weak_ptr<Done> weakCompletion = completion;
        std::weak_ptr<UIDialog> weak = Weak();
        *completion = once([count, weak, weakCompletion, i] {
            if (auto d = weak.lock(); d && d->__records && i < d->__records->size()) {
                auto& list = (*d->__records)[i].onComplete;
                // Matched by identity, since overlapping shows can each have a completion waiting
                // on the same record.
                for (auto it = list.begin(); it != list.end(); ++it)
                    if (*it == weakCompletion.lock()) {
                        list.erase(it);
                        break;
                    }
            }
            // Counted outside the dialog check, so the continuation still runs and closes the mask
            // request when the dialog died during the load.
            if (++count->done == count->needed && count->then) count->then();
        });
        (*__records)[i].onComplete.push_back(completion);
        // The load may complete before it returns. Its completion is already in the record by
        // then, so it can be found and removed.
        if (loads[i].second) loads[i].second(loads[i].first, [completion] { (*completion)(); });
    }
}

// ---------------------------------------------------------------- show and hide

// Runs a step's work; a failure closes the step's request before it goes on up,
// so an error never leaves the input blocked.
template <class F>
void UIDialog::Guarded(const std::string& request, F&& work) {
    try {
        work();
    } catch (...) {
        AlertManager::HideLoading(request);
        throw;
    }
}

void UIDialog::Show() {
    std::string request = AlertManager::ShowLoading();
    Guarded(request, [&] {
        if (gameObject) gameObject->set_active(true);
        auto timer = std::make_shared<ZRTimeStatistic>("UIDialog");
        std::weak_ptr<UIDialog> weak = Weak();
        // The load request is closed before the dialog is checked, and ShowProper then opens a
        // request of its own for the animation.
        LoadResources(once([weak, request, timer] {
            AlertManager::HideLoading(request);
            timer->EndsWithPrint("loadRes");
            auto d = weak.lock();
            if (d && !IsNone(d)) d->ShowProper();
        }));
    });
}

void UIDialog::ShowProper() {
    std::string request = AlertManager::ShowLoading();
    Guarded(request, [&] {
        if (!__inited) {
            // The flag is set after Init returns, so an OnInit that throws is run again on the
            // next show.
            Init();
            __inited = true;
        }
        // Needed on every show, because Hide deactivates the content as well as the dialog's
        // object.
        content().set_active(true);
        if (gameObject) gameObject->transform().set_as_last_sibling();
        std::weak_ptr<UIDialog> weak = Weak();
        DoViewShonAnimation(once([weak, request] {
            AlertManager::HideLoading(request);
            auto d = weak.lock();
            if (!d || IsNone(d)) return;
            // Listeners already see shown() as true. They run before OnShown, whereas Hide calls
            // its virtual hook first and its listeners second.
            d->_shown = true;
            d->onShown.Call();
            d->onShown.Clear();
            d->OnShown();
        }));
    });
}

void UIDialog::Hide() {
    std::string request = AlertManager::ShowLoading();
    std::weak_ptr<UIDialog> weak = Weak();
    Guarded(request, [&] {
        DoViewHideAnimation(once([weak, request] {
            auto d = weak.lock();
            if (!d || IsNone(d)) {
                AlertManager::HideLoading(request);
                return;
            }
            // The animation may call back long after the outer guard has returned, so this work
            // needs its own guard to close the request on an error.
            Guarded(request, [&] {
                if (d->gameObject) d->gameObject->set_active(false);
                d->_shown = false;
                d->content().set_active(false);
                d->OnHide();
                d->onHide.Call();
            });
            AlertManager::HideLoading(request);
            // Reached only when the hide work succeeded; after an error the listeners stay
            // subscribed for the next hide.
            d->onHide.Clear();
        }));
    });
}
