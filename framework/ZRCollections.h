#pragma once
// The framework's small containers: a two-way map, a binary min-heap for path
// searches, two lazily stored fixed-length arrays and the text-keyed object
// tables that hosts keep with their scene objects.
//
// All of them are plain main-thread containers without locks.
#include <algorithm>
#include <climits>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/error.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/scene.h"

namespace ZRCollections {

// ---------------------------------------------------------------------------
// Traits

// Handles that can be none: raw pointers, shared pointers and engine handles.
template <class T>
struct handle_traits {
    static constexpr bool is_handle = false;
};
template <class U>
struct handle_traits<U*> {
    static constexpr bool is_handle = true;
    static U* get(U* p) noexcept { return p; }
};
template <class U>
struct handle_traits<std::shared_ptr<U>> {
    static constexpr bool is_handle = true;
    static U* get(const std::shared_ptr<U>& p) noexcept { return p.get(); }
};
template <class U, class D>
struct handle_traits<std::unique_ptr<U, D>> {
    static constexpr bool is_handle = true;
    static U* get(const std::unique_ptr<U, D>& p) noexcept { return p.get(); }
};
template <class U>
struct handle_traits<eng::Ref<U>> {
    static constexpr bool is_handle = true;
    // A handle to a destroyed object resolves to none.
    static U* get(const eng::Ref<U>& r) noexcept { return r.get(); }
};

// Whether x is "no value": a none handle or an empty optional. Plain values are
// never absent (an int 0 or an empty text is a real key).
template <class T>
bool is_absent(const T& x) noexcept {
    if constexpr (handle_traits<T>::is_handle) {
        return handle_traits<T>::get(x) == nullptr;
    } else {
        return false;
    }
}
template <class U>
bool is_absent(const std::optional<U>& x) noexcept {
    return !x.has_value();
}

namespace detail {

template <class U>
int compare_values(const U& a, const U& b) {
    if constexpr (requires {
                      { a.CompareTo(b) } -> std::convertible_to<int>;
                  }) {
        return static_cast<int>(a.CompareTo(b));
    } else {
        static_assert(requires { a < b; }, "items need CompareTo(const T&) or operator<");
        if (a < b) return -1;
        if (b < a) return 1;
        return 0;
    }
}

[[noreturn]] inline void throw_out_of_range(const char* parameter) {
    throw eng::ArgumentOutOfRangeError(std::string("Specified argument was out of the range of valid values.\nParameter name: ") +
                                       parameter);
}

[[noreturn]] inline void throw_modified() {
    throw eng::InvalidOperationError("Collection was modified; enumeration operation may not execute.");
}

}  // namespace detail

// How the heap orders its items and finds one again. Handles are ordered by
// their targets and found by identity; plain values by their own order and ==.
// Specialise for item types that need something else.
template <class T>
struct priority_traits {
    static int compare(const T& a, const T& b) {
        if constexpr (handle_traits<T>::is_handle) {
            auto* pa = handle_traits<T>::get(a);
            auto* pb = handle_traits<T>::get(b);
            if (!pa || !pb) throw eng::NullReferenceError("Object reference not set to an instance of an object");
            return detail::compare_values(*pa, *pb);
        } else {
            return detail::compare_values(a, b);
        }
    }
    static bool same(const T& a, const T& b) {
        if constexpr (handle_traits<T>::is_handle) {
            return handle_traits<T>::get(a) == handle_traits<T>::get(b);
        } else {
            static_assert(std::equality_comparable<T>, "plain items are found again with ==");
            return a == b;
        }
    }
};

// ---------------------------------------------------------------------------
// OrderedMap: a hash map that enumerates in insertion order. Replacing a value
// keeps its place; removing a key keeps the order of the rest.

template <class K, class V, class Hash = std::hash<K>, class Eq = std::equal_to<K>>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    explicit OrderedMap(int capacity) {
        if (capacity > 0) index_.reserve(static_cast<size_t>(capacity));
    }
    // The index points into our own list, so a copy rebuilds it.
    OrderedMap(const OrderedMap& other) : entries_(other.entries_) { reindex(); }
    OrderedMap(OrderedMap&& other) noexcept { swap(other); }
    OrderedMap& operator=(OrderedMap other) noexcept {
        const uint64_t version = version_;
        swap(other);
        version_ = version + 1;
        return *this;
    }
    void swap(OrderedMap& other) noexcept {
        entries_.swap(other.entries_);
        index_.swap(other.index_);
        std::swap(version_, other.version_);
    }

