// JPEG decoding from memory with libjpeg.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture: Width x Height pixels, row by row, three bytes (R, G, B) each.
struct TDecodedPicture {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;
};

// Pictures with more pixels than this are refused as too big.
inline constexpr uint64_t MaxDecodedPixels = 32u * 1024u * 1024u;

// Decodes at full size. Any error of the decoder raises EJPEG "JPEG error #%d" with libjpeg's
// message code; warnings (such as data cut short) are ignored, as the picture class does.
TDecodedPicture DecodeJpegImage(const uint8_t* data, std::size_t size);
