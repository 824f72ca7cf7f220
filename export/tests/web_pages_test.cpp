/*
 * These tests run the whole web export into a temporary folder and compare the pages, the folder
 * listing, the gauge values or the error with what is expected. A test sets rows, sheets and
 * design lines first, because Run builds the job from them before it exports. The entry page is
 * written first, then the optional first page main0.html, the sheet pages from main1.html on, and
 * the menu last. State and RowList carry over from one export to the next within a test, and
 * several tests depend on that. PageWriteBlock and MaxPageBytes are globals, so a test that
 * changes them puts them back.
 */
#include "export/web_pages.h"

#include <cerrno>
#include <functional>
#include <memory>

#include "export/tests/export_inputs.h"
#include "export/tests/test_support.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"

namespace {

struct TRecordedGauge : TProgressSink {
    std::vector<int> Values;
    void SetProgress(int percent) override { Values.push_back(percent); }
};

// Price 10 in margin group 1 comes out as 15,00 with the fixture's coefficient of 1.5. Promotion
// "1" is the group that PromotionIndex 0 selects.
TPriceItem Row(int sheet, const std::string& product, const std::string& promotion = "1",
               const std::string& type = "typ") {
    return PriceRow(sheet, product, type, "10", "1", promotion);
}

// The type text marks the row as a separator. Both groups are "0", so it never matches a
// promotion.
TPriceItem Separator(int sheet, const std::string& product) {
    TPriceItem item = Row(sheet, product, "0", std::string(SeparatorType));
    item.MarginGroup = "0";
    return item;
}

class WebCatalogueTest : public TempDirTest, public TExportInputs {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        // Stale indexes that no test's row list should keep; the export has to rebuild the list.
        RowList = {-1, 7};
        // Both attached files are stored with a folder in their names, one with backslashes and
        // one with a slash. They must land under their bare names, preview.jpg and logo.gif.
        Package = MakePackage("design.dp2", {{"C:\\design\\preview.jpg", Pattern(10)}, {"gfx/logo.gif", Pattern(3000)}});
        // The head lines are set at scattered positions, some at the far end of their arrays, so a
        // page shows its head whole only if both arrays are read through and joined in order.
        for (int k = 0; k < 6; ++k) Design->Colors[k] = "c" + std::to_string(k);
        Design->PageHeadA[0] = "<ph>";
        Design->PageHeadB[3] = "<pb>";
        Design->MenuHeadA[0] = "<mh>";
        Design->MenuHeadB[99] = "<mb>";
        Design->FirstPageHeadA[1] = "<fh>";
        Design->FirstPageHeadB[9] = "<fb>";
        Coefficients[1] = TCoefficient{'*', 1.5L};
    }

    // Replaces Job completely, so a change made to Job itself lasts only if WriteWebCatalogue is
    // then called directly.
    void Run(bool firstPage = true) {
        Job = WebJob(At("index.htm"), Package, firstPage);
        WriteWebCatalogue(Job, State, RowList, Gauge);
    }
    std::string Page(const std::string& name) { return ReadText(Dir / name); }
    static std::string Wrap(const std::string& head, const std::string& body) {
        return "<HTML><HEAD>" + head + "</HEAD><BODY>" + body + "</BODY></HTML>";
    }

    TRecordedGauge Gauge;
    TWebExportJob Job;
    std::string Package;
};

// The row on sheet 0 belongs to no sheet and appears nowhere. $M names main0.html because the
// first page is on, and the menu's sole entry is that page's, number 0 with the fixed name "Úvod".
TEST_F(WebCatalogueTest, WorkbookWithoutSheetsWritesEntryFirstAndMenuPagesOnly) {
    Design->EntryPage[0] = "entry";
    Design->EntryPage[50] = "$M";
    Design->MenuBegin[0] = "[begin]";
    Design->MenuEntry = "[entry $P $N]";
    Design->MenuEnd[9] = "[end]";
    Design->FirstPageBody[0] = "first";
    Items = {Row(0, "loose")};
    Run();
    EXPECT_EQ(Page("index.htm"), "entrymain0.html");
    EXPECT_EQ(Page("main0.html"), Wrap("<fh><fb>", "first"));
    EXPECT_EQ(Page("menu.html"), Wrap("<mh><mb>", "[begin][entry 0 " + "Úvod"_cp + "][end]"));
    EXPECT_EQ(Listing(Dir), (std::vector<std::string>{"design.dp2", "index.htm", "logo.gif", "main0.html",
                                                      "menu.html", "preview.jpg"}));
}

