/*
 * Rewrites picture paths and group numbers in place, with a read-only pass over the enabled group
 * columns ahead of the first write. Both passes take the column as a member pointer, so one pair
 * of helpers serves margin and promotion groups.
 */
#include "dialogs/bulk_change.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/paths.h"

namespace {

void CheckGroups(std::span<TPriceItem> items, ShortString TPriceItem::*group) {
    for (const TPriceItem& item : items) StrToInt((item.*group).str());  // raises on the first bad one
}

void ChangeGroups(std::span<TPriceItem> items, ShortString TPriceItem::*group, int from, int to) {
    const std::string text = IntToStr(to);
    // Numbers are compared, not texts: with from 3 and to 7, both "3" and "03" become "7".
    for (TPriceItem& item : items)
        if (StrToInt((item.*group).str()) == from) (item.*group).assign(text);
}

}  // namespace

void ApplyBulkChange(std::span<TPriceItem> items, const TBulkChoices& choices) {
    if (choices.ChangeMarginGroup) CheckGroups(items, &TPriceItem::MarginGroup);
    if (choices.ChangePromotionGroup) CheckGroups(items, &TPriceItem::PromotionGroup);

    // No separator is added: folder "/obr" and picture "/x/a.jpg" give "/obra.jpg".
    if (choices.ChangePictureFolder)
        for (TPriceItem& item : items)
            if (item.Picture.Len != 0) item.Picture.assign(choices.PictureFolder + ExtractFileName(item.Picture.str()));
    if (choices.ChangeMarginGroup)
        ChangeGroups(items, &TPriceItem::MarginGroup, choices.MarginFrom, choices.MarginTo);
    if (choices.ChangePromotionGroup)
        ChangeGroups(items, &TPriceItem::PromotionGroup, choices.PromotionFrom, choices.PromotionTo);
}
