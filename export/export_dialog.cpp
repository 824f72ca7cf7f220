/*
 * Builds the export form in code and moves data between its controls, a design package and the
 * caller. The constructor creates the controls and wires the handlers; showing the form then runs
 * FormCreate, which loads the package named in EDesign, so that path has to be filled in before
 * the form is shown. Reading a package fills the shared LoadedDesign, from which the design name
 * and the column switches are taken. The Export button turns two file checks into the modal
 * result, and Fields gathers the choices into a plain structure.
 */
#include "export/export_dialog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/main_form.h"
#include "export/design_reader.h"
#include "export/file_copy.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"

// Null until a dialog is assigned from outside; the constructor does not register itself here.
THTMLExport* HTMLExport = nullptr;
// Six entries let the promotion numbers 1 to 5 index the array directly; the drawing code does not
// read entry 0.
ShortString ExportPromotionNames[6];

namespace {

// The owner goes to the constructor, while the parent is the container that the bounds are counted
// from. The parent must already exist, which fixes the creation order in the form's constructor:
// page, group box, then the controls inside it.
template <class T>
T* Make(TComponent* owner, TControl* parent, const char* name, int left, int top, int width, int height) {
    T* c = new T(owner);
    c->Name = name;
    c->SetParent(parent);
    c->SetBounds(left, top, width, height);
    return c;
}

// Sets a position but no size, unlike Make; a label that needs a fixed box, such as Label6, goes
// through Make instead.
TLabel* MakeLabel(TComponent* owner, TControl* parent, const char* name, int left, int top, const std::string& caption) {
    TLabel* l = new TLabel(owner);
    l->Name = name;
    l->SetParent(parent);
    l->SetLeft(left);
    l->SetTop(top);
    l->SetCaption(caption);
    return l;
}

// The checked state is set before the caller can attach OnClick, so no handler of the form can run
// for this initial value.
TCheckBox* MakeCheck(TComponent* owner, TControl* parent, const char* name, int left, int top, int width,
                     const std::string& caption, bool checked, bool captionLeft) {
    TCheckBox* c = Make<TCheckBox>(owner, parent, name, left, top, width, 17);
    c->SetCaption(caption);
    c->TabStop = true;
    if (captionLeft) c->Alignment = taLeftJustify;
    c->SetChecked(checked);
    return c;
}

TTabSheet* MakePage(TComponent* owner, TPageControl* control, const char* name, const std::string& caption) {
    TTabSheet* page = new TTabSheet(owner);
    page->Name = name;
    page->SetPageControl(control);
    page->SetCaption(caption);
    return page;
}

}  // namespace

