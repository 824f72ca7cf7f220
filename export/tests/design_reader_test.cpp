/*
 * Builds design packages in a temporary folder, damages some of them, and checks what is
 * extracted, decoded or refused. A package is a fixed-size record followed by attached files, each
 * a 272-byte header and then its data, so the tests find a field by adding up those sizes.
 * Extraction goes to the folder of the entry page's path, kept apart from the package so that a
 * stray file shows in a listing. The preview tests attach the JPEG as the first file, whatever its
 * name, and ask for it with a box size that decides the scale. The last group copies single
 * pictures between two folders.
 */
#include <array>
#include <cstring>

#include <sys/stat.h>

#include <jerror.h>

#include "export/design_reader.h"
#include "export/file_copy.h"
#include "export/tests/test_support.h"
#include "platform/runtime/text.h"
#include "tools/picture.h"

namespace {

class DesignPackage : public TempDirTest {
protected:
    // The out folder is made inside Dir, so the base class has to set up first.
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directory(Dir / "out");
    }
    // Path of an entry page that need not exist: extraction takes just the folder from it, and the
    // tests expect no index.html among the extracted files.
    std::string Out() const { return (Dir / "out" / "index.html").string(); }
    std::vector<std::string> OutFiles() const { return Listing(Dir / "out"); }

    // Overwrites the 32-bit field at position of the package.
    void Patch(const std::string& package, int64_t position, int32_t value) {
        // The whole package is read, changed in memory and written back. The four bytes at
        // position must lie inside the file, and they are stored in the machine's own byte order;
        // memcpy is used because the position need not be aligned.
        Bytes b = ReadAll(package);
        std::memcpy(b.data() + position, &value, 4);
        WriteAll(package, b);
    }
};

// Position of the first attached file's header, straight after the record.
constexpr int64_t First = DesignRecordSize;

TEST_F(DesignPackage, WriterFillsEveryHeaderAsItsOwnPositionAndBlockCounts) {
    struct Case { std::size_t size; int32_t last, full; };
    // LastBlockSize is the size modulo 2048, and FullBlocks comes out as the index of the last
    // block, counted from zero. 2049 bytes take two blocks, the second with 1 byte: 1 and 1. 4096
    // bytes fill two blocks exactly: 0 and 1. An empty file has no block at all, hence -1.
    const Case cases[] = {{0, 0, -1}, {1, 1, 0}, {2048, 0, 0}, {2049, 1, 1}, {4096, 0, 1}};
    std::vector<std::pair<std::string, Bytes>> files;
    for (const Case& c : cases) files.push_back({"f" + std::to_string(c.size), Pattern(c.size)});
    std::string package = MakePackage("p.dp2", files);
    Bytes raw = ReadAll(package);
    int64_t position = First;
    for (const Case& c : cases) {
        TAttachedFileHeader h;
        std::memcpy(&h, raw.data() + position, sizeof h);
        // Offset holds the position of the header itself, not of the data behind it.
        EXPECT_EQ(h.Offset, position);
        EXPECT_EQ(h.Size, static_cast<int32_t>(c.size));
        EXPECT_EQ(h.LastBlockSize, c.last) << c.size;
        EXPECT_EQ(h.FullBlocks, c.full) << c.size;
        EXPECT_EQ(h.FileName.str(), "f" + std::to_string(c.size));
        // The next header follows the data without any padding.
        position += 272 + static_cast<int64_t>(c.size);
    }
    // After the last file nothing is left over: five headers and 8194 bytes of data reach exactly
    // to the end.
    EXPECT_EQ(position, static_cast<int64_t>(raw.size()));
}

TEST_F(DesignPackage, ExtractsFilesOfEveryBlockShapeWhole) {
    // The sizes lie on and around the edges of 2048-byte blocks, where a wrong block count would
    // lose or add a block.
    const std::size_t sizes[] = {0, 1, 2047, 2048, 2049, 4096, 10000};
    std::vector<std::pair<std::string, Bytes>> files;
    for (std::size_t n : sizes) files.push_back({"file" + std::to_string(n) + ".bin", Pattern(n, static_cast<uint8_t>(n))});
    ExtractAttachedFiles(MakePackage("p.dp2", files), Out());
    for (const auto& [name, data] : files) {
        ASSERT_TRUE(fs::exists(Dir / "out" / name)) << name;
        EXPECT_EQ(ReadAll(Dir / "out" / name), data) << name;
    }
    // The count shows that extraction left nothing besides the attached files.
    EXPECT_EQ(OutFiles().size(), std::size(sizes));
}

