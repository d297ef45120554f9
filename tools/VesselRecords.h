#pragma once
// An observer's record of every vessel of the world, kept in step with the
// world's list of vessels: a vessel joins the list at its end when it is
// made and leaves it, wherever it stands, once a deleted vessel is
// destroyed. So a record is found by the vessel's place in the list, once
// the records have followed the list's changes. Both run in the order of
// the vessels' ids (ids only grow), so following is one merge, made only
// in a frame that changed the list: an unchanged list keeps its length and
// its last id, and a changed one cannot (a vessel made takes a new, larger
// id; one destroyed shortens the list).

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "padsim/World.h"

namespace padsim {

template <class Record>
class VesselRecords {
public:
    // Brings the records in step with world.vessels, a vessel new to the
    // list getting make(vessel); true when the list had changed.
    template <class Make>
    bool Follow(const sim::World& world, Make make) {
        const std::size_t n = world.vessels.size();
        if (ids_.size() == n && (n == 0 || ids_.back() == world.vessels.back()->id)) return false;
        std::vector<std::uint64_t> ids;
        std::vector<Record> records;
        ids.reserve(n);
        records.reserve(n);
        std::size_t old = 0;
        for (const auto& v : world.vessels) {
            while (old < ids_.size() && ids_[old] < v->id) ++old;
            ids.push_back(v->id);
            records.push_back(old < ids_.size() && ids_[old] == v->id ? std::move(records_[old]) : make(*v));
        }
        ids_ = std::move(ids);
        records_ = std::move(records);
        return true;
    }

    // The record of the vessel at this place of world.vessels, as of the
    // last Follow.
    Record& operator[](std::size_t index) { return records_[index]; }
    const Record& operator[](std::size_t index) const { return records_[index]; }
    std::size_t size() const { return records_.size(); }

private:
    std::vector<std::uint64_t> ids_;  // of the vessels, in the list's order
    std::vector<Record> records_;
};

}  // namespace padsim
