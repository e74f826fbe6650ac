#pragma once
// The one rule by which a value the design passes as `object` (eng::rt::Any)
// becomes JSON, for request arguments that mix JSON with the client's own
// values: null, booleans, numbers, texts and JSON trees as they are; lists and
// arrays item by item; maps of objects (`ZRObjectJson::Map`) key by key in
// their order; a model that writes itself (a reflected `IZRJsonWriter`, or a
// boxed type whose owner registered its JSON form) by that form. Anything else
// has no JSON form: it is left out with a warning naming where it stood.
#include <functional>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/reflect.h"
#include "framework/ZRCollections.h"

class ZRObjectJson {
public:
    ZRObjectJson() = delete;

    using Map = ZRCollections::OrderedMap<std::string, eng::rt::Any>;
    using Form = std::function<eng::Json(const void* boxed)>;

    // The JSON of `value`; none (warned, with `where`) when it has no JSON form.
    static std::optional<eng::Json> From(const eng::rt::Any& value, const std::string& where);
    // A JSON map of the entries that have a JSON form, in order.
    static eng::Json From(const Map& map, const std::string& where = "");

    // The JSON form of the boxed type T, registered once by T's owner.
    template <class T>
    static void RegisterForm(std::function<eng::Json(const T&)> form) {
        SetForm(eng::rt::type_of<T>(), [form = std::move(form)](const void* p) { return form(*static_cast<const T*>(p)); });
    }

private:
    static void SetForm(const eng::rt::TypeInfo& type, Form form);
};

template <>
struct eng::rt::BoxedName<ZRObjectJson::Map> {
    static std::string full_name() { return "ZRObjectJson.Map"; }
};