TEST_F(DesignPackage, RecordReadsBackAndAPackageOfJustTheRecordHasNothingAttached) {
    std::string package = MakePackage("p.dp2", {}, "Modrý"_cp);
    ASSERT_EQ(fs::file_size(package), DesignRecordSize);
    auto record = std::make_unique<TDesignRecord>();
    ReadDesignRecord(package, *record);
    EXPECT_EQ(record->Name.str(), "Modrý"_cp);
    EXPECT_EQ(record->MaxProductLen, 10);
    // Nothing attached is an ordinary state, answered with an empty optional; only a damaged
    // package raises an error.
    EXPECT_FALSE(ReadPreviewPicture(package, 100, 100).has_value());
    ExtractAttachedFiles(package, Out());
    EXPECT_TRUE(OutFiles().empty());
}

TEST_F(DesignPackage, ShortRecordFailsAndKeepsThePreviousRecordWhole) {
    std::string package = MakePackage("p.dp2", {}, "Nový"_cp);
    // One byte less than the record is enough to make the read fail.
    fs::resize_file(package, DesignRecordSize - 1);
    auto record = std::make_unique<TDesignRecord>();
    record->Name = "Starý"_cp;
    record->MaxPriceLen = 7;
    try {
        ReadDesignRecord(package, *record);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioerr::ReadBeyondEnd);
        EXPECT_STREQ(e.what(), "Read beyond end of file");
    }
    // A failed read must not leave a mixture of two designs, so the caller's record changes either
    // as a whole or not at all. Both a text and a number are checked for that.
    EXPECT_EQ(record->Name.str(), "Starý"_cp);
    EXPECT_EQ(record->MaxPriceLen, 7);
}

TEST_F(DesignPackage, MissingPackageIsFileNotFound) {
    try {
        ReadDesignRecord(At("none.dp2"));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioerr::FileNotFound);
    }
}

TEST_F(DesignPackage, FolderOrPipeInThePackagesPlaceIsAccessDeniedWithoutWaiting) {
    fs::create_directory(Dir / "folder.dp2");
    // Opening a pipe for reading normally waits until somebody writes to it. A reader that did so
    // before checking what it has opened would hang the test here instead of failing.
    ASSERT_EQ(::mkfifo(At("pipe.dp2").c_str(), 0600), 0);
    for (const char* name : {"folder.dp2", "pipe.dp2"}) {
        try {
            ReadDesignRecord(At(name));
            ADD_FAILURE() << name;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, ioerr::AccessDenied) << name;
        }
    }
}

TEST_F(DesignPackage, OnlyTheBaseNameOfFileNameIsUsed) {
    struct Case { const char* stored; const char* extracted; };
    // A stored name is cut after its last backslash, slash or colon, whichever comes last.
    // "..:evil4.txt" therefore gives evil4.txt, and a path leading upwards loses its folders along
    // with the rest.
    const Case cases[] = {
        {"C:\\design\\gfx\\logo.gif", "logo.gif"},
        {"gfx/icons/a.png", "a.png"},
        {"D:b.css", "b.css"},
        {"../../evil1.txt", "evil1.txt"},
        {"..\\..\\evil2.txt", "evil2.txt"},
        {"/etc/evil3.txt", "evil3.txt"},
        {"..:evil4.txt", "evil4.txt"},
    };
    std::vector<std::pair<std::string, Bytes>> files;
    // The index of the case goes into the pattern, so the contents tell the files apart if two
    // names get mixed up.
    for (const Case& c : cases) files.push_back({c.stored, Pattern(100, static_cast<uint8_t>(files.size()))});
    ExtractAttachedFiles(MakePackage("p.dp2", files), Out());
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        expected.push_back(cases[i].extracted);
        EXPECT_EQ(ReadAll(Dir / "out" / cases[i].extracted), files[i].second) << cases[i].stored;
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(OutFiles(), expected);
    // Beside the out folder there is still just the package: no name led one level up.
    EXPECT_EQ(Listing(Dir), (std::vector<std::string>{"out", "p.dp2"}));
}

