// Pictures drawn by the build: the design's preview and its stand-in for rows without a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "export/jpeg_decoder.h"

// JPEG bytes of an RGB picture (libjpeg, baseline, the given quality 1..100).
std::vector<uint8_t> EncodeJpeg(const TDecodedPicture& picture, int quality = 90);

// 100 x 100: a miniature of a catalogue page (menu column, title bar, rows with coloured prices).
TDecodedPicture DrawPreview();
// 80 x 80: a light frame with a cross, for rows that have no picture.
TDecodedPicture DrawNoPicture();
