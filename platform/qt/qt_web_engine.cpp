// The web engine module: Qt WebEngine's view behind KWebEngine.
#include "platform/qt/qt_web_engine.h"

#include <QUrl>
#include <QWebEngineView>

namespace {

class Engine final : public KWebEngine {
public:
    QWidget* CreateView(QWidget* parent) override { return new QWebEngineView(parent); }
    void Load(QWidget* view, const QString& url) override { static_cast<QWebEngineView*>(view)->load(QUrl(url)); }
};

}  // namespace

extern "C" Q_DECL_EXPORT KWebEngine* KalveroWebEngine() {
    static Engine engine;
    return &engine;
}
