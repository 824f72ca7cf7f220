// The workbook file: a header record, one record per sheet, then every item, 2817 bytes each.
#pragma once

#include "platform/runtime/files.h"
#include "workbook/records.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr std::size_t WorkbookRecordSize = sizeof(TPriceItem);
inline constexpr std::size_t MaxSheets = 255;  // the sheet count and TPriceItem::Sheet are one byte

// A row as a new workbook, "+ řádek" and typing into the append row make it: empty texts, Price "0",
// MarginGroup "1", PromotionGroup "1".
TPriceItem NewPriceItem(int sheet);

// Receives a workbook as the reader takes it from the file, in this order. For a file that was read:
// ClearSheets, SetHeaderText, AddSheet once per sheet record, SetItems. For a new workbook:
// ClearSheets, AddSheet("Nový 1"), SetItems with one new row; SetHeaderText is not called, so the
// header text of the workbook read before stays. When the reader raises, the calls made so far
// stand (for example the sheets read before a missing sheet record) and SetItems is not called.
class WorkbookSink {
public:
    virtual ~WorkbookSink() = default;
    virtual void ClearSheets() = 0;
    virtual void AddSheet(const std::string& name) = 0;
    virtual void SetHeaderText(const std::string& text) = 0;
    virtual void SetItems(std::vector<TPriceItem>&& items) = 0;
};

// A workbook held in plain containers; a sink for callers that have no tab strip.
struct WorkbookData : WorkbookSink {
    std::string HeaderText;
    std::vector<std::string> SheetNames;
    std::vector<TPriceItem> PriceItems;

    void ClearSheets() override { SheetNames.clear(); }
    void AddSheet(const std::string& name) override { SheetNames.push_back(name); }
    void SetHeaderText(const std::string& text) override { HeaderText = text; }
    void SetItems(std::vector<TPriceItem>&& items) override { PriceItems = std::move(items); }
};

enum class WorkbookLoad { Read, New };

// A read file's header and sheet records as they were, so that a caller can tell a file that its
// save writes again byte for byte from one whose bytes the save would change.
struct WorkbookFileOrigin {
    TFileId Id;
    std::uint64_t Size = 0;
    std::vector<unsigned char> Head;  // the header record, then the sheet records
};

// Reads the workbook file at path (code page 1250). Opening it for reading and writing is the one
// tested step: a file that cannot be opened, or holds no whole record, gives a new workbook (one
// sheet "Nový 1", one row on sheet 1) and is created empty under that name; a file with bytes that
// hold no whole record is first moved to its backup name (MoveToBackup), so that they are kept. Otherwise record 0 is
// the header (byte 0 the sheet count S, the text at 257 the header text), the next S records the
// sheets (the name at 257; byte 0 is not looked at), the rest the items; a trailing partial record
// is ignored. A header promising more sheets than the file holds raises "Read beyond end of file"
// after the sheets it does hold. Other failures raise EInOutError. With origin, a file that was
// read also gives its header and sheet records, size and identity there.
WorkbookLoad ReadWorkbookFile(const std::string& path, WorkbookSink& sink, WorkbookFileOrigin* origin = nullptr);

// True when saving the workbook, its header text and sheet names as they are now, writes the file
// of origin again byte for byte: no trailing partial record, and the header and sheet records as
// the save makes them (the items are written as they were read).
bool SavedAsRead(const WorkbookFileOrigin& origin, const std::string& headerText,
                 std::span<const std::string> sheetNames);

// Writes the workbook to path: the header record (byte 0 the sheet count, headerText at 257), one
// record per sheet (byte 0 its number from 1, its name at 257), all other bytes of these zero, then
// every item as it lies in memory. Texts are cut to 255 characters. The old file is replaced only
// when the new one is complete: a failure raises EInOutError and leaves it byte-identical. More
// than 255 sheets cannot be stored: that raises Exception before any file is touched.
// When the file replaced is keepPrevious, it is kept beside the new one as a backup (TReplacingFile).
void WriteWorkbookFile(const std::string& path, const std::string& headerText,
                       std::span<const std::string> sheetNames, std::span<const TPriceItem> items,
                       std::optional<TFileId> keepPrevious = std::nullopt);
inline void WriteWorkbookFile(const std::string& path, const WorkbookData& wb) {
    WriteWorkbookFile(path, wb.HeaderText, wb.SheetNames, wb.PriceItems);
}

// programFolder + "Novy" + k + ".kvf" for the smallest k from 0 up for which no file exists.
std::string FreeWorkbookName(const std::string& programFolder);

// The automatic move between promotion groups: when settings.AutoMoveEnabled is on, every item whose
// PromotionGroup is exactly AutoMoveFrom (same length, same characters) gets AutoMoveTo. One pass.
void AutoMovePromotionGroups(std::span<TPriceItem> items, const TSettings& settings);
