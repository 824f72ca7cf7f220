/*
 * Keeps a string grid's cells, selection, scroll position and in-place editor, turns mouse and key
 * input into changes of them, and paints the result. Two TGridAxis objects hold the column and row
 * sizes and answer how far an entry lies from the start and how many entries fit in a span;
 * geometry, scrolling, hit testing and painting all rest on these two questions. A cell move
 * normally goes through MoveCurrent, which asks OnSelectCell, closes the editor, updates the
 * anchor and scrolls. Changes of size or layout end in KeepTopLeftInRange, so the view does not
 * stay scrolled past the last useful position. Changed tells what kind of update is due.
 */
#include "platform/controls/grids.h"

#include <algorithm>
#include <climits>

#include "platform/controls/forms.h"

// ---- TGridAxis

void TGridAxis::SetCount(int n) {
    // FOdd counts the entries whose size differs from FDefault, so the entries cut off must leave
    // the count before the resize drops them. New entries get the default size and add nothing to
    // it.
    const int old = Count();
    for (int i = n; i < old; ++i) FOdd -= FSizes[i] != FDefault;
    FSizes.resize(n, FDefault);
    FTreeValid = false;
}

// Expects i in range, as the caller checks it. A valid tree is corrected in place rather than
// rebuilt: only the nodes whose range covers entry i take the difference. With 8 entries and i = 2
// these are nodes 3, 4 and 8.
void TGridAxis::SetSize(int i, int size) {
    const int old = FSizes[i];
    if (old == size) return;
    FSizes[i] = size;
    FOdd += (size != FDefault) - (old != FDefault);
    if (FTreeValid)
        for (int k = i + 1; k <= Count(); k += k & -k) FTree[k] += size - old;
}

// Overwrites sizes set one by one as well, which is why FOdd can drop to 0.
void TGridAxis::SetDefault(int size) {
    FDefault = size;
    std::fill(FSizes.begin(), FSizes.end(), size);
    FOdd = 0;
    FTreeValid = false;
}

void TGridAxis::SetLine(int width) {
    FLine = width;
    FTreeValid = false;
}

// Builds a Fenwick tree over size plus line width in linear time: each node, once complete, adds
// its sum to the next node that covers it. This works only in ascending order. Const because it
// fills a cache on demand.
void TGridAxis::Build() const {
    const int n = Count();
    FTree.assign(n + 1, 0);
    for (int k = 1; k <= n; ++k) {
        FTree[k] += FSizes[k - 1] + FLine;
        const int up = k + (k & -k);
        if (up <= n) FTree[up] += FTree[k];
    }
    FTreeValid = true;
}

// Pixels taken by the first i entries, each with its grid line. While all sizes equal the default
// a product is enough and no tree is needed: 1000 rows of 24 with a line of 1 give 25000. The sum
// is 64-bit because many rows can exceed an int.
long long TGridAxis::Prefix(int i) const {
    if (FOdd == 0) return static_cast<long long>(i) * (FDefault + FLine);
    if (!FTreeValid) Build();
    long long sum = 0;
    for (; i > 0; i -= i & -i) sum += FTree[i];
    return sum;
}

int TGridAxis::Largest(long long target) const {
    const int n = Count();
    if (FOdd == 0) {
        const long long step = FDefault + FLine;
        // Entries that take no space all fit, and the test avoids a division by zero.
        return step <= 0 ? n : static_cast<int>(std::min<long long>(n, target / step));
    }
    if (!FTreeValid) Build();
    int pos = 0;
    long long sum = 0;
    int bit = 1;
    while (bit * 2 <= n) bit *= 2;
    for (; bit > 0; bit /= 2)
        if (pos + bit <= n && sum + FTree[pos + bit] <= target) {
            pos += bit;
            sum += FTree[pos];
        }
    return pos;
}

// How many whole entries from start on fit into budget, lines included.
int TGridAxis::Fit(int start, long long budget) const {
    if (budget < 0) return 0;
    return Largest(Prefix(start) + budget) - start;
}

// The smallest start from which the entries up to, but not including, end fit into budget; end
// itself when not even the last one fits. Ten entries of 25 and a budget of 101: from is 149,
// Largest(148) is 5, so the result is 6, and entries 6 to 9 take 100.
int TGridAxis::FirstFitting(int end, long long budget) const {
    if (budget < 0) return end;
    const long long from = Prefix(end) - budget;  // the first i with Prefix(i) >= from
    if (from <= 0) return 0;
    return std::min(end, Largest(from - 1) + 1);
}

namespace {

// INT_MIN is left out of the range because RowTop and ColLeft return it for an entry that is not
// shown.
int ClampToInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN + 1, INT_MAX)); }

}  // namespace

// ---- TStringGrid

