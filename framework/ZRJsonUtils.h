#pragma once
// Models that travel as JSON (map files, flow data, replies, stored states) fill
// themselves from a JSON map and give their JSON map; ZRJsonUtils applies that
// to whole collections and clones a model by writing and reading it back.
//
// Collections are vectors of models held by value or by shared_ptr (families
// of step kinds are held by pointer). Copying a model is its copy constructor.
#include <concepts>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/error.h"
#include "engine/json.h"
#include "framework/ZRJson.h"

class IZRJsonReader {
public:
    virtual ~IZRJsonReader() = default;
    // `reader` is a JSON map, or null when the source held no map.
    virtual void Read(const eng::Json& reader) = 0;
};

class IZRJsonWriter {
public:
    virtual ~IZRJsonWriter() = default;
    // A newly made JSON map of the model.
    virtual eng::Json Write() const = 0;
};

namespace zr_json_detail {
template <class Item>
struct ItemTraits {
    using Model = Item;
    static Item Make() { return Item(); }
    static Model& Get(Item& item) { return item; }
    static const Model& Get(const Item& item) { return item; }
};
template <class T>
struct ItemTraits<std::shared_ptr<T>> {
    using Model = T;
    static std::shared_ptr<T> Make() { return std::make_shared<T>(); }
    static T& Get(const std::shared_ptr<T>& item) {
        if (!item) throw eng::NullReferenceError("Object reference not set to an instance of an object");
        return *item;
    }
};
// A list, or null for an absent one; anything else is the caller's malformed value.
inline bool IsPresentList(const eng::Json& reader) {
    if (reader.is_null()) return false;
    if (!reader.is_array()) throw eng::InvalidCastError("Specified cast is not valid.");
    return true;
}
}  // namespace zr_json_detail

class ZRJsonUtils {
public:
    ZRJsonUtils() = delete;

    // Empties `collection`, then appends the text form of each element of the
    // list `reader` (null: none). A null element fails the call; items read
    // before it stay.
    static void Read(std::vector<std::string>& collection, const eng::Json& reader) {
        collection.clear();
        if (!zr_json_detail::IsPresentList(reader)) return;
        for (const eng::Json& e : reader) collection.push_back(ZRJson::ToText(e));
    }

    // Empties `collection`, then for each element makes a new model and reads it
    // from the element when that is a map (from null otherwise).
    template <class Item>
        requires std::derived_from<typename zr_json_detail::ItemTraits<Item>::Model, IZRJsonReader>
    static void Read(std::vector<Item>& collection, const eng::Json& reader) {
        using Traits = zr_json_detail::ItemTraits<Item>;
        collection.clear();
        if (!zr_json_detail::IsPresentList(reader)) return;
        static const eng::Json kAbsent;
        for (const eng::Json& e : reader) {
            Item item = Traits::Make();
            Traits::Get(item).Read(e.is_object() ? e : kAbsent);
            collection.push_back(std::move(item));
        }
    }

    // A JSON list of the texts, in order.
    static eng::Json Write(const std::vector<std::string>& collection) {
        eng::Json out = eng::Json::array();
        for (const std::string& s : collection) out.push_back(s);
        return out;
    }

    // A JSON list of each model's Write(), in order; a null model fails the call.
    template <class Item>
        requires std::derived_from<typename zr_json_detail::ItemTraits<Item>::Model, IZRJsonWriter>
    static eng::Json Write(const std::vector<Item>& collection) {
        eng::Json out = eng::Json::array();
        for (const Item& item : collection) out.push_back(zr_json_detail::ItemTraits<Item>::Get(item).Write());
        return out;
    }

    // A new model read back from `t.Write()` (from null when that is no map).
    template <class T>
        requires std::derived_from<T, IZRJsonReader> && std::derived_from<T, IZRJsonWriter>
    static T Clone(const T& t) {
        T copy;
        ReadWritten(copy, t);
        return copy;
    }
    template <class T>
        requires std::derived_from<T, IZRJsonReader> && std::derived_from<T, IZRJsonWriter>
    static std::shared_ptr<T> Clone(const std::shared_ptr<T>& t) {
        const T& source = zr_json_detail::ItemTraits<std::shared_ptr<T>>::Get(t);
        auto copy = std::make_shared<T>();
        ReadWritten(*copy, source);
        return copy;
    }

private:
    template <class T>
    static void ReadWritten(T& target, const T& source) {
        eng::Json written = source.Write();
        target.Read(written.is_object() ? written : eng::Json());
    }
};
