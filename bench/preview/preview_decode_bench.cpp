// The preview's decode of large and hostile pictures, each beside libjpeg's own decode of the same
// bytes at the same scale with no bound (the yardstick): what the bounds cost, and how soon a
// hostile picture is refused.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "export/jpeg_decoder.h"
#include "platform/runtime/errors.h"
#include "tools/picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A photo's worth of detail: smooth light with grain of the given strength.
TJpegSource Photo(int width, int height, int components, int grain) {
    // The closure copies its parameters, since it outlives this call. The seed comes from y alone,
    // so a row has the same bytes in whatever order rows are asked for; row must hold width *
    // components bytes.
    return {width, height, components, [=](int y, uint8_t* row) {
                uint32_t seed = static_cast<uint32_t>(y) * 2654435761u + 1;
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < components; ++c) {
                        seed = seed * 1664525u + 1013904223u;
                        // The top byte of the seed is folded into -grain..grain: with grain 12, a
                        // top byte of 200 gives 200 % 25 - 12 = -12. The light alone can pass 255
                        // when c is above 0, and grain can take v below 0, hence the clamp before
                        // the cast.
                        int v = (x * 255 / width + y * 255 / height + c * 60) / 2 + static_cast<int>(seed >> 24) % (2 * grain + 1) - grain;
                        row[x * components + c] = static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
                    }
            }};
}

// The DC scan and its first refinement, the refinement repeated to count scans in all; the frame
// claims 8192 x 8192 pixels, whose coefficients just fit the preview's memory.
Bytes RepeatedDcScans(int count) {
    TDecodedPicture small{16, 16, Bytes(16 * 16 * 3, 128)};
    Bytes jpeg = RepeatLastScan(EncodeJpeg(small, 90, ScansOfEveryBit(2)), 2, count);
    ClaimFrameSize(jpeg, 8192, 8192);
    return jpeg;
}

// A frame claiming width x height over the bytes of a 16 x 16 picture in count scans.
Bytes Hostile(int width, int height, int count) {
    TDecodedPicture small{16, 16, Bytes(16 * 16 * 3, 128)};
    Bytes jpeg = EncodeJpeg(small, 90, ScansOfEveryBit(count));
    ClaimFrameSize(jpeg, width, height);
    return jpeg;
}

// Each picture is encoded once and kept, so Preview and Yardstick decode the same bytes. The
// returned reference stays good because std::map does not move its elements when others are added.
// A name without a branch here yields empty bytes, so Names must match the chain exactly.
const Bytes& Picture(const std::string& name) {
    static std::map<std::string, Bytes> made;
    auto it = made.find(name);
    if (it != made.end()) return it->second;
    Bytes b;
    TJpegFormat progressive{92, true, true};
    if (name == "photo 6000x4000 progressive 4:4:4") b = EncodeJpeg(Photo(6000, 4000, 3, 12), progressive);
    else if (name == "photo 6000x4000 progressive 4:2:0 q95") b = EncodeJpeg(Photo(6000, 4000, 3, 12), {95, true});
    else if (name == "photo 6000x4000 progressive CMYK") b = EncodeJpeg(Photo(6000, 4000, 4, 12), progressive);
    else if (name == "noise 6000x4000 progressive q100 CMYK") b = EncodeJpeg(Photo(6000, 4000, 4, 127), {100, true, true});
    else if (name == "noise 4000x3000 baseline q100 4:4:4") b = EncodeJpeg(Photo(4000, 3000, 3, 127), {100, false, true});
    else if (name == "hostile 4096x4096 2112 scans") b = Hostile(4096, 4096, 2112);
    else if (name == "worst: noise 2600x2800 baseline q100 4:4:4") b = EncodeJpeg(Photo(2600, 2800, 3, 127), {100, false, true});
    else if (name == "worst: 18 DC scans of 8192x8192") b = RepeatedDcScans(18);
    else if (name == "refused: 19 DC scans of 8192x8192") b = RepeatedDcScans(19);
    else if (name == "worst: noise 799x799 progressive q100 4:4:4 64 scans") {
        TDecodedPicture p{799, 799, Bytes(799 * 799 * 3)};
        Photo(799, 799, 3, 127).Row(0, p.Rgb.data());
        // Rows are laid out without gaps, so row 1 starts at byte 2397. A fresh Photo for each row
        // gives the same picture as a single one, as no row depends on another.
        for (int y = 0; y < 799; ++y) Photo(799, 799, 3, 127).Row(y, p.Rgb.data() + y * 799 * 3);
        b = EncodeJpeg(p, 100, ScansOfEveryBit(64));
    }
    made[name] = b;
    return made[name];
}

