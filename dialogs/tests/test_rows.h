// Rows for the tests of the bulk change.
#pragma once

#include <string>

#include "workbook/records.h"

inline TPriceItem Row(std::string margin, std::string promotion, std::string picture = "") {
    TPriceItem item{};
    item.Sheet = 1;
    item.MarginGroup = margin;
    item.PromotionGroup = promotion;
    item.Picture = picture;
    return item;
}
