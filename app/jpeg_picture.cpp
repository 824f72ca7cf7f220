/*
 * Turns JPEG bytes into RGB rows with libjpeg and its errors into C++ exceptions. DecodeJpegFile
 * reads the whole file for DecodeJpeg, which calls Decode and throws EJPEG on a nonzero code.
 * Inside Decode an error travels by longjmp; the throw comes after it has returned, so no
 * exception crosses libjpeg's C frames.
 */
#include "app/jpeg_picture.h"

#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>

#include <jpeglib.h>

#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

namespace {

// Base must stay the first member: OnError casts libjpeg's pointer to it back to the whole struct.
struct ErrorManager {
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
};

// libjpeg requires that error_exit does not return.
void OnError(j_common_ptr cinfo) {
    auto* mgr = reinterpret_cast<ErrorManager*>(cinfo->err);
    std::longjmp(mgr->Jump, 1);
}

void OnMessage(j_common_ptr, int) {}  // warnings are not shown

// Kept apart from DecodeJpeg so that no object with a destructor lives across setjmp.
int Decode(const std::uint8_t* data, std::size_t size, TJpegPixels& out) {
    jpeg_decompress_struct cinfo{};
    ErrorManager err;
    cinfo.err = jpeg_std_error(&err.Base);
    err.Base.error_exit = OnError;
    err.Base.emit_message = OnMessage;
    if (setjmp(err.Jump)) {
        int code = err.Base.msg_code;
        jpeg_destroy_decompress(&cinfo);
        // DecodeJpeg takes 0 as success, so a failure never returns it.
        return code == 0 ? 1 : code;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // Must stand between reading the header, which sets the default, and the start of
    // decompression.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    out.Width = static_cast<int>(cinfo.output_width);
    out.Height = static_cast<int>(cinfo.output_height);
    out.Rgb.assign(static_cast<std::size_t>(out.Width) * out.Height * 3, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        // At width 359, row 2 starts at byte 2 * 359 * 3 = 2154.
        JSAMPROW row = out.Rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out.Width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}  // namespace

TJpegPixels DecodeJpeg(const std::uint8_t* data, std::size_t size) {
    TJpegPixels out;
    if (int code = Decode(data, size, out)) throw EJPEG(code);
    return out;
}

TJpegPixels DecodeJpegFile(const std::string& path) {
    std::ifstream in(OsPath(path), std::ios::binary);
    if (!in) RaiseInOutError(ioerr::FileNotFound);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeJpeg(bytes.data(), bytes.size());
}
