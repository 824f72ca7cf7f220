/*
 * Runs controls against live Qt widgets: a test builds controls on a form, shows it, sends mouse,
 * key or menu input to the widgets behind them and compares both sides. One QtBackend serves the
 * whole process, while each fixture test gets a new form and a new watchdog timer. Steps that must
 * happen inside a modal loop are queued with a zero timer before the blocking call, because
 * nothing after that call runs until the window closes. Control texts are single bytes in code
 * page 1250 and Qt texts are Unicode, so the same word is often spelled two ways in one test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/controls/all.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_grid.h"
#include "platform/qt/qt_tabs.h"
#include "platform/qt/qt_web.h"
#include "platform/qt/qt_widgets.h"
#include "platform/runtime/text.h"

namespace {

// Built on the first call and handed out by reference afterwards. argc and argv are static because
// QApplication refers to them for as long as it lives; locals would be gone once this function
// returned.
QtBackend& Backend() {
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    static QtBackend* backend = new QtBackend(argc, argv);  // lives as long as the process
    return *backend;
}

QColor Pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

// GoogleTest makes a new fixture for each test, so form and watchdog start fresh, while backend
// refers to the shared object and carries its state from test to test.
struct QtFixture : ::testing::Test {
    QtBackend& backend = Backend();
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);

    QTimer watchdog;  // a box or modal window nobody answers fails the test instead of hanging it

    // The form is a member and so already exists when this runs; the platform is set here, before
    // a test body can show the form.
    void SetUp() override {
        // The timer repeats and also fires inside modal loops. Each tick closes only the active
        // modal window, so two nested boxes need two ticks, about six seconds. ADD_FAILURE does
        // not stop the test: the blocked call returns and the body goes on.
        watchdog.setInterval(3000);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a modal window stayed open: " << w->windowTitle().toStdString();
                w->close();
            }
        });
        watchdog.start();
        Application->SetPlatform(&backend);
        Application->Title = "Kalvero";
        form->SetCaption("Test");
        form->SetBounds(10, 10, 640, 480);
    }
    void TearDown() override { form.reset(); }
    // Tests set up their controls first and then call this. The wait covers the window system's
    // delay in exposing the window, and processEvents then delivers what showing it has queued. A
    // failed ASSERT returns from this helper only, not from the test that called it.
    void ShowForm() {
        form->Show();
        QWidget* w = backend.WindowOf(*form);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        QApplication::processEvents();
    }
    // Five columns by six rows, in an area meant to show every cell; the paint test counts on
    // exactly 30 cells. The grid is placed on the form but not shown, so a test can still change
    // it before ShowForm.
    TStringGrid* MakeGrid() {
        auto* g = new TStringGrid(form.get());
        g->SetParent(form.get());
        g->SetBounds(0, 0, 500, 300);
        g->SetColCount(5);
        g->SetRowCount(6);
        g->SetDefaultRowHeight(16);
        return g;
    }
    // CellRect counts from inside the border, but QTest clicks in widget coordinates, so the
    // border is added back. With an inset of 2, a cell from 64 to 128 has its centre at 2 + 96 =
    // 98.
    QPoint CellCenter(TStringGrid* g, int c, int r) {
        TRect rc = g->CellRect(c, r);
        return QPoint(g->BorderInset() + (rc.Left + rc.Right) / 2, g->BorderInset() + (rc.Top + rc.Bottom) / 2);
    }
};

TEST_F(QtFixture, MenuActionReachesItsHandler) {
    auto* menu = new TMainMenu(form.get());
    form->SetMenu(menu);
    auto* file = new TMenuItem(form.get());
    file->SetCaption("&Soubor");
    menu->Items()->Add(file);
    auto* item = new TMenuItem(form.get());
    // The byte FD is ý in code page 1250; the check on the Qt side spells the same caption in
    // UTF-8, which proves the conversion on the way.
    item->SetCaption("Nov\xFD ...");
    file->Add(item);
    auto* line = new TMenuItem(form.get());
    // A caption of a lone dash makes a separator. It still counts as an action, hence the two
    // entries expected in the submenu.
    line->SetCaption("-");
    file->Add(line);
    int clicks = 0;
    item->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();
    QApplication::processEvents();
    auto* bar = backend.WindowOf(*form)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&Soubor");
    QMenu* sub = bar->actions()[0]->menu();
    ASSERT_NE(sub, nullptr);
    ASSERT_EQ(sub->actions().size(), 2);
    EXPECT_EQ(sub->actions()[0]->text(), QString::fromUtf8("Nový ..."));
    EXPECT_TRUE(sub->actions()[1]->isSeparator());
    // trigger() fires the action at once, without opening the menu, so the handler has run by the
    // next line.
    sub->actions()[0]->trigger();
    EXPECT_EQ(clicks, 1);
    // The client area lies below the menu bar at the form's client size.
    EXPECT_EQ(backend.WindowOf(*form)->height(), form->ClientHeight() + bar->sizeHint().height());
}

TEST_F(QtFixture, GridPaintsItsVisibleCells) {
    TStringGrid* g = MakeGrid();
    g->SetColor(RGB(224, 239, 239));
    // Row selection colours the whole current row, so the check below can sample cell (2, 1)
    // without knowing which column is current.
    g->SetOptions(g->Options() | goRowSelect | goDrawFocusSelected);
    g->SetCells(2, 3, "XXXXXXXX");
    g->SetCells(1, 0, "Head");
    int drawn = 0;
    g->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) { ++drawn; };
    ShowForm();
    QWidget* w = backend.WidgetOf(*g);
    ASSERT_NE(w, nullptr);
    // grab() paints the widget into a pixmap before it returns, so OnDrawCell has run for this
    // picture whatever the screen did.
    QImage img = w->grab().toImage();
    const int b = g->BorderInset();
    TRect plain = g->CellRect(3, 4), fixed = g->CellRect(0, 2), current = g->CellRect(2, 1), text = g->CellRect(2, 3);
    // Sampled three pixels in from the lower right corner of an empty cell, which keeps clear of
    // the grid lines and of text.
    EXPECT_EQ(Pixel(img, b + plain.Right - 3, b + plain.Bottom - 3), QColor(224, 239, 239));
    EXPECT_EQ(Pixel(img, b + fixed.Left + 5, b + fixed.Top + 5), QColor(212, 208, 200));
    EXPECT_EQ(Pixel(img, b + current.Right - 3, b + current.Bottom - 3), QColor(10, 36, 106));  // the selected row
    // The cell background has a lightness of about 231, so pixels under 100 can only come from the
    // text. A count is used because the exact glyph shapes depend on the font.
    int dark = 0;
    for (int x = text.Left; x < text.Right; ++x)
        for (int y = text.Top; y < text.Bottom; ++y)
            if (Pixel(img, b + x, b + y).lightness() < 100) ++dark;
    EXPECT_GT(dark, 10);  // the text was drawn
    // The number of paints is not fixed: showing the form may paint before grab() does. Two full
    // paints give 60 calls, fixed cells included, and a partial one would leave a remainder.
    EXPECT_TRUE(drawn > 0 && drawn % (5 * 6) == 0);  // every cell, each time it paints
}

// A window made taller while its grid shows the last rows brings the grid's top row back, and the
// scroll bar with it: no blank rows under the last one.
TEST_F(QtFixture, AGridScrolledToTheEndStaysFullWhenItsWindowGrows) {
    TStringGrid* g = MakeGrid();
    g->SetAlign(alClient);
    g->SetRowCount(100);
    ShowForm();
    // Set only after the form is shown, since the last possible top row depends on the height the
    // grid really got.
    g->SetTopRow(g->MaxTopRow());
    auto* w = static_cast<KGrid*>(backend.WidgetOf(*g));
    QApplication::processEvents();
    const int top = g->TopRow();
    ASSERT_EQ(w->VBar->value(), top);
    // The Qt window is resized, not the form, so the new size has to travel from the window to the
    // form, on to the aligned grid and then to its scroll bar.
    backend.WindowOf(*form)->resize(640, 900);
    QApplication::processEvents();
    // Makes sure the window really grew. Without this, a refused resize would show up as a
    // puzzling scrolling failure below.
    ASSERT_GT(g->ClientHeight(), 600);
    EXPECT_LT(g->TopRow(), top);
    EXPECT_EQ(g->TopRow(), g->MaxTopRow());
    EXPECT_EQ(w->VBar->maximum(), g->TopRow());
    EXPECT_EQ(w->VBar->value(), g->TopRow());
    // The top row moves by whole rows, so a small rest may stay under the last one. If row 99 ends
    // at 880, a client height of 897 passes and 898 fails.
    EXPECT_GE(g->CellRect(1, 99).Bottom + 17, g->ClientHeight());
}

TEST_F(QtFixture, AnErrorWhilePaintingIsShownAfterThePaint) {
    TStringGrid* g = MakeGrid();
    ShowForm();
    TScriptedScope scripted;  // the error box goes to the script; the widgets stay
    // Lets the handler throw during the one paint that is being tested.
    bool raise = true;
    g->OnDrawCell = [&](TObject*, int, int, TRect, TGridDrawState) {
        if (raise) throw EListError("List index out of bounds (7)");
    };
    backend.WidgetOf(*g)->grab();
    // Switched off before the event loop runs again; a later repaint would otherwise throw once
    // more and could add a second message to the script.
    raise = false;
    EXPECT_TRUE(scripted.Ui.Messages.empty());  // not inside the paint
    // The box is put off until the paint is over, so it needs a turn of the event loop to appear.
    QTest::qWait(20);
    ASSERT_EQ(scripted.Ui.Messages.size(), 1u);
    EXPECT_EQ(scripted.Ui.Messages[0].Text, "List index out of bounds (7)");
}

TEST_F(QtFixture, TypingIntoTheCellEditorLandsInTheCell) {
    TStringGrid* g = MakeGrid();
    // Replaces the whole option set rather than adding to it; goEditing is what lets typing open
    // the editor.
    g->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goEditing);
    std::vector<std::string> edits;
    g->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
        // Checks the order of events: by the time the handler is called, the cell must already
        // hold the text passed to it.
        EXPECT_EQ(g->Cells(c, r), v);
        edits.push_back(v);
    };
    ShowForm();
    auto* w = static_cast<KGrid*>(backend.WidgetOf(*g));
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, CellCenter(g, 2, 1));
    EXPECT_EQ(g->Col(), 2);
    EXPECT_EQ(g->Row(), 1);
    // These keys go to the grid, not to the editor. The first one has to open the editor without
    // being lost, since the later checks expect both letters in the cell.
    QTest::keyClicks(w, "ab");
    QApplication::processEvents();
    ASSERT_TRUE(w->Editor->isVisible());
    // A press with text but key code 0, so the letter can only be taken from the text. In the cell
    // č becomes the byte E8.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("č"));
    QApplication::sendEvent(w->Editor, &press);
    EXPECT_EQ(g->Cells(2, 1), "ab\xE8");
    EXPECT_EQ(w->Editor->text(), QString::fromUtf8("abč"));
    QTest::keyClick(w->Editor, Qt::Key_Backspace);
    EXPECT_EQ(g->Cells(2, 1), "ab");
    QGuiApplication::clipboard()->setText("XY");
    QTest::keyClick(w->Editor, Qt::Key_V, Qt::ControlModifier);
    // Some platforms do not let the test fill the clipboard. The paste is checked only if the text
    // can be read back.
    if (!QGuiApplication::clipboard()->text().isEmpty()) {
        EXPECT_EQ(g->Cells(2, 1), "abXY");
    }
    // Taken from the cell instead of written out, because it is "abXY" or "ab" depending on the
    // clipboard.
    const std::string before = g->Cells(2, 1);
    const std::size_t n = edits.size();
    QTest::keyClick(w->Editor, Qt::Key_Return);
    EXPECT_FALSE(g->EditorOpen());
    EXPECT_FALSE(w->Editor->isVisible());
    ASSERT_EQ(edits.size(), n + 1);  // the closing update
    EXPECT_EQ(edits.back(), before);
}

TEST_F(QtFixture, TabClickChangesTheTabAndFiresOnChange) {
    auto* tabs = new TTabControl(form.get());
    tabs->SetParent(form.get());
    tabs->SetAlign(alClient);
    tabs->Style = tsFlatButtons;
    tabs->SetTabHeight(18);
    tabs->Tabs().Add("Prvn\xED");
    tabs->Tabs().Add("Druh\xFD");
    int changes = 0;
    tabs->OnChange = [&](TObject*) { ++changes; };
    ShowForm();
    QWidget* w = backend.WidgetOf(*tabs);
    // TabRect is used as it is, with no border added, unlike the grid's cells. OnChange was set
    // after the tabs were added, so only the click is counted.
    TRect r = tabs->TabRect(1);
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    EXPECT_EQ(tabs->TabIndex(), 1);
    EXPECT_EQ(changes, 1);
}

// The user's clicks on the tab strip's arrows carry an editor laid over a tab along with it; when
// its tab scrolls out of sight, the strip takes the keyboard focus from it.
TEST_F(QtFixture, AnEditorOverATabMovesWithItWhenTheArrowsScroll) {
    auto* tabs = new TTabControl(form.get());
    tabs->SetParent(form.get());
    tabs->SetBounds(0, 0, 300, 200);
    tabs->Style = tsFlatButtons;
    tabs->SetTabHeight(18);
    // Six tabs of 54 pixels need 324, more than the 300 of the control, and that is what brings up
    // the arrows.
    tabs->TabWidth = 54;
    for (int i = 1; i <= 6; ++i) tabs->Tabs().Add("List " + std::to_string(i));
    auto* edit = new TEdit(form.get());
    edit->SetParent(tabs);
    int exits = 0;
    edit->OnExit = [&](TObject*) { ++exits; };
    tabs->SetTabIndex(1);
    edit->SetBoundsRect(tabs->TabRect(1));
    ShowForm();
    edit->SetFocus();
    QWidget* strip = backend.WidgetOf(*tabs);
    QWidget* editor = backend.WidgetOf(*edit);
    ASSERT_TRUE(tabs->ArrowsVisible());
    const TRect a = tabs->ArrowRect(true);
    const QPoint arrow((a.Left + a.Right) / 2, (a.Top + a.Bottom) / 2);
    // The first click scrolls tab 0 away and puts tab 1 at the left edge. The editor must follow
    // it and keep the focus, with no OnExit on the way.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, arrow);
    QApplication::processEvents();
    const TRect r = tabs->TabRect(1);
    EXPECT_EQ(r.Left, 0);
    EXPECT_EQ(editor->geometry(), QRect(r.Left, r.Top, r.Width(), r.Height()));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_EQ(exits, 0);
    // The second click scrolls tab 1 itself out of sight. The editor loses the focus exactly once,
    // and both the control and its Qt widget must agree that the strip now has it.
    QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, arrow);
    QApplication::processEvents();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(tabs->Focused());
    EXPECT_TRUE(strip->hasFocus());
}

TEST_F(QtFixture, RightClickReachesOnMouseUpInClientCoordinates) {
    TStringGrid* g = MakeGrid();
    std::vector<std::string> log;
    g->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    g->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    ShowForm();
    // The click is at widget point 102,52; less a border of 2 on each axis the handlers get
    // 100,50. Comparing the whole log also checks the order and that neither event comes twice.
    QTest::mouseClick(backend.WidgetOf(*g), Qt::RightButton, Qt::NoModifier, QPoint(102, 52));
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 100,50", "up 1 100,50"}));
}

TEST_F(QtFixture, ModalWindowAndMessageBoxRunThroughQt) {
    TForm dialog(nullptr);
    dialog.SetBounds(0, 0, 200, 100);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->SetCaption("OK");
    ok->ModalResult = mrOk;
    // Queued first, so that it runs in ShowModal's own event loop. The button's widget is looked
    // up inside the lambda, when the dialog is already open.
    QTimer::singleShot(0, [&] { QTest::mouseClick(static_cast<QPushButton*>(backend.WidgetOf(*ok)), Qt::LeftButton); });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_FALSE(backend.WindowOf(dialog)->isVisible());

    TModalResult answer = mrNone;
    // A failed ASSERT in here leaves only the lambda. A box still open after that is closed by the
    // watchdog.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Warning");
        QTest::keyClick(box, Qt::Key_Escape);  // closed without an answer
    });
    answer = MessageDlg("Smazat data tohoto listu ?", mtWarning, mbYes | mbNo);
    // Escape on a Yes/No box counts as No, so dismissing the question never confirms the deletion.
    EXPECT_EQ(answer, mrNo);
}

// A box raised while a window that stays on top is shown (the export's progress window) opens
// above it; with no such window it stays an ordinary box.
TEST_F(QtFixture, AMessageBoxOpensAboveAWindowThatStaysOnTop) {
    // Opens a box and tells whether it was on top. The flags are read while the box is up, since
    // it is gone once ShowMessage returns; that call blocks, so the lambda may safely refer to the
    // local onTop.
    auto boxStaysOnTop = [] {
        bool onTop = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint) && box->isVisible();
            box->reject();
        });
        ShowMessage("Přístup k souboru byl odepřen"_cp);
        return onTop;
    };
    ShowForm();
    EXPECT_FALSE(boxStaysOnTop());
    TForm progress(nullptr);
    progress.FormStyle = fsStayOnTop;
    progress.BorderStyle = bsDialog;
    progress.SetBounds(100, 100, 265, 106);
    progress.Show();
    ASSERT_TRUE(backend.WindowOf(progress)->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(boxStaysOnTop());
    // The form still exists but is hidden, so the box must go by visible windows, not by existing
    // ones.
    progress.Hide();
    EXPECT_FALSE(boxStaysOnTop());
}

// Under a Czech locale Qt's own dialogs speak Czech; the program's boxes keep their own texts.
TEST_F(QtFixture, CzechPlatformDialogsLeaveTheBoxTextsAsTheyAre) {
    ASSERT_TRUE(LoadPlatformTranslations(QLocale(QLocale::Czech, QLocale::Czechia)));
    // translate() gives back the source text when it finds no translation, so a different result
    // proves that the Czech texts are loaded.
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    QStringList buttons;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        for (QAbstractButton* b : box->buttons()) buttons << b->text();
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const TModalResult answer = MessageDlg("Smazat?", mtConfirmation, mbYes | mbNo);
    // Translations apply to the whole process. They are put back before the checks, so the later
    // tests see the plain texts again.
    LoadPlatformTranslations(QLocale::c());
    EXPECT_EQ(answer, mrNo);
    EXPECT_EQ(title, "Confirm");
    // The order of the buttons differs between platforms, so it is taken out of the comparison.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&No", "&Yes"}));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
}

// The entries of the next file dialog, which is cancelled.
QStringList FiltersShownFor(TOpenDialog& dialog) {
    QStringList shown;
    // The filters are read while the dialog is open. If the active window is not a QFileDialog,
    // the list stays empty and the caller's comparison fails as well.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shown = dlg->nameFilters();
        dlg->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    return shown;
}

// A filter whose name already shows its patterns is offered once, not as "Kalvero Files (*.kvf) (*.kvf)".
TEST_F(QtFixture, FileDialogShowsEachFilterOnce) {
    TOpenDialog dialog(form.get());
    // Names and patterns alternate between the bars. The second name shows no patterns, so they
    // are added in brackets, with a blank in place of the semicolon.
    dialog.Filter = "Kalvero Files (*.kvf)|*.kvf|Obrázky|*.jpg;*.gif"_cp;
    EXPECT_EQ(FiltersShownFor(dialog), (QStringList{"Kalvero Files (*.kvf)", "Obrázky (*.jpg *.gif)"}));
    // The program's filters whose names list their patterns with commas.
    dialog.Filter = "HTML File (*.htm, *.html)|*.htm; *.html";
    EXPECT_EQ(FiltersShownFor(dialog), QStringList{"HTML File (*.htm *.html)"});
    dialog.Filter = "Internet picture format (*.jpg, *.gif)|*.jpg; *.gif";
    EXPECT_EQ(FiltersShownFor(dialog), QStringList{"Internet picture format (*.jpg *.gif)"});
}

// Qt takes the patterns from the last brackets, split at blanks: a name that lists the same
// patterns, however separated, shows them once and in Qt's spelling.
TEST(QtNameFilterTest, ANameListingItsPatternsShowsThemOnce) {
    // There is no fixture here to bring up the back end, so the test does it itself.
    Backend();
    struct Case {
        const char* name;
        const char* patterns;
        const char* shown;
    };
    // The patterns in a name's last brackets are compared as a set. A partial match is not enough:
    // "(*.jpg)" against jpg and gif keeps its brackets and gets a second pair.
    const Case cases[] = {
        {"Kalvero Files (*.kvf)", "*.kvf", "Kalvero Files (*.kvf)"},
        {"HTML File (*.htm, *.html)", "*.htm; *.html", "HTML File (*.htm *.html)"},
        {"Pictures (*.jpg *.gif)", "*.jpg;*.gif", "Pictures (*.jpg *.gif)"},
        {"Pictures (*.gif;*.JPG)", "*.jpg; *.gif", "Pictures (*.jpg *.gif)"},  // order and case aside
        {"Pictures ( *.jpg ,*.gif ) ", "*.jpg;*.gif", "Pictures (*.jpg *.gif)"},
        {"Obrázky", "*.jpg;*.gif", "Obrázky (*.jpg *.gif)"},
        {"Pictures (*.jpg)", "*.jpg;*.gif", "Pictures (*.jpg) (*.jpg *.gif)"},  // other patterns
        {"Pictures (*.jpg, *.gif, *.png)", "*.jpg;*.gif", "Pictures (*.jpg, *.gif, *.png) (*.jpg *.gif)"},
        {"Text (version 2)", "*.txt", "Text (version 2) (*.txt)"},
        {"All (*)", "*", "All (*)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtNameFilter(Utf8ToCp1250(c.name), c.patterns).toStdString(), c.shown) << c.name;
}

// A caption change must not re-create the shown window: the window manager would place it anew.
TEST_F(QtFixture, ACaptionChangeKeepsTheShownWindow) {
    ShowForm();
    QWidget* w = backend.WindowOf(*form);
    // Qt hides a shown window when its flags are set anew, so a Hide event betrays a re-created
    // window even if it is visible again afterwards. Returning false lets each event go on to the
    // window.
    struct Hides : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Hide) ++count;
            return false;
        }
    } hides;
    w->installEventFilter(&hides);
    form->SetCaption("Other");
    QApplication::processEvents();
    // The filter is a local object and the window outlives it, so it is taken off as soon as the
    // events are through.
    w->removeEventFilter(&hides);
    EXPECT_EQ(w->windowTitle(), "Other");
    EXPECT_EQ(hides.count, 0);
    EXPECT_TRUE(w->isVisible());
}

TEST_F(QtFixture, EditAndCheckBoxFollowTheControls) {
    auto* e = new TEdit(form.get());
    e->SetParent(form.get());
    e->SetBounds(10, 10, 100, 21);
    auto* c = new TCheckBox(form.get());
    c->SetParent(form.get());
    c->SetBounds(10, 40, 100, 17);
    c->SetCaption("Cena");
    int changes = 0, clicks = 0;
    e->OnChange = [&](TObject*) { ++changes; };
    c->OnClick = [&](TObject*) { ++clicks; };
    ShowForm();
    auto* le = static_cast<QLineEdit*>(backend.WidgetOf(*e));
    EXPECT_EQ(le->focusPolicy(), Qt::StrongFocus);  // built while the form was hidden
    QTest::keyClicks(le, "*1");
    EXPECT_EQ(e->Text(), "*1");
    // One OnChange for each typed character, so two for "*1".
    EXPECT_EQ(changes, 2);
    e->SetText("+5");
    EXPECT_EQ(le->text(), "+5");
    // The widget does not toggle itself, because its nextCheckState is empty. The click goes to
    // the control, which changes and then updates the widget; a single OnClick shows that the
    // update does not count as another click.
    QTest::mouseClick(static_cast<QCheckBox*>(backend.WidgetOf(*c)), Qt::LeftButton);
    EXPECT_TRUE(c->Checked());
    EXPECT_TRUE(static_cast<QCheckBox*>(backend.WidgetOf(*c))->isChecked());
    EXPECT_EQ(clicks, 1);
    e->Hide();
    EXPECT_FALSE(le->isVisible());
}

TEST_F(QtFixture, ControlsMadeOrMovedAfterShowingFollowTheirParent) {
    auto* a = new TPanel(form.get());
    a->SetParent(form.get());
    a->SetBounds(0, 0, 200, 200);
    auto* b = new TPanel(form.get());
    b->SetParent(form.get());
    b->SetBounds(300, 0, 200, 200);
    ShowForm();
    // Created while the form is already on screen, so its widget has to be made at once and not by
    // ShowForm.
    auto* e = new TEdit(form.get());
    e->SetParent(a);
    e->SetBounds(5, 6, 80, 21);
    QWidget* w = backend.WidgetOf(*e);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget(), backend.WidgetOf(*a));
    e->SetParent(b);
    // The widget is asked for again instead of reusing w, so the test holds whether the old widget
    // was moved or a new one made.
    EXPECT_EQ(backend.WidgetOf(*e)->parentWidget(), backend.WidgetOf(*b));
    EXPECT_EQ(backend.WidgetOf(*e)->geometry(), QRect(5, 6, 80, 21));
    delete e;
    EXPECT_EQ(backend.WidgetOf(*b)->findChildren<QLineEdit*>().size(), 1);  // goes with the next loop
    QTest::qWait(1);
    // processEvents can leave deferred deletions waiting, so they are sent explicitly before the
    // check that the widget is gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(backend.WidgetOf(*b)->findChildren<QLineEdit*>().isEmpty());
}

}  // namespace
