// The four commands of "Setřiď".
#include "platform/runtime/text.h"
#include "sheetgrid/grid_state.h"
#include "sheetgrid/sort.h"

namespace {

void SortCommand(TForm1& f, TSortKey key) {
    try {
        if (HasSeparatorRows(PriceItems)) {
            MessageDlg("Jsou použity oddělovače dat, setříděna bude pouze tato stránka!"_cp, mtWarning, mbOK);
            SortShownSheet(PriceItems, RowList, key);
        } else {
            SortWorkbook(PriceItems, key);
        }
    } catch (...) {
        f.ShowSheet();  // nothing moved; the grid is refreshed before the error is shown
        throw;
    }
    f.ShowSheet();
}

}  // namespace

void TForm1::Manufacturer1Click(TObject*) { SortCommand(*this, TSortKey::Product); }
void TForm1::Product1Click(TObject*) { SortCommand(*this, TSortKey::Type); }
void TForm1::Type1Click(TObject*) { SortCommand(*this, TSortKey::Description); }
void TForm1::Price1Click(TObject*) { SortCommand(*this, TSortKey::Price); }
