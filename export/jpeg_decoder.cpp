#include "export/jpeg_decoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <jpeglib.h>
#include <jerror.h>

#include "platform/runtime/errors.h"

namespace {

// What one decode accepts (0: no bound), and the box a preview is scaled down into (none: full size).
struct TLimits {
    uint64_t MaxPixels = 0;            // of the picture decoded at full size
    uint64_t MaxCoefficientBytes = 0;  // held by a file in more than one scan
    uint64_t MaxWork = 0;              // blocks visited, as TScanMonitor counts them
    uint64_t WorkPerByte = 0;          // of a sequential file
    uint64_t ProgressiveWorkPerByte = 0;
    int MaxScans = 0;
    bool DcOnly = false;               // the file holds only the DC scans of a progressive one
    int BoxWidth = 0, BoxHeight = 0;
};

// libjpeg's default error handler ends the process; this one jumps back into Decode instead.
struct TErrorManager {
    // Must stay the first member: ErrorExit receives a pointer to this part and casts it back to
    // the whole struct.
    jpeg_error_mgr Pub;
    std::jmp_buf Jump;
};

// Called by libjpeg before each step of its input; counts the work of each scan as it begins.
struct TScanMonitor {
    jpeg_progress_mgr Pub;
    uint64_t MaxWork;
    uint64_t Work;
    int MaxScans;
    int CountedScan;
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

// Blocks of all components: those the output reads, and those a scan of them all visits.
uint64_t FrameBlocks(const jpeg_decompress_struct& cinfo) {
    uint64_t blocks = 0;
    for (int c = 0; c < cinfo.num_components; ++c)
        blocks += static_cast<uint64_t>(cinfo.comp_info[c].width_in_blocks) * cinfo.comp_info[c].height_in_blocks;
    return blocks;
}

// What the whole-image coefficient buffers of a multi-scan file take: every component in whole MCUs.
uint64_t CoefficientBytes(const jpeg_decompress_struct& cinfo) {
    uint64_t bytes = 0;
    for (int c = 0; c < cinfo.num_components; ++c) {
        const jpeg_component_info& comp = cinfo.comp_info[c];
        const uint64_t h = static_cast<uint64_t>(comp.h_samp_factor), v = static_cast<uint64_t>(comp.v_samp_factor);
        bytes += (comp.width_in_blocks + h - 1) / h * h * ((comp.height_in_blocks + v - 1) / v * v) * sizeof(JBLOCK);
    }
    return bytes;
}

void CountScans(j_common_ptr common) {
    auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
    auto* monitor = reinterpret_cast<TScanMonitor*>(cinfo->progress);
    if (cinfo->input_scan_number == monitor->CountedScan) return;
    monitor->CountedScan = cinfo->input_scan_number;
    monitor->Work += static_cast<uint64_t>(cinfo->MCUs_per_row) * cinfo->MCU_rows_in_scan * cinfo->blocks_in_MCU;
    if (monitor->Work > monitor->MaxWork || cinfo->input_scan_number > monitor->MaxScans) Fail(cinfo, JERR_EOI_EXPECTED);
}

// Adobe's CMYK holds the inks inverted: 255 is no ink. Either way, red is what cyan and black leave.
void CmykToRgb(const JSAMPLE* cmyk, uint8_t* rgb, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
        const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
        for (int i = 0; i < 3; ++i) {
            const unsigned left = inverted ? cmyk[i] : 255u - cmyk[i];
            rgb[i] = static_cast<uint8_t>((left * k + 127) / 255);
        }
    }
}

// The largest scale n/8 at which a picture fits the box; 1/8 when none does.
unsigned FittingEighths(uint64_t width, uint64_t height, const TLimits& limits) {
    unsigned n = 8;
    while (n > 1 && (width * n > static_cast<uint64_t>(limits.BoxWidth) * 8 ||
                     height * n > static_cast<uint64_t>(limits.BoxHeight) * 8))
        --n;
    return n;
}

// A file's markers, walked without decoding: its size, whether it is progressive, how many scans it
// has, and where the scans of AC coefficients lie (from their marker to the end of their data).
struct TScanSpan {
    std::size_t Begin, End;
};

struct TJpegLayout {
    bool Understood = false;  // every marker up to EOI, or to the end of the data
    bool Progressive = false;
    uint64_t Width = 0, Height = 0;
    std::vector<uint8_t> Components;  // of the frame: id, sampling factors, table; 3 bytes each
    int Scans = 0, DcScans = 0;        // DcScans: those a preview at 1/8 reads
    std::vector<TScanSpan> AcScans;    // and those it does not
};

// Whether the component of the frame with this id has fewer samples than another; an unknown one
// counts as subsampled, so that its scans are kept.
bool Subsampled(const TJpegLayout& layout, uint8_t id) {
    int maxH = 0, maxV = 0, h = 0, v = 0;
    for (std::size_t i = 0; i + 2 < layout.Components.size(); i += 3) {
        const int ch = layout.Components[i + 1] >> 4, cv = layout.Components[i + 1] & 0x0F;
        maxH = std::max(maxH, ch);
        maxV = std::max(maxV, cv);
        if (layout.Components[i] == id) h = ch, v = cv;
    }
    return h < maxH || v < maxV || h == 0;
}

bool IsFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Where the entropy-coded data from position ends: at the next marker that is not a restart.
std::size_t EndOfScanData(const uint8_t* data, std::size_t size, std::size_t position) {
    while (position < size) {
        const void* ff = std::memchr(data + position, 0xFF, size - position);
        if (ff == nullptr) return size;
        position = static_cast<std::size_t>(static_cast<const uint8_t*>(ff) - data);
        if (position + 1 >= size) return size;
        const uint8_t next = data[position + 1];
        if (next != 0x00 && (next < 0xD0 || next > 0xD7)) return position;
        position += 2;
    }
    return size;
}

// Stops after maxScans + 1 scans: that many are refused anyway.
TJpegLayout WalkMarkers(const uint8_t* data, std::size_t size, int maxScans) {
    TJpegLayout layout;
    if (size < 2 || data[0] != 0xFF || data[1] != 0xD8) return layout;
    std::size_t position = 2;
    for (;;) {
        if (position >= size) break;
        if (data[position] != 0xFF) return layout;
        const std::size_t begin = position;
        while (position < size && data[position] == 0xFF) ++position;
        if (position >= size) break;
        const uint8_t marker = data[position++];
        if (marker == 0xD9) break;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xD8 || marker == 0x00 || position + 2 > size) return layout;
        const std::size_t length = static_cast<std::size_t>(data[position]) << 8 | data[position + 1];
        if (length < 2 || length > size - position) return layout;
        const uint8_t* segment = data + position + 2;
        position += length;
        if (IsFrameMarker(marker)) {
            if (length < 8 || length < 8 + 3u * segment[5]) return layout;
            layout.Height = static_cast<uint64_t>(segment[1]) << 8 | segment[2];
            layout.Width = static_cast<uint64_t>(segment[3]) << 8 | segment[4];
            layout.Progressive = (marker & 0x03) == 0x02;
            layout.Components.assign(segment + 6, segment + 6 + 3 * segment[5]);
        } else if (marker == 0xDA) {
            if (length < 3 || length < 3 + 2u * segment[0] + 3) return layout;
            // At 1/8 a subsampled component is still read through some of its AC coefficients.
            bool dcOnly = segment[1 + 2 * segment[0]] == 0;
            for (int i = 0; i < segment[0] && !dcOnly; ++i)
                if (Subsampled(layout, segment[1 + 2 * i])) dcOnly = true;
            position = EndOfScanData(data, size, position);
            if (dcOnly) ++layout.DcScans;
            else layout.AcScans.push_back({begin, position});
            if (++layout.Scans > maxScans) return layout;
        }
    }
    layout.Understood = true;
    return layout;
}

