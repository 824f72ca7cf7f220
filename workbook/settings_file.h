// The settings file: one TSettings record of 31820 bytes.
#pragma once

#include "workbook/records.h"

#include <string>

// The record as a first start makes it; every field without a default, reserved bytes included, zero.
TSettings DefaultSettings();

// Fills settings from the file at path (code page 1250). A file that cannot be opened for reading
// and writing gives the defaults, which are then written to path if that can be done. A shorter file
// fills the record as far as it reaches and leaves the rest zero, with no defaults and no rewrite; a
// longer one gives its first 31820 bytes. Reports nothing and raises nothing.
void LoadSettings(TSettings& settings, const std::string& path);

// Writes the whole record to path, replacing the file only when it is complete; raises EInOutError
// (the old file then stays byte-identical). A file that cannot be written is not replaced.
void StoreSettings(const TSettings& settings, const std::string& path);
