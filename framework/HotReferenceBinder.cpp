#include "framework/HotReferenceBinder.h"

#include <limits>
#include <string_view>
#include <vector>

#include "engine/csnum.h"
#include "framework/HotBehaviour.h"
#include "framework/HotBehaviourRef.h"
#include "framework/HotGameObjectExt.h"
#include "framework/HotHelper.h"

using eng::rt::Any;
using eng::rt::EngineRole;
using eng::rt::FieldInfo;
using eng::rt::Kind;
using eng::rt::TypeInfo;

namespace {

// Item indexes above this would make the binder build absurdly long arrays
// from one mistyped key; such a key fails like a negative index.
constexpr int32_t kMaxItemIndex = 1 << 20;

[[noreturn]] void raise(std::string text) { throw eng::Exception("Exception", std::move(text)); }

bool is_engine_type(const TypeInfo& t) {
    return t.kind == Kind::EngineObject && t.engine_role != EngineRole::Object && t.engine_role != EngineRole::None;
}
bool is_script_type(const TypeInfo& t) {
    return t.kind == Kind::Class && &t != &HotBehaviour::StaticClass() && t.derives_from(HotBehaviour::StaticClass());
}
bool is_collection(const TypeInfo& t) { return t.kind == Kind::List || t.kind == Kind::Array; }
bool is_value_type(const TypeInfo& t) {
    switch (t.kind) {
        case Kind::Bool:
        case Kind::Int16:
        case Kind::Int32:
        case Kind::UInt32:
        case Kind::Int64:
        case Kind::Float:
        case Kind::Double:
        case Kind::Vec2:
        case Kind::Vec3:
        case Kind::Color:
        case Kind::Enum: return true;
        default: return t.is_value_type;
    }
}

std::string engine_type_name(const eng::Object& o) {
    std::string n = o.type_name();
    return n.rfind("eng::", 0) == 0 ? n.substr(5) : n;
}

eng::SceneObject& require_scene_object(eng::Object& o) {
    auto* go = dynamic_cast<eng::SceneObject*>(&o);
    if (!go) throw eng::InvalidCastError("Unable to cast object of type '" + engine_type_name(o) + "' to type 'SceneObject'.");
    return *go;
}

Any component_of(const eng::SceneObject& go, const TypeInfo& type) {
    for (auto& c : go.components())
        if (!c->destroyed() && type.is_engine_instance && type.is_engine_instance(*c)) return Any(eng::Ref<eng::Object>(c.get()));
    return {};
}

template <class I>
I parse_narrow(std::string_view text, const char* type_text) {
    int64_t v = eng::cs::parse_int64(text);
    if (v < std::numeric_limits<I>::min() || v > std::numeric_limits<I>::max())
        throw eng::OverflowError(std::string("Value was either too large or too small for ") + type_text + ".");
    return static_cast<I>(v);
}

// A text-table value as `type`, tested in the order the design lists them.
Any convert_text(const std::string& text, const TypeInfo& type, const std::string& key, const std::string& scriptName) {
    switch (type.kind) {
        case Kind::Int32: return Any(eng::cs::parse_int32(text));
        case Kind::Bool: return Any(eng::cs::parse_bool(text));
        case Kind::Float: return Any(eng::cs::parse_float(text));
        case Kind::Int64: return Any(eng::cs::parse_int64(text));
        case Kind::Double: return Any(eng::cs::parse_double(text));
        case Kind::UInt32: return Any(parse_narrow<uint32_t>(text, "a UInt32"));
        case Kind::Int16: return Any(parse_narrow<int16_t>(text, "an Int16"));
        case Kind::Enum: return HotHelper::ParseEnum(type, text);
        case Kind::Vec3: return Any(HotHelper::ParseVector3(text));
        case Kind::Vec2: return Any(HotHelper::ParseVector2(text));
        case Kind::Color: return Any(HotHelper::ParseColor4(text));
        default: raise("unkown common type: " + type.name() + "（key:" + key + "，scriptName:" + scriptName + ")");
    }
}

// The field `key` as a public instance field of the class or a base.
const FieldInfo* public_field(const TypeInfo& cls, const std::string& key) {
    for (const TypeInfo* t = &cls; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == key && f.is_public()) return &f;
    return nullptr;
}

Any build_items(HotBehaviour& script, HotBehaviourRef& host, const std::string& key, const TypeInfo& type, bool& found) {
    const TypeInfo* element = nullptr;
    if (type.kind == Kind::Array) {
        element = type.element;
    } else {
        const FieldInfo* field = public_field(script.GetClass(), key);
        if (!field) raise("ERROR LIST FIELD: " + key);
        element = &HotHelper::GetElementByList(*field);
    }
    found = false;
    if (!element || is_collection(*element)) return {};  // nested collections are never bound

    const bool objects = is_engine_type(*element) || is_script_type(*element);
    const std::vector<std::string> keys = objects ? host.ReferencesObject().Keys() : host.ReferencesCommon().Keys();
    std::vector<Any> items;
    std::vector<bool> present;
    for (const std::string& k : keys) {
        size_t open = k.find('[');
        if (open == std::string::npos) continue;
        if (k.find('[', open + 1) != std::string::npos) raise("引用的数组KEY格式不正确：" + k);
        if (k.compare(0, open, key) != 0) continue;
        std::string_view rest = std::string_view(k).substr(open + 1);
        size_t close = rest.find(']');
        if (close == std::string_view::npos)
            throw eng::ArgumentOutOfRangeError("Length cannot be less than zero.\nParameter name: length");
        int32_t index = eng::cs::parse_int32(rest.substr(0, close));
        found = true;
        bool itemFound = false;
        Any value = HotReferenceBinder::GetRef(script, k, *element, itemFound);
        if (!itemFound) raise("没有找到数组子项：" + k + "， itemType：" + element->name());
        if (index < 0 || index >= kMaxItemIndex)
            throw eng::ArgumentOutOfRangeError(
                "Index was out of range. Must be non-negative and less than the size of the collection.\nParameter name: index");
        auto at = static_cast<size_t>(index);
        if (items.size() <= at) {
            items.resize(at + 1);
            present.resize(at + 1, false);
        }
        items[at] = std::move(value);
        present[at] = true;
    }
    if (!found) return {};
    // A gap among value items has nothing to hold; a default would pass for data.
    if (is_value_type(*element))
        for (size_t i = 0; i < present.size(); ++i)
            if (!present[i])
                raise("没有找到数组子项：" + key + "[" + std::to_string(i) + "]， itemType：" + element->name());
    return Any::list(type, std::move(items));
}

Any get_ref(HotBehaviour& script, HotBehaviourRef& host, const std::string& key, const TypeInfo& type, bool& found) {
    if (is_engine_type(type)) {
        eng::Object* obj = host.GetRefUnityObject(key, found);
        if (!obj) return {};
        switch (type.engine_role) {
            case EngineRole::Component: return component_of(require_scene_object(*obj), type);
            case EngineRole::SceneObject: require_scene_object(*obj); break;
            default: break;
        }
        return Any(eng::Ref<eng::Object>(obj));
    }
    if (is_script_type(type)) {
        eng::Object* obj = host.GetRefUnityObject(key, found);
        if (!obj) return {};
        return Any(HotGameObjectExt::GetHotComponent(require_scene_object(*obj), type));
    }
    if (type.kind == Kind::String) {
        std::string text = host.GetRefCommon(key, found);
        return found ? Any(std::move(text)) : Any();
    }
    if (is_value_type(type)) {
        std::string text = host.GetRefCommon(key, found);
        if (!found) return {};
        try {
            return convert_text(text, type, key, host.hotBehaviourName);
        } catch (const std::exception& e) {
            raise("error parse type: " + type.name() + "（key:" + key + "，value:" + text + "，scriptName:" +
                  host.hotBehaviourName + ")， Exception: " + eng::exception_text(e));
        }
    }
    if (is_collection(type)) return build_items(script, host, key, type, found);
    found = false;
    return {};
}

std::string value_type_name(const Any& value) {
    if (value.holds<eng::Ref<eng::Object>>())
        if (eng::Object* o = value.engine_object()) return engine_type_name(*o);
    return value.type() ? value.type()->full_name : "null";
}

}  // namespace

