// The progress window "Generování HTML kódu ...": a gauge of how far the web export has got.
#pragma once

#include "export/web_pages.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"

class TProgressForm : public TForm, public TProgressSink {
public:
    explicit TProgressForm(TComponent* AOwner);

    TGroupBox* GroupBox1;
    TGauge* Gauge1;
    TBevel* Bevel1;
    TButton* Button1;  // "OK"

    // Hides the window.
    void Button1Click(TObject* Sender);

    // The gauge's value, clamped to 0..100 and, while the window is shown, drawn at once.
    void SetProgress(int percent) override;
};

extern TProgressForm* ProgressForm;
