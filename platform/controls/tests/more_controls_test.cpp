/*
 * Tests the folder list, memo, status bar, web browser and image, then the grid's keys and column
 * sizing. The folder list test works on real folders under the temp directory and changes the
 * process's current folder, so it saves that folder and restores it before deleting its own. The
 * other tests build their controls in memory, and just the two grid tests and the folder test
 * create a scripted scope.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/controls/all.h"
#include "platform/runtime/paths.h"

namespace {

namespace fs = std::filesystem;

TEST(DirectoryListBoxTest, OpeningAFolderMovesTheCurrentFolderAndFiresOnChange) {
    TScriptedScope scope;
    const std::string before = GetCurrentDir();
    const fs::path root = fs::temp_directory_path() / "kalvero-dirlist";
    // Clears what an interrupted earlier run may have left, since the item count below must be
    // exact.
    fs::remove_all(root);
    // Created in reverse order so that finding "a" first shows the list is sorted.
    fs::create_directories(root / "b");
    fs::create_directories(root / "a");
    std::ofstream(root / "file.txt") << "x";
    TDirectoryListBox list(nullptr);
    std::vector<std::string> seen;
    list.OnChange = [&](TObject*) { seen.push_back(list.Directory()); };
    // The trailing slash is dropped: Directory() returns the plain path.
    list.SetDirectory(root.string() + "/");
    ASSERT_EQ(seen, (std::vector<std::string>{root.string()}));
    EXPECT_EQ(fs::path(GetCurrentDir()), fs::canonical(root));
    // The list begins with the path from "/" down to the open folder, which is item n - 1. Its
    // subfolders follow from item n, so "a" is n and "b" is n + 1.
    const int n = list.AncestorCount();
    ASSERT_EQ(list.Items().Count(), n + 2);  // the folders, not the file
    EXPECT_EQ(list.Items()[n], "a");
    EXPECT_EQ(list.ItemPath(n + 1), root.string() + "/b");
    EXPECT_EQ(list.ItemPath(0), "/");
    list.UserOpen(n + 1);
    EXPECT_EQ(list.Directory(), root.string() + "/b");
    list.UserOpen(n - 2);  // back up to the parent of root
    EXPECT_EQ(list.Directory(), root.parent_path().string());
    // This folder is already open, so OnChange does not fire again; the three events are the first
    // SetDirectory and the two UserOpen calls.
    list.SetDirectory(root.parent_path().string());
    EXPECT_EQ(seen.size(), 3u);
    SetCurrentDir(before);
    fs::remove_all(root);
}

TEST(MemoTest, LinesAndTextAreOneText) {
    TMemo memo(nullptr);
    int changes = 0;
    memo.OnChange = [&](TObject*) { ++changes; };
    memo.Lines().Add("gV Kalvero");
    memo.Lines().Add("verze 2.25");
    EXPECT_EQ(memo.Text(), "gV Kalvero\r\nverze 2.25");
    // Both "\r\n" and a lone "\n" end a line. Replacing the whole text is one change, after one
    // for each Add.
    memo.SetText("a\r\nb\nc");
    EXPECT_EQ(memo.Lines().Count(), 3);
    EXPECT_EQ(memo.Lines()[2], "c");
    EXPECT_EQ(changes, 3);
}

TEST(StatusBarTest, PanelsLieSideBySideAndTheLastTakesTheRest) {
    TStatusBar bar(nullptr);
    bar.SetBounds(0, 0, 400, 19);
    bar.AddPanel(50);
    bar.AddPanel(50);
    bar.AddPanel(50);
    bar.SetPanelText(1, "Y:3");
    EXPECT_EQ(bar.PanelText(1), "Y:3");
    // The first two panels take 100 pixels; the last ignores its own width of 50 and reaches the
    // bar's right edge at 400.
    EXPECT_EQ(bar.PanelRect(2), Rect(100, 0, 400, 19));
    EXPECT_THROW(bar.SetPanelText(3, "x"), EListError);
}

TEST(WebBrowserTest, AddressesBecomeUrls) {
    const std::pair<std::string, std::string> cases[] = {
        {"http://www.example.com/", "http://www.example.com/"},
        {"/opt/kalvero/help/help.htm", "file:///opt/kalvero/help/help.htm"},
        {"/tmp/cen\xEDk 1.htm", "file:///tmp/cen%C3%ADk%201.htm"},
    };
    // In the third case the code page 1250 byte ED becomes the UTF-8 bytes C3 AD, each escaped on
    // its own, and the blank becomes %20.
    for (const auto& [address, url] : cases) EXPECT_EQ(TWebBrowser::AddressToUrl(address), url) << address;
    EXPECT_EQ(TWebBrowser::AddressToUrl("x.htm"), "file://" + GetCurrentDir() + "/x.htm");
    TWebBrowser b(nullptr);
    b.Navigate("/a.htm");
    // LocationURL gives back the address as it was passed in, not its URL form.
    EXPECT_EQ(b.LocationURL(), "/a.htm");
    EXPECT_EQ(b.NavigateCount(), 1);
}

TEST(ImageTest, APictureNeedsAllItsPixels) {
    TImage img(nullptr);
    // Three bytes a pixel: 2 * 2 * 3 = 12. One byte less is refused, and the earlier picture goes
    // too.
    img.SetPicture(2, 2, std::vector<std::uint8_t>(12, 7));
    EXPECT_TRUE(img.HasPicture());
    img.SetPicture(2, 2, std::vector<std::uint8_t>(11, 7));
    EXPECT_FALSE(img.HasPicture());
}

TEST(GridKeysTest, KeysMoveTheCurrentCellWithinTheGrid) {
    TScriptedScope scope;
    TForm form(nullptr);
    auto* g = new TStringGrid(&form);
    g->SetParent(&form);
    g->SetBounds(0, 0, 300, 100);  // a few rows visible
    g->SetRowCount(50);
    g->SetDefaultRowHeight(16);
    form.Show();
    g->UserFocus();
    // Each step starts where the one before ended. The keys stop at the edges: Down on the last
    // row 49, and Left and Up at column 1 and row 1, never enter the fixed cells.
    const struct {
        WORD key;
        TShiftState shift;
        int col, row;
    } steps[] = {
        {VK_DOWN, 0, 1, 2}, {VK_RIGHT, 0, 2, 2}, {VK_NEXT, 0, 2, 2 + g->VisibleRowCount()}, {VK_END, ssCtrl, 2, 49},
        {VK_DOWN, 0, 2, 49}, {VK_HOME, 0, 1, 49}, {VK_LEFT, 0, 1, 49}, {VK_HOME, ssCtrl, 1, 1}, {VK_UP, 0, 1, 1},
    };
    for (const auto& s : steps) {
        g->UserKeyDown(s.key, s.shift);
        EXPECT_EQ(g->Col(), s.col) << s.key;
        EXPECT_EQ(g->Row(), s.row) << s.key;
        EXPECT_FALSE(g->CellRect(g->Col(), g->Row()).IsEmpty()) << "scrolled into view";
    }
    // Three wheel steps move the current row by three, from 1 to 4.
    g->UserWheel(3);
    EXPECT_EQ(g->Row(), 4);
}

TEST(GridKeysTest, DraggingAHeaderBorderSizesTheColumnOnlyWithColSizing) {
    TScriptedScope scope;
    TStringGrid g(nullptr);
    g.SetBounds(0, 0, 400, 200);
    // The right edge of the header cell is where the drag must start. It stays valid for the
    // second drag because the first one changes nothing.
    const int right = g.CellRect(1, 0).Right;
    g.UserMouseDown(mbLeft, ssLeft, right, 5);
    g.UserMouseMove(ssLeft, right + 20, 5);
    g.UserMouseUp(mbLeft, 0, right + 20, 5);
    EXPECT_EQ(g.ColWidths(1), 64);
    g.SetOptions(g.Options() | goColSizing);
    g.UserMouseDown(mbLeft, ssLeft, right, 5);
    g.UserMouseMove(ssLeft, right + 20, 5);
    g.UserMouseUp(mbLeft, 0, right + 20, 5);
    // The column grows by the distance dragged: 64 + 20.
    EXPECT_EQ(g.ColWidths(1), 84);
}

}  // namespace
