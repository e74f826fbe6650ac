/*
 * Runs JavaScript modules and programs on Duktape and passes values between scripts and C++. Env
 * owns a Heap, which holds the Duktape context, the module cache and the table of C++ functions
 * that scripts can call. Primitive values are copied into a Value, while objects stay in the
 * engine's global stash under a number that the Value's Slot releases. Calls into scripts hold a
 * Heap::Entry, so a dispose requested meanwhile waits for the outermost call to end. Errors cross
 * in both directions: a script's throw becomes a JsError, and a C++ exception becomes a script
 * throw.
 */
#include "engine/js.h"

#include <duktape.h>

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/log.h"
#include "engine/text.h"

// Duktape reports errors with longjmp, which must never cross a C++ frame that
// owns something. So every engine call that can fail runs inside duk_safe_call
// from a lambda whose locals are plain values, C++ objects live only in frames
// the engine never unwinds, and C++ exceptions are caught before control goes
// back into the engine.

namespace eng::js {

namespace {
// Keys for the two properties that tie a script function to its C++ side. Being hidden symbols,
// they do not turn up when a script enumerates the function's properties.
constexpr const char* kHeapKey = DUK_HIDDEN_SYMBOL("zrHeap");
constexpr const char* kNativeKey = DUK_HIDDEN_SYMBOL("zrNative");

// Runs f inside duk_safe_call and tells whether it succeeded. The engine leaves exactly nrets
// values either way. On failure the first of them is the error, so nrets 0 discards it and nrets 1
// leaves it on top. f works on the caller's stack frame, so absolute indices stay valid inside it,
// but negative ones shift as f pushes.
template <class F>
bool protect(duk_context* ctx, duk_idx_t nargs, duk_idx_t nrets, F& f) {
    duk_safe_call_function thunk = [](duk_context* c, void* u) -> duk_ret_t { return (*static_cast<F*>(u))(c); };
    return duk_safe_call(ctx, thunk, &f, nargs, nrets) == DUK_EXEC_SUCCESS;
}

// Cuts the value stack back to its height at construction, on return and on exception alike.
// Anything wanted from the stack has to be taken before this goes out of scope.
struct StackRestore {
    explicit StackRestore(duk_context* c) : ctx(c), top(duk_get_top(c)) {}
    ~StackRestore() { duk_set_top(ctx, top); }
    duk_context* ctx;
    duk_idx_t top;
};

// Scripts build strings of UTF-16 units, which the engine hands out with each
// surrogate encoded on its own; C++ gets proper UTF-8 (a lone surrogate becomes
// U+FFFD).
std::string from_engine_text(const char* s, size_t n) {
    std::string_view t(s, n);
    auto byte = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
    std::u16string units;
    size_t run = 0;
    // Looks for three-byte sequences ED A0..BF 80..BF, which are single surrogates. U+1F600
    // arrives as ED A0 BD ED B8 80, which gives D83D and then DE00. The two units side by side let
    // to_u8 form one character.
    for (size_t i = 0; i + 2 < n;) {
        if (byte(i) == 0xED && byte(i + 1) >= 0xA0 && byte(i + 1) <= 0xBF && (byte(i + 2) & 0xC0) == 0x80) {
            units += text::to_u16(t.substr(run, i - run));
            units += static_cast<char16_t>(0xD000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F));
            i += 3;
            run = i;
        } else {
            ++i;
        }
    }
    // run moves only when a surrogate was found, so 0 means the text needs no conversion and its
    // bytes are returned as they are.
    if (run == 0) return std::string(t);
    units += text::to_u16(t.substr(run));
    return text::to_u8(units);
}

// Duktape does not expect its fatal handler to return, so the process ends here after logging.
void fatal(void*, const char* msg) {
    log::error(std::string("script engine failure: ") + (msg ? msg : ""));
    std::abort();
}

// Declared ahead because Heap::make_function needs their addresses, while their bodies need the
// complete Heap.
duk_ret_t native_call(duk_context* ctx);
duk_ret_t native_finalizer(duk_context* ctx);

// "a/b/c.js" gives "a/b", and "main.js" gives "", the root.
std::string dir_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
}  // namespace

