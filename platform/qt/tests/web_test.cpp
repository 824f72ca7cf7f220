// The browser control as the program has it: Qt WebEngine comes with the module at the first
// showing, so this test program does not link it and reads the view through its properties.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/controls/all.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_web.h"
#include "platform/qt/qt_widgets.h"

namespace {

QStringList Messages;
void Collect(QtMsgType, const QMessageLogContext&, const QString& text) { Messages << text; }

bool EngineLoaded() {
    QFile maps("/proc/self/maps");
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

TEST(QtWebBrowser, NavigateReturnsAtOnceAndLoadsTheLocalPage) {
    static int argc = 1;
    static char name[] = "qt_web_tests";
    static char* argv[] = {name, nullptr};
    auto backend = std::make_unique<QtBackend>(argc, argv);

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kalvero-web-test";
    fs::create_directories(dir);
    const fs::path page = dir / "help.htm";
    std::ofstream(page) << "<html><head><title>Pomoc</title></head><body>ok</body></html>";

    auto owner = std::make_unique<TForm>(nullptr);
    TForm& form = *owner;
    form.SetBounds(0, 0, 400, 300);
    auto* browser = new TWebBrowser(&form);
    browser->SetParent(&form);
    browser->SetAlign(alClient);
    qint64 navigateTook = -1;
    form.OnShow = [&](TObject*) {
        QElapsedTimer n;
        n.start();
        browser->Navigate(page.string());
        navigateTook = n.elapsed();
    };
    backend->Attach(form);
    EXPECT_FALSE(EngineLoaded()) << "the window is built, the browser not yet shown";
    form.Show();
    EXPECT_TRUE(EngineLoaded());
    EXPECT_GE(navigateTook, 0);
    EXPECT_LT(navigateTook, 2000);  // it does not wait for the page
    auto* w = static_cast<KWeb*>(backend->WidgetOf(*browser));
    ASSERT_NE(w, nullptr);
    ASSERT_NE(w->View, nullptr);
    EXPECT_TRUE(w->View->inherits("QWebEngineView"));
    EXPECT_EQ(w->View->size(), QSize(form.ClientWidth(), form.ClientHeight()));
    QElapsedTimer t;
    t.start();
    while (w->View->property("title").toString() != "Pomoc" && t.elapsed() < 20000) QTest::qWait(50);
    EXPECT_EQ(w->View->property("title").toString(), "Pomoc");
    EXPECT_EQ(w->View->property("url").toUrl(), QUrl::fromLocalFile(QString::fromStdString(page.string())));

    // The end, as the program's: the form goes (its window later), then the backend and with it the
    // application and the engine. The page goes before its profile.
    owner.reset();
    qInstallMessageHandler(Collect);
    backend.reset();
    qInstallMessageHandler(nullptr);
    EXPECT_FALSE(Messages.join('\n').contains("WebEnginePage still not deleted")) << Messages.join('\n').toStdString();
}

}  // namespace
