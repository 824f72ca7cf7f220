// The events of the grid's area, bound to their handlers.
#include "sheetgrid/grid_state.h"

// The controls and menu items must exist before this runs, as each is dereferenced here. The
// lambdas hold a bare this, so the form must outlive every event they can receive.
// StringGrid1SelectCell records SelectedRow and SelectedCol, which the row commands and the
// pickers' exit handlers read later.
void TForm1::BindSheetGridEvents() {
    TStringGrid& g = *StringGrid1;
    g.OnDrawCell = [this](TObject* s, int c, int r, TRect rect, TGridDrawState st) { StringGrid1DrawCell(s, c, r, rect, st); };
    g.OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) { StringGrid1MouseMove(s, sh, x, y); };
    g.OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { StringGrid1MouseDown(s, b, sh, x, y); };
    g.OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { StringGrid1MouseUp(s, b, sh, x, y); };
    g.OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { StringGrid1KeyUp(s, k, sh); };
    g.OnKeyPress = [this](TObject* s, char& k) { StringGrid1KeyPress(s, k); };
    g.OnSelectCell = [this](TObject* s, int c, int r, bool& can) { StringGrid1SelectCell(s, c, r, can); };
    g.OnSetEditText = [this](TObject* s, int c, int r, const std::string& v) { StringGrid1SetEditText(s, c, r, v); };
    g.OnTopLeftChanged = [this](TObject* s) { StringGrid1TopLeftChanged(s); };
    // This is the form's own event. A resize can shift the current cell without any scroll, so it
    // runs the scroll handler, which lays the picker over the cell again when a data row's column
    // 5 or 7 is current.
    OnResize = [this](TObject* s) { StringGrid1TopLeftChanged(s); };

    ComboBox1->OnExit = [this](TObject* s) { ComboBox1Exit(s); };
    ComboBox2->OnExit = [this](TObject* s) { ComboBox2Exit(s); };
    ComboBox1->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox1DrawItem(c, i, r, st); };
    ComboBox2->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox2DrawItem(c, i, r, st); };

    TabControl1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) { TabControl1MouseDown(s, b, sh, x, y); };
    TabControl1->OnChanging = [this](TObject* s, bool& allow) { TabControl1Changing(s, allow); };
    // Enter and loss of focus both end in Edit3Exit, so either one stores the new tab name.
    Edit3->OnKeyDown = [this](TObject* s, WORD& k, TShiftState sh) { Edit3KeyDown(s, k, sh); };
    Edit3->OnExit = [this](TObject* s) { Edit3Exit(s); };

    // The handler comes by value and is moved into the item. Each pass of the loops below
    // therefore builds its own lambda, and paired items share a method but no function object.
    auto bind = [](TMenuItem* item, TNotifyEvent handler) { item->OnClick = std::move(handler); };
    for (TMenuItem* item : {Koprovat1, Koprovat2}) bind(item, [this](TObject* s) { Koprovat1Click(s); });
    for (TMenuItem* item : {Vloit1, Vloit2}) bind(item, [this](TObject* s) { Vloit1Click(s); });
    for (TMenuItem* item : {Smazat1, Smazat2}) bind(item, [this](TObject* s) { Smazat1Click(s); });
    for (TMenuItem* item : {dek2, dek1}) bind(item, [this](TObject* s) { dek1Click(s); });
    for (TMenuItem* item : {odlova1, Vloitoddlova1}) bind(item, [this](TObject* s) { Vloitoddlova1Click(s); });
    bind(Add1, [this](TObject* s) { Add1Click(s); });
    bind(Delete1, [this](TObject* s) { Delete1Click(s); });
    bind(Manufacturer1, [this](TObject* s) { Manufacturer1Click(s); });
    bind(Product1, [this](TObject* s) { Product1Click(s); });
    bind(Type1, [this](TObject* s) { Type1Click(s); });
    bind(Price1, [this](TObject* s) { Price1Click(s); });
}