// Succeeding has a side effect: a path that did not exist is left behind as an empty file.
bool CanWriteFile(const std::string& path) {
    if (path.empty()) return false;
    // The pages replace the entry file later: only a regular file may stand there (never a device
    // or a link), and one that the user may write.
    struct stat st {};
    // lstat describes a link itself, so a symbolic link fails S_ISREG even when it leads to a
    // regular file. An existing file is not opened here.
    if (::lstat(OsPath(path).c_str(), &st) == 0) return S_ISREG(st.st_mode) && MayWriteFile(path);
    // Missing: created empty, never through a link planted meanwhile.
    const int fd = ::open(OsPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    // Covers a missing folder or denied access, and also a file that appeared after lstat, because
    // O_EXCL refuses any existing name.
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

THTMLExport::THTMLExport(TComponent* AOwner) : TForm(AOwner) {
    Name = "HTMLExport";
    SetCaption("Export ...");
    BorderStyle = bsDialog;
    BorderIcons = 0;
    Position = poMainFormCenter;
    SetClientSize(416, 315);
    SetVisible(false);
    // Bound to OnShow, so despite its name the handler runs on showing and not during
    // construction.
    OnShow = [this](TObject* s) { FormCreate(s); };

    Export = new TPageControl(this);
    Export->Name = "Export";
    Export->SetParent(this);
    Export->Style = tsFlatButtons;
    Export->SetAlign(alClient);

    // Page "Export".
    TabSheet1 = MakePage(this, Export, "TabSheet1", "Export");
    GroupBox1 = Make<TGroupBox>(this, TabSheet1, "GroupBox1", 8, 4, 393, 61);
    GroupBox1->SetCaption(" Sloupce ");
    Check1 = MakeCheck(this, GroupBox1, "Check1", 16, 24, 65, "Produkt", true, false);
    Check2 = MakeCheck(this, GroupBox1, "Check2", 88, 24, 65, "Typ", true, false);
    Check3 = MakeCheck(this, GroupBox1, "Check3", 160, 24, 65, "Popis", true, false);
    Check4 = MakeCheck(this, GroupBox1, "Check4", 232, 24, 65, "Cena", true, false);
    Check5 = MakeCheck(this, GroupBox1, "Check5", 304, 24, 65, "Náhled"_cp, true, false);

    GroupBox5 = Make<TGroupBox>(this, TabSheet1, "GroupBox5", 8, 70, 393, 105);
    GroupBox5->SetCaption(" Základní údaje "_cp);
    Label7 = MakeLabel(this, GroupBox5, "Label7", 16, 24, "Měna :"_cp);
    EMena = Make<TEdit>(this, GroupBox5, "EMena", 72, 24, 97, 17);
    EMena->TabStop = true;
    EMena->SetText(" Kč"_cp);
    Label2 = MakeLabel(this, GroupBox5, "Label2", 16, 48, "Datum : ");
    EDate = Make<TEdit>(this, GroupBox5, "EDate", 72, 48, 97, 16);
    EDate->TabStop = true;
    Label1 = MakeLabel(this, GroupBox5, "Label1", 16, 76, "Titulek :");
    ETitle = Make<TEdit>(this, GroupBox5, "ETitle", 72, 73, 289, 16);
    ETitle->TabStop = true;
    ETitle->SetText("Ceník komponent :"_cp);

    GroupBox2 = Make<TGroupBox>(this, TabSheet1, "GroupBox2", 8, 180, 393, 57);
    GroupBox2->SetCaption(" Cíl "_cp);
    Label3 = MakeLabel(this, GroupBox2, "Label3", 16, 24, "Cesta : ");
    EOutput = Make<TEdit>(this, GroupBox2, "EOutput", 56, 24, 305, 16);
    EOutput->TabStop = true;
    Button2 = Make<TButton>(this, GroupBox2, "Button2", 360, 24, 19, 17);
    Button2->SetCaption("...");
    Button2->TabStop = true;
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };

    Button1 = Make<TButton>(this, TabSheet1, "Button1", 120, 252, 75, 25);
    Button1->SetCaption("Export");
    Button1->Default = true;
    Button1->TabStop = true;
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    Button4 = Make<TButton>(this, TabSheet1, "Button4", 216, 252, 75, 25);
    Button4->SetCaption("Zruš"_cp);
    Button4->ModalResult = mrCancel;
    Button4->TabStop = true;

    // Page "Design".
    TabSheet2 = MakePage(this, Export, "TabSheet2", "Design");
    GroupBox3 = Make<TGroupBox>(this, TabSheet2, "GroupBox3", 8, 4, 393, 229);
    GroupBox3->SetCaption(" Design ");
    Label5 = MakeLabel(this, GroupBox3, "Label5", 16, 24, "Balíček : "_cp);
    EDesign = Make<TEdit>(this, GroupBox3, "EDesign", 64, 24, 297, 16);
    EDesign->TabStop = true;
    Button3 = Make<TButton>(this, GroupBox3, "Button3", 360, 24, 19, 17);
    Button3->SetCaption("...");
    Button3->TabStop = true;
    Button3->OnClick = [this](TObject* s) { EDesignClick(s); };
    Label4 = MakeLabel(this, GroupBox3, "Label4", 16, 54, "Ukázka :"_cp);
    Panel1 = Make<TPanel>(this, GroupBox3, "Panel1", 64, 54, 313, 16);
    Panel1->BevelOuter = bvLowered;
    Panel1->SetColor(clScrollBar);
    Label6 = Make<TLabel>(this, Panel1, "Label6", 2, 2, 316, 12);
    Label6->AutoSize = false;
    Label6->Alignment = taCenter;
    Label6->SetColor(clWhite);
    Label6->SetCaption("Ukázka :"_cp);
    // The frame leaves 2 pixels around the image on each side: 210 + 2 = 212, 96 + 2 = 98, and 100
    // + 2 * 2 = 104.
    Bevel1 = Make<TBevel>(this, GroupBox3, "Bevel1", 210, 96, 104, 104);
    Image1 = Make<TImage>(this, GroupBox3, "Image1", 212, 98, 100, 100);
    CheckBox1 = MakeCheck(this, GroupBox3, "CheckBox1", 16, 96, 137, "Cenové vysvětlivky"_cp, true, true);
    CheckBox2 = MakeCheck(this, GroupBox3, "CheckBox2", 16, 120, 137, "Generovat první stranu"_cp, true, true);
    CheckBox3 = MakeCheck(this, GroupBox3, "CheckBox3", 24, 136, 129, "Vložit text"_cp, true, true);
    CheckBox4 = MakeCheck(this, GroupBox3, "CheckBox4", 24, 152, 129, "Vkládat akce"_cp, false, true);
    // Attached only after MakeCheck has set the state: the handler uses ComboBox1, which is
    // created on the next line.
    CheckBox4->OnClick = [this](TObject* s) { CheckBox4Click(s); };
    ComboBox1 = Make<TComboBox>(this, GroupBox3, "ComboBox1", 90, 178, 65, 22);
    ComboBox1->Style = csOwnerDrawFixed;
    ComboBox1->ItemHeight = 16;
    ComboBox1->TabStop = true;
    // With owner drawing these strings mainly give the list its five entries; the visible text is
    // composed in ComboBox1DrawItem from the index.
    for (int k = 1; k <= 5; ++k) ComboBox1->Items().Add(std::to_string(k));
    ComboBox1->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState s) { ComboBox1DrawItem(c, i, r, s); };

    // Page "Text".
    TabSheet3 = MakePage(this, Export, "TabSheet3", "Text");
    Memo1 = Make<TMemo>(this, TabSheet3, "Memo1", 8, 8, 393, 265);
    Memo1->ScrollBars = ssVertical;
    Memo1->TabStop = true;

    Export->SetActivePage(TabSheet1);

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->Name = "OpenDialog1";
    OpenDialog1->Filter = "Balíček designu ver.2 (*.dp2)|*.dp2"_cp;
    OpenDialog1->DefaultExt = "*.kvd";
    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->Name = "SaveDialog1";
    SaveDialog1->Title = "Vyberte cestu ...";
    SaveDialog1->Filter = "HTML File (*.htm, *.html)|*.htm; *.html";
    SaveDialog1->DefaultExt = "*.htm";
    SaveDialog1->Options = ofHideReadOnly | ofEnableSizing;
}

