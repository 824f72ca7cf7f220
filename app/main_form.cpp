/*
 * Builds the main window and carries the workbook through its life: load, switch, save and close.
 * FormShow reads the settings first, since they name the workbook, then LoadWorkbook fills the tab
 * strip and the shared globals through TabStripSink, and ShowSheet fills the grid from them. The
 * menu commands change Settings.WorkbookPath and then call LoadWorkbook or SaveWorkbook, which
 * both work on that path. KeepBeforeSave links the two: a load sets it when the file on disk must
 * survive the next save, and a successful save clears it.
 */
#include "app/main_form.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <exception>

#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_check.h"
#include "workbook/workbook_file.h"

TForm1* Form1 = nullptr;
const std::string AppTitle = "gV Kalvero 2.2 Zeta";
TSettings Settings{};
std::vector<TPriceItem> PriceItems;
std::string HeaderText;
std::int32_t SelectedRow = 0;
std::int32_t SelectedCol = 0;
std::string ProgramFolder;
std::string ProgramFolderOverride;

namespace {

// Eight columns of this width add up to 524280, far inside the range of an int.
constexpr std::int32_t MaxColumnWidth = 65535;

// Appends the item to its parent, so the order of the calls is the order in the menu. An item made
// without a handler stays inert until one of the Bind functions assigns its OnClick.
TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const char* name, const std::string& caption,
                   TNotifyEvent onClick = nullptr) {
    auto* item = new TMenuItem(owner);
    item->Name = name;
    item->SetCaption(caption);
    item->OnClick = std::move(onClick);
    parent->Add(item);
    return item;
}

}  // namespace

