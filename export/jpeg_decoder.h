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

// A preview in more than one scan (progressive) is refused beyond these pixels and scans; within
// them, and within MaxDecodedPixels in one scan, a preview decodes in a fraction of a second.
inline constexpr uint64_t MaxPreviewMultiScanPixels = 4096u * 2048u;
inline constexpr int MaxPreviewScans = 64;

// Decodes at full size. Any error of the decoder raises EJPEG "JPEG error #%d" with libjpeg's
// message code; warnings (such as data cut short) are ignored, as the picture class does.
TDecodedPicture DecodeJpegImage(const uint8_t* data, std::size_t size);

// Decodes a preview for a box of boxWidth x boxHeight pixels: a picture larger than the box comes at
// the largest of libjpeg's scales 1/8 ... 8/8 at which it fits, or at 1/8. Beyond the pixel limits
// raises EJPEG with JERR_IMAGE_TOO_BIG, beyond MaxPreviewScans with JERR_EOI_EXPECTED; other errors
// as DecodeJpegImage.
TDecodedPicture DecodeJpegPreview(const uint8_t* data, std::size_t size, int boxWidth, int boxHeight);
