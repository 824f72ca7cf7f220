// Sorting rows by one key: the "Setřiď" commands without their window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "workbook/records.h"

enum class TSortKey {
    Product,      // "Produkt": TPriceItem::Product, as text
    Type,         // "Typ": TPriceItem::Type, as text
    Description,  // "Popis": the first description piece, as text
    Price,        // "Cena": TPriceItem::Price, as a decimal number
};

// Text order of the sort: ASCII a-z compared as A-Z, every other byte as it is, bytes unsigned, a
// prefix before the longer text. Negative, zero or positive like memcmp.
int CompareSortText(std::string_view a, std::string_view b);

// A price read as the sort compares it: the value of StrToFloat, or false where StrToFloat fails.
bool ReadSortPrice(const ShortString& price, long double& value);

// Whether any record of the workbook is a separator row; the sort then keeps to the shown sheet.
bool HasSeparatorRows(const std::vector<TPriceItem>& items);

// Sorts the records listed by rowList slots 1.. (the shown sheet, in grid order) among their own
// places. Separator rows stay, and so do rows with an empty price when sorting by price; the rows
// between them are sorted stably. A price that is not a number raises the runtime's conversion
// error before any record moves.
void SortShownSheet(std::vector<TPriceItem>& items, std::span<const int32_t> rowList, TSortKey key);

// Sorts the whole array stably; only rows with an empty price stay when sorting by price.
void SortWorkbook(std::vector<TPriceItem>& items, TSortKey key);
