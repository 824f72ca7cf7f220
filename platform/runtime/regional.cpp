#include "regional.h"

#include <langinfo.h>
#include <locale.h>

#include "text.h"

TFormatSettings& FormatSettings() {
    static TFormatSettings settings;
    return settings;
}

namespace {

// The user's locale for one category, or the "C" locale when it is not set or not installed.
locale_t UserLocale(int mask) {
    locale_t loc = newlocale(mask, "", locale_t(0));
    if (!loc) loc = newlocale(mask, "C", locale_t(0));
    return loc;
}

locale_t CLocale() {
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

}  // namespace

void LoadRegionalSettings() {
    TFormatSettings& fs = FormatSettings();
    if (locale_t num = UserLocale(LC_NUMERIC_MASK)) {
        const char* radix = nl_langinfo_l(RADIXCHAR, num);
        // A separator of more than one byte (outside ASCII) cannot stand in a cp1250 number text.
        fs.DecimalSeparator = (radix && radix[0] && !radix[1]) ? radix[0] : '.';
        freelocale(num);
    }
    if (locale_t time = UserLocale(LC_TIME_MASK)) {
        const char* fmt = nl_langinfo_l(D_FMT, time);
        fs.ShortDateFormat = (fmt && fmt[0]) ? fmt : "%m/%d/%y";
        freelocale(time);
    }
}

std::string DateToStr(const std::tm& date) {
    const std::string& fmt = FormatSettings().ShortDateFormat;
    if (fmt.empty()) return std::string();
    char buf[256];
    std::size_t n = strftime_l(buf, sizeof buf, fmt.c_str(), &date, CLocale());
    return Utf8ToCp1250(std::string_view(buf, n));
}

std::string TodayStr() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateToStr(local);
}
