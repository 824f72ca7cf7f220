// Copy of a row picture into the output folder, in blocks of 2048 bytes.
#pragma once

#include <string>

// Copies sourcePath to targetFolder followed by the source's base name. targetFolder is empty (the
// current folder) or ends with a separator. A missing source, or a target that is the source
// itself, copies nothing. An existing target is replaced. A failed read or write raises EInOutError.
void CopyFileToFolder(const std::string& sourcePath, const std::string& targetFolder);
