// Pictures drawn by the build: the design's preview and its stand-in for rows without a picture.
#pragma once

#include <cstdint>
#include <functional>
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

// Every scan a progressive JPEG may hold, in an order of which any first count scans are a valid
// script: the DC scans of all three components (first, then each refinement bit), then per
// component and coefficient its first scan and each refinement bit; at most 11 x (1 + 3 x 63) scans.
std::vector<TJpegScan> ScansOfEveryBit(int count);

// A picture made row by row: Components samples per pixel (1 grey, 3 RGB, 4 CMYK), Row fills row y.
struct TJpegSource {
    int Width = 0, Height = 0;
    int Components = 3;
    std::function<void(int y, uint8_t* row)> Row;
};

// How it is stored. Progressive: libjpeg's standard progression, as jpegtran -progressive and
// ImageMagick write it. Four components are stored as CMYK, or as YCCK; with AdobeMarker the
// samples are taken as Adobe's inverted ones and the marker says so.
struct TJpegFormat {
    int Quality = 90;
    bool Progressive = false;
    bool FullChroma = false;  // 4:4:4 in place of libjpeg's 4:2:0
    bool Ycck = false;
    bool AdobeMarker = true;
};

std::vector<uint8_t> EncodeJpeg(const TJpegSource& source, const TJpegFormat& format);

// Patches the first frame header of jpeg to claim width x height pixels; the data stays as it was.
void ClaimFrameSize(std::vector<uint8_t>& jpeg, int width, int height);

// jpeg with its last scan repeated until it has count scans, as no honest encoder writes it.
std::vector<uint8_t> RepeatLastScan(std::vector<uint8_t> jpeg, int scans, int count);

// A picture of one colour: components samples per pixel, all as given.
TJpegSource SolidSource(int width, int height, std::vector<uint8_t> pixel);
// Its left half one colour, its right half another.
TJpegSource HalvesSource(int width, int height, std::vector<uint8_t> left, std::vector<uint8_t> right);

// 100 x 100: a miniature of a catalogue page (menu column, title bar, rows with coloured prices).
TDecodedPicture DrawPreview();
// 80 x 80: a light frame with a cross, for rows that have no picture.
TDecodedPicture DrawNoPicture();
