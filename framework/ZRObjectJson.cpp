/*
 * Converts loosely typed values to JSON by trying one kind after another, from null and plain
 * scalars to lists, maps, registered boxed types and self-writing models. The two From functions
 * call each other for nested data and extend the path in `where`, so a warning can name the exact
 * spot. An empty optional means left out, which differs from a JSON null.
 */
#include "framework/ZRObjectJson.h"

#include <map>

#include "engine/log.h"
#include "framework/ZRJsonUtils.h"

namespace {

// Process-wide like the class registry: owners register at start-up.
std::map<const eng::rt::TypeInfo*, ZRObjectJson::Form>& Forms() {
    static std::map<const eng::rt::TypeInfo*, ZRObjectJson::Form> forms;
    return forms;
}

}  // namespace

// Keyed by the address of the type's description; registering a type again replaces its earlier
// form.
void ZRObjectJson::SetForm(const eng::rt::TypeInfo& type, Form form) { Forms()[&type] = std::move(form); }

std::optional<eng::Json> ZRObjectJson::From(const eng::rt::Any& value, const std::string& where) {
    using eng::rt::Any;
    if (value.is_null()) return eng::Json(nullptr);
    const Any::Storage& v = value.storage();
    if (auto* b = std::get_if<bool>(&v)) return eng::Json(*b);
    if (auto* i = std::get_if<int16_t>(&v)) return eng::Json(*i);
    if (auto* i = std::get_if<int32_t>(&v)) return eng::Json(*i);
    if (auto* i = std::get_if<uint32_t>(&v)) return eng::Json(*i);
    if (auto* i = std::get_if<int64_t>(&v)) return eng::Json(*i);
    // Widening keeps the float's exact value, so 0.1f is later written as 0.10000000149011612.
    if (auto* f = std::get_if<float>(&v)) return eng::Json(static_cast<double>(*f));
    if (auto* d = std::get_if<double>(&v)) return eng::Json(*d);
    if (auto* s = std::get_if<std::string>(&v)) return eng::Json(*s);
    if (auto* j = std::get_if<eng::Json>(&v)) return *j;
    if (const std::vector<Any>* items = value.items()) {
        eng::Json list = eng::Json::array();
        // An item without a JSON form closes the gap: if the second of three fails, the list has
        // two items and the third moves to index 1. The warning still carries the source index, as
        // in "args[1]".
        for (size_t i = 0; i < items->size(); ++i)
            if (auto item = From((*items)[i], where + "[" + std::to_string(i) + "]")) list.push_back(std::move(*item));
        return list;
    }
    // Maps are tested before the registered forms, so a form registered for Map would not be used.
    if (value.type() == &eng::rt::type_of<Map>()) return From(*static_cast<const Map*>(value.boxed_ptr().get()), where);
    if (std::holds_alternative<Any::Boxed>(v)) {
        auto form = Forms().find(value.type());
        // A boxed type without a form, or with a null pointer, falls through to the warning.
        if (form != Forms().end() && value.boxed_ptr()) return form->second(value.boxed_ptr().get());
    }
    if (auto* obj = std::get_if<std::shared_ptr<eng::rt::Reflected>>(&v))
        if (auto* writer = dynamic_cast<const IZRJsonWriter*>(obj->get())) return writer->Write();
    eng::log::warning("no JSON form, left out: " + where + " (" + (value.type() ? value.type()->full_name : "?") + ")");
    return std::nullopt;
}

eng::Json ZRObjectJson::From(const Map& map, const std::string& where) {
    eng::Json out = eng::Json::object();
    for (const auto& [key, value] : map) {
        const std::string path = where.empty() ? key : where + "." + key;
        // A null value keeps its key with a JSON null; only a value without a form loses its key.
        if (auto json = From(value, path)) out[key] = std::move(*json);
    }
    return out;
}
