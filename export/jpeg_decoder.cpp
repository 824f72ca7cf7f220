#include "export/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/runtime/errors.h"

namespace {

// What one decode accepts, and the box a preview is scaled down into (none: full size).
struct TLimits {
    uint64_t MaxPixels;
    uint64_t MaxMultiScanPixels;  // of a file in more than one scan
    int MaxScans;                 // 0: any number
    int BoxWidth = 0, BoxHeight = 0;
};

// libjpeg's default error handler ends the process; this one jumps back into Decode instead.
struct TErrorManager {
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
};

// Called by libjpeg while it reads the scans of a multi-scan file.
struct TScanMonitor {
    jpeg_progress_mgr Pub;
    int MaxScans;
};

void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
    std::longjmp(err->Jump, 1);
}

void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}

void Fail(j_decompress_ptr cinfo, int code) {
    cinfo->err->msg_code = code;
    cinfo->err->error_exit(reinterpret_cast<j_common_ptr>(cinfo));
}

void CountScans(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* monitor = reinterpret_cast<TScanMonitor*>(cinfo->progress);
    if (cinfo->input_scan_number > monitor->MaxScans) Fail(cinfo, JERR_EOI_EXPECTED);
}

// The largest scale n/8 at which the picture fits the box; 1/8 when none does.
unsigned FittingEighths(const jpeg_decompress_struct& cinfo, const TLimits& limits) {
    unsigned n = 8;
    while (n > 1 && (static_cast<uint64_t>(cinfo.image_width) * n > static_cast<uint64_t>(limits.BoxWidth) * 8 ||
                     static_cast<uint64_t>(cinfo.image_height) * n > static_cast<uint64_t>(limits.BoxHeight) * 8))
        --n;
    return n;
}

// Holds no object with a destructor between setjmp and longjmp. Returns 0, or libjpeg's code.
int Decode(const uint8_t* data, std::size_t size, const TLimits& limits, TDecodedPicture* out) {
    jpeg_decompress_struct cinfo;
    TErrorManager err;
    TScanMonitor monitor;
    monitor.Pub.progress_monitor = CountScans;
    monitor.MaxScans = limits.MaxScans;
    cinfo.err = jpeg_std_error(&err.Pub);
    err.Pub.error_exit = ErrorExit;
    err.Pub.emit_message = EmitMessage;
    err.Pub.output_message = OutputMessage;
    if (setjmp(err.Jump)) {
        int code = err.Pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code == 0 ? JERR_BAD_STRUCT_SIZE : code;
    }
    jpeg_create_decompress(&cinfo);
    if (limits.MaxScans > 0) cinfo.progress = &monitor.Pub;
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const uint64_t pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
    if (pixels > (jpeg_has_multiple_scans(&cinfo) ? limits.MaxMultiScanPixels : limits.MaxPixels))
        Fail(&cinfo, JERR_IMAGE_TOO_BIG);
    cinfo.out_color_space = JCS_RGB;
    if (limits.BoxWidth > 0) {
        cinfo.scale_num = FittingEighths(cinfo, limits);
        cinfo.scale_denom = 8;
    }
    jpeg_start_decompress(&cinfo);
    const std::size_t stride = static_cast<std::size_t>(cinfo.output_width) * 3;
    bool allocated = true;
    try {
        out->Rgb.assign(stride * cinfo.output_height, 0);
    } catch (const std::bad_alloc&) {
        allocated = false;
    }
    if (!allocated) Fail(&cinfo, JERR_OUT_OF_MEMORY);
    out->Width = static_cast<int>(cinfo.output_width);
    out->Height = static_cast<int>(cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->Rgb.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

}  // namespace

namespace {

TDecodedPicture DecodeWithin(const uint8_t* data, std::size_t size, const TLimits& limits) {
    TDecodedPicture picture;
    int code = Decode(data, size, limits, &picture);
    if (code != 0) throw EJPEG(code);
    return picture;
}

}  // namespace

TDecodedPicture DecodeJpegImage(const uint8_t* data, std::size_t size) {
    return DecodeWithin(data, size, {MaxDecodedPixels, MaxDecodedPixels, 0});
}

TDecodedPicture DecodeJpegPreview(const uint8_t* data, std::size_t size, int boxWidth, int boxHeight) {
    return DecodeWithin(data, size, {MaxDecodedPixels, MaxPreviewMultiScanPixels, MaxPreviewScans, boxWidth, boxHeight});
}
