// What the tests of the main window share: a temporary program folder, fresh workbook globals, the
// main window created and deleted, and the rows their workbooks are made of.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/main_form.h"
#include "platform/controls/scripted.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

// A row as a new row starts, with the given product, type and price.
inline TPriceItem Item(int sheet, const std::string& product, const std::string& type = "",
                       const std::string& price = "0") {
    TPriceItem item = NewPriceItem(sheet);
    item.Product = product;
    item.Type = type;
    item.Price = price;
    return item;
}

// The row in the given margin and promotion groups.
inline TPriceItem InGroups(TPriceItem item, const std::string& margin, const std::string& promotion) {
    item.MarginGroup = margin;
    item.PromotionGroup = promotion;
    return item;
}

// The workbook's globals as before anything is loaded: no settings, rows or header text.
inline void ResetWorkbookGlobals() {
    Settings = TSettings{};
    PriceItems.clear();
    HeaderText.clear();
    RowList.assign(1, 0);
}

inline void CreateMainWindow() {
    Form1 = new TForm1(nullptr);
    Application->MainForm = Form1;
}

inline void DeleteMainWindow() {
    Application->MainForm = nullptr;
    delete Form1;
    Form1 = nullptr;
}

// An empty folder under the temp directory that the program takes for its own; removing it puts
// the current directory back.
struct TTestProgramFolder {
    // The folder is "<name>-<pid>-<n>", new for every call.
    void CreateProgramFolder(const std::string& name) {
        static int counter = 0;
        OldCwd = std::filesystem::current_path();
        Dir = std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(Dir);
        std::filesystem::create_directories(Dir);
        Dir = std::filesystem::canonical(Dir);
        Folder = Dir.string() + "/";
        ProgramFolderOverride = Folder;
    }

    void RemoveProgramFolder() {
        ProgramFolderOverride.clear();
        std::filesystem::current_path(OldCwd);
        std::filesystem::remove_all(Dir);
    }

    // A workbook file in the folder with the given sheets and rows, and the settings file naming it.
    void WriteWorkbook(const std::string& name, const std::string& header, const std::vector<std::string>& sheets,
                       const std::vector<TPriceItem>& items, TSettings settings = DefaultSettings()) const {
        WriteWorkbookFile(Folder + name, header, sheets, items);
        settings.WorkbookPath = Folder + name;
        StoreSettings(settings, Folder + "gvkvs.kvs");
    }

    std::filesystem::path Dir, OldCwd;
    std::string Folder;  // Dir with a trailing '/'
};

// An empty program folder, fresh workbook globals, the scripted platform and a new main window.
class MainWindowTest : public ::testing::Test, public TTestProgramFolder {
protected:
    explicit MainWindowTest(std::string folderName) : FolderName(std::move(folderName)) {}

    void SetUp() override {
        CreateProgramFolder(FolderName);
        ResetWorkbookGlobals();
        CreateMainWindow();
    }

    void TearDown() override {
        DeleteMainWindow();
        RemoveProgramFolder();
    }

    TScriptedPlatform& Ui() { return Scope.Ui; }
    std::string Cell(int c, int r) const { return Form1->StringGrid1->Cells(c, r); }
    // The texts of column c below the header row.
    std::vector<std::string> Column(int c) const {
        std::vector<std::string> out;
        for (int r = 1; r < Form1->StringGrid1->RowCount(); ++r) out.push_back(Cell(c, r));
        return out;
    }
    // The texts of the error messages shown so far.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& m : Scope.Ui.MessagesOf(TMessageKind::Exception)) out.push_back(m.Text);
        return out;
    }

    TScriptedScope Scope;

private:
    std::string FolderName;
};
