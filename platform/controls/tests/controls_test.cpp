/*
 * Drives the controls as a user and a program would, and checks which events fire, in what order
 * and with what state left behind. The scripted scope in ControlsFixture answers and records the
 * user interface: a test queues answers, file names or modal steps before the call that needs
 * them, then reads the recorded messages, dialogs and popups. TabRow extends that fixture with a
 * strip of six tabs that do not fit, so its tests on scrolling, focus and presses share one known
 * geometry. Drawing goes to a TRecordingCanvas, and text has fixed metrics, so the expected pixels
 * can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/controls/all.h"
#include "platform/runtime/paths.h"

namespace {

// The scope is a member, so it is built before SetUp runs and lasts until the test ends. The title
// set here is the caption the tests expect on exception messages and on ShowMessage.
struct ControlsFixture : ::testing::Test {
    TScriptedScope scope;
    void SetUp() override { Application->Title = "Kalvero"; }
};

// Setting the text fires OnChange like typing does, but a second "*1" leaves the text as it was
// and adds no entry.
TEST_F(ControlsFixture, EditFiresOnChangeOnlyForADifferentText) {
    TForm form(nullptr);
    TEdit* e = new TEdit(&form);
    e->SetParent(&form);
    form.Show();
    std::vector<std::string> seen;
    e->OnChange = [&](TObject* s) { seen.push_back(static_cast<TEdit*>(s)->Text()); };
    e->SetText("*1");
    e->SetText("*1");
    EXPECT_EQ(seen, (std::vector<std::string>{"*1"}));
    e->UserFocus();  // selects all; typing replaces
    // Each typed character is a change of its own: "+" replaces the selected "*1", then "2" is
    // appended, which gives the two entries "+" and "+2".
    e->UserType("+2");
    EXPECT_EQ(seen, (std::vector<std::string>{"*1", "+", "+2"}));
    // Backspace takes the last character off "+2".
    e->UserKeyPress('\b');
    EXPECT_EQ(e->Text(), "+");
}

TEST_F(ControlsFixture, CheckBoxClickFiresOnAChangeOfState) {
    TCheckBox box(nullptr);
    int clicks = 0;
    box.OnClick = [&](TObject*) { ++clicks; };
    // A new box is unchecked, so this call changes nothing and is not counted; neither is the
    // repeated SetChecked(true) below. Only the one real change makes clicks 1.
    box.SetChecked(false);
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    // A user's click toggles the state, here from checked back to unchecked, and counts as the
    // second click.
    box.UserClick();
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks, 2);
}

// OnExit belongs to focus moving on to another control. Hiding the focused control clears the
// form's active control without that event.
TEST_F(ControlsFixture, FocusLeavingAControlFiresItsExitAndHidingDoesNot) {
    TForm form(nullptr);
    auto* a = new TEdit(&form);
    auto* b = new TEdit(&form);
    a->SetParent(&form);
    b->SetParent(&form);
    form.Show();
    int exits = 0;
    a->OnExit = [&](TObject*) { ++exits; };
    a->UserFocus();
    b->UserFocus();
    EXPECT_EQ(exits, 1);
    // The focus comes back from b, which has no handler, so exits stays 1 until a is hidden.
    a->UserFocus();
    a->Hide();
    EXPECT_EQ(form.ActiveControl(), nullptr);
    // Nothing has the focus at this point, so focusing b makes no control exit. A late exit of the
    // hidden control would show here as 2.
    b->UserFocus();
    EXPECT_EQ(exits, 1);
}

// An exception from an event handler does not reach the caller of UserClick. It ends as one
// recorded message of kind Exception, with the application title as caption and the exception's
// text as body.
TEST_F(ControlsFixture, DispatchShowsAnEscapedExceptionWithTheTitle) {
    TButton b(nullptr);
    b.OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
    b.UserClick();
    // The size is asserted, not just expected, because the next lines index the first message.
    ASSERT_EQ(scope.Ui.Messages.size(), 1u);
    EXPECT_EQ(scope.Ui.Messages[0].Kind, TMessageKind::Exception);
    EXPECT_EQ(scope.Ui.Messages[0].Caption, "Kalvero");
    EXPECT_EQ(scope.Ui.Messages[0].Text, "'x' is not a valid integer value");
}

// The exception ends the handler only: Show still completes and the form is visible. EInOutError
// is built from the code 5 alone, and the text shown is derived from that code.
TEST_F(ControlsFixture, ErrorInShowHandlerSkipsItsRestAndShowsTheWindow) {
    TForm form(nullptr);
    bool rest = false;
    form.OnShow = [&](TObject*) {
        throw EInOutError(5);
        rest = true;
    };
    form.Show();
    EXPECT_TRUE(form.Visible());
    EXPECT_FALSE(rest);
    ASSERT_EQ(scope.Ui.MessageTexts(), (std::vector<std::string>{"File access denied"}));
}

// A close handler that throws keeps the modal loop going. The first queued step clicks OK, OnClose
// throws and its message is shown; the second step finds the dialog still open and clicks again,
// and this time ShowModal returns mrOk.
TEST_F(ControlsFixture, ErrorWhileAModalWindowClosesRefusesTheClose) {
    TForm dialog(nullptr);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->ModalResult = mrOk;
    int closes = 0;
    dialog.OnClose = [&](TObject*, TCloseAction&) {
        // The count goes up before the test, so the first call throws and the second passes, which
        // leaves closes at 2.
        if (++closes == 1) throw EConvertError("'' is not a valid floating point value");
    };
    // Read inside the second step, because once ShowModal has returned the dialog is hidden and
    // can no longer tell.
    bool stillOpen = false;
    // Each queued step is one turn of the user inside the modal window. Both have to be queued
    // before ShowModal, which does not return until the window closes.
    scope.Ui.QueueModal([&](TForm&) { ok->UserClick(); });
    scope.Ui.QueueModal([&](TForm& f) {
        stillOpen = f.Visible();
        ok->UserClick();
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(scope.Ui.MessageTexts(), (std::vector<std::string>{"'' is not a valid floating point value"}));
}

// With no modal step queued the window counts as closed by the user, so the result is mrCancel.
// The showing is still recorded, and it is not listed among the stuck ones.
TEST_F(ControlsFixture, ModalWindowClosedByItsBoxIsCancelled) {
    TForm dialog(nullptr);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    ASSERT_EQ(scope.Ui.ModalForms.size(), 1u);
    EXPECT_TRUE(scope.Ui.StuckModals.empty());
}

TEST_F(ControlsFixture, MessageBoxesAreRecordedWithKindCaptionAndAnswer) {
    ShowMessage("Chybn\xE1 \xE8\xEDseln\xE1 hodnota !");
    EXPECT_EQ(MessageDlg("Smazat ?", mtWarning, mbYes | mbNo), mrNo);  // closed without an answer
    // A queued answer serves the next box. The same question gave mrNo without one and gives mrYes
    // now.
    scope.Ui.QueueAnswer(mrYes);
    EXPECT_EQ(MessageDlg("Smazat ?", mtWarning, mbYes | mbNo), mrYes);
    MessageDlg("Chyba", mtError, mbOK);
    auto& m = scope.Ui.Messages;
    // One ShowMessage and three MessageDlg calls make four records, in the order of the calls. The
    // plain message carries the application title, while the others take their caption from the
    // kind of message.
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].Kind, TMessageKind::Plain);
    EXPECT_EQ(m[0].Caption, "Kalvero");
    EXPECT_EQ(m[1].Kind, TMessageKind::Warning);
    EXPECT_EQ(m[1].Caption, "Warning");
    EXPECT_EQ(m[3].Caption, "Error");
    // The buttons come as pairs in display order, and the second part is the caption with its
    // accelerator mark.
    EXPECT_EQ(MessageButtons(mbYes | mbNo)[0].second, "&Yes");
}

TEST_F(ControlsFixture, FileDialogAddsTheExtensionAndMovesTheCurrentFolder) {
    namespace fs = std::filesystem;
    // The current folder belongs to the whole process and a successful dialog changes it, so it is
    // saved here and put back near the end for the tests that follow.
    const std::string before = GetCurrentDir();
    fs::path dir = fs::temp_directory_path() / "kalvero-controls-dialog";
    fs::create_directories(dir);
    TSaveDialog d(nullptr);
    d.Filter = "Kalvero Files (*.kvf)|*.kvf";
    // The default extension may be written as a mask: "*.kvf" turns the chosen "cenik" into
    // "cenik.kvf", without the star.
    d.DefaultExt = "*.kvf";
    // With no file queued the dialog counts as cancelled. It is recorded all the same, so the
    // successful call below is number 1 in the list.
    EXPECT_FALSE(d.Execute());
    scope.Ui.QueueFile(dir.string() + "/cenik");
    EXPECT_TRUE(d.Execute());
    EXPECT_EQ(d.FileName, dir.string() + "/cenik.kvf");
    // The temporary folder can be reached through a symbolic link while the current folder is
    // reported resolved, so the expected path is made canonical before comparing.
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(dir));
    ASSERT_EQ(scope.Ui.FileDialogs.size(), 2u);
    EXPECT_TRUE(scope.Ui.FileDialogs[1].Request.Save);
    EXPECT_EQ(scope.Ui.FileDialogs[1].Request.Filter, "Kalvero Files (*.kvf)|*.kvf");
    SetCurrentDir(before);
    // A filter is split at '|' into pairs of description and mask. A mask with several patterns
    // stays one string, its space included.
    EXPECT_EQ(ParseFilter("A (*.jpg, *.gif)|*.jpg; *.gif").at(0).second, "*.jpg; *.gif");
}

// One call of DrawText with what it should paint. firstX is the left edge of the first painted
// line, and underline is the index of the underlined character in the painted text, or -1 for
// none.
struct DrawCase {
    std::string text;
    unsigned flags;
    std::string lines;  // painted texts joined by '|'
    int firstX;
    int underline;
};

// Trailing spaces count in right alignment: "7   " is 4 characters, 24 pixels, so it starts at 100
// - 24 = 76. Centred "ab" starts at 40 + (60 - 12) / 2 = 64. A single '&' disappears and
// underlines the next character, "&&" paints one '&', and DT_NOPREFIX paints them as they are. For
// word breaks a line holds 60 / 6 = 10 characters: "aaa bbb" takes 7, and " ccc" would make 11, so
// it moves to the next line.
TEST(CanvasTest, DrawTextLaysOutAlignmentBreaksAndPrefixes) {
    // 6 pixels a character, lines 13 high, rectangle 60 wide.
    const DrawCase cases[] = {
        {"7   ", DT_RIGHT, "7   ", 100 - 24, -1},
        {"ab", DT_CENTER, "ab", 40 + (60 - 12) / 2, -1},
        {"a&bc", DT_LEFT, "abc", 40, 1},
        {"a&&b", DT_LEFT, "a&b", 40, -1},
        {"a&bc", DT_NOPREFIX, "a&bc", 40, -1},
        {"one\r\ntwo\nthree", DT_LEFT, "one|two|three", 40, -1},
        {"one\r\ntwo", DT_SINGLELINE, "onetwo", 40, -1},
        {"aaa bbb ccc ddd eee", DT_WORDBREAK, "aaa bbb|ccc ddd|eee", 40, -1},
    };
    for (const DrawCase& c : cases) {
        TRecordingCanvas canvas;
        // Size 8 is what gives the 6 by 13 pixel metrics that the expected numbers rest on.
        canvas.Font.Size = 8;
        int h = canvas.DrawText(c.text, Rect(40, 10, 100, 100), c.flags);
        EXPECT_EQ(canvas.TextLog(), c.lines) << c.text;
        auto t = canvas.Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0].x, c.firstX) << c.text;
        EXPECT_EQ(t[0].y, 10) << c.text;
        EXPECT_EQ(t[0].underline, c.underline) << c.text;
        // DrawText returns the height of all painted lines, so three lines give 39.
        EXPECT_EQ(h, 13 * static_cast<int>(t.size())) << c.text;
    }
    TRect r = Rect(0, 0, 5, 5);
    // Negative amounts shrink the rectangle on every side: 0 becomes 2 and 5 becomes 3.
    InflateRect(r, -2, -2);
    EXPECT_EQ(r, Rect(2, 2, 3, 3));
}

TEST_F(ControlsFixture, TabsReportTheirErrorsAndFollowTheUsersChange) {
    TTabControl tabs(nullptr);
    tabs.Style = tsFlatButtons;
    tabs.SetTabHeight(18);
    tabs.SetBounds(0, 0, 400, 300);
    tabs.Tabs().Add("A");
    EXPECT_EQ(tabs.TabIndex(), 0);  // the first tab is selected
    tabs.Tabs().Add("B");
    try {
        (void)tabs.Tabs()[5];
        // Reached only if the bad index did not throw. FAIL makes the test stop there.
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, "Failed to retrieve tab at index 5");
    }
    std::vector<std::string> log;
    // The handler reads this variable at each call, so the same OnChanging first refuses and later
    // allows the change.
    bool allow = false;
    tabs.OnChanging = [&](TObject*, bool& a) {
        log.push_back("changing");
        a = allow;
    };
    tabs.OnChange = [&](TObject*) { log.push_back("change"); };
    tabs.OnMouseDown = [&](TObject*, TMouseButton b, TShiftState, int, int) { log.push_back(b == mbRight ? "right" : "down"); };
    // A refused change still delivers the mouse press: "changing" and "down" are logged, there is
    // no "change", and tab 0 stays selected.
    tabs.UserClickTab(1);
    EXPECT_EQ(tabs.TabIndex(), 0);
    allow = true;
    tabs.UserClickTab(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    // A right press reports the mouse event but neither asks OnChanging nor moves the selection.
    tabs.UserClickTab(0, mbRight);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"changing", "down", "changing", "change", "down", "right"}));
    EXPECT_EQ(tabs.TabRect(0).Height(), 18);
    // The page area starts 3 pixels under the row of tabs.
    EXPECT_EQ(tabs.DisplayRect().Top, tabs.TabRect(0).Bottom + 3);
    // Without a selection, deleting a tab must not select one. Tab "B" then becomes index 0, and
    // deleting it while it is selected also ends with -1.
    tabs.SetTabIndex(-1);
    tabs.Tabs().Delete(0);
    EXPECT_EQ(tabs.TabIndex(), -1);
    tabs.SetTabIndex(0);
    tabs.Tabs().Delete(0);
    EXPECT_EQ(tabs.TabIndex(), -1);
}

// Enter clicks on the key press, Space only on its release. A focused button takes Enter for
// itself; from another control it goes to the default button, and Escape goes to the cancel
// button.
TEST_F(ControlsFixture, AFocusedButtonIsPressedByEnterAndBySpace) {
    TForm form(nullptr);
    std::string clicks;
    auto button = [&](char name) {
        auto* b = new TButton(&form);
        b->SetParent(&form);
        // The letter is captured by value because the parameter is gone when the handler runs,
        // while clicks is captured by reference so that all buttons write to one string.
        b->OnClick = [&clicks, name](TObject*) { clicks += name; };
        return b;
    };
    TButton* plain = button('p');
    TButton* ok = button('o');
    ok->Default = true;
    TButton* cancel = button('c');
    cancel->Cancel = true;
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    form.Show();
    struct Key {
        bool down;
        WORD key;
    };
    // Holding Space sends repeated presses and a single release, which makes one click. A release
    // without a press makes none. On the default button Space and Enter click once each, "oo". In
    // the edit Enter reaches the default button, but Space reaches no button, so the result is
    // "o".
    const struct Case {
        TControl* focused;
        std::vector<Key> keys;
        std::string clicks;
    } cases[] = {
        {plain, {{true, VK_RETURN}}, "p"},
        {plain, {{true, VK_SPACE}, {false, VK_SPACE}}, "p"},
        {plain, {{true, VK_SPACE}, {true, VK_SPACE}, {true, VK_SPACE}, {false, VK_SPACE}}, "p"},  // held down
        {plain, {{false, VK_SPACE}}, ""},
        {plain, {{true, VK_ESCAPE}}, "c"},
        {ok, {{true, VK_SPACE}, {false, VK_SPACE}, {true, VK_RETURN}}, "oo"},
        {edit, {{true, VK_RETURN}, {true, VK_SPACE}, {false, VK_SPACE}}, "o"},
    };
    for (const Case& c : cases) {
        c.focused->UserFocus();
        clicks.clear();
        for (const Key& k : c.keys) {
            // Keys go to whatever has the focus at that moment, which is asked again for each key,
            // as a window would deliver them.
            if (k.down) form.ActiveControl()->UserKeyDown(k.key);
            else form.ActiveControl()->UserKeyUp(k.key);
        }
        EXPECT_EQ(clicks, c.clicks) << c.keys.size() << " keys";
    }
    // The focus leaving a button between the press and the release of Space.
    plain->UserFocus();
    clicks.clear();
    plain->UserKeyDown(VK_SPACE);
    // Losing the focus forgets the pressed state. Coming back does not restore it, so the release
    // that follows is a release without a press.
    edit->UserFocus();
    plain->UserFocus();
    plain->UserKeyUp(VK_SPACE);
    EXPECT_EQ(clicks, "");
}

// Tabs "Sheet 1" ... of 54 pixels and 3 between them on a strip 300 wide: six do not fit.
struct TabRow : ControlsFixture {
    // Declared before the strip because members are built in order and the strip's constructor
    // takes the address of this form.
    TForm form{nullptr};
    TTabControl* tabs = new TTabControl(&form);
    std::vector<std::string> log;
    // This replaces the base SetUp without calling it, so the application title is not set for
    // these tests.
    void SetUp() override {
        tabs->SetParent(&form);
        tabs->Style = tsFlatButtons;
        tabs->SetTabHeight(18);
        tabs->SetBounds(0, 0, 300, 200);
        // Six tabs take 6 * 54 + 5 * 3 = 339 pixels. Tab i starts at i * 57 while the row is not
        // scrolled, and the two arrows leave 268 pixels for the tabs.
        for (int i = 1; i <= 6; ++i) tabs->Tabs().Add("Sheet " + std::to_string(i));
        // The handlers are attached after the tabs are added, so building the row leaves nothing
        // in the log.
        tabs->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
        tabs->OnChange = [this](TObject*) { log.push_back("change"); };
        form.Show();
    }
    // Presses and releases 2 pixels inside the top left corner of r. Only Left and Top are used,
    // so a caller may pass a rectangle with just those filled in. It works by position, unlike
    // UserClickTab, and so can hit the arrows too.
    void Press(const TRect& r, TMouseButton b = mbLeft) {
        tabs->UserMouseDown(b, 0, r.Left + 2, r.Top + 2);
        tabs->UserMouseUp(b, 0, r.Left + 2, r.Top + 2);
    }
    // The tab lies wholly between the left end and the arrows.
    bool Shown(int i) const { return tabs->TabRect(i).Left >= 0 && tabs->TabRect(i).Right <= tabs->ArrowRect(false).Left; }
};

TEST_F(TabRow, ArrowsShowOnlyWhileTheTabsDoNotFitAndScrollByOneTab) {
    ASSERT_TRUE(tabs->ArrowsVisible());
    // Each arrow is 16 wide and as high as the tabs, and the pair ends at the right edge: 300 - 32
    // = 268. The fifth tab spans 228 to 282, so its part from 268 on lies under the left arrow.
    EXPECT_EQ(tabs->ArrowRect(false), Rect(268, 0, 284, 18));
    EXPECT_EQ(tabs->ArrowRect(true), Rect(284, 0, 300, 18));
    // The fifth tab runs under the arrows: no press there reaches it.
    EXPECT_EQ(tabs->IndexOfTabAt(270, 5), -1);
    Press(tabs->ArrowRect(false));  // already at the left end
    EXPECT_EQ(tabs->FirstVisibleTab(), 0);
    Press(tabs->ArrowRect(true));
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    // After one step tab 1 starts at 0, and tab 0 has moved to -57, with its right edge at -3.
    EXPECT_EQ(tabs->TabRect(1), Rect(0, 0, 54, 18));
    EXPECT_LT(tabs->TabRect(0).Right, 0);
    EXPECT_EQ(tabs->IndexOfTabAt(5, 5), 1);
    // Scrolling stops once the last tab fits; the arrows change neither the tab nor the focus,
    // and fire no mouse event of the strip.
    for (int i = 0; i < 4; ++i) Press(tabs->ArrowRect(true));
    // From first tab 1 the last tab would end at 4 * 57 + 54 = 282, past 268. From tab 2 it ends
    // at 3 * 57 + 54 = 225 and fits, so only the first of the four presses moves the row.
    EXPECT_EQ(tabs->FirstVisibleTab(), 2);
    EXPECT_TRUE(Shown(5));
    Press(tabs->ArrowRect(true), mbRight);
    Press(tabs->ArrowRect(false), mbRight);
    EXPECT_EQ(tabs->FirstVisibleTab(), 2);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_FALSE(tabs->Focused());
    Press(tabs->ArrowRect(false));
    // The row is left scrolled by one here, so the widening that follows also has to bring it back
    // to the start.
    EXPECT_EQ(tabs->FirstVisibleTab(), 1);
    // Room for all of them: no arrows, no scrolling.
    tabs->SetWidth(400);
    EXPECT_FALSE(tabs->ArrowsVisible());
    EXPECT_EQ(tabs->ArrowRect(true), TRect{});
    EXPECT_EQ(tabs->TabRect(0).Left, 0);
    // The tabs end at 339, so 390 is on the empty end of the strip.
    EXPECT_EQ(tabs->IndexOfTabAt(390, 5), -1);
}

TEST_F(TabRow, TheSelectedTabIsScrolledIntoView) {
    tabs->SetTabIndex(5);  // by the program
    EXPECT_TRUE(Shown(5));
    // The row scrolls no further than needed: 2 is the smallest first tab from which the sixth one
    // fits.
    EXPECT_EQ(tabs->FirstVisibleTab(), 2);
    tabs->SetTabIndex(0);
    EXPECT_EQ(tabs->FirstVisibleTab(), 0);
    // A tab added and selected, as a new sheet is.
    tabs->Tabs().Add("Sheet 7");
    tabs->SetTabIndex(6);
    EXPECT_TRUE(Shown(6));
    // The user's keys on the strip and a press on a tab half hidden under the arrows.
    tabs->UserClickTab(6);
    // Drops what the setup above logged, so that the final check sees only the keys and the press.
    log.clear();
    tabs->UserKeyDown(VK_LEFT);
    EXPECT_EQ(tabs->TabIndex(), 5);
    // One key went from 6 to 5 above, and these five go on to 0, each of them a change.
    for (int i = 0; i < 5; ++i) tabs->UserKeyDown(VK_LEFT);
    EXPECT_EQ(tabs->TabIndex(), 0);
    EXPECT_EQ(tabs->FirstVisibleTab(), 0);
    // Tab 4 spans 228 to 282 here, and the press at 230 hits the part left of the arrows.
    Press(Rect(tabs->TabRect(4).Left, 0, 0, 0));
    EXPECT_EQ(tabs->TabIndex(), 4);
    EXPECT_TRUE(Shown(4));
    // A narrower strip keeps the selected tab in view.
    tabs->SetWidth(150);
    // The arrows now start at 118, so two tabs fit (57 + 54 = 111), and the row must scroll until
    // tab 4 is one of them.
    EXPECT_TRUE(Shown(4));
    std::vector<std::string> expected(7, "change");  // six keys, then the press
    expected.push_back("down");
    EXPECT_EQ(log, expected);
}

// An editor laid over a tab (the sheet rename) moves with its tab when the row scrolls, whatever
// scrolls it; once its tab leaves the row's visible part the strip takes the focus, as a click on
// it would, so the editor's work ends. Controls below the row stay where they are.
TEST_F(TabRow, AnEditorOverATabScrollsWithIt) {
    auto* edit = new TEdit(&form);
    edit->SetParent(tabs);
    edit->OnExit = [&](TObject*) { log.push_back("exit"); };
    auto* below = new TEdit(&form);
    below->SetParent(tabs);
    // Lies well under the 18 pixel row, so it is a child of the strip that must not move with the
    // tabs.
    below->SetBounds(10, 100, 50, 20);
    // Makes a step that presses an arrow. The arrow's rectangle is asked for when the step runs,
    // since the width may differ by then.
    auto press = [this](bool right) { return [this, right] { Press(tabs->ArrowRect(right)); }; };
    auto newTab = [this] {
        tabs->Tabs().Add("Sheet 7");
        tabs->SetTabIndex(6);
    };
    struct Case {
        const char* what;
        int selected, tab;  // the selected tab, the tab under the editor
        std::vector<std::function<void()>> steps;
        bool ends;
    };
    // With tab 2 selected the row starts at 0 and tab 2 at 114; two right presses bring it to 0,
    // still in view. Tab 1 goes from 57 to -57 the same way and ends the editing. With tab 5
    // selected the first tab is 2 and tab 5 starts at 171; a left press moves it to 228, where it
    // ends at 282 under the arrows. A strip 200 wide scrolls tab 5 to end at exactly 168, where
    // the arrows begin, and that still counts as in view.
    const Case cases[] = {
        {"right arrow", 2, 2, {press(true)}, false},
        {"right arrow to the left end", 2, 2, {press(true), press(true)}, false},
        {"right arrow past the left end", 1, 1, {press(true), press(true)}, true},
        {"left arrow under the arrows", 5, 5, {press(false)}, true},
        {"left arrow back", 5, 4, {press(false)}, false},
        {"a new tab", 3, 3, {newTab}, false},
        {"a new tab past its tab", 2, 2, {newTab}, true},
        {"a narrower strip", 5, 5, {[this] { tabs->SetWidth(200); }}, false},
        {"a wider strip", 5, 5, {[this] { tabs->SetWidth(400); }}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case that adds a sheet leaves a seventh tab behind, and the geometry of the others
        // needs six.
        if (tabs->Tabs().Count() > 6) tabs->Tabs().Delete(6);
        tabs->SetWidth(300);
        // Selecting tab 0 first scrolls the row to its start, so the scroll position of a case
        // depends on its selected tab and not on the case before.
        tabs->SetTabIndex(0);
        tabs->SetTabIndex(c.selected);
        // Taken after the selection has settled the scrolling, so the editor starts exactly over
        // its tab.
        edit->SetBoundsRect(tabs->TabRect(c.tab));
        edit->Show();
        edit->UserFocus();
        log.clear();
        for (const auto& step : c.steps) step();
        // Holds also when the editing has ended: the editor has followed its tab out of view.
        EXPECT_EQ(edit->BoundsRect(), tabs->TabRect(c.tab));
        // No "change" may appear, so selecting the new tab from the program is silent as well.
        EXPECT_EQ(log, c.ends ? std::vector<std::string>{"exit"} : std::vector<std::string>{});
        EXPECT_EQ(edit->Focused(), !c.ends);
        EXPECT_EQ(tabs->Focused(), c.ends);
        EXPECT_EQ(below->BoundsRect(), Rect(10, 100, 60, 120));
    }
}

// A left press takes the focus first, so the control that had it finishes before the tab changes;
// a change that OnChanging refuses leaves the focus where it was.
TEST_F(TabRow, APressTakesTheFocusBeforeTheTabChanges) {
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(0, 100, 50, 20);
    edit->OnExit = [&](TObject*) { log.push_back("exit"); };
    bool allow = true;
    tabs->OnChanging = [&](TObject*, bool& a) {
        log.push_back("changing");
        a = allow;
    };
    struct Case {
        bool allow;
        int tab;  // -1: the empty end of the row
        TMouseButton button;
        std::vector<std::string> log;
        bool stripFocused;
        int selected;
    };
    // An allowed change runs OnChanging, the other control's OnExit, OnChange and then
    // OnMouseDown. Pressing the selected tab or the empty end has no change to ask about, yet
    // still takes the focus. A right press does neither.
    const Case cases[] = {
        {true, 1, mbLeft, {"changing", "exit", "change", "down"}, true, 1},
        {false, 1, mbLeft, {"changing", "down"}, false, 0},
        {true, 0, mbLeft, {"exit", "down"}, true, 0},  // the selected tab
        {true, -1, mbLeft, {"exit", "down"}, true, 0},
        {true, 1, mbRight, {"down"}, false, 0},
    };
    for (const Case& c : cases) {
        tabs->SetTabIndex(0);
        // At 600 wide the tabs end at 339 and there are no arrows, so a press near 500 meets no
        // tab.
        tabs->SetWidth(c.tab < 0 ? 600 : 300);
        edit->UserFocus();
        log.clear();
        allow = c.allow;
        if (c.tab >= 0) Press(tabs->TabRect(c.tab), c.button);
        else Press(Rect(500, 2, 0, 0), c.button);
        EXPECT_EQ(log, c.log) << c.tab << " " << c.allow;
        EXPECT_EQ(tabs->Focused(), c.stripFocused) << c.tab << " " << c.allow;
        EXPECT_EQ(tabs->TabIndex(), c.selected);
    }
}

TEST_F(ControlsFixture, AlignedControlsFillTheirParent) {
    TForm form(nullptr);
    form.BorderStyle = bsSizeable;
    form.SetBounds(0, 0, 958, 672);
    auto* menu = new TMainMenu(&form);
    form.SetMenu(menu);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->BevelOuter = bvLowered;
    panel->BevelInner = bvSpace;
    panel->SetAlign(alClient);
    auto* status = new TStatusBar(&form);
    status->SetParent(panel);
    // The client area is 958 - 8 = 950 wide and 672 - 8 - 19 - 19 = 626 high, and the panel takes
    // all of it.
    EXPECT_EQ(panel->BoundsRect(), Rect(0, 0, 950, 672 - 8 - 19 - 19));
    // The two bevels take one pixel each, bvSpace included, so the bar lies 2 pixels inside the
    // panel: from 605 to 624 and from 2 to 948. It goes to the bottom without an alignment being
    // set.
    EXPECT_EQ(status->BoundsRect(), Rect(2, panel->Height() - 2 - 19, 948, panel->Height() - 2));
    int resized = 0;
    form.OnResize = [&](TObject*) { ++resized; };
    // The sizes given are those of the client area: the panel becomes exactly 800 wide and the
    // bar's top is 500 - 21 = 479. The whole layout makes one OnResize.
    form.UserResize(800, 500);
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(panel->Width(), 800);
    EXPECT_EQ(status->Top(), 500 - 2 - 19);
}

TEST_F(ControlsFixture, ComboBoxDrawsItemsThroughItsOwnerAndReportsPicks) {
    TComboBox combo(nullptr);
    combo.Style = csOwnerDrawFixed;
    for (int i = 1; i <= 5; ++i) combo.Items().Add(std::to_string(i));
    combo.SetItemIndex(0);
    int changes = 0;
    combo.OnChange = [&](TObject*) { ++changes; };
    // The handler draws on the control's own Canvas(), which leads to the canvas given to DrawItem
    // while the item is drawn.
    combo.OnDrawItem = [](TControl* c, int i, TRect r, TOwnerDrawState) {
        c->Canvas().FillRect(r);
        c->Canvas().TextOut(r.Left + 2, r.Top, std::to_string(i + 1) + " (x]");
    };
    TRecordingCanvas canvas;
    combo.DrawItem(canvas, 2, Rect(0, 0, 50, 13), odSelected);
    EXPECT_EQ(canvas.TextLog(), "3 (x]");
    // The highlight colour is set before the handler runs, so its plain FillRect already paints a
    // selected item.
    EXPECT_EQ(canvas.Ops[0].color, clHighlight);
    combo.UserPick(3);
    EXPECT_EQ(combo.ItemIndex(), 3);
    // The text comes from the item list, where index 3 holds "4", and not from what the owner
    // painted.
    EXPECT_EQ(combo.Text(), "4");
    EXPECT_EQ(changes, 1);
}

// Fixed metrics: 6 pixels a character.
TEST_F(ControlsFixture, ADroppedDownListIsAtLeastAsWideAsItsWidestItem) {
    TForm form(nullptr);
    auto* combo = new TComboBox(&form);
    combo->SetParent(&form);
    combo->SetBounds(0, 0, 40, 16);
    for (int i = 1; i <= 5; ++i) combo->Items().Add(std::to_string(i));
    form.Show();
    combo->UserDropDown();
    ASSERT_TRUE(combo->DroppedDown());
    // One character between margins of 2 pixels gives 10. The list would need only 14, so the
    // control's 40 decides.
    EXPECT_EQ(combo->ItemsWidth(), 2 + 6 + 2);
    EXPECT_EQ(combo->DroppedWidth(), 40);  // the control is wide enough
    // Owner-drawn: what the owner paints counts, not the item's text.
    combo->Style = csOwnerDrawFixed;
    const std::string names[] = {"Novinka", "Prodej", "Doprodej", "Bazar", "Akce"};
    combo->OnDrawItem = [&](TControl* c, int i, TRect r, TOwnerDrawState) {
        c->Canvas().FillRect(r);
        c->Canvas().TextOut(r.Left + 2, r.Top, std::to_string(i + 1) + " (" + names[i] + "]");
    };
    // The width is found by letting the handler draw the items: the longest text has 12
    // characters, so 2 + 72 + 2 = 76, and the list's frame adds 4.
    EXPECT_EQ(combo->ItemsWidth(), 2 + 6 * 12 + 2);  // "3 (Doprodej]"
    EXPECT_EQ(combo->DroppedWidth(), 76 + 4);
    // Five items with room for four need the scroll bar, which adds 16 and makes the list 96 wide.
    combo->DropDownCount = 4;  // a scroll bar beside the items
    EXPECT_EQ(combo->DroppedWidth(), 76 + 4 + 16);
    // An item its owner fails to draw takes no room and shows no error.
    combo->OnDrawItem = [&](TControl* c, int i, TRect r, TOwnerDrawState) {
        if (i == 2) throw Exception("no");
        c->Canvas().TextOut(r.Left + 2, r.Top, names[i]);
    };
    // Item 2, the longest, fails to draw, so "Novinka" with 7 characters decides: 2 + 42 + 2 = 46.
    // An exception during measuring is swallowed, unlike one from a click handler.
    EXPECT_EQ(combo->ItemsWidth(), 2 + 6 * 7 + 2);
    EXPECT_TRUE(scope.Ui.Messages.empty());
}

TEST_F(ControlsFixture, MenuChoiceReachesItsHandlerAndPopupIsRecorded) {
    TForm form(nullptr);
    auto* mainMenu = new TMainMenu(&form);
    auto* file = new TMenuItem(&form);
    file->SetCaption("&Soubor");
    mainMenu->Items()->Add(file);
    auto* item = new TMenuItem(&form);
    item->SetCaption("Nov\xFD ...");
    file->Add(item);
    int clicks = 0;
    item->OnClick = [&](TObject* s) {
        EXPECT_EQ(s, item);
        ++clicks;
    };
    // Find takes the captions from the top level down and ignores the accelerator mark, so
    // "Soubor" finds "&Soubor".
    ASSERT_EQ(mainMenu->Find({"Soubor", "Nov\xFD ..."}), item);
    item->UserChoose();
    EXPECT_EQ(clicks, 1);
    TPopupMenu popup(nullptr);
    popup.Popup(10, 20);
    ASSERT_EQ(scope.Ui.Popups.size(), 1u);
    EXPECT_EQ(scope.Ui.Popups[0].X, 10);
}

TEST_F(ControlsFixture, GaugeClampsAndPageControlShowsItsActivePage) {
    TGauge g(nullptr);
    g.SetProgress(150);
    // Progress is kept between 0 and 100, so 150 becomes 100 and -3 becomes 0.
    EXPECT_EQ(g.Progress(), 100);
    g.SetProgress(-3);
    EXPECT_EQ(g.PercentDone(), 0);

    TPageControl pc(nullptr);
    pc.SetBounds(0, 0, 400, 300);
    auto* a = new TTabSheet(&pc);
    a->SetCaption("Export");
    a->SetPageControl(&pc);
    auto* b = new TTabSheet(&pc);
    b->SetCaption("Design");
    b->SetPageControl(&pc);
    // The first sheet added becomes the active page, and the second one is added hidden.
    EXPECT_EQ(pc.ActivePage(), a);
    EXPECT_TRUE(a->Visible());
    EXPECT_FALSE(b->Visible());
    pc.UserClickTab(1);
    EXPECT_EQ(pc.ActivePage(), b);
    EXPECT_FALSE(a->Visible());
    // The page shown fills the display area, although no bounds were ever set on it.
    EXPECT_EQ(b->BoundsRect(), pc.DisplayRect());
    EXPECT_EQ(pc.Tabs()[1], "Design");
}

}  // namespace