namespace detail {

// C++'s claim on one stashed object. The heap pointer is weak, so a Value that outlives its Env
// does not keep the heap alive, and values in the heap's own module cache form no ownership cycle.
struct Slot {
    std::weak_ptr<Heap> heap;
    uint32_t id = 0;
    ~Slot();
};

// The state behind one Env. A null ctx means it has been destroyed, and everything that may run
// late checks for that first.
struct Heap {
    duk_context* ctx = nullptr;
    std::weak_ptr<Heap> self;
    std::shared_ptr<ModuleLoader> loader;
    uint32_t next_stash = 0;
    uint32_t next_native = 0;
    std::unordered_map<uint32_t, NativeFunction> natives;
    std::unordered_map<std::string, Value> modules;  // by module path
    int depth = 0;  // calls into scripts in progress
    bool dispose_pending = false;

    ~Heap() { destroy(); }

    // Keeps the heap while scripts run, and frees it after the outermost call
    // when a dispose came in the meantime.
    struct Entry {
        explicit Entry(std::shared_ptr<Heap> heap) : h(std::move(heap)) { ++h->depth; }
        ~Entry() {
            if (--h->depth == 0 && h->dispose_pending) h->destroy();
        }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        std::shared_ptr<Heap> h;
    };

    // Gives the live heap of an object value or throws. A heap with a pending dispose is refused
    // too, even though its scripts are still finishing.
    static std::shared_ptr<Heap> owner(const Value& v) {
        if (!v.is_object()) throw JsError("the value is not an object");
        auto h = v.slot_->heap.lock();
        if (!h || !h->ctx || h->dispose_pending) throw JsError("the script environment was disposed");
        return h;
    }

    // A stash number means something only in its own heap; elsewhere it could name a different
    // object. Primitives carry no slot and pass.
    void check_owned(const Value& v) const {
        if (v.is_object() && v.slot_->heap.lock().get() != this)
            throw JsError("the value belongs to another script environment");
    }

    // Inside protected code only.
    void push(const Value& v) {
        switch (v.type_) {
            case Type::Undefined: duk_push_undefined(ctx); break;
            case Type::Null: duk_push_null(ctx); break;
            case Type::Boolean: duk_push_boolean(ctx, v.bool_); break;
            case Type::Number: duk_push_number(ctx, v.number_); break;
            case Type::String: duk_push_lstring(ctx, v.string_.data(), v.string_.size()); break;
            case Type::Object:
            case Type::Function:
                // Stash, then object, then the stash removed from below it: the net effect is one
                // pushed value. The slot's owner is not checked here, so callers must have done
                // that.
                duk_push_global_stash(ctx);
                duk_get_prop_index(ctx, -1, v.slot_->id);
                duk_remove(ctx, -2);
                break;
        }
    }

    // The value at `idx`; objects are kept in the stash while C++ holds them.
    Value take(duk_idx_t idx) {
        // The index must be absolute before keep runs: once the stash has been pushed, -1 would
        // mean the stash and not the value.
        idx = duk_normalize_index(ctx, idx);
        switch (duk_get_type(ctx, idx)) {
            case DUK_TYPE_NONE:
            case DUK_TYPE_UNDEFINED: return Value();
            case DUK_TYPE_NULL: return Value(nullptr);
            case DUK_TYPE_BOOLEAN: return Value(duk_get_boolean(ctx, idx) != 0);
            case DUK_TYPE_NUMBER: return Value(static_cast<double>(duk_get_number(ctx, idx)));
            case DUK_TYPE_STRING: {
                duk_size_t n = 0;
                const char* s = duk_get_lstring(ctx, idx, &n);
                return Value(from_engine_text(s, n));
            }
            default: break;
        }
        // Every object taken gets a new number, even one already stashed, so two Values for the
        // same object can have different slots. Zero is skipped on wrap-around.
        if (++next_stash == 0) ++next_stash;
        uint32_t id = next_stash;
        auto keep = [&](duk_context* c) -> duk_ret_t {
            duk_push_global_stash(c);
            duk_dup(c, idx);
            duk_put_prop_index(c, -2, id);
            return 0;
        };
        if (!protect(ctx, 0, 0, keep)) throw JsError("the script engine is out of memory");
        Value v;
        v.type_ = duk_is_callable(ctx, idx) ? Type::Function : Type::Object;
        v.slot_ = std::make_shared<Slot>();
        v.slot_->heap = self;
        v.slot_->id = id;
        return v;
    }

