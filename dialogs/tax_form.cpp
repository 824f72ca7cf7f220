#include "dialogs/tax_form.h"

#include "platform/runtime/convert.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"
#include "workbook/coefficients.h"

TTaxForm* TaxForm = nullptr;

namespace {

std::string Operand(const std::string& text) { return text.size() > 1 ? text.substr(1) : std::string(); }

bool IsOperator(char c) { return c == '*' || c == '+' || c == '-' || c == '/'; }

}  // namespace

TTaxForm::TTaxForm(TComponent* AOwner) : TForm(AOwner) {
    Name = "TaxForm";
    SetCaption("Sazba ..."_cp);
    BorderStyle = bsDialog;
    BorderIcons = 0;
    Position = poMainFormCenter;
    SetClientSize(439, 201);
    SetVisible(false);
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    Button1 = new TButton(this);
    Button1->Name = "Button1";
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->ModalResult = mrOk;
    Button1->TabStop = true;
    Button1->SetBounds(182, 168, 75, 25);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->Name = "GroupBox1";
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" Koeficienty pro přepočet koncové ceny "_cp);
    GroupBox1->SetBounds(8, 8, 423, 153);

    TLabel** labels[10] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9, &Label10};
    TEdit** edits[10] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6, &Edit7, &Edit8, &Edit9, &Edit10};
    for (int i = 0; i < 10; ++i) {
        const int column = i / 5, line = i % 5;
        TLabel* label = *labels[i] = new TLabel(this);
        label->Name = "Label" + std::to_string(i + 1);
        label->SetParent(GroupBox1);
        label->SetCaption("Koeficiet " + std::to_string(i + 1) + " :");
        label->SetLeft(16 + column * 208);
        label->SetTop(28 + line * 24);
    }
    // Created in tab order: the left column, then the right one.
    for (int i = 0; i < 10; ++i) {
        const int column = i / 5, line = i % 5;
        TEdit* edit = *edits[i] = new TEdit(this);
        edit->Name = "Edit" + std::to_string(i + 1);
        edit->SetParent(GroupBox1);
        edit->TabStop = true;
        edit->SetBounds(96 + column * 208, 24 + line * 24, 105, 21);
        edit->SetText("*1");
        edit->OnChange = [this](TObject* s) { Edit1Change(s); };
        edit->OnExit = [this](TObject* s) { Edit1Exit(s); };
        FEdits[i] = edit;
    }
}

// The operator check: a text that does not begin with an operator becomes "*1".
void TTaxForm::Edit1Change(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (!edit || edit->Text().empty() || IsOperator(edit->Text()[0])) return;
    ShowMessage("Na začátku musí být \"+\" nebo \"-\" nebo \"*\" nebo \"/\" !"_cp);
    edit->SetText("*1");
}

// The operand check: an operand that is not a number makes the text "*1".
void TTaxForm::Edit1Exit(TObject* Sender) {
    auto* edit = dynamic_cast<TEdit*>(Sender);
    if (!edit) return;
    try {
        StrToFloat(Operand(edit->Text()));
    } catch (const EConvertError&) {
        ShowMessage("Chybná číselná hodnota !"_cp);
        edit->SetText("*1");
    }
}

// An operand that does not parse raises the conversion error, which refuses the close.
void TTaxForm::FormClose(TObject*, TCloseAction&) {
    ShortString texts[10];
    for (int k = 1; k <= 10; ++k) texts[k - 1].assign(Edits(k)->Text());
    BuildCoefficientTable(CoefficientTable, texts);
}

void EditCoefficients(TTaxForm& form, TSettings& settings) {
    for (int k = 1; k <= 10; ++k) form.Edits(k)->SetText(settings.Coefficients[k - 1].str());
    form.ShowModal();
    for (int k = 1; k <= 10; ++k) settings.Coefficients[k - 1].assign(form.Edits(k)->Text());
}
