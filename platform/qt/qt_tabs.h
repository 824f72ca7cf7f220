#pragma once

#include "platform/qt/qt_widgets.h"

// The tab strip and the page control: tabs drawn at the control's TabRect.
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
};
