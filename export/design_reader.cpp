/*
 * Walks a package by position: the fixed-size record at 0, then pairs of header and data, each
 * header telling where the next one begins. ReadAttachedFile checks a header against the length
 * taken at construction, and Extract and ReadData rely on those checks for their seeks and sizes.
 * The free functions each open the package anew for one call.
 */
#include "export/design_reader.h"

#include <cstring>
#include <memory>

#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

TDesignRecord LoadedDesign{};

namespace {

[[noreturn]] void Damaged(const std::string& what) {
    throw EDesignPackageError("Balíček s designem je poškozený: "_cp + what + " !");
}

// The base name of a stored FileName, refused when it could name anything but a file in the folder.
void CheckBaseName(const std::string& base) {
    if (base.empty()) Damaged("přiložený soubor nemá jméno"_cp);
    if (base == "." || base == ".." || base.find('\0') != std::string::npos)
        Damaged("nepřípustné jméno přiloženého souboru \""_cp + base + "\"");
}

}  // namespace

// Members are initialised in the order of their declaration, so File has to stay declared before
// Length, which is read from it.
TDesignPackageReader::TDesignPackageReader(const std::string& path)
    : File(TBlockFile::OpenRead(path)), Length(File.Size()) {}

void TDesignPackageReader::ReadRecord(TDesignRecord& record) {
    // A short file raises before the copy, which is what keeps the caller's record intact. The 192
    // KB buffer lies on the heap to spare the stack.
    auto buffer = std::make_unique<TDesignRecord>();
    File.Seek(0);
    File.ReadExact(buffer.get(), sizeof(TDesignRecord));
    std::memcpy(&record, buffer.get(), sizeof(TDesignRecord));
}

TAttachedFile TDesignPackageReader::ReadAttachedFile(int64_t position) {
    // Subtracting from Length, rather than adding the header size to position, cannot overflow
    // once position is known not to be negative.
    if (position < 0 || Length - position < static_cast<int64_t>(AttachedFileHeaderSize))
        Damaged("neúplná hlavička přiloženého souboru"_cp);
    TAttachedFile file{};
    File.Seek(position);
    File.ReadExact(&file.Header, sizeof(TAttachedFileHeader));
    const TAttachedFileHeader& h = file.Header;
    if (h.Offset < 0 || h.Size < 0 || file.NextPosition() > Length)
        Damaged("přiložený soubor leží mimo balíček"_cp);
    // The walk goes on after the stored position; it has to move forward.
    if (file.NextPosition() <= position) Damaged("přiložené soubory se překrývají"_cp);
    // For 5000 bytes the header must say 904 and 2, since three blocks are needed; for 4096 bytes
    // 0 and 1; for an empty file 0 and -1.
    const int32_t block = static_cast<int32_t>(PackageBlockSize);
    if (h.LastBlockSize != h.Size % block || h.FullBlocks != (h.Size + block - 1) / block - 1)
        Damaged("chybná velikost přiloženého souboru"_cp);
    file.BaseName = ExtractFileName(h.FileName.str());
    return file;
}

std::vector<TAttachedFile> TDesignPackageReader::AttachedFiles() {
    std::vector<TAttachedFile> files;
    if (!HasAttachedFiles()) return files;
    // The first pass runs without a test, so a package even one byte longer than the record must
    // hold a whole header there.
    int64_t position = DesignRecordSize;
    do {
        files.push_back(ReadAttachedFile(position));
        CheckBaseName(files.back().BaseName);
        // With a Length of 200000 the walk ends at 199999 or 200000; at 199998 one more header is
        // tried and refused as incomplete.
        position = files.back().NextPosition();
    } while (position < Length - 1);
    return files;
}

void TDesignPackageReader::Extract(const TAttachedFile& file, const std::string& targetPath) {
    char buffer[PackageBlockSize];
    File.Seek(file.DataPosition());
    // Replaced, not opened: a pipe in the file's place would block the write, a link would lead out.
    TBinaryFile target;
    target.CreateReplacing(targetPath);
    int64_t left = file.Header.Size;
    while (left > 0) {
        // 5000 bytes go out as 2048, 2048 and 904.
        std::size_t chunk = left < static_cast<int64_t>(sizeof buffer) ? static_cast<std::size_t>(left) : sizeof buffer;
        File.ReadExact(buffer, chunk);
        target.Write(buffer, chunk);
        left -= static_cast<int64_t>(chunk);
    }
    target.Close();
}

std::vector<uint8_t> TDesignPackageReader::ReadData(const TAttachedFile& file) {
    // The cast needs a Size that is not negative, which ReadAttachedFile has made sure of.
    std::vector<uint8_t> data(static_cast<std::size_t>(file.Header.Size));
    File.Seek(file.DataPosition());
    File.ReadExact(data.data(), data.size());
    return data;
}

void ReadDesignRecord(const std::string& packagePath, TDesignRecord& record) {
    TDesignPackageReader reader(packagePath);
    reader.ReadRecord(record);
}

void ReadDesignRecord(const std::string& packagePath) { ReadDesignRecord(packagePath, LoadedDesign); }

void ExtractAttachedFiles(const std::string& packagePath, const std::string& entryPagePath) {
    TDesignPackageReader reader(packagePath);
    const std::string folder = ExtractFilePath(entryPagePath);
    for (const TAttachedFile& file : reader.AttachedFiles()) reader.Extract(file, folder + file.BaseName);
}

std::optional<TDecodedPicture> ReadPreviewPicture(const std::string& packagePath, int boxWidth, int boxHeight) {
    TDesignPackageReader reader(packagePath);
    if (!reader.HasAttachedFiles()) return std::nullopt;
    // Only the first header is read, so damage further on does not prevent a preview. The base
    // name goes unchecked because nothing is written under it.
    std::vector<uint8_t> data = reader.ReadData(reader.ReadAttachedFile(DesignRecordSize));
    return DecodeJpegPreview(data.data(), data.size(), boxWidth, boxHeight);
}
