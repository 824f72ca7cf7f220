// Regional settings: read once from the user's locale; tests set them explicitly.
#pragma once

#include <ctime>
#include <string>

struct TFormatSettings {
    char DecimalSeparator = '.';
    // strftime format of the short date ("%-d.%-m.%Y" gives "5.3.2024").
    std::string ShortDateFormat = "%m/%d/%y";
};

// The process-wide settings. Nothing reads the C library's current numeric locale after start-up.
TFormatSettings& FormatSettings();

// Reads the decimal separator (RADIXCHAR of LC_NUMERIC) and the short date format (D_FMT of LC_TIME)
// of the user's locale as the environment names it, without changing the process locale. A category
// whose locale is not set or not installed gives the "C" values ('.' and "%m/%d/%y").
void LoadRegionalSettings();

// The given date (or today's) in the short date format, formatted under the "C" locale; code page 1250.
std::string DateToStr(const std::tm& date);
std::string TodayStr();
