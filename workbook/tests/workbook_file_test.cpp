/*
 * Follows workbooks through ReadWorkbookFile and WriteWorkbookFile and compares the results byte
 * by byte, down to the unused bytes after each text. Most tests put a file in the temporary
 * folder, load it over a workbook that already has content, and check both what was replaced and
 * what was left alone. Faults injected into file operations show that a failed save leaves the old
 * file and nothing beside it. The last tests cover the helpers for a free file name, for new rows
 * and for the automatic move between promotion groups.
 */
#include "workbook/workbook_file.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/runtime/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Also the size of a TPriceItem in memory: rows are compared and filled below as blocks of R
// bytes.
constexpr std::size_t R = WorkbookRecordSize;

// A header or sheet record as the file holds it: byte 0, the short text at 257, zeros elsewhere.
std::string Record(uint8_t byte0, const std::string& text) {
    std::string r(R, '\0');
    r[0] = static_cast<char>(byte0);
    // The text may have at most 255 characters: its length must fit this byte, and a longer one
    // would run into the fields behind it.
    r[257] = static_cast<char>(text.size());
    r.replace(258, text.size(), text);
    return r;
}

// The struct is packed and holds no pointers, so its memory is exactly what the file stores.
std::string Bytes(const TPriceItem& item) { return std::string(reinterpret_cast<const char*>(&item), R); }

// Items with every byte random, the bytes after each text's length included.
std::vector<TPriceItem> RandomItems(std::size_t n, unsigned seed) {
    // The generator is seeded with a fixed number, so the same arguments give the same rows in
    // every run.
    std::mt19937 rng(seed);
    std::vector<TPriceItem> items(n);
    for (TPriceItem& item : items) {
        auto* p = reinterpret_cast<unsigned char*>(&item);
        for (std::size_t i = 0; i < R; ++i) p[i] = static_cast<unsigned char>(rng());
    }
    return items;
}

// Compares raw memory, since ShortString's own comparison ignores the bytes after the length.
// Empty lists are settled first because their data() may be null.
bool SameItems(const std::vector<TPriceItem>& a, const std::vector<TPriceItem>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * R) == 0);
}

// A workbook in memory before a load, so a test sees what the load replaced and what it kept.
WorkbookData Earlier() {
    WorkbookData wb;
    wb.HeaderText = "earlier header";
    wb.SheetNames = {"earlier"};
    // The seed is fixed, so a second call gives equal rows and a test can compare against a fresh
    // Earlier().
    wb.PriceItems = RandomItems(2, 99);
    return wb;
}

// Gives the code of the EInOutError that f raises, or -1 when f returns normally. Other exceptions
// pass through and fail the test. The message is checked against the code on the way.
int IoCode(const std::function<void()>& f) {
    try {
        f();
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message, InOutErrorText(e.ErrorCode));
        return e.ErrorCode;
    }
    return -1;
}

using WorkbookFile = TempFolder;

TEST_F(WorkbookFile, SaveThenLoadGivesEverythingBack) {
    const struct {
        std::size_t sheets;
        std::size_t rows;
        std::string header;
    } cases[] = {
        {0, 0, ""},
        {0, 3, "rows on no sheet"},
        {1, 1, "Záhlaví"_cp},
        {4, 40, std::string(255, 'h')},
        {255, 300, "all sheets"},
    };
    for (const auto& c : cases) {
        WorkbookData saved;
        saved.HeaderText = c.header;
        for (std::size_t i = 0; i < c.sheets; ++i) saved.SheetNames.push_back("List č. "_cp + std::to_string(i + 1));
        // Each case has its own seed: 4 sheets and 40 rows give 4040.
        saved.PriceItems = RandomItems(c.rows, static_cast<unsigned>(c.sheets * 1000 + c.rows));
        WriteWorkbookFile(Dir + "w.kvf", saved);
        EXPECT_EQ(Get("w.kvf").size(), (1 + c.sheets + c.rows) * R);

        // Loading over existing content shows that names and rows are replaced, not added to. In
        // the first case the loaded lists must even become empty.
        WorkbookData loaded = Earlier();
        EXPECT_EQ(ReadWorkbookFile(Dir + "w.kvf", loaded), WorkbookLoad::Read);
        EXPECT_EQ(loaded.HeaderText, saved.HeaderText) << c.sheets;
        EXPECT_EQ(loaded.SheetNames, saved.SheetNames) << c.sheets;
        EXPECT_TRUE(SameItems(loaded.PriceItems, saved.PriceItems)) << c.sheets;
    }
}

