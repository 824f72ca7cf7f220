#include "platform/qt/qt_web.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QResizeEvent>
#include <QShowEvent>

#include "platform/qt/qt_web_engine.h"

// Qt's own, exported for Qt WebEngine.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

QOpenGLContext* ShareContext = nullptr;

// The engine draws through an OpenGL context shared with every window's, which an application
// started under Qt::AA_ShareOpenGLContexts makes (loading OpenGL) at its start. Here it is made at
// the engine's first use, before the engine's libraries are loaded: they look for it then.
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

// Loaded once, at the first view, and never unloaded: the engine stays until the process ends.
KWebEngine* Engine() {
    static KWebEngine* engine = [] () -> KWebEngine* {
        ShareOpenGLContexts();
        QLibrary module(QCoreApplication::applicationDirPath() + '/' + WebEngineModuleName);
        module.setLoadHints(QLibrary::PreventUnloadHint);
        auto entry = reinterpret_cast<KWebEngineEntry>(module.resolve(KALVERO_WEB_ENGINE_ENTRY));
        if (!entry) {
            qWarning("The web browser cannot be shown: %s", qPrintable(module.errorString()));
            return nullptr;
        }
        return entry();
    }();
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
