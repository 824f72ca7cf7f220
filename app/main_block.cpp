#include "app/main_block.h"

#include "app/initdlg.h"
#include "app/main_form.h"

void MainBlock() {
    Application->Initialize();
    Application->Title = "Kalvero";
    // Every window exists once, created hidden in this order; the first is the main window.
    Application->CreateForm(Form1);
    Application->CreateForm(InitForm);
    // Later windows: HTMLExport, TaxForm, XExplorer, ActForm, ProgressForm, Automation, DirChange.
    Form1->Show();
    InitForm->ShowModal();
    Application->Run();
}
