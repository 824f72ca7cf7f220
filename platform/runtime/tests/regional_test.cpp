/*
 * Checks how dates are written and how the settings are loaded from the environment. Both the
 * settings and LC_ALL are shared by the whole process, so the fixture restores them after each
 * test.
 */
#include "platform/runtime/regional.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <regex>

namespace {

// Keeps the settings and LC_ALL of the process as they were.
class RegionalTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = FormatSettings();
        const char* v = std::getenv("LC_ALL");
        // Kept apart from the text because an unset variable differs from an empty one and must be
        // unset again.
        hadLcAll = v != nullptr;
        if (v) lcAll = v;
    }
    void TearDown() override {
        FormatSettings() = saved;
        if (hadLcAll)
            setenv("LC_ALL", lcAll.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }
    TFormatSettings saved;
    bool hadLcAll = false;
    std::string lcAll;
};

// A std::tm counts years from 1900 and months from 0, so 5 March 2024 is stored as 124, 2 and 5.
std::tm Date(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    return t;
}

}  // namespace

TEST_F(RegionalTest, CzechShortDate) {
    FormatSettings().ShortDateFormat = "%-d.%-m.%Y";
    EXPECT_EQ(DateToStr(Date(2024, 3, 5)), "5.3.2024");
    EXPECT_EQ(DateToStr(Date(1999, 12, 31)), "31.12.1999");
    FormatSettings().ShortDateFormat = "%Y-%m-%d";
    EXPECT_TRUE(std::regex_match(TodayStr(), std::regex(R"(\d{4}-\d\d-\d\d)"))) << TodayStr();
}

TEST_F(RegionalTest, LocaleThatIsNotInstalledGivesTheCDefaults) {
    // Values other than the defaults are set first, so the checks prove that loading replaced
    // them.
    FormatSettings().DecimalSeparator = ',';
    FormatSettings().ShortDateFormat = "%-d.%-m.%Y";
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    LoadRegionalSettings();
    EXPECT_EQ(FormatSettings().DecimalSeparator, '.');
    EXPECT_EQ(FormatSettings().ShortDateFormat, "%m/%d/%y");
    EXPECT_EQ(DateToStr(Date(2024, 3, 5)), "03/05/24");
}

TEST_F(RegionalTest, LoadingLeavesTheProcessLocaleAlone) {
    // With a null name setlocale only reports the locale. The text is copied because a later call
    // may overwrite it.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    unsetenv("LC_ALL");
    LoadRegionalSettings();
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    const char sep = FormatSettings().DecimalSeparator;
    // The locale here depends on the machine, so only a printable ASCII separator is required.
    EXPECT_TRUE(sep > ' ' && sep < 0x7F) << int(sep);
    EXPECT_FALSE(FormatSettings().ShortDateFormat.empty());
    EXPECT_FALSE(DateToStr(Date(2024, 3, 5)).empty());
}
