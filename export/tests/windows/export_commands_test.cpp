// The main window's two export commands, chosen from the menu with the scripted platform.
#include "export/html_export.h"

#include "app/main_form.h"
#include "app/tests/main_window_fixture.h"
#include "dialogs/xexplorer.h"
#include "export/design_reader.h"
#include "export/progress_form.h"
#include "export/tests/test_support.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/tests/planted.h"
#include "platform/runtime/text.h"
#include "tools/picture.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

namespace {

// Prices are typed as text, as in the workbook. The margin group is one-based into
// Settings.Coefficients: group 1 takes Coefficients[0] "*2", so "10" comes out as 20,00; group 2
// takes Coefficients[1] "+1,5", so "3" comes out as 4,50. Sheet numbers are one-based as well.
TPriceItem Row(int sheet, const std::string& product, const std::string& price = "10",
               const std::string& margin = "1", const std::string& promotion = "1") {
    return InGroups(Item(sheet, product, "T" + product, price), margin, promotion);
}

// A program folder with a workbook and its settings, the main window shown, and the export's
// windows and the help window created.
class ExportCommandTest : public TempDirTest {
protected:
    // The state reset here is process wide, so without it one test would see the workbook, the
    // browser address or the loaded design of the test before. Stored is only prepared here;
    // nothing is read from it until Start writes it to disk, which lets a test change single
    // fields first.
    void SetUp() override {
        TempDirTest::SetUp();
        OldCwd = fs::current_path();
        Folder = Dir.string() + "/";
        ProgramFolderOverride = Folder;
        ResetWorkbookGlobals();
        ExportState = TExportState{};
        BrowserAddress.clear();
        LoadedDesign = TDesignRecord{};
        // Cleared by hand so that a test can tell a name copied from the settings from one left
        // over by an earlier test.
        for (ShortString& name : ExportPromotionNames) name = "";

        Stored = DefaultSettings();
        Stored.Coefficients[0] = "*2";
        Stored.Coefficients[1] = "+1,5";
        Stored.PromotionNames[1] = "Novinky";
        Stored.PromotionNames[3] = "Výprodej"_cp;
        Stored.ExportCurrency = "Kč"_cp;
        Stored.ExportDesignPath = MakeDesign("design.dp2");
        Stored.ExportOutputPath = Folder + "web/index.htm";
        Stored.ExportFirstPage = 1;
        fs::create_directory(Dir / "web");
    }
    // The windows were created without an owner, so they are deleted here, and the globals are set
    // back to null so that no later test meets a freed window. The base class is torn down last
    // because SetUp started it first.
    void TearDown() override {
        DeleteMainWindow();
        delete HTMLExport;
        delete ProgressForm;
        delete XExplorer;
        HTMLExport = nullptr;
        ProgressForm = nullptr;
        XExplorer = nullptr;
        ProgramFolderOverride.clear();
        fs::current_path(OldCwd);
        TempDirTest::TearDown();
    }

    // Writes a package whose templates are short enough to read the expected pages off them:
    // "[$N]" becomes "[Monitory]", "($1 $4)" becomes the product and its price, and "<$N>" becomes
    // a menu entry. The three maximum lengths 12, -1 and 7 differ, so a mix-up between columns
    // shows in the settings and in the grid header.
    std::string MakeDesign(const std::string& file, const std::vector<std::pair<std::string, Bytes>>& extra = {},
                           const std::function<void(TDesignRecord&)>& shape = {}) {
        auto record = std::make_unique<TDesignRecord>();
        record->Name = "Zkouška"_cp;
        for (uint8_t& s : record->ColumnSwitchable) s = 1;
        for (int k = 0; k < 6; ++k) record->Colors[k] = "c" + std::to_string(k);
        record->MaxProductLen = 12;
        record->MaxTypeLen = -1;
        record->MaxPriceLen = 7;
        record->EntryPage[0] = "<entry $H>";
        record->PageBegin = "[$N]";
        record->ItemBlock[0] = "($1 $4)";
        record->MenuEntry = "<$N>";
        // The shape callback has to run before the writer gets the record, otherwise its changes
        // would be missing from the package.
        if (shape) shape(*record);
        TDesignPackageWriter writer(At(file), *record);
        writer.Attach("preview.jpg", EncodeJpeg(DrawPreview()));
        writer.Attach("logo.gif", Pattern(100));
        // Extra attachments follow the two fixed ones; a design without any extra still carries
        // preview.jpg and logo.gif.
        for (const auto& [name, data] : extra) writer.Attach(name, data);
        writer.Close();
        return At(file);
    }

