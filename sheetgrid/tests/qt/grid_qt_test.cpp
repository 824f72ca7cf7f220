// The grid in real Qt widgets under the offscreen platform: the user's mouse and keys.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <filesystem>

#include "app/main_form.h"
#include "app/tests/main_window_fixture.h"
#include "platform/qt/qt_backend.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/text.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

namespace {

// Creates the backend on the first call and hands the same object to every later one, so all tests
// of the process share it. It is never deleted. The argument count and array are static because a
// QApplication refers to them for as long as it lives.
QtBackend& Backend() {
    static int argc = 1;
    static char name[] = "sheetgrid_qt_tests";
    static char* argv[] = {name, nullptr};
    static QtBackend* backend = new QtBackend(argc, argv);
    return *backend;
}

// Each test starts from one sheet with two records, "a" and "b", so grid rows 1 and 2 show
// PriceItems[0] and PriceItems[1], and row 3 is the append row.
class QtGrid : public ::testing::Test, public TTestProgramFolder {
protected:
    // The backend has to exist before any widget. The widget pointers are fetched only once the
    // form is shown.
    void SetUp() override {
        Backend();
        FormatSettings().DecimalSeparator = ',';
        CreateProgramFolder("kalvero-qtgrid");
        ResetWorkbookGlobals();
        WriteWorkbook("shop.kvf", "", {"List"}, {Item(1, "a"), Item(1, "b")});

        CreateMainWindow();
        Form1->Show();
        Window = Backend().WindowOf(*Form1);
        ASSERT_NE(Window, nullptr);
        Window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window));
        (void)QTest::qWaitForWindowActive(Window, 1000);  // offscreen may not activate
        GridWidget = Backend().WidgetOf(*Form1->StringGrid1);
        ASSERT_NE(GridWidget, nullptr);
    }

    // GoogleTest runs this after a fatal failure in SetUp or in a test too. Menus are closed first
    // because triggering an action from code leaves its popup open.
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(w)) m->close();
        DeleteMainWindow();
        QApplication::processEvents();
        RemoveProgramFolder();
    }

    // The middle of a cell in the grid widget's coordinates.
    QPoint CellPoint(int c, int r) {
        // CellRect does not count the widget's border, so the inset is added to both coordinates:
        // Left 10, Right 30 and an inset of 2 give x = 22.
        const TRect cell = Form1->StringGrid1->CellRect(c, r);
        const int inset = Form1->StringGrid1->BorderInset();
        return QPoint(inset + (cell.Left + cell.Right) / 2, inset + (cell.Top + cell.Bottom) / 2);
    }
    void ClickCell(int c, int r, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(GridWidget, button, Qt::NoModifier, CellPoint(c, r));
        QApplication::processEvents();
    }

    QWidget* Window = nullptr;
    QWidget* GridWidget = nullptr;
};

TEST_F(QtGrid, TypingIntoTheCellEditorLandsInTheRecord) {
    ClickCell(2, 1);  // selects the row
    ClickCell(2, 1);  // editing mode: the cell
    ASSERT_EQ(Form1->StringGrid1->Col(), 2);
    // The key goes to the grid because no editor is open yet. It opens the editor and also becomes
    // the first letter of the text.
    QTest::keyClick(GridWidget, 'K');
    QApplication::processEvents();
    auto* editor = GridWidget->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    QTest::keyClicks(editor, "abel ");
    // A line edit inserts the text an event carries, so this letter can be sent without a matching
    // key code.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("č"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("č"));
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    QApplication::processEvents();
    // Neither Enter nor a change of focus comes before these checks: the record and the cell must
    // follow the typing itself.
    EXPECT_EQ(PriceItems[0].Type.str(), "Kabel č"_cp);
    EXPECT_EQ(Form1->StringGrid1->Cells(2, 1), "Kabel č"_cp);
    // Into the append row: a new record.
    ClickCell(1, 3);
    QTest::keyClicks(GridWidget, "N");
    QApplication::processEvents();
    // Two records make four grid rows, so row 3 is the append row, and a single letter there is
    // enough to add PriceItems[2].
    ASSERT_EQ(PriceItems.size(), 3u);
    EXPECT_EQ(PriceItems[2].Product.str(), "N");
}

