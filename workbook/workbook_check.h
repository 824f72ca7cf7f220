// Whether a file can be a workbook at all, judged before it is loaded, so that a file of another
// kind that the user picked by mistake is never emptied or rewritten in the workbook's shape.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The bytes of a file as the judgement reads them.
class TFileBytes {
public:
    virtual ~TFileBytes() = default;
    virtual std::uint64_t Size() const = 0;
    // Reads up to n bytes at offset; the count read, short only at the end of the file.
    virtual std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t n) const = 0;
};

// The kind of file that the bytes plainly are instead of a workbook ("PNG", "ZIP", "design package",
// "fewer sheet records than promised", ...), or "" when they may be loaded as one. A workbook file
// has no signature and its header and sheet records may carry anything but the sheet count and
// the texts, so only the promised sheet records and signatures of other formats that such bytes
// do not form by chance count. A file too short for a record counts as an empty workbook, unless
// it plainly is another kind of file.
std::string OtherFileKind(const TFileBytes& file);

// True when the regular file at path (code page 1250) is plainly no workbook file (OtherFileKind),
// or is the settings file at settingsPath (the same file, whatever the name it is reached by).
// A missing or unreadable file, or anything but a regular file, is not judged here: false.
bool IsPlainlyNotAWorkbook(const std::string& path, const std::string& settingsPath = {});
