// One sheet of 100,000 rows with the shop's 100-line item block, exported by the web catalogue
// generator into a folder, beside writing the same files' bytes, prepared beforehand, the same way
// (each file created anew where the last one stood, one large write, no sync).
//
// With --peak (run alone, before any benchmark) the program sets up the workbook, exports it once
// and prints how much the export added to the process's peak memory: VmHWM after the export less
// VmRSS before it.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/export/shop_workload.h"
#include "export/tests/export_inputs.h"
#include "export/web_pages.h"
#include "platform/runtime/files.h"

namespace fs = std::filesystem;

namespace {

constexpr int Rows = 100000;

struct TNoGauge : TProgressSink {
    void SetProgress(int) override {}
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') return std::stol(line.substr(n + 1));
    return -1;
}

struct TLargeSheet : TExportInputs {
    fs::path Dir = fs::temp_directory_path() / "kalvero-large-sheet-bench";
    TWebExportJob Job;
    TNoGauge Gauge;

    TLargeSheet() {
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        Sheets = {"Monitory"};
        SetUpShop(*this);
        Items.reserve(Rows);
        for (int i = 0; i < Rows; ++i) {
            TPriceItem item = MonitorRow(1, i);
            item.Picture = "C:\\obrazky\\monitor" + std::to_string(i) + ".jpg";
            Items.push_back(item);
        }
        UseShopItemBlock(*Design, false);
        Design->EntryPage[0] = "<HTML><FRAMESET COLS=\"200,*\"><FRAME SRC=\"menu.html\"><FRAME SRC=\"$M\"></FRAMESET></HTML>";
        Design->PageHeadA[0] = "<TITLE>$N</TITLE><LINK REL=\"stylesheet\" HREF=\"styl.css\">";
        Design->PageBegin = "<H1>$N</H1><TABLE>";
        Design->PageEnd = "</TABLE>";
        Design->MenuBegin[0] = "<UL>";
        Design->MenuEntry = "<LI><A HREF=\"main$P.html\" TARGET=\"main\">$N</A></LI>";
        Design->MenuEnd[0] = "</UL>";
        // A package of the design record alone: nothing to extract.
        const std::string package = (Dir / "design.dp2").string();
        {
            std::ofstream out(package, std::ios::binary);
            out.write(reinterpret_cast<const char*>(Design.get()), sizeof(TDesignRecord));
        }
        Job = WebJob((Dir / "index.html").string(), package, false);
    }
    ~TLargeSheet() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    void Export() { WriteWebCatalogue(Job, State, RowList, Gauge); }

    // The sheet page as the generator built it before pages were streamed: the whole text in one
    // string, each line expanded onto its end.
    std::string PageBuiltWhole() {
        TExportState state;
        std::vector<int> rows;
        for (int i = 0; i < Rows; ++i) rows.push_back(i);
        TExpandContext context = ExpandContext();
        context.State = &state;
        context.RowList = rows;
        state.PageNumber = 1;
        std::string page = "<HTML><HEAD>";
        for (const ShortString& line : Design->PageHeadA) page.append(line.view());
        for (const ShortString& line : Design->PageHeadB) page.append(line.view());
        page += "</HEAD><BODY>";
        AppendExpanded(page, context, Design->PageBegin.view(), std::size_t(-1));
        for (state.ListIndex = 0; state.ListIndex < Rows; ++state.ListIndex) {
            for (const ShortString& line : Design->ItemBlock)
                if (line.Len) AppendExpanded(page, context, line.view(), std::size_t(-1));
            ++state.RunningCount;
        }
        AppendExpanded(page, context, Design->PageEnd.view(), std::size_t(-1));
        page += "</BODY></HTML>";
        return page;
    }
};

// True when the file holds exactly these bytes; read in pieces, so that no second copy is made.
bool FileHolds(const fs::path& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> piece(std::size_t{1} << 22);
    std::size_t at = 0;
    while (in) {
        in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        if (at + n > bytes.size() || std::memcmp(piece.data(), bytes.data() + at, n) != 0) return false;
        at += n;
    }
    return at == bytes.size();
}

struct TBenchWorkload : TLargeSheet {
    // Every file of one export, as written; the sheet page as it was built whole.
    std::vector<std::pair<std::string, std::string>> Files;
    int64_t Bytes = 0;

    TBenchWorkload() {
        Export();
        for (const auto& e : fs::directory_iterator(Dir)) {
            if (e.path().extension() == ".dp2") continue;
            std::string bytes;
            if (e.path().filename() == "main1.html") {
                bytes = PageBuiltWhole();
                if (!FileHolds(e.path(), bytes)) {
                    std::fprintf(stderr, "main1.html differs from the page built whole\n");
                    std::abort();
                }
            } else {
                std::ifstream in(e.path(), std::ios::binary);
                bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
            Bytes += static_cast<int64_t>(bytes.size());
            Files.emplace_back(e.path().string(), std::move(bytes));
        }
    }
};

TBenchWorkload& Workload() {
    static TBenchWorkload w;
    return w;
}

void BM_LargeSheetExport(benchmark::State& state) {
    TBenchWorkload& w = Workload();
    for (auto _ : state) w.Export();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w.Bytes);
}

void BM_LargeSheetWriteSameFiles(benchmark::State& state) {
    TBenchWorkload& w = Workload();
    for (auto _ : state) WriteSameFiles(w.Files);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w.Bytes);
}

BENCHMARK(BM_LargeSheetExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LargeSheetWriteSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

int PeakOfOneExport() {
    TLargeSheet sheet;
    const long before = StatusKb("VmRSS");
    sheet.Export();
    const long peak = StatusKb("VmHWM");
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::directory_iterator(sheet.Dir)) bytes += e.file_size();
    std::printf("rows %d, files %.1f MB, resident before %.1f MB, peak after %.1f MB, added by the export %.1f MB\n",
                Rows, static_cast<double>(bytes) / (1 << 20), before / 1024.0, peak / 1024.0,
                (peak - before) / 1024.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--peak") == 0) return PeakOfOneExport();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