// Creates every control before any event is bound, because the handlers and the Bind functions at
// the end use these pointers. No file is read here; that waits for FormShow.
TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
    Name = "Form1";
    SetBounds(0, 0, 958, 672);
    Position = poDesktopCenter;
    Font().Name = "MS Sans Serif";
    Font().Size = 8;

    Panel2 = new TPanel(this);
    Panel2->Name = "Panel2";
    Panel2->SetParent(this);
    Panel2->BevelOuter = bvLowered;
    Panel2->BevelInner = bvSpace;
    Panel2->SetAlign(alClient);

    TabControl1 = new TTabControl(this);
    TabControl1->Name = "TabControl1";
    TabControl1->SetParent(Panel2);
    TabControl1->Style = tsFlatButtons;
    TabControl1->SetTabHeight(18);
    TabControl1->SetAlign(alClient);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->Name = "StatusBar1";
    StatusBar1->SetParent(TabControl1);
    StatusBar1->SetAlign(alBottom);
    StatusBar1->AddPanel(50);
    StatusBar1->AddPanel(50);
    StatusBar1->AddPanel(50);  // the last panel takes the rest

    StringGrid1 = new TStringGrid(this);
    StringGrid1->Name = "StringGrid1";
    StringGrid1->SetParent(TabControl1);
    StringGrid1->SetAlign(alClient);
    StringGrid1->SetColCount(8);
    StringGrid1->SetRowCount(2);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetDefaultRowHeight(16);
    StringGrid1->Font().Name = "Arial";
    StringGrid1->Font().Size = 8;
    StringGrid1->Font().Charset = EASTEUROPE_CHARSET;
    StringGrid1->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                            goDrawFocusSelected | goColSizing | goRowSelect);
    // These widths hold only until FormShow replaces them with the ones from the settings.
    const int widths[8] = {50, 120, 120, 300, 120, 50, 120, 50};
    for (int c = 0; c < 8; ++c) StringGrid1->SetColWidths(c, widths[c]);

    Edit3 = new TEdit(this);
    Edit3->Name = "Edit3";
    Edit3->SetParent(TabControl1);
    Edit3->Hide();

    ComboBox1 = new TComboBox(this);
    ComboBox1->Name = "ComboBox1";
    ComboBox1->SetParent(TabControl1);
    ComboBox1->Style = csOwnerDrawFixed;
    ComboBox1->ItemHeight = 13;
    ComboBox1->DropDownCount = 10;
    // Item i - 1 carries the text i, so index 0 is group "1" and index 9 is group "10".
    for (int i = 1; i <= 10; ++i) ComboBox1->Items().Add(std::to_string(i));
    ComboBox1->Hide();

    ComboBox2 = new TComboBox(this);
    ComboBox2->Name = "ComboBox2";
    ComboBox2->SetParent(TabControl1);
    ComboBox2->Style = csOwnerDrawFixed;
    ComboBox2->ItemHeight = 13;
    ComboBox2->DropDownCount = 5;
    for (int i = 1; i <= 5; ++i) ComboBox2->Items().Add(std::to_string(i));
    ComboBox2->Hide();

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Name = "OpenDialog1";
    OpenDialog1->Filter = "Kalvero Files (*.kvf)|*.kvf";
    OpenDialog1->DefaultExt = "*.kvf";
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Name = "SaveDialog1";
    SaveDialog1->Filter = "Kalvero files (*.kvf)|*.kvf";
    SaveDialog1->DefaultExt = "*.kvf";
    OpenDialog2 = new TOpenDialog(this);
    OpenDialog2->Name = "OpenDialog2";
    OpenDialog2->Filter = "Internet picture format (*.jpg, *.gif)|*.jpg; *.gif";
    OpenDialog3 = new TOpenDialog(this);
    OpenDialog3->Name = "OpenDialog3";
    OpenDialog3->Filter = "Textový soubor (*.txt)|*.txt"_cp;
    OpenDialog3->DefaultExt = "*.txt";

    MainMenu1 = new TMainMenu(this);
    MainMenu1->Name = "MainMenu1";
    TMenuItem* root = MainMenu1->Items();
    File1 = AddItem(this, root, "File1", "&Soubor");
    Nov1 = AddItem(this, File1, "Nov1", "Nový ..."_cp, [this](TObject* s) { Nov1Click(s); });
    Importbackup1 = AddItem(this, File1, "Importbackup1", "Otevřít z ..."_cp, [this](TObject* s) { Importbackup1Click(s); });
    Ulodo1 = AddItem(this, File1, "Ulodo1", "Uložit do ..."_cp, [this](TObject* s) { Ulodo1Click(s); });
    N1 = AddItem(this, File1, "N1", "-");
    Exit1 = AddItem(this, File1, "Exit1", "Uzavřít"_cp, [this](TObject* s) { Exit1Click(s); });

    Edit1 = AddItem(this, root, "Edit1", "&Editace");
    ada1 = AddItem(this, Edit1, "ada1", "Řada"_cp);
    Koprovat1 = AddItem(this, ada1, "Koprovat1", "Kopírovat"_cp);
    Vloit1 = AddItem(this, ada1, "Vloit1", "Vložit"_cp);
    N3 = AddItem(this, ada1, "N3", "-");
    Smazat1 = AddItem(this, ada1, "Smazat1", "- řádek"_cp);
    dek2 = AddItem(this, ada1, "dek2", "+ řádek"_cp);
    N5 = AddItem(this, ada1, "N5", "-");
    odlova1 = AddItem(this, ada1, "odlova1", "+ odělovač"_cp);
    Sheet1 = AddItem(this, Edit1, "Sheet1", "List");
    Add1 = AddItem(this, Sheet1, "Add1", "Nový"_cp);
    Delete1 = AddItem(this, Sheet1, "Delete1", "Smazat");
    Sort1 = AddItem(this, Edit1, "Sort1", "Setřiď"_cp);
    Manufacturer1 = AddItem(this, Sort1, "Manufacturer1", "Produkt");
    Product1 = AddItem(this, Sort1, "Product1", "Typ");
    Type1 = AddItem(this, Sort1, "Type1", "Popis");
    Price1 = AddItem(this, Sort1, "Price1", "Cena");
    N6 = AddItem(this, Edit1, "N6", "-");
    Prices1 = AddItem(this, Edit1, "Prices1", "Sazby ...");
    Akce1 = AddItem(this, Edit1, "Akce1", "Akce ...");
    Automatizace1 = AddItem(this, Edit1, "Automatizace1", "Automatizace ...");
    N7 = AddItem(this, Edit1, "N7", "-");
    Cesta1 = AddItem(this, Edit1, "Cesta1", "Hromadná záměna ..."_cp);

    Export1 = AddItem(this, root, "Export1", "E&xport");
    HTML1 = AddItem(this, Export1, "HTML1", "Jako stránku ..."_cp);
    Componentlist1 = AddItem(this, Export1, "Componentlist1", "Jako text ...");

    About1 = AddItem(this, root, "About1", "Po&moc !");
    Npovda1 = AddItem(this, About1, "Npovda1", "Nápověda"_cp);
    Gorvinnet1 = AddItem(this, About1, "Gorvinnet1", "Gorvin");
    SetMenu(MainMenu1);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->Name = "PopupMenu1";
    TMenuItem* popup = PopupMenu1->Items();
    Koprovat2 = AddItem(this, popup, "Koprovat2", "Kopírovat"_cp);
    Vloit2 = AddItem(this, popup, "Vloit2", "Vložit"_cp);
    N2 = AddItem(this, popup, "N2", "-");
    Smazat2 = AddItem(this, popup, "Smazat2", "- řádek"_cp);
    dek1 = AddItem(this, popup, "dek1", "+ řádek"_cp);
    N4 = AddItem(this, popup, "N4", "-");
    Vloitoddlova1 = AddItem(this, popup, "Vloitoddlova1", "+ oddělovač"_cp);

    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
    TabControl1->OnChange = [this](TObject* s) { TabControl1Change(s); };

    // The grid starts with the header row and the append row, and RowList with its header slot.
    RowList.assign(1, 0);

    // Called last: these functions attach handlers to components that must already exist.
    BindSheetGridEvents();
    BindDialogEvents();
    BindExportEvents();
}

