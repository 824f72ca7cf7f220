#include "dialogs/dir_change.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

TDirChange* DirChange = nullptr;
std::string BulkCoefficientTexts[11];
std::string BulkPromotionNames[6];

namespace {

TLabel* MakeLabel(TDirChange* form, TControl* parent, const char* name, const std::string& caption, int left, int top) {
    auto* label = new TLabel(form);
    label->Name = name;
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TCheckBox* MakeSwitch(TDirChange* form, TControl* parent, const char* name, const std::string& caption, int left,
                      int width) {
    auto* box = new TCheckBox(form);
    box->Name = name;
    box->SetParent(parent);
    box->SetCaption(caption);
    box->TabStop = true;
    box->SetBounds(left, 20, width, 17);
    return box;
}

TComboBox* MakePicker(TDirChange* form, TControl* parent, const char* name, int items, int left, int top) {
    auto* box = new TComboBox(form);
    box->Name = name;
    box->SetParent(parent);
    box->Style = csOwnerDrawFixed;
    box->ItemHeight = 16;
    box->TabStop = true;
    box->SetBounds(left, top, 97, 22);
    for (int i = 1; i <= items; ++i) box->Items().Add(std::to_string(i));
    return box;
}

TBevel* MakeLine(TDirChange* form, TControl* parent, const char* name, int left) {
    auto* bevel = new TBevel(form);
    bevel->Name = name;
    bevel->SetParent(parent);
    bevel->Shape = bsLeftLine;
    bevel->SetBounds(left, 16, 2, 310);
    return bevel;
}

void DrawGroupItem(TControl* control, int index, const TRect& rect, const std::string* texts, int count) {
    TCanvas& canvas = control->Canvas();
    canvas.FillRect(rect);
    if (index < 0 || index >= count) return;
    canvas.TextOut(rect.Left + 2, rect.Top, IntToStr(index + 1) + " (" + texts[index + 1] + "]");
}

}  // namespace

TDirChange::TDirChange(TComponent* AOwner) : TForm(AOwner) {
    Name = "DirChange";
    SetCaption("Hromadná záměna ..."_cp);
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poMainFormCenter;
    SetClientSize(457, 385);
    SetVisible(false);
    OnShow = [this](TObject* s) { FormShow(s); };

    GroupBox1 = new TGroupBox(this);
    GroupBox1->Name = "GroupBox1";
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" Hromadná změna "_cp);
    GroupBox1->SetBounds(8, 8, 441, 337);

    Button1 = new TButton(this);
    Button1->Name = "Button1";
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->ModalResult = mrOk;
    Button1->TabStop = true;
    Button1->SetBounds(191, 352, 75, 25);

    // Left column: the picture folder.
    CheckBox1 = MakeSwitch(this, GroupBox1, "CheckBox1", "Změna cesty k obrázkům"_cp, 12, 190);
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
    Edit1 = new TEdit(this);
    Edit1->Name = "Edit1";
    Edit1->SetParent(GroupBox1);
    Edit1->TabStop = true;
    Edit1->SetBounds(12, 302, 190, 21);
    DriveComboBox1->OnChange = [this](TObject* s) { DriveComboBox1Change(s); };
    DirectoryListBox1->OnChange = [this](TObject* s) { DirectoryListBox1Change(s); };

    Bevel1 = MakeLine(this, GroupBox1, "Bevel1", 212);

    // Middle column: the margin group.
    CheckBox2 = MakeSwitch(this, GroupBox1, "CheckBox2", "Změna marže"_cp, 222, 100);
    Label1 = MakeLabel(this, GroupBox1, "Label1", "Aktuální :"_cp, 222, 52);
    ComboBox1 = MakePicker(this, GroupBox1, "ComboBox1", 10, 222, 68);
    Label2 = MakeLabel(this, GroupBox1, "Label2", "Nová :"_cp, 222, 100);
    ComboBox2 = MakePicker(this, GroupBox1, "ComboBox2", 10, 222, 116);

    Bevel2 = MakeLine(this, GroupBox1, "Bevel2", 326);

    // Right column: the promotion group.
    CheckBox3 = MakeSwitch(this, GroupBox1, "CheckBox3", "Změna akce"_cp, 334, 100);
    Label3 = MakeLabel(this, GroupBox1, "Label3", "Aktuální :"_cp, 334, 52);
    ComboBox3 = MakePicker(this, GroupBox1, "ComboBox3", 5, 334, 68);
    Label4 = MakeLabel(this, GroupBox1, "Label4", "Nová :"_cp, 334, 100);
    ComboBox4 = MakePicker(this, GroupBox1, "ComboBox4", 5, 334, 116);

    for (TComboBox* box : {ComboBox1, ComboBox2})
        box->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox1DrawItem(c, i, r, st); };
    for (TComboBox* box : {ComboBox3, ComboBox4})
        box->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox3DrawItem(c, i, r, st); };
}

void TDirChange::DriveComboBox1Change(TObject*) { DirectoryListBox1->SetDrive(DriveComboBox1->Drive()); }

void TDirChange::DirectoryListBox1Change(TObject*) {
    std::string folder = DirectoryListBox1->Directory();
    if (folder.empty() || folder.back() != '/') folder += '/';
    Edit1->SetText(folder);
}

void TDirChange::FormShow(TObject*) {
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
    c.MarginFrom = ComboBox1->ItemIndex() + 1;
    c.MarginTo = ComboBox2->ItemIndex() + 1;
    c.ChangePromotionGroup = CheckBox3->Checked();
    c.PromotionFrom = ComboBox3->ItemIndex() + 1;
    c.PromotionTo = ComboBox4->ItemIndex() + 1;
    return c;
}

bool RunBulkChange(TDirChange& form, const TSettings& settings, std::span<TPriceItem> items) {
    for (int i = 0; i < 6; ++i) BulkPromotionNames[i] = settings.PromotionNames[i].str();
    for (int k = 1; k <= 10; ++k) BulkCoefficientTexts[k] = settings.Coefficients[k - 1].str();
    if (form.ShowModal() != mrOk) return false;
    ApplyBulkChange(items, form.Choices());
    return true;
}
