// The row commands: copy, paste, delete row, insert row, insert separator row.
#include <algorithm>

#include "sheetgrid/grid_state.h"
#include "workbook/workbook_file.h"

TPriceItem CopiedItem{};

namespace {

// Tabs count from 0 and sheets from 1, so tab 0 shows sheet 1.
uint8_t ShownSheet(const TForm1& f) { return static_cast<uint8_t>(f.TabControl1->TabIndex() + 1); }

// Refreshes the grid and puts the current row back on r.
void RefreshAt(TForm1& f, int r) {
    f.ShowSheet();
    // The refill may leave fewer rows than before: with a RowCount of 4, an r of 4 becomes 3, the
    // append row.
    r = std::clamp(r, 1, std::max(1, f.StringGrid1->RowCount() - 1));
    f.StringGrid1->SetRow(r);
}

void InsertRecord(TForm1& f, const TPriceItem& item) {
    const int r = SelectedRow;
    // The new record goes in front of the selected one. This shifts the later indexes, so RowList
    // is stale until RefreshAt rebuilds it.
    if (IsDataRow(f, r) && RecordOfRow(f, r)) PriceItems.insert(PriceItems.begin() + RowList[r], item);
    else PriceItems.push_back(item);
    RefreshAt(f, r);
}

}  // namespace

void TForm1::Koprovat1Click(TObject*) {
    if (const TPriceItem* item = RecordOfRow(*this, SelectedRow)) CopiedItem = *item;
}

void TForm1::Vloit1Click(TObject*) {
    // Kept in a local because the refill can move the current cell, and that selection overwrites
    // SelectedRow.
    const int r = SelectedRow;
    CopiedItem.Sheet = ShownSheet(*this);
    if (CopiedItem.Price.Len == 0) CopiedItem.Price = "0";
    if (TPriceItem* item = RecordOfRow(*this, r)) *item = CopiedItem;
    else PriceItems.push_back(CopiedItem);
    RefreshAt(*this, r);
}

void TForm1::Smazat1Click(TObject*) {
    const int r = SelectedRow;
    if (RecordOfRow(*this, r)) PriceItems.erase(PriceItems.begin() + RowList[r]);
    RefreshAt(*this, r);
}

void TForm1::dek1Click(TObject*) { InsertRecord(*this, NewPriceItem(ShownSheet(*this))); }

void TForm1::Vloitoddlova1Click(TObject*) {
    TPriceItem item = NewPriceItem(ShownSheet(*this));
    item.Type = SeparatorType;
    // ShowSheet turns an empty group into "1"; "0" is not empty and stays.
    item.MarginGroup = "0";
    item.PromotionGroup = "0";
    InsertRecord(*this, item);
}
