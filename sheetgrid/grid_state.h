// State and helpers shared by the grid's handlers.
#pragma once

#include <cstdint>
#include <string>

#include "app/main_form.h"

// The program's one-row clipboard of the row commands; all zero at start.
extern TPriceItem CopiedItem;

// Rows 1 to RowCount - 2 show records; the last row is the append row.
bool IsDataRow(const TForm1& form, int row);
bool IsAppendRow(const TForm1& form, int row);
// The record of a data row, or nullptr when the row has none.
TPriceItem* RecordOfRow(const TForm1& form, int row);
bool IsSeparatorRow(const TForm1& form, int row);
// Closes an open cell editor before a refill without storing its text: what was typed is stored
// already, and the refill may put another record under it.
void CloseEditorForRefill(TForm1& form);
