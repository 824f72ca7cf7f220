#include "platform/qt/qt_web.h"

#include <QResizeEvent>
#include <QUrl>
#include <QWebEngineView>

KWeb::KWeb(TWebBrowser& browser, QWidget* parent) : QWidget(parent), Browser(browser) {
    View = new QWebEngineView(this);
}

void KWeb::SyncFromControl() { View->setGeometry(rect()); }

void KWeb::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    View->setGeometry(rect());
}

void KWeb::Navigate() {
    View->setGeometry(rect());
    View->load(QUrl(QString::fromUtf8(TWebBrowser::AddressToUrl(Browser.LocationURL()))));
}
