// Editing in the grid: the two modes, cell selection, storing edits, the in-cell pickers, the
// picture chooser, the cursor on separator rows and the price division key.
#include <algorithm>

#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "sheetgrid/grid_state.h"
#include "sheetgrid/price_division.h"
#include "workbook/workbook_file.h"

namespace {

constexpr int MarginColumn = 5, PictureColumn = 6, PromotionColumn = 7;

// Set while a refill closes the cell editor: its closing update is no edit.
bool RefillClosesEditor = false;

// A chosen list item wins; with no valid index the text typed into the picker is used.
std::string PickerValue(const TComboBox& picker) {
    const int i = picker.ItemIndex();
    return i >= 0 && i < picker.Items().Count() ? picker.Items()[i] : picker.Text();
}

ShortString& PickerField(TPriceItem& item, int col) {
    // Every column but MarginColumn falls to the promotion group, so callers must pass one of the
    // two picker columns.
    return col == MarginColumn ? item.MarginGroup : item.PromotionGroup;
}

void SetColSizing(TForm1& f, bool on) {
    // Only the sizing bit changes. Turning it off keeps a column from being dragged away under a
    // picker, whose bounds are set only when it is placed.
    const TGridOptions o = f.StringGrid1->Options();
    f.StringGrid1->SetOptions(on ? o | goColSizing : o & ~goColSizing);
}

void FocusGrid(TForm1& f) {
    if (f.StringGrid1->CanFocus()) f.StringGrid1->SetFocus();
}

// Lays a picker over cell (c, r): the cell's rectangle, placed in the tab strip's client area.
void LayPicker(TForm1& f, TComboBox* picker, int c, int r) {
    const TRect cell = f.StringGrid1->CellRect(c, r);
    // CellRect counts from the grid's client corner, the picker's bounds from the tab strip's.
    // With the grid at (4, 30) in the strip, a cell at (100, 20) puts the picker at (104, 50).
    const TPoint origin = f.TabControl1->ScreenToClient(f.StringGrid1->ClientOrigin());
    picker->SetBounds(cell.Left + origin.x, cell.Top + origin.y, cell.Right - cell.Left, cell.Bottom - cell.Top);
    picker->Show();
}

// Writes the picker's value into the cell and the row's group field.
void WritePickerValue(TForm1& f, TComboBox* picker, int c, int r) {
    const std::string value = PickerValue(*picker);
    f.StringGrid1->SetCells(c, r, value);
    if (TPriceItem* item = RecordOfRow(f, r)) PickerField(*item, c) = value;
}

// The picker of a group column over a data row's cell: by a selection or a scroll.
void PlacePicker(TForm1& f, int c, int r) {
    TComboBox* picker = c == MarginColumn ? f.ComboBox1 : f.ComboBox2;
    TComboBox* other = c == MarginColumn ? f.ComboBox2 : f.ComboBox1;
    // The other picker is hidden first, so that at most one lies over the grid.
    other->Hide();
    WritePickerValue(f, picker, c, r);
    LayPicker(f, picker, c, r);
    SetColSizing(f, false);
}

void HidePickers(TForm1& f) {
    f.ComboBox1->Hide();
    f.ComboBox2->Hide();
}

void LeavePicker(TForm1& f, TComboBox* picker, int col) {
    // A picker hidden by a refill of the grid no longer lies over its record: its value is dropped.
    if (picker->Visible()) {
        const std::string value = PickerValue(*picker);
        f.StringGrid1->SetCells(SelectedCol, SelectedRow, value);
        if (TPriceItem* item = RecordOfRow(f, SelectedRow)) PickerField(*item, col) = value;
    }
    SetColSizing(f, true);
}

void DrawPickerItem(TControl* control, int index, TRect rect, const std::string& label) {
    TCanvas& canvas = control->Canvas();
    canvas.FillRect(rect);
    canvas.TextOut(rect.Left + 2, rect.Top, IntToStr(index + 1) + " (" + label + "]");
}

// The append row becomes data row r: a new record at the end of PriceItems, a new append row.
void MakeRowFromAppendRow(TForm1& f, int col, int r) {
    TStringGrid& grid = *f.StringGrid1;
    // TabIndex counts from 0, the number given to the record from 1.
    TPriceItem item = NewPriceItem(static_cast<uint8_t>(f.TabControl1->TabIndex() + 1));
    item.Picture = grid.Cells(PictureColumn, r);
    PriceItems.push_back(item);
    // The list is brought to exactly r entries so that the next push lands at index r. With r = 4,
    // entries 0 to 3 stay and entry 4 names the new record.
    RowList.resize(static_cast<size_t>(r));
    RowList.push_back(static_cast<int32_t>(PriceItems.size() - 1));
    // Rows 0 to r and the new append row make r + 2. From here on IsDataRow holds for r, which
    // RecordOfRow needs to find the record.
    grid.SetRowCount(r + 2);
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, r + 1, "");
    // The column being edited is skipped, since a default would overwrite the text just typed
    // there.
    const std::pair<int, std::string> defaults[] = {{0, IntToStr(r) + "   "}, {4, "0"}, {5, "1"}, {7, "1"}};
    for (const auto& [c, text] : defaults)
        if (c != col) grid.SetCells(c, r, text);
}

}  // namespace