    // The files must exist before CreateMainWindow, because the window loads the workbook and
    // settings from them. A change to Stored after this call no longer reaches the program; from
    // then on a test has to change Settings. The items must be given in the order their row
    // indices are expected in RowList.
    void Start(std::vector<std::string> sheets, std::vector<TPriceItem> items) {
        WriteWorkbookFile(Folder + "list.kvf", "head", sheets, items);
        Stored.WorkbookPath = Folder + "list.kvf";
        StoreSettings(Stored, Folder + "gvkvs.kvs");
        CreateMainWindow();
        HTMLExport = new THTMLExport(nullptr);
        XExplorer = new TXExplorer(nullptr);
        ProgressForm = new TProgressForm(nullptr);
        Form1->Show();
        // Shows that the workbook was really loaded. A failed ASSERT in a helper leaves the helper
        // alone, so the calling test would still run on.
        ASSERT_EQ(PriceItems.size(), items.size());
    }

    // "Jako stránku ..." with the user's actions in the dialog.
    void WebExport(std::function<void(THTMLExport&)> user) {
        // The action is queued before the menu item is chosen, since UserChoose returns only after
        // the modal dialog has ended. The cast relies on the export dialog being the next modal
        // form to open.
        Ui.Ui.QueueModal([user](TForm& f) { user(static_cast<THTMLExport&>(f)); });
        Form1->HTML1->UserChoose();
    }
    static void PressExport(THTMLExport& d) { d.Button1->UserClick(); }

    // Row 0 of the grid is its header, where the columns carry the maximum lengths in brackets.
    std::string Header(int col) const { return Form1->StringGrid1->Cells(col, 0); }
    // RowList maps the grid's rows for the shown sheet.
    void ExpectGridMapping(const std::vector<std::int32_t>& rows) const {
        // Entry 0 of RowList stands for no checked row, so the list is one longer than the rows
        // and the comparison starts at entry 1. The grid in turn has one line more than RowList:
        // for one row, 2 entries and 3 lines. The size is asserted first because begin() + 1 needs
        // a list that isn't empty.
        ASSERT_EQ(RowList.size(), rows.size() + 1);
        EXPECT_EQ(std::vector<std::int32_t>(RowList.begin() + 1, RowList.end()), rows);
        EXPECT_EQ(static_cast<int>(RowList.size()), Form1->StringGrid1->RowCount() - 1);
    }
    // Collects exceptions only. The message boxes of the dialog's own checks have the kind Error
    // and don't appear here, so an empty result doesn't mean that the export went through.
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& m : Ui.Ui.MessagesOf(TMessageKind::Exception)) out.push_back(m.Text);
        return out;
    }

    // As a member it is constructed before SetUp and destroyed after TearDown, so the scripted
    // platform is there while the windows are created and deleted.
    TScriptedScope Ui;
    // What the settings file will hold. Tests also compare against it afterwards to show that a
    // field was not written back.
    TSettings Stored;
    std::string Folder;
    fs::path OldCwd;
};

// The expectations sit inside the dialog's action, as the controls are to be read while the dialog
// is open. The switches are given mixed values so that a swapped pair of check boxes would show.
TEST_F(ExportCommandTest, ExportFillsTheDialogFromTheSettings) {
    Stored.ExportTitle = "Titul";
    Stored.ExportColumns[1] = 0;
    Stored.ExportLegend = 0;
    Stored.ExportFirstPage = 1;
    Stored.ExportInsertText = 0;
    Stored.ExportPromotion = 3;
    // One piece of the stored text filled to the 255 characters a ShortString can hold, with the
    // rest in the next piece. The memo must show both joined without a break, 256 characters.
    Stored.ExportText[0] = std::string(255, 'a');
    Stored.ExportText[1] = "b";
    Start({"A"}, {});
    THTMLExport* seen = nullptr;
    WebExport([&](THTMLExport& d) {
        seen = &d;
        EXPECT_EQ(d.EOutput->Text(), Folder + "web/index.htm");
        EXPECT_EQ(d.EDesign->Text(), Stored.ExportDesignPath.str());
        EXPECT_EQ(d.ETitle->Text(), "Titul");
        EXPECT_EQ(d.EMena->Text(), "Kč"_cp);
        EXPECT_TRUE(d.Check1->Checked());
        EXPECT_FALSE(d.Check2->Checked());
        EXPECT_FALSE(d.CheckBox1->Checked());
        EXPECT_TRUE(d.CheckBox2->Checked());
        EXPECT_FALSE(d.CheckBox3->Checked());
        EXPECT_TRUE(d.CheckBox4->Checked());
        EXPECT_TRUE(d.ComboBox1->Enabled());
        // The setting counts promotion groups from 1 and the list from 0, so group 3 is item 2.
        EXPECT_EQ(d.ComboBox1->ItemIndex(), 2);
        EXPECT_EQ(d.Memo1->Text(), std::string(255, 'a') + "b");
        EXPECT_EQ(d.Label6->Caption(), "Zkouška"_cp);
        EXPECT_EQ(d.EDate->Text(), TodayStr());
        d.Button4->UserClick();
    });
    // The command must show the existing global dialog and not create one of its own. As seen
    // starts as null, this also fails if the dialog never opened and the expectations above never
    // ran.
    EXPECT_EQ(seen, HTMLExport);
    // The names are taken over index for index, so name 3 of the settings is name 3 here and an
    // unset one stays empty.
    EXPECT_EQ(ExportPromotionNames[3].str(), "Výprodej"_cp);
    EXPECT_TRUE(ExportPromotionNames[0].str().empty());
}