TEST_F(WorkbookFile, WriterLaysOutHeaderAndSheetRecords) {
    const std::vector<TPriceItem> items = RandomItems(2, 7);
    // Longer than a short string; the writer keeps the first 255 characters and raises nothing.
    const std::string longName(300, 'n');
    WriteWorkbookFile(Dir + "w.kvf", "Hlavička"_cp, std::vector<std::string>{"Šrouby"_cp, longName}, items);
    const std::string expected = Record(2, "Hlavička"_cp) + Record(1, "Šrouby"_cp) +
                                 Record(2, longName.substr(0, 255)) + Bytes(items[0]) + Bytes(items[1]);
    // Compared inside EXPECT_TRUE so that a failure doesn't print kilobytes of binary data.
    EXPECT_TRUE(Get("w.kvf") == expected);
}

TEST_F(WorkbookFile, MoreThan255SheetsAreRefusedBeforeTheFileIsTouched) {
    Put("old.kvf", Record(0, "old"));
    // The header keeps the sheet count in one byte, where 256 would turn into 0 and the sheets
    // would be read back as rows.
    const std::vector<std::string> names(256, "s");
    for (const std::string name : {"old.kvf", "new.kvf"}) {
        EXPECT_THROW(WriteWorkbookFile(Dir + name, "", names, std::vector<TPriceItem>{}), Exception);
    }
    EXPECT_EQ(Get("old.kvf"), Record(0, "old"));
    // The refused save has left neither a new file nor a temporary one.
    EXPECT_EQ(Names(), std::vector<std::string>{"old.kvf"});
}

// The bytes of a file too short for a record are kept beside it before it is made empty.
TEST_F(WorkbookFile, NoWholeRecordGivesANewWorkbookAndAnEmptyFile) {
    for (long size : {-1L, 0L, 1L, 2816L}) {  // -1: no file
        // Clears what the round before left, so the backup can take its first name, "w.kvf~",
        // again.
        std::filesystem::remove(Dir + "w.kvf");
        std::filesystem::remove(Dir + "w.kvf~");
        const std::string bytes(static_cast<std::size_t>(std::max(size, 0L)), 'x');
        if (size >= 0) Put("w.kvf", bytes);
        WorkbookData wb = Earlier();
        EXPECT_EQ(ReadWorkbookFile(Dir + "w.kvf", wb), WorkbookLoad::New) << size;
        EXPECT_EQ(wb.SheetNames, std::vector<std::string>{"Nový 1"_cp});
        // A new workbook gets one sheet and one row, but the header text in memory is not reset.
        EXPECT_EQ(wb.HeaderText, "earlier header");
        ASSERT_EQ(wb.PriceItems.size(), 1u);
        EXPECT_TRUE(Exists("w.kvf"));
        EXPECT_EQ(Get("w.kvf"), "");
        // An empty or absent file has no bytes to keep, so no backup appears for it.
        EXPECT_EQ(Exists("w.kvf~"), size > 0) << size;
        if (size > 0) {
            EXPECT_EQ(Get("w.kvf~"), bytes) << size;
        }
    }
    // An older backup stays; a link at the name is never followed.
    Put("w.kvf", "short");
    Put("w.kvf~", "older");
    // The link points to a file that doesn't exist, so opening it for writing would create
    // "elsewhere". The name has to count as taken, which moves the backup on to "w.kvf~3".
    ASSERT_EQ(::symlink("elsewhere", (Dir + "w.kvf~2").c_str()), 0);
    WorkbookData wb;
    ReadWorkbookFile(Dir + "w.kvf", wb);
    EXPECT_EQ(Get("w.kvf~"), "older");
    EXPECT_EQ(Get("w.kvf~3"), "short");
    EXPECT_TRUE(std::filesystem::is_symlink(Dir + "w.kvf~2"));
    EXPECT_FALSE(Exists("elsewhere"));
}

TEST_F(WorkbookFile, NewRowHoldsTheDefaults) {
    std::string expected(R, '\0');
    expected[0] = 1;
    // A length of 1 and the character '0' at the price, then "1" at the margin and promotion
    // groups below. The literals are split because "\10" would be one octal escape.
    expected.replace(1793, 2, std::string("\1" "0"));
    expected.replace(2049, 2, std::string("\1" "1"));
    expected.replace(2561, 2, std::string("\1" "1"));
    EXPECT_TRUE(Bytes(NewPriceItem(1)) == expected);

    // No file exists yet, so the load makes a new workbook; its row must match the one from
    // NewPriceItem.
    WorkbookData wb;
    ReadWorkbookFile(Dir + "w.kvf", wb);
    EXPECT_TRUE(Bytes(wb.PriceItems[0]) == expected);
}

