/*
 * Tests two functions that need no window: one removes a sheet's records and closes the gap in the
 * sheet numbers, the other tells whether a point lies inside a rectangle. The records of different
 * sheets are interleaved, so the order of those that remain is checked along with their new
 * numbers.
 */
#include "sheetgrid/sheet_records.h"

#include <gtest/gtest.h>

#include "sheetgrid/tests/test_items.h"

namespace {

// a1 (sheet 1), b1 (2), a2 (1), c1 (3), b2 (2), a3 (1)
std::vector<TPriceItem> ThreeSheets() {
    return {MakeItem(1, "a1"), MakeItem(2, "b1"), MakeItem(1, "a2"),
            MakeItem(3, "c1"), MakeItem(2, "b2"), MakeItem(1, "a3")};
}

std::vector<int> Sheets(const std::vector<TPriceItem>& items) {
    std::vector<int> out;
    for (const auto& i : items) out.push_back(i.Sheet);
    return out;
}

TEST(DeleteSheetRecords, RenumbersLaterSheets) {
    struct Case {
        uint8_t sheet;
        int removed;
        std::vector<std::string> products;
        std::vector<int> sheets;
    };
    // Deleting sheet 2 from 1, 2, 1, 3, 2, 1 leaves 1, 1, 3, 1, and the 3 becomes 2. A sheet
    // without records removes nothing.
    const Case cases[] = {
        {2, 2, {"a1", "a2", "c1", "a3"}, {1, 1, 2, 1}},
        {1, 3, {"b1", "c1", "b2"}, {1, 2, 1}},
        {3, 1, {"a1", "b1", "a2", "b2", "a3"}, {1, 2, 1, 2, 1}},
        {4, 0, {"a1", "b1", "a2", "c1", "b2", "a3"}, {1, 2, 1, 3, 2, 1}},
    };
    for (const auto& c : cases) {
        auto items = ThreeSheets();
        EXPECT_EQ(DeleteSheetRecords(items, c.sheet), c.removed) << int(c.sheet);
        EXPECT_EQ(Products(items), c.products) << int(c.sheet);
        EXPECT_EQ(Sheets(items), c.sheets) << int(c.sheet);
    }
}

TEST(DeleteSheetRecords, RowsOfNoSheetStay) {
    // Sheet 0 lies below the deleted sheet and keeps its number, while 255 goes down to 254.
    std::vector<TPriceItem> items = {MakeItem(0, "none"), MakeItem(1, "a"), MakeItem(2, "b"), MakeItem(255, "last")};
    EXPECT_EQ(DeleteSheetRecords(items, 1), 1);
    EXPECT_EQ(Products(items), (std::vector<std::string>{"none", "b", "last"}));
    EXPECT_EQ(Sheets(items), (std::vector<int>{0, 1, 254}));
}

TEST(PtInRectStrict, EdgesAreOutside) {
    struct Case {
        int x, y;
        bool inside;
    };
    // The rectangle (10, 20)-(30, 40).
    const Case cases[] = {{10, 30, false}, {11, 30, true}, {30, 30, false}, {29, 30, true},
                          {20, 20, false}, {20, 21, true}, {20, 40, false}, {20, 39, true}, {11, 21, true}};
    for (const auto& c : cases) EXPECT_EQ(PtInRectStrict(10, 20, 30, 40, c.x, c.y), c.inside) << c.x << "," << c.y;
    // An empty rectangle does not contain even its own corner.
    EXPECT_FALSE(PtInRectStrict(0, 0, 0, 0, 0, 0));
}

}  // namespace
