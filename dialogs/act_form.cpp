#include "dialogs/act_form.h"

#include <string>

#include "platform/runtime/text.h"

TActForm* ActForm = nullptr;

TActForm::TActForm(TComponent* AOwner) : TForm(AOwner) {
    Name = "ActForm";
    SetCaption("Cenová politika ..."_cp);
    BorderStyle = bsDialog;
    BorderIcons = 0;
    Position = poMainFormCenter;
    SetClientSize(297, 209);
    SetVisible(false);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->Name = "GroupBox1";
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" Vysvětlivky k cenovým akcím "_cp);
    GroupBox1->SetBounds(8, 8, 281, 161);

    TLabel** labels[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    TEdit** edits[5] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (int i = 0; i < 5; ++i) {
        TLabel* label = *labels[i] = new TLabel(this);
        label->Name = "Label" + std::to_string(i + 1);
        label->SetParent(GroupBox1);
        label->SetCaption(std::to_string(i + 1) + " :");
        label->SetLeft(16);
        label->SetTop(28 + i * 26);
        TEdit* edit = *edits[i] = new TEdit(this);
        edit->Name = "Edit" + std::to_string(i + 1);
        edit->SetParent(GroupBox1);
        edit->TabStop = true;
        edit->SetBounds(40, 24 + i * 26, 225, 21);
    }
    Edit6 = new TEdit(this);
    Edit6->Name = "Edit6";
    Edit6->SetParent(GroupBox1);
    Edit6->SetBounds(40, 134, 225, 21);
    Edit6->SetVisible(false);

    Button1 = new TButton(this);
    Button1->Name = "Button1";
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->ModalResult = mrOk;
    Button1->TabStop = true;
    Button1->SetBounds(111, 176, 75, 25);
}

void EditPromotionNames(TActForm& form, TSettings& settings) {
    TEdit* edits[6] = {form.Edit6, form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5};
    for (int i = 0; i < 6; ++i) edits[i]->SetText(settings.PromotionNames[i].str());
    form.ShowModal();
    for (int i = 0; i < 6; ++i) settings.PromotionNames[i].assign(edits[i]->Text());
}
