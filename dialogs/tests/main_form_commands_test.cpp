// The main window's commands that open the small dialogs and the help window, chosen from its menu.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "app/main_form.h"
#include "app/tests/main_window_fixture.h"
#include "dialogs/act_form.h"
#include "dialogs/automation.h"
#include "dialogs/dir_change.h"
#include "dialogs/tax_form.h"
#include "dialogs/tests/test_rows.h"
#include "dialogs/xexplorer.h"
#include "export/maker.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/paths.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

namespace fs = std::filesystem;

namespace {

// A program folder with a workbook of one sheet, the main window started on it, and the dialogs.
class Commands : public MainWindowTest {
protected:
    Commands() : MainWindowTest("kalvero-dialogs") {}

    // The workbook and the dialogs must exist before Form1 is shown: the rows are expected to be
    // loaded right after Show, and the menu commands work on these global dialog pointers.
    void SetUp() override {
        BrowserAddress.clear();
        Application->Title = "Kalvero";
        MainWindowTest::SetUp();
        fs::create_directories(Dir / "jinde");
        std::vector<TPriceItem> rows{Row("3", "2", "/x/a.jpg"), Row("03", "4"), Row("7", "2")};
        for (auto& r : rows) r.Product = "p";
        // Puts the middle row on the second sheet, so the tests can tell a change of all rows from
        // a change of the shown sheet only.
        rows[1].Sheet = 2;
        WriteWorkbook("w.kvf", "", {"Jedna", "Dva"}, rows);

        TaxForm = new TTaxForm(nullptr);
        XExplorer = new TXExplorer(nullptr);
        ActForm = new TActForm(nullptr);
        Automation = new TAutomation(nullptr);
        DirChange = new TDirChange(nullptr);
        Form1->Show();
        ASSERT_EQ(PriceItems.size(), 3u);
        ASSERT_TRUE(Ui().Messages.empty());
    }
    void TearDown() override {
        // The dialogs are created without an owner, so the fixture deletes them itself. The
        // globals are then cleared so that no pointer to a deleted form remains while the base
        // class takes down the main window.
        for (TForm* f : std::initializer_list<TForm*>{TaxForm, XExplorer, ActForm, Automation, DirChange}) delete f;
        TaxForm = nullptr, XExplorer = nullptr, ActForm = nullptr, Automation = nullptr, DirChange = nullptr;
        MainWindowTest::TearDown();
        // The address is a global that outlives the fixture, so it is emptied on both sides of
        // each test.
        BrowserAddress.clear();
    }
};

TEST_F(Commands, CoefficientsAreEditedInTheSettings) {
    Ui().QueueModal([](TForm&) {
        TaxForm->Edit2->UserFocus();
        TaxForm->Edit2->UserEditText("+25");
        TaxForm->Button1->UserClick();
    });
    Form1->Prices1->UserChoose();
    ASSERT_EQ(Ui().ModalForms.size(), 1u);
    EXPECT_EQ(Ui().ModalForms[0], TaxForm);
    // Edits count from 1 and the stored coefficients from 0, so Edit2 lands in slot 1, and slot 0
    // shows that its neighbour was left alone.
    EXPECT_EQ(Settings.Coefficients[1].str(), "+25");
    EXPECT_EQ(Settings.Coefficients[0].str(), "*1");
    EXPECT_TRUE(Ui().Messages.empty());
}

TEST_F(Commands, PromotionNamesAreEditedInTheSettings) {
    Ui().QueueModal([](TForm&) {
        ActForm->Edit3->UserFocus();
        ActForm->Edit3->UserEditText("Sleva");
        // This dialog stores its texts even when closed by the frame, unlike the automation and
        // bulk-change dialogs.
        ActForm->UserClose();
    });
    Form1->Akce1->UserChoose();
    // Promotion names use the edit's own number as the index, without the shift by one that the
    // coefficients have.
    EXPECT_EQ(Settings.PromotionNames[3].str(), "Sleva");
}

TEST_F(Commands, AutomationStoresOnlyOnOk) {
    Ui().QueueModal([](TForm&) {
        Automation->CheckBox1->UserClick();
        Automation->UserClose();
    });
    Form1->Automatizace1->UserChoose();
    EXPECT_EQ(Settings.AutoMoveEnabled, 0);
    // One click again ends in a checked box, so each opening must load the box from the settings.
    // Had the abandoned click of the first run survived, this one would switch it off and store 0.
    Ui().QueueModal([](TForm&) {
        Automation->CheckBox1->UserClick();
        Automation->Button1->UserClick();
    });
    Form1->Automatizace1->UserChoose();
    EXPECT_EQ(Settings.AutoMoveEnabled, 1);
    EXPECT_EQ(Settings.AutoMoveFrom.str(), "1");
    EXPECT_EQ(Settings.AutoMoveTo.str(), "1");
}

TEST_F(Commands, AutomationWithAStoredGroupThatIsNotAnIntegerShowsTheErrorAndDoesNotOpen) {
    // The stored text is converted while the dialog is being prepared, so the error comes before
    // any modal run. That is why no closure is queued here.
    Settings.AutoMoveFrom = "dva";
    Form1->Automatizace1->UserChoose();
    EXPECT_EQ(Errors(), std::vector<std::string>{"'dva' is not a valid integer value"});
    EXPECT_TRUE(Ui().ModalForms.empty());
}

TEST_F(Commands, BulkChangeOnOkChangesEverySheetAndRefreshesTheGrid) {
    Ui().QueueModal([](TForm&) {
        DirChange->CheckBox2->UserClick();
        // Index 2 is group 3 and index 8 is group 9. Rows 0 and 1 ("3" and "03") match, while row
        // 2 with group 7 does not.
        DirChange->ComboBox1->UserPick(2);
        DirChange->ComboBox2->UserPick(8);
        DirChange->Button1->UserClick();
    });
    Form1->Cesta1->UserChoose();
    EXPECT_TRUE(Ui().Messages.empty());
    EXPECT_EQ(PriceItems[0].MarginGroup.str(), "9");
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "9") << "a row of another sheet";
    EXPECT_EQ(PriceItems[2].MarginGroup.str(), "7");
    EXPECT_EQ(Cell(5, 1), "9") << "the grid shows the new group";
    // The second grid line is PriceItems[2], because PriceItems[1] belongs to the other sheet.
    EXPECT_EQ(Cell(5, 2), "7");
}

