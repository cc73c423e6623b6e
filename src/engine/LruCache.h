#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace Veldane::Engine {

// A map that holds at most `capacity` entries and drops the least recently used one to make
// room. Finding an entry marks it used. Values are destroyed when dropped, so a value that
// owns a texture frees it then.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(size_t capacity) : limit(capacity > 0 ? capacity : 1) {}

    // The entry for `key`, marked most recently used; null when absent.
    Value* Find(const Key& key) {
        auto it = index.find(key);
        if (it == index.end()) return nullptr;
        entries.splice(entries.begin(), entries, it->second);
        return &it->second->second;
    }
    // Stores `value` under `key` (replacing an entry with that key) as most recently used.
    Value& Insert(const Key& key, Value value) {
        auto it = index.find(key);
        if (it != index.end()) {
            entries.erase(it->second);
            index.erase(it);
        }
        entries.emplace_front(key, std::move(value));
        index[key] = entries.begin();
        while (entries.size() > limit) {
            index.erase(entries.back().first);
            entries.pop_back();
            ++dropped;
        }
        return entries.front().second;
    }
    bool Erase(const Key& key) {
        auto it = index.find(key);
        if (it == index.end()) return false;
        entries.erase(it->second);
        index.erase(it);
        return true;
    }
    void Clear() {
        entries.clear();
        index.clear();
    }

    size_t size() const { return entries.size(); }
    size_t capacity() const { return limit; }
    size_t evictions() const { return dropped; }  // entries dropped to make room, ever

private:
    using Entry = std::pair<Key, Value>;
    size_t limit;
    size_t dropped = 0;
    std::list<Entry> entries;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index;
};

// 64-bit FNV-1a, for keys built from strings without allocating a copy of them.
constexpr uint64_t HashBytes(std::string_view text, uint64_t seed = 14695981039346656037ull) {
    uint64_t h = seed;
    for (char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

constexpr uint64_t HashCombine(uint64_t h, uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        h ^= (value >> (i * 8)) & 0xFFu;
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace Veldane::Engine
