#pragma once
// Reusable arrays, kept by length. A taken array holds whatever its last user
// left in it.
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/error.h"
#include "engine/log.h"

template <class T>
class ZRObjectArrayCache {
public:
    // Fills a freshly made array.
    using AllocateDelegate = std::function<void(std::vector<T>& unallocateArray)>;

    ZRObjectArrayCache() : ZRObjectArrayCache(32) {}
    // A capacity below 1 gives 32 entries.
    explicit ZRObjectArrayCache(int capacity) : _capacity(capacity < 1 ? 32 : capacity) { _cache.resize(_capacity); }

    // The number of per-length entries.
    int capacity() const { return _capacity; }

    // An array of `length` raised to a multiple of `alignment` (when above 1):
    // a kept one, or a new one filled by `allocator`. None when the allocator
    // throws (the error is logged). A negative length is an argument error.
    std::optional<std::vector<T>> Take(int length, const AllocateDelegate& allocator, int alignment) {
        if (length < 0) throw eng::ArgumentOutOfRangeError("length must not be negative: " + std::to_string(length));
        int64_t len = length;
        if (alignment > 1) len = (len + alignment - 1) / alignment * alignment;
        if (len > INT_MAX) throw eng::ArgumentOutOfRangeError("aligned length too large: " + std::to_string(len));
        if (len < _capacity && _cache[len]) {
            if (auto kept = _cache[len]->Take()) return kept;
        }
        std::vector<T> array(static_cast<size_t>(len));
        if (!allocator) return array;
        try {
            allocator(array);
        } catch (...) {
            eng::log::error(eng::current_exception_text());
            return std::nullopt;
        }
        return array;
    }

    // Keeps `array` for reuse under its length.
    void Put(std::vector<T> array) {
        if (array.size() > static_cast<size_t>(INT_MAX - 1))
            throw eng::ArgumentOutOfRangeError("array too large: " + std::to_string(array.size()));
        const int length = static_cast<int>(array.size());
        if (length >= _capacity) {
            _capacity = length + 1;
            _cache.resize(_capacity);
        }
        if (!_cache[length]) _cache[length] = std::make_unique<ArrayPool>();
        _cache[length]->Put(std::move(array));
    }

    // Forgets every per-length pool; the table size stays.
    void Clear() {
        for (auto& p : _cache) p.reset();
    }

private:
    // A stack of arrays of one length.
    class ArrayPool {
    public:
        ArrayPool() { _pool.resize(_capacity); }
        void Put(std::vector<T> array) {
            if (count + 1 >= _capacity) {
                _capacity *= 2;
                _pool.resize(_capacity);
            }
            _pool[count++] = std::move(array);
        }
        std::optional<std::vector<T>> Take() {
            if (count == 0) return std::nullopt;
            --count;
            std::vector<T> out = std::move(_pool[count]);
            _pool[count] = {};
            return out;
        }
        int count = 0;

    private:
        std::vector<std::vector<T>> _pool;
        int _capacity = 16;
    };

    std::vector<std::unique_ptr<ArrayPool>> _cache;
    int _capacity;
};
