// Regional settings: read once from the C library's locale; tests set them explicitly.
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

// Reads the decimal separator (localeconv) and short date format (nl_langinfo(D_FMT)) of the
// user's locale (setlocale(LC_ALL, "") semantics, without changing the process locale).
void LoadRegionalSettings();

// Today's date (or the given one) in the short date format, code page 1250.
std::string DateToStr(const std::tm& date);
std::string TodayStr();
