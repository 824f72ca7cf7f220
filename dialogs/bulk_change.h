// The changes of the bulk-change command, applied to every row of every sheet.
#pragma once

#include <span>
#include <string>

#include "workbook/records.h"

struct TBulkChoices {
    bool ChangePictureFolder = false;
    std::string PictureFolder;  // put in front of each picture's file name, unchanged
    bool ChangeMarginGroup = false;
    int MarginFrom = 1, MarginTo = 1;
    bool ChangePromotionGroup = false;
    int PromotionFrom = 1, PromotionTo = 1;
};

// Every group text that an enabled group change reads is checked first: one that is not an integer
// raises the conversion error and no row changes. Then the picture folders, the margin groups and
// the promotion groups are changed, in that order, over all rows.
void ApplyBulkChange(std::span<TPriceItem> items, const TBulkChoices& choices);
