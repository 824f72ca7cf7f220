/*
 * Draws small RGB pictures in memory, compresses them with libjpeg and patches the bytes of
 * finished JPEG files. Both encoders go through one helper that pulls rows in order from a
 * callback, so a source can compute its pixels instead of holding a whole image. The scan lists
 * become the progressive script of the first encoder. The two byte-patching functions work on
 * encoded data and decode nothing.
 */
#include "tools/picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace {

struct TRgb {
    uint8_t R, G, B;
};

TDecodedPicture Blank(int width, int height, TRgb colour) {
    TDecodedPicture p;
    p.Width = width;
    p.Height = height;
    p.Rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < p.Rgb.size(); i += 3) {
        p.Rgb[i] = colour.R;
        p.Rgb[i + 1] = colour.G;
        p.Rgb[i + 2] = colour.B;
    }
    return p;
}

// Right and bottom are exclusive and clipped to the picture; left and top are not clipped, so they
// must not be negative. In a picture 100 wide, pixel (2, 1) starts at byte (100 + 2) * 3 = 306.
void Fill(TDecodedPicture& p, int left, int top, int right, int bottom, TRgb colour) {
    for (int y = top; y < bottom && y < p.Height; ++y)
        for (int x = left; x < right && x < p.Width; ++x) {
            uint8_t* px = &p.Rgb[(static_cast<std::size_t>(y) * p.Width + x) * 3];
            px[0] = colour.R;
            px[1] = colour.G;
            px[2] = colour.B;
        }
}

}  // namespace

// Progressive JPEG sends DC before AC and allows one component in an AC scan, hence the shared
// first scan and then single ones. A count of 65 gives DC, the 63 AC scans of component 0 and the
// first of component 1. The list ends at 1 + 3 * 63 = 190 scans, and a count below 1 still yields
// the DC scan.
std::vector<TJpegScan> ScansOfOneCoefficient(int count) {
    std::vector<TJpegScan> scans{{{0, 1, 2}, 0, 0, 0, 0}};
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64 && static_cast<int>(scans.size()) < count; ++k) scans.push_back({{c}, k, k, 0, 0});
    return scans;
}

// Sends each coefficient one bit at a time: the first pass has Ah 0 and Al 10, and the refinements
// run (10, 9), (9, 8) down to (1, 0), since Ah must repeat the Al before it. That is 11 scans per
// band, at most 11 * 190 = 2090. A smaller count cuts the list short, leaving low bits or whole
// bands unsent.
std::vector<TJpegScan> ScansOfEveryBit(int count) {
    constexpr int TopBit = 10;  // libjpeg's highest point transform for 8-bit samples
    std::vector<TJpegScan> scans;
    auto add = [&](std::vector<int> components, int ss, int se) {
        for (int al = TopBit; al >= 0 && static_cast<int>(scans.size()) < count; --al)
            scans.push_back({components, ss, se, al == TopBit ? 0 : al + 1, al});
    };
    add({0, 1, 2}, 0, 0);
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64; ++k) add({c}, k, k);
    return scans;
}