TEST_F(ExportCommandTest, ExportWritesTheCatalogueAndShowsItInTheHelpWindow) {
    Start({"Monitory", "Disky"}, {Row(1, "m1"), Row(2, "d1", "3", "2"), Row(1, "m2")});
    // Tab 1 is the second sheet, "Disky". With it shown the grid must map to row index 1 alone, as
    // d1 stands between m1 and m2 in the workbook.
    Form1->TabControl1->UserSelectTab(1);
    int gaugeSeen = -1;
    bool progressShown = false;
    WebExport([&](THTMLExport& d) {
        RowList.push_back(77);  // refreshed again once the pages are written
        d.ETitle->SetText("Nabídka"_cp);
        d.EMena->SetText("EUR");
        PressExport(d);
    });
    // The gauge keeps its last value after the window is hidden, so it can still be read once the
    // command has returned.
    gaugeSeen = ProgressForm->Gauge1->Progress();
    progressShown = ProgressForm->Visible();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    const fs::path web = Dir / "web";
    // The title is the one typed into the dialog, unlike the currency, which the pages below take
    // from the settings.
    EXPECT_EQ(ReadText(web / "index.htm"), "<entry " + "Nabídka"_cp + ">");
    // The pages show the currency of the settings as it was when the dialog opened.
    EXPECT_EQ(ReadText(web / "main1.html"),
              "<HTML><HEAD></HEAD><BODY>[Monitory](m1 <font color=\"c1\">20,00 " + "Kč"_cp +
                  "</font>)(m2 <font color=\"c1\">20,00 " + "Kč"_cp + "</font>)</BODY></HTML>");
    // d1 is in margin group 2, so its price is 3 + 1,5 = 4,50, where the rows above get 10 * 2 =
    // 20,00. Both pages show the colour c1, the entry with index 1, for rows of promotion group 1.
    EXPECT_EQ(ReadText(web / "main2.html"),
              "<HTML><HEAD></HEAD><BODY>[Disky](d1 <font color=\"c1\">4,50 " + "Kč"_cp + "</font>)</BODY></HTML>");
    // The menu starts with an "Úvod" entry of its own and then has one entry for each sheet, in
    // workbook order.
    EXPECT_EQ(ReadText(web / "menu.html"), "<HTML><HEAD></HEAD><BODY><" + "Úvod"_cp + "><Monitory><Disky></BODY></HTML>");
    EXPECT_TRUE(fs::exists(web / "main0.html"));
    EXPECT_EQ(ReadAll(web / "logo.gif"), Pattern(100));

    EXPECT_EQ(BrowserAddress, Folder + "web/index.htm");
    EXPECT_TRUE(XExplorer->Visible());
    EXPECT_EQ(XExplorer->WebBrowser1->LocationURL(), Folder + "web/index.htm");
    EXPECT_FALSE(progressShown);
    EXPECT_EQ(gaugeSeen, 50);  // three rows: the picture copy does not move the gauge
    // The planted 77 must be gone, which shows that RowList was built again after the export.
    ExpectGridMapping({1});

    // The export writes the dialog back to the settings, so the typed "EUR" is stored although the
    // pages just written still show the earlier currency.
    EXPECT_EQ(Settings.ExportOutputPath.str(), Folder + "web/index.htm");
    EXPECT_EQ(Settings.ExportTitle.str(), "Nabídka"_cp);
    EXPECT_EQ(Settings.ExportCurrency.str(), "EUR");
    EXPECT_EQ(Settings.ExportFirstPage, 1);
    // The maximum lengths don't come from a control but from the design package, and the grid
    // header then shows them.
    EXPECT_EQ(Settings.ExportMaxLengths[0], 12);
    EXPECT_EQ(Settings.ExportMaxLengths[1], -1);
    EXPECT_EQ(Settings.ExportMaxLengths[2], 7);
    EXPECT_EQ(Header(1), "Oznaceni (12)");
    EXPECT_EQ(Header(2), "Nazev (-1)");
    EXPECT_EQ(Header(4), "Cena (7)");
}

