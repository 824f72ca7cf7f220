// The main window: the frame, its menus and the state shared between the windows. Its member
// functions live in the folder of their area (sheetgrid/, dialogs/, export/).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/comctrls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/grids.h"
#include "platform/controls/menus.h"
#include "platform/controls/stdctrls.h"
#include "platform/runtime/files.h"
#include "workbook/records.h"

class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* AOwner);

    // Frame.
    TPanel* Panel2;
    TTabControl* TabControl1;
    TStringGrid* StringGrid1;
    TStatusBar* StatusBar1;
    TEdit* Edit3;
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TOpenDialog* OpenDialog1;
    TSaveDialog* SaveDialog1;
    TOpenDialog* OpenDialog2;
    TOpenDialog* OpenDialog3;

    // Main menu.
    TMainMenu* MainMenu1;
    TMenuItem *File1, *Nov1, *Importbackup1, *Ulodo1, *N1, *Exit1;
    TMenuItem *Edit1, *ada1, *Koprovat1, *Vloit1, *N3, *Smazat1, *dek2, *N5, *odlova1;
    TMenuItem *Sheet1, *Add1, *Delete1;
    TMenuItem *Sort1, *Manufacturer1, *Product1, *Type1, *Price1;
    TMenuItem *N6, *Prices1, *Akce1, *Automatizace1, *N7, *Cesta1;
    TMenuItem *Export1, *HTML1, *Componentlist1;
    TMenuItem *About1, *Npovda1, *Gorvinnet1;

    // Pop-up menu of the grid.
    TPopupMenu* PopupMenu1;
    TMenuItem *Koprovat2, *Vloit2, *N2, *Smazat2, *dek1, *N4, *Vloitoddlova1;

    // Start-up and shutdown (app/).
    void FormShow(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void Exit1Click(TObject* Sender);
    // The workbook commands of "&Soubor" (app/).
    void Nov1Click(TObject* Sender);
    void Importbackup1Click(TObject* Sender);
    void Ulodo1Click(TObject* Sender);
    void TabControl1Change(TObject* Sender);

    // The workbook in memory and its file (app/).
    void LoadWorkbook();
    void SaveWorkbook();
    // The caption: AppTitle, " -> [", the workbook path and "]".
    void SetWorkbookCaption();

    // The grid's painting, editing and pickers, the rename editor, the row, sheet and sort
    // commands (sheetgrid/).
    void StringGrid1DrawCell(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State);
    void StringGrid1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void StringGrid1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StringGrid1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void StringGrid1KeyUp(TObject* Sender, WORD& Key, TShiftState Shift);
    void StringGrid1KeyPress(TObject* Sender, char& Key);
    void StringGrid1SelectCell(TObject* Sender, int ACol, int ARow, bool& CanSelect);
    void StringGrid1SetEditText(TObject* Sender, int ACol, int ARow, const std::string& Value);
    void StringGrid1TopLeftChanged(TObject* Sender);
    void ComboBox1Exit(TObject* Sender);
    void ComboBox2Exit(TObject* Sender);
    void ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void ComboBox2DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState State);
    void Koprovat1Click(TObject* Sender);
    void Vloit1Click(TObject* Sender);
    void Smazat1Click(TObject* Sender);
    void dek1Click(TObject* Sender);
    void Vloitoddlova1Click(TObject* Sender);
    void Add1Click(TObject* Sender);
    void Delete1Click(TObject* Sender);
    void TabControl1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void TabControl1Changing(TObject* Sender, bool& AllowChange);
    void Edit3KeyDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void Edit3Exit(TObject* Sender);
    void Manufacturer1Click(TObject* Sender);
    void Product1Click(TObject* Sender);
    void Type1Click(TObject* Sender);
    void Price1Click(TObject* Sender);

    // The one refill of the grid and RowList from the shown sheet (sheetgrid/).
    void ShowSheet();
    // Header row: columns 1 to 7, the product, type and price headers with the given length limits.
    void WriteColumnHeaders(const std::int32_t (&limits)[3]);
    // Header row: only the product, type and price headers ("Oznaceni (", "Nazev (", "Cena (").
    void WriteLimitHeaders(const std::int32_t (&limits)[3]);

    // The commands that open the small dialogs and the help window (dialogs/).
    void Prices1Click(TObject* Sender);
    void Akce1Click(TObject* Sender);
    void Automatizace1Click(TObject* Sender);
    void Cesta1Click(TObject* Sender);
    void About1Click(TObject* Sender);
    void Gorvinnet1Click(TObject* Sender);

    // The two export commands, "Jako stránku ..." and "Jako text ..." (export/).
    void HTML1Click(TObject* Sender);
    void Componentlist1Click(TObject* Sender);

private:
    // The workbook file as loaded, when a save would change its bytes (another writer's filler, a
    // trailing partial record): the first save over it keeps it as a backup.
    std::optional<TFileId> KeepBeforeSave;
    // Each area binds the events of its handlers to the components here.
    void BindSheetGridEvents();
    void BindDialogEvents();
    void BindExportEvents();
};

// The windows.
extern TForm1* Form1;

extern const std::string AppTitle;  // "gV Kalvero 2.2 Zeta"

// The state shared between the windows.
extern TSettings Settings;
extern std::vector<TPriceItem> PriceItems;  // every row of every sheet, in file order
extern std::string HeaderText;              // the workbook file's header text, kept unchanged
// Grid row to PriceItems index for the shown sheet; slot 0 stands for the header row. One slot per
// grid row except the append row.
extern std::vector<std::int32_t> RowList;
// The cell selected last, on which the row commands act.
extern std::int32_t SelectedRow;
extern std::int32_t SelectedCol;
// The folder of the executable, ending with '/'; set by the show handler.
extern std::string ProgramFolder;

// The folder of the running executable, ending with '/'.
std::string ExecutableFolder();
// When not empty, the show handler takes this folder in place of the executable's (tests).
extern std::string ProgramFolderOverride;

// The settings file in the program folder.
std::string SettingsPath();
