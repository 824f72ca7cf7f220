/*
 * Builds a small stay-on-top window with a percentage bar, which the running export moves through
 * SetProgress. The button only hides the window; it does not stop the export, and the same object
 * serves the next one.
 */
#include "export/progress_form.h"

#include "platform/runtime/text.h"

TProgressForm* ProgressForm = nullptr;

TProgressForm::TProgressForm(TComponent* AOwner) : TForm(AOwner) {
    Name = "ProgressForm";
    SetCaption("Generování HTML kódu ..."_cp);
    BorderStyle = bsDialog;
    BorderIcons = 0;
    FormStyle = fsStayOnTop;
    Position = poMainFormCenter;
    SetClientSize(265, 106);
    SetVisible(false);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->Name = "GroupBox1";
    GroupBox1->SetParent(this);
    GroupBox1->SetCaption(" Průběh "_cp);
    GroupBox1->SetBounds(8, 8, 249, 49);

    Bevel1 = new TBevel(this);
    Bevel1->Name = "Bevel1";
    Bevel1->SetParent(GroupBox1);
    Bevel1->SetBounds(16, 18, 217, 17);

    // Has the same parent and bounds as Bevel1, so change both together.
    Gauge1 = new TGauge(this);
    Gauge1->Name = "Gauge1";
    Gauge1->SetParent(GroupBox1);
    Gauge1->SetBounds(16, 18, 217, 17);
    Gauge1->Kind = gkHorizontalBar;
    Gauge1->SetMinValue(0);
    Gauge1->SetMaxValue(100);
    Gauge1->SetProgress(0);

    Button1 = new TButton(this);
    Button1->Name = "Button1";
    Button1->SetParent(this);
    Button1->SetCaption("OK");
    Button1->SetBounds(96, 72, 75, 25);
    Button1->TabStop = true;
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
}

void TProgressForm::Button1Click(TObject*) { Hide(); }

void TProgressForm::SetProgress(int percent) {
    // The gauge is read back after setting because it limits the value: going from 100 to 120
    // leaves it at 100, and nothing is painted.
    const int before = Gauge1->Progress();
    Gauge1->SetProgress(percent);
    // The export handles no events while it runs: the window draws the new value at once.
    if (Gauge1->Progress() != before && Visible()) Application->Platform().ProcessPaintMessages();
}
