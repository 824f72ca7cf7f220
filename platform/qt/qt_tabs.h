#pragma once

#include "platform/qt/qt_widgets.h"

// The tab strip and the page control: tabs drawn at the control's TabRect, the scroll arrows at its
// ArrowRect. It takes the focus only through the control (a press) or the Tab key.
class KTabs : public QWidget, public KSync {
public:
    KTabs(TTabControl& tabs, QWidget* parent);
    TTabControl& Tabs;
    void SyncFromControl() override { update(); }

protected:
    void paintEvent(class QPaintEvent*) override;
    void mousePressEvent(class QMouseEvent* e) override;
    void mouseReleaseEvent(class QMouseEvent* e) override;
    void mouseMoveEvent(class QMouseEvent* e) override;
    void keyPressEvent(class QKeyEvent* e) override;
    void keyReleaseEvent(class QKeyEvent* e) override;
    void focusInEvent(class QFocusEvent* e) override;
    void focusOutEvent(class QFocusEvent* e) override;
};
