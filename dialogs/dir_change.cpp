/*
 * Builds the bulk-change dialog in code, collects its state into a TBulkChoices and runs the
 * command from opening to applying. The texts drawn in the pickers come from two global arrays,
 * which RunBulkChange refills from the settings before it shows the form. Drive and directory
 * controls feed the folder edit, and the edit's text is what the command finally uses. Group
 * numbers are 1-based, while picker indexes are 0-based.
 */
#include "dialogs/dir_change.h"

#include "dialogs/form_parts.h"
#include "platform/runtime/text.h"

TDirChange* DirChange = nullptr;
std::string BulkCoefficientTexts[11];
std::string BulkPromotionNames[6];

namespace {

// The bevel is 2 pixels wide and draws just its left side, which makes it a vertical divider
// between two columns.
TBevel* MakeLine(TDirChange& form, TControl* parent, const char* name, int left) {
    auto* bevel = new TBevel(&form);
    bevel->Name = name;
    bevel->SetParent(parent);
    bevel->Shape = bsLeftLine;
    bevel->SetBounds(left, 16, 2, 310);
    return bevel;
}

}  // namespace

TDirChange::TDirChange(TComponent* AOwner) : TForm(AOwner) {
    SetUpDialog(*this, "DirChange", "Hromadná záměna ..."_cp, biSystemMenu, 457, 385);
    OnShow = [this](TObject* s) { FormShow(s); };

    GroupBox1 = MakeGroupBox(*this, " Hromadná změna "_cp, 8, 8, 441, 337);
    Button1 = MakeOkButton(*this, 191, 352);

    // Left column: the picture folder.
    CheckBox1 = MakeCheckBox(*this, GroupBox1, "CheckBox1", "Změna cesty k obrázkům"_cp, 12, 20, 190);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->Name = "DriveComboBox1";
    DriveComboBox1->SetParent(GroupBox1);
    DriveComboBox1->TabStop = true;
    DriveComboBox1->SetBounds(12, 44, 190, 22);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->Name = "DirectoryListBox1";
    DirectoryListBox1->SetParent(GroupBox1);
    DirectoryListBox1->TabStop = true;
    DirectoryListBox1->SetBounds(12, 72, 190, 222);
    Edit1 = MakeEdit(*this, GroupBox1, "Edit1", 12, 302, 190);
    // Attached once the drive box, the directory list and Edit1 all exist, because the handlers
    // reach from one control into the next.
    DriveComboBox1->OnChange = [this](TObject* s) { DriveComboBox1Change(s); };
    DirectoryListBox1->OnChange = [this](TObject* s) { DirectoryListBox1Change(s); };

    Bevel1 = MakeLine(*this, GroupBox1, "Bevel1", 212);

    // Middle column: the margin group.
    CheckBox2 = MakeCheckBox(*this, GroupBox1, "CheckBox2", "Změna marže"_cp, 222, 20, 100);
    Label1 = MakeLabel(*this, GroupBox1, "Label1", "Aktuální :"_cp, 222, 52);
    ComboBox1 = MakeGroupPicker(*this, GroupBox1, "ComboBox1", 10, 222, 68, 97);
    Label2 = MakeLabel(*this, GroupBox1, "Label2", "Nová :"_cp, 222, 100);
    ComboBox2 = MakeGroupPicker(*this, GroupBox1, "ComboBox2", 10, 222, 116, 97);

    Bevel2 = MakeLine(*this, GroupBox1, "Bevel2", 326);

    // Right column: the promotion group.
    CheckBox3 = MakeCheckBox(*this, GroupBox1, "CheckBox3", "Změna akce"_cp, 334, 20, 100);
    Label3 = MakeLabel(*this, GroupBox1, "Label3", "Aktuální :"_cp, 334, 52);
    ComboBox3 = MakeGroupPicker(*this, GroupBox1, "ComboBox3", 5, 334, 68, 97);
    Label4 = MakeLabel(*this, GroupBox1, "Label4", "Nová :"_cp, 334, 100);
    ComboBox4 = MakeGroupPicker(*this, GroupBox1, "ComboBox4", 5, 334, 116, 97);

    // Both pickers of a pair share one draw handler, since current and new group show the same
    // list of texts.
    for (TComboBox* box : {ComboBox1, ComboBox2})
        box->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox1DrawItem(c, i, r, st); };
    for (TComboBox* box : {ComboBox3, ComboBox4})
        box->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox3DrawItem(c, i, r, st); };
}

void TDirChange::DriveComboBox1Change(TObject*) { DirectoryListBox1->SetDrive(DriveComboBox1->Drive()); }

void TDirChange::DirectoryListBox1Change(TObject*) {
    std::string folder = DirectoryListBox1->Directory();
    // ApplyBulkChange joins folder and file name without a separator, so the slash has to be added
    // here: "/x" becomes "/x/", the root "/" stays as it is, and an empty directory becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    Edit1->SetText(folder);
}

void TDirChange::FormShow(TObject*) {
    // Gives each picker a selection at every showing, so Choices starts from group 1. The check
    // boxes and the folder text are not reset here.
    for (TComboBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4}) box->SetItemIndex(0);
}

void TDirChange::ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState) {
    DrawGroupItem(Control, Index, Rect, BulkCoefficientTexts, 10);
}

void TDirChange::ComboBox3DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState) {
    DrawGroupItem(Control, Index, Rect, BulkPromotionNames, 5);
}

TBulkChoices TDirChange::Choices() const {
    TBulkChoices c;
    c.ChangePictureFolder = CheckBox1->Checked();
    c.PictureFolder = Edit1->Text();
    c.ChangeMarginGroup = CheckBox2->Checked();
    // The item index is one less than the group number: the third item has index 2 and gives group
    // 3. An index of -1, no selection, would give 0.
    c.MarginFrom = ComboBox1->ItemIndex() + 1;
    c.MarginTo = ComboBox2->ItemIndex() + 1;
    c.ChangePromotionGroup = CheckBox3->Checked();
    c.PromotionFrom = ComboBox3->ItemIndex() + 1;
    c.PromotionTo = ComboBox4->ItemIndex() + 1;
    return c;
}

bool RunBulkChange(TDirChange& form, const TSettings& settings, std::span<TPriceItem> items) {
    // Both copies must precede ShowModal, because the draw handlers read the arrays while the
    // dialog is open.
    for (int i = 0; i < 6; ++i) BulkPromotionNames[i] = settings.PromotionNames[i].str();
    // Shifts the coefficients by one so that the entry number equals the group number:
    // Coefficients[0] goes to entry 1.
    for (int k = 1; k <= 10; ++k) BulkCoefficientTexts[k] = settings.Coefficients[k - 1].str();
    if (form.ShowModal() != mrOk) return false;
    // A conversion error raised here leaves the function before it can return true, so the caller
    // does not refresh.
    ApplyBulkChange(items, form.Choices());
    return true;
}
