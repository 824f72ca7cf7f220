// Painting the grid's cells and the status bar while the mouse moves over the grid.
#include "platform/runtime/convert.h"
#include "sheetgrid/grid_state.h"

namespace {

constexpr TColor SeparatorColor = 0x00AAAAFF;

// Alignment of the data rows' columns.
constexpr unsigned ColumnAlignment[8] = {DT_RIGHT, DT_LEFT, DT_LEFT, DT_LEFT, DT_RIGHT, DT_CENTER, DT_LEFT, DT_CENTER};

// What the status bar shows for a cell. An empty group cell (the append row's) reads as no group
// rather than failing on every move of the mouse.
std::string StatusText(const TForm1& form, int col, int row) {
    const std::string& text = form.StringGrid1->Cells(col, row);
    if ((col == 5 || col == 7) && text.empty()) return text;
    switch (col) {
        case 4: return text + " " + Settings.ExportCurrency.str();
        case 5: {
            const int n = StrToInt(text);
            if (n < 1 || n > 10) return text;
            return text + " (" + Settings.Coefficients[n - 1].str() + ")";
        }
        case 7: {
            const int n = StrToInt(text);
            if (n < 0 || n > 5) return text;
            return text + " (" + Settings.PromotionNames[n].str() + ")";
        }
        default: return text;
    }
}

}  // namespace

void TForm1::StringGrid1DrawCell(TObject*, int ACol, int ARow, TRect Rect, TGridDrawState) {
    TCanvas& canvas = StringGrid1->Canvas();
    std::string text = StringGrid1->Cells(ACol, ARow);
    unsigned align = DT_CENTER;
    if (IsDataRow(*this, ARow)) {
        if (IsSeparatorRow(*this, ARow)) {
            canvas.Brush.Color = SeparatorColor;
            if (ACol > 2) text.clear();
        } else if (ACol == 4) {
            text += " " + Settings.ExportCurrency.str();
        }
        align = ColumnAlignment[ACol & 7];
    }
    canvas.FillRect(Rect);
    InflateRect(Rect, -2, -2);
    canvas.DrawText(text, Rect, align);
}

void TForm1::StringGrid1MouseMove(TObject*, TShiftState, int X, int Y) {
    int c = -1, r = -1;
    StringGrid1->MouseToCell(X, Y, c, r);
    if (IsDataRow(*this, r)) {
        StatusBar1->SetPanelText(0, "X:" + IntToStr(c));
        StatusBar1->SetPanelText(1, "Y:" + IntToStr(r));
        StatusBar1->SetPanelText(2, StatusText(*this, c, r));
        return;
    }
    StatusBar1->SetPanelText(0, "X:" + IntToStr(SelectedCol));
    StatusBar1->SetPanelText(1, "Y:" + IntToStr(SelectedRow));
    if (SelectedCol >= 1 && SelectedCol <= 7) StatusBar1->SetPanelText(2, StatusText(*this, SelectedCol, SelectedRow));
}