// $C in the end line is the number of rows written: 0 for the empty sheet and 1 for the other.
// Neither sheet has a separator, so MenuGroupBegin stays unused, and with the first page off the
// menu starts at sheet 1.
TEST_F(WebCatalogueTest, SheetWithoutRowsHasOnlyItsFrameAndAPlainMenuEntry) {
    Sheets = {"Prázdný"_cp, "Plný"_cp};
    Items = {Row(2, "x")};
    Design->PageBegin = "<b$P>";
    Design->ItemBlock[0] = "<i$1>";
    Design->PageEnd = "<e$C>";
    Design->MenuEntry = "[$N]";
    Design->MenuGroupBegin = "[group]";
    Run(false);
    EXPECT_EQ(Page("main1.html"), Wrap("<ph><pb>", "<b1><e0>"));
    EXPECT_EQ(Page("main2.html"), Wrap("<ph><pb>", "<b2><ix><e1>"));
    EXPECT_EQ(Page("menu.html"), Wrap("<mh><mb>", "[" + "Prázdný"_cp + "][" + "Plný"_cp + "]"));
}

// One separator row is enough to turn a sheet's menu entry into a group. Its separators become
// sub-entries, the last one through MenuLastSubEntry, and they are collected so that $G in the
// group's end line can place them. In the menu $C counts finished groups, hence 0 in the begin
// line and 1 at the menu's end.
TEST_F(WebCatalogueTest, SheetOfSeparatorRowsBecomesAMenuGroup) {
    Sheets = {"S"};
    Items = {Separator(1, "one"), Separator(1, "two"), Separator(1, "three")};
    Design->SeparatorLine = "<s$A:$1>";
    Design->ItemBlock[0] = "<item>";
    Design->MenuEntry = "[plain]";
    Design->MenuGroupBegin = "[group $P $C]";
    Design->MenuSubEntry = "(sub $A $1 $Y)";
    Design->MenuLastSubEntry = "(last $A $1)";
    Design->MenuGroupEnd = "[end $G]";
    Design->MenuEnd[0] = "$C";
    Run(false);
    EXPECT_EQ(Page("main1.html"), Wrap("<ph><pb>", "<s0:one><s1:two><s2:three>"));
    EXPECT_EQ(Page("menu.html"),
              Wrap("<mh><mb>", "[group 1 0][end (sub 0 one 3)(sub 1 two 3)(last 2 three)]1"));
}

// Switching the first page off does not delete a main0.html from an earlier export. The entry page
// and the menu just start at main1.html.
TEST_F(WebCatalogueTest, FirstPageOffLeavesAnOldMain0AndNamesMain1) {
    WriteAll(Dir / "main0.html", Pattern(5));
    Sheets = {"S"};
    Design->EntryPage[0] = "$M";
    Design->MenuEntry = "[e$P]";
    Design->FirstPageBody[0] = "never";
    Run(false);
    EXPECT_EQ(ReadAll(Dir / "main0.html"), Pattern(5));
    EXPECT_EQ(Page("index.htm"), "main1.html");
    EXPECT_EQ(Page("menu.html"), Wrap("<mh><mb>", "[e1]"));
}

