// Helpers of the export tests: a temporary folder, whole-file reads and writes, package building.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "export/design_record.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/files.h"
#include "platform/runtime/regional.h"
#include "tools/design_writer.h"

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Bytes rise by 7 and wrap at 256. The i / 251 term keeps the sequence from repeating every 256
// bytes: with seed 1, byte 0 is 1 and byte 256 is 2, so a block copied to the wrong place shows
// up.
inline Bytes Pattern(std::size_t n, uint8_t seed = 1) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(seed + i * 7 + i / 251);
    return b;
}

// A file that can't be opened gives an empty vector, just like an empty file, so a test that cares
// has to check existence separately.
inline Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string ReadText(const fs::path& p) {
    Bytes b = ReadAll(p);
    return std::string(b.begin(), b.end());
}

inline void WriteAll(const fs::path& p, const Bytes& b) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Sorted because directory iteration has no defined order. Subfolders are listed by name but not
// entered.
inline std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fresh folder per test, removed afterwards; regional settings fixed to a decimal comma.
class TempDirTest : public ::testing::Test {
protected:
    // A derived fixture must call this before using At or MakePackage, since Dir is empty until
    // then.
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "kalvero-export-XXXXXX").string();
        // mkdtemp writes the final name over the X characters, so it needs the string's own
        // buffer.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        Dir = tmpl;
        FormatSettings().DecimalSeparator = ',';
        ClearFileFaults();
    }
    void TearDown() override {
        // Faults are cleared first so that one injected by the test does not outlive it.
        ClearFileFaults();
        // The error code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
    std::string At(const std::string& name) const { return (Dir / name).string(); }

    // A package whose record has the given name, with the given attached files (name, data).
    std::string MakePackage(const std::string& file, const std::vector<std::pair<std::string, Bytes>>& attached,
                            const std::string& designName = "Test") {
        auto record = std::make_unique<TDesignRecord>();
        record->Name = designName;
        record->MaxProductLen = 10;
        TDesignPackageWriter writer(At(file), *record);
        for (const auto& [name, data] : attached) writer.Attach(name, data);
        // Closed before the path is returned, so the caller gets a finished package.
        writer.Close();
        return At(file);
    }

    fs::path Dir;
};
