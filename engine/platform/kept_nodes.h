#pragma once
// The nodes of a cache map's forgotten entries, kept for the next entries: a cache that gains an
// entry in play (a picture first tinted, a panel first drawn at a size) then allocates nothing.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

template <class Map>
class KeptNodes {
public:
    // `room` nodes at most are kept; `made` of them are made now from `key(i)`, distinct keys
    // whose room (a name's) later keys reuse.
    template <class MakeKey>
    KeptNodes(size_t room, size_t made, MakeKey key) {
        spare.reserve(room);
        Map fresh;
        for (size_t i = 0; i < made && i < room; ++i) fresh.try_emplace(key(i));
        while (!fresh.empty()) spare.push_back(fresh.extract(fresh.begin()));
    }

    // Adds `key` (not in the map yet) with a fresh value, in a kept node when there is one.
    template <class Key>
    typename Map::iterator Insert(Map& map, const Key& key) {
        if (spare.empty()) return map.try_emplace(typename Map::key_type(key)).first;
        typename Map::node_type node = std::move(spare.back());
        spare.pop_back();
        // Assigned in place, so a name in the key keeps its room.
        node.key() = key;
        node.mapped() = {};
        return map.insert(std::move(node)).position;
    }

    // Removes the entry, keeping its node while there is room; the next entry's iterator.
    typename Map::iterator Erase(Map& map, typename Map::iterator it) {
        auto next = std::next(it);
        if (spare.size() < spare.capacity()) spare.push_back(map.extract(it));
        else map.erase(it);
        return next;
    }

private:
    std::vector<typename Map::node_type> spare;
};