// PromotionIndex 0 stands for the group text "1", compared as text: "01" and " 1" do not match,
// though they are the same number. Rows on sheet 0 or past the last sheet are skipped even when
// their group matches. That leaves p1 and p2, so the first page's $C is 2.
TEST_F(WebCatalogueTest, PromotionCollectionComparesTheGroupText) {
    Sheets = {"A", "B"};
    Items = {Row(1, "p1", "1"), Row(1, "zero", "01"), Row(1, "blank", " 1"), Row(0, "nosheet", "1"),
             Row(1, "other", "2"), Row(2, "p2", "1"), Row(3, "past", "1")};
    Dialog.Promotions = true;
    Dialog.PromotionIndex = 0;
    Design->PromotionItem[0] = "{$P,$A,$C,$Y,$1";
    Design->PromotionItem[5] = "|$G}";
    Design->FirstPageBody[0] = "[$P $C]";
    Design->FirstPageBody[1] = "$G";
    Design->PageBegin = "<$C>";
    Run();
    // Sheet 1's list holds 4 rows; line 5 of a block sees the blocks before it and its own line 0.
    const std::string block1 = "{1,0,0,4,p1|{1,0,0,4,p1}";
    const std::string block2 = "{2,0,1,1,p2|" + block1 + "{2,0,1,1,p2}";
    EXPECT_EQ(Page("main0.html"), Wrap("<fh><fb>", "[0 2]" + block1 + block2));
    // Sheet 1's begin line still sees the first page's count.
    EXPECT_EQ(Page("main1.html"), Wrap("<ph><pb>", "<2>"));
}

TEST_F(WebCatalogueTest, WithoutPromotionsTheFirstPageSeesNothingCollected) {
    Sheets = {"A"};
    Items = {Row(1, "p1", "1")};
    // Leftovers of an earlier export. With promotions off they must still be cleared before the
    // first page is expanded, or it would print 9 and "old".
    State.CollectedBlock = "old";
    State.RunningCount = 9;
    Design->PromotionItem[0] = "{never}";
    Design->FirstPageBody[0] = "[$P $C $G]";
    Run();
    EXPECT_EQ(Page("main0.html"), Wrap("<fh><fb>", "[0 0 ]"));
}

// Every block that has a defined state prints it.
TEST_F(WebCatalogueTest, EachBlockSeesTheStateOfItsStep) {
    Sheets = {"A", "B"};
    // Sheet 1's rows are interleaved with sheet 2's, so $Y is 4 on sheet 1 and $A runs 0 to 3
    // there. Three rows are in promotion group "1" (a1, b1, a2), which gives the first page its
    // count of 3.
    Items = {Row(1, "a1"), Separator(1, "s1"), Row(2, "b1"), Row(1, "a2"), Separator(1, "s2")};
    Dialog.Promotions = true;
    Dialog.PromotionIndex = 0;
    Design->PromotionItem[0] = "{$P $A $C $Y}";
    Design->FirstPageBody[0] = "[$P $C]";
    Design->PageBegin = "<$P>";
    Design->ItemBlock[0] = "(i $P $A $C $G $Y $1)";
    Design->SeparatorLine = "(s $P $A $C $G $Y $1)";
    Design->PageEnd = "</$P $C $G>";
    Design->MenuBegin[0] = "[mb $C $G]";
    Design->MenuEntry = "[me $P $C $G]";
    Design->MenuGroupBegin = "[gb $P $C $G]";
    Design->MenuSubEntry = "(se $P $A $C $G $1)";
    Design->MenuLastSubEntry = "(le $P $A $C $G $1)";
    Design->MenuGroupEnd = "[ge $P $C $G]";
    Design->MenuEnd[0] = "[end $C]";
    Run();
    EXPECT_EQ(Page("main0.html"), Wrap("<fh><fb>", "[0 3]"));
    EXPECT_EQ(Page("main1.html"),
              Wrap("<ph><pb>", "<1>(i 1 0 0  4 a1)(s 1 1 1  4 s1)(i 1 2 2  4 a2)(s 1 3 3  4 s2)</1 4 >"));
    EXPECT_EQ(Page("main2.html"), Wrap("<ph><pb>", "<2>(i 2 0 0  1 b1)</2 1 >"));
    // The last sub-entry already sees the first one in $G, so that text occurs twice in the
    // group's end line. $G is empty again for sheet 2's entry. The count rises only when a group
    // ends: sheet 2's plain entry shows 1, and so does the menu's end.
    EXPECT_EQ(Page("menu.html"),
              Wrap("<mh><mb>", "[mb 0 ][me 0 0 ][gb 1 0 ]"
                               "[ge 1 0 (se 1 0 0  s1)(le 1 1 0 (se 1 0 0  s1) s2)][me 2 1 ][end 1]"));
    // The menu is written last and is smaller than a write block, so the buffer still holds it
    // from its first byte.
    EXPECT_EQ(State.PageBuffer.substr(0, 12), "<HTML><HEAD>");
}

