#include "dialogs/automation.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

TAutomation* Automation = nullptr;
std::string AutomationPromotionNames[6];

TAutomation::TAutomation(TComponent* AOwner) : TForm(AOwner) {
    Name = "Automation";
    SetCaption("Automatická aktualizace dat"_cp);
    BorderStyle = bsDialog;
    BorderIcons = biSystemMenu;
    Position = poMainFormCenter;
    SetClientSize(377, 105);
    SetVisible(false);
    OnShow = [this](TObject* s) { FormShow(s); };

    GroupBox1 = new TGroupBox(this);
    GroupBox1->Name = "GroupBox1";
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" Při načítání dat přesunout do jiné cnové skupiny  "_cp);
    GroupBox1->SetBounds(8, 8, 361, 57);

    CheckBox1 = new TCheckBox(this);
    CheckBox1->Name = "CheckBox1";
    CheckBox1->SetParent(GroupBox1);
    CheckBox1->SetCaption("Automaticky přesouvat  z :"_cp);
    CheckBox1->TabStop = true;
    CheckBox1->SetBounds(12, 24, 157, 17);
    CheckBox1->OnClick = [this](TObject* s) { CheckBox1Click(s); };

    auto picker = [this](const char* name, int left) {
        auto* box = new TComboBox(this);
        box->Name = name;
        box->SetParent(GroupBox1);
        box->Style = csOwnerDrawFixed;
        box->ItemHeight = 16;
        box->TabStop = true;
        box->SetBounds(left, 22, 81, 22);
        for (int i = 1; i <= 5; ++i) box->Items().Add(std::to_string(i));
        box->OnDrawItem = [this](TControl* c, int i, TRect r, TOwnerDrawState st) { ComboBox1DrawItem(c, i, r, st); };
        return box;
    };
    ComboBox1 = picker("ComboBox1", 172);

    Label1 = new TLabel(this);
    Label1->Name = "Label1";
    Label1->SetParent(GroupBox1);
    Label1->SetCaption("do :");
    Label1->SetBounds(258, 26, 20, 13);

    ComboBox2 = picker("ComboBox2", 272);

    Button1 = new TButton(this);
    Button1->Name = "Button1";
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->ModalResult = mrOk;
    Button1->TabStop = true;
    Button1->SetBounds(151, 72, 75, 25);
}

void TAutomation::ApplySwitchRule() {
    for (TComboBox* box : {ComboBox1, ComboBox2}) {
        if (!CheckBox1->Checked())
            box->SetItemIndex(-1);
        else if (box->ItemIndex() < 0)
            box->SetItemIndex(0);
    }
}

void TAutomation::FormShow(TObject*) { ApplySwitchRule(); }

void TAutomation::CheckBox1Click(TObject*) { ApplySwitchRule(); }

void TAutomation::ComboBox1DrawItem(TControl* Control, int Index, TRect Rect, TOwnerDrawState) {
    TCanvas& canvas = Control->Canvas();
    canvas.FillRect(Rect);
    if (Index < 0 || Index >= 5) return;
    canvas.TextOut(Rect.Left + 2, Rect.Top, IntToStr(Index + 1) + " (" + AutomationPromotionNames[Index + 1] + "]");
}

namespace {

int PickerIndex(const ShortString& group) {
    const int n = StrToInt(group.str());
    return n >= 1 && n <= 5 ? n - 1 : -1;
}

// Without a selection the index is -1, which gives "0".
std::string PickerGroup(const TComboBox& box) { return IntToStr(box.ItemIndex() + 1); }

}  // namespace

void EditAutomation(TAutomation& form, TSettings& settings) {
    form.CheckBox1->SetChecked(settings.AutoMoveEnabled != 0);
    form.ComboBox1->SetItemIndex(PickerIndex(settings.AutoMoveFrom));
    form.ComboBox2->SetItemIndex(PickerIndex(settings.AutoMoveTo));
    for (int i = 0; i < 6; ++i) AutomationPromotionNames[i] = settings.PromotionNames[i].str();
    if (form.ShowModal() != mrOk) return;
    settings.AutoMoveEnabled = form.CheckBox1->Checked() ? 1 : 0;
    settings.AutoMoveFrom.assign(PickerGroup(*form.ComboBox1));
    settings.AutoMoveTo.assign(PickerGroup(*form.ComboBox2));
}