// k must be 1 to 5, as there is no range check; k = 3 reads checks[2], which is Check3.
TCheckBox* THTMLExport::ColumnCheck(int k) const {
    TCheckBox* const checks[5] = {Check1, Check2, Check3, Check4, Check5};
    return checks[k - 1];
}

void THTMLExport::FormCreate(TObject*) {
    EDate->SetText(TodayStr());
    const std::string package = EDesign->Text();
    // With no such file the design name, preview and column boxes keep their former state; only
    // the date has been renewed.
    if (!FileExists(package)) return;
    // Seeds the picker, so that a cancel in EDesignClick finds this package again and not an empty
    // name.
    OpenDialog1->FileName = package;
    ReadDesignRecord(package);
    // Must follow ReadDesignRecord, which fills LoadedDesign.
    Label6->SetCaption(LoadedDesign.Name.str());
    NactiNahled(package);
    for (int k = 1; k <= 5; ++k) {
        TCheckBox* check = ColumnCheck(k);
        // ColumnSwitchable counts from 0 and the columns from 1, so column 5 is looked up at index
        // 4.
        if (LoadedDesign.ColumnSwitchable[k - 1] != 0) {
            check->SetEnabled(true);
        } else {
            // A column the design does not let the user switch is forced on before it is locked.
            // Fields reads the check mark and ignores the enabled state, so locking alone could
            // export the column as left out.
            check->SetChecked(true);
            check->SetEnabled(false);
        }
    }
}

