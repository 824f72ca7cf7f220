// Load and save of workbooks of 1,000 to 100,000 rows, each beside a raw sequential read or write
// (with the same fsync) of the same number of bytes, so the ratio shows. The raw read goes into a
// buffer allocated once, the fastest a read of those bytes can be.
#include "workbook/workbook_file.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// mkdtemp writes the final name over the six X's, so this must be a writable array. Being global,
// it can also be used by the exit handler, which captures nothing.
char FolderName[] = "/tmp/kalvero-bench-XXXXXX";

// A folder of this run, removed at exit.
std::string Folder() {
    // The initializer of a static local runs once, so later calls reuse the folder and the removal
    // is registered a single time.
    static const bool made = [] {
        if (!::mkdtemp(FolderName)) std::abort();
        std::atexit([] { std::filesystem::remove_all(FolderName); });
        return true;
    }();
    (void)made;
    return std::string(FolderName) + "/";
}

std::string Numbered(const char* prefix, std::size_t n) {
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

WorkbookData Sample(std::size_t rows) {
    WorkbookData wb;
    wb.HeaderText = "bench";
    for (int s = 1; s <= 10; ++s) wb.SheetNames.push_back(Numbered("List ", s));
    wb.PriceItems.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        // Rows are dealt to the sheets in turn: row 0 goes to sheet 1, row 9 to sheet 10, row 10
        // to sheet 1 again.
        TPriceItem item = NewPriceItem(static_cast<int>(i % 10) + 1);
        item.Product = Numbered("Vyrobek ", i);
        item.Type = Numbered("T", i % 97);
        item.Description[0] = std::string(120, 'd');
        // Gives prices from "0,50" to "999,50", repeating after 1,000 rows.
        item.Price = Numbered("", i % 1000) + ",50";
        wb.PriceItems.push_back(item);
    }
    return wb;
}

// A saved workbook of that many rows, made once per size.
const std::string& SavedFile(std::size_t rows) {
    // The returned reference points into this vector, so adding a file of a new size may
    // invalidate references handed out earlier.
    static std::vector<std::pair<std::size_t, std::string>> files;
    for (const auto& f : files)
        if (f.first == rows) return f.second;
    std::string path = Folder() + Numbered("load", rows) + ".kvf";
    WriteWorkbookFile(path, Sample(rows));
    files.emplace_back(rows, path);
    return files.back().second;
}

// Counts the records of a file made from Sample: 1,000 rows give 1,011 records. It must agree with
// what WriteWorkbookFile writes, since BM_RawRead aborts if the file ends before this many bytes.
std::size_t FileBytes(std::size_t rows) { return (1 + 10 + rows) * WorkbookRecordSize; }

void BM_LoadWorkbook(benchmark::State& state) {
    // The file is made here, before the loop, so creating it is not timed.
    const std::string& path = SavedFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        // A new object in each round, so the time includes allocating the rows and freeing them.
        WorkbookData wb;
        ReadWorkbookFile(path, wb);
        benchmark::DoNotOptimize(wb.PriceItems.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes(state.range(0))));
}

void BM_RawRead(benchmark::State& state) {
    const std::string& path = SavedFile(static_cast<std::size_t>(state.range(0)));
    const std::size_t bytes = FileBytes(state.range(0));
    // Allocated and touched once, outside the timing, on huge pages where the system has them.
    constexpr std::size_t huge = std::size_t(1) << 21;
    // Rounded up to whole 2 MiB blocks, as aligned_alloc is to be given a multiple of the
    // alignment: 3,000,000 bytes become 4,194,304.
    const std::size_t capacity = (bytes + huge - 1) / huge * huge;
    // Memory from aligned_alloc has to go back through free, not delete, hence the deleter.
    std::unique_ptr<char, decltype(&std::free)> buffer(static_cast<char*>(std::aligned_alloc(huge, capacity)), &std::free);
    ::madvise(buffer.get(), capacity, MADV_HUGEPAGE);
    // Writing to the pages makes the system supply them now, after the huge-page advice; otherwise
    // the first timed read would pay for it.
    std::memset(buffer.get(), 0, capacity);
    for (auto _ : state) {
        int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t done = 0;
        // A read may return fewer bytes than asked for, so it is repeated from where the last one
        // stopped.
        while (done < bytes) {
            ssize_t r = ::read(fd, buffer.get() + done, bytes - done);
            // Zero means the file ended too early and a negative value an error; a failed open
            // also ends here, as reading from descriptor -1 fails.
            if (r <= 0) std::abort();
            done += static_cast<std::size_t>(r);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_SaveWorkbook(benchmark::State& state) {
    // Built once outside the loop, so only the writing is timed.
    const WorkbookData wb = Sample(static_cast<std::size_t>(state.range(0)));
    const std::string path = Folder() + "save.kvf";
    for (auto _ : state) WriteWorkbookFile(path, wb);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileBytes(state.range(0))));
}

void BM_RawWrite(benchmark::State& state) {
    const std::size_t bytes = FileBytes(state.range(0));
    const std::vector<char> buffer(bytes, 'x');
    const std::string path = Folder() + "raw.bin";
    for (auto _ : state) {
        // O_TRUNC empties the file, so each round writes its full length anew.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        // The whole buffer has to go in one write; a short count aborts like an error. The fsync
        // is inside the timing, so the round includes waiting for the disk.
        if (::write(fd, buffer.data(), bytes) != static_cast<ssize_t>(bytes) || ::fsync(fd) != 0) std::abort();
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

}  // namespace

BENCHMARK(BM_LoadWorkbook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Waiting for the disk uses hardly any processor time, so the two write benchmarks are measured by
// elapsed time.
BENCHMARK(BM_SaveWorkbook)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawWrite)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
