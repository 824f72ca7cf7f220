#include "platform/runtime/text.h"

#include <gtest/gtest.h>

#include <set>

TEST(Cp1250, CzechLettersBothWays) {
    const struct {
        const char* utf8;
        unsigned char byte;
    } cases[] = {
        {"á", 0xE1}, {"č", 0xE8}, {"ď", 0xEF}, {"é", 0xE9}, {"ě", 0xEC}, {"í", 0xED}, {"ň", 0xF2}, {"ó", 0xF3},
        {"ř", 0xF8}, {"š", 0x9A}, {"ť", 0x9D}, {"ú", 0xFA}, {"ů", 0xF9}, {"ý", 0xFD}, {"ž", 0x9E}, {"Á", 0xC1},
        {"Č", 0xC8}, {"Ď", 0xCF}, {"É", 0xC9}, {"Ě", 0xCC}, {"Í", 0xCD}, {"Ň", 0xD2}, {"Ó", 0xD3}, {"Ř", 0xD8},
        {"Š", 0x8A}, {"Ť", 0x8D}, {"Ú", 0xDA}, {"Ů", 0xD9}, {"Ý", 0xDD}, {"Ž", 0x8E}, {"†", 0x86}, {"€", 0x80},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Utf8ToCp1250(c.utf8), byte) << c.utf8;
        EXPECT_EQ(Cp1250ToUtf8(byte), c.utf8) << int(c.byte);
    }
    EXPECT_EQ("Příliš žluťoučký kůň"_cp, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2");
    EXPECT_EQ(Cp1250ToUtf8("Nov\xFD 1"), "Nový 1");
}

TEST(Cp1250, EveryByteIsOneCharacterAndComesBack) {
    std::set<std::string> seen;
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string u = Cp1250ToUtf8(byte);
        EXPECT_EQ(Utf8ToCp1250(u), byte) << b;
        EXPECT_TRUE(seen.insert(u).second) << "two bytes give the same character: " << b;
        if (b != '?') {
            EXPECT_NE(u, "?") << b;
        }
        all += byte;
    }
    EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(all)), all);
    // The bytes the code page leaves undefined keep their value as a character.
    EXPECT_EQ(Cp1250ToUtf8("\x81\x83\x88\x90\x98"), "\u0081\u0083\u0088\u0090\u0098");
}

TEST(Cp1250, MissingCharactersAndBadUtf8GiveQuestionMarks) {
    const struct {
        std::string utf8;
        std::string cp1250;
    } cases[] = {
        {"日本", "??"},                     // not in the code page
        {"ñ", "?"},                         // Latin, but not Central European
        {"a😀b", "a?b"},                    // four-byte sequence
        {"\u0080", "?"},                    // the byte 0x80 is the euro sign, not U+0080
        {"\xC3", "?"},                      // cut short at the end
        {"a\xC3(b", "a?(b"},                // bad continuation: the next byte is kept
        {"ab\xE2\x82", "ab?"},
        {"\xFF\xFE", "??"},                 // never a lead byte
        {"\xC0\xAF", "??"},                 // overlong
        {"\xED\xA0\x80", "?"},              // surrogate
        {"\xF4\x90\x80\x80", "?"},          // beyond U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << c.utf8;
}

TEST(Cp1250, OsPathIsUtf8) { EXPECT_EQ(OsPath("C:\\Obr\xE1zky/\x9Aroub.jpg"), "C:\\Obrázky/šroub.jpg"); }
