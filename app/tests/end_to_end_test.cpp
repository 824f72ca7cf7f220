// Starts the real program under Xvfb in an empty folder and drives it with xdotool.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "workbook/records.h"

#ifndef KALVERO_EXE
#error "KALVERO_EXE names the program under test"
#endif

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// command -v is built into the shell, so it is run through std::system; status 0 means that the
// tool was found.
bool OnPath(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts args[0], looked up on PATH, with the "NAME=value" strings of env added to the inherited
// environment. A descriptor given as outFd arrives in the new process as number 3. The caller has
// to reap the returned process with WaitFor or Stop.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& env, int outFd = -1) {
    pid_t pid = fork();
    if (pid == 0) {
        // putenv keeps the pointer instead of copying the text, hence the strdup; the copy lives
        // until execvp replaces the process.
        for (const std::string& e : env) putenv(strdup(e.c_str()));
        if (outFd >= 0) {
            dup2(outFd, 3);
            // When outFd is already 3, dup2 changes nothing and closing it would lose the
            // descriptor.
            if (outFd != 3) close(outFd);
        }
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and stream buffers that
        // the child inherited from the test process; 127 is the shell's code for a command not
        // found.
        _exit(127);
    }
    return pid;
}

// Waits for the process; -1 when it is still running after the timeout.
int WaitFor(pid_t pid, std::chrono::milliseconds timeout) {
    auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        // Death by a signal is reported as 128, so it cannot pass for a normal exit with 0.
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        std::this_thread::sleep_for(50ms);
    }
    return -1;
}

// Asks with SIGTERM, waits up to 3 seconds, then kills and reaps. The first check matters because
// kill gives 0 and negative numbers a wider meaning: -1 would signal every process the user may
// reach.
void Stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (WaitFor(pid, 3s) == -1) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip leaves SetUp at once, but TearDown still runs; the -1 process ids and the empty
        // Folder tell it that there is nothing to undo.
        if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is missing";
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // With -displayfd, Xvfb picks a free display itself and writes its number to descriptor 3,
        // the one Spawn sets up.
        Xvfb = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"}, {}, fds[1]);
        // The parent must drop its copy of the write end, or the read below would block forever if
        // Xvfb ended without writing.
        close(fds[1]);
        char buf[16] = {};
        ssize_t n = read(fds[0], buf, sizeof buf - 1);
        close(fds[0]);
        ASSERT_GT(n, 0) << "Xvfb did not start";
        // The text "99" with its line feed becomes ":99".
        Display = ":" + std::string(buf, strcspn(buf, "\n"));

        Folder = fs::temp_directory_path() / ("kalvero-e2e-" + std::to_string(getpid()));
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        fs::path exe = KALVERO_EXE;
        // The program keeps its settings and workbook beside its own executable, so a copy in a
        // fresh folder gives a true first start.
        fs::copy_file(exe, Folder / "kalvero");
        fs::permissions(Folder / "kalvero", fs::perms::owner_all, fs::perm_options::add);
        if (fs::exists(exe.parent_path() / "kalvero.jpg")) fs::copy_file(exe.parent_path() / "kalvero.jpg", Folder / "kalvero.jpg");
    }

    void TearDown() override {
        // The program goes before the display it draws on.
        Stop(Program);
        Stop(Xvfb);
        if (!Folder.empty()) fs::remove_all(Folder);
    }

    // Runs xdotool on the test's display; true when it succeeded within the timeout.
    bool XDo(const std::string& args, int seconds = 20) {
        // The timeout command ends an xdotool search that waits with --sync for a window that
        // never comes.
        std::string cmd = "DISPLAY=" + Display + " timeout " + std::to_string(seconds) + " xdotool " + args +
                          " >/dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    bool Visible(const std::string& name) { return XDo("search --onlyvisible --name '" + name + "'", 5); }

    bool WaitGone(const std::string& name, std::chrono::seconds timeout) {
        auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (!Visible(name)) return true;
            std::this_thread::sleep_for(200ms);
        }
        return false;
    }

    pid_t Xvfb = -1;
    pid_t Program = -1;
    std::string Display;
    fs::path Folder;
};

TEST_F(EndToEnd, FirstStartInAnEmptyFolderThenClose) {
    Program = Spawn({(Folder / "kalvero").string()},
                    {"DISPLAY=" + Display, "QT_QPA_PLATFORM=xcb", "QT_ACCESSIBILITY=0"});
    // xdotool takes the name as a regular expression, so the bracket is escaped. The anchors in
    // the second pattern keep it from matching the main window, whose title also contains
    // "Kalvero".
    const std::string mainName = "^gV Kalvero 2.2 Zeta -> \\[";
    const std::string initName = "^Kalvero$";

    // The start-up window comes over the main window; its OK button closes it.
    ASSERT_TRUE(XDo("search --sync --onlyvisible --name '" + initName + "'", 30)) << "no start-up window";
    ASSERT_TRUE(Visible(mainName)) << "the main window is not shown under the start-up window";
    // The point is the middle of the OK button: 288 + 59 / 2 gives 317 and 256 + 25 / 2 gives 268,
    // relative to the window.
    ASSERT_TRUE(XDo("search --onlyvisible --name '" + initName + "' windowfocus --sync mousemove --window %1 317 268 click 1"));
    ASSERT_TRUE(WaitGone(initName, 10s)) << "OK did not close the start-up window";

    // "Uzavřít", the last item of the menu "&Soubor".
    ASSERT_TRUE(XDo("search --onlyvisible --name '" + mainName + "' windowfocus --sync key --delay 100 alt+s"));
    std::this_thread::sleep_for(500ms);
    // Up in the freshly opened menu wraps round to its last item.
    ASSERT_TRUE(XDo("key --delay 100 Up Return"));
    int rc = WaitFor(Program, 20s);
    ASSERT_EQ(rc, 0) << "the program did not end after closing its window";
    // WaitFor has reaped the process, so TearDown must not signal an id that may belong to another
    // one by now.
    Program = -1;

    EXPECT_TRUE(fs::is_directory(Folder / "ftptmp"));
    std::vector<char> settings = ReadAll(Folder / "gvkvs.kvs");
    // The file is a plain memory image of TSettings; the size has to match before the memcpy
    // below.
    ASSERT_EQ(settings.size(), sizeof(TSettings));
    TSettings s;
    std::memcpy(&s, settings.data(), sizeof s);
    EXPECT_EQ(s.WorkbookPath.str(), (Folder / "Novy0.kvf").string());
    EXPECT_EQ(s.ColumnWidths[3], 300);
    // Header, the sheet "Nový 1" and its one row.
    std::vector<char> wb = ReadAll(Folder / "Novy0.kvf");
    ASSERT_EQ(wb.size(), 3 * sizeof(TPriceItem));
    EXPECT_EQ(wb[0], 1);
    // In the second record, byte 257 holds the length of the name and the text starts at 258. The
    // cast keeps a length above 127 from turning negative, and \xfd is "ý" in code page 1250.
    EXPECT_EQ(std::string(&wb[sizeof(TPriceItem) + 258], static_cast<unsigned char>(wb[sizeof(TPriceItem) + 257])),
              "Nov\xfd 1");
}

}  // namespace
