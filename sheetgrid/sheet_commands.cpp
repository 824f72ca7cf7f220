// The sheet commands: adding and deleting a sheet, renaming it in place, refusing a change of tab
// during a rename.
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "sheetgrid/grid_state.h"
#include "sheetgrid/sheet_records.h"
#include "workbook/workbook_file.h"

void TForm1::Add1Click(TObject*) {
    const int n = TabControl1->Tabs().Count();
    if (n >= static_cast<int>(MaxSheets)) {
        MessageDlg("Sešit už má 255 listů, další list přidat nelze."_cp, mtWarning, mbOK);
        return;
    }
    TabControl1->Tabs().Add("Nový "_cp + IntToStr(n + 1));
    // n is the old tab count and so the new tab's index. It must be selected before ShowSheet,
    // which picks the records by TabIndex.
    TabControl1->SetTabIndex(n);
    TPriceItem item = NewPriceItem(n + 1);
    for (auto& piece : item.Description) piece = " ";
    PriceItems.push_back(item);
    ShowSheet();
}

void TForm1::Delete1Click(TObject*) {
    const int k = TabControl1->TabIndex();
    if (k < 0) return;  // no sheet to delete, nothing to ask
    if (MessageDlg("Smazat data tohoto listu ?", mtWarning, mbYesNo) != mrYes) return;
    // Later sheets are renumbered here and the tab is removed next, so that records and tabs match
    // again before the refill.
    DeleteSheetRecords(PriceItems, static_cast<uint8_t>(k + 1));
    TabControl1->Tabs().Delete(k);
    TabControl1->SetTabIndex(k - 1);
    ShowSheet();
}

void TForm1::TabControl1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    const int i = TabControl1->TabIndex();
    if (Button != mbRight || i < 0) return;
    const TRect tab = TabControl1->TabRect(i);
    // Only a right click strictly inside the current tab starts a rename; one on another tab does
    // nothing.
    if (!PtInRectStrict(tab.Left, tab.Top, tab.Right, tab.Bottom, X, Y)) return;
    // Shown first, since a hidden control cannot take the focus.
    Edit3->Show();
    Edit3->SetFocus();
    Edit3->SetBoundsRect(tab);
    Edit3->SetText(TabControl1->Tabs()[i]);
}

// Edit3Exit writes to whichever tab is current, so a change during a rename would put the name on
// the wrong tab.
void TForm1::TabControl1Changing(TObject*, bool& AllowChange) { AllowChange = !Edit3->Visible(); }

void TForm1::Edit3KeyDown(TObject* Sender, WORD& Key, TShiftState) {
    if (Key == VK_RETURN) Edit3Exit(Sender);
}

void TForm1::Edit3Exit(TObject*) {
    Edit3->Hide();
    TabControl1->Tabs().Put(TabControl1->TabIndex(), Edit3->Text());
}
