#include "platform/qt/qt_web.h"

#include <QResizeEvent>
#include <QShowEvent>

#include "platform/qt/qt_web_engine.h"

namespace {

// Loaded once, at the first view, and never unloaded: the engine stays until the process ends.
KWebEngine* Engine() {
    static KWebEngine* engine = LoadWebEngine(WebEngineModuleName, KALVERO_WEB_ENGINE_ENTRY);
    return engine;
}

}  // namespace

KWeb::KWeb(TWebBrowser& browser, QWidget* parent) : QWidget(parent), Browser(browser) {}

void KWeb::MakeView() {
    if (View) return;
    KWebEngine* engine = Engine();
    if (!engine) return;
    View = engine->CreateView(this);
    View->setGeometry(rect());
    View->show();
}

void KWeb::SyncFromControl() {
    if (View) View->setGeometry(rect());
}

void KWeb::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    MakeView();
    if (FNavigatePending) Navigate();
}

void KWeb::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    SyncFromControl();
}

void KWeb::Navigate() {
    FNavigatePending = !isVisible();
    if (FNavigatePending) return;
    MakeView();
    if (!View) return;
    View->setGeometry(rect());
    Engine()->Load(View, QString::fromUtf8(TWebBrowser::AddressToUrl(Browser.LocationURL())));
}
