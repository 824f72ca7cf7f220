/*
 * Wraps a POSIX descriptor that one object owns at a time: the two factories open it, a move hands
 * it over and leaves -1 behind, and Close or the destructor releases it. Read and Write advance
 * the descriptor's own position, so a caller seeks first when the place matters.
 */
#include "export/block_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/runtime/errors.h"
#include "platform/runtime/text.h"

TBlockFile TBlockFile::OpenRead(const std::string& path) {
    // Non-blocking, so that a pipe in the file's place cannot stall the open.
    int fd = ::open(OsPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) RaiseLastOSError();
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // No TBlockFile owns fd yet, so it is closed by hand before the throw.
        RaiseInOutError(ioerr::AccessDenied);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return TBlockFile(fd);
}

TBlockFile TBlockFile::Create(const std::string& path) {
    // O_TRUNC empties an existing file at once, before the first Write.
    int fd = ::open(OsPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) RaiseLastOSError();
    return TBlockFile(fd);
}

TBlockFile::TBlockFile(TBlockFile&& other) noexcept : Fd(other.Fd) { other.Fd = -1; }

TBlockFile& TBlockFile::operator=(TBlockFile&& other) noexcept {
    // Without this test a self-move would close the descriptor and end up with -1.
    if (this != &other) {
        if (Fd >= 0) ::close(Fd);
        Fd = other.Fd;
        other.Fd = -1;
    }
    return *this;
}

TBlockFile::~TBlockFile() {
    if (Fd >= 0) ::close(Fd);
}

int64_t TBlockFile::Size() const {
    struct stat st{};
    if (::fstat(Fd, &st) != 0) RaiseLastOSError();
    return st.st_size;
}

void TBlockFile::Seek(int64_t position) {
    if (::lseek(Fd, position, SEEK_SET) < 0) RaiseLastOSError();
}

std::size_t TBlockFile::Read(void* buffer, std::size_t count) {
    auto* p = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::read(Fd, p + done, count - done);
        if (n < 0) {
            // A signal came before any byte was moved; the same request is simply repeated.
            if (errno == EINTR) continue;
            RaiseLastOSError();
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return done;
}

void TBlockFile::ReadExact(void* buffer, std::size_t count) {
    if (Read(buffer, count) != count) RaiseInOutError(ioerr::ReadBeyondEnd);
}

void TBlockFile::Write(const void* buffer, std::size_t count) {
    const auto* p = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::write(Fd, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseLastOSError();
        }
        // A write that places nothing would otherwise repeat forever.
        if (n == 0) RaiseInOutError(ioerr::DiskFull);
        done += static_cast<std::size_t>(n);
    }
}

void TBlockFile::Close() {
    if (Fd < 0) return;
    int fd = Fd;
    // Cleared before the close, so that even when it fails the destructor does not close the
    // number again, which may by then belong to another file.
    Fd = -1;
    if (::close(fd) != 0) RaiseLastOSError();
}