void THTMLExport::EDesignClick(TObject*) {
    OpenDialog1->InitialDir = ProgramFolder;
    OpenDialog1->Execute();  // a cancel reads the file the picker holds again
    const std::string package = OpenDialog1->FileName;
    // An empty or vanished choice leaves both the loaded design and the path in EDesign untouched.
    if (package.empty() || !FileExists(package)) return;
    ReadDesignRecord(package);
    NactiNahled(package);
    Label6->SetCaption(LoadedDesign.Name.str());
    // Stored last, so the field takes the new path only once the record and the preview have been
    // read.
    EDesign->SetText(package);
}

void THTMLExport::Button2Click(TObject*) {
    const std::string previous = EOutput->Text();
    // A cancel keeps the entry page path as it was.
    if (!SaveDialog1->Execute()) return;
    SaveDialog1->InitialDir = ExtractFilePath(previous);
    EOutput->SetText(SaveDialog1->FileName);
}

void THTMLExport::Button1Click(TObject*) {
    // Starts from success; each failed check below lowers the result to mrCancel. Neither check
    // returns early, so two bad paths produce two messages.
    SetModalResult(mrOk);
    if (!FileExists(EDesign->Text())) {
        MessageDlg("Musíte vybrat balíček s designem !"_cp, mtError, mbOK);
        SetModalResult(mrCancel);
    }
    // Runs even when the design check has failed, and creates the entry file if it is missing.
    if (!CanWriteFile(EOutput->Text())) {
        MessageDlg("Musíte vybrat soubor pro export !"_cp, mtError, mbOK);
        SetModalResult(mrCancel);
    }
}

void THTMLExport::CheckBox4Click(TObject*) {
    ComboBox1->SetEnabled(CheckBox4->Checked());
    // Each time the picker is enabled the selection returns to the first promotion; disabling it
    // leaves the selection alone.
    if (ComboBox1->Enabled()) ComboBox1->SetItemIndex(0);
}

void THTMLExport::ComboBox1DrawItem(TControl*, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas& canvas = ComboBox1->Canvas();
    canvas.FillRect(Rect);
    std::string text = std::to_string(Index + 1) + " (";
    // Index counts from 0 and the names from 1: Index 2 draws the number 3 with
    // ExportPromotionNames[3]. An index outside 0 to 4 gets no name, which keeps the read inside
    // the array.
    if (Index + 1 >= 1 && Index + 1 <= 5) text += ExportPromotionNames[Index + 1].str();
    text += "]";
    canvas.TextOut(Rect.Left + 2, Rect.Top, text);
}

void THTMLExport::NactiNahled(const std::string& packagePath) {
    // The size of Image1, 100 by 100 as constructed, is passed as the size for the preview.
    std::optional<TDecodedPicture> picture = ReadPreviewPicture(packagePath, Image1->Width(), Image1->Height());
    if (!picture) return;
    // The pixel buffer is moved because the local picture is not used again; the width and height
    // are plain numbers that the move does not disturb.
    Image1->SetPicture(picture->Width, picture->Height, std::move(picture->Rgb));
}

void THTMLExport::OdpojSoubory(const std::string& packagePath, const std::string& entryPagePath) {
    ExtractAttachedFiles(packagePath, entryPagePath);
}

void THTMLExport::KopirujSoubor(const std::string& sourcePath, const std::string& targetFolder) {
    CopyFileToFolder(sourcePath, targetFolder);
}

TExportDialogFields THTMLExport::Fields() const {
    TExportDialogFields f;
    for (int k = 1; k <= 5; ++k) f.Columns[k - 1] = ColumnCheck(k)->Checked();
    f.Legend = CheckBox1->Checked();
    f.InsertText = CheckBox3->Checked();
    f.Promotions = CheckBox4->Checked();
    // Copied even when CheckBox4 is off, so Promotions has to be looked at first. The index counts
    // from 0: the entry numbered 1 gives 0.
    f.PromotionIndex = ComboBox1->ItemIndex();
    f.Text = Memo1->Text();
    f.Date = EDate->Text();
    f.Title = ETitle->Text();
    return f;
}
