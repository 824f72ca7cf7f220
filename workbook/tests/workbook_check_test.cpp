#include "workbook/workbook_check.h"

#include "platform/runtime/tests/temp_folder.h"
#include "workbook/workbook_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr std::size_t R = WorkbookRecordSize;

std::string Record(uint8_t byte0) {
    std::string r(R, 'x');
    r[0] = static_cast<char>(byte0);
    return r;
}

using WorkbookCheck = TempFolder;

TEST_F(WorkbookCheck, FilesThatArePlainlyNoWorkbook) {
    const struct {
        const char* what;
        std::string bytes;
        bool plainlyNot;
    } cases[] = {
        {"empty", "", false},
        {"one byte", "a", true},
        {"one record but a byte", std::string(R - 1, '\0'), true},
        {"header alone, no sheets", Record(0), false},
        {"header and its two sheets", Record(2) + Record(1) + Record(2), false},
        {"sheets and a trailing partial record", Record(2) + Record(1) + Record(2) + "part", false},
        {"a sheet promised, none held", Record(1), true},
        {"three sheets promised, two held", Record(3) + Record(1) + Record(2) + "part", true},
        {"sheets numbered from 0", Record(2) + Record(0) + Record(1), true},
        {"sheets out of order", Record(2) + Record(2) + Record(1), true},
        {"text of a record's length", std::string(R, 'A'), true},
    };
    for (const auto& c : cases) {
        Put("f", c.bytes);
        EXPECT_EQ(IsPlainlyNotAWorkbook(Dir + "f"), c.plainlyNot) << c.what;
    }
}

// Whatever the program saves passes, with any number of sheets and rows.
TEST_F(WorkbookCheck, EverySavedWorkbookPasses) {
    for (std::size_t sheets : {0u, 1u, 3u, 255u}) {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < sheets; ++i) names.push_back("s" + std::to_string(i));
        std::vector<TPriceItem> items(5, NewPriceItem(7));
        WriteWorkbookFile(Dir + "w.kvf", "head", names, items);
        EXPECT_FALSE(IsPlainlyNotAWorkbook(Dir + "w.kvf")) << sheets;
    }
}

TEST_F(WorkbookCheck, WhatCannotBeReadIsNotJudged) {
    ::mkdir((Dir + "folder").c_str(), 0777);
    ::mkfifo((Dir + "pipe").c_str(), 0666);
    for (const std::string name : {"missing", "folder", "pipe", ""})
        EXPECT_FALSE(IsPlainlyNotAWorkbook(name.empty() ? name : Dir + name)) << name;
}

}  // namespace
