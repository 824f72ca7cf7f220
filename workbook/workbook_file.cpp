#include "workbook/workbook_file.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t ReadBlockRecords = 256;  // about 700 KB

// Fresh memory of a large workbook costs more in page faults than its read: ask for huge pages.
void PreferLargePages(void* data, std::size_t bytes) {
    constexpr std::uintptr_t huge = std::uintptr_t(1) << 21;
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(huge - 1);
    if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

TPriceItem NewPriceItem(int sheet) {
    TPriceItem item{};
    item.Sheet = static_cast<uint8_t>(sheet);
    item.Price = "0";
    item.MarginGroup = "1";
    item.PromotionGroup = "1";
    return item;
}

namespace {

// The header record and the sheet records as the save writes them: zero bytes but the sheet count,
// the sheets' numbers and the texts.
std::vector<TPriceItem> HeadRecords(const std::string& headerText, std::span<const std::string> sheetNames) {
    std::vector<TPriceItem> head(1 + sheetNames.size());
    head[0].Sheet = static_cast<uint8_t>(sheetNames.size());
    head[0].Product = headerText;
    for (std::size_t i = 0; i < sheetNames.size(); ++i) {
        head[i + 1].Sheet = static_cast<uint8_t>(i + 1);
        head[i + 1].Product = sheetNames[i];
    }
    return head;
}

}  // namespace

bool SavedAsRead(const WorkbookFileOrigin& origin, const std::string& headerText,
                 std::span<const std::string> sheetNames) {
    if (origin.Size % WorkbookRecordSize != 0 || sheetNames.size() > MaxSheets) return false;
    const std::vector<TPriceItem> head = HeadRecords(headerText, sheetNames);
    return origin.Head.size() == head.size() * WorkbookRecordSize &&
           std::memcmp(origin.Head.data(), head.data(), origin.Head.size()) == 0;
}

WorkbookLoad ReadWorkbookFile(const std::string& path, WorkbookSink& sink, WorkbookFileOrigin* origin) {
    TBinaryFile file;
    const bool opened = file.OpenReadWrite(path);
    const std::uint64_t records = opened ? file.RecordCount(WorkbookRecordSize) : 0;

    if (records == 0) {
        // A file too short for a record holds no workbook, but its bytes are kept, not emptied.
        const bool keep = opened && file.Size() > 0;
        if (opened) file.Close();
        sink.ClearSheets();
        sink.AddSheet("Nový 1"_cp);
        if (keep) MoveToBackup(path);
        file.Create(path);
        file.Close();
        std::vector<TPriceItem> items;
        items.push_back(NewPriceItem(1));
        sink.SetItems(std::move(items));
        return WorkbookLoad::New;
    }

    sink.ClearSheets();
    TPriceItem header{};
    file.ReadRecords(&header, WorkbookRecordSize, 1);
    sink.SetHeaderText(header.Product.str());

    // The sheet records go in one block, but no more of them than the file holds.
    const std::size_t sheets = header.Sheet;
    const std::size_t present = static_cast<std::size_t>(std::min<std::uint64_t>(sheets, records - 1));
    std::vector<TPriceItem> sheetRecords(present);
    file.ReadRecords(sheetRecords.data(), WorkbookRecordSize, present);
    for (const TPriceItem& r : sheetRecords) sink.AddSheet(r.Product.str());
    if (present < sheets) RaiseInOutError(ioerr::ReadBeyondEnd);
    if (origin) {
        origin->Id = file.Id();
        origin->Size = file.Size();
        const auto* h = reinterpret_cast<const unsigned char*>(&header);
        const auto* r = reinterpret_cast<const unsigned char*>(sheetRecords.data());
        origin->Head.assign(h, h + WorkbookRecordSize);
        origin->Head.insert(origin->Head.end(), r, r + present * WorkbookRecordSize);
    }

    // records comes from the file's size, so this never allocates more than the file holds.
    const auto count = static_cast<std::size_t>(records - 1 - sheets);
    std::vector<TPriceItem> items;
    items.reserve(count);
    PreferLargePages(items.data(), count * sizeof(TPriceItem));
    // Each block is made and read over while it is still in the cache.
    while (items.size() < count) {
        const std::size_t at = items.size();
        items.resize(at + std::min(count - at, ReadBlockRecords));
        file.ReadRecords(items.data() + at, WorkbookRecordSize, items.size() - at);
    }
    file.Close();
    sink.SetItems(std::move(items));
    return WorkbookLoad::Read;
}

void WriteWorkbookFile(const std::string& path, const std::string& headerText,
                       std::span<const std::string> sheetNames, std::span<const TPriceItem> items,
                       std::optional<TFileId> keepPrevious) {
    if (sheetNames.size() > MaxSheets)
        throw Exception("Sešit může mít nejvýše 255 listů, tento jich má "_cp + std::to_string(sheetNames.size()) + ".");

    const std::vector<TPriceItem> head = HeadRecords(headerText, sheetNames);

    TReplacingFile file(path, keepPrevious);
    file.Write(head.data(), head.size() * WorkbookRecordSize);
    file.Write(items.data(), items.size() * WorkbookRecordSize);
    file.Commit();
}

std::string FreeWorkbookName(const std::string& programFolder) {
    // Counting restarts at 0 on each call, so the number of a deleted workbook is used again.
    for (unsigned long long k = 0;; ++k) {
        std::string path = programFolder + "Novy" + std::to_string(k) + ".kvf";
        if (!FileExists(path)) return path;
    }
}

void AutoMovePromotionGroups(std::span<TPriceItem> items, const TSettings& settings) {
    if (settings.AutoMoveEnabled == 0) return;
    const std::string from = settings.AutoMoveFrom.str();
    for (TPriceItem& item : items)
        if (item.PromotionGroup == from) item.PromotionGroup = settings.AutoMoveTo;
}
