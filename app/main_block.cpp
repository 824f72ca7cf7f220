#include "app/main_block.h"

#include "app/initdlg.h"
#include "app/main_form.h"
#include "export/export_dialog.h"
#include "export/progress_form.h"

void MainBlock() {
    Application->Initialize();
    Application->Title = "Kalvero";
    // Every window exists once, created hidden in this order; the first is the main window.
    Application->CreateForm(Form1);
    Application->CreateForm(InitForm);
    Application->CreateForm(HTMLExport);
    // Later windows: TaxForm, XExplorer, ActForm here; then ProgressForm; then Automation, DirChange.
    Application->CreateForm(ProgressForm);
    Form1->Show();
    InitForm->ShowModal();
    Application->Run();
}
