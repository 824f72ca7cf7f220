#include "sheetgrid/sort.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/runtime/convert.h"
#include "platform/runtime/regional.h"

namespace {

inline unsigned char SortUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - ('a' - 'A') : c; }

const ShortString& TextKeyOf(const TPriceItem& item, TSortKey key) {
    switch (key) {
        case TSortKey::Product: return item.Product;
        case TSortKey::Type: return item.Type;
        case TSortKey::Description: return item.Description[0];
        case TSortKey::Price: break;
    }
    return item.Price;
}

// A text key: its first eight bytes in upper case packed big-endian (zero-padded), then the rest.
struct TextKey {
    uint64_t head;
    uint32_t offset;  // into the upper-cased text buffer
    uint8_t len;
    uint32_t slot;    // place in the stretch before sorting
};

// A price key: the extended value's 80 bits turned into an unsigned number of the same order.
struct PriceKey {
    uint64_t low;
    uint32_t slot;
    uint16_t high;
};

PriceKey MakePriceKey(long double value, uint32_t slot) {
    if (value == 0) value = 0;  // -0 equals 0
    uint64_t mantissa;
    uint16_t signExponent;
    std::memcpy(&mantissa, &value, 8);
    std::memcpy(&signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    if (signExponent & 0x8000) return {~mantissa, slot, static_cast<uint16_t>(~signExponent)};
    return {mantissa, slot, static_cast<uint16_t>(signExponent | 0x8000)};
}

// Moves records so that place j of the stretch receives the record that was at place order[j]:
// each cycle of the permutation through one scratch record, reading a few records ahead.
void ApplyOrder(std::vector<TPriceItem>& items, const std::vector<size_t>& places,
                const std::vector<uint32_t>& order) {
    const size_t m = order.size();
    std::vector<size_t> cycle;  // places in items, each receiving the record of the next
    cycle.reserve(m);
    std::vector<bool> done(m, false);
    TPriceItem scratch;
    constexpr size_t ahead = 4;
    for (size_t j = 0; j < m; ++j) {
        if (done[j] || order[j] == j) continue;
        cycle.clear();
        for (size_t k = j; !done[k]; k = order[k]) {
            done[k] = true;
            cycle.push_back(places[k]);
        }
        const size_t n = cycle.size();
        std::memcpy(&scratch, &items[cycle[0]], sizeof(TPriceItem));
        for (size_t i = 0; i + 1 < n; ++i) {
            if (i + 1 + ahead < n) {
                const char* p = reinterpret_cast<const char*>(&items[cycle[i + 1 + ahead]]);
                for (size_t b = 0; b < sizeof(TPriceItem); b += 64) __builtin_prefetch(p + b);
            }
            std::memcpy(&items[cycle[i]], &items[cycle[i + 1]], sizeof(TPriceItem));
        }
        std::memcpy(&items[cycle[n - 1]], &scratch, sizeof(TPriceItem));
    }
}

void SortTextStretch(std::vector<TPriceItem>& items, const std::vector<size_t>& places, TSortKey key) {
    const size_t m = places.size();
    std::vector<TextKey> keys(m);
    std::string upper;
    upper.reserve(m * 16);
    for (size_t j = 0; j < m; ++j) {
        const ShortString& s = TextKeyOf(items[places[j]], key);
        TextKey& k = keys[j];
        k.offset = static_cast<uint32_t>(upper.size());
        k.len = s.Len;
        k.slot = static_cast<uint32_t>(j);
        k.head = 0;
        for (unsigned i = 0; i < s.Len; ++i) {
            unsigned char c = SortUpper(static_cast<unsigned char>(s.Chars[i]));
            upper.push_back(static_cast<char>(c));
            if (i < 8) k.head |= static_cast<uint64_t>(c) << (56 - 8 * i);
        }
    }
    const char* buf = upper.data();
    std::stable_sort(keys.begin(), keys.end(), [buf](const TextKey& a, const TextKey& b) {
        // Differing heads decide: a zero pad stands for "ended", which is below any byte but zero,
        // and a real zero byte against a pad leaves the heads equal.
        if (a.head != b.head) return a.head < b.head;
        if (a.len <= 8 || b.len <= 8) return a.len < b.len;
        const unsigned n = std::min(a.len, b.len) - 8u;
        const int c = std::memcmp(buf + a.offset + 8, buf + b.offset + 8, n);
        return c != 0 ? c < 0 : a.len < b.len;
    });
    std::vector<uint32_t> order(m);
    for (size_t j = 0; j < m; ++j) order[j] = keys[j].slot;
    ApplyOrder(items, places, order);
}

void SortPriceStretch(std::vector<TPriceItem>& items, const std::vector<size_t>& places,
                      const std::vector<long double>& values) {
    const size_t m = places.size();
    std::vector<PriceKey> keys(m);
    for (size_t j = 0; j < m; ++j) keys[j] = MakePriceKey(values[j], static_cast<uint32_t>(j));
    std::stable_sort(keys.begin(), keys.end(), [](const PriceKey& a, const PriceKey& b) {
        return a.high != b.high ? a.high < b.high : a.low < b.low;
    });
    std::vector<uint32_t> order(m);
    for (size_t j = 0; j < m; ++j) order[j] = keys[j].slot;
    ApplyOrder(items, places, order);
}

// Sorts the records at the given places of items (in scope order) among those places.
void SortScope(std::vector<TPriceItem>& items, const std::vector<size_t>& scope, TSortKey key,
               bool separatorsStay) {
    const size_t n = scope.size();
    std::vector<long double> values;
    if (key == TSortKey::Price) {
        // Every price that meets a non-empty neighbour gets compared, a separator's too; the first
        // such price that is no number fails the command before anything moves.
        values.assign(n, 0.0L);
        auto empty = [&](size_t i) { return items[scope[i]].Price.Len == 0; };
        for (size_t i = 0; i < n; ++i) {
            if (empty(i)) continue;
            const bool compared = (i > 0 && !empty(i - 1)) || (i + 1 < n && !empty(i + 1));
            if (!compared) continue;
            const ShortString& price = items[scope[i]].Price;
            if (!ReadSortPrice(price, values[i])) StrToFloat(price.str());  // raises with the runtime's text
        }
    }
    std::vector<size_t> stretch;
    std::vector<long double> stretchValues;
    stretch.reserve(n);
    if (key == TSortKey::Price) stretchValues.reserve(n);
    auto flush = [&] {
        if (stretch.size() >= 2) {
            if (key == TSortKey::Price) SortPriceStretch(items, stretch, stretchValues);
            else SortTextStretch(items, stretch, key);
        }
        stretch.clear();
        stretchValues.clear();
    };
    for (size_t i = 0; i < n; ++i) {
        const TPriceItem& item = items[scope[i]];
        const bool stays = (separatorsStay && IsSeparator(item)) || (key == TSortKey::Price && item.Price.Len == 0);
        if (stays) {
            flush();
            continue;
        }
        stretch.push_back(scope[i]);
        if (key == TSortKey::Price) stretchValues.push_back(values[i]);
    }
    flush();
}

}  // namespace