// libjpeg alone: the same scale, no counting, no bound.
void Unbounded(const Bytes& jpeg, int box) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    // Set before jpeg_create_decompress, which may already report through it. On a fatal error the
    // standard handler ends the process; corrupt data that libjpeg can get past is only a warning.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, jpeg.data(), jpeg.size());
    jpeg_read_header(&cinfo, TRUE);
    // Takes the largest n/8 scale that fits the box, but stops at 1/8: with box 100, 6000 x 4000
    // comes out at 750 x 500, still larger than the box, and 799 x 799 at 100 x 100.
    unsigned n = 8;
    while (n > 1 && (cinfo.image_width * n > static_cast<unsigned>(box) * 8 || cinfo.image_height * n > static_cast<unsigned>(box) * 8)) --n;
    cinfo.scale_num = n;
    cinfo.scale_denom = 8;
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) cinfo.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&cinfo);
    // The output size and components are settled by jpeg_start_decompress, so the row is sized
    // only after it. For a progressive picture that call has also read all the scans.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW r = row.data();
        jpeg_read_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

void Preview(benchmark::State& state, const std::string& name) {
    const Bytes& jpeg = Picture(name);
    int refusal = 0;
    for (auto _ : state) {
        // Caught inside the loop, so a refused picture still runs its iterations and the time
        // shown is the time to refuse it. The counter stays 0 if nothing was thrown.
        try {
            benchmark::DoNotOptimize(DecodeJpegPreview(jpeg.data(), jpeg.size(), 100, 100));
        } catch (const EJPEG& e) {
            refusal = e.ErrorCode;
        }
    }
    state.counters["MB"] = static_cast<double>(jpeg.size()) / 1e6;
    state.counters["refused_with"] = refusal;
}

void Yardstick(benchmark::State& state, const std::string& name) {
    const Bytes& jpeg = Picture(name);
    for (auto _ : state) Unbounded(jpeg, 100);
    state.counters["MB"] = static_cast<double>(jpeg.size()) / 1e6;
}

const char* const Names[] = {"photo 6000x4000 progressive 4:4:4", "photo 6000x4000 progressive 4:2:0 q95", "photo 6000x4000 progressive CMYK",
                             "noise 6000x4000 progressive q100 CMYK", "noise 4000x3000 baseline q100 4:4:4",
                             "hostile 4096x4096 2112 scans", "worst: noise 2600x2800 baseline q100 4:4:4",
                             "worst: 18 DC scans of 8192x8192", "refused: 19 DC scans of 8192x8192",
                             "worst: noise 799x799 progressive q100 4:4:4 64 scans"};

// The lambda runs during static initialisation, so the benchmarks are registered before main looks
// for them.
[[maybe_unused]] const bool Registered = [] {
    for (const char* name : Names) {
        benchmark::RegisterBenchmark((std::string("Preview/") + name).c_str(), Preview, std::string(name))
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        // The first letter picks the run count: only the name starting with "hostile" gets 1, the
        // others 3. Any new name beginning with h would get 1 too.
        benchmark::RegisterBenchmark((std::string("LibjpegUnbounded/") + name).c_str(), Yardstick, std::string(name))
            ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(name[0] == 'h' ? 1 : 3);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