    // Called from Slot's destructor, so a failure is ignored and not thrown. With no results
    // requested, the value stack is left as it was.
    void unstash(uint32_t id) {
        auto drop = [id](duk_context* c) -> duk_ret_t {
            duk_push_global_stash(c);
            duk_del_prop_index(c, -1, id);
            return 0;
        };
        protect(ctx, 0, 0, drop);
    }

    // "Type: message (file:line)" of the value at the top of the stack.
    std::string error_text() {
        // Kept as an absolute index because describe pushes above it. describe converts a copy to
        // text, so the thrown value itself stays in place for fail() to take.
        duk_idx_t err = duk_get_top_index(ctx);
        auto describe = [err](duk_context* c) -> duk_ret_t {
            duk_dup(c, err);
            duk_safe_to_string(c, -1);
            if (duk_is_object(c, err)) {
                duk_get_prop_string(c, err, "fileName");
                duk_get_prop_string(c, err, "lineNumber");
            } else {
                duk_push_undefined(c);
                duk_push_undefined(c);
            }
            return 3;
        };
        StackRestore keep(ctx);
        if (err < 0 || !protect(ctx, 0, 3, describe)) return "Error: unknown script error";
        // The results lie as message at -3, fileName at -2 and lineNumber at -1. The engine's
        // character pointers are copied into strings before keep drops those values. A fileName
        // that is not a string leaves out the whole "(file:line)" part.
        duk_size_t n = 0;
        const char* s = duk_get_lstring(ctx, -3, &n);
        std::string text = s ? from_engine_text(s, n) : "Error";
        if (duk_is_string(ctx, -2)) {
            const char* file = duk_get_lstring(ctx, -2, &n);
            text += " (" + from_engine_text(file, n);
            if (duk_is_number(ctx, -1)) text += ":" + std::to_string(static_cast<long long>(duk_get_number(ctx, -1)));
            text += ")";
        }
        return text;
    }

    // Raises what a script threw (at the top of the stack).
    [[noreturn]] void fail() {
        // error_text leaves the stack as it found it, so take(-1) still sees the thrown value. It
        // travels in the JsError so that run_native can hand the same object back to a script.
        std::string text = error_text();
        throw JsError(std::move(text), take(-1));
    }

    // Runs f protected; f leaves nothing behind.
    template <class F>
    void step(F&& f) {
        // One result is requested although success yields just undefined: on failure that place
        // holds the error that error_text reads. keep removes it in both cases.
        StackRestore keep(ctx);
        auto g = [&](duk_context* c) -> duk_ret_t {
            f(c);
            return 0;
        };
        if (!protect(ctx, 0, 1, g)) throw JsError(error_text());
    }

    // Compiles and pushes a function: a program (run it for its completion
    // value) or, with `as_module`, the body of a module function.
    void compile(std::string_view source, std::string_view file_name, bool as_module) {
        std::string wrapped;
        if (as_module) {
            // The module's own text as a function body, on the same first line
            // so that line numbers stay right.
            wrapped.reserve(source.size() + 48);
            wrapped += "function (exports, require, module) {";
            wrapped += source;
            // The closing brace goes on a line of its own, so a module ending in a // comment does
            // not swallow it.
            wrapped += "\n}";
            source = wrapped;
        }
        auto name = [&](duk_context* c) -> duk_ret_t {
            duk_push_lstring(c, file_name.data(), file_name.size());
            return 1;
        };
        // The file name is pushed first because the compile call takes it from the top of the
        // stack and leaves the function, or the error, in its place.
        if (!protect(ctx, 0, 1, name)) throw JsError(error_text());
        if (duk_pcompile_lstring_filename(ctx, as_module ? DUK_COMPILE_FUNCTION : 0, source.data(), source.size()) != 0)
            fail();
    }

    Value run_program(std::string_view text, std::string_view chunk_name) {
        // Entry must come before StackRestore. Destructors run in reverse, so the stack is reset
        // while the context still exists, and only then may Entry carry out a pending dispose.
        Entry entry(self.lock());
        StackRestore keep(ctx);
        compile(text, chunk_name, false);
        if (duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS) fail();
        return take(-1);
    }