// A platform that notes what the progress window shows at every paint pass.
struct TPaintRecorder : TScriptedPlatform {
    std::vector<std::pair<bool, int>> Passes;
    // Reads the global progress window, so it must exist before this platform is put in place. The
    // test below creates it in Start and only then switches platforms.
    void ProcessPaintMessages() override {
        Passes.emplace_back(ProgressForm->Visible(), ProgressForm->Gauge1->Progress());
    }
};

TEST_F(ExportCommandTest, TheProgressWindowIsDrawnAtEveryNewGaugeValue) {
    std::vector<TPriceItem> rows;
    // Sixty rows, more than the fifty steps between 50 and 100, so that the gauge also has to be
    // held at its end.
    for (int i = 0; i < 60; ++i) rows.push_back(Row(1, "r" + std::to_string(i)));
    Start({"A"}, rows);
    TPaintRecorder recorder;
    // Put in place after Start, so paint passes from creating the windows don't enter the list.
    // The action is then queued on the recorder itself, because WebExport would queue it on the
    // platform that is no longer active.
    Application->SetPlatform(&recorder);
    recorder.QueueModal([](TForm& f) { static_cast<THTMLExport&>(f).Button1->UserClick(); });
    Form1->HTML1->UserChoose();
    // The scripted platform goes back before the recorder leaves its scope; otherwise Application
    // would hold a pointer to a destroyed object when TearDown deletes the windows.
    Application->SetPlatform(&Ui.Ui);
    EXPECT_TRUE(recorder.MessagesOf(TMessageKind::Exception).empty());
    std::vector<std::pair<bool, int>> expected = {{true, 0}, {true, 5}, {true, 15}, {true, 20}, {true, 25}, {true, 50}};
    for (int v = 51; v <= 100; ++v) expected.emplace_back(true, v);  // one step a row, held at 100
    // The whole list is compared, so a skipped value, a value painted twice or a pass with the
    // window still hidden fails the test.
    EXPECT_EQ(recorder.Passes, expected);
    EXPECT_FALSE(ProgressForm->Visible());
}

TEST_F(ExportCommandTest, AHelpWindowAlreadyOpenKeepsItsPage) {
    Start({"A"}, {});
    // Set before Show, so the help window opens on this address. The export then changes
    // BrowserAddress, but an already visible window doesn't navigate to it.
    BrowserAddress = "http://elsewhere/";
    XExplorer->Show();
    WebExport(PressExport);
    EXPECT_EQ(BrowserAddress, Folder + "web/index.htm");
    EXPECT_EQ(XExplorer->WebBrowser1->LocationURL(), "http://elsewhere/");
}

// Cancelling still stores the controls, apart from the entry path. The values chosen differ from
// the stored ones so that each write-back can be seen.
TEST_F(ExportCommandTest, CancelWritesAllButTheEntryPathBackAndNoFile) {
    Start({"A"}, {Row(1, "x")});
    WebExport([](THTMLExport& d) {
        d.EOutput->SetText("/elsewhere/index.htm");
        d.ETitle->SetText("Jiný"_cp);
        d.Check3->SetChecked(false);
        d.CheckBox4->SetChecked(true);
        d.ComboBox1->SetItemIndex(4);
        d.Memo1->SetText("text\r\nradek"_cp);
        RowList.push_back(77);  // a cancelled dialog refreshes the grid no second time
        d.Button4->UserClick();
    });
    // The marker is still the last entry, so the grid was not refreshed after the dialog closed.
    EXPECT_EQ(RowList.back(), 77);
    EXPECT_TRUE(Ui.Ui.Messages.empty());
    EXPECT_EQ(Listing(Dir / "web"), std::vector<std::string>{});
    EXPECT_FALSE(XExplorer->Visible());
    EXPECT_EQ(Settings.ExportOutputPath.str(), Folder + "web/index.htm");
    EXPECT_EQ(Settings.ExportTitle.str(), "Jiný"_cp);
    EXPECT_EQ(Settings.ExportColumns[2], 0);
    // List item 4 is stored as promotion group 5.
    EXPECT_EQ(Settings.ExportPromotion, 5);
    EXPECT_EQ(Settings.ExportText[0].str(), "text\r\nradek"_cp);
    // The design was read when the dialog opened, so its lengths are taken over even though
    // nothing was exported.
    EXPECT_EQ(Settings.ExportMaxLengths[0], 12);
    EXPECT_EQ(Header(1), "Oznaceni (12)");
    EXPECT_EQ(Header(4), "Cena (7)");
}

