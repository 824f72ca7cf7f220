/*
 * Builds the dialog for promotion names and carries the names from the settings through its edits
 * and back. The constructor creates the controls and keeps them in the form's members, which
 * EditPromotionNames then reads, so the form must exist before that call.
 */
#include "dialogs/act_form.h"

#include "dialogs/form_parts.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

TActForm* ActForm = nullptr;

TActForm::TActForm(TComponent* AOwner) : TForm(AOwner) {
    SetUpDialog(*this, "ActForm", "Cenová politika ..."_cp, 0, 297, 209);

    GroupBox1 = MakeGroupBox(*this, " Vysvětlivky k cenovým akcím "_cp, 8, 8, 281, 161);
    // Addresses of the members, so that the loop can fill them.
    TLabel** labels[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    TEdit** edits[5] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5};
    for (int i = 0; i < 5; ++i) {
        *labels[i] = MakeLabel(*this, GroupBox1, "Label" + IntToStr(i + 1), IntToStr(i + 1) + " :", 16, 28 + i * 26);
        *edits[i] = MakeEdit(*this, GroupBox1, "Edit" + IntToStr(i + 1), 40, 24 + i * 26, 225);
    }
    Edit6 = MakeEdit(*this, GroupBox1, "Edit6", 40, 134, 225);
    Edit6->TabStop = false;
    Edit6->SetVisible(false);

    Button1 = MakeOkButton(*this, 111, 176);
}

void EditPromotionNames(TActForm& form, TSettings& settings) {
    // The hidden edit comes first, so that position i matches name i in the settings.
    TEdit* edits[6] = {form.Edit6, form.Edit1, form.Edit2, form.Edit3, form.Edit4, form.Edit5};
    for (int i = 0; i < 6; ++i) edits[i]->SetText(settings.PromotionNames[i].str());
    form.ShowModal();
    for (int i = 0; i < 6; ++i) settings.PromotionNames[i].assign(edits[i]->Text());
}
