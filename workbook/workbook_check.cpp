#include "workbook/workbook_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/text.h"
#include "workbook/workbook_file.h"

namespace {

// Byte 0 of record r, or -1 when it cannot be read.
int RecordByte0(int fd, std::uint64_t r) {
    unsigned char b;
    return ::pread(fd, &b, 1, static_cast<off_t>(r * WorkbookRecordSize)) == 1 ? b : -1;
}

bool Judge(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return false;
    const std::uint64_t records = static_cast<std::uint64_t>(st.st_size) / WorkbookRecordSize;
    if (records == 0) return true;
    const int sheets = RecordByte0(fd, 0);
    if (sheets < 0) return false;
    if (static_cast<std::uint64_t>(sheets) + 1 > records) return true;
    for (int i = 1; i <= sheets; ++i) {
        const int number = RecordByte0(fd, static_cast<std::uint64_t>(i));
        if (number < 0) return false;
        if (number != i) return true;
    }
    return false;
}

}  // namespace

bool IsPlainlyNotAWorkbook(const std::string& path) {
    if (path.empty()) return false;
    // Non-blocking, so that a pipe at the path cannot stall the look.
    const int fd = ::open(OsPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool plainlyNot = Judge(fd);
    ::close(fd);
    return plainlyNot;
}