    int Count() const noexcept { return static_cast<int>(entries_.size()); }
    bool ContainsKey(const K& key) const { return index_.find(key) != index_.end(); }

    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &it->second->second;
    }
    bool TryGetValue(const K& key, V& value) const {
        const V* found = Find(key);
        if (!found) return false;
        value = *found;
        return true;
    }
    const V& Get(const K& key) const {
        const V* found = Find(key);
        if (!found) throw eng::KeyNotFoundError("The given key was not present in the dictionary.");
        return *found;
    }

    // Adds a new key; false, and nothing changes, when the key is already there.
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(entries_.end()));
        ++version_;
        return true;
    }
    void Add(const K& key, V value) {
        if (!TryAdd(key, std::move(value))) throw eng::ArgumentError("An item with the same key has already been added.");
    }
    // Adds or replaces.
    void Set(const K& key, V value) {
        if (V* found = Find(key)) {
            *found = std::move(value);
            ++version_;
        } else {
            TryAdd(key, std::move(value));
        }
    }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(it->second);
        index_.erase(it);
        ++version_;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
        ++version_;
    }

    std::vector<K> Keys() const {
        std::vector<K> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.first);
        return out;
    }
    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(entries_.size());
        for (const auto& e : entries_) out.push_back(e.second);
        return out;
    }

    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }

    // Bumped by every change; lets walks notice that they were pulled from under.
    uint64_t version() const noexcept { return version_; }

private:
    void reindex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, it);
    }

    std::list<value_type> entries_;
    std::unordered_map<K, typename std::list<value_type>::iterator, Hash, Eq> index_;
    uint64_t version_ = 0;
};

// The serialisable text-keyed dictionary that scene objects carry.
template <class V>
using SerializableDictionary = OrderedMap<std::string, V>;

}  // namespace ZRCollections

// ---------------------------------------------------------------------------
// DoubleMap: unique keys to unique values, both ways. Conflicting or absent
// arguments are ignored and lookups give defaults; it never reports.

template <class K, class V>
class DoubleMap {
public:
    DoubleMap() = default;
    explicit DoubleMap(int capacity) : kv_(capacity), vk_(capacity) {}

    void Add(const K& key, const V& value) {
        using ZRCollections::is_absent;
        if (is_absent(key) || is_absent(value)) return;
        if (kv_.ContainsKey(key) || vk_.ContainsKey(value)) return;
        kv_.TryAdd(key, value);
        vk_.TryAdd(value, key);
    }

    V GetValueByKey(const K& key) const {
        if (ZRCollections::is_absent(key)) return V{};
        const V* value = kv_.Find(key);
        return value ? *value : V{};
    }
    K GetKeyByValue(const V& value) const {
        if (ZRCollections::is_absent(value)) return K{};
        const K* key = vk_.Find(value);
        return key ? *key : K{};
    }

    void RemoveByKey(const K& key) {
        if (ZRCollections::is_absent(key)) return;
        const V* value = kv_.Find(key);
        if (!value) return;
        V copy = *value;
        kv_.Remove(key);
        vk_.Remove(copy);
    }
    void RemoveByValue(const V& value) {
        if (ZRCollections::is_absent(value)) return;
        const K* key = vk_.Find(value);
        if (!key) return;
        K copy = *key;
        vk_.Remove(value);
        kv_.Remove(copy);
    }

    void Clear() {
        kv_.Clear();
        vk_.Clear();
    }

    bool ContainsKey(const K& key) const { return !ZRCollections::is_absent(key) && kv_.ContainsKey(key); }
    bool ContainsValue(const V& value) const { return !ZRCollections::is_absent(value) && vk_.ContainsKey(value); }
    // Both are present on their own sides; they need not be each other's pair.
    bool Contains(const K& key, const V& value) const { return ContainsKey(key) && ContainsValue(value); }