TStringGrid::TStringGrid(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    FCols.SetLine(FGridLineWidth);
    FRows.SetLine(FGridLineWidth);
    FCols.SetDefault(FDefaultColWidth);
    FRows.SetDefault(FDefaultRowHeight);
    TabStop = true;
    SetBoundsQuiet(0, 0, 320, 120);
    // With 0 old rows every row counts as new, which allocates the cells and both axes from the
    // initial counts.
    SizeChanged(0);
}

void TStringGrid::SizeChanged(int oldRows) {
    // Rows cut off keep their strings for the next growth, as a refill shrinks the grid and grows
    // it again; they come back empty. Growing back to less than half of them lets the rest go.
    const auto rows = static_cast<size_t>(FRowCount);
    FCells.resize(FColCount);
    for (auto& col : FCells) {
        const size_t kept = col.size();
        // Only rows that come back into the grid are cleared here. A change of the column count
        // passes an unchanged row count, so the loop does nothing then.
        for (size_t r = static_cast<size_t>(oldRows); r < std::min(rows, kept); ++r) col[r].clear();
        // Example: 1000 rows cut to 1 keep 1000 strings; growing to 600 reuses them, growing to
        // 300 shrinks the column to 300. A newly added column starts empty and gets its rows here.
        if (kept < rows || (rows > static_cast<size_t>(oldRows) && rows < kept / 2)) col.resize(rows);
    }
    FCols.SetCount(FColCount);
    FRows.SetCount(FRowCount);
}

const std::string& TStringGrid::Cells(int col, int row) const {
    static const std::string empty;
    // The test must use the counts, not the vector sizes: a column can still hold strings of rows
    // beyond FRowCount.
    if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return empty;
    return FCells[col][row];
}

void TStringGrid::SetCells(int col, int row, std::string_view s) {
    if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount) return;
    std::string& cell = FCells[col][row];
    // Writing the same text again reports no change, so it causes no update.
    if (cell == s) return;
    cell.assign(s);
    // A cell changed by the program while it is being edited passes its text on to the editor;
    // otherwise closing the editor would write the old text back over it. FEditUpdate is above 0
    // when the text comes from the editor itself and need not return there.
    if (FEditUpdate == 0 && FEditorMode && col == FEditorCol && row == FEditorRow) {
        FEditor.SetText(cell);
        Changed(TChange::Editor);
    }
    Changed(TChange::Cells);
}

// ---- size

void TStringGrid::SetRowCount(int n) {
    // The grid has at least one row, and at least one that is not fixed: cutting 5 rows with 2
    // fixed down to 2 leaves 1 fixed. The clamps on FFixedRows elsewhere rely on this.
    n = std::max(1, n);
    if (n == FRowCount) return;
    if (n <= FFixedRows) FFixedRows = n - 1;
    const int old = FRowCount;
    FRowCount = n;
    SizeChanged(old);
    FAnchor.Y = std::min(FAnchor.Y, n - 1);
    Changed(TChange::Layout);
    if (FCurrent.Y >= n) {
        int row = std::max(FFixedRows, n - 1);
        bool can = true;
        if (OnSelectCell) OnSelectCell(this, FCurrent.X, row, can);
        // The cell must lie in the grid, so a refusal cannot keep it.
        FCurrent.Y = row;
        FAnchor = FCurrent;
        if (FOptions & goRowSelect) FAnchor.X = FColCount - 1;
        // If the edited row has been cut off, SetCells ignores the closing write, but
        // OnSetEditText is still called with the old position.
        if (!(FOptions & goAlwaysShowEditor)) HideEditor();
    }
    KeepTopLeftInRange();
    Changed(TChange::Repaint);
}

// Same steps as SetRowCount, applied to columns. Strings of removed columns are not kept.
void TStringGrid::SetColCount(int n) {
    n = std::max(1, n);
    if (n == FColCount) return;
    if (n <= FFixedCols) FFixedCols = n - 1;
    FColCount = n;
    SizeChanged(FRowCount);
    FAnchor.X = std::min(FAnchor.X, n - 1);
    Changed(TChange::Layout);
    if (FCurrent.X >= n) {
        int col = std::max(FFixedCols, n - 1);
        bool can = true;
        if (OnSelectCell) OnSelectCell(this, col, FCurrent.Y, can);
        FCurrent.X = col;
        FAnchor = FCurrent;
        if (!(FOptions & goAlwaysShowEditor)) HideEditor();
    }
    KeepTopLeftInRange();
    Changed(TChange::Repaint);
}

// At least one column stays scrollable. The current cell, anchor and left column are pushed out of
// the fixed area directly, without asking OnSelectCell.
void TStringGrid::SetFixedCols(int n) {
    n = std::clamp(n, 0, FColCount - 1);
    if (n == FFixedCols) return;
    FFixedCols = n;
    FCurrent.X = std::max(FCurrent.X, n);
    FAnchor.X = std::max(FAnchor.X, n);
    FTopLeft.X = std::max(FTopLeft.X, n);
    Changed(TChange::Layout);
    KeepTopLeftInRange();
}

