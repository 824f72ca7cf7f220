/*
 * Checks how coefficient texts become table entries, what a bad operand leaves behind, and that
 * the ShortString overload gives the same kind of result. The fixture fixes the decimal separator
 * to a comma, since the parsing depends on that global setting, and restores the saved settings
 * after each test.
 */
#include "workbook/coefficients.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/regional.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class Coefficients : public ::testing::Test {
protected:
    void SetUp() override {
        Saved = FormatSettings();
        FormatSettings().DecimalSeparator = ',';
    }
    void TearDown() override { FormatSettings() = Saved; }
    TFormatSettings Saved;
};

TEST_F(Coefficients, BuildsEveryEntryFromItsText) {
    // Beyond plain numbers, the texts cover blanks before and after the operand, a signed operand,
    // an exponent (1E2 is 100) and an operator that is not a known one: 'x' is stored as it
    // stands.
    const std::array<std::string, 10> texts = {"*1", "+2,5", "-  -3", "/1E2", "*0,5 ", "x7", "*1", "*1", "*1", "-0"};
    TCoefficientTable table;
    BuildCoefficientTable(table, texts);
    const struct {
        char op;
        long double value;
    } expected[10] = {{'*', 1}, {'+', 2.5L}, {'-', -3}, {'/', 100}, {'*', 0.5L}, {'x', 7}, {'*', 1}, {'*', 1}, {'*', 1}, {'-', 0}};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(table[k].Op, expected[k - 1].op) << k;
        // Exact comparison works because the operands, 2.5 and 0.5 among them, have exact binary
        // values.
        EXPECT_EQ(table[k].Value, expected[k - 1].value) << k;
    }
}

TEST_F(Coefficients, StopsAtTheFirstBadOperand) {
    const struct {
        const char* bad;
        const char* message;
    } cases[] = {
        {"*1.5", "'1.5' is not a valid floating point value"},  // another separator
        {"*", "'' is not a valid floating point value"},
        {"", "'' is not a valid floating point value"},
        {"+1 000", "'1 000' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        std::array<std::string, 10> texts;
        texts.fill("+2");
        // Index 3 is margin group 4. The second bad text, in group 7, must not be reached, so the
        // message has to quote the first.
        texts[3] = c.bad;
        texts[6] = "*bad too";
        TCoefficientTable table;
        // Marks the entries with a value that no text here produces, which makes an untouched
        // entry recognisable.
        for (TCoefficient& e : table.Entries) e = {'?', 42};
        try {
            BuildCoefficientTable(table, texts);
            ADD_FAILURE() << c.bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        for (int k = 1; k <= 10; ++k) {
            // Groups 1 to 3 were rebuilt before the error; group 4 keeps both its old operator and
            // its old operand, as do the later ones.
            const TCoefficient want = k < 4 ? TCoefficient{'+', 2} : TCoefficient{'?', 42};
            EXPECT_EQ(table[k].Op, want.Op) << c.bad << " entry " << k;
            EXPECT_EQ(table[k].Value, want.Value) << c.bad << " entry " << k;
        }
    }
}

TEST_F(Coefficients, ReadsTheSettingsTexts) {
    ShortString texts[10];
    for (ShortString& t : texts) t = "*1";
    // A different text in the last place shows that index 9 reaches group 10.
    texts[9] = "/4";
    TCoefficientTable table;
    BuildCoefficientTable(table, texts);
    EXPECT_EQ(table[1].Op, '*');
    EXPECT_EQ(table[10].Op, '/');
    EXPECT_EQ(table[10].Value, 4);
}

}  // namespace