void CloseEditorForRefill(TForm1& f) {
    if (!f.StringGrid1->EditorOpen()) return;
    RefillClosesEditor = true;
    // The flag is reset by a destructor, so it does not stay set if HideEditor throws. A flag left
    // on would make StringGrid1SetEditText drop all later edits.
    struct Reset {
        ~Reset() { RefillClosesEditor = false; }
    } reset;
    f.StringGrid1->HideEditor();
}

// Row 0 is the header and the last row the append row. With RowCount 5, rows 1 to 3 hold data and
// row 4 appends.
bool IsDataRow(const TForm1& f, int row) { return row >= 1 && row <= f.StringGrid1->RowCount() - 2; }

bool IsAppendRow(const TForm1& f, int row) { return row >= 1 && row == f.StringGrid1->RowCount() - 1; }

// The result points into PriceItems, so it is valid only until that vector grows or is refilled.
// Rows outside the data, and entries that name no record, give null.
TPriceItem* RecordOfRow(const TForm1& f, int row) {
    if (!IsDataRow(f, row) || static_cast<size_t>(row) >= RowList.size()) return nullptr;
    const int32_t index = RowList[row];
    if (index < 0 || static_cast<size_t>(index) >= PriceItems.size()) return nullptr;
    return &PriceItems[index];
}

bool IsSeparatorRow(const TForm1& f, int row) {
    const TPriceItem* item = RecordOfRow(f, row);
    return item && IsSeparator(*item);
}

void TForm1::StringGrid1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    const TGridOptions o = StringGrid1->Options();
    if (Button == mbLeft) {
        // Each button clears the bits of the other mode, so cell editing and row selection are not
        // on together. Other buttons leave the mode alone.
        StringGrid1->SetOptions((o | goEditing) & ~(goRowSelect | goRangeSelect));
        FocusGrid(*this);
    } else if (Button == mbRight) {
        StringGrid1->SetOptions((o & ~goEditing) | goRowSelect | goRangeSelect);
    }
}

void TForm1::StringGrid1MouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // A row of -1 is no data row, so a point that hits no cell does not move the cursor.
    int c = -1, r = -1;
    StringGrid1->MouseToCell(X, Y, c, r);
    if (IsSeparatorRow(*this, r)) StringGrid1->SetCol(1);
    if (Button == mbRight) {
        const TPoint at = StringGrid1->ClientToScreen(Point(X, Y));
        PopupMenu1->Popup(at.x, at.y);
    }
}

void TForm1::StringGrid1KeyUp(TObject*, WORD&, TShiftState) {
    if (IsSeparatorRow(*this, SelectedRow)) StringGrid1->SetCol(1);
}

void TForm1::StringGrid1KeyPress(TObject*, char& Key) {
    // Where char is signed, bytes above 127 are negative, so the key is compared as unsigned.
    if (static_cast<unsigned char>(Key) == DividePricesKey) DividePricesByTen(PriceItems);
}

