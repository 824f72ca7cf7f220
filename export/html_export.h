// The two export commands of the main window ("Jako stránku ..." and "Jako text ...") and the
// export state they share.
#pragma once

#include "export/expand.h"
#include "export/export_dialog.h"
#include "workbook/records.h"

// The export state of the main window's module: kept from one export to the next.
extern TExportState ExportState;

// Fills the dialog from the settings, as before every showing.
void FillExportDialog(THTMLExport& dialog, const TSettings& settings);
// Writes the dialog's fields back into the settings (not the entry page's path), and the three
// length limits of the design read last.
void StoreExportDialog(const THTMLExport& dialog, TSettings& settings);
