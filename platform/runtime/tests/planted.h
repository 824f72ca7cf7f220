// Entries planted where the program is about to create a file, for the tests that show it never
// writes through them: links into a folder "outside/" (which holds "victim"), pipes, folders and
// read-only files.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/runtime/files.h"

enum class Planted { Nothing, File, ReadOnlyFile, DanglingLink, LinkToFile, LinkToFolder, Pipe, Folder };

inline const char* PlantedName(Planted kind) {
    const char* names[] = {"nothing", "file", "read-only file", "dangling link", "link to a file",
                           "link to a folder", "pipe", "folder"};
    return names[static_cast<int>(kind)];
}

// Makes dir + "outside/" with "victim" in it, when missing.
inline void MakeOutside(const std::string& dir) {
    std::filesystem::create_directories(dir + "outside");
    if (!std::filesystem::exists(dir + "outside/victim")) std::ofstream(dir + "outside/victim") << "victim";
}

// Plants kind at path; dir is the folder that holds "outside/". False when it cannot be planted.
inline bool Plant(const std::string& dir, const std::string& path, Planted kind) {
    MakeOutside(dir);
    switch (kind) {
    case Planted::Nothing: return true;
    case Planted::File: return static_cast<bool>(std::ofstream(path) << "old");
    case Planted::ReadOnlyFile:
        std::ofstream(path) << "old";
        EnforceReadOnlyBits(true);  // also for a user who may write everything
        return ::chmod(path.c_str(), 0444) == 0;
    case Planted::DanglingLink: return ::symlink((dir + "outside/new").c_str(), path.c_str()) == 0;
    case Planted::LinkToFile: return ::symlink((dir + "outside/victim").c_str(), path.c_str()) == 0;
    case Planted::LinkToFolder: return ::symlink((dir + "outside").c_str(), path.c_str()) == 0;
    case Planted::Pipe: return ::mkfifo(path.c_str(), 0666) == 0;
    case Planted::Folder: return ::mkdir(path.c_str(), 0777) == 0;
    }
    return false;
}

// What "outside/" holds: "name=content" per entry; {"victim=victim"} while nothing was written there.
inline std::vector<std::string> OutsideContent(const std::string& dir) {
    std::vector<std::string> seen;
    for (const auto& e : std::filesystem::directory_iterator(dir + "outside")) {
        std::ifstream in(e.path(), std::ios::binary);
        seen.push_back(e.path().filename().string() + "=" + std::string(std::istreambuf_iterator<char>(in), {}));
    }
    return seen;
}
