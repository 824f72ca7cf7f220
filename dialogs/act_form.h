// The promotion-names dialog "Cenová politika ...".
#pragma once

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "workbook/records.h"

class TActForm : public TForm {
public:
    explicit TActForm(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TLabel* Label1; TLabel* Label2; TLabel* Label3; TLabel* Label4; TLabel* Label5;
    TEdit* Edit1; TEdit* Edit2; TEdit* Edit3; TEdit* Edit4; TEdit* Edit5;
    TEdit* Edit6;  // invisible: the name of group 0
    TButton* Button1;
};

extern TActForm* ActForm;

// Names 1..5 into Edit1..Edit5 and name 0 into Edit6, the dialog modally, then, whatever the way
// it closed, the six texts back into the names, each cut to 255 characters.
void EditPromotionNames(TActForm& form, TSettings& settings);
