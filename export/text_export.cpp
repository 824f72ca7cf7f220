/*
 * Walks the sheets in number order, builds a text block for each of their rows and writes the
 * blocks to one file. The path overload creates the file and passes it to the overload that does
 * the work. The loop counters are fields of the export state, and each block is built in its
 * PageBuffer before joining a local buffer that gathers output for larger writes.
 */
#include "export/text_export.h"

#include <cerrno>

#include "platform/runtime/convert.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"

namespace {

constexpr std::string_view CrLf = "\r\n";

void AppendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append(CrLf);
}

}  // namespace

void AppendTextExportBlock(std::string& out, const TPriceItem& item, const TCoefficientTable& table) {
    AppendLine(out, item.Product.str());
    AppendLine(out, item.Type.str());
    AppendLine(out, item.JoinedDescription());
    // Without a price the line is left out, not written empty: a block has eight lines with a
    // price and seven without.
    if (const std::optional<long double> price = ExportedPrice(item, table)) AppendLine(out, FormatPrice(*price));
    AppendLine(out, "");
    AppendLine(out, "**********");
    AppendLine(out, "");
    AppendLine(out, "");
}

void CreateTextExportFile(TBinaryFile& file, const std::string& path) {
    file.CreateReplacing(path);
}

void WriteTextExport(const std::string& path, std::span<const TPriceItem> priceItems, int sheetCount,
                     const TCoefficientTable& table, TExportState& state, std::vector<int>& rowList) {
    TBinaryFile file;
    CreateTextExportFile(file, path);
    WriteTextExport(file, priceItems, sheetCount, table, state, rowList);
}

void WriteTextExport(TBinaryFile& file, std::span<const TPriceItem> priceItems, int sheetCount,
                     const TCoefficientTable& table, TExportState& state, std::vector<int>& rowList) {
    // Blocks go out many at a time; on an error those built before it are still written.
    constexpr std::size_t flushAt = std::size_t{1} << 20;
    std::string pending;
    const auto flush = [&] {
        file.Write(pending.data(), pending.size());
        pending.clear();
    };
    try {
        for (state.PageNumber = 1; state.PageNumber <= sheetCount; ++state.PageNumber) {
            rowList.clear();
            for (std::size_t i = 0; i < priceItems.size(); ++i)
                if (priceItems[i].Sheet == state.PageNumber) rowList.push_back(static_cast<int>(i));
            // ListIndex is a position in rowList, not in priceItems: with rows on sheets 1, 2, 1,
            // sheet 1 gives rowList {0, 2}, and ListIndex 1 picks priceItems[2].
            for (state.ListIndex = 0; static_cast<std::size_t>(state.ListIndex) < rowList.size(); ++state.ListIndex) {
                state.PageBuffer.clear();
                AppendTextExportBlock(state.PageBuffer, priceItems[static_cast<std::size_t>(rowList[state.ListIndex])],
                                      table);
                pending += state.PageBuffer;
                if (pending.size() >= flushAt) flush();
            }
        }
    } catch (...) {
        // A second failure is swallowed here so that the rethrow below still reports the first
        // one.
        try {
            flush();
        } catch (...) {
        }
        throw;
    }
    flush();
    file.Close();
}