void TStringGrid::SetFixedRows(int n) {
    n = std::clamp(n, 0, FRowCount - 1);
    if (n == FFixedRows) return;
    FFixedRows = n;
    FCurrent.Y = std::max(FCurrent.Y, n);
    FAnchor.Y = std::max(FAnchor.Y, n);
    FTopLeft.Y = std::max(FTopLeft.Y, n);
    Changed(TChange::Layout);
    KeepTopLeftInRange();
}

int TStringGrid::ColWidths(int c) const { return (c >= 0 && c < FColCount) ? FCols.Size(c) : FDefaultColWidth; }
int TStringGrid::RowHeights(int r) const { return (r >= 0 && r < FRowCount) ? FRows.Size(r) : FDefaultRowHeight; }

void TStringGrid::SetColWidths(int c, int w) {
    if (c < 0 || c >= FColCount || FCols.Size(c) == w) return;
    FCols.SetSize(c, std::max(0, w));
    Changed(TChange::Layout);
    // The editor sits over a cell, so its place may change with any column's width.
    if (EditorOpen()) Changed(TChange::Editor);
    KeepTopLeftInRange();
}

void TStringGrid::SetRowHeights(int r, int h) {
    if (r < 0 || r >= FRowCount || FRows.Size(r) == h) return;
    FRows.SetSize(r, std::max(0, h));
    Changed(TChange::Layout);
    KeepTopLeftInRange();
}

// Resets all columns to w, including those given a width of their own.
void TStringGrid::SetDefaultColWidth(int w) {
    FDefaultColWidth = w;
    FCols.SetDefault(w);
    Changed(TChange::Layout);
    KeepTopLeftInRange();
}

void TStringGrid::SetDefaultRowHeight(int h) {
    FDefaultRowHeight = h;
    FRows.SetDefault(h);
    Changed(TChange::Layout);
    KeepTopLeftInRange();
}

void TStringGrid::SetFixedColor(TColor c) {
    FFixedColor = c;
    Changed(TChange::Repaint);
}

void TStringGrid::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    Changed(TChange::Layout);
    KeepTopLeftInRange();
}

// ---- geometry

void TStringGrid::ScrollBars(bool& vert, bool& horz) const {
    const int w = std::max(0, Width() - 2 * BorderInset());
    const int h = std::max(0, Height() - 2 * BorderInset());
    const long long tw = TotalWidth(), th = TotalHeight();
    // Each bar takes room from the other, so vert is tested twice: first as if there were no
    // horizontal bar, then again once horz is known. The second test can only turn vert on, never
    // off, so horz needs no further test.
    vert = th > h;
    horz = tw > w - (vert ? ScrollBarSize : 0);
    vert = th > h - (horz ? ScrollBarSize : 0);
}

bool TStringGrid::VertScrollBarVisible() const {
    bool v, h;
    ScrollBars(v, h);
    return v;
}

bool TStringGrid::HorzScrollBarVisible() const {
    bool v, h;
    ScrollBars(v, h);
    return h;
}

TRect TStringGrid::ClientRect() const {
    bool v, h;
    ScrollBars(v, h);
    const int w = std::max(0, Width() - 2 * BorderInset() - (v ? ScrollBarSize : 0));
    const int hh = std::max(0, Height() - 2 * BorderInset() - (h ? ScrollBarSize : 0));
    return Rect(0, 0, w, hh);
}

// Top of a row in client coordinates, or INT_MIN when it is outside the grid or scrolled off
// above. A row below the visible part still gets a position, so callers compare it with the
// client's bottom.
int TStringGrid::RowTop(int row) const {
    if (row < 0 || row >= FRowCount) return INT_MIN;
    if (row < FFixedRows) return ClampToInt(FRows.Span(0, row));
    if (row < FTopLeft.Y) return INT_MIN;
    return ClampToInt(FRows.Span(0, FFixedRows) + FRows.Span(FTopLeft.Y, row));
}

int TStringGrid::ColLeft(int col) const {
    if (col < 0 || col >= FColCount) return INT_MIN;
    if (col < FFixedCols) return ClampToInt(FCols.Span(0, col));
    if (col < FTopLeft.X) return INT_MIN;
    return ClampToInt(FCols.Span(0, FFixedCols) + FCols.Span(FTopLeft.X, col));
}

// The visible part of a cell, without its grid lines and cut at the client's edge. Empty when
// nothing of the cell shows.
TRect TStringGrid::CellRect(int col, int row) const {
    const int x = ColLeft(col), y = RowTop(row);
    if (x == INT_MIN || y == INT_MIN) return TRect{};
    const TRect client = ClientRect();
    if (x >= client.Right || y >= client.Bottom) return TRect{};
    TRect r = Rect(x, y, std::min(x + FCols.Size(col), client.Right), std::min(y + FRows.Size(row), client.Bottom));
    if (r.IsEmpty()) return TRect{};
    return r;
}