TEST_F(WebCatalogueTest, PagesHoldNoLineBreaksButTheTemplates) {
    Sheets = {"A"};
    Items = {Row(1, "a"), Row(1, "b")};
    Design->ItemBlock[0] = "x";
    Design->ItemBlock[50] = "y\r\n";
    Run(false);
    EXPECT_EQ(Page("main1.html"), Wrap("<ph><pb>", "xy\r\nxy\r\n"));
}

TEST_F(WebCatalogueTest, FilesAndPicturesLandInTheEntryPagesFolder) {
    fs::create_directory(Dir / "out");
    WriteAll(Dir / "pic.jpg", Pattern(5000, 3));
    Sheets = {"A"};
    Items = {Row(1, "a"), Row(0, "nosheet"), Row(1, "b")};
    // A picture is copied even when its row is on no sheet, and one whose file is missing is
    // passed over without an error.
    Items[1].Picture = At("pic.jpg");
    Items[2].Picture = At("missing.jpg");
    Job.PriceItems = Items;
    Run(false);
    // The run above wrote beside index.htm; now a nested entry page.
    Job.EntryPath = (Dir / "out" / "start.html").string();
    // Called directly because Run would set the entry path back to index.htm.
    WriteWebCatalogue(Job, State, RowList, Gauge);
    EXPECT_EQ(Listing(Dir / "out"), (std::vector<std::string>{"logo.gif", "main1.html", "menu.html", "pic.jpg",
                                                              "preview.jpg", "start.html"}));
    EXPECT_EQ(ReadAll(Dir / "out" / "pic.jpg"), Pattern(5000, 3));
    EXPECT_EQ(ReadAll(Dir / "out" / "logo.gif"), Pattern(3000));
}

TEST_F(WebCatalogueTest, GaugeStopsAtEachStageAndStepsPerRow) {
    Sheets = {"A"};
    for (int i = 0; i < 27; ++i) Items.push_back(Row(1, "r" + std::to_string(i)));
    Run();
    // Six fixed stages come first, then one value per row. The step for 27 rows is 1, so the gauge
    // ends at 50 + 27 = 77.
    ASSERT_EQ(Gauge.Values.size(), 6u + 27u);
    EXPECT_EQ(std::vector<int>(Gauge.Values.begin(), Gauge.Values.begin() + 6),
              (std::vector<int>{0, 5, 15, 20, 25, 50}));
    EXPECT_EQ(Gauge.Values.back(), 77);
}

TEST_F(WebCatalogueTest, GaugeClampsAtHundred) {
    Sheets = {"A"};
    // Even a step of 1 would carry 200 rows from 50 to 250, so the values have to be capped.
    for (int i = 0; i < 200; ++i) Items.push_back(Row(1, "r"));
    Run();
    EXPECT_EQ(Gauge.Values.back(), 100);
    EXPECT_EQ(*std::max_element(Gauge.Values.begin(), Gauge.Values.end()), 100);
}

TEST(PictureStep, RoundsHalvesToEven) {
    // The pairs fit (rows - 1) / 50 with halves going to the even number: 76 rows give 1.5 and
    // step 2, while 126 rows give 2.5 and also step 2. 26 rows give exactly 0.5, hence 0, and 27
    // are just over it.
    const std::pair<std::size_t, int> cases[] = {{0, 0}, {1, 0}, {26, 0}, {27, 1}, {50, 1}, {76, 2}, {126, 2}, {176, 4}};
    for (auto [rows, step] : cases) EXPECT_EQ(PictureStep(rows), step) << rows;
}

