// The text grid.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/controls/controls.h"
#include "platform/controls/lineedit.h"

using TGridOptions = unsigned;
constexpr TGridOptions goFixedVertLine = 1, goFixedHorzLine = 2, goVertLine = 4, goHorzLine = 8,
                       goRangeSelect = 16, goDrawFocusSelected = 32, goRowSizing = 64, goColSizing = 128,
                       goRowMoving = 256, goColMoving = 512, goEditing = 1024, goTabs = 2048,
                       goRowSelect = 4096, goAlwaysShowEditor = 8192, goThumbTracking = 16384;
using TGridDrawState = unsigned;
constexpr TGridDrawState gdSelected = 1, gdFocused = 2, gdFixed = 4;

struct TGridCoord {
    int X = 0;
    int Y = 0;
    bool operator==(const TGridCoord&) const = default;
};
struct TGridRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int c, int r) const { return c >= Left && c <= Right && r >= Top && r <= Bottom; }
    bool operator==(const TGridRect&) const = default;
};

// The sizes along one axis of a grid, row heights or column widths, each followed by the grid
// line. Sums over a range cost O(1) while every size is the default and O(log n) otherwise.
class TGridAxis {
public:
    int Count() const { return static_cast<int>(FSizes.size()); }
    int Size(int i) const { return FSizes[i]; }
    void SetCount(int n);  // new entries get the default size
    void SetSize(int i, int size);
    void SetDefault(int size);  // every entry gets it
    void SetLine(int width);
    // Sum of size + line over the entries [a, b).
    long long Span(int a, int b) const { return Prefix(b) - Prefix(a); }
    // The largest k in [0, Count - start] with Span(start, start + k) <= budget; 0 for a negative budget.
    int Fit(int start, long long budget) const;
    // The smallest i in [0, end] with Span(i, end) <= budget; end for a negative budget.
    int FirstFitting(int end, long long budget) const;

private:
    long long Prefix(int i) const;
    int Largest(long long target) const;  // the largest j with Prefix(j) <= target, target >= 0
    void Build() const;
    std::vector<int> FSizes;
    int FDefault = 0, FLine = 0;
    int FOdd = 0;                          // entries whose size is not the default
    mutable std::vector<long long> FTree;  // Fenwick tree of size + line, while FOdd > 0
    mutable bool FTreeValid = false;
};

using TDrawCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, TRect Rect, TGridDrawState State)>;
using TSelectCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& CanSelect)>;
using TSetEditEvent = std::function<void(TObject* Sender, int ACol, int ARow, const std::string& Value)>;

class TStringGrid : public TControl {
public:
    explicit TStringGrid(TComponent* AOwner);

    // Size. Shrinking the row or column count past the current cell moves it into the grid
    // (an ordinary selection: OnSelectCell fires, the cell editor closes).
    int ColCount() const { return FColCount; }
    int RowCount() const { return FRowCount; }
    void SetColCount(int n);
    void SetRowCount(int n);
    int FixedCols() const { return FFixedCols; }
    int FixedRows() const { return FFixedRows; }
    void SetFixedCols(int n);
    void SetFixedRows(int n);

    // Cells[col][row]; outside the grid reads give "" and writes are dropped.
    const std::string& Cells(int col, int row) const;
    // A cell keeps its storage: a text no longer than the one before takes no allocation.
    void SetCells(int col, int row, std::string_view s);
    void SetCell(int col, int row, std::string_view s) { SetCells(col, row, s); }

    // Current cell. Setting it runs OnSelectCell first; a refused selection keeps the cell.
    int Col() const { return FCurrent.X; }
    int Row() const { return FCurrent.Y; }
    void SetCol(int c);
    void SetRow(int r);
    TGridRect Selection() const;

    // Scrolling; a change fires OnTopLeftChanged.
    int TopRow() const { return FTopLeft.Y; }
    int LeftCol() const { return FTopLeft.X; }
    void SetTopRow(int r);
    void SetLeftCol(int c);
    int VisibleRowCount() const;  // fully visible scrollable rows
    int VisibleColCount() const;

    // Metrics.
    int ColWidths(int c) const;
    void SetColWidths(int c, int w);
    int RowHeights(int r) const;
    void SetRowHeights(int r, int h);
    int DefaultColWidth() const { return FDefaultColWidth; }
    void SetDefaultColWidth(int w);
    int DefaultRowHeight() const { return FDefaultRowHeight; }
    void SetDefaultRowHeight(int h);
    int GridLineWidth() const { return FGridLineWidth; }