// Gives -1 for both coordinates unless the point hits a column and a row.
TGridCoord TStringGrid::MouseCoord(int x, int y) const {
    TGridCoord out{-1, -1};
    const TRect client = ClientRect();
    if (x < 0 || y < 0 || x >= client.Right || y >= client.Bottom) return out;
    // The entry whose cell and line cover pos: fixed entries first, then those from first on.
    auto find = [](const TGridAxis& axis, int pos, int fixed, int first) {
        const long long fixedSpan = axis.Span(0, fixed);
        // The number of entries that end at or before pos is the index of the one containing it:
        // with entries of 25 pixels, pos 30 gives 1.
        if (pos < fixedSpan) return axis.Fit(0, pos);
        const int i = first + axis.Fit(first, pos - fixedSpan);
        return i < axis.Count() ? i : -1;
    };
    int c = find(FCols, x, FFixedCols, FTopLeft.X);
    int r = find(FRows, y, FFixedRows, FTopLeft.Y);
    if (c < 0 || r < 0) return out;
    return TGridCoord{c, r};
}

// A column is resized by its right edge, with 2 pixels of tolerance, and only from within a fixed
// row. Without fixed rows the result is therefore always -1.
int TStringGrid::SizingColumnAt(int x, int y) const {
    if (!(FOptions & goColSizing)) return -1;
    TGridCoord cell = MouseCoord(x, y);
    if (cell.Y < 0 || cell.Y >= FFixedRows) return -1;
    for (int c = 0; c < FColCount; ++c) {
        TRect r = CellRect(c, 0);
        if (!r.IsEmpty() && std::abs(x - r.Right) <= 2) return c;
    }
    return -1;
}

void TStringGrid::MouseToCell(int x, int y, int& col, int& row) const {
    TGridCoord c = MouseCoord(x, y);
    col = c.X;
    row = c.Y;
}

// Counts whole rows below the fixed ones. The line width is added because the last row's grid line
// may fall outside: four rows of 24 with a line of 1 fit into 99 pixels.
int TStringGrid::VisibleRowCount() const {
    const long long avail = ClientRect().Bottom - FRows.Span(0, FFixedRows);
    return FRows.Fit(FTopLeft.Y, avail + FGridLineWidth);
}

int TStringGrid::VisibleColCount() const {
    const long long avail = ClientRect().Right - FCols.Span(0, FFixedCols);
    return FCols.Fit(FTopLeft.X, avail + FGridLineWidth);
}

int TStringGrid::MaxTopRow() const { return MaxTopRowIn(ClientRect()); }
int TStringGrid::MaxLeftCol() const { return MaxLeftColIn(ClientRect()); }

// The first top row that shows the last row whole. The rectangle is a parameter so that
// KeepTopLeftInRange works it out once for both directions.
int TStringGrid::MaxTopRowIn(const TRect& client) const {
    const long long avail = client.Bottom - FRows.Span(0, FFixedRows);
    const int top = FRows.FirstFitting(FRowCount, avail + FGridLineWidth);
    // A last row taller than the space can still be scrolled to the top.
    return std::max(FFixedRows, std::min(top, FRowCount - 1));
}

int TStringGrid::MaxLeftColIn(const TRect& client) const {
    const long long avail = client.Right - FCols.Span(0, FFixedCols);
    const int left = FCols.FirstFitting(FColCount, avail + FGridLineWidth);
    return std::max(FFixedCols, std::min(left, FColCount - 1));
}

// ---- scrolling