namespace {

// Runs libjpeg's encoder over the rows of source in colour space in; configure sets what differs
// from libjpeg's defaults.
std::vector<uint8_t> Compress(const TJpegSource& source, J_COLOR_SPACE in,
                              const std::function<void(jpeg_compress_struct&)>& configure) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // Set before the create call, which can already report errors. The standard handler ends the
    // process on a fatal error, so no exception reaches the caller.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null makes libjpeg allocate and grow the buffer itself; the pointer and size
    // are final after jpeg_finish_compress, and the memory is ours to free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(source.Width);
    cinfo.image_height = static_cast<JDIMENSION>(source.Height);
    cinfo.input_components = source.Components;
    cinfo.in_color_space = in;
    // Needs in_color_space already set, and must precede configure, whose choices it would
    // otherwise overwrite.
    jpeg_set_defaults(&cinfo);
    configure(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(static_cast<std::size_t>(source.Width) * source.Components);
    while (cinfo.next_scanline < cinfo.image_height) {
        source.Row(static_cast<int>(cinfo.next_scanline), row.data());
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&cinfo, &rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeJpeg(const TDecodedPicture& picture, int quality, const std::vector<TJpegScan>& scans) {
    std::vector<jpeg_scan_info> script(scans.size());
    for (std::size_t i = 0; i < scans.size(); ++i) {
        const TJpegScan& from = scans[i];
        jpeg_scan_info& to = script[i];
        to.comps_in_scan = static_cast<int>(from.Components.size());
        // The target array has MAX_COMPS_IN_SCAN places, while comps_in_scan keeps the real count,
        // so libjpeg itself rejects a longer list.
        for (std::size_t c = 0; c < from.Components.size() && c < MAX_COMPS_IN_SCAN; ++c)
            to.component_index[c] = from.Components[c];
        to.Ss = from.Ss;
        to.Se = from.Se;
        to.Ah = from.Ah;
        to.Al = from.Al;
    }
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 3;
    TJpegSource source{picture.Width, picture.Height, 3, [&](int y, uint8_t* row) {
                           std::memcpy(row, picture.Rgb.data() + stride * static_cast<std::size_t>(y), stride);
                       }};
    return Compress(source, JCS_RGB, [&](jpeg_compress_struct& cinfo) {
        jpeg_set_quality(&cinfo, quality, TRUE);
        if (!script.empty()) {
            // libjpeg keeps this pointer, so script has to outlive the Compress call. With an
            // empty script the default sequential encoding stays.
            cinfo.scan_info = script.data();
            cinfo.num_scans = static_cast<int>(script.size());
        }
    });
}

std::vector<uint8_t> EncodeJpeg(const TJpegSource& source, const TJpegFormat& format) {
    const J_COLOR_SPACE in = source.Components == 1 ? JCS_GRAYSCALE : source.Components == 4 ? JCS_CMYK : JCS_RGB;
    return Compress(source, in, [&](jpeg_compress_struct& cinfo) {
        if (source.Components == 4) {
            jpeg_set_colorspace(&cinfo, format.Ycck ? JCS_YCCK : JCS_CMYK);
            // Comes after jpeg_set_colorspace, which switches the Adobe marker on for both CMYK
            // and YCCK.
            cinfo.write_Adobe_marker = format.AdobeMarker ? TRUE : FALSE;
        }
        // For colour sources of three components the default is 2x2 luma against 1x1 chroma;
        // lowering luma to 1x1 leaves chroma at full resolution.
        if (format.FullChroma) cinfo.comp_info[0].h_samp_factor = cinfo.comp_info[0].v_samp_factor = 1;
        jpeg_set_quality(&cinfo, format.Quality, TRUE);
        // Chooses its script by the colour space and component count, so it follows the colour
        // space change.
        if (format.Progressive) jpeg_simple_progression(&cinfo);
    });
}

// The length of left sets the component count, and right must be at least as long. Both are
// captured by value, so the source may outlive the arguments. An odd width gives the extra column
// to the right: of 5 columns, 2 are left and 3 right.
TJpegSource HalvesSource(int width, int height, std::vector<uint8_t> left, std::vector<uint8_t> right) {
    const int components = static_cast<int>(left.size());
    return {width, height, components, [width, left, right](int, uint8_t* row) {
                for (int x = 0; x < width; ++x)
                    std::memcpy(row + static_cast<std::size_t>(x) * left.size(), (x < width / 2 ? left : right).data(), left.size());
            }};
}

TJpegSource SolidSource(int width, int height, std::vector<uint8_t> pixel) {
    return HalvesSource(width, height, pixel, pixel);
}

// After the two marker bytes come two of length and one of precision, so height sits at +5 and
// width at +7, high byte first: 300 is stored as 01 2C. The first frame header found is changed;
// without one the data stays as it was.
void ClaimFrameSize(std::vector<uint8_t>& jpeg, int width, int height) {
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC1 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<uint8_t>(height);
            jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<uint8_t>(width);
            return;
        }
}

// The input must end with EOI and already hold the given number of scans; count is the wanted
// total, so 10 and 13 append three copies. Tables standing before the scan marker are not copied,
// and the repeats use those still in force.
std::vector<uint8_t> RepeatLastScan(std::vector<uint8_t> jpeg, int scans, int count) {
    std::size_t last = jpeg.size() - 2;  // the last scan runs from its marker to EOI
    while (last > 0 && !(jpeg[last] == 0xFF && jpeg[last + 1] == 0xDA)) --last;
    const std::vector<uint8_t> scan(jpeg.begin() + static_cast<std::ptrdiff_t>(last), jpeg.end() - 2);
    jpeg.resize(jpeg.size() - 2);
    for (int i = scans; i < count; ++i) jpeg.insert(jpeg.end(), scan.begin(), scan.end());
    jpeg.push_back(0xFF);
    jpeg.push_back(0xD9);
    return jpeg;
}

// Later fills cover earlier ones, so the menu strip comes before its bars. The six rows start at
// 22, 34 and so on to 82, and rows 1 and 4 get the action colour.
TDecodedPicture DrawPreview() {
    const TRgb paper{255, 255, 255}, menu{32, 72, 136}, title{220, 230, 245}, text{150, 150, 150},
        price{192, 0, 0}, action{0, 128, 0}, line{200, 200, 200};
    TDecodedPicture p = Blank(100, 100, paper);
    Fill(p, 0, 0, 26, 100, menu);
    for (int y = 14; y < 80; y += 9) Fill(p, 4, y, 22, y + 3, title);
    Fill(p, 30, 4, 96, 14, title);
    Fill(p, 32, 7, 70, 11, menu);
    for (int row = 0; row < 6; ++row) {
        int y = 22 + row * 12;
        Fill(p, 30, y, 40, y + 9, line);
        Fill(p, 43, y + 1, 78, y + 3, text);
        Fill(p, 43, y + 5, 68, y + 7, text);
        Fill(p, 82, y + 2, 96, y + 6, row % 3 == 1 ? action : price);
    }
    return p;
}

TDecodedPicture DrawNoPicture() {
    const TRgb paper{240, 240, 240}, frame{170, 170, 170};
    TDecodedPicture p = Blank(80, 80, paper);
    Fill(p, 0, 0, 80, 2, frame);
    Fill(p, 0, 78, 80, 80, frame);
    Fill(p, 0, 0, 2, 80, frame);
    Fill(p, 78, 0, 80, 80, frame);
    for (int i = 10; i < 70; ++i) {
        Fill(p, i, i, i + 2, i + 2, frame);
        // Mirrors the first diagonal about the centre: at i = 10 the blocks cover columns 10-11
        // and 68-69.
        Fill(p, 78 - i, i, 80 - i, i + 2, frame);
    }
    return p;
}
