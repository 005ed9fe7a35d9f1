#pragma once
// The owned-tile map of the inventory: tile string id -> level, in the order the tiles were
// first owned. The saved record walks it in that order, so the order is part of the data.
// A few dozen entries at most; lookups are linear scans.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class OwnedTiles {
public:
    using Entry = std::pair<std::string, std::int32_t>;

    OwnedTiles() = default;
    OwnedTiles(std::initializer_list<Entry> entries) {
        for (const auto& [key, level] : entries) {
            Set(key, level);
        }
    }

    // Sets the level of an owned tile, or adds the tile at the end.
    void Set(std::string_view key, std::int32_t level) {
        for (auto& entry : entries_) {
            if (entry.first == key) {
                entry.second = level;
                return;
            }
        }
        entries_.emplace_back(std::string(key), level);
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    // The level of an owned tile, or nullptr.
    const std::int32_t* Find(std::string_view key) const {
        for (const auto& entry : entries_) {
            if (entry.first == key) {
                return &entry.second;
            }
        }
        return nullptr;
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    bool operator==(const OwnedTiles&) const = default;

private:
    std::vector<Entry> entries_;
};
