#pragma once
// Explicit class registry: what a managed runtime's reflection would give the
// client, built from registration blocks instead.
//
// A reflected class derives (directly or through its bases) from
// `eng::rt::Reflected` and names itself in its body:
//
//   class MainCityView : public UIView {
//       ZR_CLASS(MainCityView, UIView, "MainCityView")
//       ...
//   };
//
// and lists its by-name members in one block in its .cpp:
//
//   void MainCityView::RegisterMembers(eng::rt::ClassBuilder<MainCityView>& c) {
//       c.static_field("Command", &MainCityView::Command);
//       c.method("OnClickBuilding", &MainCityView::OnClickBuilding);
//       c.field("GO_root", &MainCityView::GO_root);
//   }
//
// `eng::rt::register_class<T>()` enters T (after its bases) into the ordered
// registry. Each area has one registration function calling it for its
// classes in a fixed order; static initialisation order plays no part.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/error.h"
#include "engine/json.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Routine;
class Component;
class SceneObject;
}

namespace eng::rt {

struct TypeInfo;
class Any;
using Args = std::vector<Any>;

const TypeInfo& reflected_root();

// Root of every reflected class.
class Reflected {
public:
    virtual ~Reflected() = default;
    virtual const TypeInfo& GetClass() const = 0;
    static const TypeInfo& StaticClass() { return reflected_root(); }
};

enum class Kind {
    Void, Object, Bool, Int16, Int32, UInt32, Int64, Float, Double, String, Vec2, Vec3, Color, Json,
    Enum, Class, Interface, EngineObject, List, Routine, Array
};

// What an engine object type is, for binding by reference: the root object
// type itself, a component type, the scene-object type, or another object type
// (assets).
enum class EngineRole : uint8_t { None, Object, Component, SceneObject, Other };

enum FieldFlags : uint8_t { Public = 1, NonPublic = 2, Serialized = 4 };

struct MethodInfo {
    std::string name;
    std::vector<const TypeInfo*> params;
    const TypeInfo* result = nullptr;
    bool is_static = false;
    const TypeInfo* declaring = nullptr;
    // Arguments are checked and converted by the caller's rules before this runs.
    std::function<Any(Reflected* self, const Args& args)> invoke;
};

// A numeric field's value range, as the editor's inspector offers it.
struct FieldRange {
    float min = 0;
    float max = 0;
};

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    uint8_t flags = Public;
    const TypeInfo* declaring = nullptr;
    // The inspector's caption ("" for none) and slider range; no effect at run time.
    std::string caption;
    std::optional<FieldRange> range;
    std::function<Any(const Reflected& self)> get;
    std::function<void(Reflected& self, const Any& value)> set;
    bool is_public() const { return flags & Public; }
    bool is_serialized() const { return flags & Serialized; }
};

struct StaticFieldInfo {
    std::string name;
    std::function<Any()> get;
    uint8_t flags = Public;
    bool is_public() const { return flags & Public; }
};

struct TypeInfo {
    std::string full_name;
    Kind kind = Kind::Class;
    const TypeInfo* base = nullptr;
    std::vector<const TypeInfo*> interfaces;  // marks the class implements
    bool is_abstract = false;
    const TypeInfo* element = nullptr;  // element type of a list or an array
    std::function<std::shared_ptr<Reflected>()> factory;  // empty: no constructor without arguments
    std::vector<MethodInfo> methods;      // declared by this class, in declaration order
    std::vector<FieldInfo> fields;        // instance fields declared here, in declaration order
    std::vector<StaticFieldInfo> static_fields;
    std::vector<std::pair<std::string, int64_t>> enum_members;
    // Which of the per-frame virtuals the class (or a base below the script
    // root) overrides; filled by the script layer's registration.
    uint32_t overrides = 0;
    bool registered = false;
    // Engine object types: whether an engine object is an instance.
    std::function<bool(const Object&)> is_engine_instance;
    EngineRole engine_role = EngineRole::None;
    // A value type of a higher layer that has no text conversion here.
    bool is_value_type = false;