TEST_F(ExportCommandTest, FailedCheckEndsAsCancelledAndOnlyWritesBack) {
    Start({"A"}, {});
    WebExport([](THTMLExport& d) {
        d.EDesign->SetText("/no/such.dp2");
        d.ETitle->SetText("Po kontrole");
        PressExport(d);
    });
    // The check reports by message box, not by exception, hence the kind Error. The refused design
    // path is written back all the same, as the dialog counts as cancelled.
    EXPECT_EQ(Ui.Ui.MessagesOf(TMessageKind::Error).size(), 1u);
    EXPECT_FALSE(fs::exists(Dir / "web" / "main1.html"));
    EXPECT_EQ(Settings.ExportDesignPath.str(), "/no/such.dp2");
    EXPECT_EQ(Settings.ExportTitle.str(), "Po kontrole");
    EXPECT_FALSE(ProgressForm->Visible());
}

TEST_F(ExportCommandTest, AnErrorStopsTheExportAndRefreshesTheGrid) {
    // The price "cena" can't be read as a number. It stands on the second sheet, so the first page
    // is finished before the error and the second is already created.
    Start({"A", "B"}, {Row(1, "ok"), Row(2, "bad", "cena")});
    WebExport([](THTMLExport& d) {
        d.ETitle->SetText("Nový titul"_cp);
        d.EOutput->SetText(d.EOutput->Text());
        PressExport(d);
    });
    EXPECT_EQ(Errors(), std::vector<std::string>{"'cena' is not a valid floating point value"});
    const fs::path web = Dir / "web";
    EXPECT_TRUE(fs::exists(web / "main1.html"));
    // The page file exists but stays empty: the page's text had not reached the disk when its row
    // failed. The menu comes after the pages, so it was never started.
    EXPECT_EQ(fs::file_size(web / "main2.html"), 0u);
    EXPECT_FALSE(fs::exists(web / "menu.html"));
    // The progress window stays on top at its last value; nothing else is written back.
    EXPECT_TRUE(ProgressForm->Visible());
    // 15 is the value the gauge holds while the pages are written; 20 would follow only after the
    // last of them.
    EXPECT_EQ(ProgressForm->Gauge1->Progress(), 15);
    EXPECT_EQ(ProgressForm->FormStyle, fsStayOnTop);
    EXPECT_EQ(Settings.ExportOutputPath.str(), Folder + "web/index.htm");
    EXPECT_EQ(Settings.ExportTitle.str(), Stored.ExportTitle.str());
    // The lengths of the design are not taken over after an error, so the header still shows 0
    // where a finished export gives 12.
    EXPECT_EQ(Header(1), "Oznaceni (0)");
    EXPECT_FALSE(XExplorer->Visible());
    ExpectGridMapping({0});
    // Its "OK" hides it.
    ProgressForm->Button1->UserClick();
    EXPECT_FALSE(ProgressForm->Visible());
}

