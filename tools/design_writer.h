// Writer of design packages (*.dp2): the design record, then each attached file behind its header.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "export/block_file.h"
#include "export/design_record.h"

class TDesignPackageWriter {
public:
    // Creates the package and writes the record.
    TDesignPackageWriter(const std::string& path, const TDesignRecord& record);

    // Appends the header at the end (Offset, Size and FileName = the source's path cut to 255
    // characters), the source's data in blocks of 2048 bytes, then writes the header again at
    // Offset with LastBlockSize and FullBlocks set.
    void Attach(const std::string& sourcePath);
    // The same with the data given in memory under the stored name fileName.
    void Attach(const std::string& fileName, std::span<const uint8_t> data);

    void Close();

private:
    void WriteHeader(TAttachedFileHeader& header);
    void FinishHeader(TAttachedFileHeader& header);
    TBlockFile File;
    int64_t End = 0;
};