TEST_F(WebCatalogueTest, EntryPathThatCannotBeWrittenStopsAtTheFirstFile) {
    // A folder in the entry page's place makes the very first file fail. The gauge stays at 0 and
    // not even the attached files are unpacked.
    fs::create_directory(Dir / "index.htm");
    EXPECT_THROW(Run(), EInOutError);
    EXPECT_EQ(Gauge.Values, std::vector<int>{0});
    EXPECT_EQ(Listing(Dir), (std::vector<std::string>{"design.dp2", "index.htm"}));

    WriteAll(Dir / "plain", Pattern(3));
    // Here the entry page's folder is a plain file. Job can be reused because Run had filled it
    // before the export threw.
    Job.EntryPath = At("plain") + "/index.htm";
    EXPECT_THROW(WriteWebCatalogue(Job, State, RowList, Gauge), EInOutError);
}

TEST_F(WebCatalogueTest, AnErrorInARowLeavesTheCreatedPageEmpty) {
    Sheets = {"A", "B"};
    Items = {Row(1, "ok"), Row(2, "bad")};
    // The bad price is on sheet 2, so main1.html is already complete. main2.html has been created
    // by then but stays at zero bytes, and the menu is never reached.
    Items[1].Price = "abc";
    Design->ItemBlock[0] = "$4";
    try {
        Run(false);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'abc' is not a valid floating point value");
    }
    EXPECT_EQ(Page("main1.html"), Wrap("<ph><pb>", "<font color=\"c1\">15,00 </font>"));
    EXPECT_TRUE(fs::exists(Dir / "main2.html"));
    EXPECT_EQ(fs::file_size(Dir / "main2.html"), 0u);
    EXPECT_FALSE(fs::exists(Dir / "menu.html"));
}

// A sheet page of many blocks stopped late, by each kind of error: what reached its file goes, the
// pages after it are not written, and the menu of an earlier export stays as it was.
TEST_F(WebCatalogueTest, APageCutByAnErrorIsLeftEmptyAndNothingFollows) {
    Sheets = {"A", "B"};
    // Row 199 is the last of sheet 1, so a bad price there strikes when most of the page has
    // already gone to the file.
    for (int i = 0; i < 200; ++i) Items.push_back(Row(1, "r" + std::to_string(i)));
    Items.push_back(Row(2, "b"));
    Design->EntryPage[0] = "entry";
    Design->ItemBlock[0] = "<$1 $4>";
    Design->ItemBlock[1] = std::string(200, 'x');
    const std::size_t block = PageWriteBlock;
    const std::uint64_t bound = MaxPageBytes;
    PageWriteBlock = 1024;  // the page goes out in about 45 writes
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"price", [&] { Items[199].Price = "abc"; }, "'abc' is not a valid floating point value"},
        {"disk full", [] { InjectFileFault(FileOp::Write, 10, 0); }, "Disk full"},
        {"write error", [] { InjectFileFault(FileOp::Write, 10, EIO); }, "I/O error 1117"},
        {"close error", [] { InjectFileFault(FileOp::Close, 2, EIO); }, "I/O error 1117"},
        {"page bound", [] { MaxPageBytes = 20000; }, ""},  // its message names the bound set
    };
    for (const auto& c : cases) {
        // Undoes the "price" case, whose bad text would otherwise stop every later case before its
        // own fault.
        Items[199].Price = "10";
        WriteAll(Dir / "menu.html", Pattern(7));
        fs::remove(Dir / "main2.html");
        c.arrange();
        // Built after arrange, because the exception's text depends on the bound in force at that
        // moment.
        const std::string message = c.message.empty() ? EPageTooLong().Message : c.message;
        try {
            Run(false);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, message) << c.what;
        }
        // Faults and the bound are reset before the files are read back, so they can affect
        // neither these checks nor the next case.
        ClearFileFaults();
        MaxPageBytes = bound;
        EXPECT_EQ(Page("index.htm"), "entry") << c.what;
        ASSERT_TRUE(fs::exists(Dir / "main1.html")) << c.what;
        EXPECT_EQ(fs::file_size(Dir / "main1.html"), 0u) << c.what;
        EXPECT_FALSE(fs::exists(Dir / "main2.html")) << c.what;
        EXPECT_EQ(ReadAll(Dir / "menu.html"), Pattern(7)) << c.what;
    }
    // Without an error the same page is whole.
    Run(false);
    const std::string page = Page("main1.html");
    // The x's alone make 200 times 200 bytes, so a page of more than 40000 holds all the rows. The
    // 14 bytes compared next are the closing tags.
    EXPECT_GT(page.size(), 40000u);
    EXPECT_EQ(page.substr(page.size() - 14), "</BODY></HTML>");
    PageWriteBlock = block;
}

