/*
 * Creates the windows and runs the program from the first show to the end of the message loop.
 * Form1 is shown first because its show handler loads the workbook, so the start-up window appears
 * over a filled grid.
 */
#include "app/main_block.h"

#include "app/initdlg.h"
#include "app/main_form.h"
#include "dialogs/act_form.h"
#include "dialogs/automation.h"
#include "dialogs/dir_change.h"
#include "dialogs/tax_form.h"
#include "dialogs/xexplorer.h"
#include "export/export_dialog.h"
#include "export/progress_form.h"

void CreateWindows() {
    Application->Initialize();
    Application->Title = "Kalvero";
    // Every window exists once, created hidden in this order; the first is the main window.
    Application->CreateForm(Form1);
    Application->CreateForm(InitForm);
    Application->CreateForm(HTMLExport);
    Application->CreateForm(TaxForm);
    Application->CreateForm(XExplorer);
    Application->CreateForm(ActForm);
    Application->CreateForm(ProgressForm);
    Application->CreateForm(Automation);
    Application->CreateForm(DirChange);
}

void MainBlock() {
    CreateWindows();
    Form1->Show();
    // Blocks until the start-up window closes; the loop in Run begins only then.
    InitForm->ShowModal();
    Application->Run();
}