    // The short name: the full name without its namespace ("Int32" for
    // "System.Int32", "TestImage" for "ui::TestImage", "List`1" for a list,
    // "Int32[]" for an array).
    std::string name() const;

    // The class itself, or derived from it, or implementing it.
    bool is_assignable_from(const TypeInfo& other) const;
    bool derives_from(const TypeInfo& other) const;  // other is this or a base
    bool implements(const TypeInfo& iface) const;
    const StaticFieldInfo* own_static_field(std::string_view name) const;
};

// -------------------------------------------------------------------- values

// A value of any kind, as the design's `object` parameters and results are.
class Any {
public:
    struct EnumValue {
        int64_t value;
    };
    struct Boxed {
        std::shared_ptr<void> ptr;
    };
    using Storage = std::variant<std::monostate, bool, int16_t, int32_t, uint32_t, int64_t, float, double, std::string,
                                 Vec2, Vec3, Color, Json, EnumValue, std::shared_ptr<Reflected>, Ref<Object>, Boxed>;

    Any() = default;
    Any(std::nullptr_t) {}
    Any(bool v);
    Any(int16_t v);
    Any(int32_t v);
    Any(uint32_t v);
    Any(int64_t v);
    Any(float v);
    Any(double v);
    Any(std::string v);
    Any(const char* v) : Any(v ? Any(std::string(v)) : Any()) {}
    Any(Vec2 v);
    Any(Vec3 v);
    Any(Color v);
    Any(Json v);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Reflected, T>>>
    Any(std::shared_ptr<T> obj) {
        if (obj) {
            type_ = &obj->GetClass();
            v_ = std::shared_ptr<Reflected>(std::move(obj));
        }
    }
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Any(Ref<T> obj);
    static Any enumeration(const TypeInfo& type, int64_t value);
    static Any boxed(std::shared_ptr<void> ptr, const TypeInfo& type);
    static Any routine(std::shared_ptr<Routine> r);
    // A list or array value of `type` (Kind::List or Kind::Array).
    static Any list(const TypeInfo& type, std::vector<Any> items);

    bool is_null() const;
    // The value's class; null for none.
    const TypeInfo* type() const { return is_null() ? nullptr : type_; }
    const Storage& storage() const { return v_; }

    template <class T>
    bool holds() const { return std::holds_alternative<T>(v_); }
    template <class T>
    const T& get() const {
        if (auto* p = std::get_if<T>(&v_)) return *p;
        throw InvalidCastError("Specified cast is not valid.");
    }
    std::shared_ptr<Reflected> object() const;
    Object* engine_object() const;
    std::shared_ptr<Routine> routine() const;
    std::shared_ptr<void> boxed_ptr() const;
    int64_t enum_value() const { return get<EnumValue>().value; }
    // The items of a list or array value; null for any other value.
    const std::vector<Any>* items() const;

private:
    Storage v_;
    const TypeInfo* type_ = nullptr;
};

// -------------------------------------------------------------------- types of C++ values

const TypeInfo& object_type();   // "System.Object": accepts anything
const TypeInfo& void_type();
const TypeInfo& routine_type();

template <class T>
const TypeInfo& type_of();

// The descriptor of an engine object type (scene objects, components, assets),
// named by its C++ class without the engine's namespace.
const TypeInfo& engine_type(const std::type_info& t, std::function<bool(const Object&)> test,
                            EngineRole role = EngineRole::Other);

template <class T>
struct EngineTypeName {
    static constexpr EngineRole role() {
        if constexpr (std::is_same_v<T, Object>) return EngineRole::Object;
        else if constexpr (std::is_same_v<T, SceneObject>) return EngineRole::SceneObject;
        else if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<T, Component>) return EngineRole::Component;
        else return EngineRole::Other;
    }
    static const TypeInfo& type() {
        static const TypeInfo& t = engine_type(
            typeid(T),
            [](const Object& o) {
                if constexpr (std::is_same_v<T, Object>) {
                    (void)o;
                    return true;  // every engine object is one
                } else {
                    return dynamic_cast<const T*>(&o) != nullptr;
                }
            },
            role());
        return t;
    }
};

