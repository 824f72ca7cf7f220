/*
 * Checks the conversions between texts and numbers: whole numbers, decimals under either
 * separator, prices, rounding to even and arithmetic that raises errors. Most cases sit in tables
 * run by one loop, with the input as the failure message. Decimal reading and price writing both
 * follow the process-wide FormatSettings, so those tests use a fixture that saves and restores it,
 * and they choose a separator before reading a text. Refused texts are checked through the Try
 * form, which must leave its output alone, and through the message of the raised error.
 */
#include "platform/runtime/convert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

#include "platform/runtime/errors.h"
#include "platform/runtime/regional.h"

namespace {

// Sets the decimal separator for one test and puts the old one back.
class SeparatorTest : public ::testing::Test {
protected:
    // The whole structure is copied, so a test may change any setting and not just the separator.
    void SetUp() override { saved = FormatSettings(); }
    void TearDown() override { FormatSettings() = saved; }
    void Use(char sep) { FormatSettings().DecimalSeparator = sep; }
    TFormatSettings saved;
};

// Gives the message of the conversion error that the text raises. When none is raised it gives a
// marker that equals no expected message, so the comparison fails readably; an exception of
// another kind passes through and fails the test.
std::string ConvertMessage(const std::string& text, bool integer) {
    try {
        if (integer)
            StrToInt(text);
        else
            StrToFloat(text);
    } catch (const EConvertError& e) {
        return e.Message;
    }
    return "(no error)";
}

}  // namespace

