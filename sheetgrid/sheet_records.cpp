/*
 * Compacts the list in place with a write index trailing the read index: deleting sheet 2 turns
 * sheets 1, 2, 3 into 1, 2.
 */
#include "sheetgrid/sheet_records.h"

int32_t DeleteSheetRecords(std::vector<TPriceItem>& items, uint8_t sheet) {
    size_t kept = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].Sheet == sheet) continue;
        if (kept != i) items[kept] = items[i];
        if (items[kept].Sheet > sheet) --items[kept].Sheet;
        ++kept;
    }
    const auto removed = static_cast<int32_t>(items.size() - kept);
    items.resize(kept);
    return removed;
}