// A fixed-length array of the design, as a field type. Binding builds arrays
// and growable lists (std::vector) by different rules, so the two stay apart.
template <class T>
class Array : public std::vector<T> {
public:
    using std::vector<T>::vector;
    Array() = default;
    Array(std::vector<T> v) : std::vector<T>(std::move(v)) {}
};

// A type of a higher layer that crosses by-name calls and fields as another
// type the registry knows (a non-owning handle as the owning pointer, ...).
// Specialise with `using As = ...; static As to(const T&); static T from(As);`.
template <class T>
struct Codec {};

// A plain record of another module that by-name calls pass by pointer (event
// data). Specialise with `static std::string full_name();`. The record is
// passed without ownership: it lives for the call.
template <class T>
struct BoxedName {};

namespace detail {
template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {
    using element = T;
};
template <class T>
struct is_ref : std::false_type {};
template <class T>
struct is_ref<Ref<T>> : std::true_type {
    using element = T;
};
template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {
    using element = T;
};
template <class T>
struct is_array : std::false_type {};
template <class T>
struct is_array<Array<T>> : std::true_type {
    using element = T;
};
template <class T>
concept has_codec = requires { typename Codec<T>::As; };
template <class T>
concept is_boxed = requires { BoxedName<T>::full_name(); };
const TypeInfo& builtin(Kind k);
const TypeInfo& list_of(const TypeInfo& element);
const TypeInfo& array_of(const TypeInfo& element);
TypeInfo& new_boxed(std::string full_name);
template <class E>
const TypeInfo& enum_type();
template <class T>
const TypeInfo& boxed_type() {
    static const TypeInfo& t = new_boxed(BoxedName<T>::full_name());
    return t;
}
}  // namespace detail

// The class descriptor of T's declared type, as by-name calls check it.
template <class T>
const TypeInfo& type_of() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, void>) return void_type();
    else if constexpr (std::is_same_v<U, Any>) return object_type();
    else if constexpr (std::is_same_v<U, bool>) return detail::builtin(Kind::Bool);
    else if constexpr (std::is_same_v<U, int16_t>) return detail::builtin(Kind::Int16);
    else if constexpr (std::is_same_v<U, int32_t>) return detail::builtin(Kind::Int32);
    else if constexpr (std::is_same_v<U, uint32_t>) return detail::builtin(Kind::UInt32);
    else if constexpr (std::is_same_v<U, int64_t>) return detail::builtin(Kind::Int64);
    else if constexpr (std::is_same_v<U, float>) return detail::builtin(Kind::Float);
    else if constexpr (std::is_same_v<U, double>) return detail::builtin(Kind::Double);
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        return detail::builtin(Kind::String);
    else if constexpr (std::is_same_v<U, Vec2>) return detail::builtin(Kind::Vec2);
    else if constexpr (std::is_same_v<U, Vec3>) return detail::builtin(Kind::Vec3);
    else if constexpr (std::is_same_v<U, Color>) return detail::builtin(Kind::Color);
    else if constexpr (std::is_same_v<U, Json>) return detail::builtin(Kind::Json);
    else if constexpr (std::is_same_v<U, Routine>) return routine_type();
    else if constexpr (detail::has_codec<U>) return type_of<typename Codec<U>::As>();
    else if constexpr (detail::is_boxed<U>) return detail::boxed_type<U>();
    else if constexpr (std::is_enum_v<U>) return detail::enum_type<U>();
    else if constexpr (detail::is_shared_ptr<U>::value) return type_of<typename detail::is_shared_ptr<U>::element>();
    else if constexpr (detail::is_ref<U>::value) return type_of<typename detail::is_ref<U>::element>();
    else if constexpr (detail::is_vector<U>::value) return detail::list_of(type_of<typename detail::is_vector<U>::element>());
    else if constexpr (detail::is_array<U>::value) return detail::array_of(type_of<typename detail::is_array<U>::element>());
    else if constexpr (std::is_pointer_v<U>) return type_of<std::remove_pointer_t<U>>();
    else if constexpr (std::is_base_of_v<Reflected, U>) return U::StaticClass();
    else if constexpr (std::is_base_of_v<Object, U>) return EngineTypeName<U>::type();
    else static_assert(sizeof(U) == 0, "type has no class descriptor");
}

