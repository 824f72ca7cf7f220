// The sort commands against their yardstick: a stable sort of an index array over keys copied out
// first, then the records gathered in that order into an array made once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <numeric>
#include <random>
#include <vector>

#include "platform/runtime/convert.h"
#include "platform/runtime/regional.h"
#include "sheetgrid/sort.h"

namespace {

// Keeps a single table, that of the last size asked for, and fills it again when the size changes.
// The fixed seed gives the same rows at every refill, so both benchmarks sort equal data. The
// reference leads to the static table itself, so callers must not change it, and a call with
// another size replaces the rows under it.
const std::vector<TPriceItem>& Rows(size_t n) {
    static std::vector<TPriceItem> rows;
    if (rows.size() != n) {
        // The prices made below carry a decimal comma, so the separator is set before any of them
        // is read as a number.
        FormatSettings().DecimalSeparator = ',';
        std::mt19937 rng(7);
        // "Kabel " and "kabel " become equal once upper-cased, so the random letters after them
        // have to decide the order.
        const char* stems[] = {"Kabel ", "kabel ", "Konektor ", "Zasuvka ", "zdroj ", "Vypinac ", "Relé "};
        rows.assign(n, TPriceItem{});
        for (size_t i = 0; i < n; ++i) {
            TPriceItem& it = rows[i];
            it.Sheet = static_cast<uint8_t>(1 + rng() % 20);
            std::string word = stems[rng() % 7];
            for (int k = 0; k < 6; ++k) word += static_cast<char>('a' + rng() % 26);
            it.Product = word + std::to_string(rng() % 1000);
            it.Type = "T-" + std::to_string(rng() % 5000);
            // Different numbers are told apart by the eleventh character at the latest; equal
            // numbers give equal keys that are compared through all 80 x's.
            it.Description[0] = "Popis " + std::to_string(rng() % 100000) + std::string(80, 'x');
            it.Price = std::to_string(rng() % 100000) + "," + std::to_string(rng() % 100);
            it.MarginGroup = "1";
            it.PromotionGroup = "1";
        }
    }
    return rows;
}

// Returns a reference into the record, so it is valid only as long as the record stays in place.
const ShortString& KeyOf(const TPriceItem& it, TSortKey key) {
    switch (key) {
        case TSortKey::Product: return it.Product;
        case TSortKey::Type: return it.Type;
        case TSortKey::Description: return it.Description[0];
        default: return it.Price;
    }
}

void BM_SortWorkbook(benchmark::State& state) {
    const auto key = static_cast<TSortKey>(state.range(1));
    const auto& source = Rows(static_cast<size_t>(state.range(0)));
    std::vector<TPriceItem> items;
    for (auto _ : state) {
        state.PauseTiming();
        // SortWorkbook works on the vector in place, so each round needs the unsorted rows again;
        // the copy is made while the clock is stopped.
        items = source;
        state.ResumeTiming();
        SortWorkbook(items, key);
        benchmark::DoNotOptimize(items.data());
    }
}

// The yardstick: the keys copied out of the records first (texts upper-cased as the sort compares
// them, prices read into numbers), a stable sort of row indexes over the copies, then each record
// copied once to its place in a second array that is already allocated.
void BM_StableSortIndexes(benchmark::State& state) {
    const auto key = static_cast<TSortKey>(state.range(1));
    const auto& items = Rows(static_cast<size_t>(state.range(0)));
    std::vector<uint32_t> order(items.size());
    // Starts as a full copy, so the gathering below writes into memory that is already allocated
    // and touched.
    std::vector<TPriceItem> sorted = items;
    for (auto _ : state) {
        // Back to 0, 1, 2 ... in each round; otherwise the second round would sort an order that
        // is already sorted.
        std::iota(order.begin(), order.end(), 0);
        if (key == TSortKey::Price) {
            std::vector<long double> values(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                if (!ReadSortPrice(items[i].Price, values[i])) std::abort();
            // Indexes start in row order and the sort is stable, so rows of equal price keep their
            // order.
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return values[a] < values[b]; });
        } else {
            std::string text;
            std::vector<std::string_view> keys(items.size());
            // Offsets are kept first and views made only after the last append, because a growing
            // text may move and leave earlier views dangling.
            std::vector<size_t> starts(items.size());
            for (size_t i = 0; i < items.size(); ++i) {
                const ShortString& k = KeyOf(items[i], key);
                starts[i] = text.size();
                // The cast to unsigned char is needed because toupper is undefined for negative
                // values other than EOF, which bytes above 127 can be.
                for (unsigned c = 0; c < k.Len; ++c) text.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(k.Chars[c]))));
            }
            // A key ends where the next one starts, the last at the end of the text: "AB" and "C"
            // give starts 0 and 2 in a text of 3, so lengths 2 and 1.
            for (size_t i = 0; i < items.size(); ++i)
                keys[i] = std::string_view(text).substr(starts[i], (i + 1 < items.size() ? starts[i + 1] : text.size()) - starts[i]);
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
        }
        // order[i] is the source row of place i: an order of 2, 0, 1 puts row 2 first. Copying by
        // bytes requires a trivially copyable record.
        for (size_t i = 0; i < items.size(); ++i) std::memcpy(&sorted[i], &items[order[i]], sizeof(TPriceItem));
        benchmark::DoNotOptimize(sorted.data());
    }
}

// Gives each pair as rows, then key, which the benchmarks read back as range(0) and range(1); the
// key number is cast straight to TSortKey.
void Sizes(benchmark::internal::Benchmark* b) {
    for (int key : {0, 2, 3})
        for (int n : {10000, 100000}) b->Args({n, key});
    b->ArgNames({"rows", "key"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SortWorkbook)->Apply(Sizes);
BENCHMARK(BM_StableSortIndexes)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