TEST_F(WebCatalogueTest, NameOfASheetPastTheTabsStopsTheExport) {
    Sheets = {"A"};
    Design->MenuGroupBegin = "$N";
    Design->EntryPage[0] = "$N";
    // The entry page is expanded before any sheet sets the page number, so its $N looks up the
    // leftover 3 in a list of one sheet.
    State.PageNumber = 3;
    EXPECT_THROW(Run(), EListError);
}

// A catalogue with every placeholder in every expanded block, sheets larger than a write block and
// collected blocks larger than one too: each page must be byte for byte what the in-memory builder
// wrote (digests and sizes recorded from it).
class StreamedCatalogueTest : public WebCatalogueTest {
protected:
    // Besides the codes it has $e, $$ and a lone $ at the very end, so those forms are pinned by
    // the digests too.
    static constexpr const char* AllCodes = "<$1|$2|$3|$4|$5|$A|$B|$C|$D|$F|$G|$H|$M|$N|$O|$P|$R|$S|$V|$X|$Y|$0$e$$>$";
    // Used for the promotion lines. There $G would repeat everything collected so far, the block's
    // own earlier lines included, so each line would at least double the text: 24 matching rows of
    // 10 lines would mean 240 doublings.
    static constexpr const char* AllButG = "<$1|$2|$3|$4|$5|$A|$B|$C|$D|$F|$H|$M|$N|$O|$P|$R|$S|$V|$X|$Y|$0$e$$>$";

    void SetUp() override {
        WebCatalogueTest::SetUp();
        Sheets = {"Monitory", "Oddíly"_cp, "Prázdný"_cp};
        // Every seventh row goes to sheet 2 and the others to sheet 1, while sheet 3 stays empty.
        // The separators added at every seventeenth index alternate between the two sheets, so
        // both become menu groups.
        for (int i = 0; i < 120; ++i) {
            TPriceItem item = Row(1 + (i % 7 == 6), "Výrobek "_cp + std::to_string(i), std::to_string(1 + i % 5),
                                  "typ " + std::to_string(i % 13));
            item.Price = std::to_string(100 + i) + "," + std::to_string(i % 100);
            item.MarginGroup = std::to_string(1 + i % 3);
            for (int k = 0; k < 5; ++k) item.Description[k] = std::string(200 + k * 11, static_cast<char>('a' + (i + k) % 26));
            item.Picture = i % 3 ? "C:\\obr\\p" + std::to_string(i) + ".jpg" : "";
            Items.push_back(item);
            if (i % 17 == 0) Items.push_back(Separator(1 + (i % 2), "Oddíl "_cp + std::to_string(i)));
        }
        Coefficients[2] = TCoefficient{'+', 15.0L};
        Coefficients[3] = TCoefficient{'/', 1.1L};
        Dialog.Promotions = true;
        Dialog.PromotionIndex = 1;
        Dialog.Date = "1.2.2026";
        Dialog.Title = "Ceník"_cp;
        Dialog.Text = "Vítejte\r\nv obchodě"_cp;
        for (int k = 0; k < 6; ++k) Settings->PromotionNames[k] = "Akce "_cp + std::to_string(k);
        Settings->ExportCurrency = "Kč"_cp;
        Design->MaxTypeLen = 5;
        Design->MaxPriceLen = 5;
        for (int k = 0; k < 100; ++k) {
            Design->EntryPage[k] = k % 50 ? "" : AllCodes;
            // Of the 100 block lines, 34 carry all the codes and 66 a short cell, so every row
            // adds many long and short pieces to its page.
            Design->ItemBlock[k] = k % 3 ? "<TD>$1 $4 $C</TD>" : AllCodes;
        }
        for (int k = 0; k < 10; ++k) {
            Design->PromotionItem[k] = AllButG;
            // The first page repeats the collected text 15 times: twice on each of the five odd
            // lines and once on each of the five even ones.
            Design->FirstPageBody[k] = k % 2 ? "$G$G" : AllCodes;
            Design->MenuBegin[k] = AllCodes;
            Design->MenuEnd[k] = AllCodes;
        }
        for (ShortString* line : {&Design->SeparatorLine, &Design->PageBegin, &Design->PageEnd, &Design->MenuEntry,
                                  &Design->MenuGroupBegin, &Design->MenuSubEntry, &Design->MenuLastSubEntry})
            *line = AllCodes;
        Design->MenuGroupEnd = "[$G$G$G]";
    }

