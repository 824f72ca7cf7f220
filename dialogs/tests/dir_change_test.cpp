/*
 * Runs the bulk-change dialog through scripted user actions and checks what it writes into a
 * vector of price rows. Each test gets its own temporary folder tree, made current before the
 * dialog is built because the folder list starts in the current folder. A test queues a closure
 * that plays the user and then calls RunBulkChange, which shows the dialog and runs that closure
 * inside its modal loop. OK applies the switched changes and gives true, closing by the frame
 * gives false. Opening a folder in the list also moves the process's current folder, so the
 * fixture puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "dialogs/dir_change.h"
#include "dialogs/tests/test_rows.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/errors.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "workbook/settings_file.h"

namespace fs = std::filesystem;

namespace {


class DirChangeTest : public testing::Test {
protected:
    void SetUp() override {
        Application->Title = "Kalvero";
        settings = DefaultSettings();
        startFolder = GetCurrentDir();
        root = fs::temp_directory_path() / ("kalvero_dirchange_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left, so the folder list
        // holds just the folders made here.
        fs::remove_all(root);
        fs::create_directories(root / "obr" / "nove");
        fs::create_directories(root / "jine");
        // The temporary path may contain a symbolic link, while the tests compare paths as plain
        // strings with GetCurrentDir. Resolving needs an existing folder, hence after the
        // creation.
        root = fs::canonical(root);
        ASSERT_TRUE(SetCurrentDir(root.string()));
        form = std::make_unique<TDirChange>(nullptr);
    }
    void TearDown() override {
        // The form goes first, and the current folder leaves the tree before the tree is deleted,
        // so the process is not left standing in a removed folder.
        form.reset();
        SetCurrentDir(startFolder);
        fs::remove_all(root);
    }
    // Gives the list index of a full path, or -1 when it is not listed. The rows change with each
    // opened folder, so an index holds only until the next UserOpen.
    int ItemOf(const std::string& path) const {
        for (int i = 0; i < form->DirectoryListBox1->Items().Count(); ++i)
            if (form->DirectoryListBox1->ItemPath(i) == path) return i;
        return -1;
    }

    TScriptedScope scope;
    TSettings settings{};
    std::string startFolder;
    fs::path root;
    std::unique_ptr<TDirChange> form;
    // Row 1 writes its group as "03" to show that groups compare as numbers, not as text. Row 2
    // has group 0 and a picture path with backslashes, and rows 1 and 3 have no picture.
    std::vector<TPriceItem> rows{Row("3", "2", "/x/a.jpg"), Row("03", "4"), Row("0", "0", "C:\\y\\b.gif"),
                                 Row("7", "2")};
};

TEST_F(DirChangeTest, FirstOpeningShowsTheStartFolderAndAnEmptyFolderText) {
    EXPECT_EQ(form->DirectoryListBox1->Directory(), root.string());
    EXPECT_EQ(form->Edit1->Text(), "");
    EXPECT_FALSE(form->CheckBox1->Checked());
    EXPECT_FALSE(form->CheckBox2->Checked());
    EXPECT_FALSE(form->CheckBox3->Checked());
    EXPECT_EQ(form->ComboBox1->Items().Count(), 10);
    EXPECT_EQ(form->ComboBox3->Items().Count(), 5);
    EXPECT_GE(form->DriveComboBox1->Items().IndexOf("/"), 0) << "the root is offered as a drive";
    EXPECT_EQ(form->ClientWidth(), 457);
    EXPECT_EQ(form->ClientHeight(), 385);
}

TEST_F(DirChangeTest, OpeningAFolderSetsTheFolderTextAndTheCurrentFolder) {
    const int item = ItemOf((root / "obr").string());
    ASSERT_GE(item, 0);
    form->DirectoryListBox1->UserOpen(item);
    EXPECT_EQ(form->Edit1->Text(), (root / "obr").string() + "/");
    EXPECT_EQ(GetCurrentDir(), (root / "obr").string());
    const int sub = ItemOf((root / "obr" / "nove").string());
    ASSERT_GE(sub, 0) << "the list shows the opened folder's subfolders";
    form->DirectoryListBox1->UserOpen(sub);
    EXPECT_EQ(form->Edit1->Text(), (root / "obr" / "nove").string() + "/");
    // The root is still found two levels down, so the list holds the open folder's ancestors as
    // well as its subfolders.
    form->DirectoryListBox1->UserOpen(ItemOf("/"));
    EXPECT_EQ(form->Edit1->Text(), "/") << "the root keeps its one '/'";
    EXPECT_EQ(GetCurrentDir(), "/");
}

TEST_F(DirChangeTest, OkAppliesTheSwitchedChangesAndTheDialogKeepsThemForTheNextOpening) {
    // Queued before the call, because RunBulkChange does not return until the dialog is closed.
    scope.Ui.QueueModal([&](TForm&) {
        EXPECT_EQ(form->ComboBox1->ItemIndex(), 0);
        form->CheckBox1->UserClick();
        form->DirectoryListBox1->UserOpen(ItemOf((root / "obr").string()));
        form->CheckBox2->UserClick();
        // Pickers count from 0 and groups from 1: index 2 is group 3 and index 6 below is group 7.
        form->ComboBox1->UserPick(2);
        form->ComboBox2->UserPick(6);
        form->Button1->UserClick();
    });
    ASSERT_TRUE(RunBulkChange(*form, settings, rows));
    const std::string folder = (root / "obr").string() + "/";
    // The new folder replaces everything up to the last separator of either kind, so "C:\y\b.gif"
    // keeps only "b.gif". An empty picture stays empty instead of becoming a bare folder.
    EXPECT_EQ(rows[0].Picture.str(), folder + "a.jpg");
    EXPECT_EQ(rows[2].Picture.str(), folder + "b.gif") << "separator rows included";
    EXPECT_EQ(rows[1].Picture.str(), "");
    // Rows 0 and 1 ("3" and "03") move from group 3 to 7, row 2 stays 0, and row 3 was 7 already.
    const char* margins[] = {"7", "7", "0", "7"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(rows[i].MarginGroup.str(), margins[i]) << "row " << i;
    EXPECT_EQ(rows[1].PromotionGroup.str(), "4") << "the promotion switch is off";

    // On the second opening the switches, the folder text and the open folder are kept, while the
    // four pickers go back to their first item.
    scope.Ui.QueueModal([&](TForm&) {
        EXPECT_TRUE(form->CheckBox1->Checked());
        EXPECT_TRUE(form->CheckBox2->Checked());
        EXPECT_FALSE(form->CheckBox3->Checked());
        EXPECT_EQ(form->Edit1->Text(), folder);
        EXPECT_EQ(form->DirectoryListBox1->Directory(), (root / "obr").string());
        for (TComboBox* box : {form->ComboBox1, form->ComboBox2, form->ComboBox3, form->ComboBox4})
            EXPECT_EQ(box->ItemIndex(), 0) << box->Name;
        form->UserClose();
    });
    EXPECT_FALSE(RunBulkChange(*form, settings, rows));
}

TEST_F(DirChangeTest, ClosingByTheFrameAppliesNothing) {
    const std::vector<TPriceItem> before = rows;
    scope.Ui.QueueModal([&](TForm&) {
        // With the picture switch on and a new folder typed, the pictures of rows 0 and 2 would
        // change if this close counted as OK.
        for (TCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3}) box->UserClick();
        form->Edit1->UserFocus();
        form->Edit1->UserEditText("/elsewhere/");
        form->ComboBox2->UserPick(9);
        form->ComboBox4->UserPick(4);
        form->UserClose();
    });
    EXPECT_FALSE(RunBulkChange(*form, settings, rows));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Picture.str(), before[i].Picture.str());
        EXPECT_EQ(rows[i].MarginGroup.str(), before[i].MarginGroup.str());
        EXPECT_EQ(rows[i].PromotionGroup.str(), before[i].PromotionGroup.str());
    }
}

TEST_F(DirChangeTest, BadGroupRaisesTheIntegerMessageAndChangesNoRow) {
    // The bad row is the last one. Row 0 has promotion group 2, which the dialog is told to
    // replace, and a picture, so it would already be altered if rows were written before all
    // groups were converted.
    rows[3].PromotionGroup = "";
    const std::vector<TPriceItem> before = rows;
    scope.Ui.QueueModal([&](TForm&) {
        form->CheckBox1->UserClick();
        form->CheckBox3->UserClick();
        form->ComboBox3->UserPick(1);
        form->Button1->UserClick();
    });
    try {
        RunBulkChange(*form, settings, rows);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'' is not a valid integer value");
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Picture.str(), before[i].Picture.str()) << "row " << i;
        EXPECT_EQ(rows[i].PromotionGroup.str(), before[i].PromotionGroup.str()) << "row " << i;
    }
}

TEST_F(DirChangeTest, PickersShowTheCopiesTakenWhenTheCommandRuns) {
    // Coefficients are indexed by group minus one, promotion names by the promotion number itself:
    // slot 9 belongs to group 10, slot 5 to promotion 5.
    settings.Coefficients[9] = "+15";
    settings.PromotionNames[5] = "Výprodej"_cp;
    scope.Ui.QueueModal([&](TForm&) {
        // The pickers paint their own items, so the visible text is read by drawing an item on a
        // recording canvas.
        auto drawn = [](TComboBox* box, int index) {
            TRecordingCanvas canvas;
            box->DrawItem(canvas, index, Bounds(0, 32, 97, 16), 0);
            return canvas.TextLog();
        };
        EXPECT_EQ(drawn(form->ComboBox1, 9), "10 (+15]");
        EXPECT_EQ(drawn(form->ComboBox2, 0), "1 (*1]");
        EXPECT_EQ(drawn(form->ComboBox3, 4), "5 (Výprodej]"_cp);
        EXPECT_EQ(drawn(form->ComboBox4, 0), "1 (Novinka]");
        form->UserClose();
    });
    RunBulkChange(*form, settings, rows);
    // The copies are indexed differently: the coefficient texts move up by one, from slot 9 to
    // slot 10, while the promotion names keep their index.
    EXPECT_EQ(BulkCoefficientTexts[10], "+15");
    EXPECT_EQ(BulkPromotionNames[0], settings.PromotionNames[0].str());
}

}  // namespace
