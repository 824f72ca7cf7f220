// The design package's records as they lie in a .dp2 file: packed, little-endian, offsets fixed.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "workbook/records.h"

static_assert(std::endian::native == std::endian::little, "the package's integers are little-endian");

#pragma pack(push, 1)

// A length byte and up to 50 characters: the design's name and its colours.
struct ShortString50 {
    uint8_t Len = 0;
    char Chars[50] = {};

    // A damaged length byte above 50 reads as 50 characters.
    std::string str() const { return std::string(Chars, Len > 50 ? 50 : Len); }
    operator std::string() const { return str(); }
    void assign(std::string_view s) {
        Len = static_cast<uint8_t>(s.size() > 50 ? 50 : s.size());
        std::memcpy(Chars, s.data(), Len);
    }
    ShortString50& operator=(std::string_view s) { assign(s); return *this; }
};
static_assert(sizeof(ShortString50) == 51);

// The design record at the start of every package.
struct TDesignRecord {
    ShortString50 Name;
    ShortString EntryPage[100];       // expanded, no wrapper
    ShortString FirstPageHeadA[100];  // raw
    ShortString MenuHeadA[100];       // raw
    ShortString MenuHeadB[100];       // raw
    ShortString PageHeadA[100];       // raw
    ShortString PageHeadB[100];       // raw
    ShortString ItemBlock[100];       // expanded per row that is not a separator row
    ShortString FirstPageHeadB[10];   // raw
    ShortString FirstPageBody[10];    // expanded
    ShortString PromotionItem[10];    // expanded per promoted row into CollectedBlock
    ShortString MenuBegin[10];        // expanded
    ShortString MenuEnd[10];          // expanded
    ShortString Reserved1[3];
    ShortString SeparatorLine;        // expanded per separator row
    ShortString PageBegin;
    ShortString PageEnd;
    ShortString MenuEntry;
    ShortString MenuGroupBegin;
    ShortString Reserved2;
    ShortString MenuGroupEnd;
    ShortString MenuSubEntry;
    ShortString MenuLastSubEntry;
    uint8_t Reserved3[973];
    ShortString50 Colors[6];          // HTML colours by promotion group 0..5
    uint8_t ColumnSwitchable[5];      // product, type, description, price, picture; 0 = always exported
    uint8_t Reserved4;
    int32_t MaxProductLen;            // 0 or less: no limit
    int32_t MaxTypeLen;
    int32_t MaxPriceLen;
    uint8_t Reserved5[188];
};

// The header in front of each attached file.
struct TAttachedFileHeader {
    int32_t Offset;         // position of this header in the package
    int32_t Size;           // length of the data
    int32_t LastBlockSize;  // Size mod 2048
    int32_t FullBlocks;     // ceil(Size / 2048) - 1
    ShortString FileName;   // as the maker gave it; only its base name is used
};

#pragma pack(pop)

inline constexpr std::size_t DesignRecordSize = 196608;
inline constexpr std::size_t AttachedFileHeaderSize = 272;
inline constexpr std::size_t PackageBlockSize = 2048;

static_assert(sizeof(TDesignRecord) == DesignRecordSize);
static_assert(offsetof(TDesignRecord, Name) == 0x00000);
static_assert(offsetof(TDesignRecord, EntryPage) == 0x00033);
static_assert(offsetof(TDesignRecord, FirstPageHeadA) == 0x06433);
static_assert(offsetof(TDesignRecord, MenuHeadA) == 0x0C833);
static_assert(offsetof(TDesignRecord, MenuHeadB) == 0x12C33);
static_assert(offsetof(TDesignRecord, PageHeadA) == 0x19033);
static_assert(offsetof(TDesignRecord, PageHeadB) == 0x1F433);
static_assert(offsetof(TDesignRecord, ItemBlock) == 0x25833);
static_assert(offsetof(TDesignRecord, FirstPageHeadB) == 0x2BC33);
static_assert(offsetof(TDesignRecord, FirstPageBody) == 0x2C633);
static_assert(offsetof(TDesignRecord, PromotionItem) == 0x2D033);
static_assert(offsetof(TDesignRecord, MenuBegin) == 0x2DA33);
static_assert(offsetof(TDesignRecord, MenuEnd) == 0x2E433);
static_assert(offsetof(TDesignRecord, Reserved1) == 0x2EE33);
static_assert(offsetof(TDesignRecord, SeparatorLine) == 0x2F133);
static_assert(offsetof(TDesignRecord, PageBegin) == 0x2F233);
static_assert(offsetof(TDesignRecord, PageEnd) == 0x2F333);
static_assert(offsetof(TDesignRecord, MenuEntry) == 0x2F433);
static_assert(offsetof(TDesignRecord, MenuGroupBegin) == 0x2F533);
static_assert(offsetof(TDesignRecord, Reserved2) == 0x2F633);
static_assert(offsetof(TDesignRecord, MenuGroupEnd) == 0x2F733);
static_assert(offsetof(TDesignRecord, MenuSubEntry) == 0x2F833);
static_assert(offsetof(TDesignRecord, MenuLastSubEntry) == 0x2F933);
static_assert(offsetof(TDesignRecord, Reserved3) == 0x2FA33);
static_assert(offsetof(TDesignRecord, Colors) == 0x2FE00);
static_assert(offsetof(TDesignRecord, ColumnSwitchable) == 0x2FF32);
static_assert(offsetof(TDesignRecord, Reserved4) == 0x2FF37);
static_assert(offsetof(TDesignRecord, MaxProductLen) == 0x2FF38);
static_assert(offsetof(TDesignRecord, MaxTypeLen) == 0x2FF3C);
static_assert(offsetof(TDesignRecord, MaxPriceLen) == 0x2FF40);
static_assert(offsetof(TDesignRecord, Reserved5) == 0x2FF44);

static_assert(sizeof(TAttachedFileHeader) == AttachedFileHeaderSize);
static_assert(offsetof(TAttachedFileHeader, Offset) == 0);
static_assert(offsetof(TAttachedFileHeader, Size) == 4);
static_assert(offsetof(TAttachedFileHeader, LastBlockSize) == 8);
static_assert(offsetof(TAttachedFileHeader, FullBlocks) == 12);
static_assert(offsetof(TAttachedFileHeader, FileName) == 16);