// The file without the AC scans of its full-size components: a preview at 1/8 shows each of their
// blocks by its DC coefficient alone.
std::vector<uint8_t> WithoutAcScans(const uint8_t* data, std::size_t size, const TJpegLayout& layout) {
    std::vector<uint8_t> out;
    std::size_t from = 0;
    for (const TScanSpan& span : layout.AcScans) {
        out.insert(out.end(), data + from, data + span.Begin);
        from = span.End;
    }
    out.insert(out.end(), data + from, data + size);
    return out;
}

// Holds no object with a destructor between setjmp and longjmp. Returns 0, or libjpeg's code.
int Decode(const uint8_t* data, std::size_t size, const TLimits& limits, TDecodedPicture* out) {
    jpeg_decompress_struct cinfo;
    TErrorManager err;
    TScanMonitor monitor;
    monitor.Pub.progress_monitor = CountScans;
    monitor.MaxWork = limits.MaxWork;
    monitor.Work = 0;
    monitor.MaxScans = limits.MaxScans;
    monitor.CountedScan = 0;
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
    jpeg_mem_src(&cinfo, const_cast<unsigned char*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    const uint64_t pixels = static_cast<uint64_t>(cinfo.image_width) * cinfo.image_height;
    if (limits.MaxPixels > 0 && pixels > limits.MaxPixels) Fail(&cinfo, JERR_IMAGE_TOO_BIG);
    if (limits.MaxCoefficientBytes > 0 && jpeg_has_multiple_scans(&cinfo) &&
        CoefficientBytes(cinfo) > limits.MaxCoefficientBytes)
        Fail(&cinfo, JERR_IMAGE_TOO_BIG);
    if (limits.MaxWork > 0) {
        // The output reads every block and the bytes are all read; one scan at least visits every block.
        const uint64_t perByte = cinfo.progressive_mode ? limits.ProgressiveWorkPerByte : limits.WorkPerByte;
        monitor.Work = FrameBlocks(cinfo) + perByte * size;
        if (monitor.Work + FrameBlocks(cinfo) > limits.MaxWork) Fail(&cinfo, JERR_IMAGE_TOO_BIG);
        cinfo.progress = &monitor.Pub;
    }
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // Without AC data, smoothing would guess coefficients that the 1/8 scale does not read.
    if (limits.DcOnly) cinfo.do_block_smoothing = FALSE;
    if (limits.BoxWidth > 0) {
        cinfo.scale_num = FittingEighths(cinfo.image_width, cinfo.image_height, limits);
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
    JSAMPARRAY cmykRow = cmyk ? (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                            cinfo.output_width * 4, 1)
                              : nullptr;
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out->Rgb.data() + stride * cinfo.output_scanline;
        if (!cmyk) {
            jpeg_read_scanlines(&cinfo, &row, 1);
        } else if (jpeg_read_scanlines(&cinfo, cmykRow, 1) == 1) {
            CmykToRgb(cmykRow[0], row, cinfo.output_width, cinfo.saw_Adobe_marker);
        }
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
    TLimits limits;
    limits.MaxPixels = MaxDecodedPixels;
    return DecodeWithin(data, size, limits);
}

TDecodedPicture DecodeJpegPreview(const uint8_t* data, std::size_t size, int boxWidth, int boxHeight) {
    TLimits limits;
    limits.MaxCoefficientBytes = MaxPreviewCoefficientBytes;
    limits.MaxWork = MaxPreviewWork;
    limits.WorkPerByte = PreviewWorkPerByte;
    limits.ProgressiveWorkPerByte = PreviewProgressiveWorkPerByte;
    limits.MaxScans = MaxPreviewScans;
    limits.BoxWidth = boxWidth;
    limits.BoxHeight = boxHeight;
    const TJpegLayout layout = WalkMarkers(data, size, MaxPreviewScans);
    if (layout.Scans > MaxPreviewScans) throw EJPEG(JERR_EOI_EXPECTED);
    if (layout.Understood && layout.Progressive && layout.DcScans > 0 && !layout.AcScans.empty() &&
        FittingEighths(layout.Width, layout.Height, limits) == 1) {
        const std::vector<uint8_t> dc = WithoutAcScans(data, size, layout);
        limits.DcOnly = true;
        return DecodeWithin(dc.data(), dc.size(), limits);
    }
    return DecodeWithin(data, size, limits);
}
