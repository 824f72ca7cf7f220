// A sheet page of 10,000 rows with a 100-line item block: made by the web catalogue generator, and
// expanded and written here, beside writing the same bytes as they are.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "export/expand.h"
#include "bench/export/shop_workload.h"
#include "export/tests/export_inputs.h"
#include "export/web_pages.h"
#include "platform/runtime/files.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"

namespace {

constexpr int Rows = 10000;

struct TWorkload : TExportInputs {
    TExpandContext Context;
    std::string Path = (std::filesystem::temp_directory_path() / "kalvero-expand-bench.html").string();

    TWorkload() {
        Sheets = {"Monitory"};
        SetUpShop(*this);
        for (int i = 0; i < Rows; ++i) {
            TPriceItem item = MonitorRow(1, i);
            item.Picture = "C:\\obrazky\\monitor" + std::to_string(i) + ".jpg";
            Items.push_back(item);
            // The row list is the identity: list position i shows item i.
            RowList.push_back(i);
        }
        UseBlock(false);
        Context = ExpandContext();
        State.PageNumber = 1;
    }

    // The rows of the page, as the generator appends them to PageBuffer.
    void BuildPage() {
        std::string& page = State.PageBuffer;
        // clear() keeps the capacity, so passes after the first append into memory already
        // allocated. With the counters reset as well, each pass starts from the same state.
        page.clear();
        State.RunningCount = 0;
        // The loop counts in State itself and not in a local variable, since AppendExpanded is
        // given no row number.
        for (State.ListIndex = 0; State.ListIndex < Rows; ++State.ListIndex) {
            for (const ShortString& line : Design->ItemBlock) AppendExpanded(page, Context, std::string_view(line.Chars, line.Len));
            ++State.RunningCount;
        }
    }

    void UseBlock(bool dense) { UseShopItemBlock(*Design, dense); }

    // A package of the design record alone, so that the generator has nothing to extract.
    std::string PackagePath() const {
        std::string path = (std::filesystem::temp_directory_path() / "kalvero-expand-bench.dp2").string();
        TBinaryFile file;
        file.Create(path);
        // The record's raw bytes are the whole package, so it holds the item block as it stands at
        // this moment. UseBlock has to come before this call.
        file.Write(Design.get(), sizeof(TDesignRecord));
        file.Close();
        return path;
    }

    // Made anew as the generator makes its pages, so that neither pays for emptying a file.
    void WritePage(const std::string& page) const {
        TBinaryFile file;
        file.CreateReplacing(Path);
        file.Write(page.data(), page.size());
        file.Close();
    }
};

// Built on the first call, which the benchmarks make before their timed loops, so the set-up is
// not measured.
TWorkload& Workload() {
    static TWorkload w;
    return w;
}

void BM_ExpandAndWritePage(benchmark::State& state) {
    TWorkload& w = Workload();
    w.UseBlock(state.range(0) != 0);
    for (auto _ : state) {
        w.BuildPage();
        w.WritePage(w.State.PageBuffer);
    }
    // The buffer still holds the last page, and its size stands for that of each iteration.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.State.PageBuffer.size()));
}

struct TNoGauge : TProgressSink {
    void SetProgress(int) override {}
};

void BM_WebCatalogueGenerator(benchmark::State& state) {
    TWorkload& w = Workload();
    w.UseBlock(state.range(0) != 0);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "kalvero-expand-bench";
    std::filesystem::create_directories(folder);
    // PackagePath runs here, after UseBlock, so the generator reads the block chosen by the
    // argument.
    const TWebExportJob job = w.WebJob((folder / "index.html").string(), w.PackagePath(), false);
    TExportState exportState;
    std::vector<int> rowList;
    TNoGauge gauge;
    for (auto _ : state) WriteWebCatalogue(job, exportState, rowList, gauge);
    std::uintmax_t bytes = 0;
    // Adds up what the last export left in the folder. The package lies outside it, in the
    // temporary directory, so it is not counted as output and needs its own removal below.
    for (const auto& e : std::filesystem::directory_iterator(folder)) bytes += e.file_size();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    std::filesystem::remove_all(folder);
    std::filesystem::remove(job.DesignPath);
}

void BM_ExpandPageOnly(benchmark::State& state) {
    TWorkload& w = Workload();
    w.UseBlock(state.range(0) != 0);
    for (auto _ : state) {
        w.BuildPage();
        // Makes the page count as used, so the compiler cannot drop the work that built it.
        benchmark::DoNotOptimize(w.State.PageBuffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(w.State.PageBuffer.size()));
}

void BM_WriteSameBytesRaw(benchmark::State& state) {
    TWorkload& w = Workload();
    w.UseBlock(state.range(0) != 0);
    w.BuildPage();
    // Expanded and copied before the loop, so only the file writing is timed.
    const std::string page = w.State.PageBuffer;
    for (auto _ : state) w.WritePage(page);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

// Argument 0 measures the shop's block and 1 the dense one. Wall-clock time is used because
// waiting for the disk does not show up in CPU time.
BENCHMARK(BM_WebCatalogueGenerator)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandAndWritePage)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExpandPageOnly)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSameBytesRaw)->ArgName("dense")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
