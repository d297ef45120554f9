// The handle index finds items in constant time and never the wrong one,
// whatever happened to the list behind its back.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "IdIndex.h"

namespace sim {
namespace {

// Stands in for the list elements: in these tests the index needs nothing of an item but its id.
struct Item {
    std::uint64_t id = 0;
};

TEST(IdIndex, FindsTheItemOfAnIdAfterAnyChangeOfTheList) {
    const struct {
        const char* name;
        // Only the first case passes its change on to the index. Erasing the first item, for
        // example, moves 7 from position 2 to 1 after Rebuild saw it at 2.
        std::function<void(std::vector<Item>&, IdIndex&)> change;
        std::uint64_t id;
        bool found;
    } cases[] = {
        {"noted on append",
         [](auto& items, auto& index) {
             // The position is noted after the append, so size() - 1 is 3, the place of the new
             // item.
             items.push_back({9});
             index.Note(9, items.size() - 1);
         },
         9, true},
        {"appended without a note", [](auto& items, auto&) { items.push_back({9}); }, 9, true},
        {"erased before it, not rebuilt", [](auto& items, auto&) { items.erase(items.begin()); }, 7, true},
        {"erased itself, not rebuilt",
         [](auto& items, auto&) { std::erase_if(items, [](Item i) { return i.id == 7; }); }, 7, false},
        {"list replaced by another's",
         [](auto& items, auto&) {
             // 5 keeps position 1 here, while 8 takes the place where Rebuild saw 3; the closing
             // loop looks for 8 too.
             items = {{8}, {5}};
         },
         5, true},
        {"cleared", [](auto& items, auto&) { items.clear(); }, 3, false},
        {"never there", [](auto&, auto&) {}, 4, false},
        {"id 0", [](auto& items, auto&) { items.push_back({0}); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Item> items{{3}, {5}, {7}};
        IdIndex index;
        index.Rebuild(items);
        // Pins the starting point, so that a later failure is down to the change and not to
        // Rebuild.
        ASSERT_EQ(index.Find(items, 5), &items[1]);
        c.change(items, index);
        const Item* item = index.Find(items, c.id);
        EXPECT_EQ(item != nullptr, c.found);
        if (item != nullptr) {
            EXPECT_EQ(item->id, c.id);
        }
        // And every other item is still found at its own place.
        for (const Item& other : items) {
            // An item with id 0 is skipped, since the last case expects Find to give null for that
            // id even while the list holds it.
            if (other.id != 0) {
                EXPECT_EQ(index.Find(items, other.id), &other);
            }
        }
    }
}

}  // namespace
}  // namespace sim
