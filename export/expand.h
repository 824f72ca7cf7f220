// Placeholder expansion of the design's template lines, and the exported price rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "export/design_record.h"
#include "platform/runtime/errors.h"
#include "workbook/coefficients.h"
#include "workbook/records.h"

// The export state that both exports share: one instance in the main window's module, kept from
// one export to the next.
struct TExportState {
    int32_t PageNumber = 0;      // $P: sheet number of the page being made, 0 for the first page
    int32_t ListIndex = 0;       // $A: position of the current row in RowList
    int32_t RunningCount = 0;    // $C: blocks made so far by the current step
    std::string CollectedBlock;  // $G: expanded text collected for later insertion
    std::string FirstPageName;   // $M: "main0.html" or "main1.html"
    std::string PageBuffer;      // the text of the file being built: a page's bytes not yet written
};

// The export dialog's fields as the export reads them once the dialog has closed.
struct TExportDialogFields {
    bool Columns[5] = {true, true, true, true, true};  // Check1..Check5: product, type, description, price, picture
    bool Legend = true;        // CheckBox1 "Cenové vysvětlivky"
    bool InsertText = true;    // CheckBox3 "Vložit text"
    bool Promotions = false;   // CheckBox4 "Vkládat akce"
    int PromotionIndex = -1;   // ComboBox1's item index (0..4), -1 with nothing selected
    std::string Text;          // Memo1, line breaks included
    std::string Date;          // EDate
    std::string Title;         // ETitle
};

// Everything a placeholder can read. The caller fills it from its windows and records; nothing
// here is copied or changed.
struct TExpandContext {
    const TExportState* State = nullptr;
    std::span<const TPriceItem> PriceItems;      // every row of every sheet
    std::span<const int> RowList;                // the current step's rows, from slot 0
    std::span<const std::string> SheetNames;     // the tabs' captions, sheet 1 first
    const TExportDialogFields* Dialog = nullptr;
    const TSettings* Settings = nullptr;         // PromotionNames, ExportCurrency
    const TDesignRecord* Design = nullptr;       // Colors and the three limits
    const TCoefficientTable* Coefficients = nullptr;

    // PriceItems[RowList[ListIndex]], or null where the state points at no row.
    const TPriceItem* CurrentRow() const;
};

// The longest collected block ($G) that an export keeps in memory. A design whose templates copy $G
// into itself grows it without end; no real catalogue comes near this. Tests and the fuzz targets
// set less.
inline std::size_t MaxCollectedBlock = std::size_t{512} << 20;
// The most bytes one page may put on disk. Pages go to their files as they are built, so this
// bounds the disk, not memory: 64 GiB is hundreds of times the largest honest catalogue page (a
// sheet of a million rows with a long item block) and stops a design that repeats a huge $G.
inline std::uint64_t MaxPageBytes = std::uint64_t{64} << 30;

// A text of the export passed its bound.
class ETextTooLong : public Exception {
protected:
    explicit ETextTooLong(const std::string& message) : Exception(message) {}
};
// The collected block would pass MaxCollectedBlock.
class ECollectedBlockTooLong : public ETextTooLong {
public:
    ECollectedBlockTooLong();
};
// A page would pass MaxPageBytes.
class EPageTooLong : public ETextTooLong {
public:
    EPageTooLong();
};

// Where a page's text goes: lines are expanded into Text, which the owner sends on to its file
// whenever it holds at least BlockSize bytes. Every byte sent counts against MaxPageBytes.
class TPageOutput {
public:
    explicit TPageOutput(std::string& text, std::size_t blockSize) : Text(text), BlockSize(blockSize) {}
    virtual ~TPageOutput() = default;

    std::string& Text;
    // After each appended line: sends Text on once it holds a block.
    void LineDone() {
        if (Text.size() >= BlockSize) Drain();
    }
    // Sends Text on and empties it.
    void Drain();
    // Sends Text on; it keeps its bytes.
    void Flush();
    // Appends a piece that may be large: a piece of a block or more goes out directly, after Text.
    void Append(std::string_view piece);
    std::uint64_t Sent() const { return SentBytes; }

protected:
    // Writes the bytes to the page's file.
    virtual void Send(std::string_view bytes) = 0;

private:
    void SendCounted(std::string_view bytes);
    const std::size_t BlockSize;
    std::uint64_t SentBytes = 0;
};

// Replaces every "$" and the character after it by the code's value, left to right; inserted
// values are not scanned again. Unknown codes, and a "$" at the end, give the empty text.
// Conversion and arithmetic errors of the codes "4" and "S" propagate (EConvertError, EMathError),
// and "N" past the last sheet raises EListError.
std::string ExpandPlaceholders(const TExpandContext& context, std::string_view line);
// The same, appended to out, which holds text kept in memory (the collected block). Raises
// ECollectedBlockTooLong once out passes limit; a "$G" that would pass it is refused before it is
// copied.
void AppendExpanded(std::string& out, const TExpandContext& context, std::string_view line,
                    std::size_t limit = MaxCollectedBlock);
// The same, appended to a page on its way to its file; a large "$G" goes out without a copy.
void AppendExpanded(TPageOutput& out, const TExpandContext& context, std::string_view line);

// The stored price combined with the coefficient of the row's margin group; no value when the group
// lies outside 1..10 or its operator is none of * + - /. Reads the margin group with StrToInt and,
// when there is a coefficient, the price with StrToFloat; the arithmetic is checked.
std::optional<long double> ExportedPrice(const TPriceItem& item, const TCoefficientTable& table);

// A text longer than a limit above 0 becomes its first limit characters followed by " ...".
std::string CutToLimit(std::string text, int32_t limit);

// The value of code "4" for a row: the coloured price with the currency, or "0" when the stored
// price does not begin with a digit.
std::string PagePrice(const TExpandContext& context, const TPriceItem& item);

// The value of code "V": the five promotion names in their colours, closing a SPAN and a DIV.
std::string PriceLegend(const TSettings& settings, const TDesignRecord& design);
