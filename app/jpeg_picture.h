// Decoding of a JPEG file into 8-bit RGB pixels with libjpeg.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TJpegPixels {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Rgb;  // Width * Height * 3 bytes, rows from the top
};

// Decodes the whole file; a file that cannot be opened raises EInOutError, bad JPEG data raises
// EJPEG with libjpeg's message code.
TJpegPixels DecodeJpegFile(const std::string& path);
TJpegPixels DecodeJpeg(const std::uint8_t* data, std::size_t size);