    // Each byte is mixed in by xor and then a multiplication that wraps at 64 bits, so the order
    // of bytes counts too. The loop variable must be unsigned: a signed char would sign-extend the
    // accented letters' bytes and change the digest.
    static uint64_t Digest(const std::string& bytes) {
        uint64_t h = 1469598103934665603ull;
        for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
        return h;
    }
};

// Each block size sends the pages out in a different number of pieces, with $G's copies going out
// whole or within the buffer; the bytes never change.
TEST_F(StreamedCatalogueTest, PagesAreByteForByteThoseBuiltWhole) {
    const struct {
        const char* name;
        std::size_t size;
        uint64_t digest;
    } pages[] = {
        {"index.htm", 772u, 0x088782a8bc1d0d03ull},     {"main0.html", 5626982u, 0xa5a72a5797bfd069ull},
        {"main1.html", 6256270u, 0x04e5983c7db5ecc6ull}, {"main2.html", 970345u, 0xdaa65ee64a290cdbull},
        {"main3.html", 824u, 0x2bb8cdb3cdc75813ull},     {"menu.html", 49680u, 0x230c5c0aca3a0241ull},
    };
    const std::size_t block = PageWriteBlock;
    // The sizes run from the default down to one byte per block. At 1000 the collected text is far
    // larger than a block, and at 1 nearly everything is.
    for (std::size_t size : {block, std::size_t{65536}, std::size_t{1000}, std::size_t{1}}) {
        PageWriteBlock = size;
        State = TExportState{};  // the entry page sees what the export before left
        // Puts the same stale list back, so that each pass starts from equal conditions and only
        // the block size differs.
        RowList = {-1, 7};
        Run();
        for (const auto& page : pages) {
            const std::string bytes = Page(page.name);
            EXPECT_EQ(bytes.size(), page.size) << page.name << " in blocks of " << size;
            EXPECT_EQ(Digest(bytes), page.digest) << page.name << " in blocks of " << size;
        }
        // The buffer holds the menu's last block, never more than a block and the line that filled it.
        EXPECT_LE(State.PageBuffer.size(), std::max<std::size_t>(size, 50000)) << size;
    }
    PageWriteBlock = block;
}

TEST(ExportText, CutIntoPiecesOf255AndJoinedAgain) {
    auto settings = std::make_unique<TSettings>();
    // 513 characters fill two pieces of 255 and leave 3 for the third. The 'b' at index 255 must
    // be the first character of the second piece.
    std::string text(255 * 2 + 3, 'a');
    text[255] = 'b';
    StoreExportText(*settings, text);
    EXPECT_EQ(settings->ExportText[0].Len, 255);
    EXPECT_EQ(settings->ExportText[1].Chars[0], 'b');
    EXPECT_EQ(settings->ExportText[2].Len, 3);
    EXPECT_EQ(settings->ExportText[3].Len, 0);
    EXPECT_EQ(JoinedExportText(*settings), text);

    // There is room for 100 pieces, so of 25510 characters the last 10 are dropped without an
    // error.
    StoreExportText(*settings, std::string(255 * 100 + 10, 'z'));
    EXPECT_EQ(JoinedExportText(*settings), std::string(255 * 100, 'z'));
    // Storing an empty text must also empty the 100 pieces filled just before, or the old text
    // would come back when they are joined.
    StoreExportText(*settings, "");
    EXPECT_EQ(JoinedExportText(*settings), "");
}

}  // namespace