// Leading spaces, one sign and leading zeros are allowed. Zeros do not count towards the range, so
// a text of 22 digits can still give 42. The smallest int is written as -2147483647 - 1 because
// the literal 2147483648 does not fit an int before the minus is applied.
TEST(StrToInt, AcceptedTexts) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},           {"3", 3},           {"03", 3},          {" 3", 3},
        {"   -12", -12},    {"+7", 7},          {"-0", 0},          {"0000000000000000000042", 42},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1}, {"10", 10},
    };
    for (const auto& c : cases) {
        // No case expects -999, so a call that reports success without storing a value is caught.
        int v = -999;
        EXPECT_TRUE(TryStrToInt(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
}

// Spaces are accepted in front only: "3 " and "- 3" are refused, and so is a leading tab.
// 2147483648 and -2147483649 lie one step outside the int range on either side.
TEST(StrToInt, RefusedTextsRaiseTheConversionError) {
    const char* cases[] = {"",     " ",   "-",   "+",     "3 ",   "3a",  "a3",         "0x10",
                           "$10",  "1.0", "1,0", "\t3",   "- 3",  "+-3", "2147483648", "-2147483649",
                           "99999999999999999999", "1e2"};
    for (const char* text : cases) {
        int v = 77;
        EXPECT_FALSE(TryStrToInt(text, v)) << '"' << text << '"';
        EXPECT_EQ(v, 77) << "untouched on failure: " << text;
        EXPECT_EQ(ConvertMessage(text, true), std::string("'") + text + "' is not a valid integer value");
    }
}

TEST(IntToStr, PlainDecimalDigits) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    EXPECT_EQ(IntToStr(2817), "2817");
}

// Unlike whole numbers, decimal texts may also end in spaces, and the digits on one side of the
// separator may be missing. A value too small to represent, such as 1e-5000, is read as zero and
// not refused. Since -0.0 == 0.0, the "-0" case does not check the sign of the zero.
TEST_F(SeparatorTest, DecimalTextsUnderBothSeparators) {
    const struct {
        char sep;
        const char* text;
        long double value;
    } cases[] = {
        {'.', "1.5", 1.5L},          {'.', " -2.25 ", -2.25L},  {'.', "+3", 3.0L},
        {'.', ".5", 0.5L},           {'.', "5.", 5.0L},         {'.', "1e3", 1000.0L},
        {'.', "1E+3", 1000.0L},      {'.', "2.5e-1", 0.25L},    {'.', "  0001.250  ", 1.25L},
        {'.', "-0", -0.0L},          {'.', "1e-5000", 0.0L},    {',', "1,5", 1.5L},
        {',', ",5", 0.5L},           {',', "-12,25E2", -1225.0L}, {',', "10", 10.0L},
    };
    for (const auto& c : cases) {
        Use(c.sep);
        long double v = -999;
        EXPECT_TRUE(TryStrToFloat(c.text, v)) << c.sep << " " << c.text;
        EXPECT_EQ(v, c.value) << c.sep << " " << c.text;
        EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    }
}

// Only the separator in force is accepted, and digit grouping is refused under both. A lone
// separator or an exponent without digits is no number, nor are the words and hexadecimal forms
// that the C library's own reader would take. Too large a value is refused, although too small a
// one gives zero.
TEST_F(SeparatorTest, RefusedDecimalTextsRaiseTheConversionError) {
    const struct {
        char sep;
        const char* text;
    } cases[] = {
        {'.', ""},     {'.', " "},      {'.', "."},      {'.', "1.2.3"}, {'.', "1,5"},     {'.', "1 000"},
        {'.', "1e"},   {'.', "1e+"},    {'.', "e5"},     {'.', "inf"},   {'.', "nan"},     {'.', "0x1p3"},
        {'.', "1.5x"}, {'.', "--1"},    {'.', "+-1"},    {'.', "- 1"},   {'.', "1e5000"},  {'.', "-1e5000"},
        {'.', "1 e3"}, {'.', "\t1"},    {'.', "1,000.5"}, {',', "1.5"},  {',', "1,2,3"},   {',', ","},
        {',', "1.000,5"}, {',', "abc"},
    };
    for (const auto& c : cases) {
        Use(c.sep);
        long double v = 77;
        EXPECT_FALSE(TryStrToFloat(c.text, v)) << c.sep << " \"" << c.text << '"';
        EXPECT_EQ(v, 77) << c.text;
        EXPECT_EQ(ConvertMessage(c.text, false),
                  std::string("'") + c.text + "' is not a valid floating point value");
    }
}

TEST_F(SeparatorTest, DecimalReadingRoundsToTheNearestExtendedValue) {
    Use(',');
    // The compiler's reading of a literal is correctly rounded.
    EXPECT_EQ(StrToFloat("2,675"), 2.675L);
    EXPECT_EQ(StrToFloat("0,1"), 0.1L);
    EXPECT_EQ(StrToFloat("1234567890,12345678901234567890"), 1234567890.12345678901234567890L);
    EXPECT_EQ(StrToFloat("3,3621031431120935063e-4932"), 3.3621031431120935063e-4932L);
    // The text of the largest finite value must still be read as that value and not be refused as
    // an overflow.
    EXPECT_EQ(StrToFloat("1,18973149535723176502e+4932"), LDBL_MAX);
    // This holds only where long double is wider than double.
    EXPECT_NE(StrToFloat("2,675"), static_cast<long double>(2.675));  // not read through double
}

// A price is rounded twice: to 15 significant digits, then to two decimals with halves going away
// from zero. The binary value of 2,675 lies just below the half, but 15 digits restore 2,675 and
// so give 2,68. With 14 digits before the separator only one decimal survives the first step:
// 12345678901234,565 becomes 12345678901234,6 and is written with ",60".
TEST_F(SeparatorTest, PriceFormatting) {
    // Texts are read under the decimal comma, so the binary value is what a stored price gives.
    const struct {
        const char* text;
        const char* price;
    } cases[] = {
        {"0", "0,00"},
        {"12", "12,00"},
        {"0,1", "0,10"},
        {"2,675", "2,68"},   // a hair below the half in binary
        {"1,005", "1,01"},
        {"0,125", "0,13"},
        {"-0,125", "-0,13"},
        {"0,005", "0,01"},
        {"-0,005", "-0,01"},
        {"0,0049", "0,00"},
        {"-0,004", "0,00"},  // no "-0,00"
        {"-1E-20", "0,00"},
        {"1234,5", "1234,50"},  // no thousands separator
        // Rounding to 15 significant digits comes first:
        {"0,00499999999999999999", "0,01"},
        {"12345678901234,565", "12345678901234,60"},
        {"123456789012345,67", "123456789012346,00"},
        {"99999999999999,995", "100000000000000,00"},
        {"123456789012345", "123456789012345,00"},
        // More than 15 digits before the separator: 15 significant digits, trailing zeros dropped.
        {"999999999999999,5", "1E+15"},
        {"1234567890123456", "1,23456789012346E+15"},
        {"123456789012345678", "1,23456789012346E+17"},
        {"-1,5E16", "-1,5E+16"},
        {"1E20", "1E+20"},
    };
    Use(',');
    for (const auto& c : cases) EXPECT_EQ(FormatPrice(StrToFloat(c.text)), c.price) << c.text;

    // The separator also decides how a price is written, so the same value now comes out with a
    // point.
    Use('.');
    EXPECT_EQ(FormatPrice(StrToFloat("2.675")), "2.68");
    EXPECT_EQ(FormatPrice(StrToFloat("1e17")), "1E+17");
}

// The results go to FormatPrice unrounded: 10 + 0,005 keeps its third decimal and becomes 10,01
// only when written.
TEST_F(SeparatorTest, ExportedPriceArithmetic) {
    Use(',');
    const long double p = StrToFloat("10");
    EXPECT_EQ(FormatPrice(CheckedMul(p, StrToFloat("1,2"))), "12,00");
    EXPECT_EQ(FormatPrice(CheckedDiv(p, StrToFloat("4"))), "2,50");
    EXPECT_EQ(FormatPrice(CheckedSub(p, StrToFloat("1"))), "9,00");
    EXPECT_EQ(FormatPrice(CheckedAdd(p, StrToFloat("0,005"))), "10,01");
    EXPECT_EQ(FormatPrice(CheckedDiv(StrToFloat("1"), StrToFloat("3"))), "0,33");
}

// The numerators are tenths: 25 stands for 2.5 and gives 2, while 35 stands for 3.5 and gives 4.
// Other fractions go to the nearest whole number, so 17 gives 2. NaN and 1e30, which is beyond the
// long long range, raise an error and give no number.
TEST(BankersRound, HalvesGoToTheEvenNeighbour) {
    const struct {
        int num;
        long long rounded;
    } cases[] = {{25, 2}, {35, 4}, {-25, -2}, {-35, -4}, {12, 1}, {5, 0}, {-5, 0},
                 {15, 2}, {17, 2}, {-17, -2}, {0, 0}, {10, 1}, {45, 4}};
    for (const auto& c : cases) EXPECT_EQ(BankersRound(CheckedDiv(c.num, 10)), c.rounded) << c.num << "/10";
    EXPECT_THROW(BankersRound(std::numeric_limits<long double>::quiet_NaN()), EInvalidOp);
    EXPECT_THROW(BankersRound(1e30L), EInvalidOp);
}

namespace {

// Runs one operation and gives the message of the error of kind E. Handlers are tried in order, so
// the one for E must stand before the general one. Any other Exception comes back with a prefix,
// which makes a right text under the wrong kind fail too.
template <class E>
std::string MathMessage(long double (*op)(long double, long double), long double a, long double b) {
    try {
        op(a, b);
    } catch (const E& e) {
        return e.Message;
    } catch (const Exception& e) {
        return "wrong kind: " + e.Message;
    }
    return "(no error)";
}

}  // namespace

// Dividing a nonzero number by either zero is a division by zero, but 0/0 is an invalid operation.
// A NaN operand raises an error instead of passing through to the result.
TEST(CheckedArithmetic, RaisesTheFloatingPointErrors) {
    const long double inf = std::numeric_limits<long double>::infinity();
    const long double nan = std::numeric_limits<long double>::quiet_NaN();
    const std::string zeroDivide = "Floating point division by zero";
    const std::string invalid = "Invalid floating point operation";
    const std::string overflow = "Floating point overflow";

    EXPECT_EQ(MathMessage<EZeroDivide>(CheckedDiv, 1, 0), zeroDivide);
    EXPECT_EQ(MathMessage<EZeroDivide>(CheckedDiv, -5, -0.0L), zeroDivide);
    EXPECT_EQ(MathMessage<EInvalidOp>(CheckedDiv, 0, 0), invalid);
    EXPECT_EQ(MathMessage<EInvalidOp>(CheckedSub, inf, inf), invalid);
    EXPECT_EQ(MathMessage<EInvalidOp>(CheckedMul, 0, inf), invalid);
    EXPECT_EQ(MathMessage<EInvalidOp>(CheckedAdd, nan, 1), invalid);
    EXPECT_EQ(MathMessage<EOverflow>(CheckedMul, LDBL_MAX, 2), overflow);
    EXPECT_EQ(MathMessage<EOverflow>(CheckedAdd, LDBL_MAX, LDBL_MAX), overflow);
    EXPECT_EQ(MathMessage<EOverflow>(CheckedSub, -LDBL_MAX, LDBL_MAX), overflow);
    // Dividing by one half doubles the value, so a division can overflow as well.
    EXPECT_EQ(MathMessage<EOverflow>(CheckedDiv, LDBL_MAX, 0.5L), overflow);
    // Beyond double's range but inside the extended one: no error.
    EXPECT_EQ(CheckedMul(1e300L, 1e300L), 1e600L);
    EXPECT_EQ(CheckedDiv(1, 1e-4000L), 1e4000L);
}