// Templates that copy the collected block into itself stop the export at the bound of the collected
// block; item blocks that repeat long values on every line, or a menu that repeats a large $G, stop
// it at the bound of a page on disk. Either way memory stays small and the page is left empty.
TEST_F(ExportCommandTest, ATextPastTheBoundStopsTheExport) {
    // 127 two-character codes make 254 characters, so the line still fits a ShortString of 255.
    const auto repeated = [](const char* code) {
        std::string line;
        for (int k = 0; k < 127; ++k) line += code;
        return line;
    };
    // The leading "x" matters: copies of an empty block would stay empty. With it the block grows
    // about 127 times with each row, so well before the tenth row it would pass 16 MB.
    const std::string copies = "x" + repeated("$G");
    TPriceItem described = Row(1, "d");
    for (ShortString& piece : described.Description) piece = std::string(255, 'p');
    TPriceItem separator = InGroups(Item(1, "s", "<oddeleni>", "0"), "0", "0");
    for (ShortString& piece : separator.Description) piece = std::string(255, 'q');
    // The bounds are globals shared by the whole program, so the old values are kept and put back
    // at the end of the test.
    const std::size_t collectedBound = MaxCollectedBlock;
    const std::uint64_t pageBound = MaxPageBytes;
    MaxCollectedBlock = std::size_t{16} << 20;
    MaxPageBytes = std::uint64_t{16} << 20;
    const struct {
        const char* what;
        std::function<void(TDesignRecord&)> shape;
        TPriceItem row;
        // The file that was being written when the bound was reached. The flag after it selects
        // which of the two errors is expected.
        const char* stoppedAt;
        bool collected;
    } cases[] = {
        {"promoted rows", [&](TDesignRecord& d) { d.PromotionItem[0] = copies; }, Row(1, "a"), "main0.html", true},
        {"menu sub-entries", [&](TDesignRecord& d) { d.MenuSubEntry = copies; }, separator, "menu.html", true},
        {"item blocks", [&](TDesignRecord& d) { for (ShortString& line : d.ItemBlock) line = repeated("$3"); },
         described, "main1.html", false},
        {"menu group end", [&](TDesignRecord& d) {
             // Here the collected block itself stays below its bound. The group end then writes it
             // 127 times into one page, which is what passes the page bound.
             d.MenuSubEntry = repeated("$3");
             d.MenuGroupEnd = repeated("$G");
         }, separator, "menu.html", false},
    };
    // Promotion has to be on, with the group the rows are in, or the first case would have no
    // promoted rows to collect for main0.html.
    Stored.ExportPromotion = 1;
    Start({"A"}, {});
    for (const auto& c : cases) {
        MakeDesign("grow.dp2", {}, c.shape);
        // The main window is already running, so the design is changed in Settings and not in
        // Stored. The rows are likewise put straight into PriceItems.
        Settings.ExportDesignPath = At("grow.dp2");
        PriceItems.assign(10, c.row);
        // Each case needs an empty folder and a hidden progress window, because the case before
        // leaves its files behind and the window visible; the checks below would then pass without
        // this export doing anything.
        fs::remove_all(Dir / "web");
        fs::create_directory(Dir / "web");
        Ui.Ui.Clear();
        ProgressForm->Hide();
        WebExport([](THTMLExport& d) {
            d.ETitle->SetText("Nový titul"_cp);
            PressExport(d);
        });
        const std::string message = c.collected ? ECollectedBlockTooLong().Message : EPageTooLong().Message;
        EXPECT_EQ(Errors(), std::vector<std::string>{message}) << c.what;
        // Capacity is compared because a string that was merely cleared has size 0 but may still
        // hold its megabytes.
        EXPECT_LT(ExportState.CollectedBlock.capacity(), 1024u) << c.what;  // released, not kept
        EXPECT_LT(ExportState.PageBuffer.capacity(), 1024u) << c.what;
        EXPECT_EQ(fs::file_size(Dir / "web" / c.stoppedAt), 0u) << c.what;
        EXPECT_TRUE(ProgressForm->Visible()) << c.what;
        EXPECT_FALSE(XExplorer->Visible()) << c.what;
        EXPECT_EQ(Settings.ExportTitle.str(), Stored.ExportTitle.str()) << c.what;
    }
    // Compared while the lowered bound of 16 << 20 bytes, the 16 MB of the text, is still in
    // force.
    EXPECT_EQ(ECollectedBlockTooLong().Message,
              "Shromážděný blok stránky by přesáhl 16 MB. Balíček s designem je zřejmě poškozený !"_cp);
    MaxCollectedBlock = collectedBound;
    MaxPageBytes = pageBound;
}

TEST_F(ExportCommandTest, ABadCoefficientEndsTheExportBeforeTheDialog) {
    // The row is in margin group 1 and doesn't use this coefficient, yet the export must fail: the
    // coefficients are read before anything else. The operator is cut off first, so the message
    // names "x" and not "*x".
    Stored.Coefficients[4] = "*x";
    Start({"A"}, {Row(1, "x")});
    // Chosen directly, without a queued action, since no dialog is expected to open.
    Form1->HTML1->UserChoose();
    EXPECT_EQ(Errors(), std::vector<std::string>{"'x' is not a valid floating point value"});
    EXPECT_TRUE(Ui.Ui.ModalForms.empty());
    EXPECT_EQ(Settings.ExportMaxLengths[0], 0);
}

// The text export.

TEST_F(ExportCommandTest, TextExportWritesEveryRowOfEverySheet) {
    // The rows are deliberately out of sheet order. The file must go sheet by sheet, a1 and a2
    // before b1, and leave out the row on sheet 0, which belongs to no sheet.
    Start({"A", "B"}, {Row(2, "b1", "10", "1"), Row(1, "a1", "3", "2"), Row(0, "loose"), Row(1, "a2", "1", "0")});
    // An older and longer file at the same name: if it were not cut off, the rest of its 5000
    // bytes would follow the new text.
    WriteAll(Dir / "out.txt", Pattern(5000));
    RowList = {0, 9, 9, 9, 9};
    // Given without an extension; the export must end up at out.txt.
    Ui.Ui.QueueFile(At("out"));
    Form1->Componentlist1->UserChoose();
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    ASSERT_EQ(Ui.Ui.FileDialogs.size(), 1u);
    EXPECT_FALSE(Ui.Ui.FileDialogs[0].Request.Save);
    EXPECT_EQ(Ui.Ui.FileDialogs[0].Request.Filter, "Textový soubor (*.txt)|*.txt"_cp);
    const std::string tail = "\r\n\r\n**********\r\n\r\n\r\n";
    // a2 is in margin group 0 and gets no price line at all, so its separator follows one line
    // break earlier; tail.substr(2) drops that "\r\n".
    EXPECT_EQ(ReadText(Dir / "out.txt"), "a1\r\nTa1\r\n\r\n4,50" + tail + "a2\r\nTa2\r\n\r\n" + tail.substr(2) +
                                             "b1\r\nTb1\r\n\r\n20,00" + tail);
    // Sheet A is shown, and its rows have the indices 1 and 3 in the workbook.
    ExpectGridMapping({1, 3});
    // The page number is left one past the last sheet, 3 after two sheets.
    EXPECT_EQ(ExportState.PageNumber, 3);
}