    Value call(const Value& fn, std::span<const Value> args) {
        // The arguments are checked here but fn is not: Value::call has already resolved its
        // owner, and require passes a function it has just compiled.
        for (const Value& a : args) check_owned(a);
        Entry entry(self.lock());
        StackRestore keep(ctx);
        auto count = static_cast<duk_idx_t>(args.size());
        auto load = [&](duk_context* c) -> duk_ret_t {
            // Makes room for the function and all arguments. It may raise an engine error, so it
            // belongs inside the protected call.
            duk_require_stack(c, count + 1);
            push(fn);
            for (const Value& a : args) push(a);
            return count + 1;
        };
        if (!protect(ctx, 0, count + 1, load)) throw JsError(error_text());
        if (duk_pcall(ctx, count) != DUK_EXEC_SUCCESS) fail();
        return take(-1);
    }

    Value new_object() {
        StackRestore keep(ctx);
        auto make = [](duk_context* c) -> duk_ret_t {
            duk_push_object(c);
            return 1;
        };
        if (!protect(ctx, 0, 1, make)) throw JsError(error_text());
        return take(-1);
    }

    // Puts fn in the natives table and builds a script function that carries the heap pointer and
    // the table number. When the engine collects that function, native_finalizer removes the table
    // entry.
    Value make_function(NativeFunction fn) {
        if (++next_native == 0) ++next_native;
        uint32_t nid = next_native;
        natives[nid] = std::move(fn);
        StackRestore keep(ctx);
        Heap* me = this;
        auto make = [me, nid](duk_context* c) -> duk_ret_t {
            // DUK_VARARGS leaves the arguments as passed, so the stack height on entry to
            // run_native is the real argument count.
            duk_push_c_function(c, &native_call, DUK_VARARGS);
            duk_push_pointer(c, me);
            duk_put_prop_string(c, -2, kHeapKey);
            duk_push_uint(c, nid);
            duk_put_prop_string(c, -2, kNativeKey);
            duk_push_c_function(c, &native_finalizer, 2);
            duk_set_finalizer(c, -2);
            return 1;
        };
        if (!protect(ctx, 0, 1, make)) {
            natives.erase(nid);
            throw JsError(error_text());
        }
        return take(-1);
    }

    // Each module gets its own require, bound to its folder, so relative names resolve from the
    // module that uses them. Capturing this is enough, as the function is stored in this heap's
    // own table.
    Value make_require(std::string dir) {
        return make_function([this, dir = std::move(dir)](std::span<const Value> args) {
            if (args.empty() || args[0].type() != Type::String) throw JsError("require expects a module name");
            return require(dir, args[0].as_string());
        });
    }

    Value require(const std::string& referrer_dir, const std::string& name) {
        // A name that cannot be resolved gives no path and ends in the same "Cannot find module"
        // error as a file the loader does not have.
        std::optional<std::string> path = module_path(referrer_dir, name);
        if (path) {
            if (auto it = modules.find(*path); it != modules.end()) {
                Value cached = it->second;  // a getter may change the table
                // exports is read from the module object each time, because a module may replace
                // module.exports while it runs.
                return cached.get("exports");
            }
        }
        if (!path || !loader || !loader->exists(*path)) throw JsError("Cannot find module '" + name + "'");
        std::string debug_path;
        std::string source = loader->read(*path, debug_path);
        if (debug_path.empty()) debug_path = *path;

        Entry entry(self.lock());
        Value module = new_object();
        Value exports = new_object();
        module.set("exports", exports);
        modules[*path] = module;  // before running: a require cycle sees the partial exports
        try {
            Value body;
            {
                StackRestore keep(ctx);
                compile(source, debug_path, true);
                body = take(-1);
            }
            call(body, std::vector<Value>{exports, make_require(dir_of(*path)), module});
        } catch (...) {
            // A module that throws is forgotten, so the next require runs it again and does not
            // return half-filled exports. Modules it had loaded successfully stay cached.
            modules.erase(*path);
            throw;
        }
        return module.get("exports");
    }

