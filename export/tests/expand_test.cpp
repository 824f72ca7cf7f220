/*
 * Expands lines containing $ codes against a small price list and compares the resulting text, the
 * errors and the blocks sent to a page. The fixture fills settings, design, coefficients, rows and
 * sheets; a test then changes what it needs, and Expand hands the current rows to the context at
 * each call. A code for a row goes through two lists: State.ListIndex picks an entry of RowList,
 * and that entry picks the price item. The tests of AppendExpanded look at size limits and at when
 * the bytes leave the buffer.
 */
#include <array>

#include "export/expand.h"
#include "export/maker.h"
#include "export/tests/export_inputs.h"
#include "export/tests/test_support.h"
#include "platform/runtime/text.h"

namespace {

// The margin picks a coefficient, counted from 1, and the promotion a colour, counted from 0. The
// defaults thus stand for "*1,2" and "#222".
TPriceItem Row(uint8_t sheet, const std::string& product, const std::string& price, const std::string& margin = "1",
               const std::string& promotion = "2") {
    return PriceRow(sheet, product, "typ", price, margin, promotion);
}

class Expansion : public ::testing::Test, public TExportInputs {
protected:
    void SetUp() override {
        // Set before the coefficient table is built, because its texts are written with a decimal
        // comma.
        FormatSettings().DecimalSeparator = ',';
        const char* names[6] = {"nic", "Běžné", "Akce", "Novinka", "Výprodej", "Doprodej"};
        for (int k = 0; k < 6; ++k) Settings->PromotionNames[k] = Utf8ToCp1250(names[k]);
        Settings->ExportCurrency = "Kč"_cp;
        const char* colours[6] = {"#000", "#111", "#222", "#333", "#444", "#555"};
        for (int k = 0; k < 6; ++k) Design->Colors[k] = colours[k];
        // Groups 5 and 6 are there for the error cases: "/0" divides by zero, and "x5" has an
        // unknown operator, so the group counts as having no coefficient. Groups 7 to 10 leave the
        // price as it is.
        const std::string texts[10] = {"*1,2", "/4", "-1", "+2,5", "/0", "x5", "*1", "*1", "*1", "*1"};
        BuildCoefficientTable(Coefficients, std::span<const std::string, 10>(texts));
        Items = {Row(1, "Monitor", "10"), Row(1, "Myš", "10", "2", "1"), Row(2, "Klávesnice", "10", "3", "5")};
        RowList = {0, 1};
        Sheets = {"Monitory", "Periferie"};
        Context = ExpandContext();
    }
    std::string Expand(std::string_view line) {
        // Tests replace Items and RowList between calls, so the context is given the current ones
        // each time.
        Context.PriceItems = Items;
        Context.RowList = RowList;
        return ExpandPlaceholders(Context, line);
    }
    void SetRow(const TPriceItem& item) {
        Items = {item};
        RowList = {0};
        State.ListIndex = 0;
    }

    TExpandContext Context;
};

TEST_F(Expansion, DollarRulesWithoutEscapes) {
    struct Case { const char* line; const char* result; };
    // A $ takes the next character with it, known code or not. In "a$$1b" the second $ is used up
    // as an unknown code, so the 1 stays as plain text.
    const Case cases[] = {
        {"", ""},
        {"no codes", "no codes"},
        {"ends with $", "ends with "},
        {"$", ""},
        {"$$", ""},
        {"a$$1b", "a1b"},
        {"<$0|$6|$9|$E|$a|$ |$!|$R>", "<|||||||>"},
        {"$P$A$C", "000"},
        {"x$Px", "x0x"},
    };
    for (const Case& c : cases) EXPECT_EQ(Expand(c.line), c.result) << c.line;
}

TEST_F(Expansion, InsertedValuesAreNotScannedAgain) {
    // The product's name itself contains codes; they have to come out as they are, while the $P of
    // the line is expanded.
    SetRow(Row(1, "cena $1 a $P", "10"));
    EXPECT_EQ(Expand("[$1]$P"), "[cena $1 a $P]0");
}

TEST_F(Expansion, StateAndCountCodes) {
    State.PageNumber = 2;
    State.ListIndex = 1;
    State.RunningCount = -3;
    State.CollectedBlock = "<LI>$1</LI>";
    State.FirstPageName = "main0.html";
    Dialog.Date = "21.12.2026";
    Dialog.Title = "Ceník"_cp;
    // The collected block keeps its $1 for the same reason: inserted text is not expanded.
    EXPECT_EQ(Expand("$P|$A|$C|$G|$M|$X|$Y|$D|$H"), "2|1|-3|<LI>$1</LI>|main0.html|3|2|21.12.2026|" + "Ceník"_cp);
}

TEST_F(Expansion, CollectedTextPastTheLimitIsRefused) {
    State.CollectedBlock = "xyz";
    State.PageNumber = 7;
    struct Case { const char* line; std::size_t limit; const char* out; bool refused; };
    // The out column shows when the limit is checked. Plain text and short values are appended
    // first and then refused, so "abxyzcd" is complete at limit 6. The block is checked before it
    // is copied: at limit 4, 2 + 3 is too much and "ab" remains.
    const Case cases[] = {
        {"ab$Gcd", 7, "abxyzcd", false},
        {"ab$Gcd", 6, "abxyzcd", true},
        {"ab$Gcd", 4, "ab", true},  // the block is not copied
        {"$P$P", 2, "77", false},
        {"$P$P", 1, "77", true},
        {"abc", 2, "abc", true},
    };
    for (const Case& c : cases) {
        std::string out;
        bool refused = false;
        try {
            AppendExpanded(out, Context, c.line, c.limit);
        } catch (const ECollectedBlockTooLong& e) {
            refused = true;
            EXPECT_EQ(e.Message, "Shromážděný blok stránky by přesáhl 512 MB. Balíček s designem je zřejmě poškozený !"_cp);
        }
        EXPECT_EQ(refused, c.refused) << c.line << " " << c.limit;
        EXPECT_EQ(out, c.out) << c.line << " " << c.limit;
    }
}

// A page that records what it sends, in blocks of 8 bytes.
struct TRecordedPage : TPageOutput {
    std::string Buffer;
    std::vector<std::string> Pieces;
    // The base class receives Buffer before that member is constructed, so its constructor may
    // keep the reference but must not use the string yet.
    TRecordedPage() : TPageOutput(Buffer, 8) {}
    // The bytes are copied, since the view may point into a buffer that is used again.
    void Send(std::string_view bytes) override { Pieces.emplace_back(bytes); }
};

TEST_F(Expansion, PageTextGoesOutInBlocksAndLargeBlocksWhole) {
    struct Case { const char* block; const char* line; std::vector<std::string> sent; const char* left; };
    // "ab" and twice "xyz" make 8 bytes, so they are sent together. A block of 8 bytes bypasses
    // the buffer, but the waiting "ab" must go out before it to keep the order.
    const Case cases[] = {
        {"", "abc", {}, "abc"},
        {"", "abcdefgh", {"abcdefgh"}, ""},
        {"xyz", "ab$Gcd", {}, "abxyzcd"},
        {"xyz", "ab$G$Gcd", {"abxyzxyz"}, "cd"},    // the buffer is sent as soon as it holds a block
        {"12345678", "ab$Gcd", {"ab", "12345678"}, "cd"},  // a block's worth of $G goes out whole
        {"12345678", "$G$G", {"12345678", "12345678"}, ""},
    };
    for (const Case& c : cases) {
        State.CollectedBlock = c.block;
        TRecordedPage page;
        AppendExpanded(page, Context, c.line);
        EXPECT_EQ(page.Pieces, c.sent) << c.line << " " << c.block;
        EXPECT_EQ(page.Buffer, c.left) << c.line << " " << c.block;
        std::size_t sent = 0;
        for (const std::string& s : page.Pieces) sent += s.size();
        // Sent counts the bytes that have gone out, without those still waiting in the buffer.
        EXPECT_EQ(page.Sent(), sent);
    }
}

TEST_F(Expansion, PagePastItsBoundIsRefusedBeforeTheBytesGoOut) {
    // The bound is a global, lowered here and put back at the end for the other tests.
    const std::uint64_t bound = MaxPageBytes;
    MaxPageBytes = 20;
    State.CollectedBlock = std::string(12, 'g');
    TRecordedPage page;
    AppendExpanded(page, Context, "$G");  // 12 bytes out
    AppendExpanded(page, Context, "1234567");
    page.Flush();  // 19
    page.Buffer = "8";
    page.Drain();  // 20: at the bound, not past it
    try {
        // Another 12 bytes would make 32, past the bound of 20. Neither the count nor the list of
        // pieces may change.
        AppendExpanded(page, Context, "$G");
        FAIL() << "not refused";
    } catch (const EPageTooLong& e) {
        EXPECT_EQ(e.Message, "Stránka by přesáhla 20 B. Balíček s designem je zřejmě poškozený !"_cp);
    }
    EXPECT_EQ(page.Sent(), 20u);
    EXPECT_EQ(page.Pieces.size(), 3u);
    MaxPageBytes = bound;
    // The message is made from the bound in force, so this line has to come after the old value is
    // restored.
    EXPECT_EQ(EPageTooLong().Message, "Stránka by přesáhla 64 GB. Balíček s designem je zřejmě poškozený !"_cp);
}

TEST_F(Expansion, BannerLinksTheMakersAddress) {
    EXPECT_EQ(Expand("$B"), "</SPAN NAME=\"BANNER\"><A HREF=\"" + std::string(MakerWebAddress) +
                                "\" TARGET=\"_NEW\">Gorvin</A></SPAN>");
}

TEST_F(Expansion, RowCodesFollowTheColumnSwitches) {
    TPriceItem item = Row(1, "Monitor", "10");
    item.Type = "LCD 24";
    // The parts of the description are joined without a separator; the space after the first word
    // is its own.
    item.Description[0] = "první ";
    item.Description[1] = "druhý";
    item.Picture = "C:\\fotky\\lcd.jpg";
    SetRow(item);
    EXPECT_EQ(Expand("$1|$2|$3|$5|$S"), "Monitor|LCD 24|první druhý|lcd.jpg|#222");
    // With the columns off their codes give nothing, but the colour of $S does not depend on them.
    // Columns counts from 0, so index 4 belongs to $5.
    for (bool& on : Dialog.Columns) on = false;
    EXPECT_EQ(Expand("$1|$2|$3|$4|$5|$S"), "|||||#222");
    Dialog.Columns[4] = true;
    item.Picture = "";
    SetRow(item);
    EXPECT_EQ(Expand("$5"), "default.jpg");
}

TEST_F(Expansion, RowCodesWithoutACurrentRowAreEmpty) {
    // First the list index lies beyond the two rows, then the row number beyond the items. Both
    // give empty text instead of an error.
    State.ListIndex = 5;
    EXPECT_EQ(Expand("[$1$2$3$4$5$S]"), "[]");
    State.ListIndex = 0;
    RowList = {99};
    EXPECT_EQ(Expand("[$1$4]"), "[]");
}

TEST_F(Expansion, ProductAndTypeAreCutToTheirLimits) {
    struct Case { int32_t limit; const char* text; const char* result; };
    // The limit counts the characters kept; the " ..." comes on top, so a text of 11 characters
    // cut to 10 becomes 14 long. Zero or a negative limit means no cutting.
    const Case cases[] = {
        {10, "0123456789", "0123456789"},
        {10, "0123456789A", "0123456789 ..."},
        {0, "0123456789A", "0123456789A"},
        {-1, "0123456789A", "0123456789A"},
        {1, "ab", "a ..."},
    };
    for (const Case& c : cases) {
        Design->MaxProductLen = c.limit;
        Design->MaxTypeLen = c.limit;
        TPriceItem item = Row(1, c.text, "10");
        item.Type = c.text;
        SetRow(item);
        EXPECT_EQ(Expand("$1"), c.result) << c.limit << " " << c.text;
        EXPECT_EQ(Expand("$2"), c.result) << c.limit << " " << c.text;
    }
    TPriceItem item = Row(1, "x", "10");
    item.Description[0] = std::string(200, 'd');
    SetRow(item);
    // The description has no limit of its own and does not follow the product's.
    Design->MaxProductLen = 3;
    EXPECT_EQ(Expand("$3"), std::string(200, 'd'));
}

TEST_F(Expansion, PagePriceUnderADecimalComma) {
    struct Case { const char* price; const char* margin; const char* promotion; const char* result; };
    // The coefficient is applied to the price and two decimals are shown: 10 x 1,2 = 12,00 and 10
    // / 4 = 2,50. A price starting with a minus, a space or a comma gives a bare 0, without colour
    // or currency. Groups outside 1 to 10 have no coefficient.
    const Case cases[] = {
        {"10", "1", "2", "<font color=\"#222\">12,00 Kč</font>"},  // *1,2
        {"10", "2", "2", "<font color=\"#222\">2,50 Kč</font>"},   // /4
        {"10", "3", "5", "<font color=\"#555\">9,00 Kč</font>"},   // -1
        {"10", "4", "0", "<font color=\"#000\">12,50 Kč</font>"},  // +2,5
        {"10", "03", "1", "<font color=\"#111\">9,00 Kč</font>"},  // group read as an integer
        {"-5", "1", "2", "0"},
        {" 5", "1", "2", "0"},
        {",5", "1", "2", "0"},
        {"7", "0", "2", "<font color=\"#222\">0,00 Kč</font>"},    // no coefficient: 0
        {"7", "11", "2", "<font color=\"#222\">0,00 Kč</font>"},
        {"7", "6", "2", "<font color=\"#222\">0,00 Kč</font>"},    // operator 'x'
        {"7", "1", "9", "<font color=\"\">8,40 Kč</font>"},        // no colour past group 5
    };
    for (const Case& c : cases) {
        SetRow(Row(1, "p", c.price, c.margin, c.promotion));
        EXPECT_EQ(Cp1250ToUtf8(Expand("$4")), c.result) << c.price << " " << c.margin;
    }
}

TEST_F(Expansion, PriceIsCutToItsLimitBeforeTheCurrency) {
    // Group 7 multiplies by 1, so the text is "12345,00", 8 characters. A limit of 5 cuts it, a
    // limit of 8 leaves it whole, and the currency is added afterwards.
    Design->MaxPriceLen = 5;
    SetRow(Row(1, "p", "12345", "7"));
    EXPECT_EQ(Cp1250ToUtf8(Expand("$4")), "<font color=\"#222\">12345 ... Kč</font>");
    Design->MaxPriceLen = 8;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$4")), "<font color=\"#222\">12345,00 Kč</font>");
}

TEST_F(Expansion, PriceErrorsStopTheExpansion) {
    SetRow(Row(1, "p", "", "1"));
    EXPECT_THROW(Expand("$4"), EConvertError);
    Dialog.Columns[3] = false;
    EXPECT_EQ(Expand("$4"), "");  // price not read with the column off
    Dialog.Columns[3] = true;
    struct Case { const char* price; const char* margin; const char* promotion; const char* message; };
    // Dividing 10 by zero and dividing 0 by zero are two different floating-point errors, each
    // with its own message.
    const Case cases[] = {
        {"abc", "1", "1", "'abc' is not a valid floating point value"},
        {"10.5", "1", "1", "'10.5' is not a valid floating point value"},
        {"10", "x", "1", "'x' is not a valid integer value"},
        {"10", "", "1", "'' is not a valid integer value"},
        {"10", "1", "a", "'a' is not a valid integer value"},
        {"10", "5", "1", "Floating point division by zero"},
        {"0", "5", "1", "Invalid floating point operation"},
        {"-5", "x", "1", "'x' is not a valid integer value"},  // the conversion comes before the "0" rule
    };
    for (const Case& c : cases) {
        SetRow(Row(1, "p", c.price, c.margin, c.promotion));
        try {
            Expand("$4");
            ADD_FAILURE() << c.message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, c.message);
        }
    }
    SetRow(Row(1, "p", "1", "1", "x"));
    EXPECT_THROW(Expand("$S"), EConvertError);
}

TEST_F(Expansion, ExportedPriceReadsThePriceOnlyWithACoefficient) {
    // "abc" would fail to convert, so the empty results show that the price is not read when its
    // group has no coefficient.
    EXPECT_FALSE(ExportedPrice(Row(1, "p", "abc", "6"), Coefficients).has_value());
    EXPECT_FALSE(ExportedPrice(Row(1, "p", "abc", "0"), Coefficients).has_value());
    EXPECT_FALSE(ExportedPrice(Row(1, "p", "abc", "-1"), Coefficients).has_value());
    std::optional<long double> v = ExportedPrice(Row(1, "p", "10", "1"), Coefficients);
    ASSERT_TRUE(v.has_value());
    // An exact comparison: the coefficient must be read at long double precision, as a 1.2 rounded
    // to double would differ where long double is wider.
    EXPECT_EQ(*v, 10.0L * 1.2L);
    EXPECT_EQ(*ExportedPrice(Row(1, "p", "10", "3"), Coefficients), 9.0L);
}

TEST_F(Expansion, SheetAndPromotionNames) {
    // The promotion index is one lower than the place in PromotionNames: 2 gives "Novinka", name
    // 3, and -1 gives "nic", name 0.
    Dialog.PromotionIndex = 2;
    State.PageNumber = 0;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$N|$O")), "Úvod|Novinka");
    Dialog.Promotions = true;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$N|$O")), "Novinka|Novinka");
    Dialog.PromotionIndex = -1;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$N|$O")), "nic|nic");
    State.PageNumber = 2;
    EXPECT_EQ(Expand("$N"), "Periferie");
    // Page 2 shows the second sheet, so page 3 asks for index 2 of two sheets and page -1 for
    // index -2. The message carries that index, not the page number.
    for (int32_t page : {3, -1}) {
        State.PageNumber = page;
        try {
            Expand("$N");
            ADD_FAILURE() << page;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message, "Failed to retrieve tab at index " + std::to_string(page - 1));
        }
    }
}

TEST_F(Expansion, FreeTextBlock) {
    Dialog.Text = "první\r\ndruhý"_cp;
    Dialog.PromotionIndex = 0;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$F")), "<DIV ID=\"TEXT\" CLASS=\"TEXT\">první\r\ndruhý</DIV>");
    // Without the free text the block falls back to the name of the page: the introduction, or the
    // promotion when promotions are exported.
    Dialog.InsertText = false;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$F")), "<DIV ID=\"TEXT\" CLASS=\"TEXT\">Úvod</DIV>");
    Dialog.Promotions = true;
    EXPECT_EQ(Cp1250ToUtf8(Expand("$F")), "<DIV ID=\"TEXT\" CLASS=\"TEXT\">Běžné</DIV>");
}

TEST_F(Expansion, PriceLegend) {
    // The legend lists groups 1 to 5 and leaves out group 0. Its closing tags belong to it and
    // vanish with it when it is switched off.
    EXPECT_EQ(Cp1250ToUtf8(Expand("$V")),
              "<font color=\"#111\">Běžné</font><BR><font color=\"#222\">Akce</font><BR>"
              "<font color=\"#333\">Novinka</font><BR><font color=\"#444\">Výprodej</font><BR>"
              "<font color=\"#555\">Doprodej</font><BR></SPAN></DIV>");
    Dialog.Legend = false;
    EXPECT_EQ(Expand("[$V]"), "[]");
}

}  // namespace