TEST_F(DesignPackage, NamesThatAreNoFileAreRefusedBeforeAnythingIsWritten) {
    // These names leave an empty string, "." or ".." once the folders are cut off: "gfx\" and "C:"
    // end up empty, "sub/.." ends up as "..".
    for (const char* name : {"..", "sub/..", ".", "C:\\dir\\.", "gfx\\", "C:", ""}) {
        SCOPED_TRACE(name);
        // The good file comes first on purpose. If names were checked one at a time while writing,
        // ok.txt would already be in the folder when the bad name is met.
        std::string package = MakePackage("p.dp2", {{"ok.txt", Pattern(10)}, {name, Pattern(10)}});
        EXPECT_THROW(ExtractAttachedFiles(package, Out()), EDesignPackageError);
        EXPECT_TRUE(OutFiles().empty());
    }
    EXPECT_EQ(Listing(Dir), (std::vector<std::string>{"out", "p.dp2"}));
}

TEST_F(DesignPackage, EntryPathWithoutFolderExtractsIntoTheCurrentFolder) {
    std::string package = MakePackage("p.dp2", {{"C:\\x\\a.css", Pattern(5)}});
    fs::path before = fs::current_path();
    // The current folder belongs to the whole process, so it is put back before the checks and the
    // tests that follow.
    fs::current_path(Dir / "out");
    ExtractAttachedFiles(package, "index.html");
    fs::current_path(before);
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"a.css"});
}

TEST_F(DesignPackage, PipeInATargetsPlaceIsReplacedWithoutWaiting) {
    ASSERT_EQ(::mkfifo((Dir / "out" / "big.bin").c_str(), 0600), 0);
    // 100000 bytes are more than a Linux pipe holds by default (65536), so writing into the pipe
    // itself would block even if opening it did not. The pipe has to give way to a regular file.
    ExtractAttachedFiles(MakePackage("p.dp2", {{"big.bin", Pattern(100000)}}), Out());
    EXPECT_TRUE(fs::is_regular_file(Dir / "out" / "big.bin"));
    EXPECT_EQ(ReadAll(Dir / "out" / "big.bin"), Pattern(100000));
}

TEST_F(DesignPackage, LaterFileOfTheSameBaseNameWins) {
    // Both names come down to x.gif. The files are written in package order, so the second one
    // replaces the first.
    ExtractAttachedFiles(MakePackage("p.dp2", {{"a/x.gif", Pattern(10, 1)}, {"b\\x.gif", Pattern(20, 2)}}), Out());
    EXPECT_EQ(ReadAll(Dir / "out" / "x.gif"), Pattern(20, 2));
}

