// Readable sources of a design: a manifest of "Key = value" lines naming the design, its colours,
// column switches and limits, and the template file of each block (one template line per line).
#pragma once

#include <memory>
#include <string>

#include "export/design_record.h"

// Texts are read as UTF-8 and stored in code page 1250. A template line longer than 255 characters,
// a block with more lines than it holds, an unknown key or a bad number raises std::runtime_error
// naming the file and line.
std::unique_ptr<TDesignRecord> LoadDesignSource(const std::string& manifestPath);
