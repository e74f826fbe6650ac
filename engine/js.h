#pragma once
// The JavaScript host (Duktape underneath).
//
// An environment runs modules that its owner's loader reads; `require` is a
// native function that takes the module name as a value, so no name is ever
// pasted into source text. Scripts get the language's own built-ins, `require`
// and whatever objects their owner hands them: no file, network or process
// access, and no engine internals (the engine's own global object is removed).
//
// Values cross both ways as `Value`: primitives by copy, objects and functions
// as handles that keep the script object alive while C++ holds them. A handle
// outlives its environment safely: once the environment is disposed, using it
// raises JsError and dropping it does nothing.
//
// Errors: a script error, a syntax error or a missing module raises JsError out
// of the C++ call that ran the script; a C++ exception thrown by a native
// function becomes a script Error that the script may catch.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/error.h"

namespace eng::js {

// Where modules come from: a module path (below the loader's own root, "/"
// separated, ending in ".js") is asked for with `exists` first, then `read`.
class ModuleLoader {
public:
    virtual ~ModuleLoader() = default;
    virtual bool exists(const std::string& path) = 0;
    // The module's source text; `debug_path` may be set to the name error texts
    // show for it (the path itself when left empty).
    virtual std::string read(const std::string& path, std::string& debug_path) = 0;
};

// The module path `require(name)` asks the loader for, from a module in the
// folder `referrer_dir` ("" for the root). "./" and "../" names are relative to
// that folder, others to the root; ".js" is appended unless the name ends in it.
// None for an empty name, a name with a backslash or NUL, or one that leaves
// the root.
std::optional<std::string> module_path(std::string_view referrer_dir, std::string_view name);

namespace detail {
struct Heap;
struct Slot;
}  // namespace detail

enum class Type { Undefined, Null, Boolean, Number, String, Object, Function };

class Value {
public:
    Value() = default;  // undefined
    Value(std::nullptr_t) : type_(Type::Null) {}
    Value(bool b) : type_(Type::Boolean), bool_(b) {}
    Value(double n) : type_(Type::Number), number_(n) {}
    Value(int n) : Value(static_cast<double>(n)) {}
    Value(std::string s) : type_(Type::String), string_(std::move(s)) {}
    Value(const char* s) : Value(std::string(s)) {}

    Type type() const { return type_; }
    bool is_undefined() const { return type_ == Type::Undefined; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_nullish() const { return is_undefined() || is_null(); }
    bool is_function() const { return type_ == Type::Function; }
    bool is_object() const { return type_ == Type::Object || type_ == Type::Function; }

    // InvalidCastError for a value of another type.
    bool as_bool() const;
    double as_number() const;
    const std::string& as_string() const;

    // Property access and calls run script code (getters, the function itself),
    // so they may raise JsError; a value that is no object raises it too.
    Value get(std::string_view key) const;
    void set(std::string_view key, const Value& value) const;
    Value call(std::span<const Value> args = {}) const;
    Value call(std::initializer_list<Value> args) const { return call(std::span<const Value>(args.begin(), args.size())); }

    // The same object, or equal primitives (the script's strict equality).
    bool same(const Value& other) const;
    // False for an object whose environment was disposed; primitives always live.
    bool alive() const;

private:
    friend struct detail::Heap;
    Type type_ = Type::Undefined;
    bool bool_ = false;
    double number_ = 0;
    std::string string_;
    std::shared_ptr<detail::Slot> slot_;  // objects and functions
};

// A script error, or a failure of the environment itself. `value` is what the
// script threw (undefined for failures of the host); passing through a native
// function, it reaches the calling script unchanged.
struct JsError : Exception {
    explicit JsError(std::string message, Value thrown = {})
        : Exception("JsError", std::move(message)), value(std::move(thrown)) {}
    Value value;
};

// A C++ function scripts can call. Its arguments are the values the script
// passed (missing ones are not filled in); `this` is not seen.
using NativeFunction = std::function<Value(std::span<const Value> args)>;

class Env {
public:
    explicit Env(std::shared_ptr<ModuleLoader> loader);
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    // Runs a program text; `chunk_name` names it in error texts.
    void eval(std::string_view text, std::string_view chunk_name);
    // The same, giving the program's completion value.
    Value eval_value(std::string_view text, std::string_view chunk_name);
    // The exports of a module, loaded once per environment and path.
    Value require(std::string_view module_name);

    Value new_object();
    Value function(NativeFunction fn);
    // A property read and written through C++ (not configurable, enumerable).
    void define_accessor(const Value& object, std::string_view key, NativeFunction getter, NativeFunction setter);
    // No property of the object can be added, removed or reassigned afterwards.
    void freeze(const Value& object);

    // Frees the script engine; every value of this environment is dead from
    // then on. Called while a script runs (from a native function), the engine
    // is freed when the outermost call into it returns.
    void dispose();
    bool disposed() const;

private:
    std::shared_ptr<detail::Heap> heap_;
};

}  // namespace eng::js
