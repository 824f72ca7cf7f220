// A fresh folder under /tmp for one test, removed afterwards, with small file helpers.
#pragma once

#include "platform/runtime/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kalvero-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        Dir = std::string(tmpl) + "/";
    }
    void TearDown() override {
        ClearFileFaults();
        std::filesystem::remove_all(Dir);
    }
    void Put(const std::string& name, const std::string& bytes) const {
        std::ofstream(Dir + name, std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const {
        std::ifstream in(Dir + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(Dir + name); }
    // Names in the folder, so a test sees a temporary file left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(Dir)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Dir;  // ends with '/'
};

// A file operation made to fail, and the I/O error code that the failure must end in.
struct TFileFaultCase {
    const char* what;
    FileOp op;
    int nth;
    int err;
    int code;
};