    void destroy() {
        if (!ctx) return;
        duk_context* c = ctx;
        ctx = nullptr;  // from here on, dropped values leave the engine alone
        dispose_pending = false;
        modules.clear();
        // Destroying the engine heap runs the remaining finalizers, which look up natives, so that
        // table has to be cleared afterwards.
        duk_destroy_heap(c);
        natives.clear();
    }
};

// Does nothing once the heap is gone or its ctx is null. The second case is what lets destroy()
// clear the module cache without calling into the engine.
Slot::~Slot() {
    auto h = heap.lock();
    if (h && h->ctx) h->unstash(id);
}

}  // namespace detail

namespace {
using detail::Heap;

void push_error(duk_context* ctx, const std::string& message) {
    const char* text = message.c_str();
    auto make = [text](duk_context* c) -> duk_ret_t {
        // The message goes through "%s", so a percent sign in it is not read as a format.
        duk_push_error_object_raw(c, DUK_ERR_ERROR, nullptr, 0, "%s", text);
        return 1;
    };
    protect(ctx, 0, 1, make);  // when even that fails, its own error is on top: thrown all the same
}

// The C++ side of a native call: true with the result on top of the stack,
// false with the error to throw there.
bool run_native(duk_context* ctx) {
    // Reports failure by its return value and does not throw into the engine itself: strings,
    // values and the argument list here must be destroyed before native_call raises the error.
    Heap* heap = nullptr;
    duk_uint_t nid = 0;
    duk_idx_t nargs = duk_get_top(ctx);
    auto callee = [&heap, &nid](duk_context* c) -> duk_ret_t {
        duk_push_current_function(c);
        duk_get_prop_string(c, -1, kHeapKey);
        heap = static_cast<Heap*>(duk_get_pointer(c, -1));
        duk_get_prop_string(c, -2, kNativeKey);
        nid = duk_get_uint(c, -1);
        return 0;
    };
    if (!protect(ctx, 0, 0, callee) || !heap) {
        push_error(ctx, "the native function is not available");
        return false;
    }
    std::string failure;
    Value thrown;
    try {
        auto it = heap->natives.find(nid);
        if (it == heap->natives.end()) throw JsError("the native function was released");
        // A copy, because the call may lead to the script function being collected, which would
        // erase the table entry while its code is running.
        NativeFunction fn = it->second;
        std::vector<Value> args;
        args.reserve(static_cast<size_t>(nargs));
        for (duk_idx_t i = 0; i < nargs; ++i) args.push_back(heap->take(i));
        Value result = fn(args);
        heap->check_owned(result);
        auto give = [&](duk_context*) -> duk_ret_t {
            heap->push(result);
            return 1;
        };
        // One value is on top either way: the result, or the error from pushing it, which the
        // false return then causes to be thrown.
        return protect(ctx, 0, 1, give);
    } catch (const JsError& e) {
        failure = e.message();
        // Keeps the original thrown object so that a script's catch sees the same one. With
        // undefined, or an object whose environment is disposed, the message alone is used.
        if (e.value.alive() && !e.value.is_undefined()) thrown = e.value;
    } catch (...) {
        failure = current_exception_text();
    }
    if (!thrown.is_undefined()) {
        try {
            heap->check_owned(thrown);
            auto rethrow = [&](duk_context*) -> duk_ret_t {
                heap->push(thrown);
                return 1;
            };
            protect(ctx, 0, 1, rethrow);  // on failure its own error is on top
            return false;
        } catch (const JsError&) {
            // a value of another environment: its message is thrown instead
        }
    }
    push_error(ctx, failure);
    return false;
}

duk_ret_t native_call(duk_context* ctx) {
    if (run_native(ctx)) return 1;
    // duk_throw does not return and unwinds by longjmp. This frame holds no C++ object that would
    // need destroying.
    return duk_throw(ctx);
}

// Out of the table first: dropping the function's captures may release other
// functions, whose finalizers come back here.
void release_native(Heap& heap, duk_uint_t nid) {
    auto it = heap.natives.find(nid);
    if (it == heap.natives.end()) return;
    NativeFunction dead = std::move(it->second);
    heap.natives.erase(it);
}

duk_ret_t native_finalizer(duk_context* ctx) {
    // The engine passes the function being finalized as argument 0. This runs on garbage
    // collection and also from Heap::destroy; an id that is already gone is ignored by
    // release_native.
    duk_get_prop_string(ctx, 0, kHeapKey);
    auto* heap = static_cast<Heap*>(duk_get_pointer(ctx, -1));
    duk_get_prop_string(ctx, 0, kNativeKey);
    duk_uint_t nid = duk_get_uint(ctx, -1);
    if (heap) release_native(*heap, nid);
    return 0;
}
}  // namespace

