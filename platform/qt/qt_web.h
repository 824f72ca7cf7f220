// The browser control shown through Qt WebEngine.
#pragma once

#include "platform/qt/qt_widgets.h"

class QWebEngineView;

class KWeb : public QWidget, public KSync {
public:
    KWeb(TWebBrowser& browser, QWidget* parent);
    TWebBrowser& Browser;
    QWebEngineView* View;
    void SyncFromControl() override;
    void Navigate();

protected:
    void resizeEvent(class QResizeEvent* e) override;
};
