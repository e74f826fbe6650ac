#pragma once
// Typed configuration rows and the two containers that hold them.
//
// A row class `config_t_<table>` derives from ConfigRow<Self>, declares
// `static constexpr const char* TABLE`, and builds itself from a row map in its
// constructor with the cell readers below: no defaults, the first missing column
// or malformed number ends the construction with an error to the caller. A class
// without TABLE has no factories: it is built only from rows a caller queried.
//
//   ConfigHashContainer<T>: rows addressed by the text of a key column, built on
//     first lookup through the database's table cache; only grows.
//   ConfigArrayContainer<T>: every row of the table, read at once in query order.
//
// Rows and the arrays handed out are shared and immutable.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/ZRSqlite.h"
#include "engine/error.h"
#include "framework/ZRCollections.h"

// Builds a row object from a row map.
template <class T>
using CreateInfoHandler = std::function<std::shared_ptr<const T>(const ZRSqliteRow&)>;
// Gives a row object's key text.
template <class T>
using ConfigHandler = std::function<std::string(const T&)>;

// The cell readers of every row class.
class ConfigRowBase {
protected:
    // The cell unchanged, blanks and empty text included.
    static std::string Text(const ZRSqliteRow& row, const std::string& column);
    // [white][sign]digits[white], within the signed 32-bit range.
    static int32_t Int(const ZRSqliteRow& row, const std::string& column);
    // A 32-bit float: sign, point, exponent and group separators in the integer
    // digits accepted; "." and "," whatever the device's locale.
    static float Float(const ZRSqliteRow& row, const std::string& column);
    // Pieces between ";", empty ones dropped, not trimmed.
    static std::vector<std::string> List(const ZRSqliteRow& row, const std::string& column);
};

template <class T>
class ConfigHashContainer;
template <class T>
class ConfigArrayContainer;

// A row class that names its table.
template <class T>
concept ConfigTableRow = requires {
    { T::TABLE } -> std::convertible_to<const char*>;
};

template <class T>
class ConfigRow : public ConfigRowBase {
public:
    // The one builder of the class, made once and reused by its containers.
    static const CreateInfoHandler<T>& Creator() {
        static const CreateInfoHandler<T> create = [](const ZRSqliteRow& row) { return std::make_shared<const T>(row); };
        return create;
    }
    // A new container over the class's table; nothing is shared between two.
    // The constraint names a parameter of its own so it is checked at the call,
    // once T is complete (clang checks a constraint on T itself too early).
    template <class Self = T>
        requires ConfigTableRow<Self>
    static std::shared_ptr<ConfigArrayContainer<T>> CreateContainer() {
        return std::make_shared<ConfigArrayContainer<T>>(T::TABLE, Creator());
    }
    template <class Self = T>
        requires ConfigTableRow<Self>
    static std::shared_ptr<ConfigHashContainer<T>> CreateContainer(std::string id, ConfigHandler<T> handler) {
        return std::make_shared<ConfigHashContainer<T>>(T::TABLE, std::move(id), Creator(), std::move(handler));
    }
};

template <class T>
class ConfigHashContainer {
public:
    using Ptr = std::shared_ptr<const T>;
    using Array = std::vector<Ptr>;

    // Reads nothing yet.
    ConfigHashContainer(std::string table, std::string id, CreateInfoHandler<T> create, ConfigHandler<T> handler)
        : table(std::move(table)), id(std::move(id)), create(std::move(create)), handler(std::move(handler)) {}

    // Rows built so far, not rows in the table.
    int Count() const { return cache.Count(); }

    // Builds every row of the table from a fresh query; a key met twice is an
    // error, and the rows before it stay cached.
    void LoadAll() {
        for (const auto& row : ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql(table))) {
            Ptr t = create(*row);
            cache.Add(handler(*t), t);
        }
    }

    // The row whose key column holds exactly `key`, or null. A miss is not
    // remembered.
    Ptr Get(const std::string& key) {
        if (const Ptr* hit = cache.Find(key)) return *hit;
        ZRSqliteRowPtr row = ZRSqlite::inst().CacheQueryOne(table, id, key);
        return row ? Add(*row) : nullptr;
    }

    // Every row: those cached so far first, in the order they came, then the
    // rest in table order; of several rows with one key the first cached wins.
    // Made once; later calls give the same array.
    std::shared_ptr<const Array> GetAll() {
        if (cacheList) return cacheList;
        for (const auto& row : *ZRSqlite::inst().CacheQuery(table)) {
            const std::string& key = (*row)[id];
            if (!cache.ContainsKey(key)) cache.Add(key, create(*row));
        }
        cacheList = std::make_shared<const Array>(cache.Values());
        return cacheList;
    }

    // The first row of an arbitrary query as a row object, through the cache.
    Ptr SqlQuery(const std::string& sql) { return FromRow(ZRSqlite::inst().SqlQueryOne(sql)); }
    Ptr SqlQuery(const std::string& sql, const std::vector<ZRSqliteParam>& params) {
        return FromRow(ZRSqlite::inst().SqlQueryOne(sql, params));
    }

    const std::string& Table() const { return table; }

private:
    Ptr Add(const ZRSqliteRow& row) {
        Ptr t = create(row);
        cache.Set(handler(*t), t);
        return t;
    }
    Ptr FromRow(const ZRSqliteRowPtr& row) {
        if (!row) return nullptr;
        if (const Ptr* hit = cache.Find((*row)[id])) return *hit;
        return Add(*row);
    }

    ZRCollections::OrderedMap<std::string, Ptr> cache;
    std::string table;
    std::string id;
    CreateInfoHandler<T> create;
    ConfigHandler<T> handler;
    std::shared_ptr<const Array> cacheList;
};

template <class T>
class ConfigArrayContainer {
public:
    using Ptr = std::shared_ptr<const T>;

    // Reads the whole table at once, from a fresh query; the first bad row
    // fails the construction.
    ConfigArrayContainer(const std::string& table, const CreateInfoHandler<T>& create) {
        const ZRSqliteRows rows = ZRSqlite::inst().SqlQuery(ZRSqliteBase::SelectAllSql(table));
        array.reserve(rows.size());
        for (const auto& row : rows) array.push_back(create(*row));
    }

    int Length() const { return static_cast<int>(array.size()); }
    Ptr Get(int index) const {
        if (index < 0 || index >= Length()) throw eng::IndexOutOfRangeError("Index was outside the bounds of the array.");
        return array[static_cast<size_t>(index)];
    }
    // The first row, in array order, that passes `match`; null when none does.
    template <class Match>
    Ptr Find(Match&& match) const {
        for (const auto& t : array)
            if (match(*t)) return t;
        return nullptr;
    }
    template <class Match>
    std::vector<Ptr> FindAll(Match&& match) const {
        std::vector<Ptr> out;
        for (const auto& t : array)
            if (match(*t)) out.push_back(t);
        return out;
    }
    template <class Match>
    bool Exist(Match&& match) const {
        return Find(std::forward<Match>(match)) != nullptr;
    }

    const std::vector<Ptr>& Array() const { return array; }

private:
    std::vector<Ptr> array;
};
