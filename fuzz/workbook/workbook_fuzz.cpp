// Arbitrary bytes as a workbook file: judging and reading never crash, hang or over-allocate, what
// is read is written and read back unchanged, a file said to be saved as read is, and what the
// program writes is always its own (saved as read).
#include "fuzz_files.h"
#include "platform/runtime/errors.h"
#include "workbook/workbook_check.h"
#include "workbook/workbook_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Inputs may grow to 40000 bytes unless the command line sets its own limit.
    fuzzfiles::AllowLongInputs(argc, argv, "-max_len=40000");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string in = fuzzfiles::TempPath("in.kvf");
    static const std::string out = fuzzfiles::TempPath("out.kvf");
    static const std::string kept = fuzzfiles::TempPath("in.kvf~");  // where a short file goes
    std::remove(kept.c_str());
    fuzzfiles::WriteFile(in, data, size);

    (void)IsPlainlyNotAWorkbook(in);

    WorkbookData wb;
    wb.HeaderText = "before";
    WorkbookLoad how;
    WorkbookFileOrigin origin;
    try {
        how = ReadWorkbookFile(in, wb, &origin);
    } catch (const EInOutError& e) {
        if (e.ErrorCode != ioerr::ReadBeyondEnd) std::abort();  // the one way a readable file fails
        return 0;
    }
    if (how == WorkbookLoad::New && (size >= WorkbookRecordSize || wb.HeaderText != "before")) std::abort();
    if (how == WorkbookLoad::New && size > 0 && fuzzfiles::ReadFile(kept) != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();  // the bytes of a short file are kept
    if (how == WorkbookLoad::Read && size < WorkbookRecordSize) std::abort();

    if (how == WorkbookLoad::Read && SavedAsRead(origin, wb.HeaderText, wb.SheetNames)) {
        WriteWorkbookFile(out, wb);
        if (fuzzfiles::ReadFile(out) != std::string(reinterpret_cast<const char*>(data), size)) std::abort();
    }

    TSettings s{};
    s.AutoMoveEnabled = size & 1;
    s.AutoMoveFrom = "1";
    s.AutoMoveTo = size > 1 ? std::string(reinterpret_cast<const char*>(data), 1) : std::string("3");
    AutoMovePromotionGroups(wb.PriceItems, s);

    WriteWorkbookFile(out, wb);
    WorkbookData back;
    WorkbookFileOrigin written;
    ReadWorkbookFile(out, back, &written);
    if (!SavedAsRead(written, back.HeaderText, back.SheetNames)) std::abort();
    if (back.SheetNames != wb.SheetNames || back.PriceItems.size() != wb.PriceItems.size() ||
        (how == WorkbookLoad::Read && back.HeaderText != wb.HeaderText) ||
        (!wb.PriceItems.empty() &&
         std::memcmp(back.PriceItems.data(), wb.PriceItems.data(), wb.PriceItems.size() * WorkbookRecordSize) != 0))
        std::abort();
    return 0;
}
