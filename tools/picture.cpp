#include "tools/picture.h"

#include <cstdio>
#include <cstdlib>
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

std::vector<TJpegScan> ScansOfOneCoefficient(int count) {
    std::vector<TJpegScan> scans{{{0, 1, 2}, 0, 0, 0, 0}};
    for (int c = 0; c < 3; ++c)
        for (int k = 1; k < 64 && static_cast<int>(scans.size()) < count; ++k) scans.push_back({{c}, k, k, 0, 0});
    return scans;
}

std::vector<uint8_t> EncodeJpeg(const TDecodedPicture& picture, int quality, const std::vector<TJpegScan>& scans) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    std::vector<jpeg_scan_info> script(scans.size());
    for (std::size_t i = 0; i < scans.size(); ++i) {
        const TJpegScan& from = scans[i];
        jpeg_scan_info& to = script[i];
        to.comps_in_scan = static_cast<int>(from.Components.size());
        for (std::size_t c = 0; c < from.Components.size() && c < MAX_COMPS_IN_SCAN; ++c)
            to.component_index[c] = from.Components[c];
        to.Ss = from.Ss;
        to.Se = from.Se;
        to.Ah = from.Ah;
        to.Al = from.Al;
    }
    if (!script.empty()) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 3;
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(picture.Rgb.data() + stride * cinfo.next_scanline);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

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
        Fill(p, 78 - i, i, 80 - i, i + 2, frame);
    }
    return p;
}