TEST_F(WorkbookFile, LoadsWhatTheRecordsHold) {
    const std::vector<TPriceItem> rows = RandomItems(3, 5);
    const std::string rowBytes = Bytes(rows[0]) + Bytes(rows[1]) + Bytes(rows[2]);
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> sheets;
        std::size_t rows;
    } cases[] = {
        {"header only", Record(0, "H"), {}, 0},
        {"rows and no sheets", Record(0, "H") + rowBytes, {}, 3},
        {"sheet numbers are not looked at", Record(2, "H") + Record(7, "a") + Record(0, "b") + rowBytes, {"a", "b"}, 3},
        {"a trailing partial record", Record(1, "H") + Record(1, "a") + rowBytes + std::string(R - 1, 'x'), {"a"}, 3},
        {"sheets and no rows", Record(1, "H") + Record(1, "a"), {"a"}, 0},
    };
    for (const auto& c : cases) {
        Put("w.kvf", c.file);
        WorkbookData wb = Earlier();
        EXPECT_EQ(ReadWorkbookFile(Dir + "w.kvf", wb), WorkbookLoad::Read) << c.what;
        EXPECT_EQ(wb.HeaderText, "H") << c.what;
        EXPECT_EQ(wb.SheetNames, c.sheets) << c.what;
        // The expected rows are the first c.rows of the three, so 0 stands for a workbook without
        // any.
        EXPECT_TRUE(SameItems(wb.PriceItems, std::vector<TPriceItem>(rows.begin(), rows.begin() + c.rows))) << c.what;
        EXPECT_EQ(Get("w.kvf"), c.file) << c.what;  // reading writes nothing
    }
}

// The load ignores the four bytes of "tail" and the save writes whole records, so the file comes
// back without them.
TEST_F(WorkbookFile, TrailingPartialRecordGoesAtTheNextSave) {
    const std::string whole = Record(1, "H") + Record(1, "a") + Bytes(RandomItems(1, 3)[0]);
    Put("w.kvf", whole + "tail");
    WorkbookData wb;
    ReadWorkbookFile(Dir + "w.kvf", wb);
    WriteWorkbookFile(Dir + "w.kvf", wb);
    EXPECT_TRUE(Get("w.kvf") == whole);
}

TEST_F(WorkbookFile, MissingSheetRecordFailsAfterTheSheetsRead) {
    // Three sheets are promised, but after the first there are just 100 bytes. Names go into the
    // workbook as they are read, so "Jedna" is there when the error comes, while the rows have not
    // been reached.
    Put("w.kvf", Record(3, "H") + Record(1, "Jedna") + std::string(100, 'x'));
    WorkbookData wb = Earlier();
    EXPECT_EQ(IoCode([&] { ReadWorkbookFile(Dir + "w.kvf", wb); }), 100);
    EXPECT_EQ(wb.HeaderText, "H");
    EXPECT_EQ(wb.SheetNames, std::vector<std::string>{"Jedna"});
    EXPECT_TRUE(SameItems(wb.PriceItems, Earlier().PriceItems));  // the rows are not replaced
}

TEST_F(WorkbookFile, UnopenableFileCountsAsMissingAndCannotBeCreated) {
    std::filesystem::create_directory(Dir + "folder.kvf");
    WorkbookData wb = Earlier();
    // The folder can't be opened as a file, so the load sets up a new workbook and then fails to
    // create its file. The new sheet name is already in place by then; the rows are still the
    // earlier ones.
    EXPECT_EQ(IoCode([&] { ReadWorkbookFile(Dir + "folder.kvf", wb); }), 5);
    EXPECT_EQ(wb.SheetNames, std::vector<std::string>{"Nový 1"_cp});
    EXPECT_TRUE(SameItems(wb.PriceItems, Earlier().PriceItems));

    // A read-only file: neither opening for writing nor creating anew works.
    const std::string old = Record(0, "H");
    Put("ro.kvf", old);
    // Both opens are made to fail, the load's and the one that would create the file. File
    // permissions alone would not stop a test run by root.
    InjectFileFault(FileOp::Open, 1, EACCES, 2);
    EXPECT_EQ(IoCode([&] { ReadWorkbookFile(Dir + "ro.kvf", wb); }), 5);
    EXPECT_EQ(Get("ro.kvf"), old);
}

