/*
 * Checks a string grid through the events it fires and the geometry it reports. GridFixture puts
 * the grid and an edit on one form and lets the grid's handlers write to a shared log, so a test
 * can compare the exact order of selections, keys and edits. It starts with whole rows selected;
 * tests of the cell editor call EditingMode first. The last two tests run tables of row and column
 * sizes and compare scrolling limits, hit tests and visible cells with sums worked out in the test
 * itself.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/all.h"

namespace {

// A form with a grid like the main window's: 8 columns, fixed row and column, rows 16 high.
struct GridFixture : ::testing::Test {
    TScriptedScope scope;
    // Comes before the grid and the edit, whose constructors take its address.
    TForm form{nullptr};
    TStringGrid* grid = new TStringGrid(&form);
    TEdit* edit = new TEdit(&form);
    std::vector<std::string> log;

    void SetUp() override {
        form.SetBounds(0, 0, 600, 400);
        grid->SetParent(&form);
        grid->SetBounds(0, 0, 500, 300);
        grid->SetColCount(8);
        grid->SetRowCount(6);
        grid->SetDefaultRowHeight(16);
        grid->SetOptions(goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                         goDrawFocusSelected | goColSizing | goRowSelect);
        edit->SetParent(&form);
        edit->SetBounds(0, 320, 100, 20);
        form.Show();
        // Logs the target cell together with the current one, which shows that the grid has not
        // moved yet when it asks.
        grid->OnSelectCell = [this](TObject*, int c, int r, bool& can) {
            log.push_back("select " + std::to_string(c) + "," + std::to_string(r) + " from " +
                          std::to_string(grid->Col()) + "," + std::to_string(grid->Row()));
            (void)can;
        };
        // Logs the value passed and the cell's content side by side, so a test sees that the cell
        // is written before the event.
        grid->OnSetEditText = [this](TObject*, int c, int r, const std::string& v) {
            log.push_back("edit " + std::to_string(c) + "," + std::to_string(r) + "=" + v + " cell=" + grid->Cells(c, r));
        };
        grid->OnKeyPress = [this](TObject*, char& k) { log.push_back(std::string("key ") + k); };
    }
    // Row selection keeps the column at 1, so it has to go before a click can reach a cell to
    // edit. The other options stay as they are.
    void EditingMode() {
        grid->SetOptions((grid->Options() | goEditing) & ~(goRowSelect | goRangeSelect));
    }
};

TEST_F(GridFixture, SelectionFiresBeforeTheMoveAndCanBeRefused) {
    // A move made by the program asks OnSelectCell too, just like the user's click and key below.
    grid->SetRow(3);
    ASSERT_EQ(log, (std::vector<std::string>{"select 1,3 from 1,1"}));
    EXPECT_EQ(grid->Row(), 3);

    // Replaces the logging handler. Both the click and the key are refused, so the cell stays at
    // column 1, row 3.
    grid->OnSelectCell = [](TObject*, int, int, bool& can) { can = false; };
    grid->UserClickCell(2, 4);
    grid->UserKeyDown(VK_DOWN);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_EQ(grid->Col(), 1);
}

TEST_F(GridFixture, RowSelectionKeepsColumnOneButReportsTheClickedColumn) {
    grid->UserClickCell(5, 2);
    ASSERT_EQ(log, (std::vector<std::string>{"select 5,2 from 1,1"}));
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_TRUE(grid->Focused());
}

TEST_F(GridFixture, TypingFiresKeyPressThenSetEditTextWithTheCellAlreadySet) {
    EditingMode();
    grid->SetCells(2, 1, "old");
    grid->UserClickCell(2, 1);
    // Drops the selection logged by the click, which leaves only what typing fires.
    log.clear();
    grid->UserType("ab");
    // The first character replaces "old" instead of being added to it, and each key gives one
    // OnKeyPress and one OnSetEditText.
    EXPECT_EQ(log, (std::vector<std::string>{"key a", "edit 2,1=a cell=a", "key b", "edit 2,1=ab cell=ab"}));
    log.clear();
    grid->UserKeyPress('\r');  // closes the editor: the closing update
    EXPECT_EQ(log, (std::vector<std::string>{"key \r", "edit 2,1=ab cell=ab"}));
    EXPECT_FALSE(grid->EditorOpen());
}

TEST_F(GridFixture, MovingAwayClosesTheEditorWithItsOldCellAfterTheSelection) {
    EditingMode();
    grid->UserClickCell(3, 2);
    grid->UserType("x");
    log.clear();
    grid->UserKeyDown(VK_DOWN);
    // The selection is asked for while the cell is still 3,2. Then the closing editor reports its
    // text for 3,2, the cell it belongs to, not for the new one.
    EXPECT_EQ(log, (std::vector<std::string>{"select 3,3 from 3,2", "edit 3,2=x cell=x"}));
    EXPECT_EQ(grid->Row(), 3);
}

TEST_F(GridFixture, ShrinkingTheRowCountMovesTheCurrentCellAsASelection) {
    EditingMode();
    grid->UserClickCell(4, 4);
    grid->UserType("7");
    log.clear();
    int rowCountSeen = -1;
    grid->OnSetEditText = [&](TObject*, int c, int r, const std::string& v) {
        rowCountSeen = grid->RowCount();
        log.push_back("edit " + std::to_string(c) + "," + std::to_string(r) + "=" + v);
    };
    // Only row 1 is left under the header, so the current cell goes from row 4 to row 1 and the
    // editor closes.
    grid->SetRowCount(2);
    EXPECT_EQ(log, (std::vector<std::string>{"select 4,1 from 4,4", "edit 4,4=7"}));
    // The closing edit arrives when the count is already 2 but names row 4, so a handler must be
    // ready for a row outside the grid.
    EXPECT_EQ(rowCountSeen, 2);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(grid->TopRow(), 1);
    grid->SetRowCount(6);
    EXPECT_EQ(grid->Cells(4, 4), "");  // the row went with the shrink
}

TEST_F(GridFixture, ProgramWritesToTheEditedCellRefreshTheEditorSilently) {
    EditingMode();
    grid->OnSetEditText = [this](TObject*, int c, int r, const std::string& v) {
        log.push_back("edit " + v);
        // The write from inside the event changes both cell and editor to "0" and fires no second
        // OnSetEditText; otherwise the log would hold "edit 0" too.
        if (v == "-") grid->SetCells(c, r, "0");
    };
    grid->UserClickCell(4, 1);
    log.clear();
    grid->UserType("-");
    EXPECT_EQ(log, (std::vector<std::string>{"key -", "edit -"}));
    EXPECT_EQ(grid->EditorText(), "0");
    EXPECT_EQ(grid->Cells(4, 1), "0");
    grid->UserType("5");
    // The editor goes on from the refreshed text, so "5" is added to "0".
    EXPECT_EQ(grid->Cells(4, 1), "05");
}

TEST_F(GridFixture, FocusLeavingTheGridClosesTheEditorAndFiresOnExit) {
    EditingMode();
    bool exited = false;
    grid->OnExit = [&](TObject*) { exited = true; };
    grid->UserClickCell(1, 1);
    grid->UserType("q");
    log.clear();
    // The focus moves to the edit, and the open editor reports its text once more before it is
    // gone.
    edit->UserClick();
    EXPECT_TRUE(exited);
    EXPECT_FALSE(grid->EditorOpen());
    EXPECT_EQ(log, (std::vector<std::string>{"edit 1,1=q cell=q"}));
}

TEST_F(GridFixture, ClickOnTheCurrentCellOpensTheEditorWithoutTyping) {
    EditingMode();
    // The first click only moves the selection; a click on the cell that is already current opens
    // the editor.
    grid->UserClickCell(2, 2);
    EXPECT_FALSE(grid->EditorOpen());
    grid->UserClickCell(2, 2);
    EXPECT_TRUE(grid->EditorOpen());
    log.clear();
    grid->UserKeyPress('\r');
    // Closing reports the text even when nothing was typed, here an empty value for an empty cell.
    EXPECT_EQ(log, (std::vector<std::string>{"key \r", "edit 2,2= cell="}));
}

TEST_F(GridFixture, CellRectIsCutToTheViewAndEmptyOutside) {
    grid->SetColWidths(0, 30);
    for (int c = 1; c < 8; ++c) grid->SetColWidths(c, 100);
    grid->SetRowCount(100);
    TRect r = grid->CellRect(1, 1);
    // Each column and row is followed by a line of one pixel: the fixed column takes 30 + 1 and
    // the fixed row 16 + 1, so cell 1,1 starts at 31,17. The rectangle itself leaves the line out.
    EXPECT_EQ(r, Rect(31, 17, 131, 33));
    TRect client = grid->ClientRect();
    EXPECT_EQ(client.Right, 500 - 4 - TStringGrid::ScrollBarSize);
    // Column 5 starts at 31 + 4 * 101 = 435 and would end at 535, so it is cut at the client edge.
    // Column 7 would start at 637 and gives an empty rectangle.
    EXPECT_EQ(grid->CellRect(5, 1).Right, client.Right);  // partly visible
    EXPECT_EQ(grid->CellRect(7, 1), TRect{});
    EXPECT_EQ(grid->CellRect(1, 90), TRect{});
    int c, rr;
    grid->MouseToCell(40, 20, c, rr);
    EXPECT_EQ(c, 1);
    EXPECT_EQ(rr, 1);
    grid->MouseToCell(-5, 20, c, rr);
    // A point outside gives -1 for both, although y = 20 alone would lie in row 1.
    EXPECT_EQ(c, -1);
    EXPECT_EQ(rr, -1);

    int scrolled = 0;
    grid->OnTopLeftChanged = [&](TObject*) { ++scrolled; };
    grid->SetRow(50);
    // The jump to row 50 scrolls in one go and is told once, not row by row.
    EXPECT_EQ(scrolled, 1);
    EXPECT_FALSE(grid->CellRect(1, 50).IsEmpty());
    EXPECT_TRUE(grid->CellRect(1, 1).IsEmpty());
    EXPECT_EQ(grid->VisibleRowCount(), (grid->ClientHeight() - 17) / 17);
}

TEST_F(GridFixture, PaintsOnlyVisibleCellsThroughOnDrawCell) {
    grid->SetRowCount(200);
    grid->SetCells(1, 1, "A&B");
    std::vector<std::pair<int, int>> drawn;
    TColor brushSeen = 0;
    grid->OnDrawCell = [&](TObject*, int c, int r, TRect rect, TGridDrawState) {
        drawn.emplace_back(c, r);
        // Read before the handler changes anything, so it shows the brush the grid prepared for
        // this cell.
        if (c == 2 && r == 3) brushSeen = grid->Canvas().Brush.Color;
        grid->Canvas().DrawText(grid->Cells(c, r), rect, DT_LEFT);
    };
    grid->SetRow(3);
    TRecordingCanvas canvas;
    grid->Paint(canvas);
    EXPECT_FALSE(drawn.empty());
    // The row limit is the fixed row, the rows wholly in view and one more that is cut by the
    // lower edge.
    for (auto [c, r] : drawn) EXPECT_LT(r, 1 + grid->VisibleRowCount() + 1);
    EXPECT_EQ(brushSeen, clHighlight);  // the whole current row is selected
    auto texts = canvas.Texts();
    auto it = std::find_if(texts.begin(), texts.end(), [](auto& op) { return op.text == "AB"; });
    ASSERT_NE(it, texts.end());
    // The '&' is left out of the painted text and underlines the character after it, at index 1 of
    // "AB".
    EXPECT_EQ(it->underline, 1);
}

// Rows of other heights, the last row, a grid without scrollable rows and scrolling to the end,
// each checked against sums taken row by row.
TEST_F(GridFixture, GeometryMatchesRowByRowSumsForRowsOfOtherHeights) {
    struct Case {
        int rows, fixed;
        std::vector<std::pair<int, int>> heights;  // row, height
    };
    const Case cases[] = {
        {6, 1, {}},                                   // every row fits
        {2, 1, {}},                                   // the header and one row
        {1, 0, {}},                                   // one row, nothing fixed
        {1000, 1, {}},
        {1000, 1, {{0, 30}, {5, 40}, {999, 60}}},     // a taller header, a middle row, the last row
        {300, 1, {{3, 0}, {4, 2}, {150, 90}, {298, 200}}},
        {50, 1, {{49, 400}}},                         // the last row taller than the view
    };
    for (const Case& k : cases) {
        SCOPED_TRACE("rows " + std::to_string(k.rows));
        grid->SetRowCount(k.rows);
        grid->SetFixedRows(k.fixed);
        grid->SetDefaultRowHeight(16);
        for (auto [r, h] : k.heights) {
            (void)grid->MaxTopRow();  // sums read between the changes
            // The read just before gives any stored sum a chance to go stale, so a height change
            // that failed to update it would show in the checks below.
            grid->SetRowHeights(r, h);
        }
        const int bottom = grid->ClientRect().Bottom;
        auto h = [&](int r) { return grid->RowHeights(r); };
        // With one fixed row, all heights 16 and t = 5, row 7 lies at 17 + 2 * 17 = 51. For a
        // fixed row the second loop does nothing, so its top does not depend on t.
        auto top = [&](int t, int r) {  // unclipped top of row r, scrollable rows from t on
            int y = 0;
            for (int i = 0; i < std::min(r, k.fixed); ++i) y += h(i) + 1;
            for (int i = t; i < r; ++i) y += h(i) + 1;
            return y;
        };
        // Starts with the last row alone and goes up while one more row still fits. The - 1 leaves
        // out the line after the last row, which need not be in view. A last row of 400 stops it
        // at once, at row 49.
        int maxTop = k.rows - 1;
        while (maxTop > k.fixed && top(maxTop - 1, k.rows) - 1 <= bottom) --maxTop;
        maxTop = std::max(k.fixed, maxTop);
        EXPECT_EQ(grid->MaxTopRow(), maxTop);
        // The last value can lie past the largest top row, so the grid has to bring it back; the
        // model limits t in the same way below.
        for (int t : {k.fixed, (k.fixed + maxTop) / 2, maxTop, k.rows - 1}) {
            grid->SetTopRow(t);
            t = std::min(std::max(t, k.fixed), maxTop);
            ASSERT_EQ(grid->TopRow(), t);
            // Counts only rows that fit whole, without the line under them. A row taller than the
            // view gives 0.
            int visible = 0;
            while (t + visible < k.rows && top(t, t + visible) + h(t + visible) <= bottom) ++visible;
            EXPECT_EQ(grid->VisibleRowCount(), visible);
            for (int r = t; r < k.rows && top(t, r) < bottom; ++r) {
                // A row of height 0 has no rectangle to compare.
                if (h(r) > 0) {
                    EXPECT_EQ(grid->CellRect(1, r).Top, top(t, r)) << r;
                }
            }
            for (int y = 0; y < bottom; ++y) {
                int want = -1;
                // The line under a row belongs to that row, so even a row of height 0 is hit on
                // one pixel. Rows between the fixed ones and t are scrolled away and skipped, and
                // below the last row the result stays -1.
                for (int r = 0; r < k.rows && want < 0; ++r)
                    if ((r < k.fixed || r >= t) && y < top(t, r) + h(r) + 1) want = r;
                // Stops at the first wrong pixel, which keeps one error from filling the output
                // with hundreds.
                ASSERT_EQ(grid->MouseCoord(40, y).Y, want) << y;
            }
        }
        // Ctrl+End from the top: the last row is shown, from the first top row that shows it whole.
        grid->SetTopRow(k.fixed);
        grid->UserKeyDown(VK_HOME, ssCtrl);
        grid->UserKeyDown(VK_END, ssCtrl);
        const int last = k.rows - 1;
        EXPECT_EQ(grid->Row(), last);
        // Looks for the first top row from which the last row ends inside the view. If none shows
        // it whole, the search ends at the last row itself.
        int want = k.fixed;
        while (want < last && top(want, last) + h(last) > bottom) ++want;
        EXPECT_EQ(grid->TopRow(), std::min(want, maxTop));
        grid->UserKeyDown(VK_HOME, ssCtrl);
        EXPECT_EQ(grid->TopRow(), k.fixed);
    }
}

// Scrolled to the end, the grid keeps no blank rows or columns after the last when it grows or its
// cells shrink: its top row and left column come back to the largest ones that still fill it.
TEST_F(GridFixture, TopRowAndLeftColStayInRangeWhenTheGridOrItsCellsChangeSize) {
    struct Case {
        const char* what;
        std::function<void(TStringGrid&)> change;
        bool rowsMove, colsMove;
    };
    // A smaller view only raises the limits, so nothing moves there. Without a fixed row and
    // column, the space they took lets one more row and column in, so both move.
    const Case cases[] = {
        {"taller", [](TStringGrid& g) { g.SetBounds(0, 0, 500, 700); }, true, false},
        {"wider", [](TStringGrid& g) { g.SetBounds(0, 0, 1400, 300); }, false, true},
        {"smaller", [](TStringGrid& g) { g.SetBounds(0, 0, 300, 200); }, false, false},
        {"rows lower", [](TStringGrid& g) { g.SetDefaultRowHeight(8); }, true, false},
        {"last rows lower", [](TStringGrid& g) { for (int r = 90; r < 100; ++r) g.SetRowHeights(r, 4); }, true, false},
        {"columns narrower", [](TStringGrid& g) { g.SetDefaultColWidth(20); }, false, true},
        {"last column narrower", [](TStringGrid& g) { g.SetColWidths(39, 2); }, false, true},
        {"no fixed row or column", [](TStringGrid& g) { g.SetFixedRows(0); g.SetFixedCols(0); }, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        grid->SetBounds(0, 0, 500, 300);
        // The last case takes the fixed row and column away and others change sizes, so each case
        // sets everything anew before it scrolls to the end.
        grid->SetFixedRows(1);
        grid->SetFixedCols(1);
        grid->SetDefaultRowHeight(16);
        grid->SetDefaultColWidth(64);
        grid->SetColCount(40);
        grid->SetRowCount(100);
        grid->SetTopRow(grid->MaxTopRow());
        grid->SetLeftCol(grid->MaxLeftCol());
        const int top = grid->TopRow(), left = grid->LeftCol();
        int scrolled = 0;
        // Attached after the scrolling above, so that only the change under test is counted.
        grid->OnTopLeftChanged = [&](TObject*) { ++scrolled; };
        k.change(*grid);
        // The handler refers to a counter that ends with this round of the loop, and the next
        // round scrolls the grid again while setting up.
        grid->OnTopLeftChanged = nullptr;
        EXPECT_EQ(grid->TopRow() < top, k.rowsMove);
        EXPECT_EQ(grid->LeftCol() < left, k.colsMove);
        EXPECT_EQ(scrolled > 0, k.rowsMove || k.colsMove);  // OnTopLeftChanged told
        // After a shrink the old top row stays and the last cell may lie out of view, so the
        // checks below do not apply.
        if (!k.rowsMove && !k.colsMove) continue;
        // The last row and column are in view, and the one before the top row (column) would not
        // fit in with them: nothing blank lies past them.
        const TRect client = grid->ClientRect();
        const TRect corner = grid->CellRect(grid->ColCount() - 1, grid->RowCount() - 1);
        ASSERT_FALSE(corner.IsEmpty());
        // At the first scrollable row there is none left to bring in, so blank space below is
        // allowed. The columns follow the same rule.
        if (grid->TopRow() > grid->FixedRows()) {
            // Adds the height and line of the row just above the view. If the last row ended at
            // 270 in a view of 280, a row of 16 would push it to 287, so it could not come in.
            EXPECT_GT(corner.Bottom + grid->RowHeights(grid->TopRow() - 1) + 1, client.Bottom);
        }
        if (grid->LeftCol() > grid->FixedCols()) {
            EXPECT_GT(corner.Right + grid->ColWidths(grid->LeftCol() - 1) + 1, client.Right);
        }
    }
}

}  // namespace
