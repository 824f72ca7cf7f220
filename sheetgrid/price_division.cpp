/*
 * Reads the prices as whole numbers into a side array, then overwrites each price text with its
 * rounded tenth.
 */
#include "sheetgrid/price_division.h"

#include "platform/runtime/convert.h"

void DividePricesByTen(std::vector<TPriceItem>& items) {
    std::vector<int> values(items.size());
    for (size_t i = 0; i < items.size(); ++i) values[i] = StrToInt(items[i].Price.str());
    for (size_t i = 0; i < items.size(); ++i) items[i].Price = IntToStr(BankersRound(values[i] / 10.0L));
}
