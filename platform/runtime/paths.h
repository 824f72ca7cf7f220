// Path helpers. Texts are code page 1250 bytes.
#pragma once

#include <string>

// What follows the last '/', '\' or ':' of a path.
std::string ExtractFileName(const std::string& path);
// The path up to and including its last '/', '\' or ':'; empty when there is none.
std::string ExtractFilePath(const std::string& path);

bool FileExists(const std::string& path);      // a regular file (or anything not a folder) exists
bool DirectoryExists(const std::string& path);
bool CreateDir(const std::string& path);        // false on failure
bool DeleteFile(const std::string& path);      // see DeleteFileEntry; false with errno set
std::string GetCurrentDir();                    // without a trailing '/'
bool SetCurrentDir(const std::string& path);
