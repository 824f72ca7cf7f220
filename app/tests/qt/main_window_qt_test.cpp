// The main window in real Qt widgets (offscreen): menus, the grid's painting, the tab strip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "app/main_form.h"
#include "app/tests/main_window_fixture.h"
#include "platform/qt/qt_backend.h"
#include "platform/runtime/text.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

namespace fs = std::filesystem;

namespace {

// One backend and one main window for the suite: Qt keeps one application per process.
class QtMainWindow : public ::testing::Test {
protected:
    // The order matters: the backend must exist before the window is created, and the workbook
    // must be on disk before Show() loads it.
    static void SetUpTestSuite() {
        // QApplication keeps using argc and argv for as long as it lives, so they are static and
        // not locals that end with this function.
        static int argc = 1;
        static char name[] = "app_qt_tests";
        static char* argv[] = {name, nullptr};
        Backend = new QtBackend(argc, argv);
        Program.CreateProgramFolder("kalvero-qt");
        // The wide product in row 2 gives many dark pixels. On the second sheet row 2 is the
        // append row, so the same cell must come out empty.
        Program.WriteWorkbook("shop.kvf", "", {"Prvni", "Druhy"}, {Item(1, "a"), Item(1, "WWWWWWWWWWWW"), Item(2, "")});
        CreateMainWindow();
        Form1->Show();
        QApplication::processEvents();
    }

    static void TearDownTestSuite() {
        Application->MainForm = nullptr;
        // The closing test leaves the application terminated; the flag is global and has to be
        // reset.
        Application->ResetTerminated();
        delete Backend;
        Backend = nullptr;
        delete Form1;
        Form1 = nullptr;
        Program.RemoveProgramFolder();
    }

    // Dark pixels in the grid's cell (col, row) as painted on screen.
    static int DarkPixelsInCell(int col, int row) {
        // CellRect does not count the grid's border, while the grabbed image includes it, so the
        // inset is added to each coordinate.
        QWidget* grid = Backend->WidgetOf(*Form1->StringGrid1);
        QImage image = grid->grab().toImage();
        TRect r = Form1->StringGrid1->CellRect(col, row);
        const int inset = Form1->StringGrid1->BorderInset();
        int dark = 0;
        // Starts two pixels inside the cell and stops one short of its far edges, to keep the grid
        // lines out of the count.
        for (int y = r.Top + 2; y < r.Bottom - 1; ++y)
            for (int x = r.Left + 2; x < r.Right - 1; ++x)
                if (qGray(image.pixel(x + inset, y + inset)) < 100) ++dark;
        return dark;
    }

    static QtBackend* Backend;
    static TTestProgramFolder Program;
};

QtBackend* QtMainWindow::Backend = nullptr;
TTestProgramFolder QtMainWindow::Program;

TEST_F(QtMainWindow, TheGridShowsTheShownSheetAndATabClickChangesIt) {
    QWidget* window = Backend->WindowOf(*Form1);
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString(), Cp1250ToUtf8(Form1->Caption()));
    EXPECT_GT(DarkPixelsInCell(1, 2), 20) << "the product of row 2 is painted";

    QWidget* tabs = Backend->WidgetOf(*Form1->TabControl1);
    ASSERT_NE(tabs, nullptr);
    TRect tab = Form1->TabControl1->TabRect(1);
    // A real mouse event at the middle of the second tab, so the path from the Qt widget to the
    // control is tested too.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, QPoint((tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2));
    QApplication::processEvents();
    EXPECT_EQ(Form1->TabControl1->TabIndex(), 1);
    EXPECT_EQ(Form1->StringGrid1->RowCount(), 3);
    EXPECT_EQ(DarkPixelsInCell(1, 2), 0) << "the append row of the second sheet is empty";
}

// Closes the window that the whole suite shares, so it has to stay the last test.
TEST_F(QtMainWindow, UzavritInTheMenuBarClosesAndSaves) {
    QWidget* window = Backend->WindowOf(*Form1);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* close = nullptr;
    for (QAction* top : bar->actions())
        if (top->text() == "&Soubor" && top->menu())
            for (QAction* a : top->menu()->actions())
                if (a->text() == QString::fromUtf8("Uzavřít")) close = a;
    ASSERT_NE(close, nullptr);
    // Removed first, so that the file found afterwards can only come from the save on closing.
    fs::remove(Program.Dir / "shop.kvf");
    close->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(window->isVisible());
    // Fits one record for the header text, two for the sheets and three for the rows.
    EXPECT_EQ(fs::file_size(Program.Dir / "shop.kvf"), 6 * sizeof(TPriceItem));
}

}  // namespace