TEST_F(ExportCommandTest, TextExportCancelledTouchesNoFileAndRefreshesTheGrid) {
    Start({"A"}, {Row(1, "a")});
    // A stale mapping, so that the refresh can be seen even though the picker was cancelled.
    RowList = {0, 5, 6};
    Ui.Ui.QueueFileCancel();
    Form1->Componentlist1->UserChoose();
    for (const std::string& name : Listing(Dir)) EXPECT_EQ(name.find(".txt"), std::string::npos) << name;
    ExpectGridMapping({0});
}

TEST_F(ExportCommandTest, TextExportWithABadCoefficientWritesNothing) {
    // The "/" is taken as the operator and "1,2,3" as the number, which fails on its second comma.
    Stored.Coefficients[9] = "/1,2,3";
    Start({"A"}, {Row(1, "a")});
    WriteAll(Dir / "out.txt", Pattern(10));
    Ui.Ui.QueueFile(At("out.txt"));
    Form1->Componentlist1->UserChoose();
    EXPECT_EQ(Errors(), std::vector<std::string>{"'1,2,3' is not a valid floating point value"});
    // The queued file was never asked for: the coefficients are checked before the picker opens,
    // so the existing file keeps its ten bytes.
    EXPECT_TRUE(Ui.Ui.FileDialogs.empty());
    EXPECT_EQ(ReadAll(Dir / "out.txt"), Pattern(10));
}

TEST_F(ExportCommandTest, TextExportFileThatCannotBeCreatedLeavesTheGridAlone) {
    Start({"A"}, {Row(1, "a")});
    fs::create_directory(Dir / "out.txt");
    RowList = {0, 7, 7};
    Ui.Ui.QueueFile(At("out.txt"));
    Form1->Componentlist1->UserChoose();
    EXPECT_EQ(Errors().size(), 1u);
    // The failure comes before any row is touched, and the mapping stays as it was. Once writing
    // has begun, an error does lead to a refresh, as the next test shows.
    EXPECT_EQ(RowList, (std::vector<std::int32_t>{0, 7, 7}));
}

TEST_F(ExportCommandTest, TextExportStoppedByAnErrorStillRefreshesTheGrid) {
    // An empty price is not read as zero but stops the export, after the first row has been
    // written.
    Start({"A"}, {Row(1, "a"), Row(1, "b", "")});
    RowList = {0, 7, 7};
    Ui.Ui.QueueFile(At("out.txt"));
    Form1->Componentlist1->UserChoose();
    EXPECT_EQ(Errors(), std::vector<std::string>{"'' is not a valid floating point value"});
    EXPECT_EQ(ReadText(Dir / "out.txt").substr(0, 3), "a\r\n");
    ExpectGridMapping({0, 1});
}

// What already lies in the output folder: the export replaces links and pipes at the names of its
// files (never writing where they lead) and stops with "File access denied" at a read-only file or
// a folder, which stay as they were.
class PlantedOutputTest : public ExportCommandTest {
protected:
    // The design and the picture must be in place before Start stores the settings and workbook.
    // The two pictures have different lengths, 30 and 40 bytes, so the copies in the output folder
    // can't be taken for each other.
    void SetUp() override {
        ExportCommandTest::SetUp();
        Stored.ExportDesignPath = MakeDesign("planted.dp2", {{"default.jpg", Pattern(30)}});
        fs::create_directory(Dir / "pics");
        WriteAll(Dir / "pics" / "photo.jpg", Pattern(40));
        TPriceItem pictured = Row(1, "p");
        pictured.Picture = Folder + "pics/photo.jpg";
        Start({"A"}, {pictured, Row(1, "q")});
    }
    // A fresh output folder with kind planted at name, then "Jako stránku ..." and "Export".
    void ExportOver(const std::string& name, Planted kind) {
        // Cleared before the folder is removed and again after the export, so that what was
        // planted for one case neither hinders the clean-up nor reaches the next case.
        ClearFileFaults();
        fs::remove_all(Dir / "web");
        fs::create_directory(Dir / "web");
        ASSERT_TRUE(Plant(Folder, Folder + "web/" + name, kind));
        Ui.Ui.Clear();
        WebExport(PressExport);
        ClearFileFaults();
    }
    // The files the export writes besides the entry page. That one is left out because the
    // dialog's check deals with it before the export starts; it has its own test below.
    static constexpr const char* Names[] = {"main0.html", "main1.html", "menu.html", "preview.jpg",
                                            "logo.gif",   "default.jpg", "photo.jpg"};
};

