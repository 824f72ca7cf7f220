// The web view module: Qt WebEngine's view behind KWebEngine, loaded by the web engine module.
#include <QUrl>
#include <QWebEngineView>

#include "platform/qt/qt_web_engine.h"

namespace {

class Engine final : public KWebEngine {
public:
    QWidget* CreateView(QWidget* parent) override { return new QWebEngineView(parent); }
    void Load(QWidget* view, const QString& url) override { static_cast<QWebEngineView*>(view)->load(QUrl(url)); }
};

}  // namespace

extern "C" Q_DECL_EXPORT KWebEngine* KalveroWebView() {
    static Engine engine;
    return &engine;
}
