/*
 * Builds the runtime descriptions of types, wraps values together with their type, and finds
 * classes and methods by name. Descriptors are never freed and are compared by address, so two
 * with the same name are still different types. An Any pairs stored data with such a descriptor,
 * and its accessors check one or the other before handing the data out. The Registry holds only
 * pointers to descriptors, in registration order and by full name, while method lookups walk a
 * descriptor's base chain.
 */
#include "engine/reflect.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/routine.h"

namespace eng::rt {

// -------------------------------------------------------------------- TypeInfo

bool TypeInfo::derives_from(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

bool TypeInfo::implements(const TypeInfo& iface) const {
    // A mark also counts through the marks it carries itself: if A lists B and B lists C, A
    // implements C.
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto* i : t->interfaces)
            if (i == &iface || i->implements(iface)) return true;
    return false;
}

bool TypeInfo::is_assignable_from(const TypeInfo& other) const {
    // Needed as a special case because base chains do not lead to object_type(); Int32, for one,
    // has no base.
    if (this == &object_type()) return true;
    return other.derives_from(*this) || other.implements(*this);
}

std::string TypeInfo::name() const {
    // Arrays are named from their element, since the cut at '[' below would drop their brackets.
    if (kind == Kind::Array && element) return element->name() + "[]";
    // Generic arguments ("List`1[System.Int32]") are not part of the name.
    std::string n = full_name.substr(0, full_name.find('['));
    size_t head = n.find('<');
    // Searching back from '<' ignores separators inside template arguments: "ui::Box<a::B>" gives
    // "Box<a::B>".
    size_t dot = n.find_last_of(".+:", head == std::string::npos ? std::string::npos : head);
    return dot == std::string::npos ? n : n.substr(dot + 1);
}

const StaticFieldInfo* TypeInfo::own_static_field(std::string_view name) const {
    for (auto& f : static_fields)
        if (f.name == name) return &f;
    return nullptr;
}

namespace {
// Descriptors live for the whole process; the arena keeps them reachable.
TypeInfo* make_type(std::string name, Kind kind) {
    static auto* arena = new std::vector<std::unique_ptr<TypeInfo>>();
    // Each descriptor is its own allocation, so its address stays valid when the vector grows.
    arena->push_back(std::make_unique<TypeInfo>());
    TypeInfo* t = arena->back().get();
    t->full_name = std::move(name);
    t->kind = kind;
    return t;
}
}  // namespace

const TypeInfo& object_type() {
    static TypeInfo* t = make_type("System.Object", Kind::Object);
    return *t;
}
const TypeInfo& void_type() {
    static TypeInfo* t = make_type("System.Void", Kind::Void);
    return *t;
}
const TypeInfo& routine_type() {
    static TypeInfo* t = make_type("System.Collections.IEnumerator", Kind::Routine);
    return *t;
}
// Shares its name with object_type() but is a separate descriptor, so the rule that accepts every
// type does not apply to it.
const TypeInfo& reflected_root() {
    static TypeInfo* t = make_type("System.Object", Kind::Class);
    return *t;
}

namespace detail {
const TypeInfo& builtin(Kind k) {
    // The tables are never freed, like the descriptors they point at (freeing
    // the table at exit would leave the descriptors unreachable).
    static auto& table = *[] {
        auto* m = new std::map<Kind, TypeInfo*>();
        (*m)[Kind::Bool] = make_type("System.Boolean", Kind::Bool);
        (*m)[Kind::Int16] = make_type("System.Int16", Kind::Int16);
        (*m)[Kind::Int32] = make_type("System.Int32", Kind::Int32);
        (*m)[Kind::UInt32] = make_type("System.UInt32", Kind::UInt32);
        (*m)[Kind::Int64] = make_type("System.Int64", Kind::Int64);
        (*m)[Kind::Float] = make_type("System.Single", Kind::Float);
        (*m)[Kind::Double] = make_type("System.Double", Kind::Double);
        (*m)[Kind::String] = make_type("System.String", Kind::String);
        (*m)[Kind::Vec2] = make_type("Vector2", Kind::Vec2);
        (*m)[Kind::Vec3] = make_type("Vector3", Kind::Vec3);
        (*m)[Kind::Color] = make_type("Color", Kind::Color);
        (*m)[Kind::Json] = make_type("Json", Kind::Json);
        return m;
    }();
    // Throws std::out_of_range for a kind without an entry above, such as Kind::List.
    return *table.at(k);
}

const TypeInfo& list_of(const TypeInfo& element) {
    // Keyed by the element's address, so repeated calls give the same descriptor and type checks
    // by address work for lists too.
    static auto& lists = *new std::map<const TypeInfo*, TypeInfo*>();
    auto& t = lists[&element];
    if (!t) {
        t = make_type("System.Collections.Generic.List`1[" + element.full_name + "]", Kind::List);
        t->element = &element;
    }
    return *t;
}

const TypeInfo& array_of(const TypeInfo& element) {
    static auto& arrays = *new std::map<const TypeInfo*, TypeInfo*>();
    auto& t = arrays[&element];
    if (!t) {
        t = make_type(element.full_name + "[]", Kind::Array);
        t->element = &element;
    }
    return *t;
}

// Makes a new descriptor on each call, so the caller must keep the result; boxed_type holds it in
// a static reference.
TypeInfo& new_boxed(std::string full_name) { return *make_type(std::move(full_name), Kind::Class); }

TypeInfo& new_enum(std::string full_name, std::vector<std::pair<std::string, int64_t>> members) {
    TypeInfo* t = make_type(std::move(full_name), Kind::Enum);
    t->enum_members = std::move(members);
    return *t;
}

TypeInfo& new_class(std::string_view full_name, const TypeInfo* base) {
    TypeInfo* t = make_type(std::string(full_name), Kind::Class);
    // The root is stored as no base, so base chains end at the topmost class below it.
    t->base = base == &reflected_root() ? nullptr : base;
    return *t;
}

void bad_cast(const Any& a, const TypeInfo& to) {
    // type() is also null for a destroyed engine object, which is therefore reported as "null".
    std::string from = a.type() ? a.type()->full_name : "null";
    throw InvalidCastError("Unable to cast object of type '" + from + "' to type '" + to.full_name + "'.");
}
}  // namespace detail

const TypeInfo& engine_type(const std::type_info& ti, std::function<bool(const Object&)> test, EngineRole role) {
    static auto& table = *new std::map<std::string, TypeInfo*>();
    int status = 0;
    char* d = abi::__cxa_demangle(ti.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && d ? d : ti.name();
    // The demangler allocates with malloc, so this must be free; a null pointer is fine.
    std::free(d);
    if (name.rfind("eng::", 0) == 0) name = name.substr(5);
    // Later calls that arrive at the same name get the first descriptor, and their test and role
    // are ignored.
    auto& t = table[name];
    if (!t) {
        t = make_type(name, Kind::EngineObject);
        t->is_engine_instance = std::move(test);
        t->engine_role = role;
    }
    return *t;
}

// -------------------------------------------------------------------- Any

Any::Any(bool v) : v_(v), type_(&type_of<bool>()) {}
Any::Any(int16_t v) : v_(v), type_(&type_of<int16_t>()) {}
Any::Any(int32_t v) : v_(v), type_(&type_of<int32_t>()) {}
Any::Any(uint32_t v) : v_(v), type_(&type_of<uint32_t>()) {}
Any::Any(int64_t v) : v_(v), type_(&type_of<int64_t>()) {}
Any::Any(float v) : v_(v), type_(&type_of<float>()) {}
Any::Any(double v) : v_(v), type_(&type_of<double>()) {}
Any::Any(std::string v) : v_(std::move(v)), type_(&type_of<std::string>()) {}
Any::Any(Vec2 v) : v_(v), type_(&type_of<Vec2>()) {}
Any::Any(Vec3 v) : v_(v), type_(&type_of<Vec3>()) {}
Any::Any(Color v) : v_(v), type_(&type_of<Color>()) {}
Any::Any(Json v) : v_(std::move(v)), type_(&type_of<Json>()) {}

Any Any::enumeration(const TypeInfo& type, int64_t value) {
    Any a;
    a.v_ = EnumValue{value};
    a.type_ = &type;
    return a;
}

Any Any::boxed(std::shared_ptr<void> ptr, const TypeInfo& type) {
    Any a;
    // Tests the pointer, not ownership: a shared_ptr that owns nothing but points at a record
    // still makes a value. A null pointer gives a null Any without a type.
    if (ptr) {
        a.v_ = Boxed{std::move(ptr)};
        a.type_ = &type;
    }
    return a;
}

Any Any::routine(std::shared_ptr<Routine> r) {
    Any a;
    if (r) {
        a.v_ = Boxed{std::static_pointer_cast<void>(r)};
        a.type_ = &routine_type();
    }
    return a;
}

Any Any::list(const TypeInfo& type, std::vector<Any> items) {
    Any a;
    // The items sit behind a shared_ptr, so copies of this Any share one vector.
    a.v_ = Boxed{std::make_shared<std::vector<Any>>(std::move(items))};
    a.type_ = &type;
    return a;
}

const std::vector<Any>* Any::items() const {
    // The box itself is untyped. Only the kind tells that it holds a vector of Any, so values of
    // these two kinds must be made by Any::list.
    if (!type_ || (type_->kind != Kind::List && type_->kind != Kind::Array)) return nullptr;
    auto* b = std::get_if<Boxed>(&v_);
    return b ? static_cast<const std::vector<Any>*>(b->ptr.get()) : nullptr;
}

bool Any::is_null() const {
    if (std::holds_alternative<std::monostate>(v_)) return true;
    // An engine object that has been destroyed is none.
    if (auto* r = std::get_if<Ref<Object>>(&v_)) return r->is_none();
    return false;
}

std::shared_ptr<Reflected> Any::object() const {
    // Only a null value gives null; a value of any other sort throws InvalidCastError below.
    if (is_null()) return nullptr;
    if (auto* p = std::get_if<std::shared_ptr<Reflected>>(&v_)) return *p;
    detail::bad_cast(*this, reflected_root());
}

Object* Any::engine_object() const {
    if (auto* p = std::get_if<Ref<Object>>(&v_)) return p->get();
    // Null values leave here, so type_ can be read for the message below.
    if (is_null()) return nullptr;
    throw InvalidCastError("Unable to cast object of type '" + type_->full_name + "' to an engine object.");
}

std::shared_ptr<Routine> Any::routine() const {
    if (is_null()) return nullptr;
    // Must come before the cast, which would turn the pointer of any box into a Routine without a
    // check.
    if (type_ != &routine_type()) detail::bad_cast(*this, routine_type());
    return std::static_pointer_cast<Routine>(std::get<Boxed>(v_).ptr);
}

std::shared_ptr<void> Any::boxed_ptr() const {
    if (is_null()) return nullptr;
    return get<Boxed>().ptr;
}

// -------------------------------------------------------------------- Registry

Registry& Registry::get() {
    static Registry r;
    return r;
}

const TypeInfo* Registry::find(std::string_view full_name) const {
    auto it = by_name_.find(std::string(full_name));
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find_derived(std::string_view name, const TypeInfo& base) const {
    // A full-name match that does not fit `base` is not final; the search by plain name still
    // follows.
    if (const TypeInfo* t = find(name); t && base.is_assignable_from(*t)) return t;
    // Without a dot, rfind gives npos, and adding 1 wraps to 0, so the whole name is kept.
    const std::string_view plain = name.substr(name.rfind('.') + 1);
    for (const TypeInfo* t : order_) {
        std::string_view own = t->full_name;
        own = own.substr(own.rfind('.') + 1);
        if (own == plain && base.is_assignable_from(*t)) return t;
    }
    return nullptr;
}

bool Registry::contains(const TypeInfo& t) const {
    auto it = by_name_.find(t.full_name);
    if (it != by_name_.end() && it->second == &t) return true;
    // A class whose name was already taken has no map entry of its own but is still in order_, so
    // the scan has to decide.
    return std::find(order_.begin(), order_.end(), &t) != order_.end();
}

void Registry::add(TypeInfo& t) {
    if (contains(t)) return;
    order_.push_back(&t);
    by_name_.emplace(t.full_name, &t);  // the first class of a name keeps it
}

void Registry::truncate(size_t count) {
    while (order_.size() > count) {
        const TypeInfo* t = order_.back();
        order_.pop_back();
        auto it = by_name_.find(t->full_name);
        // The name may belong to an earlier class that stays registered; its entry must survive.
        if (it != by_name_.end() && it->second == t) by_name_.erase(it);
    }
}

const MethodInfo* own_method(const TypeInfo& type, std::string_view name) {
    for (auto& m : type.methods)
        if (m.name == name) return &m;
    return nullptr;
}

const MethodInfo* find_method(const TypeInfo& type, std::string_view name, const std::vector<const TypeInfo*>* params,
                              bool is_static) {
    for (const TypeInfo* t = &type; t; t = t->base) {
        const MethodInfo* found = nullptr;
        for (auto& m : t->methods) {
            if (m.name != name || m.is_static != is_static) continue;
            if (params) {
                // Parameters compare by descriptor address. A nearer class that has the name with
                // other parameters does not end the search, so its bases are still tried.
                if (m.params == *params) return &m;
            } else {
                // Only two matches on the same class are ambiguous; a match on a nearer class
                // hides those of its bases.
                if (found) throw Exception("AmbiguousMatchException", "Ambiguous match found.");
                found = &m;
            }
        }
        if (found) return found;
    }
    return nullptr;
}

// Nearer classes come first, and parameter types are not compared: of two overloads with one
// parameter each, the first declared is returned and no ambiguity is raised.
const MethodInfo* find_method_by_count(const TypeInfo& type, std::string_view name, size_t count, bool is_static) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == name && m.is_static == is_static && m.params.size() == count) return &m;
    return nullptr;
}

}  // namespace eng::rt
