// The grid: cells painted through the control, scroll bars and the cell editor placed from it.
#pragma once

#include "platform/qt/qt_widgets.h"

class KGrid : public QWidget, public KSync {
public:
    KGrid(TStringGrid& grid, QWidget* parent);
    TStringGrid& Grid;
    QScrollBar* VBar;
    QScrollBar* HBar;
    QLineEdit* Editor;
    void SyncFromControl() override;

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
};
