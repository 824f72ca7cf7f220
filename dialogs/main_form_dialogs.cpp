// The main window's commands that open the small dialogs and the help window.
#include "app/main_form.h"
#include "dialogs/act_form.h"
#include "dialogs/automation.h"
#include "dialogs/dir_change.h"
#include "dialogs/tax_form.h"
#include "dialogs/xexplorer.h"
#include "export/maker.h"

// Connects the menu items to their handlers. The handlers dereference the global form pointers, so
// those forms must have been created before the first click.
void TForm1::BindDialogEvents() {
    Prices1->OnClick = [this](TObject* s) { Prices1Click(s); };
    Akce1->OnClick = [this](TObject* s) { Akce1Click(s); };
    Automatizace1->OnClick = [this](TObject* s) { Automatizace1Click(s); };
    Cesta1->OnClick = [this](TObject* s) { Cesta1Click(s); };
    Npovda1->OnClick = [this](TObject* s) { About1Click(s); };
    Gorvinnet1->OnClick = [this](TObject* s) { Gorvinnet1Click(s); };
}

void TForm1::Prices1Click(TObject*) { EditCoefficients(*TaxForm, Settings); }

void TForm1::Akce1Click(TObject*) { EditPromotionNames(*ActForm, Settings); }

void TForm1::Automatizace1Click(TObject*) { EditAutomation(*Automation, Settings); }

void TForm1::Cesta1Click(TObject*) {
    // The sheet is redrawn only after rows were changed; a dialog closed without OK leaves the
    // display alone.
    if (RunBulkChange(*DirChange, Settings, PriceItems)) ShowSheet();
}

void TForm1::About1Click(TObject*) {
    // The address is stored before Show, so it is in place when the window appears. ProgramFolder
    // must end with a separator, as none is inserted.
    BrowserAddress = ProgramFolder + "help/help.htm";
    XExplorer->Show();
}

void TForm1::Gorvinnet1Click(TObject*) {
    BrowserAddress = std::string(MakerWebAddress);
    XExplorer->Show();
}