    // Calls action(key, value) per pair in key order. The action gets copies, and
    // changing the map from inside it is refused once the call returns.
    void ForEach(const std::function<void(const K&, const V&)>& action) const {
        if (!action) return;
        const uint64_t version = kv_.version();
        for (auto it = kv_.begin(); it != kv_.end(); ++it) {
            K key = it->first;
            V value = it->second;
            action(key, value);
            if (kv_.version() != version) ZRCollections::detail::throw_modified();
        }
    }

    std::vector<K> Keys() const { return kv_.Keys(); }
    // Taken from the value side; both sides keep the same order.
    std::vector<V> Values() const { return vk_.Keys(); }

private:
    ZRCollections::OrderedMap<K, V> kv_;
    ZRCollections::OrderedMap<V, K> vk_;
};

namespace ZRCollections {

using ::DoubleMap;

// Traits that also keep each item's slot in the heap (set_position(item, i),
// -1 once it left; position(item)), so SortUp finds it without a scan. The
// heap's order is the same either way.
template <class Traits, class T>
concept tracks_positions = requires(const T& item, int i) {
    Traits::set_position(item, i);
    { Traits::position(item) } -> std::convertible_to<int>;
};

// ---------------------------------------------------------------------------
// ZRPriorityQueue: binary min-heap, root at 0, children of i at 2i+1 and 2i+2.
// Slots from count() on hold the absent value so that handles are released.

template <class T, class Traits = priority_traits<T>>
class ZRPriorityQueue {
public:
    ZRPriorityQueue() : ZRPriorityQueue(kMinCapacity) {}
    explicit ZRPriorityQueue(int capacity) : _capacity(std::max(kMinCapacity, capacity)), _queue(static_cast<size_t>(_capacity)) {}

    bool isEmpty() const noexcept { return _count == 0; }
    int count() const noexcept { return _count; }
    int capacity() const noexcept { return _capacity; }

    void Enqueue(T item) {
        if (_count == _capacity) {
            _capacity *= 2;
            _queue.resize(static_cast<size_t>(_capacity));
        }
        _queue[static_cast<size_t>(_count)] = std::move(item);
        ++_count;
        Placed(_count - 1);
        SiftUp(_count - 1);
    }

    // The smallest item, or the absent value when empty.
    T Dequeue() {
        if (_count == 0) return T{};
        T top = std::move(at(0));
        if constexpr (kTracks) Traits::set_position(top, -1);
        if (_count == 1) {
            at(0) = T{};
            _count = 0;
            return top;
        }
        at(0) = std::move(at(_count - 1));
        at(_count - 1) = T{};
        --_count;
        Placed(0);
        SiftDown(0);
        return top;
    }

    T Peek() const { return _count == 0 ? T{} : _queue[0]; }

    // For an item whose priority dropped (sifts up) or rose (sifts down) while
    // queued; the item is found by identity, not by its order.
    void SortUp(const T& item) {
        int i = IndexOf(item);
        if (i >= 0) SiftUp(i);
    }
    void SortDown(const T& item) {
        int i = IndexOf(item);
        if (i >= 0) SiftDown(i);
    }

    // Slots from count() on are already empty.
    void Clear() {
        for (int i = 0; i < _count; ++i) {
            if constexpr (kTracks) Traits::set_position(at(i), -1);
            at(i) = T{};
        }
        _count = 0;
    }

private:
    static constexpr int kMinCapacity = 4;
    static constexpr bool kTracks = tracks_positions<Traits, T>;

    void Placed(int i) {
        if constexpr (kTracks) Traits::set_position(at(i), i);
    }

    T& at(int i) { return _queue[static_cast<size_t>(i)]; }
    bool Below(int a, int b) const {
        return Traits::compare(_queue[static_cast<size_t>(a)], _queue[static_cast<size_t>(b)]) < 0;
    }
    void Swap(int a, int b) {
        using std::swap;
        swap(at(a), at(b));
        Placed(a);
        Placed(b);
    }

    int IndexOf(const T& item) const {
        if constexpr (kTracks) {
            const int i = Traits::position(item);
            return i >= 0 && i < _count && Traits::same(_queue[static_cast<size_t>(i)], item) ? i : -1;
        }
        for (int i = 0; i < _count; ++i)
            if (Traits::same(_queue[static_cast<size_t>(i)], item)) return i;
        return -1;
    }

