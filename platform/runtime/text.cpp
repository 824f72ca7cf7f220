/*
 * Converts texts between code page 1250 and UTF-8 with two tables built from iconv on first use.
 * Every byte has a character, so decoding loses nothing; encoding puts '?' for a character outside
 * the code page or an invalid sequence. ASCII bypasses the tables in both directions.
 */
#include "text.h"

#include <iconv.h>

#include <array>
#include <stdexcept>
#include <unordered_map>

namespace {

// Reads one UTF-8 character at i; false for an invalid sequence (i then skips its bad bytes).
bool NextCodePoint(std::string_view u, std::size_t& i, char32_t& c) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(u[k]); };
    unsigned char b = byte(i);
    if (b < 0x80) {
        c = b;
        ++i;
        return true;
    }
    int len;
    char32_t min;
    // 0xC0 and 0xC1 could only start overlong forms, and bytes above 0xF4 only values beyond
    // U+10FFFF, so none of them is accepted as a lead byte.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2, min = 0x80, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3, min = 0x800, c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4, min = 0x10000, c = b & 0x07;
    } else {
        ++i;
        return false;
    }
    std::size_t k = i + 1;
    for (int n = 1; n < len; ++n, ++k) {
        if (k >= u.size() || (byte(k) & 0xC0) != 0x80) {
            // The offending byte is not consumed, so it is read afresh: "a\xC3(b" gives "a?(b".
            i = k;
            return false;
        }
        c = (c << 6) | (byte(k) & 0x3F);
    }
    i = k;
    // A well-formed sequence can still carry a forbidden value: E0 80 AF gives 0x2F, below the
    // minimum of 0x800 for three bytes. It has been skipped whole, so it yields a single '?'.
    return c >= min && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
}

struct Cp1250Tables {
    std::array<std::string, 256> decode;           // byte -> its character in UTF-8
    std::unordered_map<char32_t, unsigned char> encode;  // code point -> byte (above 0x7F only)

    Cp1250Tables() {
        iconv_t cd = iconv_open("UTF-8", "CP1250");
        if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("code page 1250 is not available");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char out[8];
            char* inp = &in;
            char* outp = out;
            std::size_t inLeft = 1, outLeft = sizeof out;
            // Resets the converter, so a byte that failed leaves no state behind for the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
                decode[b].assign(out, outp);
            else
                decode[b] = Utf8Of(static_cast<char32_t>(b));  // the five undefined bytes keep their value
            // An undefined byte such as 0x81 is entered as U+0081, which lets it survive the way
            // there and back.
            if (b >= 0x80) encode.emplace(CodePoint(decode[b]), static_cast<unsigned char>(b));
        }
        iconv_close(cd);
    }

    // Writes at most three bytes, enough for code points up to 0xFFFF; the constructor passes
    // values below 256.
    static std::string Utf8Of(char32_t c) {
        std::string s;
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
        return s;
    }

    // The text must start with a valid character, since the result of the reading is not checked.
    static char32_t CodePoint(const std::string& u) {
        std::size_t i = 0;
        char32_t c;
        NextCodePoint(u, i, c);
        return c;
    }
};

const Cp1250Tables& Tables() {
    // Built once, even when several threads arrive together. If the constructor throws, the next
    // call tries again.
    static const Cp1250Tables tables;
    return tables;
}

}  // namespace

std::string Cp1250ToUtf8(std::string_view cp1250) {
    const auto& t = Tables();
    std::string out;
    // The extra quarter is only a guess at the growth from accented letters; the string still
    // grows when it is too small.
    out.reserve(cp1250.size() + cp1250.size() / 4);
    for (char ch : cp1250) {
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x80)
            out += ch;
        else
            out += t.decode[b];
    }
    return out;
}

std::string Utf8ToCp1250(std::string_view utf8) {
    const auto& t = Tables();
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        if (static_cast<unsigned char>(utf8[i]) < 0x80) {
            out += utf8[i++];
            continue;
        }
        char32_t c;
        // NextCodePoint moves i forward on failure too, so the loop always advances.
        if (!NextCodePoint(utf8, i, c)) {
            out += '?';
            continue;
        }
        auto it = t.encode.find(c);
        out += it != t.encode.end() ? static_cast<char>(it->second) : '?';
    }
    return out;
}
