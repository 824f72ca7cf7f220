/*
 * Writes a package as one record followed by attachments, each made of a header and its data. End
 * holds the position where the next attachment starts and is advanced by hand. An attachment is
 * written in three steps: a provisional header, the data, then the same header again with its
 * block counts. The last step leaves the file position in the middle of the package, so
 * WriteHeader seeks to End before it writes.
 */
#include "tools/design_writer.h"

#include <climits>

#include "platform/runtime/errors.h"

TDesignPackageWriter::TDesignPackageWriter(const std::string& path, const TDesignRecord& record)
    : File(TBlockFile::Create(path)) {
    File.Write(&record, sizeof record);
    End = sizeof record;
}

void TDesignPackageWriter::WriteHeader(TAttachedFileHeader& header) {
    // Taken before End advances, so Offset is the position of the header itself and FinishHeader
    // can return to it.
    header.Offset = static_cast<int32_t>(End);
    File.Seek(End);
    File.Write(&header, sizeof header);
    End += static_cast<int64_t>(sizeof header);
}

void TDesignPackageWriter::FinishHeader(TAttachedFileHeader& header) {
    const int32_t block = static_cast<int32_t>(PackageBlockSize);
    // 5000 bytes give a LastBlockSize of 904 and FullBlocks of 7047 / 2048 - 1 = 2, and 2 * 2048 +
    // 904 is 5000 again. The last block is left out of FullBlocks even when it is full: 4096 bytes
    // give 0 and 1.
    header.LastBlockSize = header.Size % block;
    header.FullBlocks = (header.Size + block - 1) / block - 1;
    File.Seek(header.Offset);
    File.Write(&header, sizeof header);
}

void TDesignPackageWriter::Attach(const std::string& sourcePath) {
    TBlockFile source = TBlockFile::OpenRead(sourcePath);
    const int64_t size = source.Size();
    // Offsets and sizes are stored as 32-bit integers, so the sum is checked in 64 bits, before
    // the header or any data is written.
    if (size > INT32_MAX || End + static_cast<int64_t>(sizeof(TAttachedFileHeader)) + size > INT32_MAX)
        throw Exception("File too large for a design package: " + sourcePath);
    TAttachedFileHeader header{};
    header.Size = static_cast<int32_t>(size);
    header.FileName.assign(sourcePath);
    WriteHeader(header);
    char buffer[PackageBlockSize];
    int64_t left = size;
    while (left > 0) {
        std::size_t chunk = left < static_cast<int64_t>(sizeof buffer) ? static_cast<std::size_t>(left) : sizeof buffer;
        source.ReadExact(buffer, chunk);
        File.Write(buffer, chunk);
        left -= static_cast<int64_t>(chunk);
    }
    End += size;
    FinishHeader(header);
}

void TDesignPackageWriter::Attach(const std::string& fileName, std::span<const uint8_t> data) {
    if (data.size() > INT32_MAX) throw Exception("File too large for a design package: " + fileName);
    TAttachedFileHeader header{};
    header.Size = static_cast<int32_t>(data.size());
    header.FileName.assign(fileName);
    WriteHeader(header);
    // Empty data skips the loop, leaving an attachment that consists of its header alone.
    for (std::size_t at = 0; at < data.size(); at += PackageBlockSize) {
        std::size_t chunk = data.size() - at < PackageBlockSize ? data.size() - at : PackageBlockSize;
        File.Write(data.data() + at, chunk);
    }
    End += static_cast<int64_t>(data.size());
    FinishHeader(header);
}

void TDesignPackageWriter::Close() { File.Close(); }