    // An item equal to its parent stays below it.
    void SiftUp(int i) {
        while (i > 0) {
            int parent = (i - 1) / 2;
            if (!Below(i, parent)) return;
            Swap(i, parent);
            i = parent;
        }
    }

    // On a tie between the children the left one wins.
    void SiftDown(int i) {
        for (;;) {
            int left = 2 * i + 1;
            int right = left + 1;
            int candidate = -1;
            if (left < _count && Below(left, i)) candidate = left;
            if (right < _count && Below(right, i) && (candidate < 0 || Below(right, left))) candidate = right;
            if (candidate < 0) return;
            Swap(i, candidate);
            i = candidate;
        }
    }

    int _count = 0;
    int _capacity;
    std::vector<T> _queue;
};

// ---------------------------------------------------------------------------
// ZRSegmentedArray: fixed length, stored in equal segments made on first write.

namespace detail {
// Fixed-size chunks of elements, each made on its first write. Both lazy arrays
// keep their storage this way; they differ only in how an index maps to
// (chunk, offset).
template <class T>
class LazyChunks {
public:
    LazyChunks(size_t chunkCount, size_t chunkSize) : _chunks(chunkCount), _chunkSize(chunkSize) {}

    T Get(size_t chunk, size_t offset) const {
        const auto& c = _chunks[chunk];
        return c ? c[offset] : T{};
    }
    void Set(size_t chunk, size_t offset, T value) {
        auto& c = _chunks[chunk];
        if (!c) c = std::make_unique<T[]>(_chunkSize);
        c[offset] = std::move(value);
    }
    bool Present(size_t chunk) const { return static_cast<bool>(_chunks[chunk]); }
    void Clear() {
        for (auto& c : _chunks) c.reset();
    }

    // Present chunks in order, every slot of each. Each step looks at the
    // storage as it is at that moment.
    class const_iterator {
    public:
        using iterator_concept = std::input_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = const T&;
        using pointer = const T*;

        const_iterator() = default;

        reference operator*() const {
            const auto& c = _owner->_chunks[_chunk];
            if (!c) throw_modified();
            return c[_offset];
        }
        const_iterator& operator++() {
            ++_offset;
            Settle();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const const_iterator& it, std::default_sentinel_t) noexcept { return it.AtEnd(); }

    private:
        friend class LazyChunks;
        explicit const_iterator(const LazyChunks* owner) : _owner(owner) { Settle(); }
        bool AtEnd() const noexcept { return !_owner || _chunk >= _owner->_chunks.size(); }
        void Settle() {
            const auto& chunks = _owner->_chunks;
            while (_chunk < chunks.size() && (!chunks[_chunk] || _offset >= _owner->_chunkSize)) {
                ++_chunk;
                _offset = 0;
            }
        }
        const LazyChunks* _owner = nullptr;
        size_t _chunk = 0;
        size_t _offset = 0;
    };

    const_iterator begin() const { return const_iterator(this); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    std::vector<std::unique_ptr<T[]>> _chunks;
    size_t _chunkSize;
};
}  // namespace detail

template <class T>
class ZRSegmentedArray {
public:
    ZRSegmentedArray(int length, int segments) : _storage(0, 0) {
        if (length < 0) {
            eng::log::error("length can less than zero");
            length = 0;
        }
        if (segments < 0) {
            eng::log::error("segments can less than zero");
            segments = 1;
        }
        // No segment could hold anything; one segment is the usable reading.
        if (segments == 0) segments = 1;
        _length = length;
        _segmentCount = segments;
        _lengthPerSegment = static_cast<int>((static_cast<int64_t>(length) + segments - 1) / segments);
        _storage = detail::LazyChunks<T>(static_cast<size_t>(segments), static_cast<size_t>(_lengthPerSegment));
    }

    int length() const noexcept { return _length; }