Any HotReferenceBinder::GetRef(HotBehaviour& script, const std::string& key, const TypeInfo& type, bool& isContainsKey) {
    isContainsKey = false;
    HotBehaviourRef* host = script.hotRef.get();
    if (!host) return {};  // no host, no tables
    try {
        return get_ref(script, *host, key, type, isContainsKey);
    } catch (const std::exception& e) {
        raise("反射赋值失败！脚本：" + host->hotBehaviourName + "，字段: " + key + ", 字段类型: " + type.full_name +
              ", 例外信息：" + eng::exception_text(e));
    }
}

void HotReferenceBinder::Bind(HotBehaviour& script) {
    if (script.hotRef.is_none()) return;
    const TypeInfo& cls = script.GetClass();
    if (&cls == &HotBehaviour::StaticClass()) return;
    for (const FieldInfo* field : HotHelper::GetPublicFields(cls, &HotBehaviour::StaticClass())) {
        if (!field->type || !field->set) continue;
        bool found = false;
        Any value = GetRef(script, field->name, *field->type, found);
        if (!found) continue;
        try {
            field->set(script, value);
        } catch (const eng::InvalidCastError&) {
            // The assignment itself failed (an asset of the wrong kind): the
            // platform's own error, not wrapped.
            throw eng::ArgumentError("Object of type '" + value_type_name(value) + "' cannot be converted to type '" +
                                     field->type->full_name + "'.");
        }
    }
}