void TStringGrid::SetTopLeft(int col, int row) {
    col = std::clamp(col, FFixedCols, std::max(FFixedCols, MaxLeftCol()));
    row = std::clamp(row, FFixedRows, std::max(FFixedRows, MaxTopRow()));
    // OnTopLeftChanged fires only on a real move, after clamping.
    if (col == FTopLeft.X && row == FTopLeft.Y) return;
    FTopLeft = TGridCoord{col, row};
    Changed(TChange::Scroll);
    if (EditorOpen()) Changed(TChange::Editor);
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// Only ever pulls the view back, for instance when the control grows or rows disappear. The early
// return spares the scroll bar and size calculations for a grid that is not scrolled.
void TStringGrid::KeepTopLeftInRange() {
    if (FTopLeft.X <= FFixedCols && FTopLeft.Y <= FFixedRows) return;  // at the start, always in range
    const TRect client = ClientRect();
    const int left = std::min(FTopLeft.X, MaxLeftColIn(client)), top = std::min(FTopLeft.Y, MaxTopRowIn(client));
    if (left != FTopLeft.X || top != FTopLeft.Y) SetTopLeft(left, top);
}

void TStringGrid::SetTopRow(int r) { SetTopLeft(FTopLeft.X, r); }
void TStringGrid::SetLeftCol(int c) { SetTopLeft(c, FTopLeft.Y); }

void TStringGrid::ClampInView() {
    // The first top (left) from the current one on that shows the current cell whole.
    const TRect client = ClientRect();
    int top = FTopLeft.Y, left = FTopLeft.X;
    if (FCurrent.Y < top) top = FCurrent.Y;
    else {
        const long long avail = client.Bottom - FRows.Span(0, FFixedRows);
        // FirstFitting gives the lowest top that still shows the current row whole. With rows of
        // 25, 75 pixels below the fixed rows and current row 10 it is 8. The inner min covers a
        // row too tall to fit, which then goes to the top itself.
        top = std::max(top, std::min(FCurrent.Y, FRows.FirstFitting(FCurrent.Y + 1, avail + FGridLineWidth)));
    }
    // In row selection the current column is pinned to the first scrollable one, so following it
    // would undo the user's horizontal scrolling.
    if (!(FOptions & goRowSelect)) {
        if (FCurrent.X < left) left = FCurrent.X;
        else {
            const long long avail = client.Right - FCols.Span(0, FFixedCols);
            left = std::max(left, std::min(FCurrent.X, FCols.FirstFitting(FCurrent.X + 1, avail + FGridLineWidth)));
        }
    }
    SetTopLeft(left, top);
}

// ---- current cell and selection

TGridRect TStringGrid::Selection() const {
    // A row selection spans all scrollable columns whatever the X values are; a range may run from
    // the anchor in either direction, hence min and max.
    if (FOptions & goRowSelect)
        return TGridRect{FFixedCols, std::min(FCurrent.Y, FAnchor.Y), FColCount - 1, std::max(FCurrent.Y, FAnchor.Y)};
    if (FOptions & goRangeSelect)
        return TGridRect{std::min(FCurrent.X, FAnchor.X), std::min(FCurrent.Y, FAnchor.Y), std::max(FCurrent.X, FAnchor.X),
                         std::max(FCurrent.Y, FAnchor.Y)};
    return TGridRect{FCurrent.X, FCurrent.Y, FCurrent.X, FCurrent.Y};
}

// Throws for a cell outside the grid; returns false, with nothing changed, when OnSelectCell
// refuses. With moveAnchor false and goRangeSelect set the anchor stays, which extends the
// selection.
bool TStringGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show) {
    if (col < 0 || row < 0 || col >= FColCount || row >= FRowCount)
        throw EInvalidOperation("Grid index out of range");
    bool can = true;
    if (OnSelectCell) OnSelectCell(this, col, row, can);
    if (!can) return false;
    FCurrent = TGridCoord{col, row};
    // HideEditor writes to the cell stored in FEditorCol and FEditorRow, so it still reaches the
    // old cell although FCurrent has already moved.
    if (!(FOptions & goAlwaysShowEditor)) HideEditor();
    if (moveAnchor || !(FOptions & goRangeSelect)) {
        FAnchor = FCurrent;
        if (FOptions & goRowSelect) FAnchor.X = FColCount - 1;
    }
    if (FOptions & goRowSelect) FCurrent.X = FFixedCols;
    if (show) ClampInView();
    Changed(TChange::Repaint);
    // Comes last, so the editor opens on the final cell after scrolling. It is moved without being
    // closed; EditorChanged has already stored its text with each edit.
    if (FOptions & goAlwaysShowEditor) ShowEditor();
    return true;
}

void TStringGrid::FocusCell(int col, int row, bool moveAnchor) {
    // The result is not used: Click runs even when the move was refused.
    MoveCurrent(col, row, moveAnchor, true);
    Click();
}

void TStringGrid::SetCol(int c) {
    if (c != FCurrent.X) FocusCell(c, FCurrent.Y, true);
}

void TStringGrid::SetRow(int r) {
    if (r != FCurrent.Y) FocusCell(FCurrent.X, r, true);
}

void TStringGrid::SetOptions(TGridOptions o) {
    // Whole-row selection and a permanent editor exclude each other. The flag goes before the
    // comparison, so that passing the same set again counts as no change.
    if (o & goRowSelect) o &= ~goAlwaysShowEditor;
    if (o == FOptions) return;
    FOptions = o;
    if (!(o & goEditing) || (o & goRowSelect)) HideEditor();
    if (o & goRowSelect) FAnchor.X = FColCount - 1;
    else if (!(o & goRangeSelect)) FAnchor = FCurrent;
    Changed(TChange::Options);
    Changed(TChange::Repaint);
}

// ---- the cell editor

void TStringGrid::SetEditorMode(bool on) {
    if (on) ShowEditor();
    else HideEditor();
}

// Does nothing for fixed cells, without goEditing or in row selection; callers that need an open
// editor test EditorOpen afterwards.
void TStringGrid::ShowEditor() {
    if (!(FOptions & goEditing) || (FOptions & goRowSelect)) return;
    if (FCurrent.X < FFixedCols || FCurrent.Y < FFixedRows) return;
    FEditorMode = true;
    // Reopening on the same cell keeps the text and caret as they are.
    if (FEditorCol != FCurrent.X || FEditorRow != FCurrent.Y) {
        FEditorCol = FCurrent.X;
        FEditorRow = FCurrent.Y;
        FEditor.SetText(Cells(FEditorCol, FEditorRow));
        FEditor.SelectAll();
    }
    Changed(TChange::Editor);
}

