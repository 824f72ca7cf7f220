// A shown main window over a workbook of the test's own, on the scripted platform.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_form.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"
#include "sheetgrid/grid_state.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

inline TPriceItem Item(int sheet, const std::string& product, const std::string& type = "",
                       const std::string& price = "0") {
    TPriceItem item = NewPriceItem(sheet);
    item.Product = product;
    item.Type = type;
    item.Price = price;
    return item;
}

inline TPriceItem Separator(int sheet, const std::string& product = "") {
    TPriceItem item = Item(sheet, product, std::string(SeparatorType));
    item.MarginGroup = "0";
    item.PromotionGroup = "0";
    return item;
}

class GridWindow : public ::testing::Test {
public:
    void SetUp() override {
        static int counter = 0;
        SavedFormat = FormatSettings();
        FormatSettings().DecimalSeparator = ',';
        OldCwd = std::filesystem::current_path();
        Dir = std::filesystem::temp_directory_path() /
              ("kalvero-grid-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        ProgramFolderOverride = Dir.string() + "/";
        Settings = TSettings{};
        PriceItems.clear();
        RowList.assign(1, 0);
        CopiedItem = TPriceItem{};
        Form1 = new TForm1(nullptr);
        Application->MainForm = Form1;
    }

    void TearDown() override {
        Application->MainForm = nullptr;
        delete Form1;
        Form1 = nullptr;
        ProgramFolderOverride.clear();
        std::filesystem::current_path(OldCwd);
        std::filesystem::remove_all(Dir);
        FormatSettings() = SavedFormat;
    }

    // Writes the workbook and the settings naming it, then shows the main window over it.
    void Open(const std::vector<std::string>& sheets, const std::vector<TPriceItem>& items,
              TSettings settings = DefaultSettings()) {
        const std::string path = Dir.string() + "/shop.kvf";
        WriteWorkbookFile(path, "", sheets, items);
        settings.WorkbookPath = path;
        StoreSettings(settings, Dir.string() + "/gvkvs.kvs");
        Form1->Show();
        ASSERT_TRUE(Ui().Messages.empty()) << Ui().MessageTexts().front();
    }

    TScriptedPlatform& Ui() { return Scope.Ui; }
    TForm1& F() { return *Form1; }
    TStringGrid& Grid() { return *Form1->StringGrid1; }
    std::string Cell(int c, int r) { return Grid().Cells(c, r); }
    // The texts of column c in the data rows and the append row.
    std::vector<std::string> Column(int c) {
        std::vector<std::string> out;
        for (int r = 1; r < Grid().RowCount(); ++r) out.push_back(Cell(c, r));
        return out;
    }
    std::vector<std::string> Products() {
        std::vector<std::string> out;
        for (const auto& i : PriceItems) out.push_back(i.Product.str());
        return out;
    }
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& m : Ui().MessagesOf(TMessageKind::Exception)) out.push_back(m.Text);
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

    TScriptedScope Scope;
    std::filesystem::path Dir, OldCwd;
    TFormatSettings SavedFormat;
};
