// The grid: cells painted through the control, scroll bars and the cell editor placed from it.
// Changes are coalesced: cells and repaints ask for one paint, the editor follows at once, and
// everything else (size, scrolling, options) is synced once when control returns to the event loop.
#pragma once

#include "platform/qt/qt_widgets.h"

class KGrid : public QWidget, public KSync {
public:
    KGrid(TStringGrid& grid, QWidget* parent);
    TStringGrid& Grid;
    QScrollBar* VBar;
    QScrollBar* HBar;
    QLineEdit* Editor;
    void SyncFromControl() override;  // everything, now
    void Follow(TChange what);        // a change notice of the grid
    void ControlGone();               // the grid is being destroyed: nothing deferred reads it

protected:
    void paintEvent(class QPaintEvent*) override;
    void mousePressEvent(class QMouseEvent* e) override;
    void mouseDoubleClickEvent(class QMouseEvent* e) override;
    void mouseMoveEvent(class QMouseEvent* e) override;
    void mouseReleaseEvent(class QMouseEvent* e) override;
    void wheelEvent(class QWheelEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    void keyReleaseEvent(class QKeyEvent* e) override;
    void focusInEvent(class QFocusEvent* e) override;

private:
    void SyncBars();
    void SyncEditor();
    void RequestPaint();
    bool FSyncPosted = false, FPaintRequested = false, FGone = false;
};
