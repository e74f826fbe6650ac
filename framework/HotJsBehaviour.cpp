#include "framework/HotJsBehaviour.h"

#include "engine/error.h"
#include "framework/PuertsManager.h"

using eng::js::Value;

HotJsBehaviour::HotJsBehaviour(const HotJsBehaviour& other)
    : eng::Behaviour(other), ModuleName(other.ModuleName), _args(other._args) {}

void HotJsBehaviour::remap(const CloneMap& map) {
    for (auto& a : _args) a.value = map.remap(a.value);
}

eng::Object* HotJsBehaviour::Get(const std::string& name) const {
    auto it = _dicArgs.find(name);
    if (it == _dicArgs.end())
        throw eng::KeyNotFoundError("The given key '" + name + "' was not present in the dictionary.");
    return it->second.get();
}

void HotJsBehaviour::awake() {
    _dicArgs.clear();
    for (const auto& a : _args) _dicArgs[a.name] = a.value;  // a later entry replaces an earlier one

    eng::js::Env& env = PuertsManager::inst().RequireEnv();
    // The name goes to require as a value: whatever it holds, it is never code.
    Value module = env.require(ModuleName);
    Value init = module.is_object() ? module.get("init") : Value();
    if (init.is_nullish()) return;  // no init: the component stays inert
    if (!init.is_function()) throw eng::InvalidCastError("init of the module '" + ModuleName + "' is not a function");
    init.call({MakeFace(env)});
}

Value HotJsBehaviour::MakeFace(eng::js::Env& env) {
    eng::Ref<HotJsBehaviour> self(this);
    Value face = env.new_object();

    // Handles of the arguments, made now: a module sees an engine object only
    // as its name, and a destroyed one as null.
    auto handles = std::make_shared<std::map<std::string, Value>>();
    for (const auto& [name, obj] : _dicArgs) {
        Value h = env.new_object();
        h.set("name", obj ? obj->name() : std::string());
        env.freeze(h);
        (*handles)[name] = h;
    }
    face.set("Get", env.function([self, handles](std::span<const Value> args) -> Value {
        if (args.empty() || args[0].type() != eng::js::Type::String) throw eng::js::JsError("Get expects a name");
        const std::string& name = args[0].as_string();
        if (!self->Get(name)) return nullptr;
        return handles->at(name);
    }));

    struct Slot {
        const char* key;
        Value HotJsBehaviour::*field;
    };
    for (Slot s : {Slot{"JsStart", &HotJsBehaviour::JsStart}, Slot{"JsOnEnable", &HotJsBehaviour::JsOnEnable},
                   Slot{"JsOnDisable", &HotJsBehaviour::JsOnDisable}, Slot{"JsUpdate", &HotJsBehaviour::JsUpdate},
                   Slot{"JsOnDestroy", &HotJsBehaviour::JsOnDestroy}}) {
        auto getter = [self, s](std::span<const Value>) -> Value { return (*self).*s.field; };
        auto setter = [self, s](std::span<const Value> args) -> Value {
            Value v = args.empty() ? Value() : args[0];
            if (!v.is_nullish() && !v.is_function())
                throw eng::js::JsError(std::string(s.key) + " must be a function, null or undefined");
            (*self).*s.field = v.is_nullish() ? Value() : v;
            return Value();
        };
        env.define_accessor(face, s.key, getter, setter);
    }
    env.freeze(face);
    return face;
}

void HotJsBehaviour::Run(const Value& callback) {
    // A callback of an environment that was disposed has nobody left to run it.
    if (callback.is_function() && callback.alive()) callback.call();
}

void HotJsBehaviour::start() { Run(JsStart); }
void HotJsBehaviour::on_enable() { Run(JsOnEnable); }
void HotJsBehaviour::on_disable() { Run(JsOnDisable); }
void HotJsBehaviour::update() { Run(JsUpdate); }

void HotJsBehaviour::on_destroy() {
    Value onDestroy = JsOnDestroy;
    auto clear = [this] {
        for (Value* v : {&JsStart, &JsOnEnable, &JsOnDisable, &JsUpdate, &JsOnDestroy}) *v = Value();
    };
    try {
        Run(onDestroy);
    } catch (...) {
        clear();
        throw;
    }
    clear();
}
