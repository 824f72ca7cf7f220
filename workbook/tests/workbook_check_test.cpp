/*
 * Checks the two judgements that keep a wrong file from being opened as a workbook:
 * IsPlainlyNotAWorkbook, which takes a path, and OtherFileKind, which names the kind of file that
 * some bytes belong to. Small builders assemble the beginnings of foreign files, and MemoryBytes
 * hands them over without a disk. The opposite risk weighs as much: workbooks written by the
 * program and made-up ones with many kinds of filler must all pass. Tests on paths work in the
 * temporary folder of the fixture; the others need no files.
 */
#include "workbook/workbook_check.h"

#include "platform/runtime/tests/temp_folder.h"
#include "platform/runtime/text.h"
#include "workbook/workbook_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

// Length of a header, sheet or item record. Whole TPriceItem values are copied with it below, so
// it has to equal sizeof(TPriceItem), 2817.
constexpr std::size_t R = WorkbookRecordSize;

// Byte 0 is the sheet count when the record stands first in the file; the rest is filler that is
// neither zero nor a meaningful text.
std::string Record(uint8_t byte0) {
    std::string r(R, 'x');
    r[0] = static_cast<char>(byte0);
    return r;
}

// Serves a string through the interface that OtherFileKind reads files by. Like a file, it gives
// fewer bytes than asked for near the end and none past it.
class MemoryBytes : public TFileBytes {
public:
    explicit MemoryBytes(std::string bytes) : Bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return Bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) const override {
        // Has to come before the subtraction below, which is unsigned and would wrap to a huge
        // count for an offset past the end.
        if (offset >= Bytes.size()) return 0;
        n = std::min<std::size_t>(n, Bytes.size() - offset);
        std::memcpy(buffer, Bytes.data() + offset, n);
        return n;
    }
    std::string Bytes;
};

std::string KindOf(const std::string& bytes) { return OtherFileKind(MemoryBytes(bytes)); }

using WorkbookCheck = TempFolder;

// A file is refused when byte 0 promises more sheets than there are whole records after the
// header. Record(3) with two sheets and "part" fails, since the partial record doesn't count. The
// last case is one record of 'A': read as a header it promises 65 sheets and holds none.
TEST_F(WorkbookCheck, LengthAndPromisedSheetRecords) {
    const struct {
        const char* what;
        std::string bytes;
        bool plainlyNot;
    } cases[] = {
        {"empty", "", false},
        // Too short for a record: an empty workbook, its bytes kept by the load.
        {"one byte", "a", false},
        {"one record but a byte", std::string(R - 1, '\0'), false},
        {"header alone, no sheets", Record(0), false},
        {"header and its two sheets", Record(2) + Record(1) + Record(2), false},
        {"sheets and a trailing partial record", Record(2) + Record(1) + Record(2) + "part", false},
        {"a sheet promised, none held", Record(1), true},
        {"three sheets promised, two held", Record(3) + Record(1) + Record(2) + "part", true},
        // Sheets take their numbers from their place: byte 0 of a sheet record says nothing.
        {"sheets numbered from 0", Record(2) + Record(0) + Record(0), false},
        {"sheets numbered 7 and 0", Record(2) + Record(7) + Record(0), false},
        {"sheets out of order", Record(2) + Record(2) + Record(1), false},
        {"text of a record's length", std::string(R, 'A'), true},
    };
    // Every case is written to the same name, so what tells one failure from another is the text
    // in what.
    for (const auto& c : cases) {
        Put("f", c.bytes);
        EXPECT_EQ(IsPlainlyNotAWorkbook(Dir + "f"), c.plainlyNot) << c.what;
    }
}

// ---- Files of other kinds, as their writers begin them

std::string Pad(std::string s, std::size_t size, char fill = '\x5A') {
    // Takes the larger of the two sizes, so a text already longer than size is kept whole instead
    // of being cut.
    s.resize(std::max(size, s.size()), fill);
    return s;
}
// Low byte first: 0x1234 gives 34 12. Each conversion to char keeps the low eight bits, so
// anything above 16 bits is dropped.
std::string Le16(unsigned v) { return {char(v), char(v >> 8)}; }
std::string Le32(std::uint32_t v) { return Le16(v & 0xFFFF) + Le16(v >> 16); }
std::string Be16(unsigned v) { return {char(v >> 8), char(v)}; }
std::string Be32(std::uint32_t v) { return Be16(v >> 16) + Be16(v & 0xFFFF); }
// Takes integers so that values such as 0xFF and zero bytes can be listed plainly; a string
// literal without a length would end at its first zero.
std::string Bytes(std::initializer_list<int> b) {
    std::string s;
    for (int c : b) s += static_cast<char>(c);
    return s;
}
// Replaces as many bytes as it puts in, so the length and all later offsets stay. The string must
// already reach past the place written.
std::string Put16Le(std::string s, std::size_t at, unsigned v) { return s.replace(at, 2, Le16(v)); }
std::string PutAt(std::string s, std::size_t at, const std::string& what) { return s.replace(at, what.size(), what); }

