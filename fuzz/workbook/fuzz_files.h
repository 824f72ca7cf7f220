// Helpers of the file-reader fuzz targets: inputs go to a file of this process in memory-backed
// /dev/shm where there is one (a save's fsync costs nothing there), else in /tmp.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fuzzfiles {

// A path of this process, removed at exit.
inline std::string TempPath(const char* name) {
    static std::vector<std::string> paths;
    if (paths.empty()) std::atexit([] {
        for (const std::string& p : paths) std::remove(p.c_str());
    });
    const char* folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    paths.push_back(std::string(folder) + "/kalvero-fuzz-" + std::to_string(::getpid()) + "-" + name);
    return paths.back();
}

inline void WriteFile(const std::string& path, const void* data, std::size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || (size > 0 && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) std::abort();
}

inline std::string ReadFile(const std::string& path) {
    std::string s;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

// Records are thousands of bytes: let inputs grow past libFuzzer's default 4096 unless told otherwise.
inline void AllowLongInputs(int* argc, char*** argv, const char* maxLen) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return;
    static char** args = new char*[*argc + 2];
    for (int i = 0; i < *argc; ++i) args[i] = (*argv)[i];
    args[*argc] = const_cast<char*>(maxLen);
    args[*argc + 1] = nullptr;
    *argv = args;
    ++*argc;
}

}  // namespace fuzzfiles
