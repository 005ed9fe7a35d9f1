#pragma once
// The newest items of an endless stream, numbered from 0 in the order they came: a reader
// asks for what came from an index on and is told the index to ask for next. With a capacity,
// only the newest `capacity` items are held; older ones are dropped, their numbers are never
// reused, so a reader's next index stays right and it can tell how many it missed. A capacity
// of 0 holds everything. Not thread-safe: the owner locks.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace engine {

template <typename T>
class IndexedWindow {
public:
    explicit IndexedWindow(std::size_t capacity = 0) : capacity_(capacity) {}

    void Push(T item) {
        items_.push_back(std::move(item));
        if (capacity_ != 0 && items_.size() > capacity_) {
            items_.pop_front();
            ++first_;
        }
    }
    // The items numbered `since` and later that are still held; `next` is the number the next
    // item will get, `missed` how many of those asked for had already been dropped.
    std::vector<T> Since(std::size_t since, std::size_t* next,
                         std::size_t* missed = nullptr) const {
        const std::size_t from = std::max(since, first_);
        std::vector<T> out;
        if (from < end()) {
            out.assign(items_.begin() + static_cast<std::ptrdiff_t>(from - first_), items_.end());
        }
        if (next != nullptr) {
            *next = end();
        }
        if (missed != nullptr) {
            *missed = since < first_ ? first_ - since : 0;
        }
        return out;
    }
    // Every item held, oldest first.
    const std::deque<T>& held() const { return items_; }
    // How many items came in all; the number the next one gets.
    std::size_t end() const { return first_ + items_.size(); }
    // The number of the oldest item held.
    std::size_t first() const { return first_; }
    std::size_t capacity() const { return capacity_; }
    // Drops everything held; numbering goes on.
    void Clear() {
        first_ = end();
        items_.clear();
    }

private:
    std::size_t capacity_;
    std::size_t first_ = 0;
    std::deque<T> items_;
};

}  // namespace engine