// ------------------------------------------------------------------ module paths

std::optional<std::string> module_path(std::string_view referrer_dir, std::string_view name) {
    // Refusing backslashes leaves '/' as the one separator the loop below has to know.
    if (name.empty() || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> parts;
    auto add = [&parts](std::string_view text) {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('/', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view seg = text.substr(start, end - start);
            // From folder "a", "../../b" first removes "a" and then finds nothing left to remove,
            // so it is refused. Empty segments and "." are skipped, which makes "a//./b" the same
            // as "a/b".
            if (seg == "..") {
                if (parts.empty()) return false;  // above the root
                parts.pop_back();
            } else if (!seg.empty() && seg != ".") {
                parts.push_back(seg);
            }
            start = end + 1;
        }
        return true;
    };
    // Other names start at the root. From folder "a", "./x" becomes "a/x.js" but "x" becomes
    // "x.js".
    bool relative = name == "." || name == ".." || name.starts_with("./") || name.starts_with("../");
    if (relative && !add(referrer_dir)) return std::nullopt;
    if (!add(name) || parts.empty()) return std::nullopt;
    std::string path;
    for (std::string_view p : parts) {
        if (!path.empty()) path += '/';
        path += p;
    }
    // "x" and "x.js" end as the same path and so share one entry in the module cache, while
    // "x.json" becomes "x.json.js".
    if (!path.ends_with(".js")) path += ".js";
    return path;
}

// ------------------------------------------------------------------ Value

bool Value::as_bool() const {
    // The accessors convert nothing: a value of another type throws, even where a script would
    // coerce it.
    if (type_ != Type::Boolean) throw InvalidCastError("Specified cast is not valid.");
    return bool_;
}

double Value::as_number() const {
    if (type_ != Type::Number) throw InvalidCastError("Specified cast is not valid.");
    return number_;
}

const std::string& Value::as_string() const {
    if (type_ != Type::String) throw InvalidCastError("Specified cast is not valid.");
    return string_;
}

Value Value::get(std::string_view key) const {
    auto h = Heap::owner(*this);
    // Reading a property may run a getter, which is script code, so this counts as a call in
    // progress.
    Heap::Entry entry(h);
    StackRestore keep(h->ctx);
    auto read = [&](duk_context* c) -> duk_ret_t {
        h->push(*this);
        duk_push_lstring(c, key.data(), key.size());
        duk_get_prop(c, -2);
        return 1;
    };
    if (!protect(h->ctx, 0, 1, read)) throw JsError(h->error_text());
    return h->take(-1);
}

void Value::set(std::string_view key, const Value& value) const {
    auto h = Heap::owner(*this);
    h->check_owned(value);
    Heap::Entry entry(h);
    h->step([&](duk_context* c) {
        h->push(*this);
        duk_push_lstring(c, key.data(), key.size());
        h->push(value);
        // With object, key and value pushed in that order, the object is at -3. Storing may run a
        // script's setter.
        duk_put_prop(c, -3);
    });
}

Value Value::call(std::span<const Value> args) const {
    auto h = Heap::owner(*this);
    return h->call(*this, args);
}

// Equality as in the script's ===, so NaN differs from itself and strings compare by content.
bool Value::same(const Value& other) const {
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Undefined:
        case Type::Null: return true;
        case Type::Boolean: return bool_ == other.bool_;
        case Type::Number: return number_ == other.number_;
        case Type::String: return string_ == other.string_;
        default: break;
    }
    if (slot_ == other.slot_) return true;
    auto h = slot_->heap.lock();
    if (!h || !h->ctx || h.get() != other.slot_->heap.lock().get()) return false;
    StackRestore keep(h->ctx);
    // Different slots may still name one object, since each take() makes a new one. Only the
    // engine can tell, so both are pushed and compared there.
    auto load = [&](duk_context*) -> duk_ret_t {
        h->push(*this);
        h->push(other);
        return 2;
    };
    return protect(h->ctx, 0, 2, load) && duk_strict_equals(h->ctx, -1, -2);
}

