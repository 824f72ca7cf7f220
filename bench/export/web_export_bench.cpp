// A whole web export of 10,000 rows on ten sheets with a 100-line item block (entry page, first
// page with promoted rows, sheet pages, menu), beside writing the same files' bytes as they are.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/export/shop_workload.h"
#include "export/tests/export_inputs.h"
#include "export/web_pages.h"
#include "platform/runtime/files.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"

namespace fs = std::filesystem;

namespace {

constexpr int Rows = 10000;
constexpr int SheetCount = 10;

struct TNoGauge : TProgressSink {
    void SetProgress(int) override {}
};

struct TWorkload : TExportInputs {
    fs::path Dir;
    TWebExportJob Job;
    TNoGauge Gauge;
    // Every file of one export, as written.
    std::vector<std::pair<std::string, std::string>> Files;
    int64_t Bytes = 0;

    TWorkload() {
        Dir = fs::temp_directory_path() / "kalvero-web-export-bench";
        // Files left by a run that ended early would otherwise be counted into Files and Bytes
        // below.
        fs::remove_all(Dir);
        fs::create_directories(Dir);
        SetUpShop(*this);
        // Filled from index 1 because MonitorRow gives promotion groups 1 to 5.
        for (int k = 1; k <= 5; ++k) Settings->PromotionNames[k] = "Akce " + std::to_string(k);
        for (int s = 1; s <= SheetCount; ++s) Sheets.push_back("List " + std::to_string(s));
        for (int i = 0; i < Rows; ++i) {
            // Integer division deals the rows out in equal runs of 1000: row 999 gives 1 + 9990 /
            // 10000 = 1, row 1000 gives 2, row 9999 gives 10. Sheets are numbered from 1, in the
            // order their names were added.
            const int sheet = 1 + i * SheetCount / Rows;
            // Every hundredth row is a separator, ten to a sheet. As 1000 is a multiple of 100,
            // each sheet opens with one, so its items have a group from the start.
            if (i % 100 == 0)
                Items.push_back(PriceRow(sheet, "Skupina " + std::to_string(i / 100), std::string(SeparatorType), "0", "0", "0"));
            else
                Items.push_back(MonitorRow(sheet, i));
        }
        // These are the lines UseShopItemBlock makes with dense set; a change there does not reach
        // this benchmark.
        for (int k = 0; k < 100; ++k) {
            if (k < 5) Design->ItemBlock[k] = ShopRowLines[k];
            else Design->ItemBlock[k] = "<TD CLASS=\"sloupec" + std::to_string(k) + "\">$P-$C</TD>";
        }
        Design->ItemBlock[99] = "</TR>";
        Design->EntryPage[0] = "<HTML><FRAMESET COLS=\"200,*\"><FRAME SRC=\"menu.html\"><FRAME SRC=\"$M\"></FRAMESET></HTML>";
        Design->PageHeadA[0] = "<TITLE>$N</TITLE><LINK REL=\"stylesheet\" HREF=\"styl.css\">";
        Design->PageBegin = "<H1>$N</H1><TABLE>";
        Design->SeparatorLine = "<TR><TH COLSPAN=\"5\"><A NAME=\"s$A\">$1</A></TH></TR>";
        Design->PageEnd = "</TABLE>";
        Design->PromotionItem[0] = "<P STYLE=\"color: $S\">$1 $2 $4</P>";
        Design->FirstPageBody[0] = "<H1>$H</H1>$F$V<DIV>$G</DIV>";
        Design->MenuBegin[0] = "<UL>";
        Design->MenuEntry = "<LI><A HREF=\"main$P.html\" TARGET=\"main\">$N</A></LI>";
        Design->MenuGroupBegin = "<LI>$N<UL>";
        Design->MenuSubEntry = "<LI><A HREF=\"main$P.html#s$A\" TARGET=\"main\">$1</A></LI>";
        Design->MenuLastSubEntry = "<LI class=\"last\"><A HREF=\"main$P.html#s$A\" TARGET=\"main\">$1</A></LI>";
        Design->MenuGroupEnd = "$G</UL></LI>";
        Design->MenuEnd[0] = "</UL>";
        Dialog.Promotions = true;
        Dialog.PromotionIndex = 0;
        Dialog.Title = "Ceník";
        Dialog.Text = "Vítejte";

        // A package of the design record alone: nothing to extract.
        const std::string package = (Dir / "design.dp2").string();
        {
            // The record is copied out as it stands, so the Design fields must be set before this
            // point. The inner block closes the stream, which puts the last bytes in the file
            // before the export runs.
            std::ofstream out(package, std::ios::binary);
            out.write(reinterpret_cast<const char*>(Design.get()), sizeof(TDesignRecord));
        }
        Job = WebJob((Dir / "index.htm").string(), package, true);

        Export();
        for (const auto& e : fs::directory_iterator(Dir)) {
            // The package lies in the same folder but is input to the export, not output.
            if (e.path().extension() == ".dp2") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            Bytes += static_cast<int64_t>(bytes.size());
            Files.emplace_back(e.path().string(), std::move(bytes));
        }
    }
    // The error_code form does not throw on a failed removal; an exception leaving a destructor
    // would end the program.
    ~TWorkload() {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }

    void Export() { WriteWebCatalogue(Job, State, RowList, Gauge); }
};

TWorkload& Workload() {
    // Built at the first call and shared by both benchmarks. They call this ahead of their timed
    // loops, so neither the set-up nor its export is measured.
    static TWorkload w;
    return w;
}

void BM_WebExport(benchmark::State& state) {
    TWorkload& w = Workload();
    for (auto _ : state) w.Export();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w.Bytes);
}

void BM_WriteSameFiles(benchmark::State& state) {
    TWorkload& w = Workload();
    for (auto _ : state) WriteSameFiles(w.Files);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * w.Bytes);
}

// Real time is reported, so waiting on the file system counts as well as processor time.
BENCHMARK(BM_WebExport)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
