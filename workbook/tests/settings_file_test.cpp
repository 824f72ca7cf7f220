/*
 * Compares settings records and files byte by byte, so a moved field or a changed reserved byte
 * shows up. The tests cover the defaults, files of different lengths, and failures while opening,
 * reading and storing. Each starts from a scratch folder, puts a file there or leaves it out, and
 * checks both the record in memory and what is on disk afterwards. File errors are produced by
 * injected faults.
 */
#include "workbook/settings_file.h"

#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "platform/runtime/tests/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

// Written out rather than taken from sizeof, so a change of the struct's size cannot move the
// expectation along with it.
constexpr std::size_t Size = 31820;

std::string Bytes(const TSettings& s) { return std::string(reinterpret_cast<const char*>(&s), Size); }

// The default record built from its offsets, independent of the struct.
std::string ExpectedDefaults() {
    std::string r(Size, '\0');
    // Writes the length byte and then the characters over the zeros. The replaced stretch is as
    // long as the text, so the string keeps its size and later offsets stay right.
    auto text = [&](std::size_t at, const std::string& t) {
        r[at] = static_cast<char>(t.size());
        r.replace(at + 1, t.size(), t);
    };
    auto int32 = [&](std::size_t at, int32_t v) {
        // Lowest byte first, whatever the host's order: 300 becomes 2C 01 00 00.
        for (int i = 0; i < 4; ++i) r[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    for (int k = 0; k < 10; ++k) text(256 * k, "*1");
    text(2560, "Akce :");
    const char* names[] = {"Novinka", "Prodej", "Doprodej", "Bazar", "Akce"};
    // 2816 is 2560 + 256: the first slot holds the label of group 0, so the names begin one slot
    // later.
    for (int k = 0; k < 5; ++k) text(2816 + 256 * k, names[k]);
    text(29696, "0");
    text(29952, "0");
    const int32_t widths[] = {50, 120, 120, 300, 120, 50, 120, 50};
    for (int k = 0; k < 8; ++k) int32(30216 + 4 * k, widths[k]);
    for (int k = 0; k < 5; ++k) r[30277 + k] = 1;
    text(30540, "Ceník komponent :"_cp);
    text(31564, "Kč"_cp);
    return r;
}

// The generator is seeded with a fixed number, so a failing run can be repeated with the same
// bytes.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

class SettingsFile : public TempFolder {
protected:
    std::string Path() const { return Dir + "gvkvs.kvs"; }
    // Loads the file in the scratch folder into a record filled beforehand with a pattern, so
    // bytes that LoadSettings fails to set would differ from the expected zeros or defaults.
    TSettings Loaded() const {
        TSettings s;
        std::memset(static_cast<void*>(&s), 0xAB, sizeof s);  // what was in memory before must not show through
        LoadSettings(s, Path());
        return s;
    }
};

TEST_F(SettingsFile, DefaultsByteForByte) {
    EXPECT_TRUE(Bytes(DefaultSettings()) == ExpectedDefaults());
}

TEST_F(SettingsFile, MissingFileGivesTheDefaultsAndWritesThem) {
    EXPECT_TRUE(Bytes(Loaded()) == ExpectedDefaults());
    // Loaded must have run first: the file exists only because the load stored the defaults.
    EXPECT_TRUE(Get("gvkvs.kvs") == ExpectedDefaults());
}

TEST_F(SettingsFile, ShortLongAndEmptyFiles) {
    // 100 bytes longer than a record, so that cutting it gives the short, exact and overlong cases
    // from the same data.
    const std::string full = RandomBytes(Size + 100, 1);
    const struct {
        const char* what;
        std::string file;
        std::string record;
    } cases[] = {
        {"empty: all zero", "", std::string(Size, '\0')},
        {"short: only what it covers", full.substr(0, 1000), full.substr(0, 1000) + std::string(Size - 1000, '\0')},
        {"one byte short", full.substr(0, Size - 1), full.substr(0, Size - 1) + std::string(1, '\0')},
        {"exact", full.substr(0, Size), full.substr(0, Size)},
        {"long: its first record", full, full.substr(0, Size)},
    };
    for (const auto& c : cases) {
        Put("gvkvs.kvs", c.file);
        EXPECT_TRUE(Bytes(Loaded()) == c.record) << c.what;
        EXPECT_TRUE(Get("gvkvs.kvs") == c.file) << c.what;  // not rewritten
    }
}

TEST_F(SettingsFile, StoreWritesTheWholeRecordReservedBytesIncluded) {
    const std::string file = RandomBytes(Size + 5, 2);
    Put("gvkvs.kvs", file);
    // The random bytes also fill the reserved fields; the round trip proves that loading and
    // storing carry them unchanged.
    TSettings s = Loaded();
    StoreSettings(s, Path());
    EXPECT_TRUE(Get("gvkvs.kvs") == file.substr(0, Size));  // cut to one record
}

TEST_F(SettingsFile, UnopenableFileGivesDefaultsInMemoryOnly) {
    std::filesystem::create_directory(Path());  // a folder in the file's place
    // LoadSettings swallows the failed attempt to store the defaults, while the direct call to
    // StoreSettings below must raise it.
    EXPECT_TRUE(Bytes(Loaded()) == ExpectedDefaults());
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    EXPECT_THROW(StoreSettings(DefaultSettings(), Path()), EInOutError);

    // A read-only file: not opened, and not replaced by the defaults either.
    std::filesystem::remove(Path());
    const std::string old = RandomBytes(Size, 3);
    Put("gvkvs.kvs", old);
    InjectFileFault(FileOp::Open, 1, EACCES, 2);
    EXPECT_TRUE(Bytes(Loaded()) == ExpectedDefaults());
    // A load that falls back to defaults must not overwrite settings it merely failed to open. The
    // folder listing also shows that no temporary file is left.
    EXPECT_TRUE(Get("gvkvs.kvs") == old);
    EXPECT_EQ(Names(), std::vector<std::string>{"gvkvs.kvs"});
}

TEST_F(SettingsFile, UnreadableFileLeavesWhatWasRead) {
    Put("gvkvs.kvs", RandomBytes(Size, 4));
    InjectFileFault(FileOp::Read, 1, EIO);
    // The file opened, so no defaults apply; the read failed at once, which leaves the zeros set
    // before it.
    EXPECT_TRUE(Bytes(Loaded()) == std::string(Size, '\0'));
}

// Breaks the store at one step at a time: opening, writing, syncing and renaming. In each case the
// error code must be the expected one, the old file must be intact and no other file may remain in
// the folder.
TEST_F(SettingsFile, FailedStoreKeepsTheOldFile) {
    const std::string old = RandomBytes(Size, 5);
    const struct {
        FileOp op;
        int nth;
        int err;
        int code;
    } cases[] = {
        {FileOp::Open, 1, EROFS, 5},
        {FileOp::Write, 1, 0, 101},
        {FileOp::Sync, 1, EIO, 1117},
        {FileOp::Rename, 1, EACCES, 5},
    };
    for (const auto& c : cases) {
        Put("gvkvs.kvs", old);
        InjectFileFault(c.op, c.nth, c.err);
        try {
            StoreSettings(DefaultSettings(), Path());
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, c.code);
        }
        // Clears the fault before the old file is read back, so that the check itself works on
        // undisturbed file operations.
        ClearFileFaults();
        EXPECT_TRUE(Get("gvkvs.kvs") == old);
        EXPECT_EQ(Names(), std::vector<std::string>{"gvkvs.kvs"});
    }
}

}  // namespace