// Names of an enumeration's members, for enum_type. Specialise per enum:
//   template <> struct eng::rt::EnumNames<HotUpdateType> { static constexpr ... };
template <class E>
struct EnumNames {
    static std::string full_name() { return typeid(E).name(); }
    static std::vector<std::pair<std::string, int64_t>> members() { return {}; }
};

namespace detail {
TypeInfo& new_enum(std::string full_name, std::vector<std::pair<std::string, int64_t>> members);
template <class E>
const TypeInfo& enum_type() {
    static const TypeInfo& t = new_enum(EnumNames<E>::full_name(), EnumNames<E>::members());
    return t;
}
}  // namespace detail

template <class T, class>
Any::Any(Ref<T> obj) {
    if (T* p = obj.get()) {
        type_ = &type_of<T>();
        v_ = Ref<Object>(static_cast<Object*>(p));
    }
}

// -------------------------------------------------------------------- conversions

namespace detail {
[[noreturn]] void bad_cast(const Any& a, const TypeInfo& to);

template <class T>
std::remove_cvref_t<T> from_any(const Any& a) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, Any>) {
        return a;
    } else if constexpr (detail::has_codec<U>) {
        return Codec<U>::from(from_any<typename Codec<U>::As>(a));
    } else if constexpr (detail::is_vector<U>::value || detail::is_array<U>::value) {
        using E = typename std::conditional_t<detail::is_vector<U>::value, detail::is_vector<U>, detail::is_array<U>>::element;
        U out;
        if (a.is_null()) return out;
        const std::vector<Any>* items = a.items();
        if (!items) bad_cast(a, type_of<U>());
        out.reserve(items->size());
        for (const Any& item : *items) out.push_back(from_any<E>(item));
        return out;
    } else if constexpr (detail::is_boxed<U>) {
        if (a.is_null()) throw NullReferenceError("Object reference not set to an instance of an object");
        if (a.type() != &type_of<U>()) bad_cast(a, type_of<U>());
        return *static_cast<const U*>(a.boxed_ptr().get());
    } else if constexpr (std::is_enum_v<U>) {
        if (a.is_null()) return U{};
        if (a.holds<Any::EnumValue>()) return static_cast<U>(a.enum_value());
        if (a.holds<int32_t>()) return static_cast<U>(a.get<int32_t>());
        bad_cast(a, type_of<U>());
    } else if constexpr (detail::is_shared_ptr<U>::value) {
        using E = typename detail::is_shared_ptr<U>::element;
        if (a.is_null()) return nullptr;
        if constexpr (std::is_base_of_v<Reflected, E>) {
            auto p = std::dynamic_pointer_cast<E>(a.object());
            if (!p) bad_cast(a, type_of<U>());
            return p;
        } else if constexpr (std::is_same_v<E, Routine>) {
            return a.routine();
        } else {
            // A box of another type must not be reinterpreted as E.
            if constexpr (detail::is_boxed<E>)
                if (a.type() != &type_of<E>()) bad_cast(a, type_of<U>());
            return std::static_pointer_cast<E>(a.boxed_ptr());
        }
    } else if constexpr (detail::is_ref<U>::value) {
        using E = typename detail::is_ref<U>::element;
        if (a.is_null()) return U{};
        auto* p = dynamic_cast<E*>(a.engine_object());
        if (!p) bad_cast(a, type_of<U>());
        return U(p);
    } else if constexpr (std::is_pointer_v<U>) {
        using E = std::remove_pointer_t<U>;
        if (a.is_null()) return nullptr;
        if constexpr (detail::is_boxed<std::remove_cv_t<E>>) {
            if (a.type() != &type_of<E>()) bad_cast(a, type_of<E>());
            return static_cast<E*>(a.boxed_ptr().get());
        } else if constexpr (std::is_base_of_v<Reflected, E>) {
            auto* p = dynamic_cast<E*>(a.object().get());
            if (!p) bad_cast(a, type_of<U>());
            return p;
        } else {
            auto* p = dynamic_cast<E*>(a.engine_object());
            if (!p) bad_cast(a, type_of<U>());
            return p;
        }
    } else if constexpr (std::is_same_v<U, std::string>) {
        if (a.is_null()) return {};
        return a.get<std::string>();
    } else if constexpr (std::is_same_v<U, Routine>) {
        static_assert(sizeof(U) == 0, "routines travel as shared_ptr<Routine>");
    } else {
        if (a.is_null()) return U{};  // a missing value argument takes its default
        return a.get<U>();
    }
}