TEST_F(DesignPackage, ASingleStrayByteAtTheEndIsIgnored) {
    std::string package = MakePackage("p.dp2", {{"a.txt", Pattern(300)}});
    // Growing the file appends a zero byte. One byte after a file's data is tolerated, while two
    // already count as a header cut short, as the damage cases below show.
    fs::resize_file(package, fs::file_size(package) + 1);
    ExtractAttachedFiles(package, Out());
    EXPECT_EQ(OutFiles(), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(ReadAll(Dir / "out" / "a.txt"), Pattern(300));
}

// Damage that the format does not provide for: a clear message and nothing written.
TEST_F(DesignPackage, DamagedPackagesAreReportedAndWriteNothing) {
    struct Case {
        const char* what;
        int64_t extraBytes;  // bytes added (or, negative, cut) at the end
        int64_t patchAt;     // -1 for none
        int32_t value;
        const char* message;
    };
    // Position of the second header: the first file's header and its 3000 bytes of data lie in
    // between. Offset is at its start and Size four bytes further on.
    const int64_t second = First + 272 + 3000;
    // Each case spoils one thing in a package that is otherwise sound. 271 bytes are one less than
    // a header. b.txt has 2500 bytes, so its LastBlockSize is 452 and its FullBlocks 1; the 5
    // written at byte 12 of the header fits neither.
    const Case cases[] = {
        {"two stray bytes", 2, -1, 0, "neúplná hlavička"},
        {"271 stray bytes", 271, -1, 0, "neúplná hlavička"},
        {"second file's data cut short", -1, -1, 0, "mimo balíček"},
        {"negative Offset", 0, second, -5, "mimo balíček"},
        {"negative Size", 0, second + 4, -1, "mimo balíček"},
        {"Size past the end", 0, second + 4, 1 << 30, "mimo balíček"},
        {"Offset past the end", 0, second, 1 << 30, "mimo balíček"},
        {"Offset pointing back to the first header", 0, second, static_cast<int32_t>(First), "překrývají"},
        {"block counts that disagree with Size", 0, second + 12, 5, "chybná velikost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string package = MakePackage("p.dp2", {{"a.txt", Pattern(3000)}, {"b.txt", Pattern(2500)}});
        // file_size is unsigned, so adding -1 wraps round to one byte less; a positive count pads
        // the file with zeros.
        if (c.extraBytes) fs::resize_file(package, fs::file_size(package) + c.extraBytes);
        if (c.patchAt >= 0) Patch(package, c.patchAt, c.value);
        try {
            ExtractAttachedFiles(package, Out());
            ADD_FAILURE() << "no error";
        } catch (const EDesignPackageError& e) {
            // The message is in code page 1250, while the literals here are UTF-8, so it is
            // converted before it is compared.
            const std::string message = Cp1250ToUtf8(e.Message);
            // rfind with position 0 can match at the very start alone, which makes this a test for
            // a prefix.
            EXPECT_EQ(message.rfind("Balíček s designem je poškozený: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_EQ(message.substr(message.size() - 2), " !");
        }
        // The first file is intact in these cases and still is not written: the whole package has
        // to be checked before the first file is created.
        EXPECT_TRUE(OutFiles().empty());
    }
}

TEST_F(DesignPackage, HeaderCutShortRightAfterTheRecord) {
    // With no file in front of it, even a single byte counts as the start of a header and is
    // refused, unlike the stray byte after a file's data. The preview goes by the same rule.
    for (int64_t extra : {1, 100, 271}) {
        std::string package = MakePackage("p.dp2", {});
        fs::resize_file(package, DesignRecordSize + extra);
        EXPECT_THROW(ExtractAttachedFiles(package, Out()), EDesignPackageError) << extra;
        EXPECT_THROW(ReadPreviewPicture(package, 100, 100), EDesignPackageError) << extra;
    }
    EXPECT_TRUE(OutFiles().empty());
}

TEST_F(DesignPackage, MissingTargetFolderIsPathNotFound) {
    std::string package = MakePackage("p.dp2", {{"a.txt", Pattern(10)}});
    try {
        // Extraction does not create the folder; a missing one is reported as an error.
        ExtractAttachedFiles(package, At("missing/index.html"));
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioerr::PathNotFound);
    }
}

TEST_F(DesignPackage, ShortWriteWhileExtractingIsDiskFull) {
    // 4096 bytes make exactly two blocks, so the fault hits the last write, when the first block
    // has already gone out.
    std::string package = MakePackage("p.dp2", {{"a.bin", Pattern(4096)}});
    InjectFileFault(FileOp::Write, 2, 0);  // the second block's write is cut short
    try {
        ExtractAttachedFiles(package, Out());
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioerr::DiskFull);
        EXPECT_STREQ(e.what(), "Disk full");
    }
}

// ---- preview

TDecodedPicture Stripes(int width, int height) {
    // The left half is red (230, 20, 20) and the right half blue (10, 20, 220). With an odd width
    // the middle column belongs to the right half, since width / 2 rounds down.
    TDecodedPicture p;
    p.Width = width;
    p.Height = height;
    // The cast comes before the products so that they are worked out in size_t and cannot overflow
    // an int.
    p.Rgb.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* px = &p.Rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            px[0] = x < width / 2 ? 230 : 10;
            px[1] = 20;
            px[2] = x < width / 2 ? 20 : 220;
        }
    return p;
}

TEST_F(DesignPackage, PreviewDecodesToItsSizeAndColours) {
    std::string package = MakePackage("p.dp2", {{"C:\\n\\preview.jpg", EncodeJpeg(Stripes(120, 90), 95)}, {"b", Pattern(10)}});
    // The box is as large as the picture, so it is decoded at full size.
    std::optional<TDecodedPicture> picture = ReadPreviewPicture(package, 120, 90);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width, 120);
    EXPECT_EQ(picture->Height, 90);
    ASSERT_EQ(picture->Rgb.size(), 120u * 90 * 3);
    // Row 45 is the middle one, and columns 10 and 110 are far from the border at 60, where JPEG
    // blurs the colours. The bounds leave 50 for the loss: 230 has to stay above 180, 20 below 70.
    const uint8_t* left = &picture->Rgb[(45 * 120 + 10) * 3];
    const uint8_t* right = &picture->Rgb[(45 * 120 + 110) * 3];
    EXPECT_GT(left[0], 180);
    EXPECT_LT(left[2], 70);
    EXPECT_LT(right[0], 70);
    EXPECT_GT(right[2], 180);
}

