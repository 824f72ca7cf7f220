// Record files: whole-record reads and writes with the runtime's I/O errors, and replacement of a
// file through a temporary one. Paths are code page 1250 and reach the OS through OsPath().
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// Names one existing file, whatever the name or link it is reached by.
struct TFileId {
    std::uint64_t Device = 0;
    std::uint64_t Inode = 0;
    bool operator==(const TFileId&) const = default;
};

// A file opened for records. Every failing step raises EInOutError with the runtime's code and
// text, except OpenReadWrite, whose result is tested.
class TBinaryFile {
public:
    TBinaryFile() = default;
    ~TBinaryFile();  // closes quietly if still open
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    // Opens an existing file for reading and writing. False when it cannot be opened (missing,
    // read-only, a folder, in use); raises nothing.
    bool OpenReadWrite(const std::string& path);
    // Creates the file anew, emptying a file of that name; open for reading and writing. Never
    // through a link: a link at the name, or a file the user may not write, is "File access denied".
    void Create(const std::string& path);
    // Creates a new file in the place of whatever but a folder stands at path (a file, a link, which
    // is removed and never followed, a pipe); open for reading and writing. A replaced file's
    // permission bits (and, for root, its owner) go to the new one. A file the user may not write
    // cannot be deleted and a folder cannot be replaced: both are "File access denied".
    void CreateReplacing(const std::string& path);

    // Reads exactly n bytes at the current position; the file ending first raises
    // "Read beyond end of file" (100).
    void Read(void* buffer, std::size_t n);
    void ReadRecords(void* buffer, std::size_t recordSize, std::size_t count) { Read(buffer, recordSize * count); }
    // Writes n bytes at the current position; a short write raises "Disk full" (101).
    void Write(const void* buffer, std::size_t n);
    void WriteRecords(const void* buffer, std::size_t recordSize, std::size_t count) { Write(buffer, recordSize * count); }

    std::uint64_t Size() const;  // in bytes
    TFileId Id() const;
    std::uint64_t RecordCount(std::size_t recordSize) const { return Size() / recordSize; }  // whole records
    void Close();
    bool IsOpen() const { return Fd >= 0; }

private:
    int Fd = -1;
};

// Writes a file anew so that the old one is replaced only when all of the new one is on disk:
// the bytes go to a temporary file in the same folder, which is flushed, synced and renamed over
// the target by Commit. Any failure (raised as EInOutError) leaves the target byte-identical and
// removes the temporary file. An existing target must be writable, otherwise the constructor raises
// (a read-only file stays unwritten); the new file keeps the target's permissions. A symbolic link
// is followed, so the file it names is replaced and the link stays; the temporary file itself is
// never created through a link. A successful Commit also removes the temporary files that earlier
// replacements of the same target left behind (a save killed half-way).
// When the file replaced is keepPrevious, Commit first keeps it as a backup beside it: a second
// name for the same file ("<name>~", or "<name>~2", "<name>~3", ... when that name is taken; no
// existing entry is ever replaced), so the backup costs no copy, whatever the file's size. Where the
// file system has no hard links, the old file is renamed to that name just before the new one takes
// its place. A backup that cannot be made fails the Commit and leaves the target as it was.
class TReplacingFile {
public:
    explicit TReplacingFile(const std::string& path, std::optional<TFileId> keepPrevious = std::nullopt);
    ~TReplacingFile();  // without Commit: removes the temporary file
    TReplacingFile(const TReplacingFile&) = delete;
    TReplacingFile& operator=(const TReplacingFile&) = delete;

    void Write(const void* buffer, std::size_t n);  // a short write raises "Disk full"
    void Commit();
    // The OS path of the backup that Commit made, or "".
    const std::string& BackupPath() const { return Backup; }

private:
    void KeepPrevious();
    void Discard() noexcept;
    [[noreturn]] void Fail(int err);
    std::string Target;  // OS path
    std::string Temp;    // OS path
    std::string Backup;  // OS path
    bool KeepTarget = false;
    bool BackupMoved = false;  // made by a rename, not a second link
    int Fd = -1;
    bool HaveMode = false;
    unsigned Mode = 0;
    unsigned Uid = 0, Gid = 0;
};

// Deletes what stands at path unless it is a folder; a link is removed, not what it names. A regular
// file the user may not write is refused, as the system the files come from refuses a read-only one.
// 0, or the errno of the failure (EACCES for the refused file).
int DeleteFileEntry(const std::string& path);
// True when the user may write the existing regular file at path.
bool MayWriteFile(const std::string& path);
// Renames the file at path to the first free backup name beside it ("<name>~", "<name>~2", ...; no
// entry is ever replaced) and gives that name's OS path; a failure raises EInOutError.
std::string MoveToBackup(const std::string& path);
// The file at path, links followed, or none when nothing can be looked at there.
std::optional<TFileId> FileIdOf(const std::string& path);

// Test seam: from the n-th next call (1 = the very next) of an operation on, `times` calls fail with
// the errno value err. For Write, err 0 makes a short write (half the bytes written). Applies to
// both classes above; Open covers every open, including the writability check of a replaced file;
// Link covers the backup's link.
enum class FileOp { Open, Read, Write, Sync, Rename, Close, Link, Count };
void InjectFileFault(FileOp op, int nth, int err, int times = 1);
// Test seam: while on, a file without any write permission bit is one the user may not write even
// for a user who may write everything (root), as for every other user. ClearFileFaults turns it off.
void EnforceReadOnlyBits(bool on);
void ClearFileFaults();