template <class R>
Any to_any(R&& r) {
    using U = std::remove_cvref_t<R>;
    if constexpr (std::is_same_v<U, Any>) return std::forward<R>(r);
    else if constexpr (std::is_same_v<U, Routine>) return Any::routine(std::make_shared<Routine>(std::move(r)));
    else if constexpr (detail::has_codec<U>) return to_any(Codec<U>::to(r));
    else if constexpr (detail::is_vector<U>::value || detail::is_array<U>::value) {
        using E = typename std::conditional_t<detail::is_vector<U>::value, detail::is_vector<U>, detail::is_array<U>>::element;
        std::vector<Any> items;
        items.reserve(r.size());
        for (const auto& item : r) items.push_back(to_any(static_cast<const E&>(item)));
        return Any::list(type_of<U>(), std::move(items));
    } else if constexpr (std::is_pointer_v<U> && detail::is_boxed<std::remove_cv_t<std::remove_pointer_t<U>>>) {
        // Not owned: the record lives for the call that passes it.
        void* p = const_cast<void*>(static_cast<const void*>(r));
        return Any::boxed(std::shared_ptr<void>(std::shared_ptr<void>(), p), type_of<std::remove_pointer_t<U>>());
    }
    else if constexpr (std::is_enum_v<U>) return Any::enumeration(type_of<U>(), static_cast<int64_t>(r));
    else if constexpr (std::is_pointer_v<U> && std::is_base_of_v<Object, std::remove_pointer_t<U>>)
        return Any(Ref<std::remove_pointer_t<U>>(r));
    else if constexpr (std::is_same_v<U, std::string_view>) return Any(std::string(r));
    else return Any(std::forward<R>(r));
}

template <class... P, size_t... I, class F>
Any call_with(F&& f, const Args& args, std::index_sequence<I...>) {
    using R = std::invoke_result_t<F, P...>;
    if constexpr (std::is_void_v<R>) {
        f(from_any<P>(args[I])...);
        return Any();
    } else {
        return to_any(f(from_any<P>(args[I])...));
    }
}
}  // namespace detail

// -------------------------------------------------------------------- registry

class Registry {
public:
    static Registry& get();
    // Every registered class, in registration order.
    const std::vector<const TypeInfo*>& types() const { return order_; }
    const TypeInfo* find(std::string_view full_name) const;
    // A class that is `base` or derives from it, by its full name or else by
    // its plain name (the part after the last '.'; the first registered wins);
    // null when neither names such a class.
    const TypeInfo* find_derived(std::string_view name, const TypeInfo& base) const;
    bool contains(const TypeInfo& t) const;
    void add(TypeInfo& t);
    // Takes out every class registered after the first `count`; registering
    // one again puts it back as it was (a test leaves the registry as it found it).
    void truncate(size_t count);

private:
    std::vector<const TypeInfo*> order_;
    std::unordered_map<std::string, const TypeInfo*> by_name_;
};