// Stores the text in the cell and reports it through OnSetEditText, even if it was not edited.
// Without an edited cell, FEditorCol being -1, it only clears the mode.
void TStringGrid::HideEditor() {
    FEditorMode = false;
    if (FEditorCol < 0) return;
    const int col = FEditorCol, row = FEditorRow;
    const std::string text = FEditor.Text;
    // The destructor marks the editor closed after the handler has run, and also when the handler
    // throws. The text and position are copied beforehand because the handler may alter them.
    struct Closer {
        TStringGrid* g;
        ~Closer() {
            g->FEditorCol = -1;
            g->FEditorRow = -1;
            g->Changed(TChange::Editor);
        }
    } closer{this};
    // The closing update.
    ++FEditUpdate;
    SetCells(col, row, text);
    --FEditUpdate;
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

// Runs after each change of the editor's text, so the cell is kept up to date while typing and not
// only on closing.
void TStringGrid::EditorChanged() {
    const int col = FEditorCol, row = FEditorRow;
    const std::string text = FEditor.Text;
    Changed(TChange::Editor);
    ++FEditUpdate;
    SetCells(col, row, text);
    --FEditUpdate;
    if (OnSetEditText) OnSetEditText(this, col, row, text);
}

void TStringGrid::FocusLost() { HideEditor(); }

void TStringGrid::VisibleChanging(bool v) {
    if (!v) HideEditor();
}

// ---- input

void TStringGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // Focus is taken before the press is handled.
    if (CanFocus() && !Focused()) SetFocus();
    if (button == mbLeft) {
        TGridCoord cell = MouseCoord(x, y);
        FSizingCol = SizingColumnAt(x, y);
        if (FSizingCol < 0 && cell.X >= FFixedCols && cell.Y >= FFixedRows) {
            if (FOptions & goEditing) {
                // In an editable grid a click on the current cell opens the editor, a click on
                // another one only moves there, unless goAlwaysShowEditor opens it as well.
                if (cell.X == FCurrent.X && cell.Y == FCurrent.Y) ShowEditor();
                else MoveCurrent(cell.X, cell.Y, true, true);
                Click();
            } else {
                FSelecting = true;
                if ((shift & ssShift) && (FOptions & goRangeSelect)) {
                    // Shift extends the range by moving the anchor; the current cell stays put and
                    // OnSelectCell is not asked.
                    FAnchor = cell;
                    if (FOptions & goRowSelect) FAnchor.X = FColCount - 1;
                    Changed(TChange::Repaint);
                } else {
                    MoveCurrent(cell.X, cell.Y, true, true);
                }
            }
        }
    }
    TControl::MouseDown(button, shift, x, y);
}

void TStringGrid::MouseMove(TShiftState shift, int x, int y) {
    if (FSizingCol >= 0) {
        TRect r = CellRect(FSizingCol, 0);
        int left = ColLeft(FSizingCol);
        // At least 1 pixel wide: a column of width 0 has no visible rectangle, and SizingColumnAt
        // could not find its edge again.
        if (!r.IsEmpty() && left != INT_MIN) SetColWidths(FSizingCol, std::max(1, x - left));
    } else if (FSelecting && (shift & ssLeft) && (FOptions & goRangeSelect)) {
        TGridCoord cell = MouseCoord(x, y);
        // Also fails for the -1 of a point outside the cells, so the selection stays as it was
        // while the mouse is there.
        if (cell.X >= FFixedCols && cell.Y >= FFixedRows) {
            TGridCoord a = cell;
            if (FOptions & goRowSelect) a.X = FColCount - 1;
            if (!(a == FAnchor)) {
                FAnchor = a;
                Changed(TChange::Repaint);
            }
        }
    }
    TControl::MouseMove(shift, x, y);
}

void TStringGrid::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        FSelecting = false;
        FSizingCol = -1;
    }
    TControl::MouseUp(button, shift, x, y);
}

