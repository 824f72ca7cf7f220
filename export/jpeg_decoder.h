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

// Pictures with more pixels than this are refused as too big at full size.
inline constexpr uint64_t MaxDecodedPixels = 32u * 1024u * 1024u;

// What a preview may cost. More than MaxPreviewScans scans (honest encoders write up to 18) are
// refused as soon as the markers are walked. A picture in more than one scan (progressive) holds
// all its coefficients while its scans arrive: at most MaxPreviewCoefficientBytes, which a
// 6000 x 4000 CMYK picture fits. At 1/8 a progressive picture is decoded without the AC scans of
// its full-size components (of all of them when none is subsampled): the scale reads only their DC.
// The decoder's work is counted in blocks of 8 x 8 coefficients visited: every block of every
// component in each scan as it begins, once more for the output, and per byte of the file decoded
// PreviewWorkPerByte, or PreviewProgressiveWorkPerByte for a progressive file. Within MaxPreviewWork, a preview
// shows in under half a second on a 2 GHz core.
inline constexpr int MaxPreviewScans = 64;
inline constexpr uint64_t MaxPreviewCoefficientBytes = 192u * 1024u * 1024u;
inline constexpr uint64_t PreviewWorkPerByte = 1;
inline constexpr uint64_t PreviewProgressiveWorkPerByte = 10;
inline constexpr uint64_t MaxPreviewWork = 30u * 1000u * 1000u;

// Decodes at full size. Any error of the decoder raises EJPEG "JPEG error #%d" with libjpeg's
// message code; warnings (such as data cut short) are ignored, as the picture class does. Grey
// pictures come grey; CMYK and YCCK ones are converted, Adobe's inverted samples as such.
TDecodedPicture DecodeJpegImage(const uint8_t* data, std::size_t size);

// Decodes a preview for a box of boxWidth x boxHeight pixels: a picture larger than the box comes at
// the largest of libjpeg's scales 1/8 ... 8/8 at which it fits, or at 1/8. A picture that would
// need more than the preview's memory, or more work than it allows before its first scan, raises
// EJPEG with JERR_IMAGE_TOO_BIG; one of too many scans, or whose scans go beyond the work as they
// arrive, with JERR_EOI_EXPECTED; other errors as DecodeJpegImage.
TDecodedPicture DecodeJpegPreview(const uint8_t* data, std::size_t size, int boxWidth, int boxHeight);