// Operations by name, declared on `type` or its bases (the first class in the
// chain that has one wins). With `params` the parameter classes must match
// exactly; without, the one operation of that name (two on one class raise an
// ambiguity error).
const MethodInfo* find_method(const TypeInfo& type, std::string_view name, const std::vector<const TypeInfo*>* params,
                              bool is_static);
// The first operation in declaration order with the name and `count` parameters.
const MethodInfo* find_method_by_count(const TypeInfo& type, std::string_view name, size_t count, bool is_static);
// Declared by this very class (no bases).
const MethodInfo* own_method(const TypeInfo& type, std::string_view name);

// Fills a TypeInfo from a class's registration block.
template <class Self>
class ClassBuilder {
public:
    explicit ClassBuilder(TypeInfo& t) : t_(t) {}
    TypeInfo& info() { return t_; }

    template <class R, class C, class... P>
    ClassBuilder& method(std::string name, R (C::*m)(P...)) {
        return add_method<R, P...>(std::move(name), [m](Reflected* self, auto&&... a) -> R {
            return (static_cast<Self*>(self)->*m)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class C, class... P>
    ClassBuilder& method(std::string name, R (C::*m)(P...) const) {
        return add_method<R, P...>(std::move(name), [m](Reflected* self, auto&&... a) -> R {
            return (static_cast<const Self*>(self)->*m)(std::forward<decltype(a)>(a)...);
        });
    }
    template <class R, class... P>
    ClassBuilder& static_method(std::string name, R (*fn)(P...)) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.params = {&type_of<P>()...};
        mi.result = &type_of<R>();
        mi.is_static = true;
        mi.declaring = &t_;
        mi.invoke = [fn](Reflected*, const Args& args) -> Any {
            return detail::call_with<P...>(fn, args, std::index_sequence_for<P...>{});
        };
        t_.methods.push_back(std::move(mi));
        return *this;
    }
    template <class F>
    ClassBuilder& field(std::string name, F Self::*member, uint8_t flags = Public) {
        FieldInfo fi;
        fi.name = std::move(name);
        fi.type = &type_of<F>();
        fi.flags = flags;
        fi.declaring = &t_;
        fi.get = [member](const Reflected& self) -> Any {
            return detail::to_any(F(static_cast<const Self&>(self).*member));
        };
        fi.set = [member](Reflected& self, const Any& v) { static_cast<Self&>(self).*member = detail::from_any<F>(v); };
        t_.fields.push_back(std::move(fi));
        return *this;
    }
    // The same with the inspector's caption and, for a number, its range.
    template <class F>
    ClassBuilder& field(std::string name, F Self::*member, std::string caption,
                        std::optional<FieldRange> range = std::nullopt, uint8_t flags = Public) {
        field(std::move(name), member, flags);
        t_.fields.back().caption = std::move(caption);
        t_.fields.back().range = range;
        return *this;
    }
    // A field whose value is set by a custom setter (lists of engine handles,
    // script handles, ...).
    ClassBuilder& field(FieldInfo fi) {
        fi.declaring = &t_;
        t_.fields.push_back(std::move(fi));
        return *this;
    }
    template <class F>
    ClassBuilder& static_field(std::string name, F* value, uint8_t flags = Public) {
        t_.static_fields.push_back({std::move(name), [value] { return detail::to_any(F(*value)); }, flags});
        return *this;
    }
    template <class F>
    ClassBuilder& static_field(std::string name, const F* value, uint8_t flags = Public) {
        t_.static_fields.push_back({std::move(name), [value] { return detail::to_any(F(*value)); }, flags});
        return *this;
    }
    ClassBuilder& static_field(std::string name, const char* const* value, uint8_t flags = Public) {
        t_.static_fields.push_back({std::move(name), [value] { return Any(*value); }, flags});
        return *this;
    }
    ClassBuilder& implements(const TypeInfo& iface) {
        t_.interfaces.push_back(&iface);
        return *this;
    }
    // The mark of a C++ interface the class derives from.
    template <class I>
    ClassBuilder& implements() {
        static_assert(std::is_base_of_v<I, Self>, "the class must derive from the interface it is marked with");
        return implements(I::StaticClass());
    }

private:
    template <class R, class... P, class F>
    ClassBuilder& add_method(std::string name, F f) {
        MethodInfo mi;
        mi.name = std::move(name);
        mi.params = {&type_of<P>()...};
        mi.result = &type_of<R>();
        mi.is_static = false;
        mi.declaring = &t_;
        mi.invoke = [f](Reflected* self, const Args& args) -> Any {
            auto bound = [&](auto&&... a) -> R { return f(self, std::forward<decltype(a)>(a)...); };
            return detail::call_with<P...>(bound, args, std::index_sequence_for<P...>{});
        };
        t_.methods.push_back(std::move(mi));
        return *this;
    }
    TypeInfo& t_;
};

namespace detail {
TypeInfo& new_class(std::string_view full_name, const TypeInfo* base);
// Hooks the script layer installs to fill class-specific data at registration.
using RegisterHook = void (*)(TypeInfo&);

template <class T, class = void>
struct has_register_members : std::false_type {};
template <class T>
struct has_register_members<T, std::void_t<decltype(&T::RegisterMembers)>>
    : std::bool_constant<std::is_same_v<decltype(&T::RegisterMembers), void (*)(ClassBuilder<T>&)>> {};
}  // namespace detail

// Post-registration steps a layer adds for its classes (e.g. override flags).
template <class T>
struct RegistrationExtras {
    static void apply(TypeInfo&) {}
};

// Enters T into the registry once, its registered bases first.
template <class T>
void register_class() {
    if constexpr (!std::is_same_v<typename T::ZrSelf, T>) {
        // A class without a descriptor of its own (a template between two
        // reflected classes) stands for the class that has one.
        register_class<typename T::ZrSelf>();
        return;
    }
    TypeInfo& t = const_cast<TypeInfo&>(T::StaticClass());
    if (Registry::get().contains(t)) return;
    using Base = typename T::ZrBase;
    if constexpr (!std::is_same_v<Base, Reflected>) register_class<Base>();
    if (t.registered) {
        // Taken out by a truncation: its description is still complete.
        Registry::get().add(t);
        return;
    }
    t.registered = true;
    t.is_abstract = std::is_abstract_v<T>;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.factory = [] { return std::shared_ptr<Reflected>(std::make_shared<T>()); };
    if constexpr (detail::has_register_members<T>::value) {
        ClassBuilder<T> b(t);
        T::RegisterMembers(b);
    }
    RegistrationExtras<T>::apply(t);
    Registry::get().add(t);
}

}  // namespace eng::rt

#define ZR_DETAIL_CLASS_COMMON(Self, Base, FullName)                                                \
public:                                                                                            \
    using ZrBase = Base;                                                                           \
    using ZrSelf = Self;                                                                           \
    static const ::eng::rt::TypeInfo& StaticClass() {                                              \
        static ::eng::rt::TypeInfo& t = ::eng::rt::detail::new_class(FullName, &Base::StaticClass()); \
        return t;                                                                                  \
    }                                                                                              \
    const ::eng::rt::TypeInfo& GetClass() const override { return StaticClass(); }                 \
    friend struct ::eng::rt::RegistrationExtras<Self>;

// In a reflected class's body. `FullName` is the class's full dotted name; the
// class defines `static void RegisterMembers(eng::rt::ClassBuilder<Self>&)`.
#define ZR_CLASS(Self, Base, FullName)                      \
    ZR_DETAIL_CLASS_COMMON(Self, Base, FullName)            \
    friend class ::eng::rt::ClassBuilder<Self>;             \
    static void RegisterMembers(::eng::rt::ClassBuilder<Self>& c); \
                                                            \
private:

// Same, for a class whose by-name members are all inherited (or are hooks
// found by registration itself).
#define ZR_CLASS_NO_MEMBERS(Self, Base, FullName) \
    ZR_DETAIL_CLASS_COMMON(Self, Base, FullName)  \
                                                  \
private:
