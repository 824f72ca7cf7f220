/*
 * Checks the workbook and sheet sorts against slow models that exchange neighbouring records until
 * a pass makes no exchange. Random workbooks go through both and must end byte for byte the same,
 * or fail with the same message and leave the input unmoved. Small hand-written workbooks then fix
 * single rules: byte order of texts, empty prices, separators, and prices that do not convert.
 * Large generated ones are compared with std::stable_sort instead. The fixture sets the decimal
 * comma that the price texts depend on.
 */
#include "sheetgrid/sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

#include "platform/runtime/convert.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"
#include "sheetgrid/tests/test_items.h"

namespace {

// Prices such as "1,5" convert only while the decimal separator is a comma. The settings are
// reached through a shared reference, so the old ones are put back after each test and do not leak
// into the next.
class SortTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = FormatSettings();
        FormatSettings().DecimalSeparator = ',';
    }
    void TearDown() override { FormatSettings() = saved_; }
    TFormatSettings saved_;
};

// The passes over neighbouring records, exactly as the command describes them (stopping where a
// price fails to convert).
std::string OracleKey(const TPriceItem& item, TSortKey key) {
    // Only the first description piece is a key, so text in later pieces must not influence the
    // order.
    switch (key) {
        case TSortKey::Product: return item.Product.str();
        case TSortKey::Type: return item.Type.str();
        case TSortKey::Description: return item.Description[0].str();
        case TSortKey::Price: return item.Price.str();
    }
    return {};
}

std::string Upper(std::string s) {
    // Only a to z are folded, 'a' (0x61) becoming 'A' (0x41). Bytes from 0x80 up stay as they are,
    // so Č and č remain two different keys.
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

// Whether the first record is greater; a pair with an empty price is skipped (never greater).
bool OracleGreater(const TPriceItem& a, const TPriceItem& b, TSortKey key) {
    if (key == TSortKey::Price) {
        // The test for empty comes before either conversion, so a price that would not convert
        // raises nothing while its neighbour is empty.
        if (a.Price.Len == 0 || b.Price.Len == 0) return false;
        // The first record is converted first. With two bad prices in a pair the error therefore
        // names the first, and the random test compares that message.
        const long double x = StrToFloat(a.Price.str());
        const long double y = StrToFloat(b.Price.str());
        return x > y;
    }
    const std::string x = Upper(OracleKey(a, key)), y = Upper(OracleKey(b, key));
    // The ranges are passed as y, x, so the result is "y is less than x", which is false for equal
    // keys. The bytes are compared unsigned because a signed char would put Č (0xC8) before 'A'.
    return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end(), [](char p, char q) {
        return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
    });
}

// The rows hold indexes into items, so two neighbours here may have records of other sheets
// between them in the array.
void OracleSheet(std::vector<TPriceItem>& items, const std::vector<int32_t>& rows, TSortKey key) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        // Slot 0 belongs to the header, so the pairs start at slot 1. A list of one row, such as
        // {0, 2}, gives no pair at all.
        for (size_t i = 1; i + 1 < rows.size(); ++i) {
            TPriceItem& a = items[rows[i]];
            TPriceItem& b = items[rows[i + 1]];
            // The comparison runs before the separator tests, so a separator's price is converted,
            // and can fail, although the separator itself never moves.
            if (OracleGreater(a, b, key) && !IsSeparator(a) && !IsSeparator(b)) {
                std::swap(a, b);
                exchanged = true;
            }
        }
    }
}

void OracleWorkbook(std::vector<TPriceItem>& items, TSortKey key) {
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (size_t i = 0; i + 1 < items.size(); ++i) {
            // Only a strictly greater record is exchanged. Exchanging equal ones would break their
            // order and keep the loop running for ever.
            if (OracleGreater(items[i], items[i + 1], key)) {
                std::swap(items[i], items[i + 1]);
                exchanged = true;
            }
        }
    }
}

bool SameBytes(const std::vector<TPriceItem>& a, const std::vector<TPriceItem>& b) {
    // The whole record is compared, including any bytes past the end of a short string. The test
    // for empty keeps memcmp away from the pointer of an empty vector, which may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TPriceItem)) == 0);
}

TEST_F(SortTest, AgreesWithNeighbourPassesOnRandomWorkbooks) {
    // The texts sit close together on purpose: case pairs, prefixes, zero bytes and bytes above
    // 0x7F. The two 255-character ones are equal after folding up to their last byte, where X
    // comes before Y. Strings with a zero byte need an explicit length, or they would end at it.
    const std::vector<std::string> texts = {
        "", "a", "A", "abc", "ABC", "Z", "z", "Č"_cp, "č"_cp, "ab", "a b", std::string("a\0b", 3),
        std::string("\0", 1), "kabel12345a", "KABEL12345B", "kabel12345", "Kabel1234", "kabel12345\xff",
        std::string(255, 'x'), std::string(254, 'X') + "y", "Šroub"_cp, "šroub"_cp, "10", "9"};
    // Several spellings share a value, such as "10", "10,0", "1e1", or "0,1" and "1E-1", so
    // numeric ties occur and must keep their order. The empty price is listed twice to be drawn
    // more often.
    const std::vector<std::string> goodPrices = {"", "", "9", "10", "10,0", "1e1", " 5 ", "-3", "0",
                                                 "+2,5", "1,5", "-0", "0,1", "1E-1", "120"};
    const std::vector<std::string> badPrices = {"abc", "-", "1.5", "1 000", "e5"};
    // The seed is fixed, so the run number in a failure message leads back to the same workbook.
    // Adding or removing a draw changes every workbook after it.
    std::mt19937 rng(20261221);
    int errors = 0, sheetScopes = 0;
    for (int run = 0; run < 4000; ++run) {
        const bool withSeparators = rng() % 2 == 0;
        const bool withBadPrices = rng() % 4 == 0;
        // Between 0 and 13 records, so empty and single-record workbooks come up too.
        std::vector<TPriceItem> items(rng() % 14);
        for (size_t i = 0; i < items.size(); ++i) {
            TPriceItem& it = items[i];
            it = TPriceItem{};
            it.Sheet = static_cast<uint8_t>(rng() % 4);  // sheet 0 as well
            it.Product = texts[rng() % texts.size()];
            it.Type = (withSeparators && rng() % 4 == 0) ? std::string(SeparatorType) : texts[rng() % texts.size()];
            it.Description[0] = texts[rng() % texts.size()];
            it.Description[1] = texts[rng() % texts.size()];
            it.Price = (withBadPrices && rng() % 5 == 0) ? badPrices[rng() % badPrices.size()]
                                                         : goodPrices[rng() % goodPrices.size()];
            // The row number makes each record distinct, so a wrong order among equal keys shows
            // up in the byte comparison.
            it.Picture = "row " + std::to_string(i);
        }
        for (TSortKey key : {TSortKey::Product, TSortKey::Type, TSortKey::Description, TSortKey::Price}) {
            std::vector<TPriceItem> expected = items, actual = items;
            std::string expectedError, actualError;
            // One separator anywhere narrows the sort to a single sheet; without one the whole
            // workbook is sorted.
            const bool sheetScope = HasSeparatorRows(items);
            // The chosen sheet may have no records, which leaves a list with only the header slot.
            const auto rows = RowListOf(items, static_cast<uint8_t>(rng() % 4));
            try {
                sheetScope ? OracleSheet(expected, rows, key) : OracleWorkbook(expected, key);
            } catch (const EConvertError& e) {
                expectedError = e.Message;
            }
            try {
                sheetScope ? SortShownSheet(actual, rows, key) : SortWorkbook(actual, key);
            } catch (const EConvertError& e) {
                actualError = e.Message;
            }
            // An empty message stands for success, so this also catches one side failing alone.
            ASSERT_EQ(actualError, expectedError) << "run " << run;
            if (expectedError.empty()) {
                ASSERT_TRUE(SameBytes(actual, expected)) << "run " << run << " key " << int(key);
            } else {
                ++errors;
                // The model may have exchanged rows before it failed, so its result is no use
                // here. The sort is held to the untouched input instead.
                ASSERT_TRUE(SameBytes(actual, items)) << "a failed sort moved rows, run " << run;
            }
            sheetScopes += sheetScope;
        }
    }
    // These floors keep the test from passing without reaching the failing and the one-sheet
    // paths. Both count sorts, four to a run, out of 16000.
    EXPECT_GT(errors, 100);
    EXPECT_GT(sheetScopes, 1000);
}

struct TextCase {
    const char* name;
    TSortKey key;
    std::vector<std::string> keys;      // UTF-8, in array order
    std::vector<std::string> expected;  // UTF-8, in sorted order
};

class SortTextOrder : public SortTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SortTextOrder, SortsTheWholeWorkbook) {
    const TextCase& c = GetParam();
    std::vector<TPriceItem> items;
    for (const auto& k : c.keys) {
        // The type stays empty unless it is the key, and the price defaults to "0", so only the
        // tested field differs between the records that are compared.
        TPriceItem it = MakeItem(1, "");
        if (c.key == TSortKey::Product) it.Product = Utf8ToCp1250(k);
        if (c.key == TSortKey::Type) it.Type = Utf8ToCp1250(k);
        if (c.key == TSortKey::Description) it.Description[0] = Utf8ToCp1250(k);
        if (c.key == TSortKey::Price) it.Price = k;
        it.Picture = k;  // the original text, to read the order back
        items.push_back(it);
    }
    SortWorkbook(items, c.key);
    std::vector<std::string> order;
    for (const auto& it : items) order.push_back(it.Picture.str());
    EXPECT_EQ(order, c.expected);
}

// Ties keep array order: "10", "1e1" and "10,0" are all ten and come out as they went in, like
// "abc", "ABC" and "Abc". As text, "10" comes before "9" because '1' is below '9'.
INSTANTIATE_TEST_SUITE_P(
    Keys, SortTextOrder,
    ::testing::Values(
        TextCase{"CzechAfterAscii", TSortKey::Product, {"Č", "Z", "A"}, {"A", "Z", "Č"}},
        TextCase{"UpperCzechBeforeLower", TSortKey::Type, {"č", "Č"}, {"Č", "č"}},
        TextCase{"AsciiCaseIsEqual", TSortKey::Product, {"abc", "ABC", "Abc", "ab"}, {"ab", "abc", "ABC", "Abc"}},
        TextCase{"PrefixFirst", TSortKey::Description, {"kabel12345", "kabel1234", "", "KABEL12345A"},
                 {"", "kabel1234", "kabel12345", "KABEL12345A"}},
        TextCase{"NumbersNotTexts", TSortKey::Price, {"10", "9", "-1", "1e1", "10,0", "2,5"},
                 {"-1", "2,5", "9", "10", "1e1", "10,0"}},
        TextCase{"DigitsAsText", TSortKey::Product, {"10", "9", "1"}, {"1", "10", "9"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SortTest, DescriptionKeyIsTheFirstPieceOnly) {
    std::vector<TPriceItem> items = {MakeItem(1, "first", "", "0", std::string(255, 'a')),
                                     MakeItem(1, "second", "", "0", std::string(255, 'a'))};
    // The first pieces are equal and full. If the second piece counted, "a" would bring the second
    // record to the front; as a tie, the two stay put.
    items[0].Description[1] = "z";
    items[1].Description[1] = "a";
    SortWorkbook(items, TSortKey::Description);
    EXPECT_EQ(Products(items), (std::vector<std::string>{"first", "second"}));
}

TEST_F(SortTest, EmptyPricesStayAndDivideInBothScopes) {
    auto make = [] {
        return std::vector<TPriceItem>{MakeItem(1, "c", "", "30"), MakeItem(1, "a", "", "10"),
                                       MakeItem(1, "e", "", ""),   MakeItem(1, "d", "", "5"),
                                       MakeItem(1, "b", "", "1")};
    };
    // The empty price splits 30, 10 | 5, 1 into two stretches sorted apart: 10, 30, then 1, 5. The
    // 1 never crosses to the front.
    const std::vector<std::string> expected = {"a", "c", "e", "b", "d"};
    auto whole = make();
    SortWorkbook(whole, TSortKey::Price);
    EXPECT_EQ(Products(whole), expected);
    auto sheet = make();
    SortShownSheet(sheet, RowListOf(sheet, 1), TSortKey::Price);
    EXPECT_EQ(Products(sheet), expected);
}

TEST_F(SortTest, SeparatorsStayAndOtherSheetsAreUntouched) {
    std::vector<TPriceItem> items = {
        MakeItem(1, "b"), MakeItem(2, "z"), MakeItem(1, "a"), MakeItem(1, "", std::string(SeparatorType)),
        MakeItem(2, "y"), MakeItem(1, "d"), MakeItem(1, "c")};
    // Sheet 1 holds places 0, 2, 3, 5 and 6, with the separator at 3. So b and a are sorted within
    // 0 and 2, d and c within 5 and 6, and the label "s" takes no part.
    items[3].Product = "s";
    SortShownSheet(items, RowListOf(items, 1), TSortKey::Product);
    EXPECT_EQ(Products(items), (std::vector<std::string>{"a", "z", "b", "s", "y", "c", "d"}));
    for (size_t i : {1u, 4u}) EXPECT_EQ(items[i].Sheet, 2);
}

TEST_F(SortTest, SheetScopeWithoutRowsOrWithOneRowMovesNothing) {
    // The two records of sheet 2 are out of order, so a sort reaching beyond its own sheet would
    // show. Sheet 3 gives the list {0} and sheet 1 gives {0, 2}.
    std::vector<TPriceItem> items = {MakeItem(2, "b"), MakeItem(2, "a"), MakeItem(1, "x")};
    const auto before = items;
    SortShownSheet(items, RowListOf(items, 3), TSortKey::Product);
    SortShownSheet(items, RowListOf(items, 1), TSortKey::Product);
    EXPECT_TRUE(SameBytes(items, before));
    std::vector<TPriceItem> none;
    SortWorkbook(none, TSortKey::Price);
    EXPECT_TRUE(none.empty());
}

TEST_F(SortTest, BadPriceFailsBeforeAnythingMoves) {
    // The bad price is last and those before it are in falling order, so a sort that exchanged
    // while still reading would have moved records before failing.
    std::vector<TPriceItem> items = {MakeItem(1, "a", "", "30"), MakeItem(1, "b", "", "20"),
                                     MakeItem(1, "c", "", "10"), MakeItem(1, "d", "", "1,5x")};
    const auto before = items;
    try {
        SortWorkbook(items, TSortKey::Price);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'1,5x' is not a valid floating point value");
    }
    EXPECT_TRUE(SameBytes(items, before));
}

TEST_F(SortTest, SeparatorPriceIsReadToo) {
    std::vector<TPriceItem> items = {MakeItem(1, "b", "", "2"), MakeItem(1, "s", std::string(SeparatorType), "x"),
                                     MakeItem(1, "a", "", "1")};
    // The separator's "x" is converted although the separator stays in place. The failed sort
    // leaves the records as they were, so the next call can use them again.
    EXPECT_THROW(SortShownSheet(items, RowListOf(items, 1), TSortKey::Price), EConvertError);
    // A text key never reads prices.
    SortShownSheet(items, RowListOf(items, 1), TSortKey::Product);
    EXPECT_EQ(Products(items), (std::vector<std::string>{"b", "s", "a"}));
}

TEST_F(SortTest, BadPriceBetweenEmptyPricesIsNeverCompared) {
    // The neighbouring pairs are b-a, a-e1, e1-x and x-e2. Only the first has two prices, so "abc"
    // is never converted and 2, 1 still becomes 1, 2.
    std::vector<TPriceItem> items = {MakeItem(1, "b", "", "2"), MakeItem(1, "a", "", "1"), MakeItem(1, "e1", "", ""),
                                     MakeItem(1, "x", "", "abc"), MakeItem(1, "e2", "", "")};
    SortWorkbook(items, TSortKey::Price);
    EXPECT_EQ(Products(items), (std::vector<std::string>{"a", "b", "e1", "x", "e2"}));
}

TEST_F(SortTest, PriceReadingMatchesTheRuntime) {
    std::mt19937_64 rng(5);
    const char* alphabet = "0123456789,,,.-+ eE";
    for (int i = 0; i < 200000; ++i) {
        std::string text;
        const size_t len = 1 + rng() % 24;
        const bool plain = rng() % 2;
        // Half the texts are only digits and commas, so that many of them convert. The other half
        // draw from all 19 characters, where the repeated commas raise the share of decimal parts.
        for (size_t k = 0; k < len; ++k) text += plain ? "0123456789,"[rng() % 11] : alphabet[rng() % 19];
        if (rng() % 8 == 0) text.insert(0, "-");
        ShortString s;
        s = text;
        long double fast = 0, full = 0;
        const bool ok = ReadSortPrice(s, fast);
        ASSERT_EQ(ok, TryStrToFloat(text, full)) << text;
        if (ok) {
            // An x87 long double keeps its value in 10 bytes and the rest is padding, so only
            // those are compared. Zeros of different sign count as equal.
            ASSERT_EQ(std::memcmp(&fast, &full, 10) == 0 || (fast == 0 && full == 0), true) << text;
        }
    }
}

// Large stretches move in runs of their permutation's cycles: every record must land where a
// stable sort of the whole records puts it, for one long cycle as for many short ones.
TEST_F(SortTest, LargeStretchesLandWhereAStableSortPutsThem) {
    const size_t n = 15000;
    // The first case repeats keys, since rows i and i + 10007 share one. The second is made of
    // two-row exchanges, the third turns the whole array round, and the last must move nothing.
    const struct {
        const char* what;
        std::function<size_t(size_t)> key;  // of row i; equal keys test the stability
    } cases[] = {
        {"random order", [](size_t i) { return (i * 7919) % 10007; }},
        {"neighbours exchanged", [](size_t i) { return i ^ 1; }},
        {"reversed", [n](size_t i) { return n - i; }},
        {"already sorted", [](size_t i) { return i; }},
    };
    const auto byProduct = [](const TPriceItem& a, const TPriceItem& b) {
        return CompareSortText({a.Product.Chars, a.Product.Len}, {b.Product.Chars, b.Product.Len}) < 0;
    };
    for (const auto& c : cases) {
        std::vector<TPriceItem> items(n);
        for (size_t i = 0; i < n; ++i) {
            char key[16];
            // Six padded digits make text order equal to number order, so product and price give
            // the same sequence and one expected result serves both keys.
            std::snprintf(key, sizeof key, "k%06zu", c.key(i));
            items[i] = MakeItem(i % 3 == 0 ? 2 : 1, key, "", std::to_string(c.key(i)));
            items[i].Picture = std::to_string(i);
        }
        for (TSortKey key : {TSortKey::Product, TSortKey::Price}) {
            auto whole = items;
            auto expected = items;
            std::stable_sort(expected.begin(), expected.end(), byProduct);
            SortWorkbook(whole, key);
            EXPECT_TRUE(SameBytes(whole, expected)) << c.what << " key " << int(key);
        }
        // The shown sheet: its rows among their own places, the other sheet's rows untouched.
        auto sheet = items;
        std::vector<TPriceItem> rows;
        for (const auto& it : items)
            if (it.Sheet == 1) rows.push_back(it);
        std::stable_sort(rows.begin(), rows.end(), byProduct);
        auto expected = items;
        // The sorted rows return only to places that belonged to sheet 1; r advances at those
        // places alone and i at every one.
        for (size_t i = 0, r = 0; i < n; ++i)
            if (expected[i].Sheet == 1) expected[i] = rows[r++];
        SortShownSheet(sheet, RowListOf(sheet, 1), TSortKey::Product);
        EXPECT_TRUE(SameBytes(sheet, expected)) << c.what;
    }
}

TEST(SortTextCompare, OrderOfBytes) {
    // Equal after folding means 0, not merely "not less", so ties can be told from order.
    EXPECT_EQ(CompareSortText("abc", "ABC"), 0);
    EXPECT_LT(CompareSortText("Z", "Č"_cp), 0);
    EXPECT_LT(CompareSortText("", std::string("\0", 1)), 0);
    // With signed bytes 0xFF would be -1 and come first.
    EXPECT_GT(CompareSortText("\xff", "\x7f"), 0);
    EXPECT_GT(CompareSortText("[", "a"), 0);  // 'a' compares as 'A' (0x41), below '[' (0x5B)
}

}  // namespace
