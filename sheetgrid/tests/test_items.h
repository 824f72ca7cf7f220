// Building rows for the tests.
#pragma once

#include <string>
#include <vector>

#include "workbook/records.h"

inline TPriceItem MakeItem(uint8_t sheet, const std::string& product, const std::string& type = "",
                           const std::string& price = "0", const std::string& description = "") {
    TPriceItem item{};
    item.Sheet = sheet;
    item.Product = product;
    item.Type = type;
    item.Price = price;
    item.Description[0] = description;
    item.MarginGroup = "1";
    item.PromotionGroup = "1";
    return item;
}

inline std::vector<std::string> Products(const std::vector<TPriceItem>& items) {
    std::vector<std::string> out;
    for (const auto& i : items) out.push_back(i.Product.str());
    return out;
}

// The RowList of sheet s as the grid refresh builds it: slot 0 for the header, then array order.
inline std::vector<int32_t> RowListOf(const std::vector<TPriceItem>& items, uint8_t sheet) {
    std::vector<int32_t> rows{0};
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Sheet == sheet) rows.push_back(static_cast<int32_t>(i));
    return rows;
}