TEST_F(PlantedOutputTest, LinksAndPipesAtTheNamesOfTheFilesAreReplaced) {
    for (const char* name : Names)
        for (Planted kind : {Planted::DanglingLink, Planted::LinkToFile, Planted::LinkToFolder, Planted::Pipe}) {
            const std::string what = std::string(name) + ", " + PlantedName(kind);
            ExportOver(name, kind);
            EXPECT_EQ(Errors(), std::vector<std::string>{}) << what;
            // symlink_status looks at the name itself. Following the link instead would let a link
            // to a regular file pass as replaced.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Dir / "web" / name))) << what;
            // The content outside the output folder is still the same single file, so nothing was
            // written through a link to a file and nothing was created where a dangling link
            // leads.
            EXPECT_EQ(OutsideContent(Folder), std::vector<std::string>{"victim=victim"}) << what;
        }
    // ExportOver rebuilds the folder each time, so these are the files of the last export, where a
    // pipe was planted at photo.jpg.
    EXPECT_EQ(ReadAll(Dir / "web" / "photo.jpg"), Pattern(40));
    EXPECT_EQ(ReadAll(Dir / "web" / "default.jpg"), Pattern(30));
}

TEST_F(PlantedOutputTest, AReadOnlyFileOrAFolderStopsTheExportAndStays) {
    for (const char* name : Names)
        for (Planted kind : {Planted::ReadOnlyFile, Planted::Folder}) {
            const std::string what = std::string(name) + ", " + PlantedName(kind);
            ExportOver(name, kind);
            EXPECT_EQ(Errors(), std::vector<std::string>{"File access denied"}) << what;
            // "old" is the text the planted file was given, so it was neither emptied nor
            // replaced.
            if (kind == Planted::ReadOnlyFile) EXPECT_EQ(ReadText(Dir / "web" / name), "old") << what;
            else EXPECT_TRUE(fs::is_directory(Dir / "web" / name)) << what;
        }
}

// The check before "Export" creates nothing through a link at the entry page's name and refuses
// what the pages could not replace.
TEST_F(PlantedOutputTest, TheCheckRefusesALinkOrAReadOnlyFileAtTheEntryPage) {
    for (Planted kind : {Planted::DanglingLink, Planted::LinkToFile, Planted::ReadOnlyFile}) {
        ExportOver("index.htm", kind);
        // No exception is expected: the check refuses the path with a message box, the dialog ends
        // as cancelled and no page is begun.
        EXPECT_EQ(Errors(), std::vector<std::string>{}) << PlantedName(kind);
        ASSERT_EQ(Ui.Ui.MessagesOf(TMessageKind::Error).size(), 1u) << PlantedName(kind);
        EXPECT_EQ(Ui.Ui.MessagesOf(TMessageKind::Error)[0].Text, "Musíte vybrat soubor pro export !"_cp);
        EXPECT_EQ(OutsideContent(Folder), std::vector<std::string>{"victim=victim"}) << PlantedName(kind);
        EXPECT_FALSE(fs::exists(Dir / "web" / "main1.html")) << PlantedName(kind);
    }
}

TEST_F(PlantedOutputTest, TheTextExportReplacesALinkAndStopsAtAReadOnlyFile) {
    const struct {
        Planted kind;
        std::vector<std::string> errors;
    } cases[] = {
        {Planted::DanglingLink, {}},
        {Planted::LinkToFile, {}},
        {Planted::Pipe, {}},
        {Planted::ReadOnlyFile, {"File access denied"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A new name for each case, because here the folder is not rebuilt between the cases.
        const std::string name = "out" + std::to_string(n++) + ".txt";
        ASSERT_TRUE(Plant(Folder, At(name), c.kind));
        Ui.Ui.Clear();
        Ui.Ui.QueueFile(At(name));
        Form1->Componentlist1->UserChoose();
        ClearFileFaults();
        EXPECT_EQ(Errors(), c.errors) << PlantedName(c.kind);
        // The file starts with the product of the first row, "p", when the export went through,
        // and with the planted text when it was refused.
        EXPECT_EQ(ReadText(Dir / name).substr(0, 3), c.errors.empty() ? "p\r\n" : "old") << PlantedName(c.kind);
        EXPECT_EQ(OutsideContent(Folder), std::vector<std::string>{"victim=victim"}) << PlantedName(c.kind);
    }
}

}  // namespace