// Falls back to "./" when the link cannot be read or holds no slash. For "/opt/kalvero/app" the
// last slash is at index 12, so the first 13 characters, "/opt/kalvero/", are kept and converted
// to code page 1250 like the program's other strings.
std::string ExecutableFolder() {
    char buf[PATH_MAX];
    // readlink writes no terminating zero, so the string is built from the returned length n.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
    std::string path = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    std::size_t slash = path.rfind('/');
    return Utf8ToCp1250(slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1));
}

std::string SettingsPath() { return ProgramFolder + "gvkvs.kvs"; }

// The order matters: the program folder gives the settings path, the settings give the workbook
// path, and the grid is filled last. An exception from LoadWorkbook skips the steps after it.
// Settings keeps the widths as read; only the grid gets the clamped ones, so 70000 is laid out as
// 65535 but stored again as 70000.
void TForm1::FormShow(TObject*) {
    SelectedCol = 1;
    SelectedRow = 1;
    ProgramFolder = ProgramFolderOverride.empty() ? ExecutableFolder() : ProgramFolderOverride;
    // Entering the folder serves as the test for its existence. Whichever way it goes, the next
    // line makes the program folder current. A failed CreateDir is ignored.
    if (!SetCurrentDir(ProgramFolder + "ftptmp")) CreateDir(ProgramFolder + "ftptmp");
    SetCurrentDir(ProgramFolder);
    LoadSettings(Settings, SettingsPath());
    // Zero limits give the headers a text before the load; the real limits follow in the last
    // line, after the grid has been filled.
    const std::int32_t none[3] = {0, 0, 0};
    WriteColumnHeaders(none);
    // A damaged settings file may hold any width; the grid gets one that its geometry can add up.
    for (int c = 0; c < 8; ++c) StringGrid1->SetColWidths(c, std::clamp(Settings.ColumnWidths[c], 0, MaxColumnWidth));
    StringGrid1->SetColor(0x00E0EFEF);
    ComboBox1->SetItemIndex(0);
    ComboBox2->SetItemIndex(0);
    LoadWorkbook();
    // Must come before ShowSheet, or the grid would show the promotion groups as they were before
    // the move.
    AutoMovePromotionGroups(PriceItems, Settings);
    ShowSheet();
    WriteLimitHeaders(Settings.ExportMaxLengths);
}

// Saves without asking. The window closes unless the save throws and the user then declines to end
// without saving; caNone keeps it open with the data still in memory, so closing can be tried
// again. The failure may come from the workbook or from the settings file, which is written
// second.
void TForm1::FormClose(TObject*, TCloseAction& Action) {
    try {
        SaveWorkbook();
    } catch (const std::exception& e) {
        Application->ShowException(e);
        // A settings file that cannot be written would otherwise keep the program from ever ending.
        if (MessageDlg("Data se nepodařilo uložit. Ukončit program bez uložení ?"_cp, mtConfirmation, mbYesNo) !=
            mrYes)
            Action = caNone;
    }
}

void TForm1::Exit1Click(TObject*) { Close(); }

void TForm1::TabControl1Change(TObject*) { ShowSheet(); }

void TForm1::SetWorkbookCaption() { SetCaption(AppTitle + " -> [" + Settings.WorkbookPath.str() + "]"); }

