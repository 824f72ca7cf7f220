// Text of the model: bytes of code page 1250. UTF-8 only at the edges (Qt, file-system calls).
#pragma once

#include <string>
#include <string_view>

// Code page 1250 -> UTF-8. Every byte 0..255 gives exactly one character (the five bytes that
// code page 1250 leaves undefined map to U+0081, U+0083, U+0088, U+0090, U+0098), so any stored
// text survives the trip through the user interface.
std::string Cp1250ToUtf8(std::string_view cp1250);

// UTF-8 -> code page 1250. A character the code page lacks, and an invalid UTF-8 sequence, give '?'.
std::string Utf8ToCp1250(std::string_view utf8);

// Czech literals are written in UTF-8 in the source: "Nový 1"_cp is the code page 1250 text.
inline std::string operator""_cp(const char* s, std::size_t n) { return Utf8ToCp1250(std::string_view(s, n)); }

// Paths of the model (code page 1250) for the OS calls, and back.
inline std::string OsPath(std::string_view cp1250) { return Cp1250ToUtf8(cp1250); }
