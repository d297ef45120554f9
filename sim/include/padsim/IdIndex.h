#pragma once
// Where a vessel's declared item (a thruster, a propellant resource) sits in
// its list, by handle id: a handle coming back is found in constant time,
// which matters because modules pass handles back many times per frame.
//
// The list stays the truth. A remembered position is used only when the item
// there carries the id; otherwise (the list changed without the index: an
// item erased, or pushed by a test) the list is searched and, when the id is
// there, the index is rebuilt. So the index can go stale but never names the
// wrong item, and an unknown id is still an unknown id.

#include <cstdint>
#include <vector>

namespace sim {

// Open addressing in a power-of-two table at most half full: a look-up is
// one multiplication and, almost always, one probe.
class IdIndex {
public:
    template <class Item>
    Item* Find(std::vector<Item>& items, std::uint64_t id) {
        if (id == 0) return nullptr;
        const std::size_t position = PositionOf(id);
        if (position < items.size() && items[position].id == id) return &items[position];
        for (Item& item : items) {
            if (item.id == id) {
                Rebuild(items);
                return &item;
            }
        }
        return nullptr;
    }

    template <class Item>
    const Item* Find(const std::vector<Item>& items, std::uint64_t id) {
        return Find(const_cast<std::vector<Item>&>(items), id);
    }

    // The item just appended at position.
    void Note(std::uint64_t id, std::size_t position) {
        if (2 * (used_ + 1) > slots_.size()) Grow(2 * (used_ + 1));
        Insert(id, position);
    }

    template <class Item>
    void Rebuild(const std::vector<Item>& items) {
        Reset(2 * items.size());
        for (std::size_t i = 0; i < items.size(); ++i) Insert(items[i].id, i);
    }

private:
    struct Slot {
        std::uint64_t id = 0;  // 0: empty
        std::size_t position = 0;
    };

    std::size_t Home(std::uint64_t id) const {
        return static_cast<std::size_t>((id * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    // The remembered position of id; past any list's end when there is none.
    std::size_t PositionOf(std::uint64_t id) const {
        if (slots_.empty()) return SIZE_MAX;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Home(id);; i = (i + 1) & mask) {
            if (slots_[i].id == id) return slots_[i].position;
            if (slots_[i].id == 0) return SIZE_MAX;
        }
    }

    void Insert(std::uint64_t id, std::size_t position) {
        if (id == 0) return;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Home(id);; i = (i + 1) & mask) {
            if (slots_[i].id == id || slots_[i].id == 0) {
                used_ += slots_[i].id == 0;
                slots_[i] = Slot{id, position};
                return;
            }
        }
    }

    void Reset(std::size_t atLeast) {
        std::size_t size = 8;
        unsigned shift = 61;
        while (size < atLeast) {
            size *= 2;
            --shift;
        }
        slots_.assign(size, Slot{});
        shift_ = shift;
        used_ = 0;
    }

    void Grow(std::size_t atLeast) {
        const std::vector<Slot> old = std::move(slots_);
        Reset(atLeast);
        for (const Slot& slot : old) Insert(slot.id, slot.position);
    }

    std::vector<Slot> slots_;
    unsigned shift_ = 61;  // 64 - log2(slots_.size())
    std::size_t used_ = 0;
};

}  // namespace sim
