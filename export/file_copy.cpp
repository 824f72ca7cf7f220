/*
 * Copies one file into a folder block by block, after ruling out unusable names, a missing source
 * and a copy onto itself.
 */
#include "export/file_copy.h"

#include <sys/stat.h>

#include "export/block_file.h"
#include "export/design_record.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

namespace {

// Compares device and inode, so differently spelled paths and links to one file match. A target
// that does not exist yet gives false, and the copy goes ahead.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat sa{}, sb{};
    if (::stat(OsPath(a).c_str(), &sa) != 0 || ::stat(OsPath(b).c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

void CopyFileToFolder(const std::string& sourcePath, const std::string& targetFolder) {
    const std::string base = ExtractFileName(sourcePath);
    if (base.empty() || base == "." || base == "..") return;
    // Plain joining: "out/" and "a.jpg" give "out/a.jpg", but "out" would give "outa.jpg".
    const std::string targetPath = targetFolder + base;
    if (!FileExists(sourcePath)) return;
    if (SameFile(sourcePath, targetPath)) return;
    // Opened before the target, so a source that cannot be opened does not cost an existing
    // target.
    TBlockFile source = TBlockFile::OpenRead(sourcePath);
    TBinaryFile target;
    target.CreateReplacing(targetPath);
    char buffer[PackageBlockSize];
    for (;;) {
        // Only the n bytes read are written, so a short last block adds no padding.
        std::size_t n = source.Read(buffer, sizeof buffer);
        if (n == 0) break;
        target.Write(buffer, n);
    }
    target.Close();
    source.Close();
}
