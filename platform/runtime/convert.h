// Number conversions with the runtime's rules and messages; texts are code page 1250 bytes.
#pragma once

#include <cstdint>
#include <string>

// Integer reading: leading blanks, an optional sign, decimal digits (leading zeros allowed), 32-bit
// range, nothing after. Anything else raises EConvertError "'%s' is not a valid integer value".
int StrToInt(const std::string& s);
bool TryStrToInt(const std::string& s, int& value);

std::string IntToStr(long long value);

// Decimal reading with the regional decimal separator: optional spaces, optional sign, digits with at
// most one separator (at least one digit), optional exponent (E/e, optional sign, digits), optional
// spaces, nothing else. A value beyond the range of long double fails too. Failure raises
// EConvertError "'%s' is not a valid floating point value".
long double StrToFloat(const std::string& s);
bool TryStrToFloat(const std::string& s, long double& value);

// A price: fixed notation with two decimals, rounded half away from zero on the value's decimal
// digits taken to 18 significant digits, at most 15 significant digits, the regional separator,
// no thousands separator, '-' for a negative ("0,00" for what rounds to zero). Past 15 digits before
// the separator: scientific, the 15 digits with trailing zeros dropped, "E+" and the exponent
// ("1,23456789012346E+17", "1E+20").
std::string FormatPrice(long double value);

// Round to a whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN and
// values beyond the 64-bit range raise EInvalidOp.
long long BankersRound(long double value);

// Checked arithmetic of the exported price; raises EZeroDivide ("Floating point division by zero"),
// EInvalidOp ("Invalid floating point operation") or EOverflow ("Floating point overflow").
long double CheckedAdd(long double a, long double b);
long double CheckedSub(long double a, long double b);
long double CheckedMul(long double a, long double b);
long double CheckedDiv(long double a, long double b);
