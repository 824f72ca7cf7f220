// What the web engine module gives the browser widget. The module (kalvero_web.so beside the
// executable) holds everything of Qt WebEngine, so the program loads the engine only when a
// browser is first shown.
#pragma once

class QString;
class QWidget;

class KWebEngine {
public:
    virtual QWidget* CreateView(QWidget* parent) = 0;  // a QWebEngineView
    virtual void Load(QWidget* view, const QString& url) = 0;

protected:
    ~KWebEngine() = default;
};

// The module's one entry, looked up by this name.
#define KALVERO_WEB_ENGINE_ENTRY "KalveroWebEngine"
using KWebEngineEntry = KWebEngine* (*)();