std::string Tar() {
    std::string h(512, '\0');
    h = PutAt(h, 0, "price.csv");
    h = PutAt(h, 100, "0000644");
    h = PutAt(h, 124, "00000000012");
    h = PutAt(h, 156, "0");
    // The literal is split because "\000" would be read as a single octal escape, and its length
    // is given because of the zero inside.
    h = PutAt(h, 257, std::string("ustar\0" "00", 8));
    unsigned sum = 0;
    // The checksum covers the whole header, its own eight bytes at 148..155 counted as spaces, so
    // they add 8 x 32 = 256 whatever they hold. All other fields must be in place before this sum.
    for (std::size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : static_cast<unsigned char>(h[i]);
    char field[8];
    // Six octal digits are enough, as 512 x 255 = 130560 is 377000 in octal. The field is then
    // closed by a zero and a space.
    std::snprintf(field, sizeof field, "%06o", sum);
    h.replace(148, 8, std::string(field, 6) + std::string("\0 ", 2));
    // Filled with zeros to 20480 bytes, 40 blocks of 512, so the archive ends in empty blocks.
    return Pad(h + "a;b;c\r\n", 20480, '\0');
}

std::string DiskWithPartitions() {
    std::string d(1 << 20, '\0');
    d.replace(0, 3, "\xFA\x31\xC0");  // boot code
    // One 16-byte entry of a master boot record: status, three bytes of start address, type, three
    // bytes of end address, then first sector and sector count.
    const auto entry = [](int status, int type, std::uint32_t start, std::uint32_t sectors) {
        return Bytes({status, 0x20, 0x21, 0, type, 0xFE, 0xFF, 0xFF}) + Le32(start) + Le32(sectors);
    };
    // The partition table starts at 446 and the second entry follows 16 bytes later, at 462. Its
    // start, 3072, is the first sector after the partition before it, 2048 + 1024.
    d.replace(446, 16, entry(0x80, 0x83, 2048, 1024));
    d.replace(462, 16, entry(0x00, 0x07, 3072, 1024));
    // The signature that closes the first 512-byte sector.
    d.replace(510, 2, "\x55\xAA");
    return d;
}

std::string Ext4() {
    // The superblock begins at byte 1024 and everything before it stays zero, so no boot signature
    // or partition table helps to recognise this image.
    std::string d(1 << 20, '\0');
    d = PutAt(d, 1024, Le32(16384));  // inodes
    // The field holds a shift, not a size: 1024 << 2 = 4096. It lies 24 bytes into the superblock,
    // hence 1024 + 24 = 1048.
    d = PutAt(d, 1048, Le32(2));      // 4096-byte blocks
    // The file system's magic number, 56 bytes into the superblock.
    d = Put16Le(d, 1080, 0xEF53);
    d = Put16Le(d, 1082, 1);
    d = PutAt(d, 1100, Le32(1));
    return d;
}

// Builds the fixed 196608-byte design record, beginning with its name as a short string, then one
// attached file: a 272-byte header and firstFile bytes of data. The last cut bytes are taken away,
// which leaves the file shorter than its header says. The name may have at most 255 characters,
// its length being one byte.
std::string Design(const std::string& name, std::size_t firstFile, std::size_t cut) {
    std::string p(196608, '\0');
    p[0] = static_cast<char>(name.size());
    p.replace(1, name.size(), name);
    const auto size = static_cast<std::uint32_t>(firstFile);
    // The size is also given in pieces of 2048: 5000 bytes are 5000 % 2048 = 904 in the last piece
    // and 7047 / 2048 - 1 = 2 full ones before it, and 2 x 2048 + 904 = 5000.
    std::string header = Le32(196608) + Le32(size) + Le32(size % 2048) + Le32((size + 2047) / 2048 - 1);
    header = Pad(header + "\x0Bnahled.jpg", 272, '\0');
    p += header + std::string(firstFile, '\xAB');
    p.resize(p.size() - cut);
    return p;
}

// Header of 6 bytes and one directory entry of 16, so the image starts at 22, the offset given
// last. Byte 0 is zero, which as a workbook would mean no sheets; the count of sheets can't rule
// this file out.
std::string Icon() {
    std::string ico = Bytes({0, 0, 1, 0}) + Le16(1) + Bytes({32, 32, 0, 0}) + Le16(1) + Le16(32) + Le32(4264) +
                      Le32(22);
    return Pad(ico, 22 + 4264, '\x7F');
}

// Big-endian, unlike the icon. With 17 tables the search fields follow from the largest power of
// two not above 17: 16 x 16 = 256, its logarithm 4, and the rest 17 x 16 - 256 = 16.
std::string TrueType() {
    std::string f = Bytes({0, 1, 0, 0}) + Be16(17) + Be16(256) + Be16(4) + Be16(17 * 16 - 256);
    // Each table record takes 16 bytes: tag, checksum, offset and length. Tags have four
    // characters, so "cvt " carries a space.
    for (const char* tag : {"DSIG", "GDEF", "GPOS", "GSUB", "OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf"})
        f += std::string(tag) + Be32(0x1234) + Be32(0x200) + Be32(0x40);
    return Pad(f, 40000, '\0');
}

// Byte order mark, then each character followed by a zero high byte. That is right for ASCII input
// and for nothing beyond it.
std::string Utf16Le(const std::string& ascii) {
    std::string s = "\xFF\xFE";
    for (char c : ascii) s += std::string{c, '\0'};
    return s;
}

// Appends whole lines, so the result may run past size by less than one line. An empty line would
// never end the loop.
std::string Lines(const std::string& line, std::size_t size) {
    std::string s;
    while (s.size() < size) s += line;
    return s;
}

// Where a signature holds a zero byte the literal carries its length, or it would be cut there.
// Literals such as "\x7F" "ELF" are split because 'E' would be read as another digit of the hex
// escape.
TEST(OtherFileKinds, SignaturesOfFilesAUserMayPickByMistake) {
    const std::string big(300000, '\x33');
    const struct {
        const char* kind;
        std::string bytes;
    } cases[] = {
        {"PNG", Pad("\x89PNG\r\n\x1A\n" + Be32(13) + "IHDR", 300000)},
        {"JPEG", Pad(Bytes({0xFF, 0xD8, 0xFF, 0xE0}) + Be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
                         Bytes({0xFF, 0xDB}) + Be16(67),
                     300000)},
        {"JPEG", Pad(Bytes({0xFF, 0xD8, 0xFF, 0xE1}) + Be16(30) + std::string("Exif\0\0", 6) + std::string(22, 'M') +
                         Bytes({0xFF, 0xC4}) + Be16(31),
                     300000)},
        {"GIF", Pad("GIF89a" + Le16(640) + Le16(480), 300000)},
        {"BMP", Pad("BM" + Le32(300000) + Le32(0) + Le32(54), 300000)},
        {"TIFF", Pad(std::string("II*\0", 4) + Le32(8), 300000)},
        {"PDF", Pad("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", 300000, '\n')},
        {"ZIP", Pad(std::string("PK\x03\x04\x14\0\x06\0", 8), 300000)},  // also .docx, .xlsx, .odt
        {"OLE compound document", Pad("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 300000)},
        {"gzip", Pad(Bytes({0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3}), 300000)},
        {"bzip2", Pad("BZh91AY&SY", 300000)},
        {"xz", Pad(std::string("\xFD" "7zXZ\0\0\x04", 7), 300000)},
        {"7z", Pad("7z\xBC\xAF\x27\x1C", 300000)},
        {"RAR", Pad(std::string("Rar!\x1A\x07\x01\0", 8), 300000)},
        {"tar", Tar()},
        {"SQLite", Pad(std::string("SQLite format 3\0", 16) + Be16(4096), 300000)},
        {"ELF", Pad(std::string("\x7F" "ELF\x02\x01\x01\0", 8), 300000)},
        {"Windows executable", PutAt(PutAt(Pad("MZ\x90", 300000, '\0'), 0x3C, Le32(0x80)), 0x80, std::string("PE\0\0", 4))},
        {"MP4", Pad(Be32(24) + "ftypisom" + Be32(512) + "isomiso2", 300000)},
        {"MP4", Pad(Be32(24) + "ftypheic" + Be32(0) + "mif1heic", 300000)},  // a phone's HEIC photo
        {"RIFF", Pad("RIFF" + Le32(299992) + "WAVEfmt ", 300000)},
        {"MP3", Pad(std::string("ID3\x04\0\0\0\0\x10\x21", 10), 300000)},
        {"Ogg", Pad(std::string("OggS\0\x02", 6), 300000)},
        {"Matroska", Pad("\x1A\x45\xDF\xA3\x9F\x42\x86\x81", 300000)},
        {"font", TrueType()},
        {"ICO", Icon()},
        {"UTF-8 text", Lines("\xEF\xBB\xBF" "Produkt;Cena\r\n", 300000)},
        {"UTF-16 text", Utf16Le(Lines("Produkt;Cena\r\n", 150000))},
        {"text", Lines("Skrin 120 x 80;4500,00;1\r\n", 300000)},
        {"text", Lines("<HTML><HEAD><TITLE>Cenik</TITLE></HEAD><BODY>\n", 300000)},
        {"text", Lines("<html><head></head><body><table><tr><td>Skrin</td></tr>", 300000)},  // one line
        {"disk image", DiskWithPartitions()},
        {"disk image", Ext4()},
        {"design package", Design("Modry", 5000, 0)},
        {"design package", Design("", 5000, 13)},  // no name, its last file cut short
        // Shorter than a record, and still plainly of their kind.
        {"PNG", "\x89PNG\r\n\x1A\n" + Be32(13) + "IHDR" + std::string(60, '\x01')},
        {"text", "Vážený pane,\r\nposílám ceník.\r\n"_cp},
    };
    // The size is printed as well because several cases share a kind, such as "JPEG" and "text".
    for (const auto& c : cases) EXPECT_EQ(KindOf(c.bytes), c.kind) << c.kind << " " << c.bytes.size();
}

// ---- Workbooks: what the program writes, and what another writer may leave in the filler

TEST_F(WorkbookCheck, EveryWorkbookTheProgramWritesPasses) {
    std::vector<std::string> names;
    // One name is added at the end of each round, so names holds exactly sheets entries when the
    // file is written. Both ends are covered, no sheets and MaxSheets.
    for (std::size_t sheets = 0; sheets <= MaxSheets; ++sheets) {
        // From 0 to 6 rows, so workbooks without rows come up too, which is why the first row is
        // guarded below.
        std::vector<TPriceItem> items(sheets % 7, NewPriceItem(1));
        if (!items.empty()) items[0].Product = "Skříň"_cp;
        WriteWorkbookFile(Dir + "w.kvf", sheets % 2 ? "hlavička"_cp : "", names, items);
        EXPECT_FALSE(IsPlainlyNotAWorkbook(Dir + "w.kvf")) << sheets;
        names.push_back("List " + std::to_string(sheets));
    }
}

// Scrambles a number into one that looks random but depends on nothing else, so a byte is the same
// however reads are divided and a failure comes back in the next run. The unsigned arithmetic is
// meant to wrap.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// A workbook of any size made up on demand: the sheet count in byte 0, a real short text at 257 of
// the header record and of each sheet record, and everything else filler.
class MadeUpWorkbook : public TFileBytes {
public:
    // The test below counts from Random to LeftoverRow, so a new filler belongs between these two,
    // with a case of its own in At.
    enum Filler { Random, Zero, Ones, Spaces, LeftoverRow };
    // The size is worked out from whole records plus partial extra bytes, and nothing is stored
    // except one sample row for LeftoverRow. Large workbooks thus cost no memory.
    MadeUpWorkbook(unsigned sheets, std::uint64_t items, std::size_t partial, Filler filler, std::uint64_t seed)
        : Sheets(sheets), Bytes((1 + sheets + items) * R + partial), Kind(filler), Seed(seed) {
        TPriceItem row = NewPriceItem(3);
        row.Type = "Šatní skříň dvoudveřová"_cp;
        row.Description[0] = "Masivní buk, 120 x 80 x 200 cm, dodání do 14 dnů"_cp;
        row.Price = "12450,50";
        std::memcpy(Row, &row, R);
    }
    std::uint64_t Size() const override { return Bytes; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) const override {
        // The end is checked before the subtraction, and the result fits size_t because it is no
        // larger than the n passed in.
        n = offset >= Bytes ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(n, Bytes - offset));
        auto* out = static_cast<unsigned char*>(buffer);
        for (std::size_t i = 0; i < n; ++i) out[i] = At(offset + i);
        return n;
    }

private:
    // The order of the tests matters: the sheet count and the names come first, so no filler can
    // overwrite them. Byte 0 of a sheet record is left to the filler, since nothing reads a number
    // there.
    unsigned char At(std::uint64_t off) const {
        const std::uint64_t record = off / R, in = off % R;
        // One value per record, from which both the length of its name and its letters are drawn.
        const std::uint64_t text = Mix(Seed ^ (record << 20));
        if (record == 0 && in == 0) return static_cast<unsigned char>(Sheets);
        if (record <= Sheets && in == 257) return static_cast<unsigned char>(text % 40);  // a name's length
        // Letters fill all 255 places, also those after the stated length of 0 to 39.
        if (record <= Sheets && in > 257 && in < 513) return static_cast<unsigned char>('A' + Mix(text + in) % 26);
        // Item records are random under every filler; the fillers below concern the header and
        // sheet records.
        if (record > Sheets || Kind == Random) return static_cast<unsigned char>(Mix(Seed + off) >> 17);
        switch (Kind) {
            case Zero: return 0;
            case Ones: return 0xFF;
            case Spaces: return ' ';
            default: return Row[in];
        }
    }
    unsigned Sheets;
    std::uint64_t Bytes;
    Filler Kind;
    std::uint64_t Seed;
    unsigned char Row[R];
};

TEST(OtherFileKinds, NoWorkbookOfAnyFillerIsTakenForAnotherKind) {
    int made = 0;
    for (unsigned sheets = 0; sheets <= MaxSheets; ++sheets)
        for (int filler = MadeUpWorkbook::Random; filler <= MadeUpWorkbook::LeftoverRow; ++filler)
            for (std::uint64_t seed = 0; seed < (filler == MadeUpWorkbook::Random ? 8u : 1u); ++seed) {
                const std::uint64_t key = Mix(sheets * 131 + filler * 7 + seed);
                // A third of the keys give no rows, the others up to 119. As 196608 / 2817 is
                // about 69.8, the larger workbooks reach past the length of a design record.
                const std::uint64_t items = key % 3 == 0 ? 0 : key % 120;  // past the 196608th byte too
                // The remainder keeps the trailing part below one whole record, which would
                // otherwise count as another row.
                const MadeUpWorkbook wb(sheets, items, (key >> 8) % R, static_cast<MadeUpWorkbook::Filler>(filler),
                                        key);
                EXPECT_EQ(OtherFileKind(wb), "") << sheets << " sheets, filler " << filler << ", seed " << seed;
                ++made;
            }
    // Eight random seeds and one round for each of the four other fillers make 12 for each of the
    // 256 sheet counts. A loop that ended early would show here.
    EXPECT_EQ(made, 256 * 12);
}

TEST_F(WorkbookCheck, TheSettingsFileInUseIsNoWorkbook) {
    // The length of a settings record, 2 + 31818 = 31820 bytes. Byte 0 promises two sheets and the
    // file holds 11 whole records, so by its layout it could be a workbook.
    Put("gvkvs.kvs", std::string(2, '\x02') + std::string(31818, '\0'));
    ASSERT_EQ(::symlink((Dir + "gvkvs.kvs").c_str(), (Dir + "link.kvf").c_str()), 0);
    Put("copy.kvf", Get("gvkvs.kvs"));
    // What decides is being the same file as the settings in use: the link is refused, a copy with
    // equal bytes is not. When the settings path leads nowhere there is nothing to match, and the
    // file passes.
    EXPECT_TRUE(IsPlainlyNotAWorkbook(Dir + "gvkvs.kvs", Dir + "gvkvs.kvs"));
    EXPECT_TRUE(IsPlainlyNotAWorkbook(Dir + "link.kvf", Dir + "gvkvs.kvs"));
    EXPECT_FALSE(IsPlainlyNotAWorkbook(Dir + "copy.kvf", Dir + "gvkvs.kvs"));
    EXPECT_FALSE(IsPlainlyNotAWorkbook(Dir + "gvkvs.kvs", Dir + "missing.kvs"));
}

TEST_F(WorkbookCheck, WhatCannotBeReadIsNotJudged) {
    ::mkdir((Dir + "folder").c_str(), 0777);
    ::mkfifo((Dir + "pipe").c_str(), 0666);
    // Opening a pipe for reading normally waits for a writer, so a check that simply opened it
    // would hang here. The empty name goes in as it is, because Dir + "" would name the folder.
    for (const std::string name : {"missing", "folder", "pipe", ""})
        EXPECT_FALSE(IsPlainlyNotAWorkbook(name.empty() ? name : Dir + name)) << name;
}

}  // namespace
