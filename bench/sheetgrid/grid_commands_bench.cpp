// The grid's commands through the main window in real Qt widgets (offscreen), beside building the
// strings of the same cells.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_block.h"
#include "app/main_form.h"
#include "platform/qt/qt_backend.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/regional.h"
#include "workbook/workbook_file.h"

namespace {

// The Qt backend with the answers a user would give: Yes to every box, a file name to every file
// dialog, and a result for every modal window.
class BenchBackend : public QtBackend {
public:
    using QtBackend::QtBackend;
    TModalResult ModalAnswer = mrCancel;
    std::string FileAnswer;
    TModalResult ShowMessageBox(const TMessageBox&) override { return mrYes; }
    bool RunFileDialog(TFileDialogRequest& request) override {
        request.FileName = FileAnswer;
        return true;
    }
    void RunModalLoop(TForm& form, const std::function<bool()>& finished) override {
        form.SetModalResult(ModalAnswer);
        QtBackend::RunModalLoop(form, finished);
    }
};

BenchBackend* Backend = nullptr;
std::filesystem::path Folder;

TPriceItem Row(int sheet, int i) {
    TPriceItem it = NewPriceItem(sheet);
    it.Product = "Kabel " + std::to_string(i % 977) + "x" + std::to_string(i);
    it.Type = "T-" + std::to_string(i % 5000);
    it.Description[0] = "Popis polozky " + std::to_string(i) + std::string(70, 'x');
    it.Price = std::to_string((i * 7919) % 100000) + "," + std::to_string(i % 100);
    if (i % 4 == 0) it.Picture = "/home/obchod/obrazky/kabel" + std::to_string(i) + ".jpg";
    return it;
}

// A workbook whose first sheet has n rows and the second `second` rows; the first sheet shown.
void Fill(int n, int second) {
    PriceItems.clear();
    PriceItems.reserve(static_cast<size_t>(n + second) + 1024);  // room for the rows the commands add
    for (int i = 0; i < n; ++i) PriceItems.push_back(Row(1, i));
    for (int i = 0; i < second; ++i) PriceItems.push_back(Row(2, i));
    Form1->TabControl1->Tabs().Clear();
    Form1->TabControl1->Tabs().Add("Kabely");
    Form1->TabControl1->Tabs().Add("Zbytek");
    Form1->TabControl1->SetTabIndex(0);
    Form1->ShowSheet();
    QCoreApplication::processEvents();
}

// Selects row r of the grid as a click would (row commands act on the selected row).
void SelectRow(int r) {
    Form1->StringGrid1->SetRow(r);
    QCoreApplication::processEvents();
}

// After a command: the widgets' pending sync and paint.
void Settle() { QCoreApplication::processEvents(); }

int Rows(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

// The yardstick: the texts of the first sheet's cells built into a table of strings, in a
// workbook whose second sheet has `second` rows.
void BuildCellStrings(benchmark::State& state, int second) {
    Fill(Rows(state), second);
    std::vector<std::string> cells;
    for (auto _ : state) {
        // Into the strings of the run before, as the grid's cells keep theirs.
        cells.resize(8 * (static_cast<size_t>(Rows(state)) + 2));
        size_t at = 8;
        int r = 0;
        for (const TPriceItem& item : PriceItems) {
            if (item.Sheet != 1) continue;
            ++r;
            cells[at] = IntToStr(r);
            cells[at++] += "   ";
            cells[at++].assign(item.Product.view());
            cells[at++].assign(item.Type.view());
            std::string& description = cells[at++];
            description.clear();
            for (const ShortString& piece : item.Description) description += piece.view();
            cells[at++].assign(item.Price.view());
            cells[at++].assign(item.MarginGroup.view());
            cells[at++].assign(item.Picture.view());
            cells[at++].assign(item.PromotionGroup.view());
        }
        benchmark::DoNotOptimize(cells.data());
    }
}

void BM_BuildCellStrings(benchmark::State& state) { BuildCellStrings(state, 10); }
// Beside the tab switch, whose workbook has two sheets of n rows.
void BM_BuildCellStringsOfTwoSheets(benchmark::State& state) { BuildCellStrings(state, Rows(state)); }

void BM_ShowSheet(benchmark::State& state) {
    Fill(Rows(state), 10);
    for (auto _ : state) {
        Form1->ShowSheet();
        Settle();
    }
}

// From one sheet of n rows to another of n rows and back: two refills per iteration.
void BM_TabSwitchTwice(benchmark::State& state) {
    Fill(Rows(state), Rows(state));
    for (auto _ : state) {
        Form1->TabControl1->UserClickTab(1);
        Settle();
        Form1->TabControl1->UserClickTab(0);
        Settle();
    }
}

void RowCommand(benchmark::State& state, TMenuItem* TForm1::*item) {
    Fill(Rows(state), 10);
    SelectRow(Rows(state) / 2);
    for (auto _ : state) {
        (Form1->*item)->UserChoose();
        Settle();
    }
}

void BM_InsertRow(benchmark::State& state) { RowCommand(state, &TForm1::dek2); }
void BM_InsertSeparator(benchmark::State& state) { RowCommand(state, &TForm1::odlova1); }
void BM_DeleteRow(benchmark::State& state) { RowCommand(state, &TForm1::Smazat1); }

void BM_CopyAndPaste(benchmark::State& state) {
    Fill(Rows(state), 10);
    SelectRow(Rows(state) / 2);
    for (auto _ : state) {
        Form1->Koprovat1->UserChoose();
        Form1->Vloit1->UserChoose();
        Settle();
    }
}

// By "Produkt" and by "Cena" in turn, so that every sort moves the rows.
void BM_SortProductThenPrice(benchmark::State& state) {
    Fill(Rows(state), 10);
    for (auto _ : state) {
        Form1->Manufacturer1->UserChoose();
        Settle();
        Form1->Price1->UserChoose();
        Settle();
    }
}

// "Nový" shows the new empty sheet, "Smazat" deletes it and shows the second sheet, of n rows, again.
void BM_AddThenDeleteSheet(benchmark::State& state) {
    Fill(10, Rows(state));
    Form1->TabControl1->SetTabIndex(1);
    Form1->ShowSheet();
    for (auto _ : state) {
        Form1->Add1->UserChoose();
        Settle();
        Form1->TabControl1->SetTabIndex(2);
        Form1->Delete1->UserChoose();
        Settle();
    }
}

void BM_BulkChange(benchmark::State& state) {
    Fill(Rows(state), 10);
    Backend->ModalAnswer = mrOk;
    for (auto _ : state) {
        Form1->Cesta1->UserChoose();
        Settle();
    }
    Backend->ModalAnswer = mrCancel;
}

void BM_TextExport(benchmark::State& state) {
    Fill(Rows(state), 10);
    Backend->FileAnswer = (Folder / "cenik.txt").string();
    for (auto _ : state) {
        Form1->Componentlist1->UserChoose();
        Settle();
    }
}

// The web export's dialog cancelled: the refill before it and the headers after it.
void BM_WebExportCancelled(benchmark::State& state) {
    Fill(Rows(state), 10);
    Backend->ModalAnswer = mrCancel;
    for (auto _ : state) {
        Form1->HTML1->UserChoose();
        Settle();
    }
}

// Ctrl+End, then Ctrl+Home.
void BM_JumpToEndAndBack(benchmark::State& state) {
    Fill(Rows(state), 10);
    for (auto _ : state) {
        Form1->StringGrid1->UserKeyDown(VK_END, ssCtrl);
        Settle();
        Form1->StringGrid1->UserKeyDown(VK_HOME, ssCtrl);
        Settle();
    }
}

// One paint of the visible cells, the part of every command that does not grow with the rows.
void BM_RepaintGrid(benchmark::State& state) {
    Fill(Rows(state), 10);
    QWidget* grid = Backend->WidgetOf(*Form1->StringGrid1);
    for (auto _ : state) grid->repaint();
}

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(100000)->ArgName("rows")->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_BuildCellStrings)->Apply(Sizes);
BENCHMARK(BM_BuildCellStringsOfTwoSheets)->Apply(Sizes);
BENCHMARK(BM_ShowSheet)->Apply(Sizes);
BENCHMARK(BM_TabSwitchTwice)->Apply(Sizes);
BENCHMARK(BM_InsertRow)->Apply(Sizes);
BENCHMARK(BM_InsertSeparator)->Apply(Sizes);
BENCHMARK(BM_DeleteRow)->Apply(Sizes);
BENCHMARK(BM_CopyAndPaste)->Apply(Sizes);
BENCHMARK(BM_SortProductThenPrice)->Apply(Sizes);
BENCHMARK(BM_AddThenDeleteSheet)->Apply(Sizes);
BENCHMARK(BM_BulkChange)->Apply(Sizes);
BENCHMARK(BM_TextExport)->Apply(Sizes);
BENCHMARK(BM_WebExportCancelled)->Apply(Sizes);
BENCHMARK(BM_JumpToEndAndBack)->Apply(Sizes);
BENCHMARK(BM_RepaintGrid)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Folder = std::filesystem::temp_directory_path() / ("kalvero-gridbench-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    ProgramFolderOverride = Folder.string() + "/";
    int qargc = 1;
    char name[] = "bench_sheetgrid_commands";
    char* qargv[] = {name, nullptr};
    Backend = new BenchBackend(qargc, qargv);
    FormatSettings().DecimalSeparator = ',';
    CreateWindows();
    Form1->Show();
    QCoreApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    while (!Application->Components().empty()) delete Application->Components().back();
    delete Backend;
    std::filesystem::remove_all(Folder);
    return 0;
}
