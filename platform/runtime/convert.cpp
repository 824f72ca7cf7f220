/*
 * Converts between text and numbers, rounds, and does arithmetic that raises the runtime's math
 * errors. The Try readers scan the text themselves and report failure by result; StrToInt and
 * StrToFloat wrap them and raise EConvertError. Reading and printing of floating point pass
 * through the "C" notation, and the regional separator is swapped in or out by hand, so the
 * process locale has no influence. FormatPrice rounds on a string of decimal digits, not on the
 * binary value.
 */
#include "convert.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#include "errors.h"
#include "regional.h"

namespace {

locale_t CLocale() {
    // Created on the first call and kept for the life of the process; callers must not free it.
    static const locale_t loc = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return loc;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool TryStrToInt(const std::string& s, int& value) {
    std::size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // Blank text or a lone sign ends here. On each failure value is left untouched.
    if (i == n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (!IsDigit(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        // Checking after each digit keeps v far from overflow, however long the text. 2147483648
        // itself must pass, because "-2147483648" is valid; without the minus it is refused by the
        // range test below.
        if (v > 2147483648LL) return false;
    }
    if (negative) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(const std::string& s) {
    int v;
    if (!TryStrToInt(s, v)) throw EConvertError("'" + s + "' is not a valid integer value");
    return v;
}

std::string IntToStr(long long value) { return std::to_string(value); }

bool TryStrToFloat(const std::string& s, long double& value) {
    const char sep = FormatSettings().DecimalSeparator;
    std::size_t i = 0, n = s.size();
    std::string canon;  // the same number in the "C" notation
    canon.reserve(n + 2);
    while (i < n && s[i] == ' ') ++i;
    if (i < n && (s[i] == '+' || s[i] == '-')) canon += s[i++];
    bool digits = false, separator = false;
    for (; i < n; ++i) {
        if (IsDigit(s[i])) {
            digits = true;
            canon += s[i];
        } else if (s[i] == sep && !separator) {
            separator = true;
            canon += '.';
        } else {
            break;
        }
    }
    if (!digits) return false;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        canon += 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) canon += s[i++];
        // An exponent mark needs digits, so "1E" and "1E+" fail.
        if (i == n || !IsDigit(s[i])) return false;
        while (i < n && IsDigit(s[i])) canon += s[i++];
    }
    while (i < n && s[i] == ' ') ++i;
    if (i != n) return false;

    // The scan above has admitted only sign, digits, one point and exponent, so no end pointer is
    // needed to look for leftovers.
    long double v = strtold_l(canon.c_str(), nullptr, CLocale());
    if (std::isinf(v)) return false;  // beyond the extended range; an underflow reads as 0 or a denormal
    value = v;
    return true;
}

long double StrToFloat(const std::string& s) {
    long double v;
    if (!TryStrToFloat(s, v)) throw EConvertError("'" + s + "' is not a valid floating point value");
    return v;
}

std::string FormatPrice(long double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

    // 18 significant digits of the value, as "d.ddddddddddddddddde+XX" in the C notation.
    char buf[64];
    // uselocale changes the calling thread only; the old locale must be put back before anything
    // else formats text.
    locale_t old = uselocale(CLocale());
    std::snprintf(buf, sizeof buf, "%.17Le", value);
    uselocale(old);

    const char* p = buf;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    std::string digits;  // the significant digits d.ddd... of d.ddd... * 10^exp
    for (; *p && *p != 'e'; ++p)
        if (IsDigit(*p)) digits += *p;
    // p stands on the 'e', so the signed exponent starts one further.
    int exp = std::atoi(p + 1);

    // Round digit string to `keep` digits, half away from zero; a carry adds a digit in front.
    auto roundTo = [&](int keep) {
        if (keep >= static_cast<int>(digits.size())) return;
        if (keep < 0) {
            digits.assign(1, '0');
            return;
        }
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int k = keep - 1;
            while (k >= 0 && digits[k] == '9') digits[k--] = '0';
            if (k >= 0) {
                ++digits[k];
            } else {
                // All kept digits were 9: "9996" cut to 3 becomes "000", then "100" with exp one
                // higher. With keep 0 the pop leaves nothing and the digit is put back as "1";
                // that is how 0.006 (exp -3) becomes 0.01.
                digits.insert(digits.begin(), '1');
                ++exp;
                digits.pop_back();
                if (digits.empty()) digits = "1";
            }
        }
        if (digits.empty()) digits = "0";
    };

    // This comes first because its carry can raise exp: 999999999999999.9 turns into 1 with exp 15
    // and so prints as "1E+15". The rounding to two decimals then works on the 15-digit result.
    roundTo(15);
    const char sep = FormatSettings().DecimalSeparator;
    if (digits.find_first_not_of('0') == std::string::npos) return std::string("0") + sep + "00";

    if (exp + 1 > 15) {
        // Scientific: d.dddddddddddddd with trailing zeros dropped, "E+" and the exponent.
        std::string mant = digits.substr(0, 1);
        std::string rest = digits.substr(1);
        while (!rest.empty() && rest.back() == '0') rest.pop_back();
        if (!rest.empty()) mant += sep + rest;
        return (negative ? "-" : "") + mant + "E+" + std::to_string(exp);
    }

    // Two decimals: keep the digits up to the second place after the separator.
    roundTo(exp + 3);
    // 0.004 has exp -3, so no digit is kept and it rounds to "0". Returning here also drops the
    // minus sign of -0.004.
    if (digits.find_first_not_of('0') == std::string::npos) return std::string("0") + sep + "00";

    // Lay the digits out at their places: integer part, then exactly two decimals.
    int intDigits = exp + 1;
    std::string out;
    if (negative) out += '-';
    if (intDigits <= 0) {
        out += '0';
    } else {
        for (int k = 0; k < intDigits; ++k) out += k < static_cast<int>(digits.size()) ? digits[k] : '0';
    }
    out += sep;
    // Places outside the digit string read as 0. 0.01 has intDigits -1, so k = -1 gives 0 and k =
    // 0 gives the 1; 9.996 is "100" with exp 1, and its second decimal lies past the end.
    for (int k = intDigits; k < intDigits + 2; ++k)
        out += (k >= 0 && k < static_cast<int>(digits.size())) ? digits[k] : '0';
    return out;
}

long long BankersRound(long double value) {
    // 9223372036854775807.5 is refused because its even neighbour, 2^63, does not fit in long
    // long.
    if (std::isnan(value) || value >= 9223372036854775807.5L || value < -9223372036854775808.5L)
        throw EInvalidOp();
    long double f = std::floor(value);
    long double d = value - f;
    // floor goes downwards for negatives too: -2.5 gives f = -3 and d = 0.5, and the odd f moves
    // up to -2. fmod keeps the sign of f, here -1, hence the test against 0 and not 1.
    if (d > 0.5L || (d == 0.5L && std::fmod(f, 2.0L) != 0)) f += 1;
    return static_cast<long long>(f);
}

namespace {

long double Checked(long double r, long double a, long double b) {
    if (std::isnan(r) || std::isnan(a) || std::isnan(b)) throw EInvalidOp();
    // Infinity counts as overflow only when both operands were finite; an infinite operand may
    // pass its infinity on.
    if (std::isinf(r) && std::isfinite(a) && std::isfinite(b)) throw EOverflow();
    return r;
}

}  // namespace

long double CheckedAdd(long double a, long double b) { return Checked(a + b, a, b); }
long double CheckedSub(long double a, long double b) { return Checked(a - b, a, b); }
long double CheckedMul(long double a, long double b) { return Checked(a * b, a, b); }

long double CheckedDiv(long double a, long double b) {
    // Zero divisors are sorted out before dividing, since Checked would report the infinity of 1/0
    // as an overflow.
    if (b == 0) {
        if (a == 0 || std::isnan(a)) throw EInvalidOp();
        throw EZeroDivide();
    }
    return Checked(a / b, a, b);
}
