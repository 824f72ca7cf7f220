/*
 * Splits paths as plain text and turns POSIX file calls into boolean results. Paths arrive as code
 * page 1250 and go through OsPath before a system call; GetCurrentDir converts the other way.
 */
#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files.h"
#include "text.h"

namespace {

std::size_t LastDelimiter(const std::string& path) { return path.find_last_of("/\\:"); }

bool StatOs(const std::string& path, struct stat& st) {
    // The empty path is refused here, before any system call.
    return !path.empty() && ::stat(OsPath(path).c_str(), &st) == 0;
}

}  // namespace

std::string ExtractFileName(const std::string& path) {
    std::size_t p = LastDelimiter(path);
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string ExtractFilePath(const std::string& path) {
    std::size_t p = LastDelimiter(path);
    return p == std::string::npos ? std::string() : path.substr(0, p + 1);
}

bool FileExists(const std::string& path) {
    struct stat st;
    return StatOs(path, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return StatOs(path, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const std::string& path) { return !path.empty() && ::mkdir(OsPath(path).c_str(), 0777) == 0; }

bool DeleteFile(const std::string& path) {
    const int err = DeleteFileEntry(path);
    // The code is copied into errno on success too, so errno is then 0.
    errno = err;
    return err == 0;
}

std::string GetCurrentDir() {
    std::vector<char> buf(4096);
    // ERANGE means the buffer is too short, so 4096 bytes become 8192 and so on.
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE) return std::string();
        buf.resize(buf.size() * 2);
    }
    std::string dir = Utf8ToCp1250(buf.data());
    // The size test keeps the root folder "/" whole.
    if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    return dir;
}

bool SetCurrentDir(const std::string& path) { return !path.empty() && ::chdir(OsPath(path).c_str()) == 0; }