TEST_F(WorkbookFile, FailedSaveKeepsTheOldFile) {
    WorkbookData old;
    old.HeaderText = "old";
    old.SheetNames = {"a", "b"};
    old.PriceItems = RandomItems(20, 1);
    WorkbookData changed = old;
    changed.SheetNames.push_back("c");
    changed.PriceItems = RandomItems(30, 2);

    // Each fault names an operation, which call of it fails, and the error set; an error of 0
    // stands for a write that stores too little. The sheets go out in the first write and the rows
    // in the second, so each half is interrupted once.
    const TFileFaultCase cases[] = {
        {"read-only file", FileOp::Open, 1, EACCES, 5},
        {"short write of the sheets", FileOp::Write, 1, 0, 101},
        {"short write of the rows", FileOp::Write, 2, 0, 101},
        {"failed fsync", FileOp::Sync, 1, EIO, 1117},
        {"failed rename", FileOp::Rename, 1, EPERM, 5},
    };
    for (const auto& c : cases) {
        // The old file is written afresh before the fault is set, so this save is not the one that
        // fails.
        WriteWorkbookFile(Dir + "w.kvf", old);
        const std::string before = Get("w.kvf");
        InjectFileFault(c.op, c.nth, c.err);
        EXPECT_EQ(IoCode([&] { WriteWorkbookFile(Dir + "w.kvf", changed); }), c.code) << c.what;
        // Removed before the checks, so that a fault still pending can't strike the save of the
        // next round.
        ClearFileFaults();
        EXPECT_TRUE(Get("w.kvf") == before) << c.what;
        EXPECT_EQ(Names(), std::vector<std::string>{"w.kvf"}) << c.what;
    }

    // An ordinary file stands where the path needs a folder, which is reported as code 3, path not
    // found.
    Put("file", "x");
    EXPECT_EQ(IoCode([&] { WriteWorkbookFile(Dir + "file/w.kvf", changed); }), 3);
    EXPECT_EQ(Names(), (std::vector<std::string>{"file", "w.kvf"}));
}

// The first gap is used, not the number after the highest: with 0, 1 and 3 present the answer is
// 2. Names count exactly, so "Novy01.kvf", "novy1.kvf" and "Novy1.KVF" don't occupy number 1.
TEST_F(WorkbookFile, FreeNameIsTheFirstNumberWithoutAFile) {
    const struct {
        std::vector<std::string> present;
        const char* expected;
    } cases[] = {
        {{}, "Novy0.kvf"},
        {{"Novy0.kvf", "Novy1.kvf", "Novy3.kvf"}, "Novy2.kvf"},
        {{"Novy1.kvf"}, "Novy0.kvf"},
        {{"Novy0.kvf", "Novy00.kvf", "Novy01.kvf", "novy1.kvf", "Novy1.KVF"}, "Novy1.kvf"},
    };
    for (const auto& c : cases) {
        for (const std::string& n : Names()) std::filesystem::remove(Dir + n);
        for (const std::string& n : c.present) Put(n, "");
        EXPECT_EQ(FreeWorkbookName(Dir), Dir + c.expected);
    }
}

// Groups are compared as text, not as numbers: " 2", "02" and "2 " stay when "2" is moved. Rows
// already in the target group are left as they are, and group "0" can be moved like the others.
TEST_F(WorkbookFile, AutomaticMoveComparesTheExactText) {
    const struct {
        uint8_t enabled;
        const char* from;
        const char* to;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {1, "1", "3", {"1", "3", "0", "1", "2"}, {"3", "3", "0", "3", "2"}},
        {0, "1", "3", {"1", "3"}, {"1", "3"}},
        {1, "2", "2", {"2", "1"}, {"2", "1"}},
        {1, "2", "5", {" 2", "02", "2 ", "2", ""}, {" 2", "02", "2 ", "5", ""}},
        {1, "2", "1", {"1", "2"}, {"1", "1"}},
        {1, "0", "4", {"0", "1"}, {"4", "1"}},
    };
    for (const auto& c : cases) {
        // The braces set all other settings to zero, so a case depends on nothing but the three
        // fields filled below.
        TSettings s{};
        s.AutoMoveEnabled = c.enabled;
        s.AutoMoveFrom = c.from;
        s.AutoMoveTo = c.to;
        std::vector<TPriceItem> items;
        for (const std::string& g : c.before) {
            items.push_back(NewPriceItem(1));
            items.back().PromotionGroup = g;
        }
        AutoMovePromotionGroups(items, s);
        std::vector<std::string> after;
        for (const TPriceItem& i : items) after.push_back(i.PromotionGroup.str());
        EXPECT_EQ(after, c.after) << c.from << " -> " << c.to;
    }
}

}  // namespace