bool ReadSortPrice(const ShortString& price, long double& value) {
    // Plain decimals of up to 19 digits: the digits as an exact integer over an exact power of ten,
    // one correctly rounded division, so the same value as the full conversion.
    static const long double powers[] = {1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L,
                                         1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L,
                                         1e18L, 1e19L};
    const char sep = FormatSettings().DecimalSeparator;
    const char* p = price.Chars;
    const char* end = p + price.Len;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
    uint64_t digits = 0;
    int count = 0, decimals = 0;
    bool separator = false;
    for (; p < end; ++p) {
        if (*p >= '0' && *p <= '9') {
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
            ++count;
            if (separator) ++decimals;
        } else if (*p == sep && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    if (p == end && count > 0 && count <= 19) {
        long double v = static_cast<long double>(digits) / powers[decimals];
        value = negative ? -v : v;
        return true;
    }
    return TryStrToFloat(price.str(), value);
}

int CompareSortText(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = SortUpper(static_cast<unsigned char>(a[i]));
        const unsigned char y = SortUpper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool HasSeparatorRows(const std::vector<TPriceItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const TPriceItem& i) { return IsSeparator(i); });
}

void SortShownSheet(std::vector<TPriceItem>& items, std::span<const int32_t> rowList, TSortKey key) {
    std::vector<size_t> scope;
    for (size_t r = 1; r < rowList.size(); ++r) {
        const int32_t index = rowList[r];
        if (index >= 0 && static_cast<size_t>(index) < items.size()) scope.push_back(static_cast<size_t>(index));
    }
    SortScope(items, scope, key, true);
}

void SortWorkbook(std::vector<TPriceItem>& items, TSortKey key) {
    std::vector<size_t> scope(items.size());
    for (size_t i = 0; i < scope.size(); ++i) scope[i] = i;
    SortScope(items, scope, key, false);
}