void TStringGrid::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    // The inherited handling runs first and can use the key up by setting it to 0.
    if (key == 0) return;
    if (EditorOpen()) {
        // The open editor takes Delete and the horizontal keys even when they change nothing, so
        // the caret does not run on into the next cell. With Ctrl, and for the vertical keys, the
        // grid moves instead.
        if (!(shift & ssCtrl)) {
            if (key == VK_DELETE) {
                if (FEditor.DeleteForward()) EditorChanged();
                return;
            }
            if (key == VK_LEFT || key == VK_RIGHT || key == VK_HOME || key == VK_END) {
                if (FEditor.MoveCaret(key, shift)) Changed(TChange::Editor);
                return;
            }
        }
    }
    int c = FCurrent.X, r = FCurrent.Y;
    const bool rowSelect = FOptions & goRowSelect;
    switch (key) {
    case VK_UP: --r; break;
    case VK_DOWN: ++r; break;
    case VK_PRIOR: r -= std::max(1, VisibleRowCount()); break;
    case VK_NEXT: r += std::max(1, VisibleRowCount()); break;
    case VK_LEFT:
        // With whole rows selected there is no column to move to, so the view scrolls by one
        // column.
        if (rowSelect) {
            SetLeftCol(FTopLeft.X - 1);
            return;
        }
        --c;
        break;
    case VK_RIGHT:
        if (rowSelect) {
            SetLeftCol(FTopLeft.X + 1);
            return;
        }
        ++c;
        break;
    case VK_HOME:
        if (shift & ssCtrl) r = FFixedRows;
        else c = FFixedCols;
        break;
    case VK_END:
        if (shift & ssCtrl) r = FRowCount - 1;
        else c = FColCount - 1;
        break;
    case VK_F2: ShowEditor(); return;
    default: return;
    }
    // The key cases may overshoot; they are cut here. In a grid of 10 rows, page down from row 8
    // with 4 visible gives 12 and ends at row 9. If nothing moved, neither OnSelectCell nor Click
    // fires.
    c = std::clamp(c, FFixedCols, FColCount - 1);
    r = std::clamp(r, FFixedRows, FRowCount - 1);
    if (c != FCurrent.X || r != FCurrent.Y) FocusCell(c, r, true);
}

void TStringGrid::KeyPress(char& key) {
    TControl::KeyPress(key);
    if (key == 0) return;
    // Enter toggles the editor, except where it is permanently shown.
    if (key == '\r') {
        if (!(FOptions & goAlwaysShowEditor)) {
            if (EditorOpen()) HideEditor();
            else ShowEditor();
        }
        return;
    }
    if (!(FOptions & goEditing) || (FOptions & goRowSelect)) return;
    // Where char is signed, bytes from 128 up are negative; without the cast, accented letters
    // would be dropped as control characters. Backspace, 8, is the one control character let
    // through.
    const unsigned char u = static_cast<unsigned char>(key);
    if (u != 8 && u < 32) return;
    if (!EditorOpen()) {
        ShowEditor();
        // ShowEditor refuses a fixed cell.
        if (!EditorOpen()) return;
    }
    bool changed = (u == 8) ? FEditor.Backspace() : FEditor.InsertChar(key);
    if (changed) EditorChanged();
    else Changed(TChange::Editor);
}

void TStringGrid::UserEditorText(const std::string& text) {
    Application->Dispatch([&] {
        // Text equal to the editor's own is ignored, so it causes no second write and no event.
        if (!EditorOpen() || text == FEditor.Text) return;
        FEditor.SetText(text);
        EditorChanged();
    });
}

void TStringGrid::UserEditorSelect(int selStart, int selLength) { FEditor.Select(selStart, selLength); }

void TStringGrid::UserScroll(int topRow, int leftCol) {
    // Mind the order: the row comes first here, the column first in SetTopLeft.
    Application->Dispatch([&] { SetTopLeft(leftCol, topRow); });
}

// The wheel moves the current cell, not just the view, and stops at the first scrollable and the
// last row.
void TStringGrid::UserWheel(int steps) {
    Application->Dispatch([&] {
        int r = std::clamp(FCurrent.Y + steps, FFixedRows, FRowCount - 1);
        if (r != FCurrent.Y) FocusCell(FCurrent.X, r, true);
    });
}

// Clicks the middle of the cell's visible part, after scrolling to it if none of it shows. The
// release carries no held button.
void TStringGrid::UserClickCell(int col, int row, TMouseButton button) {
    TRect r = CellRect(col, row);
    if (r.IsEmpty()) {
        Application->Dispatch([&] { SetTopLeft(col, row); });
        r = CellRect(col, row);
    }
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    const TShiftState held = button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle;
    UserMouseDown(button, held, x, y);
    UserMouseUp(button, 0, x, y);
}

// ---- painting

