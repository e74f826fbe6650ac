#pragma once
// Base of every UI component: the four hooks (OnCreate, OnBind, OnUpdate,
// OnDispose), the one-shot onCreate and onDispose events and the per-frame
// onUpdate, the conventional "icon", "title" and "reddot" children, and the
// binding of a creator's argument list into fields marked with UIParamAttribute.
#include <functional>
#include <string>
#include <vector>

#include "engine/reflect.h"
#include "engine/ui/rect.h"
#include "framework/BattleEvent.h"
#include "framework/HotBehaviour.h"

class UIBase;

// How a marked field is seen from a derived class: private fields of a base
// are not bound on a derived component, protected ones are; public fields never.
enum class UIParamAccess { Private, Protected, Public };

// The per-class table of marked fields: argument index to a typed setter.
class UIParamAttribute {
public:
    struct Entry {
        int index = 0;
        UIParamAccess access = UIParamAccess::Private;
        std::string name;
        // Raises the cast error of the class registry when the value does not fit.
        std::function<void(UIBase&, const eng::rt::Any&)> set;
    };

    // Marks `field` of Self with `index`; called from Self's RegisterMembers.
    template <class Self, class F>
    static void Mark(int index, F Self::*field, std::string name, UIParamAccess access = UIParamAccess::Private) {
        Add(Self::StaticClass(), Entry{index, access, std::move(name), [field](UIBase& self, const eng::rt::Any& v) {
                                          static_cast<Self&>(self).*field = eng::rt::detail::from_any<F>(v);
                                      }});
    }
    // The fields declared by `type` itself, in marking order.
    static const std::vector<Entry>& Of(const eng::rt::TypeInfo& type);

private:
    static void Add(const eng::rt::TypeInfo& type, Entry entry);
};

class UIBase : public HotBehaviour {
    ZR_CLASS(UIBase, HotBehaviour, "UIBase")

public:
    using VoidEvent = BattleLogic::Event<>;
    using UpdateEvent = BattleLogic::Event<float>;

    // Run once after OnCreate, then dropped.
    VoidEvent onCreate;
    // Run every frame after OnUpdate, with the scaled frame time.
    UpdateEvent onUpdate;
    // Run once after OnDispose, then dropped.
    VoidEvent onDispose;

    void Update() override;

    // The component's layout rectangle, cached while it exists; null without one.
    eng::LayoutRect* rectTransform();

    // The "icon" child's image address (atlas/sprite), through the image
    // widget's hook; nothing without the child or the hook.
    void set_icon(const std::string& url);
    virtual void set_title(const std::string& title);
    virtual void set_reddot(bool shown);

    // Copies the argument list into the marked fields, then OnBind. A null list
    // is an assertion error; a value that does not fit its field stops the
    // binding with an error (fields bound before it keep their values) and
    // OnBind does not run.
    void Bind(const eng::rt::Args* objs);
    void Bind(const eng::rt::Args& objs) { Bind(&objs); }

    // Destroys the component's scene object at the end of the frame.
    virtual void Dispose();

    // OnCreate raised an error (the engine's wake guard logged it).
    bool CreateFailed() const { return _createFailed; }

    // Installed by the image widget: sets an image child's address.
    static void SetImageUrlHook(std::function<void(eng::SceneObject& image, const std::string& url)> hook);

protected:
    virtual void OnCreate() {}
    virtual void OnBind() {}
    virtual void OnUpdate(float deltaTime) { (void)deltaTime; }
    virtual void OnDispose() {}

    eng::SceneObject* FindChild(const std::string& name) const;

private:
    void Awake();
    void OnDestroy();

    eng::Ref<eng::LayoutRect> __rectTransform;
    bool _createFailed = false;
};
