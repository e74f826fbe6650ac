#pragma once
// Binds a scene object to a JavaScript module. When the component wakes up it
// loads the module `ModuleName` and calls its exported `init` with the
// component's script face, which may set the callbacks below and read the
// named arguments; the component then forwards its notifications to them.
//
// The script face is the whole API a module gets:
//   Get(name)     -> { name } of the named engine object; unknown names throw
//   JsStart, JsOnEnable, JsOnDisable, JsUpdate, JsOnDestroy
//                 read/write; a function, or null/undefined for none
// Once the component is destroyed the face refuses every use.
#include <map>
#include <string>
#include <vector>

#include "engine/js.h"
#include "engine/scene.h"

struct HotJsArg {
    std::string name;
    eng::Ref<eng::Object> value;
};

class HotJsBehaviour final : public eng::Behaviour {
public:
    HotJsBehaviour() : eng::Behaviour(kUpdate) {}
    // A copy carries the module name and the arguments, not the binding.
    HotJsBehaviour(const HotJsBehaviour& other);
    ENG_CLONEABLE(HotJsBehaviour)
    void remap(const CloneMap& map) override;

    // The module, as `require` takes it.
    std::string ModuleName;

    // Set by the module; undefined when absent.
    eng::js::Value JsStart;
    eng::js::Value JsOnEnable;
    eng::js::Value JsOnDisable;
    eng::js::Value JsUpdate;
    eng::js::Value JsOnDestroy;

    // The serialised arguments, in list order.
    std::vector<HotJsArg>& Args() { return _args; }

    // The argument of that name; KeyNotFoundException when there is none.
    eng::Object* Get(const std::string& name) const;

protected:
    void awake() override;
    void start() override;
    void on_enable() override;
    void on_disable() override;
    void update() override;
    void on_destroy() override;

private:
    eng::js::Value MakeFace(eng::js::Env& env);
    static void Run(const eng::js::Value& callback);

    std::vector<HotJsArg> _args;
    std::map<std::string, eng::Ref<eng::Object>> _dicArgs;
};