void TStringGrid::Paint(TCanvas& canvas) {
    SetPaintCanvas(&canvas);
    // Takes the canvas away again on every way out, also when a drawing handler throws.
    struct Reset {
        TStringGrid* g;
        ~Reset() { g->SetPaintCanvas(nullptr); }
    } reset{this};
    const TRect client = ClientRect();
    canvas.Brush.Color = FColor;
    canvas.Brush.Style = bsSolid;
    canvas.FillRect(client);
    const TGridRect sel = Selection();
    const bool focused = Focused();
    std::vector<int> rows, cols;
    for (int r = 0; r < FFixedRows; ++r) rows.push_back(r);
    // Stops at the first row starting beyond the client area, so the cost depends on what is
    // visible and not on the row count.
    for (int r = FTopLeft.Y; r < FRowCount; ++r) {
        int y = RowTop(r);
        if (y == INT_MIN || y >= client.Bottom) break;
        rows.push_back(r);
    }
    for (int c = 0; c < FFixedCols; ++c) cols.push_back(c);
    for (int c = FTopLeft.X; c < FColCount; ++c) {
        int x = ColLeft(c);
        if (x == INT_MIN || x >= client.Right) break;
        cols.push_back(c);
    }
    for (int r : rows)
        for (int c : cols) {
            const int x = ColLeft(c), y = RowTop(r);
            // Unlike CellRect this is not cut at the client's edge, so a partly visible cell is
            // laid out at its full size.
            const TRect rect = Rect(x, y, x + FCols.Size(c), y + FRows.Size(r));
            TGridDrawState state = 0;
            // A fixed cell is never marked as selected or focused.
            if (c < FFixedCols || r < FFixedRows) state |= gdFixed;
            else {
                if (focused && c == FCurrent.X && r == FCurrent.Y) state |= gdFocused;
                if (sel.Contains(c, r)) state |= gdSelected;
            }
            PaintCell(canvas, c, r, rect, state);
        }
    // Grid lines to the right of and below every cell.
    if (FGridLineWidth > 0) {
        // Lines end with the last cell drawn instead of running on through the empty area beside
        // or below the cells.
        int right = 0, bottom = 0;
        for (int c : cols) right = std::max(right, ColLeft(c) + FCols.Size(c) + FGridLineWidth);
        for (int r : rows) bottom = std::max(bottom, RowTop(r) + FRows.Size(r) + FGridLineWidth);
        right = std::min(right, client.Right);
        bottom = std::min(bottom, client.Bottom);
        for (int c : cols) {
            const bool fixed = c < FFixedCols;
            const int x = ColLeft(c) + FCols.Size(c);
            const bool fixedLine = FOptions & goFixedVertLine, line = FOptions & goVertLine;
            const int fixedBottom = ClampToInt(FRows.Span(0, FFixedRows));
            // A fixed column's line is black over the whole height. For a scrollable column only
            // the part within the fixed rows is black; the rest, drawn next, is silver and has its
            // own option.
            if (fixed ? fixedLine : fixedLine && FFixedRows > 0)
                canvas.PaintRect(Rect(x, 0, x + FGridLineWidth, fixed ? bottom : std::min(fixedBottom, bottom)), clBlack);
            if (!fixed && line) canvas.PaintRect(Rect(x, fixedBottom, x + FGridLineWidth, bottom), clSilver);
        }
        for (int r : rows) {
            const bool fixed = r < FFixedRows;
            const int y = RowTop(r) + FRows.Size(r);
            const bool fixedLine = FOptions & goFixedHorzLine, line = FOptions & goHorzLine;
            const int fixedRight = ClampToInt(FCols.Span(0, FFixedCols));
            if (fixed ? fixedLine : fixedLine && FFixedCols > 0)
                canvas.PaintRect(Rect(0, y, fixed ? right : std::min(fixedRight, right), y + FGridLineWidth), clBlack);
            if (!fixed && line) canvas.PaintRect(Rect(fixedRight, y, right, y + FGridLineWidth), clSilver);
        }
    }
}

void TStringGrid::PaintCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state) {
    // Puts back the canvas that was set before, since Paint still needs its own for the cells that
    // follow.
    struct Restore {
        TStringGrid* g;
        TCanvas* previous;
        ~Restore() { g->SetPaintCanvas(previous); }
    } restore{this, PaintCanvas()};
    SetPaintCanvas(&canvas);
    // Set anew for each cell, so that what a handler changed for one cell does not carry over to
    // the next.
    canvas.Font = FFont;
    canvas.Brush.Style = bsSolid;
    if (DefaultDrawing) {
        // The focused cell is left unhighlighted within a selection unless goDrawFocusSelected or
        // goRowSelect is set.
        if ((state & gdSelected) &&
            (!(state & gdFocused) || (FOptions & (goDrawFocusSelected | goRowSelect)))) {
            canvas.Brush.Color = clHighlight;
            canvas.Font.Color = clHighlightText;
        } else {
            canvas.Brush.Color = (state & gdFixed) ? FFixedColor : FColor;
        }
        canvas.FillRect(rect);
        canvas.TextRect(rect, rect.Left + 2, rect.Top + 2, Cells(col, row));
    }
    // The handler draws over the default background and text, while the raised edge and focus
    // rectangle come after it and stay on top.
    if (OnDrawCell) OnDrawCell(this, col, row, rect, state);
    if (DefaultDrawing && (state & gdFixed)) {
        // Raised edge of a fixed cell.
        canvas.PaintRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1), clBtnHighlight);
        canvas.PaintRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom), clBtnHighlight);
        canvas.PaintRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom), clBtnShadow);
        canvas.PaintRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom), clBtnShadow);
    }
    // No focus rectangle in row selection, nor where editing with a permanent editor is on.
    if (DefaultDrawing && (state & gdFocused) && !(FOptions & goRowSelect) &&
        (FOptions & (goEditing | goAlwaysShowEditor)) != (goEditing | goAlwaysShowEditor))
        canvas.DrawFocusRect(rect);
}