    TGridOptions Options() const { return FOptions; }
    void SetOptions(TGridOptions o);
    bool DefaultDrawing = true;
    TColor FixedColor() const { return FFixedColor; }
    void SetFixedColor(TColor c);

    // Geometry in client coordinates. CellRect is cut to the visible part, all 0 out of view.
    int BorderInset() const override { return 2; }
    TRect ClientRect() const override;
    TRect CellRect(int col, int row) const;
    void MouseToCell(int x, int y, int& col, int& row) const;  // -1, -1 over no cell
    TGridCoord MouseCoord(int x, int y) const;
    // The column whose right border in the header lies at (x, y) with goColSizing on, or -1.
    int SizingColumnAt(int x, int y) const;
    bool VertScrollBarVisible() const;
    bool HorzScrollBarVisible() const;
    static constexpr int ScrollBarSize = 16;
    int MaxTopRow() const;
    int MaxLeftCol() const;

    // The cell editor. EditorMode is the class library's property; the editor lies over
    // EditorCol/EditorRow while open.
    bool EditorMode() const { return FEditorMode; }
    void SetEditorMode(bool on);
    void ShowEditor();
    void HideEditor();  // the closing update fires OnSetEditText once more
    bool EditorOpen() const { return FEditorCol >= 0; }
    int EditorCol() const { return FEditorCol; }
    int EditorRow() const { return FEditorRow; }
    const TLineEditor& Editor() const { return FEditor; }
    const std::string& EditorText() const { return FEditor.Text; }
    TRect EditorRect() const { return EditorOpen() ? CellRect(FEditorCol, FEditorRow) : TRect{}; }

    // Painting: every visible cell through PaintCell, then the grid lines.
    void Paint(TCanvas& canvas);
    void PaintCell(TCanvas& canvas, int col, int row, const TRect& rect, TGridDrawState state);

    TDrawCellEvent OnDrawCell;
    TSelectCellEvent OnSelectCell;
    TSetEditEvent OnSetEditText;
    TNotifyEvent OnTopLeftChanged;

    // User input beyond the common entries.
    void UserEditorText(const std::string& text);        // the editor's whole text (paste, cut)
    void UserEditorSelect(int selStart, int selLength);  // the caret as the platform's editor has it
    void UserScroll(int topRow, int leftCol);            // scroll bars
    void UserWheel(int steps);                           // positive: towards the end
    void UserClickCell(int col, int row, TMouseButton button = mbLeft);  // press and release in the cell's middle

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void SetBounds(int left, int top, int width, int height) override;

protected:
    void FocusLost() override;
    void VisibleChanging(bool v) override;

private:
    bool MoveCurrent(int col, int row, bool moveAnchor, bool show);
    void FocusCell(int col, int row, bool moveAnchor);
    void ClampInView();
    void SetTopLeft(int col, int row);
    // Back within MaxLeftCol and MaxTopRow after the grid's size or its cells' sizes changed.
    void KeepTopLeftInRange();
    int MaxTopRowIn(const TRect& client) const;
    int MaxLeftColIn(const TRect& client) const;
    void EditorChanged();
    void SizeChanged(int oldRows);
    int RowTop(int row) const;   // unclipped top of a row when shown, or INT_MIN
    int ColLeft(int col) const;
    long long TotalWidth() const { return FCols.Span(0, FColCount); }
    long long TotalHeight() const { return FRows.Span(0, FRowCount); }
    void ScrollBars(bool& vert, bool& horz) const;

    int FColCount = 5, FRowCount = 5, FFixedCols = 1, FFixedRows = 1;
    std::vector<std::vector<std::string>> FCells;  // [col][row]; rows past the count may be kept
    TGridAxis FCols, FRows;
    int FDefaultColWidth = 64, FDefaultRowHeight = 24, FGridLineWidth = 1;
    TGridOptions FOptions = goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect;
    TColor FFixedColor = clBtnFace;
    TGridCoord FCurrent{1, 1}, FAnchor{1, 1}, FTopLeft{1, 1};
    bool FEditorMode = false;
    int FEditorCol = -1, FEditorRow = -1;
    TLineEditor FEditor;
    int FEditUpdate = 0;
    bool FSelecting = false;
    int FSizingCol = -1;
};
