/*
 * Builds the coefficient dialog and checks its ten texts, each an operator followed by a number,
 * in three stages. The first character is checked on every change, the operand when the edit loses
 * focus, and closing rebuilds the shared CoefficientTable from all ten texts. EditCoefficients
 * wraps this by loading the edits from the settings and storing them back afterwards.
 */
#include "dialogs/tax_form.h"

#include "dialogs/form_parts.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "workbook/coefficients.h"

TTaxForm* TaxForm = nullptr;

namespace {

// Drops the operator, so "*1.5" gives "1.5". The size test makes a lone operator or an empty text
// give an empty operand.
std::string Operand(const std::string& text) { return text.size() > 1 ? text.substr(1) : std::string(); }

bool IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/'; }

}  // namespace

TTaxForm::TTaxForm(TComponent* AOwner) : TForm(AOwner) {
    SetUpDialog(*this, "TaxForm", "Sazba ..."_cp, 0, 439, 201);
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    Button1 = MakeOkButton(*this, 182, 168);
    GroupBox1 = MakeGroupBox(*this, " Koeficienty pro přepočet koncové ceny "_cp, 8, 8, 423, 153);
    TLabel** labels[10] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10};
    TEdit** edits[10] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10};
    for (int i = 0; i < 10; ++i) {
        // Five rows per column: i = 7 falls in the second column, third row, at left 16 + 208 =
        // 224 and top 28 + 48 = 76.
        const int left = 16 + i / 5 * 208, top = 28 + i % 5 * 24;
        *labels[i] = MakeLabel(*this, GroupBox1, "Label" + IntToStr(i + 1), "Koeficiet " + IntToStr(i + 1) + " :", left, top);
    }
    // Created in tab order: the left column, then the right one.
    for (int i = 0; i < 10; ++i) {
        TEdit* edit = *edits[i] = MakeEdit(*this, GroupBox1, "Edit" + IntToStr(i + 1), 96 + i / 5 * 208, 24 + i % 5 * 24, 105);
        // Set before OnChange is attached, so filling in the initial text does not run the
        // handler.
        edit->SetText("*1");
        edit->OnChange = [this](TObject* s) { Edit1Change(s); };
        edit->OnExit = [this](TObject* s) { Edit1Exit(s); };
        FEdits[i] = edit;
    }
}

// The operator check: a text that does not begin with an operator becomes "*1".
void TTaxForm::Edit1Change(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    // An empty text is let through, so the user can clear the edit and type a new value without a
    // message.
    if (!edit || edit->Text().empty() || IsOperator(edit->Text()[0])) return;
    ShowMessage("Na začátku musí být \"+\" nebo \"-\" nebo \"*\" nebo \"/\" !"_cp);
    // If this assignment triggers OnChange again, the nested call returns at once, because "*1"
    // begins with an operator.
    edit->SetText("*1");
}

// The operand check: an operand that is not a number makes the text "*1".
void TTaxForm::Edit1Exit(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (!edit) return;
    try {
        // The number is discarded; the call matters only for the error it raises.
        StrToFloat(Operand(edit->Text()));
    } catch (const EConvertError&) {
        ShowMessage("Chybná číselná hodnota !"_cp);
        edit->SetText("*1");
    }
}

// An operand that does not parse raises the conversion error, which refuses the close.
void TTaxForm::FormClose(TObject*, TCloseAction&) {
    ShortString texts[10];
    // Edits counts from 1 and the array from 0. The ShortString copies have the same 255-character
    // limit as the stored settings.
    for (int k = 1; k <= 10; ++k) texts[k - 1].assign(Edits(k)->Text());
    BuildCoefficientTable(CoefficientTable, texts);
}

void EditCoefficients(TTaxForm& form, TSettings& settings) {
    for (int k = 1; k <= 10; ++k) form.Edits(k)->SetText(settings.Coefficients[k - 1].str());
    form.ShowModal();
    for (int k = 1; k <= 10; ++k) settings.Coefficients[k - 1].assign(form.Edits(k)->Text());
}
