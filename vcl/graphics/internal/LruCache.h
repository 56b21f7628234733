// LruCache: a map that forgets its least recently used entries once it
// holds more than a set number of entries or a set total cost (internal to
// the vcl layer; the text caches stand on it).
#pragma once

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace vcl {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
public:
    LruCache(std::size_t maxEntries, std::size_t maxCost) : FMaxEntries(maxEntries), FMaxCost(maxCost) {}

    // The value for key, now the most recently used; nullptr when absent.
    // The pointer stays valid until the next Insert or Clear.
    Value* Find(const Key& key) {
        auto it = FIndex.find(key);
        if (it == FIndex.end()) return nullptr;
        FOrder.splice(FOrder.begin(), FOrder, it->second);
        return &it->second->Item;
    }

    // Stores value under key with the given cost, first dropping the least
    // recently used entries until it fits. An entry that alone costs more
    // than the whole budget is not stored; then nullptr is returned.
    Value* Insert(const Key& key, Value value, std::size_t cost) {
        Erase(key);
        if (cost > FMaxCost || FMaxEntries == 0) return nullptr;
        while (!FOrder.empty() && (FOrder.size() >= FMaxEntries || FCost + cost > FMaxCost)) EvictOldest();
        FOrder.push_front(Node{key, std::move(value), cost});
        FIndex.emplace(key, FOrder.begin());
        FCost += cost;
        return &FOrder.front().Item;
    }

    void Erase(const Key& key) {
        auto it = FIndex.find(key);
        if (it == FIndex.end()) return;
        FCost -= it->second->ItemCost;
        FOrder.erase(it->second);
        FIndex.erase(it);
    }

    void Clear() {
        FIndex.clear();
        FOrder.clear();
        FCost = 0;
    }

    std::size_t Size() const { return FOrder.size(); }
    std::size_t Cost() const { return FCost; }
    std::size_t MaxEntries() const { return FMaxEntries; }
    std::size_t MaxCost() const { return FMaxCost; }

private:
    struct Node {
        Key ItemKey;
        Value Item;
        std::size_t ItemCost;
    };

    void EvictOldest() {
        Node& last = FOrder.back();
        FCost -= last.ItemCost;
        FIndex.erase(last.ItemKey);
        FOrder.pop_back();
    }

    std::size_t FMaxEntries;
    std::size_t FMaxCost;
    std::size_t FCost = 0;
    std::list<Node> FOrder;
    std::unordered_map<Key, typename std::list<Node>::iterator, Hash> FIndex;
};

}  // namespace vcl
