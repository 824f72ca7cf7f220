// Reader of design packages (*.dp2): the design record, then the attached files, each behind a
// 272-byte header; the first attached file is the preview picture.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "export/block_file.h"
#include "export/design_record.h"
#include "export/jpeg_decoder.h"
#include "platform/runtime/errors.h"

// A package whose attached files cannot be walked safely (cut short, sizes or names out of order).
class EDesignPackageError : public Exception {
public:
    using Exception::Exception;
};

// The record of the package read last; zero until then.
extern TDesignRecord LoadedDesign;

// One attached file as its header describes it, with the base name of its FileName.
struct TAttachedFile {
    TAttachedFileHeader Header;
    std::string BaseName;
    int64_t DataPosition() const { return static_cast<int64_t>(Header.Offset) + AttachedFileHeaderSize; }
    int64_t NextPosition() const { return DataPosition() + Header.Size; }
};

class TDesignPackageReader {
public:
    explicit TDesignPackageReader(const std::string& path);

    int64_t FileSize() const { return Length; }
    bool HasAttachedFiles() const { return Length > static_cast<int64_t>(DesignRecordSize); }

    // The first 196608 bytes; a shorter file gives "Read beyond end of file" and leaves record as it was.
    void ReadRecord(TDesignRecord& record);
    // The header at position, checked against the file; raises EDesignPackageError on damage.
    TAttachedFile ReadAttachedFile(int64_t position);
    // Every attached file in package order, names checked too (not empty, not "." or "..");
    // a single stray byte after the last one is ignored.
    std::vector<TAttachedFile> AttachedFiles();
    // Copies the file's data in blocks of 2048 bytes into a new file at targetPath.
    void Extract(const TAttachedFile& file, const std::string& targetPath);
    // The file's data in memory.
    std::vector<uint8_t> ReadData(const TAttachedFile& file);

private:
    TBlockFile File;
    int64_t Length = 0;
};

// Reads the design record of the package into record (LoadedDesign when not given).
void ReadDesignRecord(const std::string& packagePath, TDesignRecord& record);
void ReadDesignRecord(const std::string& packagePath);

// Extracts every attached file into the folder part of entryPagePath, each under its base name.
// A package without attached files extracts nothing. The headers are all checked before the
// first file is written, so a damaged package writes nothing.
void ExtractAttachedFiles(const std::string& packagePath, const std::string& entryPagePath);

// The decoded preview picture (the first attached file) for a box of boxWidth x boxHeight pixels, as
// DecodeJpegPreview gives it; none when the package has no attached file. Decodes from memory: no
// file is created.
std::optional<TDecodedPicture> ReadPreviewPicture(const std::string& packagePath, int boxWidth, int boxHeight);
