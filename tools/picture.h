// Pictures drawn by the build: the design's preview and its stand-in for rows without a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "export/jpeg_decoder.h"

// One scan of a progressive JPEG: its components (indexes 0..2), the coefficients Ss..Se, and the
// successive approximation bits Ah, Al.
struct TJpegScan {
    std::vector<int> Components;
    int Ss, Se, Ah, Al;
};

// The DC scan of all three components, then count - 1 scans of one AC coefficient of one component
// each: at most 1 + 63 x 3 scans.
std::vector<TJpegScan> ScansOfOneCoefficient(int count);

// JPEG bytes of an RGB picture (libjpeg, the given quality 1..100): baseline, or progressive in the
// given scans.
std::vector<uint8_t> EncodeJpeg(const TDecodedPicture& picture, int quality = 90,
                                const std::vector<TJpegScan>& scans = {});

// 100 x 100: a miniature of a catalogue page (menu column, title bar, rows with coloured prices).
TDecodedPicture DrawPreview();
// 80 x 80: a light frame with a cross, for rows that have no picture.
TDecodedPicture DrawNoPicture();