TEST_F(QtGrid, APickersChoiceLandsInTheRecord) {
    ClickCell(5, 2);
    ClickCell(5, 2);
    auto* picker = qobject_cast<QComboBox*>(Backend().WidgetOf(*Form1->ComboBox1));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    // The drop-down list lies over the cell.
    const QPoint cellTopLeft = GridWidget->mapToGlobal(CellPoint(5, 2)) -
                               QPoint(Form1->StringGrid1->CellRect(5, 2).Width() / 2,
                                      Form1->StringGrid1->CellRect(5, 2).Height() / 2);
    // Taking half the size from the middle gives back the corner: Left 11 and Right 30 give 20 - 9
    // = 11. The tolerance is one pixel for x and y together.
    EXPECT_LE((picker->mapToGlobal(QPoint(0, 0)) - cellTopLeft).manhattanLength(), 1);
    picker->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = picker->view();
    ASSERT_TRUE(list->isVisible());
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the view.
    const QRect item = list->visualRect(list->model()->index(3, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    QApplication::processEvents();
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 3);
    ClickCell(1, 1);  // leaving the picker stores its value
    // Entries count from 0 and the stored groups from 1, so entry 3 is stored as "4".
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "4");
    EXPECT_EQ(Form1->StringGrid1->Cells(5, 2), "4");
}

TEST_F(QtGrid, APickersChoiceSurvivesAClickOnAnotherTab) {
    Form1->Add1->UserChoose();  // a second sheet, selected
    QWidget* tabs = Backend().WidgetOf(*Form1->TabControl1);
    ASSERT_NE(tabs, nullptr);
    auto clickTab = [&](int i) {
        const TRect r = Form1->TabControl1->TabRect(i);
        QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
        QApplication::processEvents();
    };
    // Both records belong to the first sheet, so its tab must be shown again before row 2 has a
    // record to edit.
    clickTab(0);
    ASSERT_EQ(Form1->TabControl1->TabIndex(), 0);
    ClickCell(7, 2);
    ClickCell(7, 2);
    auto* picker = qobject_cast<QComboBox*>(Backend().WidgetOf(*Form1->ComboBox2));
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    picker->showPopup();
    QApplication::processEvents();
    QAbstractItemView* list = picker->view();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(2, 0)).center());
    QApplication::processEvents();
    ASSERT_EQ(Form1->ComboBox2->ItemIndex(), 2);
    // The picker must hold the focus here, otherwise the click on the tab would not take it away
    // and the test would prove nothing about leaving the picker.
    ASSERT_TRUE(Form1->ComboBox2->Focused());
    clickTab(1);
    EXPECT_EQ(Form1->TabControl1->TabIndex(), 1);
    EXPECT_TRUE(Form1->TabControl1->Focused());
    // Entry 2 is stored as "3". The record is on sheet 1, and a refill for the second tab drops it
    // from RowList, so a value stored by row after that refill would miss it.
    EXPECT_EQ(PriceItems[1].PromotionGroup.str(), "3");
}

TEST_F(QtGrid, ARightClickOpensThePopupMenu) {
    ClickCell(3, 2, Qt::RightButton);
    QMenu* menu = nullptr;
    // A popup menu is a top-level window of its own, not a child of the grid; the visibility check
    // passes over menus that are not open.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible()) menu = m;
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) texts << a->text();
    EXPECT_EQ(texts, (QStringList{QString::fromUtf8("Kopírovat"), QString::fromUtf8("Vložit"),
                                  QString::fromUtf8("- řádek"), QString::fromUtf8("+ řádek"),
                                  QString::fromUtf8("+ oddělovač")}));
    // "- řádek" acts on the highlighted row (row 1: the right press did not move it).
    for (QAction* a : menu->actions())
        if (a->text() == QString::fromUtf8("- řádek")) a->trigger();
    QApplication::processEvents();
    // The right click was on row 2, yet "a" from row 1 is the record that goes. Had the press
    // moved the selection, "a" would be left instead of "b".
    ASSERT_EQ(PriceItems.size(), 1u);
    EXPECT_EQ(PriceItems[0].Product.str(), "b");
}

}  // namespace