TEST_F(DesignPackage, PreviewThatIsNoJpegRaisesTheDecodersErrorAndLeavesNoFile) {
    struct Case { const char* what; Bytes data; int code; };
    Bytes notJpeg = Pattern(500);
    // A JPEG starts with the bytes FF D8; the 'G' makes sure that this data does not, whatever the
    // pattern gives.
    notJpeg[0] = 'G';
    const Case cases[] = {
        {"a GIF-like file", notJpeg, JERR_NO_SOI},
        {"an empty file", Bytes{}, JERR_INPUT_EMPTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string package = MakePackage("p.dp2", {{"preview.jpg", c.data}});
        fs::path before = fs::current_path();
        // With out as the current folder, a working file created under a bare name would show up
        // in the listing below.
        fs::current_path(Dir / "out");
        try {
            ReadPreviewPicture(package, 100, 100);
            ADD_FAILURE() << "no error";
        } catch (const EJPEG& e) {
            EXPECT_EQ(e.ErrorCode, c.code);
            EXPECT_EQ(e.Message, "JPEG error #" + std::to_string(c.code));
        }
        fs::current_path(before);
        EXPECT_TRUE(OutFiles().empty());
        EXPECT_EQ(Listing(Dir), (std::vector<std::string>{"out", "p.dp2"}));
    }
}

TEST_F(DesignPackage, PreviewCutShortStillDecodesAtFullSize) {
    TDecodedPicture noisy = Stripes(200, 200);
    // XOR with values from 0 to 60 adds noise that compresses badly, so the JPEG grows long enough
    // for the cut. The results stay within a byte.
    for (std::size_t i = 0; i < noisy.Rgb.size(); ++i) noisy.Rgb[i] = static_cast<uint8_t>(noisy.Rgb[i] ^ (i * 37 % 61));
    Bytes jpeg = EncodeJpeg(noisy);
    ASSERT_GT(jpeg.size(), 8000u);  // the cut falls well inside the picture data
    // The frame header near the start survives the cut, so the picture keeps its size. The missing
    // rest is a warning to libjpeg, not an error.
    jpeg.resize(jpeg.size() / 2);
    std::optional<TDecodedPicture> picture = ReadPreviewPicture(MakePackage("p.dp2", {{"preview.jpg", jpeg}}), 200, 200);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width, 200);
    EXPECT_EQ(picture->Height, 200);
}

// A JPEG of a 16 x 16 picture, baseline or in a few scans, whose frame claims width x height pixels.
Bytes ClaimingSize(int width, int height, bool progressive) {
    // The data covers 16 x 16 pixels and runs out long before the claimed size. The decoder treats
    // that as data cut short, so whether the picture is refused depends on the claim alone.
    Bytes jpeg = EncodeJpeg(Stripes(16, 16), 90, progressive ? ScansOfOneCoefficient(3) : std::vector<TJpegScan>{});
    ClaimFrameSize(jpeg, width, height);
    return jpeg;
}

TEST_F(DesignPackage, PreviewClaimingAHugeSizeIsRefusedBeforeDecoding) {
    struct Case { int width, height; bool progressive, refused; };
    // 60000 x 60000 has 7500 x 7500 = 56250000 luma blocks, beyond the 30000000 of MaxPreviewWork.
    // 8192 x 4097 is just over MaxDecodedPixels, which counts at full size and not at 1/8. 8192 x
    // 8192 progressive has 1024 x 1024 luma blocks of 128 bytes, 128 MiB, and chroma halved both
    // ways adds 64 MiB: exactly MaxPreviewCoefficientBytes. Eight more rows go past it.
    const Case cases[] = {
        {60000, 60000, false, true},  // more work than a preview may take
        {8192, 4097, false, false},   // one scan: size alone is no reason
        {6000, 4000, true, false},    // a camera's picture in many scans
        {8192, 8192, true, false},    // its coefficients just fit the memory
        {8192, 8200, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + (c.progressive ? " progressive" : ""));
        try {
            std::optional<TDecodedPicture> picture = ReadPreviewPicture(
                MakePackage("p.dp2", {{"preview.jpg", ClaimingSize(c.width, c.height, c.progressive)}}), 100, 100);
            EXPECT_FALSE(c.refused);
            // None of the accepted sizes fits the box even at 1/8, the smallest scale, so that
            // scale is used. Their widths divide by 8 without a remainder.
            EXPECT_EQ(picture->Width, c.width / 8);
        } catch (const EJPEG& e) {
            EXPECT_TRUE(c.refused);
            EXPECT_EQ(e.ErrorCode, JERR_IMAGE_TOO_BIG);
        }
    }
}

