// A file read (or, by the package writer, written) in raw blocks at any position. Every failure
// raises the runtime's I/O error; a write that cannot place all of its bytes raises "Disk full".
// The export's own output files go through the runtime's TBinaryFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TBlockFile {
public:
    // Opens an existing regular file for reading; a folder, pipe or device counts as access denied.
    static TBlockFile OpenRead(const std::string& path);
    // Creates the file empty for writing, emptying a file of that name; a link there is refused.
    static TBlockFile Create(const std::string& path);

    TBlockFile(TBlockFile&& other) noexcept;
    TBlockFile& operator=(TBlockFile&& other) noexcept;
    TBlockFile(const TBlockFile&) = delete;
    TBlockFile& operator=(const TBlockFile&) = delete;
    ~TBlockFile();

    int64_t Size() const;
    void Seek(int64_t position);
    // Up to count bytes; fewer only at the end of the file.
    std::size_t Read(void* buffer, std::size_t count);
    // Exactly count bytes, else "Read beyond end of file".
    void ReadExact(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);
    void Close();
    bool IsOpen() const { return Fd >= 0; }

private:
    explicit TBlockFile(int fd) : Fd(fd) {}
    int Fd = -1;
};
