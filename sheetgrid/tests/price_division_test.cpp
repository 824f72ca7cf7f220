/*
 * Checks that DividePricesByTen divides prices in place as whole numbers, and changes none of them
 * when one cannot be read. Rows are built from price texts alone and read back as texts in array
 * order. Rounding and the written form of the result are thus checked together.
 */
#include "sheetgrid/price_division.h"

#include <gtest/gtest.h>

#include "platform/runtime/errors.h"
#include "sheetgrid/tests/test_items.h"

namespace {

std::vector<TPriceItem> WithPrices(const std::vector<std::string>& prices) {
    std::vector<TPriceItem> items;
    for (const auto& p : prices) items.push_back(MakeItem(1, "", "", p));
    return items;
}

std::vector<std::string> PricesOf(const std::vector<TPriceItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.Price.str());
    return out;
}

TEST(DividePricesByTen, RoundsHalvesToEven) {
    auto items = WithPrices({"25", "35", "12", "7", "5", "-25", "15", "45", "-35", "03", " 99", "2147483647"});
    // Neither another sheet nor the separator type exempts a row: 12 and 7 both become 1.
    items[2].Sheet = 2;
    items[3].Type = std::string(SeparatorType);
    DividePricesByTen(items);
    EXPECT_EQ(PricesOf(items), (std::vector<std::string>{"2", "4", "1", "1", "0", "-2", "2", "4", "-4", "0", "10",
                                                         "214748365"}));
}

TEST(DividePricesByTen, ABadPriceChangesNoPrice) {
    for (const char* bad : {"", "1,5", "x", "2147483648"}) {
        // With 40 ahead of the bad price, a pass that wrote as it read would already have left 4
        // there.
        auto items = WithPrices({"40", bad, "30"});
        try {
            DividePricesByTen(items);
            FAIL() << "no error for '" << bad << "'";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, "'" + std::string(bad) + "' is not a valid integer value");
        }
        EXPECT_EQ(PricesOf(items), (std::vector<std::string>{"40", bad, "30"}));
    }
}

}  // namespace
