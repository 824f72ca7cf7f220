// A shown main window over a workbook of the test's own, on the scripted platform.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "app/tests/main_window_fixture.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"
#include "sheetgrid/grid_state.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

inline TPriceItem Separator(int sheet, const std::string& product = "") {
    return InGroups(Item(sheet, product, std::string(SeparatorType)), "0", "0");
}

class GridWindow : public MainWindowTest {
public:
    GridWindow() : MainWindowTest("kalvero-grid") {}

    void SetUp() override {
        SavedFormat = FormatSettings();
        FormatSettings().DecimalSeparator = ',';
        CopiedItem = TPriceItem{};
        MainWindowTest::SetUp();
    }

    void TearDown() override {
        MainWindowTest::TearDown();
        FormatSettings() = SavedFormat;
    }

    // Writes the workbook and the settings naming it, then shows the main window over it.
    void Open(const std::vector<std::string>& sheets, const std::vector<TPriceItem>& items,
              TSettings settings = DefaultSettings()) {
        WriteWorkbook("shop.kvf", "", sheets, items, settings);
        Form1->Show();
        ASSERT_TRUE(Ui().Messages.empty()) << Ui().MessageTexts().front();
    }

    TForm1& F() { return *Form1; }
    TStringGrid& Grid() { return *Form1->StringGrid1; }
    std::vector<std::string> Products() {
        std::vector<std::string> out;
        for (const auto& i : PriceItems) out.push_back(i.Product.str());
        return out;
    }
    // A left press on the header row: editing mode, nothing selected.
    void EditingMode() {
        const TRect h = Grid().CellRect(3, 0);
        Grid().UserMouseDown(mbLeft, ssLeft, (h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2);
        Grid().UserMouseUp(mbLeft, 0, (h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2);
    }
    // A left click on a cell in editing mode: the cell becomes the current cell.
    void Click(int c, int r) {
        if (!(Grid().Options() & goEditing)) EditingMode();
        Grid().UserClickCell(c, r);
    }
    void Key(WORD key) {
        Grid().UserKeyDown(key);
        Grid().UserKeyUp(key);
    }
    void Choose(TMenuItem* item) { item->UserChoose(); }

    TFormatSettings SavedFormat;
};