TEST_F(DesignPackage, PreviewWithTooManyScansIsRefusedAsTheDecodersError) {
    // MaxPreviewScans itself is still allowed; the picture below has one scan more and is refused.
    const Bytes sane = EncodeJpeg(Stripes(200, 200), 90, ScansOfOneCoefficient(MaxPreviewScans));
    EXPECT_EQ(ReadPreviewPicture(MakePackage("p.dp2", {{"preview.jpg", sane}}), 200, 200)->Width, 200);
    const Bytes many = EncodeJpeg(Stripes(200, 200), 90, ScansOfOneCoefficient(MaxPreviewScans + 1));
    try {
        ReadPreviewPicture(MakePackage("p.dp2", {{"preview.jpg", many}}), 200, 200);
        FAIL() << "no error";
    } catch (const EJPEG& e) {
        EXPECT_EQ(e.ErrorCode, JERR_EOI_EXPECTED);
        EXPECT_EQ(e.Message, "JPEG error #" + std::to_string(JERR_EOI_EXPECTED));
    }
}

TEST_F(DesignPackage, PreviewLargerThanItsBoxIsDecodedAtTheLargestScaleThatFits) {
    struct Case { int width, height; bool progressive; int shownWidth, shownHeight; };
    // 120 x 90 does not fit at 7/8, where it is 105 wide; 6/8 gives 90 x 67.5, and libjpeg rounds
    // up to 68. 400 x 300 fits exactly at 2/8. 50 x 1600 at 1/8 is 6.25 wide, rounded up to 7, and
    // still 200 high.
    const Case cases[] = {
        {100, 100, false, 100, 100},  // fits: full size
        {120, 90, false, 90, 68},     // 6/8
        {400, 300, true, 100, 75},    // 2/8
        {50, 1600, false, 7, 200},    // nothing fits: 1/8, cut off by the box
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes jpeg = EncodeJpeg(Stripes(c.width, c.height), 95, c.progressive ? ScansOfOneCoefficient(20) : std::vector<TJpegScan>{});
        std::optional<TDecodedPicture> picture = ReadPreviewPicture(MakePackage("p.dp2", {{"preview.jpg", jpeg}}), 100, 100);
        ASSERT_TRUE(picture.has_value());
        EXPECT_EQ(picture->Width, c.shownWidth);
        EXPECT_EQ(picture->Height, c.shownHeight);
        ASSERT_EQ(picture->Rgb.size(), static_cast<std::size_t>(c.shownWidth) * c.shownHeight * 3);
        // The pixels are one column in from either edge of the middle row. In the picture 7 pixels
        // wide these are columns 1 and 5, made from source columns 8 to 15 and 40 to 47, clear of
        // the border at 25.
        const uint8_t* left = &picture->Rgb[(c.shownHeight / 2 * c.shownWidth + 1) * 3];
        const uint8_t* right = &picture->Rgb[(c.shownHeight / 2 * c.shownWidth + c.shownWidth - 2) * 3];
        EXPECT_GT(left[0], 150);
        EXPECT_GT(right[2], 150);
    }
}

// The pixel at (x, y) of a decoded picture, against an expected colour within JPEG's loss.
void ExpectColour(const TDecodedPicture& p, int x, int y, std::array<int, 3> rgb) {
    // The point must lie inside the picture; the index is not checked. A grey picture is expected
    // as three equal channels.
    const uint8_t* px = &p.Rgb[(static_cast<std::size_t>(y) * p.Width + x) * 3];
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(px[i], rgb[i], 6) << "channel " << i << " at " << x << ", " << y;
}