// Primitives have no slot and do not depend on any heap, so they count as alive.
bool Value::alive() const {
    if (!slot_) return true;
    auto h = slot_->heap.lock();
    return h && h->ctx && !h->dispose_pending;
}

// ------------------------------------------------------------------ Env

Env::Env(std::shared_ptr<ModuleLoader> loader) : heap_(std::make_shared<detail::Heap>()) {
    // self and ctx must be set before the first function is made: take() copies self into each new
    // slot, and without it the value would have no owner.
    heap_->self = heap_;
    heap_->loader = std::move(loader);
    heap_->ctx = duk_create_heap(nullptr, nullptr, nullptr, nullptr, &fatal);
    if (!heap_->ctx) throw JsError("the script engine could not start");
    Value require = heap_->make_require("");
    heap_->step([&](duk_context* c) {
        duk_push_global_object(c);
        // The engine's own object reaches finalizers, the collector and the
        // call stack: nothing a module needs.
        duk_del_prop_string(c, -1, "Duktape");
        heap_->push(require);
        duk_put_prop_string(c, -2, "require");
    });
}

Env::~Env() { dispose(); }

namespace {
// The entry check for Env's operations. It refuses a heap that is waiting for its dispose as well
// as one already destroyed.
detail::Heap& live(const std::shared_ptr<detail::Heap>& h) {
    if (!h->ctx || h->dispose_pending) throw JsError("the script environment was disposed");
    return *h;
}
}  // namespace

void Env::eval(std::string_view text, std::string_view chunk_name) { live(heap_).run_program(text, chunk_name); }

Value Env::eval_value(std::string_view text, std::string_view chunk_name) {
    return live(heap_).run_program(text, chunk_name);
}

Value Env::require(std::string_view module_name) { return live(heap_).require("", std::string(module_name)); }

Value Env::new_object() { return live(heap_).new_object(); }

Value Env::function(NativeFunction fn) { return live(heap_).make_function(std::move(fn)); }

void Env::define_accessor(const Value& object, std::string_view key, NativeFunction getter, NativeFunction setter) {
    detail::Heap& h = live(heap_);
    if (!object.is_object()) throw JsError("the value is not an object");
    h.check_owned(object);
    // Both functions are made before the protected step, because make_function can throw a C++
    // exception, which must not pass through the engine.
    Value g = h.make_function(std::move(getter));
    Value s = h.make_function(std::move(setter));
    h.step([&](duk_context* c) {
        h.push(object);
        duk_push_lstring(c, key.data(), key.size());
        h.push(g);
        h.push(s);
        // duk_def_prop wants key, getter and setter above the object, which puts the object at -4.
        // The property shows up in enumeration, but scripts cannot delete or redefine it.
        duk_def_prop(c, -4,
                     DUK_DEFPROP_HAVE_GETTER | DUK_DEFPROP_HAVE_SETTER | DUK_DEFPROP_SET_ENUMERABLE |
                         DUK_DEFPROP_CLEAR_CONFIGURABLE);
    });
}

void Env::freeze(const Value& object) {
    detail::Heap& h = live(heap_);
    if (!object.is_object()) throw JsError("the value is not an object");
    h.check_owned(object);
    h.step([&](duk_context* c) {
        h.push(object);
        // This freezes the object's own properties only; objects it refers to can still be
        // changed.
        duk_freeze(c, -1);
    });
}

void Env::dispose() {
    if (!heap_->ctx) return;
    // A native function may dispose the Env that is running it. Freeing the engine then would
    // remove the stack under the running script, so the last Entry does it on its way out.
    if (heap_->depth > 0) heap_->dispose_pending = true;
    else heap_->destroy();
}

// True from the moment of the request, even while the running scripts still hold the memory.
bool Env::disposed() const { return !heap_->ctx || heap_->dispose_pending; }

}  // namespace eng::js
