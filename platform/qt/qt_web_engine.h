// What the web engine module gives the browser widget. The module (kalvero_web.so beside the
// executable) prepares OpenGL for Qt WebEngine and loads the web view module (kalvero_web_view.so
// beside it), which holds everything of Qt WebEngine; so the program loads the engine only when a
// browser is first shown, and itself needs none of Qt's private functions.
#pragma once

#include <QCoreApplication>
#include <QLibrary>

class QString;
class QWidget;

class KWebEngine {
public:
    virtual QWidget* CreateView(QWidget* parent) = 0;  // a QWebEngineView
    virtual void Load(QWidget* view, const QString& url) = 0;

protected:
    ~KWebEngine() = default;
};

// The entries of the two modules, looked up by these names; both give the engine.
#define KALVERO_WEB_ENGINE_ENTRY "KalveroWebEngine"
#define KALVERO_WEB_VIEW_ENTRY "KalveroWebView"
using KWebEngineEntry = KWebEngine* (*)();

// The web view module's file name, beside the executable.
inline constexpr const char* WebViewModuleName = "kalvero_web_view.so";

// The engine of a module beside the executable, through its entry; the module stays loaded until
// the process ends. nullptr, with a warning, when it cannot be loaded.
inline KWebEngine* LoadWebEngine(const char* fileName, const char* entryName) {
    QLibrary module(QCoreApplication::applicationDirPath() + '/' + fileName);
    module.setLoadHints(QLibrary::PreventUnloadHint);
    auto entry = reinterpret_cast<KWebEngineEntry>(module.resolve(entryName));
    if (!entry) {
        qWarning("The web browser cannot be shown: %s", qPrintable(module.errorString()));
        return nullptr;
    }
    return entry();
}
