#pragma once
// A small stack of reusable plain objects, array-backed: it allocates only when
// it doubles.
#include <functional>
#include <vector>

template <class T>
class ZRObjectCache {
public:
    // Makes a new object for callers that find the cache empty; the cache
    // itself never calls one.
    using ConstructDelegate = std::function<T()>;

    ZRObjectCache() : ZRObjectCache(16) {}
    // A capacity below 1 gives 16.
    explicit ZRObjectCache(int capacity) : _capacity(capacity < 1 ? 16 : capacity) { _cache.resize(_capacity); }

    int count() const { return _count; }
    int capacity() const { return _capacity; }

    // The most recently put object, its slot cleared; the type's default when empty.
    T Take() {
        if (_count == 0) return T{};
        --_count;
        T out = std::move(_cache[_count]);
        _cache[_count] = T{};
        return out;
    }
    // No check for an object already held: putting one twice lets it be taken twice.
    void Put(T obj) {
        if (_count == _capacity) {
            _capacity *= 2;
            _cache.resize(_capacity);
        }
        _cache[_count++] = std::move(obj);
    }
    // Empties every slot; the capacity stays.
    void Clear() {
        for (int i = 0; i < _count; ++i) _cache[i] = T{};
        _count = 0;
    }

private:
    std::vector<T> _cache;
    int _count = 0;
    int _capacity;
};