    // The default of T where the segment was never written.
    T operator[](int index) const { return Get(index); }
    T Get(int index) const {
        Check(index);
        return _storage.Get(static_cast<size_t>(index / _lengthPerSegment), static_cast<size_t>(index % _lengthPerSegment));
    }
    void Set(int index, T value) {
        Check(index);
        _storage.Set(static_cast<size_t>(index / _lengthPerSegment), static_cast<size_t>(index % _lengthPerSegment),
                     std::move(value));
    }

    void Clear() { _storage.Clear(); }

    // Present segments in order, every slot of each (defaults and the last
    // segment's slots past length() included).
    using const_iterator = typename detail::LazyChunks<T>::const_iterator;
    const_iterator begin() const { return _storage.begin(); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    void Check(int index) const {
        if (index < 0 || index >= _length) detail::throw_out_of_range("index");
    }

    detail::LazyChunks<T> _storage;
    int _segmentCount = 1;
    int _lengthPerSegment = 0;
    int _length = 0;
};

template <class T>
class ZRTiledArray {
public:
    ZRTiledArray(int tileSize, int rowCount, int columnCount) : _storage(0, 0) {
        if (tileSize < 1) detail::throw_out_of_range("tileSize");
        if (rowCount < 1) detail::throw_out_of_range("rowCount");
        if (columnCount < 1) detail::throw_out_of_range("columnCount");
        const int64_t length = static_cast<int64_t>(tileSize) * tileSize * rowCount * columnCount;
        if (length > INT_MAX) throw eng::OverflowError("Array dimensions exceeded supported range.");
        _tileSize = tileSize;
        _rowCount = rowCount;
        _columnCount = columnCount;
        _rowElementCount = tileSize * columnCount;
        _length = static_cast<int>(length);
        // Tiles sit in row-major order of (tile row, tile column), each kept as
        // tileSize rows of tileSize elements, flat: walking the slots in order is
        // the tile order.
        _storage = detail::LazyChunks<T>(static_cast<size_t>(rowCount) * static_cast<size_t>(columnCount),
                                         static_cast<size_t>(tileSize) * static_cast<size_t>(tileSize));
    }

    int length() const noexcept { return _length; }

    // The default of T where the tile was never written.
    T operator[](int index) const { return Get(index); }
    T Get(int index) const {
        const Place p = Locate(index);
        return _storage.Get(p.tile, p.offset);
    }
    void Set(int index, T value) {
        const Place p = Locate(index);
        _storage.Set(p.tile, p.offset, std::move(value));
    }

    void Clear() { _storage.Clear(); }

    // Present tiles, tile rows then tile columns; inside a tile its rows in
    // order. Elements therefore come tile by tile, not in index order.
    using const_iterator = typename detail::LazyChunks<T>::const_iterator;
    const_iterator begin() const { return _storage.begin(); }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    struct Place {
        size_t tile;    // tileRow * columnCount + tileColumn
        size_t offset;  // row * tileSize + column inside the tile
    };

    Place Locate(int index) const {
        if (index < 0 || index >= _length) detail::throw_out_of_range("index");
        const int y = index / _rowElementCount;
        const int x = index - y * _rowElementCount;
        const int tileRow = y / _tileSize;
        const int tileColumn = x / _tileSize;
        const int row = y - tileRow * _tileSize;
        const int column = x - tileColumn * _tileSize;
        return {static_cast<size_t>(tileRow) * static_cast<size_t>(_columnCount) + static_cast<size_t>(tileColumn),
                static_cast<size_t>(row) * static_cast<size_t>(_tileSize) + static_cast<size_t>(column)};
    }

    detail::LazyChunks<T> _storage;
    int _tileSize = 1;
    int _rowCount = 1;
    int _columnCount = 1;
    int _rowElementCount = 1;
    int _length = 0;
};

}  // namespace ZRCollections

// ---------------------------------------------------------------------------
// Text-keyed reference tables stored with a scene object. An entry may hold an
// empty handle, and a handle whose object was destroyed reads as none.

class StringGameObjectDictionary : public ZRCollections::SerializableDictionary<eng::Ref<eng::SceneObject>> {
public:
    using OrderedMap::OrderedMap;
};

class StringUnityObjectDictionary : public ZRCollections::SerializableDictionary<eng::Ref<eng::Object>> {
public:
    using OrderedMap::OrderedMap;
};
