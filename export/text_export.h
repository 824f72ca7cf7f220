// The plain-text export: every row of every sheet as a block of lines ended by CR LF.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/expand.h"
#include "platform/runtime/files.h"

// One row's block: product, type, description, the exported price (only when the row has a
// coefficient), an empty line, ten asterisks and two empty lines.
void AppendTextExportBlock(std::string& out, const TPriceItem& item, const TCoefficientTable& table);

// Deletes a file at path and creates it anew, empty, into file.
void CreateTextExportFile(TBinaryFile& file, const std::string& path);
// Writes the blocks into file, as below, and closes it.
void WriteTextExport(TBinaryFile& file, std::span<const TPriceItem> priceItems, int sheetCount,
                     const TCoefficientTable& table, TExportState& state, std::vector<int>& rowList);

// Replaces the file at path with the blocks of the rows of sheets 1 to sheetCount, sheet by sheet,
// each sheet's rows in array order. Sets state.PageNumber to each sheet in turn (one past the last
// at the end), rowList to the sheet's rows and state.ListIndex over them, and builds each block in
// state.PageBuffer. An error stops it; the blocks written so far stay in the closed file.
void WriteTextExport(const std::string& path, std::span<const TPriceItem> priceItems, int sheetCount,
                     const TCoefficientTable& table, TExportState& state, std::vector<int>& rowList);