void TForm1::StringGrid1SelectCell(TObject*, int ACol, int ARow, bool&) {
    // The selection is stored before anything else, because moving the focus can run a picker's
    // exit handler, which reads it.
    SelectedRow = ARow;
    SelectedCol = ACol;
    const bool dataRow = IsDataRow(*this, ARow);
    switch (ACol) {
        case MarginColumn:
        case PromotionColumn:
            if (dataRow) {
                PlacePicker(*this, ACol, ARow);
                FocusGrid(*this);
            }
            break;
        case PictureColumn:
            if (dataRow) {
                HidePickers(*this);
                if (OpenDialog2->Execute()) {
                    StringGrid1->SetCells(ACol, ARow, OpenDialog2->FileName);
                    // The record is looked up after the dialog has closed, as the list may change
                    // while it is open. Cancelling leaves both cell and record untouched.
                    if (TPriceItem* item = RecordOfRow(*this, ARow)) item->Picture = OpenDialog2->FileName;
                }
                SetColSizing(*this, false);
            }
            break;
        default:
            HidePickers(*this);
            SetColSizing(*this, true);
            break;
    }
    // The cell is read after the switch, so the panel shows a picker value or file name that was
    // stored just now.
    StatusBar1->SetPanelText(2, StringGrid1->Cells(ACol, ARow));
}

void TForm1::StringGrid1SetEditText(TObject*, int ACol, int ARow, const std::string& Value) {
    if (RefillClosesEditor) return;
    // The first edit in the append row creates its record, so the lookup below then finds it.
    if (IsAppendRow(*this, ARow)) MakeRowFromAppendRow(*this, ACol, ARow);
    TPriceItem* item = RecordOfRow(*this, ARow);
    if (!item) return;
    switch (ACol) {
        case 1: item->Product = Value; break;
        case 2: item->Type = Value; break;
        case 3:
            // The text is cut into five pieces of up to 255 bytes. 600 bytes give 255, 255 and 90,
            // then two empty pieces that clear older text; anything past 1275 bytes is dropped.
            for (size_t k = 0; k < 5; ++k)
                item->Description[k] = Value.size() > 255 * k ? std::string_view(Value).substr(255 * k, 255) : "";
            break;
        case 4: {
            long double number;
            // An empty price is accepted and stored as empty. The parsed number serves only as a
            // check, and the text is kept as typed.
            if (!Value.empty() && !TryStrToFloat(Value, number)) {
                ShowMessage("Chybná číselná hodnota !"_cp);
                StringGrid1->SetCells(ACol, ARow, "0");
                // Looked up again: no record pointer is kept across a modal box.
                if ((item = RecordOfRow(*this, ARow))) item->Price = "0";
            } else {
                item->Price = Value;
            }
            break;
        }
        case 5: item->MarginGroup = Value; break;
        case 6: item->Picture = Value; break;
        case 7: item->PromotionGroup = Value; break;
        default: break;
    }
    StatusBar1->SetPanelText(2, StringGrid1->Cells(ACol, ARow));
}

void TForm1::StringGrid1TopLeftChanged(TObject*) {
    // Scrolling moves the current cell on the screen, so its picker is laid out again from the new
    // rectangle. Unlike a selection, this opens no picture dialog.
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const bool dataRow = IsDataRow(*this, r);
    switch (c) {
        case MarginColumn:
        case PromotionColumn:
            if (dataRow) PlacePicker(*this, c, r);
            break;
        case PictureColumn:
            if (dataRow) {
                HidePickers(*this);
                SetColSizing(*this, false);
            }
            break;
        default:
            HidePickers(*this);
            SetColSizing(*this, true);
            break;
    }
}

void TForm1::ComboBox1Exit(TObject*) { LeavePicker(*this, ComboBox1, MarginColumn); }

void TForm1::ComboBox2Exit(TObject*) { LeavePicker(*this, ComboBox2, PromotionColumn); }

void TForm1::ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState) {
    const std::string label = Index >= 0 && Index < 10 ? Settings.Coefficients[Index].str() : "";
    DrawPickerItem(Control, Index, Rect, label);
}

void TForm1::ComboBox2DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState) {
    // The first item shows PromotionNames[1] and the fifth PromotionNames[5], so element 0 is not
    // shown here. An index outside 0 to 4 gets an empty label.
    const std::string label = Index >= 0 && Index < 5 ? Settings.PromotionNames[Index + 1].str() : "";
    DrawPickerItem(Control, Index, Rect, label);
}
