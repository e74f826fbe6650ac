/*
 * Gives each engine object a slot in one shared table, through which handles find their target.
 * Constructors call ObjectTable::add; an object leaves through remove, either early by kill_object
 * or in its destructor. Slots are reused, so a generation per slot tells an old handle from the
 * new occupant. The table does not own the objects, it only points at them.
 */
#include "engine/object.h"

#include <cxxabi.h>

#include <atomic>
#include <typeinfo>

namespace eng {

struct ObjectTable {
    using Slot = table_detail::Slot;
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used
    std::vector<uint32_t> free;
    size_t live = 0;

    void add(Object& o) {
        uint32_t s;
        if (!free.empty()) {
            s = free.back();
            free.pop_back();
        } else {
            s = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
            // Growing the vector may move its storage, so the pointer and count that resolve_slot
            // reads are published again; reusing a free slot moves nothing.
            table_detail::slots = slots.data();
            table_detail::slot_count = static_cast<uint32_t>(slots.size());
        }
        slots[s].obj = &o;
        o.slot_ = s;
        o.gen_ = slots[s].gen;
        ++live;
    }
    void remove(Object& o) {
        auto& slot = slots[o.slot_];
        if (slot.obj != &o) return;
        slot.obj = nullptr;
        // Handles with the old generation stop matching here, even after the slot is reused.
        // 0xFFFFFFFF wraps to 0 and becomes 1.
        if (++slot.gen == 0) slot.gen = 1;  // 0 means "never set" in handles
        free.push_back(o.slot_);
        --live;
        ++table_detail::removals;
    }
};

namespace {
ObjectTable& table() {
    static ObjectTable t;
    return t;
}
}  // namespace

Object::Object() : slot_(0), killed_(0), gen_(0) { table().add(*this); }
Object::Object(std::string name) : slot_(0), killed_(0), gen_(0) {
    set_name(std::move(name));
    table().add(*this);
}
Object::Object(const Object& other) : slot_(0), killed_(0), gen_(0) {
    if (other.name_) name_ = std::make_unique<std::string>(*other.name_);
    table().add(*this);
}

void Object::set_name(std::string name) {
    if (name.empty()) name_.reset();
    else if (name_) *name_ = std::move(name);
    else name_ = std::make_unique<std::string>(std::move(name));
}

const std::string& Object::no_name() noexcept {
    static const std::string empty;
    return empty;
}
Object::~Object() {
    // A killed object already gave up its slot, which may by now hold another.
    if (!killed_) table().remove(*this);
}

std::string Object::type_name() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return out;
}

void kill_object(Object& obj) {
    if (obj.killed_) return;
    table().remove(obj);
    obj.killed_ = true;
}

size_t live_object_count() noexcept { return table().live; }

}  // namespace eng