TEST_F(Commands, BulkChangeWithABadGroupShowsTheErrorAndChangesNothing) {
    PriceItems[1].PromotionGroup = "";  // on a sheet not shown since the load
    Ui().QueueModal([](TForm&) {
        DirChange->CheckBox1->UserClick();
        DirChange->CheckBox3->UserClick();
        // Asks for promotion 2 to become 5. Rows 0 and 2 both match, so a change made before the
        // bad row is noticed would show in either of them.
        DirChange->ComboBox3->UserPick(1);
        DirChange->ComboBox4->UserPick(4);
        DirChange->Button1->UserClick();
    });
    Form1->Cesta1->UserChoose();
    // Run from the menu, the conversion error ends up as a shown message instead of leaving the
    // command as an exception.
    EXPECT_EQ(Errors(), std::vector<std::string>{"'' is not a valid integer value"});
    EXPECT_EQ(PriceItems[0].PromotionGroup.str(), "2");
    EXPECT_EQ(PriceItems[2].PromotionGroup.str(), "2");
    EXPECT_EQ(PriceItems[0].Picture.str(), "/x/a.jpg");
    EXPECT_EQ(Cell(7, 1), "2");
}

TEST_F(Commands, BulkChangeClosedByTheFrameAppliesNothing) {
    Ui().QueueModal([](TForm&) {
        DirChange->CheckBox1->UserClick();
        DirChange->CheckBox2->UserClick();
        DirChange->ComboBox2->UserPick(5);
        DirChange->UserClose();
    });
    Form1->Cesta1->UserChoose();
    EXPECT_EQ(PriceItems[0].MarginGroup.str(), "3");
    // The picture switch was on, so an applied change would have replaced the "/x/" part of this
    // path.
    EXPECT_EQ(PriceItems[0].Picture.str(), "/x/a.jpg");
}

TEST_F(Commands, HelpMenuShowsTheWindowWhichNavigatesOnlyWhenItWasHidden) {
    TWebBrowser& browser = *XExplorer->WebBrowser1;
    Form1->Npovda1->UserChoose();
    EXPECT_TRUE(XExplorer->Visible());
    EXPECT_EQ(BrowserAddress, Folder + "help/help.htm");
    EXPECT_EQ(browser.LocationURL(), Folder + "help/help.htm");
    // The count runs on through the test: 1 for this show, 2 for the refresh, 3 for the show after
    // closing. Choosing the second menu item adds none.
    EXPECT_EQ(browser.NavigateCount(), 1);

    Form1->Gorvinnet1->UserChoose();  // open already: only to the front
    // The command sets the address even though the window is open, but the page stays until
    // Refresh reads that address.
    EXPECT_EQ(BrowserAddress, std::string(MakerWebAddress));
    EXPECT_EQ(browser.LocationURL(), Folder + "help/help.htm");
    XExplorer->Button1->UserClick();
    EXPECT_EQ(browser.LocationURL(), std::string(MakerWebAddress));

    XExplorer->UserClose();
    EXPECT_FALSE(XExplorer->Visible());
    // Closing only hid the window, so this show finds it hidden and navigates again.
    Form1->Npovda1->UserChoose();
    EXPECT_EQ(browser.LocationURL(), Folder + "help/help.htm");
    EXPECT_EQ(browser.NavigateCount(), 3);
}

TEST_F(Commands, AboutButtonFollowsTheCurrentFolderWhileTheMenuKeepsTheProgramFolder) {
    // GetCurrentDir gives the path without a closing slash here, while Folder ends with one.
    ASSERT_EQ(GetCurrentDir() + "/", Folder) << "start-up made the program folder current";
    Ui().QueueModal([this](TForm&) {
        DirChange->DirectoryListBox1->SetDirectory(Dir.string());  // the folder list was made in the start folder
        DirChange->DirectoryListBox1->UserOpen(DirChange->DirectoryListBox1->Items().IndexOf("jinde"));
        // Closing by the frame discards the dialog's changes but does not undo the move of the
        // current folder.
        DirChange->UserClose();
    });
    Form1->Cesta1->UserChoose();
    ASSERT_EQ(GetCurrentDir(), Folder + "jinde") << "the folder list moved the current folder";
    Form1->Npovda1->UserChoose();
    // This button builds its address from the folder that is current at the click, so it now
    // points below "jinde".
    XExplorer->Button2->UserClick();
    EXPECT_EQ(XExplorer->WebBrowser1->LocationURL(), Folder + "jinde/help/help.htm");
    XExplorer->UserClose();
    // The menu command starts from the program folder, so the moved current folder has no effect
    // on it.
    Form1->Npovda1->UserChoose();
    EXPECT_EQ(XExplorer->WebBrowser1->LocationURL(), Folder + "help/help.htm");
}

}  // namespace
