#include "files.h"

#include "errors.h"
#include "text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Fault {
    int Countdown = 0;  // calls until the first failing one
    int Times = 0;      // failing calls left
    int Err = 0;
};
Fault Faults[static_cast<int>(FileOp::Count)];
bool ReadOnlyBitsBinding = false;

// True when the injected fault of op is due now; err receives its errno.
bool FaultDue(FileOp op, int& err) {
    Fault& f = Faults[static_cast<int>(op)];
    if (f.Times <= 0) return false;
    // Countdown stops at 1 and stays there while Times runs down. With nth 3 and times 2, two
    // calls pass, the next two fail, and later ones pass again.
    if (f.Countdown > 1) {
        --f.Countdown;
        return false;
    }
    --f.Times;
    err = f.Err;
    return true;
}

// Big enough to cost nothing per call, small enough for any kernel's single-write limit.
constexpr std::size_t Chunk = std::size_t(1) << 26;

// 0 when all n bytes were written; otherwise the errno, ENOSPC for a short write.
int WriteAll(int fd, const void* buffer, std::size_t n) {
    const char* p = static_cast<const char*>(buffer);
    while (n > 0) {
        std::size_t want = n < Chunk ? n : Chunk;
        int err;
        // Asked once per chunk, so a write above 64 MiB counts as several calls and an empty one
        // as none.
        if (FaultDue(FileOp::Write, err)) {
            if (err != 0) return err;
            want = want / 2;  // a short write
            if (want > 0 && ::write(fd, p, want) < 0) return errno;
            return ENOSPC;
        }
        ssize_t r = ::write(fd, p, want);
        if (r < 0) {
            // A signal arrived before anything was transferred, so the same chunk is tried again.
            if (errno == EINTR) continue;
            return errno;
        }
        // A short count is taken as a full disk and not continued; the bytes already written stay
        // in the file.
        if (static_cast<std::size_t>(r) < want) return ENOSPC;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return 0;
}

// 0 when all n bytes were read, -1 when the file ended first, otherwise the errno.
int ReadAll(int fd, void* buffer, std::size_t n) {
    char* p = static_cast<char*>(buffer);
    while (n > 0) {
        int err;
        if (FaultDue(FileOp::Read, err)) return err;
        ssize_t r = ::read(fd, p, n < Chunk ? n : Chunk);
        if (r < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (r == 0) return -1;
        p += r;
        n -= static_cast<std::size_t>(r);
    }
    return 0;
}

int OpenFile(const std::string& osPath, int flags, mode_t mode = 0) {
    int err;
    if (FaultDue(FileOp::Open, err)) {
        // Sets errno as a real failed open would, so callers need no separate path for injected
        // faults.
        errno = err;
        return -1;
    }
    int fd;
    do fd = ::open(osPath.c_str(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

[[noreturn]] void Raise(int err) { throw EInOutError(InOutCodeFromErrno(err)); }

// InOutErrorText has no text of its own for this code, so the message is "I/O error 103".
constexpr int FileNotOpen = 103;
void RequireOpen(int fd) {
    if (fd < 0) RaiseInOutError(FileNotOpen);
}

// 0 when the user may write the regular file at osPath, otherwise the errno.
int WriteRefusal(const std::string& osPath) {
    if (::faccessat(AT_FDCWD, osPath.c_str(), W_OK, AT_EACCESS) != 0) return errno;
    struct stat st;
    if (ReadOnlyBitsBinding && ::stat(osPath.c_str(), &st) == 0 && (st.st_mode & 0222) == 0) return EACCES;
    return 0;
}

int DeleteEntry(const std::string& osPath) {
    struct stat st;
    if (::lstat(osPath.c_str(), &st) != 0) return errno;
    if (S_ISDIR(st.st_mode)) return EISDIR;
    if (S_ISREG(st.st_mode))
        if (int err = WriteRefusal(osPath)) return err;
    return ::unlink(osPath.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int DeleteFileEntry(const std::string& path) { return path.empty() ? ENOENT : DeleteEntry(OsPath(path)); }

bool MayWriteFile(const std::string& path) { return !path.empty() && WriteRefusal(OsPath(path)) == 0; }

std::optional<TFileId> FileIdOf(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(OsPath(path).c_str(), &st) != 0) return std::nullopt;
    return TFileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void InjectFileFault(FileOp op, int nth, int err, int times) {
    Faults[static_cast<int>(op)] = Fault{nth, times, err};
}

void EnforceReadOnlyBits(bool on) { ReadOnlyBitsBinding = on; }

void ClearFileFaults() {
    for (Fault& f : Faults) f = Fault{};
    ReadOnlyBitsBinding = false;
}

// ---- TBinaryFile

TBinaryFile::~TBinaryFile() {
    if (Fd >= 0) ::close(Fd);
}

bool TBinaryFile::OpenReadWrite(const std::string& path) {
    if (Fd >= 0) Close();
    // O_NONBLOCK keeps the open from waiting on a device, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. Once fstat has shown a regular file, the non-blocking flag is
    // taken off again.
    int fd = OpenFile(OsPath(path), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // a device or a pipe is no record file
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    Fd = fd;
    return true;
}

namespace {

// A file that could not be made at a name: a missing folder, or a link that stands there.
[[noreturn]] void RaiseCreateError(int err) {
    if (err == ENOENT) RaiseInOutError(ioerr::PathNotFound);
    if (err == ELOOP || err == EEXIST) RaiseInOutError(ioerr::AccessDenied);
    Raise(err);
}

// The new file at a replaced one's name gets its permission bits and, for root, its owner.
int TakeOwnerAndMode(int fd, unsigned mode, unsigned uid, unsigned gid) {
    if (::geteuid() == 0) (void)::fchown(fd, uid, gid);
    return ::fchmod(fd, mode & 07777) == 0 ? 0 : errno;
}

}  // namespace

void TBinaryFile::Create(const std::string& path) {
    if (Fd >= 0) Close();
    const std::string osPath = OsPath(path);
    struct stat st;
    if (::lstat(osPath.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) RaiseInOutError(ioerr::AccessDenied);
        if (S_ISREG(st.st_mode))
            if (int err = WriteRefusal(osPath)) Raise(err);
    }
    // Never through a link, also one planted meanwhile.
    int fd = OpenFile(osPath, O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) RaiseCreateError(errno);
    Fd = fd;
}

void TBinaryFile::CreateReplacing(const std::string& path) {
    if (Fd >= 0) Close();
    const std::string osPath = OsPath(path);
    struct stat st;
    bool replacesFile = false;
    if (::lstat(osPath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) RaiseInOutError(ioerr::AccessDenied);
        replacesFile = S_ISREG(st.st_mode);
        if (int err = DeleteEntry(osPath)) Raise(err);
    }
    // Exclusive: whatever appears at the name meanwhile, a link included, is never opened.
    int fd = OpenFile(osPath, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
    if (fd < 0) RaiseCreateError(errno);
    if (replacesFile)
        if (int err = TakeOwnerAndMode(fd, st.st_mode, st.st_uid, st.st_gid)) {
            ::close(fd);
            Raise(err);
        }
    Fd = fd;
}

void TBinaryFile::Read(void* buffer, std::size_t n) {
    RequireOpen(Fd);
    int r = ReadAll(Fd, buffer, n);
    // The bytes before the end are already in the buffer and the file position has moved past
    // them.
    if (r < 0) RaiseInOutError(ioerr::ReadBeyondEnd);
    if (r > 0) Raise(r);
}

void TBinaryFile::Write(const void* buffer, std::size_t n) {
    RequireOpen(Fd);
    if (int r = WriteAll(Fd, buffer, n)) Raise(r);
}

std::uint64_t TBinaryFile::Size() const {
    RequireOpen(Fd);
    struct stat st;
    if (::fstat(Fd, &st) != 0) Raise(errno);
    return static_cast<std::uint64_t>(st.st_size);
}

TFileId TBinaryFile::Id() const {
    RequireOpen(Fd);
    struct stat st;
    if (::fstat(Fd, &st) != 0) Raise(errno);
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void TBinaryFile::Close() {
    RequireOpen(Fd);
    int fd = Fd;
    // Cleared before closing, so if this raises, the object counts as closed and the destructor
    // does not close the descriptor a second time.
    Fd = -1;
    int err;
    // An injected fault is raised only after the real close, so the descriptor does not leak.
    bool faulted = FaultDue(FileOp::Close, err);
    if (::close(fd) != 0 && errno != EINTR) Raise(errno);
    if (faulted) Raise(err);
}

// ---- TReplacingFile

namespace {

unsigned NextTempNumber() {
    static unsigned n = static_cast<unsigned>(::getpid()) * 2654435761u;
    // The step is odd, so the numbers run through all 32-bit values before one repeats; the
    // process id makes different processes start apart.
    return n += 0x9E3779B9u;
}

std::string FolderOf(const std::string& osPath) {
    std::size_t slash = osPath.rfind('/');
    // Keeps the slash, so folder + name is a path again; a bare name gives an empty folder.
    return slash == std::string::npos ? std::string() : osPath.substr(0, slash + 1);
}

// The part of a target's name that its temporary files carry: "." + this + ".XXXXXXXX~".
std::string TempStem(const std::string& osPath) {
    std::string base = osPath.substr(FolderOf(osPath).size());
    if (base.size() > 200) base.resize(200);
    return "." + base + ".";
}

bool IsTempName(const std::string& name, const std::string& stem) {
    if (name.size() != stem.size() + 9 || name.compare(0, stem.size(), stem) != 0 || name.back() != '~') return false;
    for (std::size_t i = stem.size(); i < stem.size() + 8; ++i)
        if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
    return true;
}

// Removes the regular files of folder dfd whose names are temporary files of stem.
void RemoveLeftovers(int dfd, const std::string& stem) {
    int listFd = ::dup(dfd);
    if (listFd < 0) return;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return;
    }
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        struct stat st;
        if (IsTempName(name, stem) && ::fstatat(dfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode))
            (void)::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(dir);
}

}  // namespace

TReplacingFile::TReplacingFile(const std::string& path, std::optional<TFileId> keepPrevious)
    : Target(OsPath(path)) {
    struct stat lst;
    if (::lstat(Target.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(Target.c_str(), nullptr)) {
            Target = real;
            std::free(real);
        }
    }

    // An existing target must be a file we may write; it is not touched here.
    int fd = OpenFile(Target, O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        struct stat st;
        int statOk = ::fstat(fd, &st);
        ::close(fd);
        if (statOk != 0) Raise(errno);
        if (!S_ISREG(st.st_mode)) RaiseInOutError(ioerr::AccessDenied);
        HaveMode = true;
        Mode = st.st_mode & 07777;
        Uid = st.st_uid;
        Gid = st.st_gid;
        KeepTarget = keepPrevious && *keepPrevious == TFileId{static_cast<std::uint64_t>(st.st_dev),
                                                              static_cast<std::uint64_t>(st.st_ino)};
    } else if (errno != ENOENT) {
        Raise(errno);
    }

    const std::string stem = FolderOf(Target) + TempStem(Target);
    for (int attempt = 0;; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x~", NextTempNumber());
        std::string temp = stem + suffix;
        fd = OpenFile(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd >= 0) {
            Temp = temp;
            Fd = fd;
            return;
        }
        if (errno == EEXIST && attempt < 100) continue;
        if (errno == ENOENT) RaiseInOutError(ioerr::PathNotFound);  // the folder is missing
        Raise(errno);
    }
}

namespace {

// "<name>~" for n = 1, else "<name>~n"; a name too long for the folder is cut, at a character's
// start, to make room.
std::string BackupName(const std::string& osPath, int n) {
    const std::string folder = FolderOf(osPath);
    std::string base = osPath.substr(folder.size());
    const std::string suffix = n == 1 ? "~" : "~" + std::to_string(n);
    const std::size_t room = NAME_MAX - suffix.size();
    if (base.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;
        base.resize(cut);
    }
    return folder + base + suffix;
}

bool NoHardLinks(int err) { return err == EPERM || err == EOPNOTSUPP || err == EMLINK || err == ENOSYS; }

// Gives the file at osPath a backup at the first free "<name>~", "<name>~2", ...: a second name for
// it, or, when moving is asked or the file system has no hard links, the file itself under that
// name. No entry is ever replaced. 0, or the errno of the failure.
int MakeBackup(const std::string& osPath, bool move, std::string& backup, bool& moved) {
    for (int n = 1;; ++n) {
        const std::string name = BackupName(osPath, n);
        int err = 0;
        if (!move) {
            if (!FaultDue(FileOp::Link, err) && ::link(osPath.c_str(), name.c_str()) == 0) {
                backup = name;
                moved = false;
                return 0;
            }
            if (err == 0) err = errno;
        }
        if (move || NoHardLinks(err)) {
            if (::renameat2(AT_FDCWD, osPath.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) {
                backup = name;
                moved = true;
                return 0;
            }
            err = errno;
        }
        if (err != EEXIST || n >= 1000) return err;
    }
}

}  // namespace

std::string MoveToBackup(const std::string& path) {
    std::string backup;
    bool moved;
    if (int err = MakeBackup(OsPath(path), true, backup, moved)) Raise(err);
    return backup;
}

void TReplacingFile::KeepPrevious() {
    if (int err = MakeBackup(Target, false, Backup, BackupMoved)) Fail(err);
}

TReplacingFile::~TReplacingFile() { Discard(); }

// Fd and Temp tell what is left to clean up, so repeated calls do nothing more. After a successful
// Commit both are empty and the destructor leaves the new file alone.
void TReplacingFile::Discard() noexcept {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
    if (!Temp.empty()) ::unlink(Temp.c_str());
    Temp.clear();
}

void TReplacingFile::Fail(int err) {
    // err was passed by value, so the cleanup calls cannot spoil it by changing errno. Afterwards
    // Fd is -1, and a further Write or Commit raises "I/O error 103".
    Discard();
    Raise(err);
}

void TReplacingFile::Write(const void* buffer, std::size_t n) {
    RequireOpen(Fd);
    if (int r = WriteAll(Fd, buffer, n)) Fail(r);
}

void TReplacingFile::Commit() {
    RequireOpen(Fd);
    int err;
    if (HaveMode)
        if (int e = TakeOwnerAndMode(Fd, Mode, Uid, Gid)) Fail(e);
    if (FaultDue(FileOp::Sync, err)) Fail(err);
    if (::fsync(Fd) != 0) Fail(errno);

    int fd = Fd;
    Fd = -1;
    bool faulted = FaultDue(FileOp::Close, err);
    if (::close(fd) != 0 && errno != EINTR) Fail(errno);
    if (faulted) Fail(err);

    if (KeepTarget) KeepPrevious();
    err = 0;
    if (FaultDue(FileOp::Rename, err) || ::rename(Temp.c_str(), Target.c_str()) != 0) {
        if (err == 0) err = errno;
        // The target stays as it was: a second name goes, a moved file comes back.
        if (BackupMoved) (void)::rename(Backup.c_str(), Target.c_str());
        else if (!Backup.empty()) (void)::unlink(Backup.c_str());
        Backup.clear();
        Fail(err);
    }
    Temp.clear();

    // Make the rename itself durable; a folder that cannot be synced leaves the file in place anyway.
    const std::string folder = FolderOf(Target);
    int dfd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        RemoveLeftovers(dfd, TempStem(Target));
        (void)::fsync(dfd);
        ::close(dfd);
    }
}
