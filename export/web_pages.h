// The web catalogue: the pages built from the loaded design, the package's attached files and the
// row pictures, written into the entry page's folder. Needs no window.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "export/design_record.h"
#include "export/expand.h"
#include "workbook/coefficients.h"
#include "workbook/records.h"

// What the generator reads: the workbook, the dialog's fields once it has closed, the settings,
// the design record and the coefficients. Nothing here is changed.
struct TWebExportJob {
    std::span<const TPriceItem> PriceItems;
    std::span<const std::string> SheetNames;  // the tabs' captions, sheet 1 first
    const TExportDialogFields* Dialog = nullptr;
    const TSettings* Settings = nullptr;
    const TDesignRecord* Design = nullptr;
    const TCoefficientTable* Coefficients = nullptr;
    std::string EntryPath;   // EOutput, as typed; its folder part receives every file
    std::string DesignPath;  // EDesign: the package whose attached files are extracted
    bool FirstPage = true;   // CheckBox2 "Generovat první stranu"
};

// The gauge of the progress window.
class TProgressSink {
public:
    virtual ~TProgressSink() = default;
    virtual void SetProgress(int percent) = 0;
};

// How far the gauge moves after each row in the picture copy: (rows - 1) / 50, halves to even.
int PictureStep(std::size_t rowCount);

// The bytes of a page that are collected before they go to its file: large enough that a write
// costs nothing per byte, small enough to stay in the cache while it fills. Tests set less.
inline std::size_t PageWriteBlock = std::size_t{1} << 20;

// Writes the entry page, "main0.html" (with FirstPage), "main1.html" ... one page per sheet,
// "menu.html", the attached files and the row pictures, in this order, setting the export state and
// rowList as each block expects and the gauge to 0, 5, 15, 20, 25, 50 and on by PictureStep per row.
// Each page file is created anew before its text is built; the text goes to it through
// state.PageBuffer in blocks of PageWriteBlock bytes, and PageBuffer ends holding the page's last
// block. Any error (I/O, a full disk, conversion, arithmetic, a sheet name past the tabs, the
// collected block past MaxCollectedBlock, a page past MaxPageBytes) leaves the page being built
// empty and propagates; the files written before it stay. Past a bound, the collected block and
// the page text are emptied and their memory released.
void WriteWebCatalogue(const TWebExportJob& job, TExportState& state, std::vector<int>& rowList,
                       TProgressSink& progress);

// The indexes of the rows of sheet (only its separator rows with separatorsOnly), in array order.
void SheetRowList(std::span<const TPriceItem> items, int sheet, bool separatorsOnly, std::vector<int>& rowList);

// TSettings.ExportText from a memo's text: 100 consecutive pieces of 255 characters, the rest lost.
void StoreExportText(TSettings& settings, const std::string& text);
// The memo's text from TSettings.ExportText: the 100 pieces joined.
std::string JoinedExportText(const TSettings& settings);
