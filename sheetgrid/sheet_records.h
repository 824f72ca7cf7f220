// Sheet-level helpers of the sheet commands that need no window.
#pragma once

#include <cstdint>
#include <vector>

#include "workbook/records.h"

// Removes every row of sheet s and moves the rows of later sheets one sheet down; rows of earlier
// sheets (and of sheet 0) stay as they are. The rows that stay keep their order. Gives the number
// of rows removed.
int32_t DeleteSheetRecords(std::vector<TPriceItem>& items, uint8_t sheet);

// True when Left < X < Right and Top < Y < Bottom: a point on any edge is outside.
inline bool PtInRectStrict(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t x, int32_t y) {
    return left < x && x < right && top < y && y < bottom;
}
