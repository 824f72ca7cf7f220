/*
 * These tests have the text export write out.txt in a temporary folder, then compare the file byte
 * for byte or check the error raised. A test fills Items and calls Run, which passes the fixture's
 * coefficient table, State and RowList to the export and reads the file back. State and RowList
 * are changed by the export, so some tests also inspect what it left in them. A row's margin group
 * picks its coefficient, and so decides whether its block has a price line or raises an error.
 */
#include "export/tests/test_support.h"
#include "export/text_export.h"
#include "platform/runtime/text.h"

namespace {

TPriceItem Item(uint8_t sheet, const std::string& product, const std::string& type, const std::string& price,
                const std::string& margin) {
    TPriceItem item{};
    item.Sheet = sheet;
    item.Product = product;
    item.Type = type;
    item.Price = price;
    item.MarginGroup = margin;
    item.PromotionGroup = "1";
    return item;
}

class TextExport : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // The first text belongs to margin group 1: it turns 10 into 12,00. Group 2 ("x1") gives
        // no price line, group 3 divides by zero, and group 4 leaves the price as it is.
        const std::string texts[10] = {"*1,2", "x1", "/0", "*1", "*1", "*1", "*1", "*1", "*1", "*1"};
        BuildCoefficientTable(Table, std::span<const std::string, 10>(texts));
    }
    std::string Run(int sheets) {
        WriteTextExport(At("out.txt"), Items, sheets, Table, State, RowList);
        return ReadText(Dir / "out.txt");
    }
    TCoefficientTable Table;
    TExportState State;
    // Starts with stale entries, so a test fails if the export appends to the list instead of
    // rebuilding it for each sheet.
    std::vector<int> RowList{0, 7, 7};
    std::vector<TPriceItem> Items;
};

const std::string Tail = "\r\n**********\r\n\r\n\r\n";

TEST_F(TextExport, RowBlockWithAndWithoutAPriceLine) {
    Items = {Item(1, "A", "B", "10", "1"), Item(1, "A", "B", "10", "2")};
    EXPECT_EQ(Run(1), "A\r\nB\r\n\r\n12,00\r\n" + Tail + "A\r\nB\r\n\r\n" + Tail);
}

// Sheet 0 and sheet 4 lie outside the three exported sheets, so their rows are left out.
// Afterwards the page number is one past the last sheet, RowList holds index 0 (row "c" of sheet
// 3), and the buffer holds that row's block alone.
TEST_F(TextExport, SheetsInTabOrderAndRowsInArrayOrder) {
    Items = {Item(3, "c", "t", "1", "4"), Item(2, "b1", "t", "1", "4"), Item(0, "none", "t", "1", "4"),
             Item(1, "a", "t", "1", "4"), Item(2, "b2", "t", "1", "4"), Item(4, "past", "t", "1", "4")};
    const std::string block = "\r\nt\r\n\r\n1,00\r\n" + Tail;
    EXPECT_EQ(Run(3), "a" + block + "b1" + block + "b2" + block + "c" + block);
    EXPECT_EQ(State.PageNumber, 4);
    EXPECT_EQ(RowList, std::vector<int>{0});
    EXPECT_EQ(State.PageBuffer, "c" + block);
}

TEST_F(TextExport, FirstSheetWithoutRowsGivesTheSecondSheetsRowsOnce) {
    Items = {Item(2, "x", "y", "2", "4"), Item(2, "z", "y", "3", "4")};
    EXPECT_EQ(Run(2), "x\r\ny\r\n\r\n2,00\r\n" + Tail + "z\r\ny\r\n\r\n3,00\r\n" + Tail);
}

TEST_F(TextExport, SeparatorRowHasNoPriceLineAndTextsAreWrittenAsStored) {
    TPriceItem separator = Item(1, " Monitory ", "<oddeleni>", "0", "0");
    TPriceItem row = Item(1, "Myš"_cp, "", "5", "1");
    // Five full descriptions of 255 characters must come out joined on one line of 1275, with no
    // break between them.
    for (int k = 0; k < 5; ++k) row.Description[k] = std::string(255, static_cast<char>('a' + k));
    Items = {separator, row};
    std::string description;
    for (int k = 0; k < 5; ++k) description += std::string(255, static_cast<char>('a' + k));
    EXPECT_EQ(Run(1), " Monitory \r\n<oddeleni>\r\n\r\n" + Tail + "Myš"_cp + "\r\n\r\n" + description + "\r\n6,00\r\n" + Tail);
}

TEST_F(TextExport, NoSheetsOrNoRowsGiveAnEmptyFile) {
    EXPECT_EQ(Run(2), "");
    Items = {Item(1, "a", "b", "1", "1")};
    EXPECT_EQ(Run(0), "");
    EXPECT_EQ(State.PageNumber, 1);
}

TEST_F(TextExport, ReplacesAnExistingFile) {
    // The old file is far longer than the new text, so any bytes left behind it would show.
    WriteAll(Dir / "out.txt", Pattern(10000));
    Items = {Item(1, "a", "b", "1", "2")};
    EXPECT_EQ(Run(1), "a\r\nb\r\n\r\n" + Tail);
}

TEST_F(TextExport, ErrorStopsWithTheBlocksBeforeItInTheFile) {
    struct Case { TPriceItem bad; const char* message; };
    const Case cases[] = {
        {Item(1, "bad", "b", "", "1"), "'' is not a valid floating point value"},
        {Item(1, "bad", "b", "1", "z"), "'z' is not a valid integer value"},
        {Item(1, "bad", "b", "1", "3"), "Floating point division by zero"},
    };
    for (const Case& c : cases) {
        // The first row uses group 2 and needs no price, so its block is complete before the bad
        // row fails; the third row must not appear.
        Items = {Item(1, "a", "b", "1", "2"), c.bad, Item(1, "c", "d", "1", "2")};
        try {
            Run(1);
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        EXPECT_EQ(ReadText(Dir / "out.txt"), "a\r\nb\r\n\r\n" + Tail);
    }
}

TEST_F(TextExport, FolderInThePlaceOfTheFileIsAnIOError) {
    fs::create_directory(Dir / "out.txt");
    Items = {Item(1, "a", "b", "1", "2")};
    EXPECT_THROW(WriteTextExport(At("out.txt"), Items, 1, Table, State, RowList), EInOutError);
}

TEST_F(TextExport, ShortWriteIsDiskFull) {
    Items = {Item(1, "a", "b", "1", "2"), Item(1, "c", "d", "1", "2")};
    InjectFileFault(FileOp::Write, 1, 0);  // the rows' blocks go out in one write
    try {
        Run(1);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioerr::DiskFull);
    }
}

}  // namespace
