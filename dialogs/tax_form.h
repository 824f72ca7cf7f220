// The coefficient dialog "Sazba ...": ten coefficient texts, checked while they are edited.
#pragma once

#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "workbook/records.h"

class TTaxForm : public TForm {
public:
    explicit TTaxForm(TComponent* AOwner);

    TButton* Button1;
    TGroupBox* GroupBox1;
    TLabel* Label1; TLabel* Label2; TLabel* Label3; TLabel* Label4; TLabel* Label5;
    TLabel* Label6; TLabel* Label7; TLabel* Label8; TLabel* Label9; TLabel* Label10;
    TEdit* Edit1; TEdit* Edit2; TEdit* Edit3; TEdit* Edit4; TEdit* Edit5;
    TEdit* Edit6; TEdit* Edit7; TEdit* Edit8; TEdit* Edit9; TEdit* Edit10;

    // Edit k, k = 1..10.
    TEdit* Edits(int k) const { return FEdits[k - 1]; }

    void FormClose(TObject* Sender, TCloseAction& Action);
    void Edit1Change(TObject* Sender);
    void Edit1Exit(TObject* Sender);

private:
    TEdit* FEdits[10];
};

extern TTaxForm* TaxForm;

// Fills the ten edits from the coefficient texts, shows the dialog modally and, whatever its
// result, stores the ten edit texts back, each cut to 255 characters.
void EditCoefficients(TTaxForm& form, TSettings& settings);
