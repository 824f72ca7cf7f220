// The browser control. Its view comes from the web engine module, loaded and made when the control
// is first shown; a navigation before that waits for the view.
#pragma once

#include "platform/qt/qt_widgets.h"

class KWeb : public QWidget, public KSync {
public:
    KWeb(TWebBrowser& browser, QWidget* parent);
    TWebBrowser& Browser;
    QWidget* View = nullptr;  // a QWebEngineView; nullptr until shown, or when the module is missing
    void SyncFromControl() override;
    void Navigate();
    QWidget* FocusTarget() { return View ? View : this; }

protected:
    void showEvent(class QShowEvent* e) override;
    void resizeEvent(class QResizeEvent* e) override;

private:
    bool FNavigatePending = false;
    void MakeView();
};

// The module's file name, beside the executable.
inline constexpr const char* WebEngineModuleName = "kalvero_web.so";
