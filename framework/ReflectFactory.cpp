#include "framework/ReflectFactory.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/ZRCollections.h"
#include "framework/ZRHotAppDomain.h"

using eng::rt::TypeInfo;

const TypeInfo& IReflectData::StaticClass() {
    static TypeInfo* t = [] {
        auto* ti = new TypeInfo();  // descriptors live for the whole process
        ti->full_name = "IReflectData";
        ti->kind = eng::rt::Kind::Interface;
        ti->is_abstract = true;
        return ti;
    }();
    return *t;
}

namespace {

struct FactoryState {
    ZRCollections::OrderedMap<std::string, const TypeInfo*> cache;
    bool finished = false;
};

FactoryState& state() {
    static FactoryState* s = [] {
        auto* st = new FactoryState();
        eng::Engine::instance().on_reset([st] {
            st->cache.Clear();
            st->finished = false;
        });
        return st;
    }();
    return *s;
}

ZRHotAppDomainBase& domain() {
    ZRHotAppDomainBase* d = ZRHotAppDomain::inst();
    if (!d) throw eng::NullReferenceError("Object reference not set to an instance of an object");
    return *d;
}

bool creatable(const TypeInfo& t) { return !t.is_abstract && t.kind != eng::rt::Kind::Interface; }

}  // namespace

void ReflectFactory::Init() {
    if (state().finished) return;
    Init(domain().LoadedTypes());
}

void ReflectFactory::Init(const std::vector<const TypeInfo*>& types) {
    FactoryState& st = state();
    // A retried loading sequence runs Init again; a finished registration stays.
    if (st.finished) return;
    st.cache.Clear();
    const TypeInfo& mark = IReflectData::StaticClass();
    for (const TypeInfo* t : types) {
        if (!creatable(*t) || !t->implements(mark)) continue;
        const eng::rt::StaticFieldInfo* command = t->own_static_field("Command");
        if (!command || !command->is_public()) {
            eng::log::warning("no Command: " + t->full_name);
            continue;
        }
        eng::rt::Any value = command->get();
        if (value.is_null()) throw eng::ArgumentNullError("Value cannot be null.\nParameter name: key");
        const std::string& key = value.get<std::string>();
        if (!st.cache.TryAdd(key, t))
            throw eng::ArgumentError("An item with the same key has already been added. Key: " + key);
    }
    st.finished = true;
}

const TypeInfo& ReflectFactory::GetType(const std::string& command) {
    const TypeInfo* const* t = state().cache.Find(command);
    if (!t) throw eng::KeyNotFoundError("The given key '" + command + "' was not present in the dictionary.");
    return **t;
}

std::shared_ptr<IReflectData> ReflectFactory::Create(const std::string& command) {
    const TypeInfo& t = GetType(command);
    std::shared_ptr<eng::rt::Reflected> obj = domain().CreateInstance(t.full_name);
    if (!obj) return nullptr;
    auto data = std::dynamic_pointer_cast<IReflectData>(obj);
    if (!data)
        throw eng::InvalidCastError("Unable to cast object of type '" + obj->GetClass().full_name + "' to type 'IReflectData'.");
    return data;
}

std::vector<const TypeInfo*> ReflectFactory::GetSubClasses(const TypeInfo& baseType) {
    std::vector<const TypeInfo*> out;
    for (const auto& [key, t] : state().cache)
        if (creatable(*t) && baseType.is_assignable_from(*t)) out.push_back(t);
    return out;
}

std::vector<std::string> ReflectFactory::GetSubClassKeys(const TypeInfo& baseType, const PostProcess& process) {
    std::vector<std::string> out;
    for (const auto& [key, t] : state().cache) {
        if (!creatable(*t) || !baseType.is_assignable_from(*t)) continue;
        if (!process) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        if (process(key)) out.push_back(key);
    }
    return out;
}

void ReflectFactory::Clear() {
    FactoryState& st = state();
    st.cache.Clear();
    st.finished = false;
}

std::vector<std::string> ReflectFactory::Keys() { return state().cache.Keys(); }