TEST_F(DesignPackage, PhotosAndPrintPicturesShowInTheirColours) {
    struct Case {
        const char* what;
        TJpegSource source;
        TJpegFormat format;
        std::array<int, 3> left, right;
    };
    const TJpegFormat imageMagick{92, true, true};  // progressive, 4:4:4 from quality 90 up
    const TJpegFormat jpegtran{90, true, false};     // progressive, a phone's 4:2:0 kept
    const TJpegFormat adobe{90, false};
    // Without the marker the samples count as plain amounts of ink, where 0 is none and 255 full.
    TJpegFormat plainCmyk = adobe;
    plainCmyk.AdobeMarker = false;
    TJpegFormat ycck = adobe;
    ycck.Ycck = true;
    TJpegFormat progressiveCmyk = adobe;
    progressiveCmyk.Progressive = true;
    // With Adobe's inverted samples 200 x 220 / 255 gives a red of 173. The plain ones are turned
    // round first: (255 - 40) x (255 - 30) / 255 = 190. Four zeros are therefore white in the
    // plain picture, as four times 255 is in Adobe's.
    const Case cases[] = {
        {"progressive 4000 x 3000", HalvesSource(4000, 3000, {200, 60, 30}, {20, 90, 210}), imageMagick, {200, 60, 30}, {20, 90, 210}},
        {"progressive 4032 x 3024", HalvesSource(4032, 3024, {200, 60, 30}, {20, 90, 210}), jpegtran, {200, 60, 30}, {20, 90, 210}},
        {"progressive 6000 x 4000", HalvesSource(6000, 4000, {30, 160, 60}, {250, 240, 200}), imageMagick, {30, 160, 60}, {250, 240, 200}},
        {"grey progressive 6000 x 4000", HalvesSource(6000, 4000, {40}, {190}), jpegtran, {40, 40, 40}, {190, 190, 190}},
        // Adobe's inverted samples: red is C x K / 255.
        {"CMYK 800 x 600, Adobe", HalvesSource(800, 600, {200, 100, 50, 220}, {255, 255, 255, 255}), adobe, {173, 86, 43}, {255, 255, 255}},
        {"CMYK 800 x 600, plain", HalvesSource(800, 600, {40, 120, 200, 30}, {0, 0, 0, 0}), plainCmyk, {190, 119, 49}, {255, 255, 255}},
        {"YCCK 800 x 600", HalvesSource(800, 600, {200, 100, 50, 220}, {255, 0, 255, 255}), ycck, {173, 86, 43}, {255, 0, 255}},
        {"CMYK progressive 1600 x 1200", HalvesSource(1600, 1200, {200, 100, 50, 220}, {255, 255, 255, 128}), progressiveCmyk, {173, 86, 43}, {128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes jpeg = EncodeJpeg(c.source, c.format);
        std::optional<TDecodedPicture> picture = ReadPreviewPicture(MakePackage("p.dp2", {{"preview.jpg", jpeg}}), 100, 100);
        ASSERT_TRUE(picture.has_value());
        // libjpeg rounds scaled sizes up. All the pictures come at 1/8: 800 x 600 fits the box
        // there exactly, at 100 x 75, and the larger ones have no smaller scale to go to.
        const int width = (c.source.Width + 7) / 8, height = (c.source.Height + 7) / 8;
        ASSERT_EQ(picture->Width, width);
        ASSERT_EQ(picture->Height, height);
        // One quarter and three quarters of the width are the middles of the two halves, away from
        // the border between them.
        ExpectColour(*picture, width / 4, height / 2, c.left);
        ExpectColour(*picture, width * 3 / 4, height / 2, c.right);
    }
}

// Light falling across the picture, with squares of 64 pixels in a second colour.
TJpegSource Scene(int width, int height) {
    // The lambda runs after this function has returned, so it holds its own copy of width. It
    // fills one row of width x 3 bytes per call; the sums stay below 256, the largest being 40 +
    // 199.
    return {width, height, 3, [width](int y, uint8_t* row) {
                for (int x = 0; x < width; ++x) {
                    const bool square = (x / 64 + y / 64) % 2 == 0;
                    row[x * 3] = static_cast<uint8_t>(square ? 40 + x % 200 : 220);
                    row[x * 3 + 1] = static_cast<uint8_t>(y % 256);
                    row[x * 3 + 2] = static_cast<uint8_t>(square ? 200 : 30 + (x + y) % 150);
                }
            }};
}

TEST_F(DesignPackage, ProgressivePreviewAtOneEighthShowsAsTheSamePictureInOneScan) {
    const TJpegSource scene = Scene(1600, 1200);
    // The quality is the same, so both files hold the same coefficients and differ in how these
    // are split into scans. That is why equal pixels can be asked for, not merely similar ones.
    const Bytes baseline = EncodeJpeg(scene, {95, false});
    const Bytes progressive = EncodeJpeg(scene, {95, true});
    const TDecodedPicture a = *ReadPreviewPicture(MakePackage("a.dp2", {{"a.jpg", baseline}}), 100, 100);
    const TDecodedPicture b = *ReadPreviewPicture(MakePackage("b.dp2", {{"b.jpg", progressive}}), 100, 100);
    ASSERT_EQ(a.Width, 200);
    ASSERT_EQ(b.Width, 200);
    // At 1/8 the skipped scans change nothing: the same pixels as libjpeg gives for one scan.
    EXPECT_EQ(a.Rgb, b.Rgb);
}

TEST_F(DesignPackage, PreviewOfHostileScansIsRefusedAsTheDecodersError) {
    struct Case { const char* what; Bytes jpeg; bool refused; };
    // The bytes are taken by value, so the size is changed in a copy.
    auto claiming = [](Bytes jpeg, int width, int height) {
        ClaimFrameSize(jpeg, width, height);
        return jpeg;
    };
    const Bytes small = EncodeJpeg(Stripes(16, 16), 90, ScansOfEveryBit(2));
    // 2112 scans are far beyond MaxPreviewScans. At 8192 x 8192 a DC scan visits 1024 x 1024 luma
    // blocks and half as many for chroma, 1572864 together. 19 scans and the output make 31457280,
    // past MaxPreviewWork; 3 scans and the output make 6291456, well within it.
    const Case cases[] = {
        // Every bit of every coefficient in its own scan, over a frame of 4096 x 4096.
        {"2112 scans", claiming(EncodeJpeg(Stripes(16, 16), 90, ScansOfEveryBit(2112)), 4096, 4096), true},
        // Within the scan count, but one DC scan after another over the largest frame.
        {"19 DC scans", claiming(RepeatLastScan(small, 2, 19), 8192, 8192), true},
        {"3 DC scans", claiming(RepeatLastScan(small, 2, 3), 8192, 8192), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            std::optional<TDecodedPicture> picture = ReadPreviewPicture(MakePackage("p.dp2", {{"preview.jpg", c.jpeg}}), 100, 100);
            EXPECT_FALSE(c.refused);
            EXPECT_EQ(picture->Width, 1024);
        } catch (const EJPEG& e) {
            EXPECT_TRUE(c.refused);
            // Too many scans and too much work while the scans arrive end in the same error code.
            EXPECT_EQ(e.Message, "JPEG error #" + std::to_string(JERR_EOI_EXPECTED));
        }
    }
}

// ---- copying row pictures

class PictureCopy : public TempDirTest {
protected:
    void SetUp() override {
        TempDirTest::SetUp();
        fs::create_directory(Dir / "src");
        fs::create_directory(Dir / "out");
    }
    // CopyFileToFolder is given its folder with the slash at the end.
    std::string OutFolder() const { return (Dir / "out").string() + "/"; }
};

TEST_F(PictureCopy, CopiesInBlocksAndReplacesAnExistingTarget) {
    // The sources are empty, exactly one block, and two blocks with 904 bytes more. The old target
    // is longer than any of them, so a target that was not emptied first would keep its old tail.
    for (std::size_t n : {0, 2048, 5000}) {
        WriteAll(Dir / "src" / "a.jpg", Pattern(n, 3));
        WriteAll(Dir / "out" / "a.jpg", Pattern(9000, 9));
        CopyFileToFolder(At("src/a.jpg"), OutFolder());
        EXPECT_EQ(ReadAll(Dir / "out" / "a.jpg"), Pattern(n, 3)) << n;
    }
}

TEST_F(PictureCopy, MissingSourceLeavesTheTargetUntouched) {
    WriteAll(Dir / "out" / "a.jpg", Pattern(10, 4));
    // A missing source is passed over without an error, and this has to be found out before the
    // target is opened, or the old picture would be lost.
    CopyFileToFolder(At("src/a.jpg"), OutFolder());
    EXPECT_EQ(ReadAll(Dir / "out" / "a.jpg"), Pattern(10, 4));
    // A path that ends in its folder names no file, so nothing is created.
    CopyFileToFolder(At("src/"), OutFolder());
    EXPECT_EQ(Listing(Dir / "out"), std::vector<std::string>{"a.jpg"});
}

TEST_F(PictureCopy, SourceThatIsTheTargetStaysWhole) {
    WriteAll(Dir / "out" / "a.jpg", Pattern(3000, 5));
    // Emptying the target would destroy the source before it is read. The second call spells the
    // same file differently, so comparing the two paths as text would not be enough.
    CopyFileToFolder(At("out/a.jpg"), OutFolder());
    CopyFileToFolder(At("out/../out/a.jpg"), OutFolder());
    EXPECT_EQ(ReadAll(Dir / "out" / "a.jpg"), Pattern(3000, 5));
}

TEST_F(PictureCopy, ShortWriteIsDiskFullInsteadOfACutPicture) {
    WriteAll(Dir / "src" / "a.jpg", Pattern(5000));
    // 5000 bytes go out in three blocks, and the fault cuts the second one short.
    InjectFileFault(FileOp::Write, 2, 0);
    try {
        CopyFileToFolder(At("src/a.jpg"), OutFolder());
        FAIL() << "a cut-off copy reported as success";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.ErrorCode, ioerr::DiskFull);
    }
}

}  // namespace
