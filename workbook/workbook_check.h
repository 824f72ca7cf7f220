// Whether a file can be a workbook at all, judged before it is loaded, so that a file of another
// kind that the user picked by mistake is never emptied or rewritten in the workbook's shape.
#pragma once

#include <string>

// True when the regular file at path (code page 1250) holds bytes but plainly is no workbook file:
// it is shorter than one record, its header promises more sheet records than it holds, or a sheet
// record does not carry its number (1, 2, ... in file order) in byte 0, as every save writes it.
// A missing, empty or unreadable file, or anything but a regular file, is not judged here: false.
bool IsPlainlyNotAWorkbook(const std::string& path);
