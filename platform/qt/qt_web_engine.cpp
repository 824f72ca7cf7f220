// The web engine module: makes the OpenGL context that Qt WebEngine shares with every window, then
// loads the web view module, whose libraries look for that context as they load.
#include "platform/qt/qt_web_engine.h"

#include <QOpenGLContext>

// Qt's own, exported for Qt WebEngine.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

QOpenGLContext* ShareContext = nullptr;

// An application started under Qt::AA_ShareOpenGLContexts makes this context (loading OpenGL) at
// its start; here it is made at the engine's first use.
void ShareOpenGLContexts() {
    if (QOpenGLContext::globalShareContext()) return;
    ShareContext = new QOpenGLContext;
    ShareContext->setFormat(QSurfaceFormat::defaultFormat());
    ShareContext->create();
    qt_gl_set_global_share_context(ShareContext);
    // Post routines run last first: the engine, which comes later, goes before the context.
    qAddPostRoutine([] {
        qt_gl_set_global_share_context(nullptr);
        delete ShareContext;
        ShareContext = nullptr;
    });
}

}  // namespace

extern "C" Q_DECL_EXPORT KWebEngine* KalveroWebEngine() {
    static KWebEngine* engine = [] {
        ShareOpenGLContexts();
        return LoadWebEngine(WebViewModuleName, KALVERO_WEB_VIEW_ENTRY);
    }();
    return engine;
}
