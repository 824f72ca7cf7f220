#include "workbook/workbook_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/runtime/files.h"
#include "platform/runtime/text.h"
#include "workbook/workbook_file.h"

namespace {

constexpr std::size_t HeadBytes = 64 * 1024;  // every signature below but two lies within this

// The first bytes of the file, with bounds-checked reads; anything past them reads as absent.
class Head {
public:
    explicit Head(const TFileBytes& file) : File(file), Size(file.Size()) {
        Bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(Size, HeadBytes)));
        Bytes.resize(file.ReadAt(0, Bytes.data(), Bytes.size()));
    }

    bool Has(std::size_t at, std::string_view s) const {
        return at + s.size() <= Bytes.size() && std::memcmp(Bytes.data() + at, s.data(), s.size()) == 0;
    }
    bool Holds(std::size_t at, std::size_t n) const { return at + n <= Bytes.size(); }
    unsigned U8(std::size_t at) const { return Holds(at, 1) ? Bytes[at] : 0; }
    unsigned U16LE(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    unsigned U16BE(std::size_t at) const { return U8(at) << 8 | U8(at + 1); }
    std::uint32_t U32LE(std::size_t at) const { return U16LE(at) | std::uint32_t(U16LE(at + 2)) << 16; }
    std::uint32_t U32BE(std::size_t at) const { return std::uint32_t(U16BE(at)) << 16 | U16BE(at + 2); }
    // n bytes at any offset of the file; empty when the file does not hold them all.
    std::string Far(std::uint64_t at, std::size_t n) const {
        std::string s(n, '\0');
        return File.ReadAt(at, s.data(), n) == n ? s : std::string();
    }

    const TFileBytes& File;
    const std::uint64_t Size;
    std::vector<unsigned char> Bytes;
};