namespace {

// The workbook reader's view of the main window: the tab strip holds the sheet names.
class TabStripSink : public WorkbookSink {
public:
    // Keeps a reference to the tab strip, so it must not outlive it; LoadWorkbook uses it as a
    // local for one read.
    explicit TabStripSink(TTabControl& tabs) : Tabs(tabs) {}
    void ClearSheets() override { Tabs.Tabs().Clear(); }
    void AddSheet(const std::string& name) override { Tabs.Tabs().Add(name); }
    void SetHeaderText(const std::string& text) override { HeaderText = text; }
    // The old RowList slots index the replaced PriceItems, so all but the header slot are dropped
    // at once; ShowSheet builds them again.
    void SetItems(std::vector<TPriceItem>&& items) override {
        PriceItems = std::move(items);
        RowList.resize(1);
    }

private:
    TTabControl& Tabs;
};

// A file that is no workbook is left as it is: the user is told, and nothing loads it.
bool RefusedAsNoWorkbook(const std::string& path) {
    if (!IsPlainlyNotAWorkbook(path, SettingsPath())) return false;
    MessageDlg("Soubor \""_cp + path + "\" není sešit programu Kalvero, nebyl otevřen ani změněn."_cp, mtError,
               mbOK);
    return true;
}

}  // namespace

// Settles the path first, then reads. It does not fill the grid: the callers run ShowSheet
// afterwards, some after moving the promotion groups.
void TForm1::LoadWorkbook() {
    // An empty path, as in default settings, means no workbook has been used yet, so a free name
    // is taken.
    if (Settings.WorkbookPath.Len == 0) Settings.WorkbookPath = FreeWorkbookName(ProgramFolder);
    // A refused file is replaced by a free name here, so that the save at the close cannot write
    // over it.
    if (RefusedAsNoWorkbook(Settings.WorkbookPath.str())) Settings.WorkbookPath = FreeWorkbookName(ProgramFolder);
    TabStripSink sink(*TabControl1);
    WorkbookFileOrigin origin;
    // Kept by the first save unless it writes the file's bytes again; also after a load that failed.
    KeepBeforeSave = FileIdOf(Settings.WorkbookPath.str());
    // The backup is dropped for a new workbook, or when a save would give back the bytes just
    // read. If the read throws, this line is never reached and KeepBeforeSave stays set.
    if (ReadWorkbookFile(Settings.WorkbookPath.str(), sink, &origin) == WorkbookLoad::New ||
        SavedAsRead(origin, HeaderText, TabControl1->Tabs().Items()))
        KeepBeforeSave.reset();
    // Without sheets there is no tab to select, which -1 expresses.
    TabControl1->SetTabIndex(TabControl1->Tabs().Count() > 0 ? 0 : -1);
    SetWorkbookCaption();
}

// Workbook first, settings second. If the workbook write throws, KeepBeforeSave survives, so a
// later attempt still makes the backup, and the settings file is not touched.
void TForm1::SaveWorkbook() {
    WriteWorkbookFile(Settings.WorkbookPath.str(), HeaderText, TabControl1->Tabs().Items(), PriceItems,
                      KeepBeforeSave);
    KeepBeforeSave.reset();  // the file is the program's own now
    StoreSettings(Settings, SettingsPath());
}

// A save that throws leaves the handler before the path changes, so the current workbook stays
// open. Any answer other than yes goes on without saving.
void TForm1::Nov1Click(TObject*) {
    if (MessageDlg("Uložit změny dat ?"_cp, mtConfirmation, mbYesNo) == mrYes) SaveWorkbook();
    Settings.WorkbookPath = FreeWorkbookName(ProgramFolder);
    LoadWorkbook();
    ShowSheet();
    SetWorkbookCaption();
}

// The question precedes the file dialog, so a yes saves the current workbook even when the dialog
// is then cancelled.
void TForm1::Importbackup1Click(TObject*) {
    if (MessageDlg("Uložit změny dat ?"_cp, mtConfirmation, mbYesNo) == mrYes) SaveWorkbook();
    if (!OpenDialog1->Execute()) {
        SetWorkbookCaption();
        return;
    }
    // Going through ShortString makes the check below see exactly the string that LoadWorkbook
    // will use.
    ShortString chosen;
    chosen = OpenDialog1->FileName;  // the path as it would be stored
    // Checked before the path is assigned; otherwise LoadWorkbook would swap a refused file for a
    // new workbook, and the current one would be lost from the window.
    if (RefusedAsNoWorkbook(chosen.str())) {
        SetWorkbookCaption();
        return;
    }
    Settings.WorkbookPath = chosen;
    LoadWorkbook();
    AutoMovePromotionGroups(PriceItems, Settings);
    ShowSheet();
    SetWorkbookCaption();
}

// The path is set before the save because SaveWorkbook writes to it, and the settings stored by
// the same call then name the new file.
void TForm1::Ulodo1Click(TObject*) {
    if (!SaveDialog1->Execute()) return;
    Settings.WorkbookPath = SaveDialog1->FileName;
    SaveWorkbook();
    SetWorkbookCaption();
}
