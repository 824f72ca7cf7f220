/*
 * Checks when the help window loads a page. Callers put the wanted address into the global
 * BrowserAddress, and showing the window navigates there only if it was hidden; an open window
 * keeps its page until Refresh. The about and maker buttons set the address themselves and
 * navigate at once. The scripted browser's navigation count and current location show what
 * happened after each action.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "dialogs/xexplorer.h"
#include "export/maker.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/paths.h"

namespace fs = std::filesystem;

namespace {

class HelpWindowTest : public testing::Test {
protected:
    // The address is shared by the whole process, so it is emptied before and after each test.
    void SetUp() override { BrowserAddress.clear(); }
    void TearDown() override { BrowserAddress.clear(); }
    int Navigations() const { return form->WebBrowser1->NavigateCount(); }
    std::string Shown() const { return form->WebBrowser1->LocationURL(); }

    // Must stay above the form: members are built in this order and destroyed in reverse, so the
    // scripted platform exists for the form's whole life.
    TScriptedScope scope;
    std::unique_ptr<TXExplorer> form = std::make_unique<TXExplorer>(nullptr);
};

TEST_F(HelpWindowTest, NothingIsLoadedBeforeTheFirstShow) {
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(Navigations(), 0);
    EXPECT_EQ(form->Caption(), "Gorvin Browser");
    EXPECT_EQ(form->Width(), 802);
    EXPECT_EQ(form->Height(), 646);
    EXPECT_EQ(form->Panel2->Height(), 33);
    EXPECT_EQ(form->Panel2->Align(), alTop);
    // From left to right the buttons stand in the order 2, 3, 1, each 88 further on.
    EXPECT_EQ(form->Button2->BoundsRect().Left, 8);
    EXPECT_EQ(form->Button3->BoundsRect().Left, 96);
    EXPECT_EQ(form->Button1->BoundsRect().Left, 184);
    EXPECT_EQ(form->Button1->Caption(), "Refresh");
    EXPECT_EQ(form->WebBrowser1->Align(), alClient);
}

// Each step: the address a caller sets (or none), what it does, and what the browser then shows.
enum class Act { Show, Refresh, About, Maker, CloseBox };
// The navigation count is the total since the form was made, not the number added by this step.
struct Step {
    const char* address;  // nullptr: leave BrowserAddress as it is
    Act act;
    int navigations;
    const char* shown;  // nullptr: the maker's address
};

struct RuleCase {
    std::string name;
    std::vector<Step> steps;
};
// Shows a case by its name in the test output.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class NavigationRule : public HelpWindowTest, public testing::WithParamInterface<RuleCase> {};

TEST_P(NavigationRule, NavigatesOnlyWhenTheRuleSays) {
    int n = 0;
    for (const Step& step : GetParam().steps) {
        ++n;
        // Set before the action, because the action reads the address.
        if (step.address) BrowserAddress = step.address;
        switch (step.act) {
        case Act::Show: form->Show(); break;
        case Act::Refresh: form->Button1->UserClick(); break;
        case Act::About: form->Button2->UserClick(); break;
        case Act::Maker: form->Button3->UserClick(); break;
        case Act::CloseBox: form->UserClose(); break;
        }
        EXPECT_EQ(Navigations(), step.navigations) << "step " << n;
        EXPECT_EQ(Shown(), step.shown ? std::string(step.shown) : std::string(MakerWebAddress)) << "step " << n;
    }
    EXPECT_TRUE(scope.Ui.Messages.empty());
}

// In the refresh case /b.html is replaced before anything loads it, and the second refresh
// navigates again although the address is the same. In the last case the refresh stays on the
// maker's page, which shows that the maker button also stored its address.
INSTANTIATE_TEST_SUITE_P(Cases, NavigationRule, testing::Values(
    RuleCase{"ShownWhileHiddenNavigates", {{"/p/help/help.htm", Act::Show, 1, "/p/help/help.htm"}}},
    RuleCase{"ShownWhileVisibleKeepsThePageUntilRefresh",
             {{"/out/index.html", Act::Show, 1, "/out/index.html"},
              {"/p/help/help.htm", Act::Show, 1, "/out/index.html"},
              {nullptr, Act::Refresh, 2, "/p/help/help.htm"}}},
    RuleCase{"RefreshGoesToTheAddressSetLast",
             {{"/a.html", Act::Show, 1, "/a.html"},
              {"/b.html", Act::Show, 1, "/a.html"},
              {"/c.html", Act::Show, 1, "/a.html"},
              {nullptr, Act::Refresh, 2, "/c.html"},
              {nullptr, Act::Refresh, 3, "/c.html"}}},
    RuleCase{"ClosedThenShownNavigatesAgain",
             {{"/a.html", Act::Show, 1, "/a.html"},
              {nullptr, Act::CloseBox, 1, "/a.html"},
              {"https://www.example.invalid/", Act::Show, 2, "https://www.example.invalid/"}}},
    RuleCase{"MakerButtonNavigatesAtOnce",
             {{"/a.html", Act::Show, 1, "/a.html"}, {nullptr, Act::Maker, 2, nullptr}, {nullptr, Act::Refresh, 3, nullptr}}}),
    [](const auto& info) { return info.param.name; });

TEST_F(HelpWindowTest, CloseBoxOnlyHidesAndKeepsTheAddress) {
    BrowserAddress = "/a.html";
    form->Show();
    form->UserClose();
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(BrowserAddress, "/a.html");
    EXPECT_EQ(Shown(), "/a.html");
}

TEST_F(HelpWindowTest, AboutButtonLooksUnderTheCurrentFolder) {
    const std::string start = GetCurrentDir();
    // Resolved first, because the current folder is reported without symbolic links and is
    // compared as text below.
    const fs::path folder = fs::canonical(fs::temp_directory_path());
    ASSERT_TRUE(SetCurrentDir(folder.string()));
    BrowserAddress = "/a.html";
    form->Show();
    form->Button2->UserClick();
    EXPECT_EQ(BrowserAddress, folder.string() + "/help/help.htm");
    EXPECT_EQ(Shown(), BrowserAddress);
    // One navigation for the show and one for the button, which does not wait for a refresh
    // although the window is open.
    EXPECT_EQ(Navigations(), 2);
    ASSERT_TRUE(SetCurrentDir("/"));
    form->Button2->UserClick();
    // The root already ends with a slash, so none is added: the result is not "//help/help.htm".
    EXPECT_EQ(BrowserAddress, "/help/help.htm");
    // The current folder belongs to the whole process, so it is put back for the tests that
    // follow.
    SetCurrentDir(start);
}

}  // namespace
