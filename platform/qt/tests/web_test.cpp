#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWebEngineView>
#include <filesystem>
#include <fstream>

#include "platform/controls/all.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_web.h"
#include "platform/qt/qt_widgets.h"

namespace {

TEST(QtWebBrowser, NavigateReturnsAtOnceAndLoadsTheLocalPage) {
    static int argc = 1;
    static char name[] = "qt_web_tests";
    static char* argv[] = {name, nullptr};
    static QtBackend* backend = new QtBackend(argc, argv);
    Application->SetPlatform(backend);

    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "kalvero-web-test";
    fs::create_directories(dir);
    const fs::path page = dir / "help.htm";
    std::ofstream(page) << "<html><head><title>Pomoc</title></head><body>ok</body></html>";

    TForm form(nullptr);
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
    form.Show();
    EXPECT_GE(navigateTook, 0);
    EXPECT_LT(navigateTook, 2000);  // it does not wait for the page
    auto* w = static_cast<KWeb*>(backend->WidgetOf(*browser));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->View->size(), QSize(form.ClientWidth(), form.ClientHeight()));
    QElapsedTimer t;
    t.start();
    while (w->View->title() != "Pomoc" && t.elapsed() < 20000) QTest::qWait(50);
    EXPECT_EQ(w->View->title(), "Pomoc");
    EXPECT_EQ(w->View->url(), QUrl::fromLocalFile(QString::fromStdString(page.string())));
}

}  // namespace