bool Printable4(const Head& h, std::size_t at) {
    for (std::size_t i = at; i < at + 4; ++i) {
        const unsigned c = h.U8(i);
        if (!h.Holds(i, 1) || c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// A JPEG's markers from its start: at least two well-formed segments, or the start of a scan.
bool JpegSegments(const Head& h) {
    std::size_t at = 2;
    for (int segments = 0;; ++segments) {
        if (segments == 2) return true;
        if (!h.Holds(at, 4)) return false;
        if (h.U8(at) != 0xFF) return false;
        const unsigned m = h.U8(at + 1);
        const bool known = (m >= 0xC0 && m <= 0xCF && m != 0xC8) || m == 0xDB || m == 0xDD ||
                           (m >= 0xE0 && m <= 0xEF) || m == 0xFE;
        if (m == 0xDA) return segments >= 1;
        if (!known) return false;
        const unsigned length = h.U16BE(at + 2);
        if (length < 2) return false;
        at += 2 + length;
    }
}

bool ZipEntry(const Head& h) {
    return (h.Has(0, "PK\x03\x04") && h.U16LE(4) <= 100) || h.Has(0, "PK\x05\x06") || h.Has(0, "PK\x07\x08PK");
}

bool Gzip(const Head& h) {
    const unsigned xfl = h.U8(8), os = h.U8(9);
    return h.Has(0, "\x1F\x8B\x08") && (h.U8(3) & 0xE0) == 0 && (xfl == 0 || xfl == 2 || xfl == 4) &&
           (os <= 13 || os == 255);
}

bool Bzip2(const Head& h) {
    return h.Has(0, "BZh") && h.U8(3) >= '1' && h.U8(3) <= '9' &&
           (h.Has(4, "\x31\x41\x59\x26\x53\x59") || h.Has(4, "\x17\x72\x45\x38\x50\x90"));
}

bool Elf(const Head& h) {
    const unsigned cls = h.U8(4), data = h.U8(5);
    return h.Has(0, "\x7F" "ELF") && (cls == 1 || cls == 2) && (data == 1 || data == 2) && h.U8(6) == 1;
}

bool WindowsExecutable(const Head& h) {
    if (!h.Has(0, "MZ")) return false;
    const std::uint32_t pe = h.U32LE(0x3C);
    return pe >= 0x40 && h.Far(pe, 4) == std::string("PE\0\0", 4);
}

bool JavaOrFatMachO(const Head& h) {
    return h.Has(0, "\xCA\xFE\xBA\xBE") && (h.U32BE(4) - 1 < 32 || (h.U16BE(6) >= 45 && h.U16BE(6) <= 80));
}

bool MachO(const Head& h) {
    return h.Has(0, "\xFE\xED\xFA\xCE") || h.Has(0, "\xFE\xED\xFA\xCF") || h.Has(0, "\xCE\xFA\xED\xFE") ||
           h.Has(0, "\xCF\xFA\xED\xFE");
}

// ISO base media (MP4, MOV, HEIC, AVIF, 3GP): a first box "ftyp" with a brand of four characters.
bool IsoMedia(const Head& h) {
    const std::uint32_t size = h.U32BE(0);
    return h.Has(4, "ftyp") && size >= 16 && size <= 4096 && size % 4 == 0 && Printable4(h, 8);
}

// A font's table directory: its count, and the binary-search fields every font writer derives from it.
bool FontDirectory(const Head& h, std::size_t at) {
    const unsigned tables = h.U16BE(at), searchRange = h.U16BE(at + 2), selector = h.U16BE(at + 4);
    return tables >= 1 && tables <= 512 && selector <= 9 && searchRange == 16u << selector &&
           (1u << selector) <= tables && (2u << selector) > tables;
}

bool Font(const Head& h) {
    if (h.Has(0, std::string_view("\0\x01\0\0", 4)) || h.Has(0, "OTTO") || h.Has(0, "true") || h.Has(0, "typ1"))
        return FontDirectory(h, 4);
    const std::uint32_t version = h.U32BE(4);
    if (h.Has(0, "ttcf")) return (version == 0x00010000 || version == 0x00020000) && h.U32BE(8) - 1 < 4096;
    return (h.Has(0, "wOFF") || h.Has(0, "wOF2")) && h.U32BE(8) == h.Size;
}

// ICO and CUR: a count of pictures, the first one's entry pointing past the entries into the file.
bool IconFile(const Head& h) {
    if (!h.Has(0, std::string_view("\0\0\x01\0", 4)) && !h.Has(0, std::string_view("\0\0\x02\0", 4))) return false;
    const unsigned count = h.U16LE(4);
    if (count == 0 || !h.Holds(6, 16)) return false;
    const std::uint64_t size = h.U32LE(6 + 8), offset = h.U32LE(6 + 12);
    const unsigned bits = h.U16LE(6 + 6);
    const bool icon = h.U8(2) == 1;
    return h.U8(6 + 3) == 0 && size > 0 && offset >= 6 + 16u * count && offset + size <= h.Size &&
           (!icon || (h.U16LE(6 + 4) <= 1 && (bits == 0 || bits == 1 || bits == 4 || bits == 8 || bits == 16 ||
                                                bits == 24 || bits == 32)));
}

bool Riff(const Head& h) { return (h.Has(0, "RIFF") || h.Has(0, "RIFX")) && Printable4(h, 8); }

bool Bitmap(const Head& h) { return h.Has(0, "BM") && h.U32LE(2) == h.Size && h.U32LE(6) == 0; }

bool Tiff(const Head& h) {
    return (h.Has(0, std::string_view("II*\0", 4)) && h.U32LE(4) >= 8 && h.U32LE(4) < h.Size) ||
           (h.Has(0, std::string_view("MM\0*", 4)) && h.U32BE(4) >= 8 && h.U32BE(4) < h.Size);
}

bool Mp3Tag(const Head& h) {
    const unsigned version = h.U8(3);
    return h.Has(0, "ID3") && version >= 2 && version <= 4 && h.U8(4) == 0 && (h.U8(5) & 0x0F) == 0 &&
           h.U8(6) < 0x80 && h.U8(7) < 0x80 && h.U8(8) < 0x80 && h.U8(9) < 0x80;
}

// UTF-8 after a byte order mark: valid sequences and no NUL over the bytes read.
bool Utf8Text(const Head& h) {
    if (!h.Has(0, "\xEF\xBB\xBF")) return false;
    const std::size_t end = std::min<std::size_t>(h.Bytes.size(), 4096);
    std::size_t i = 3;
    while (i < end) {
        const unsigned c = h.Bytes[i];
        std::size_t follow = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (c == 0 || follow == 9 || c == 0xC0 || c == 0xC1) return false;
        if (i + follow >= end && follow > 0) break;  // a character cut by the end of what was read
        for (std::size_t k = 1; k <= follow; ++k)
            if ((h.Bytes[i + k] & 0xC0) != 0x80) return false;
        i += 1 + follow;
    }
    return true;
}

// UTF-16 after a byte order mark: no NUL, and mostly characters of the alphabets below U+0600,
// whose high byte is small; text in a single-byte code page never has that shape.
bool Utf16Text(const Head& h) {
    const bool little = h.Has(0, "\xFF\xFE"), big = h.Has(0, "\xFE\xFF");
    if (!little && !big) return false;
    unsigned units = 0, alphabetic = 0;
    for (std::size_t at = 2; at + 1 < h.Bytes.size() && units < 64; at += 2, ++units) {
        const unsigned u = little ? h.U16LE(at) : h.U16BE(at);
        if (u == 0) return false;
        if (u < 0x600) ++alphabetic;
    }
    return units >= 8 && alphabetic * 2 > units;
}

bool StartsWithMarkup(const Head& h) {
    for (const char* tag : {"<html", "<!doctype", "<?xml", "<head", "<body"}) {
        const std::size_t n = std::strlen(tag);
        std::size_t i = 0;
        while (i < n && h.Holds(i, 1) && std::tolower(h.Bytes[i]) == tag[i]) ++i;
        if (i == n) return true;
    }
    return false;
}

// Text without a byte order mark: no NUL or other control byte but tab, line breaks and form feed
// over the first record (or the whole of a shorter file), with line breaks in it or markup at its
// start (a web page on one line). The length bytes of a workbook's texts and its zero bytes keep
// any workbook out of this.
bool PlainText(const Head& h) {
    const std::size_t n = std::min(h.Bytes.size(), WorkbookRecordSize);
    if (n < h.Size && n < WorkbookRecordSize) return false;  // not all of it was read
    int breaks = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned c = h.Bytes[i];
        if (c == '\n') ++breaks;
        else if (c < 0x20 && c != '\t' && c != '\r' && c != '\f') return false;
    }
    return breaks >= 2 || StartsWithMarkup(h);
}

bool TarArchive(const Head& h) {
    if (!h.Has(257, "ustar") || !h.Holds(0, 512)) return false;
    unsigned sum = 0;
    for (std::size_t i = 0; i < 512; ++i) sum += (i >= 148 && i < 156) ? ' ' : h.Bytes[i];
    unsigned stored = 0;
    std::size_t i = 148;
    while (i < 156 && h.Bytes[i] == ' ') ++i;
    if (i == 156 || h.Bytes[i] < '0' || h.Bytes[i] > '7') return false;
    for (; i < 156 && h.Bytes[i] >= '0' && h.Bytes[i] <= '7'; ++i) stored = stored * 8 + (h.Bytes[i] - '0');
    return stored == sum;
}

// A disk or partition image: a boot sector whose partition table or file-system label is sound,
// a GPT header, or an ext2/3/4, ISO 9660, squashfs, LUKS or qcow2 image.
bool DiskImage(const Head& h) {
    if (h.Has(512, "EFI PART") || h.Has(0, "hsqs") || h.Has(0, "LUKS\xBA\xBE") || h.Has(0, "QFI\xFB")) return true;
    if (h.U16LE(1080) == 0xEF53 && h.U32LE(1048) <= 6 && h.U32LE(1100) <= 1 && h.U16LE(1082) - 1 < 7) return true;
    if (h.U8(0x8000) == 1 && h.Has(0x8001, "CD001") && h.U8(0x8006) == 1) return true;
    if (!h.Has(510, "\x55\xAA")) return false;
    if (h.Has(3, "NTFS    ") || h.Has(3, "EXFAT   ") || h.Has(54, "FAT12   ") || h.Has(54, "FAT16   ") ||
        h.Has(82, "FAT32   "))
        return true;
    int used = 0;
    for (std::size_t e = 446; e < 510; e += 16) {
        const unsigned status = h.U8(e), type = h.U8(e + 4);
        if (status != 0 && status != 0x80) return false;
        if (type == 0) continue;
        if (h.U32LE(e + 8) == 0 || h.U32LE(e + 12) == 0) return false;
        ++used;
    }
    return used > 0;
}

// A design package: its design record, then the header of the first attached file, whose offset
// is its own place and whose block counts follow from its size.
bool DesignPackage(const Head& h) {
    constexpr std::uint64_t record = 196608;
    const std::string header = h.Far(record, 16);
    if (header.size() != 16) return false;
    const auto field = [&](int i) {
        std::int32_t v;
        std::memcpy(&v, header.data() + 4 * i, 4);
        return v;
    };
    const std::int64_t size = field(1);
    return field(0) == static_cast<std::int32_t>(record) && size >= 0 && field(2) == size % 2048 &&
           field(3) == (size + 2047) / 2048 - 1;
}

struct Signature {
    const char* kind;
    bool (*matches)(const Head&);
};

const Signature Signatures[] = {
    {"PNG", [](const Head& h) { return h.Has(0, "\x89PNG\r\n\x1A\n"); }},
    {"JPEG", [](const Head& h) { return h.Has(0, "\xFF\xD8\xFF") && JpegSegments(h); }},
    {"GIF", [](const Head& h) { return h.Has(0, "GIF87a") || h.Has(0, "GIF89a"); }},
    {"BMP", Bitmap},
    {"TIFF", Tiff},
    {"Photoshop", [](const Head& h) { return h.Has(0, std::string_view("8BPS\0\x01", 6)); }},
    {"ICO", IconFile},
    {"PDF", [](const Head& h) {
         return h.Has(0, "%PDF-") && h.U8(5) - '0' < 10 && h.U8(6) == '.' && h.U8(7) - '0' < 10;
     }},
    {"PostScript", [](const Head& h) { return h.Has(0, "%!PS"); }},
    {"RTF", [](const Head& h) { return h.Has(0, "{\\rtf"); }},
    {"ZIP", ZipEntry},
    {"OLE compound document", [](const Head& h) { return h.Has(0, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"); }},
    {"gzip", Gzip},
    {"bzip2", Bzip2},
    {"xz", [](const Head& h) { return h.Has(0, std::string_view("\xFD" "7zXZ\0", 6)); }},
    {"zstd", [](const Head& h) { return h.Has(0, "\x28\xB5\x2F\xFD"); }},
    {"7z", [](const Head& h) { return h.Has(0, "7z\xBC\xAF\x27\x1C"); }},
    {"RAR", [](const Head& h) {
         return h.Has(0, std::string_view("Rar!\x1A\x07\0", 7)) || h.Has(0, std::string_view("Rar!\x1A\x07\x01\0", 8));
     }},
    {"tar", TarArchive},
    {"SQLite", [](const Head& h) { return h.Has(0, std::string_view("SQLite format 3\0", 16)); }},
    {"ELF", Elf},
    {"Windows executable", WindowsExecutable},
    {"Mach-O", MachO},
    {"Java class", JavaOrFatMachO},
    {"WebAssembly", [](const Head& h) { return h.Has(0, std::string_view("\0asm\x01\0\0\0", 8)); }},
    {"MP4", IsoMedia},
    {"RIFF", Riff},
    {"MP3", Mp3Tag},
    {"Ogg", [](const Head& h) { return h.Has(0, std::string_view("OggS\0", 5)); }},
    {"FLAC", [](const Head& h) { return h.Has(0, "fLaC") && (h.U8(4) & 0x7F) == 0 && h.U16BE(5) == 0 && h.U8(7) == 34; }},
    {"Matroska", [](const Head& h) { return h.Has(0, "\x1A\x45\xDF\xA3"); }},
    {"font", Font},
    {"UTF-8 text", Utf8Text},
    {"UTF-16 text", Utf16Text},
    {"disk image", DiskImage},
    {"design package", DesignPackage},
    {"text", PlainText},
};

class FdBytes : public TFileBytes {
public:
    FdBytes(int fd, std::uint64_t size) : Fd(fd), Bytes(size) {}
    std::uint64_t Size() const override { return Bytes; }
    std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) const override {
        std::size_t done = 0;
        while (done < n) {
            const ssize_t r = ::pread(Fd, static_cast<char*>(buffer) + done, n - done, static_cast<off_t>(offset + done));
            if (r <= 0) break;
            done += static_cast<std::size_t>(r);
        }
        return done;
    }

private:
    int Fd;
    std::uint64_t Bytes;
};

}  // namespace

std::string OtherFileKind(const TFileBytes& file) {
    const std::uint64_t size = file.Size();
    if (size == 0) return "";
    const Head head(file);
    for (const Signature& s : Signatures)
        if (s.matches(head)) return s.kind;
    if (size >= WorkbookRecordSize && head.U8(0) + 1u > size / WorkbookRecordSize)
        return "fewer sheet records than promised";
    return "";
}

bool IsPlainlyNotAWorkbook(const std::string& path, const std::string& settingsPath) {
    if (path.empty()) return false;
    // Non-blocking, so that a pipe at the path cannot stall the look.
    const int fd = ::open(OsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool plainlyNot = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        plainlyNot = FileIdOf(settingsPath) == TFileId{static_cast<std::uint64_t>(st.st_dev),
                                                       static_cast<std::uint64_t>(st.st_ino)} ||
                     !OtherFileKind(FdBytes(fd, static_cast<std::uint64_t>(st.st_size))).empty();
    ::close(fd);
    return plainlyNot;
}
