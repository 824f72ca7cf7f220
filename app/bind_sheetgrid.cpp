// Until sheetgrid/ defines the handlers of its area (the grid, the pickers, the rename editor, the tab strip's mouse and the row, sheet and sort commands), they stay unbound.
// sheetgrid/ replaces this file with its own TForm1::BindSheetGridEvents.
#include "app/main_form.h"

void TForm1::BindSheetGridEvents() {}
