// The records as they lie in the files: packed, little-endian, offsets fixed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#pragma pack(push, 1)

// A length byte followed by up to 255 characters of code page 1250; bytes after the length carry nothing.
struct ShortString {
    uint8_t Len = 0;
    char Chars[255] = {};

    std::string_view view() const { return std::string_view(Chars, Len); }
    std::string str() const { return std::string(view()); }
    operator std::string() const { return str(); }
    // Keeps the first 255 characters.
    void assign(std::string_view s) {
        Len = static_cast<uint8_t>(s.size() > 255 ? 255 : s.size());
        if (Len) std::memcpy(Chars, s.data(), Len);
    }
    ShortString& operator=(std::string_view s) { assign(s); return *this; }
    bool operator==(std::string_view s) const { return view() == s; }
};
static_assert(sizeof(ShortString) == 256);

// One row of one sheet; the same bytes are an item record of the workbook file.
struct TPriceItem {
    uint8_t Sheet;               // sheet number counted from 1; 0 or past the sheet count: on no sheet
    ShortString Type;            // "<oddeleni>" makes a separator row
    ShortString Product;
    ShortString Description[5];  // one text cut into pieces of 255, shown joined
    ShortString Price;
    ShortString MarginGroup;     // "1".."10"; "0" on separator rows
    ShortString Picture;         // full path, or empty
    ShortString PromotionGroup;  // "1".."5"; "0" on separator rows

    std::string JoinedDescription() const {
        std::string s;
        for (const auto& d : Description) s += d.str();
        return s;
    }
};
static_assert(sizeof(TPriceItem) == 2817);
static_assert(offsetof(TPriceItem, Sheet) == 0);
static_assert(offsetof(TPriceItem, Type) == 1);
static_assert(offsetof(TPriceItem, Product) == 257);
static_assert(offsetof(TPriceItem, Description) == 513);
static_assert(offsetof(TPriceItem, Price) == 1793);
static_assert(offsetof(TPriceItem, MarginGroup) == 2049);
static_assert(offsetof(TPriceItem, Picture) == 2305);
static_assert(offsetof(TPriceItem, PromotionGroup) == 2561);

inline constexpr std::string_view SeparatorType = "<oddeleni>";
inline bool IsSeparator(const TPriceItem& item) { return item.Type == SeparatorType; }

// The settings record, the one record of the settings file.
struct TSettings {
    ShortString Coefficients[10];     // [0] is margin group 1
    ShortString PromotionNames[6];    // [0] the label of group 0, [1..5] the names of groups 1..5
    ShortString ExportText[100];
    ShortString AutoMoveFrom;
    ShortString AutoMoveTo;
    uint8_t AutoMoveEnabled;
    uint8_t ExportInsertText;
    uint8_t ExportPromotion;          // 0, or the promotion group 1..5 collected on the first page
    uint8_t ExportLegend;
    uint8_t ExportFirstPage;
    uint8_t Reserved1[3];
    int32_t ColumnWidths[8];
    uint8_t Reserved2[8];
    int32_t ExportMaxLengths[3];      // product, type, price
    uint8_t Reserved3[9];
    uint8_t ExportColumns[5];         // "Produkt", "Typ", "Popis", "Cena", "Náhled"
    uint8_t Reserved4[258];
    ShortString ExportTitle;
    ShortString ExportDesignPath;
    ShortString ExportOutputPath;
    ShortString WorkbookPath;
    ShortString ExportCurrency;
};
static_assert(sizeof(TSettings) == 31820);
static_assert(offsetof(TSettings, Coefficients) == 0);
static_assert(offsetof(TSettings, PromotionNames) == 2560);
static_assert(offsetof(TSettings, ExportText) == 4096);
static_assert(offsetof(TSettings, AutoMoveFrom) == 29696);
static_assert(offsetof(TSettings, AutoMoveTo) == 29952);
static_assert(offsetof(TSettings, AutoMoveEnabled) == 30208);
static_assert(offsetof(TSettings, ExportInsertText) == 30209);
static_assert(offsetof(TSettings, ExportPromotion) == 30210);
static_assert(offsetof(TSettings, ExportLegend) == 30211);
static_assert(offsetof(TSettings, ExportFirstPage) == 30212);
static_assert(offsetof(TSettings, Reserved1) == 30213);
static_assert(offsetof(TSettings, ColumnWidths) == 30216);
static_assert(offsetof(TSettings, Reserved2) == 30248);
static_assert(offsetof(TSettings, ExportMaxLengths) == 30256);
static_assert(offsetof(TSettings, Reserved3) == 30268);
static_assert(offsetof(TSettings, ExportColumns) == 30277);
static_assert(offsetof(TSettings, Reserved4) == 30282);
static_assert(offsetof(TSettings, ExportTitle) == 30540);
static_assert(offsetof(TSettings, ExportDesignPath) == 30796);
static_assert(offsetof(TSettings, ExportOutputPath) == 31052);
static_assert(offsetof(TSettings, WorkbookPath) == 31308);
static_assert(offsetof(TSettings, ExportCurrency) == 31564);

#pragma pack(pop)
