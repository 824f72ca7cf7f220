// The help window in real Qt widgets: Qt WebEngine renders a local page with a frame set, and
// addresses that cannot be loaded leave the program responsive.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>
#include <QSignalSpy>
#include <QEventLoop>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "dialogs/xexplorer.h"
#include "export/maker.h"
#include "platform/qt/qt_backend.h"

namespace fs = std::filesystem;

// Qt WebEngine's own code frees some of its objects with a mismatched size, which the address
// sanitizer would report as ours.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

void Write(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

bool Near(QRgb c, int r, int g, int b) {
    return std::abs(qRed(c) - r) < 24 && std::abs(qGreen(c) - g) < 24 && std::abs(qBlue(c) - b) < 24;
}

class HelpWindowQt : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "dialogs_qt_tests";
        static char* argv[] = {name, nullptr};
        Backend = new QtBackend(argc, argv);
        Form = new TXExplorer(nullptr);  // one window for the life of the process, as in the program
    }
    static void TearDownTestSuite() {
        delete Form;
        Form = nullptr;
        delete Backend;
        Backend = nullptr;
    }
    void SetUp() override {
        Site = fs::temp_directory_path() / ("kalvero-help-qt-" + std::to_string(getpid()));
        fs::create_directories(Site / "help");
        BrowserAddress.clear();
    }
    void TearDown() override {
        Form->UserClose();  // hidden, so that the next show navigates
        BrowserAddress.clear();
        fs::remove_all(Site);
    }

    // The engine's view, which the program loads with its web engine module: reached through Qt's
    // meta-objects, as this test program does not link the engine either.
    QWidget* View() {
        QWidget* w = Backend->WidgetOf(*Form->WebBrowser1);
        if (!w) return nullptr;
        for (auto* v : w->findChildren<QWidget*>())
            if (v->inherits("QWebEngineView")) return v;
        return nullptr;
    }
    QUrl Url() { return View()->property("url").toUrl(); }
    // Runs the event loop until done() holds or the deadline passes (a guard against a hang).
    bool RunUntil(const std::function<bool()>& done, int ms = 30000) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired()) {
            QEventLoop wait;  // sleeps until an event comes or 20 ms pass
            QTimer::singleShot(20, &wait, &QEventLoop::quit);
            wait.exec();
            if (done()) return true;
        }
        return false;
    }

    static QtBackend* Backend;
    static TXExplorer* Form;
    fs::path Site;
};
QtBackend* HelpWindowQt::Backend = nullptr;
TXExplorer* HelpWindowQt::Form = nullptr;

TEST_F(HelpWindowQt, RendersALocalPageWithAFrameSet) {
    Write(Site / "help" / "help.htm",
          "<html><head><meta charset=\"utf-8\"><title>Nápověda</title></head>"
          "<frameset cols=\"50%,50%\"><frame src=\"menu.htm\"><frame src=\"obsah.htm\"></frameset></html>");
    Write(Site / "help" / "menu.htm",
          "<html><body style=\"background:#c00000;color:white\"><h1>Nabídka</h1></body></html>");
    Write(Site / "help" / "obsah.htm",
          "<html><body style=\"background:#0000c0;color:white\"><h1>Obsah nápovědy</h1></body></html>");

    BrowserAddress = (Site / "help" / "help.htm").string();
    Form->Show();
    ASSERT_NE(View(), nullptr);
    QImage shot;
    const bool rendered = RunUntil([&] {
        QWidget* v = View();
        if (v->width() < 200 || v->height() < 200) return false;
        shot = v->grab().toImage();
        const int y = shot.height() * 3 / 4;
        return Near(shot.pixel(shot.width() / 4, y), 0xc0, 0, 0) && Near(shot.pixel(shot.width() * 3 / 4, y), 0, 0, 0xc0);
    });
    const fs::path out = fs::path(KALVERO_SHOT_DIR) / "help_window.png";
    if (QWidget* window = Backend->WindowOf(*Form)) window->grab().save(QString::fromStdString(out.string()));
    EXPECT_TRUE(rendered) << "both frames are drawn; screenshot: " << out;
    EXPECT_EQ(Url().toLocalFile().toStdString(), BrowserAddress);
}

TEST_F(HelpWindowQt, AddressesThatCannotBeLoadedShowTheEnginesPageWithoutHanging) {
    BrowserAddress = (Site / "chybi" / "help.htm").string();
    Form->Show();
    ASSERT_NE(View(), nullptr);
    QSignalSpy finished(View(), SIGNAL(loadFinished(bool)));
    ASSERT_TRUE(finished.isValid());
    EXPECT_TRUE(RunUntil([&] { return finished.count() == 1; })) << "a missing local page";
    // The maker's web site, with no network here: the engine's own error page.
    Form->Button3->UserClick();
    EXPECT_TRUE(Form->Visible());
    EXPECT_TRUE(RunUntil([&] { return finished.count() == 2; })) << "the maker's address";
    EXPECT_EQ(Url().toString().toStdString(), std::string(MakerWebAddress));
}

}  // namespace
