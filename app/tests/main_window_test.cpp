// The main window's frame, start-up, the workbook commands and closing, through the controls' user
// input and the scripted dialogs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "app/initdlg.h"
#include "app/main_block.h"
#include "app/main_form.h"
#include "app/tests/main_window_fixture.h"
#include "platform/controls/scripted.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"
#include "workbook/settings_file.h"
#include "workbook/workbook_file.h"

namespace fs = std::filesystem;

namespace {

// The stream buffer iterators take every byte, white space included. A file that cannot be opened
// gives an empty vector, not an exception.
std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The type stays empty and the price "0", as Item sets them. Sheets count from 1 here, so sheet 1
// is the first tab; sheet 0 belongs to no tab.
TPriceItem Row(int sheet, const std::string& product, const std::string& margin = "1",
               const std::string& promotion = "1") {
    return InGroups(Item(sheet, product), margin, promotion);
}

// An empty program folder, the scripted platform and a fresh main window.
class MainWindow : public MainWindowTest {
protected:
    // The text is the prefix of the temporary folder's name; the process id and a counter added by
    // the fixture keep runs and tests apart.
    MainWindow() : MainWindowTest("kalvero-app") {}

    // A settings file naming the workbook file, which holds the given sheets and rows.
    void PrepareWorkbook(const std::string& name, std::vector<std::string> sheets, std::vector<TPriceItem> items,
                         TSettings settings = DefaultSettings()) {
        // Each prepared workbook gets the header text "head", so a test can tell whether the text
        // came from the file or was kept from an earlier workbook.
        WriteWorkbook(name, "head", sheets, items, settings);
    }

    std::vector<std::string> Tabs() const { return Form1->TabControl1->Tabs().Items(); }
    // Hides the base fixture's function of the same name and returns whole message records, where
    // the base returns only their texts.
    std::vector<TScriptedPlatform::Message> Errors() const { return Scope.Ui.MessagesOf(TMessageKind::Exception); }
};

// The window is created but never shown, so these are the constructor's own values, before any
// settings or workbook have been read.
TEST_F(MainWindow, LayoutAndMenus) {
    TForm1& f = *Form1;
    EXPECT_EQ(f.Width(), 958);
    EXPECT_EQ(f.Height(), 672);
    EXPECT_EQ(f.Position, poDesktopCenter);
    EXPECT_EQ(f.Menu(), f.MainMenu1);
    EXPECT_EQ(f.Panel2->Align(), alClient);
    EXPECT_EQ(f.Panel2->BevelOuter, bvLowered);
    EXPECT_EQ(f.Panel2->BevelInner, bvSpace);
    EXPECT_EQ(f.TabControl1->Parent(), f.Panel2);
    EXPECT_EQ(f.TabControl1->Style, tsFlatButtons);
    EXPECT_EQ(f.TabControl1->TabHeight(), 18);

    TStringGrid& g = *f.StringGrid1;
    EXPECT_EQ(g.Parent(), f.TabControl1);
    EXPECT_EQ(g.ColCount(), 8);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 1);
    EXPECT_EQ(g.DefaultRowHeight(), 16);
    EXPECT_EQ(g.Font().Name, "Arial");
    EXPECT_EQ(g.Font().Charset, EASTEUROPE_CHARSET);
    EXPECT_EQ(g.Options(), goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goRangeSelect |
                               goDrawFocusSelected | goColSizing | goRowSelect);
    // The grid fills the tab strip's display area above the status bar.
    TRect display = f.TabControl1->DisplayRect();
    EXPECT_EQ(g.Top(), display.Top);
    EXPECT_EQ(g.Top() + g.Height(), f.StatusBar1->Top());
    EXPECT_EQ(f.StatusBar1->Top() + f.StatusBar1->Height(), display.Bottom);

    ASSERT_EQ(f.StatusBar1->PanelCount(), 3);
    EXPECT_EQ(f.StatusBar1->Panel(0).Width, 50);
    EXPECT_EQ(f.StatusBar1->Panel(1).Width, 50);
    // The third panel was added with a width of 50 like the others, yet it must reach the right
    // edge of the bar.
    EXPECT_EQ(f.StatusBar1->PanelRect(2).Right, f.StatusBar1->ClientWidth());

    EXPECT_FALSE(f.Edit3->Visible());
    // Each tuple holds the box, its number of items and the rows its list drops down. The two
    // boxes differ only in these numbers, 10 and 5.
    for (auto [box, count, lines] : {std::tuple{f.ComboBox1, 10, 10}, std::tuple{f.ComboBox2, 5, 5}}) {
        EXPECT_FALSE(box->Visible());
        EXPECT_EQ(box->Parent(), f.TabControl1);
        EXPECT_TRUE(box->OwnerDrawn());
        EXPECT_EQ(box->DropDownCount, lines);
        ASSERT_EQ(box->Items().Count(), count);
        for (int i = 0; i < count; ++i) EXPECT_EQ(box->Items()[i], std::to_string(i + 1));
    }

    EXPECT_EQ(f.OpenDialog1->Filter, "Kalvero Files (*.kvf)|*.kvf");
    EXPECT_EQ(f.SaveDialog1->Filter, "Kalvero files (*.kvf)|*.kvf");
    EXPECT_EQ(f.OpenDialog2->Filter, "Internet picture format (*.jpg, *.gif)|*.jpg; *.gif");
    EXPECT_EQ(f.OpenDialog3->Filter, "Textový soubor (*.txt)|*.txt"_cp);
    EXPECT_EQ(f.OpenDialog3->DefaultExt, "*.txt");

    // Every caption as stored, in menu order.
    auto captions = [](TMenuItem* menu) {
        std::vector<std::string> out;
        // Captions are held in code page 1250 while the literals below are UTF-8, so each is
        // converted before the comparison.
        for (int i = 0; i < menu->Count(); ++i) out.push_back(Cp1250ToUtf8(menu->Items(i)->Caption()));
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(captions(f.MainMenu1->Items()), (V{"&Soubor", "&Editace", "E&xport", "Po&moc !"}));
    EXPECT_EQ(captions(f.File1), (V{"Nový ...", "Otevřít z ...", "Uložit do ...", "-", "Uzavřít"}));
    EXPECT_EQ(captions(f.Edit1), (V{"Řada", "List", "Setřiď", "-", "Sazby ...", "Akce ...", "Automatizace ...", "-",
                                    "Hromadná záměna ..."}));
    EXPECT_EQ(captions(f.ada1), (V{"Kopírovat", "Vložit", "-", "- řádek", "+ řádek", "-", "+ odělovač"}));
    EXPECT_EQ(captions(f.Sheet1), (V{"Nový", "Smazat"}));
    EXPECT_EQ(captions(f.Sort1), (V{"Produkt", "Typ", "Popis", "Cena"}));
    EXPECT_EQ(captions(f.Export1), (V{"Jako stránku ...", "Jako text ..."}));
    EXPECT_EQ(captions(f.About1), (V{"Nápověda", "Gorvin"}));
    EXPECT_EQ(captions(f.PopupMenu1->Items()),
              (V{"Kopírovat", "Vložit", "-", "- řádek", "+ řádek", "-", "+ oddělovač"}));
    EXPECT_EQ(f.Vloitoddlova1->Name, "Vloitoddlova1");
    EXPECT_EQ(f.odlova1->Name, "odlova1");

    // The frame's own handlers are bound.
    for (TMenuItem* item : {f.Nov1, f.Importbackup1, f.Ulodo1, f.Exit1}) EXPECT_TRUE(item->OnClick) << item->Name;
    EXPECT_TRUE(f.OnShow);
    EXPECT_TRUE(f.OnClose);
    EXPECT_TRUE(f.TabControl1->OnChange);
}

// The folder holds neither settings nor a workbook, so this follows the whole path of defaults:
// the settings file is written, a free name is taken, and one sheet with one row appears.
TEST_F(MainWindow, FirstStartInAnEmptyFolder) {
    Form1->Show();
    // The streamed part runs only when the check has failed, so front() is never called on an
    // empty list.
    EXPECT_TRUE(Scope.Ui.Messages.empty()) << Scope.Ui.MessageTexts().front();
    EXPECT_TRUE(fs::is_directory(Dir / "ftptmp"));
    EXPECT_EQ(fs::current_path(), Dir);

    // The settings file holds the defaults, its workbook path still empty.
    std::vector<char> stored = ReadAll(Dir / "gvkvs.kvs");
    TSettings defaults = DefaultSettings();
    // The size is asserted first because memcmp reads sizeof(TSettings) bytes from the vector. The
    // stored path is still empty, since the name chosen afterwards goes only into the Settings in
    // memory.
    ASSERT_EQ(stored.size(), sizeof(TSettings));
    EXPECT_EQ(std::memcmp(stored.data(), &defaults, sizeof defaults), 0);

    // A new workbook under the first free name: an empty file, one sheet, one row.
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "Novy0.kvf");
    ASSERT_TRUE(fs::exists(Dir / "Novy0.kvf"));
    // Opening only claims the name with an empty file; the sheet and the row exist in memory until
    // the first save.
    EXPECT_EQ(fs::file_size(Dir / "Novy0.kvf"), 0u);
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp});
    EXPECT_EQ(Form1->TabControl1->TabIndex(), 0);
    EXPECT_EQ(Form1->Caption(), "gV Kalvero 2.2 Zeta -> [" + Folder + "Novy0.kvf]");

    TStringGrid& g = *Form1->StringGrid1;
    // One header row, one item and the append row make three.
    ASSERT_EQ(g.RowCount(), 3);
    std::vector<std::string> header, row1, append;
    for (int c = 0; c < 8; ++c) {
        header.push_back(Cell(c, 0));
        row1.push_back(Cell(c, 1));
        append.push_back(Cell(c, 2));
    }
    EXPECT_EQ(header, (std::vector<std::string>{"", "Oznaceni (0)", "Nazev (0)", "Popis", "Cena (0)", "Sazba",
                                                "Náhled"_cp, "Akce"}));
    // The row number is padded with spaces to four characters. The price starts as "0" and both
    // groups as "1", while the append row below stays blank in every column.
    EXPECT_EQ(row1, (std::vector<std::string>{"1   ", "", "", "", "0", "1", "", "1"}));
    EXPECT_EQ(append, std::vector<std::string>(8, ""));
    // Slot 0 is compared with itself, which leaves its value open. What counts is the length of
    // two and that grid row 1 maps to item 0.
    EXPECT_EQ(RowList, (std::vector<std::int32_t>{RowList[0], 0}));
    for (int c = 0; c < 8; ++c) EXPECT_EQ(g.ColWidths(c), defaults.ColumnWidths[c]);
    EXPECT_EQ(g.Color(), 0x00E0EFEF);
    EXPECT_EQ(Form1->ComboBox1->ItemIndex(), 0);
    EXPECT_EQ(Form1->ComboBox2->ItemIndex(), 0);
    EXPECT_EQ(SelectedRow, 1);
    EXPECT_EQ(SelectedCol, 1);
}

// Entering "ftptmp" fails and so does creating it, because a regular file has the name. Neither
// failure is reported, and the program folder still becomes the current one.
TEST_F(MainWindow, AFileWhereTheFtptmpFolderShouldBeIsLeftAlone) {
    std::ofstream(Dir / "ftptmp") << "mine";
    Form1->Show();
    EXPECT_TRUE(Scope.Ui.Messages.empty());
    EXPECT_TRUE(fs::is_regular_file(Dir / "ftptmp"));
    EXPECT_EQ(fs::current_path(), Dir);
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp});
}

// The shown sheet number is the tab index plus one, so an index of -1 selects sheet 0. Of the two
// rows only the second matches, and RowList therefore maps grid row 1 to item 1.
TEST_F(MainWindow, WithoutSheetsNoTabIsSelectedAndTheRowsOfSheetZeroAreShown) {
    PrepareWorkbook("shop.kvf", {}, {Row(1, "on one"), Row(0, "on none")});
    Form1->Show();
    EXPECT_TRUE(Tabs().empty());
    EXPECT_EQ(Form1->TabControl1->TabIndex(), -1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"on none", ""}));
    EXPECT_EQ(RowList, (std::vector<std::int32_t>{RowList[0], 1}));
}

// The move from group 1 to group 3 turns the promotion groups 1, 1, 2, 1 into 3, 3, 2, 3 in file
// order. The first tab shows items 0, 2 and 3, hence the column 3, 2, 3 and the same indices in
// RowList. The margin groups play no part in it.
TEST_F(MainWindow, StartReopensTheWorkbookAndMovesGroupsBeforeTheGridIsFilled) {
    TSettings s = DefaultSettings();
    s.AutoMoveEnabled = 1;
    s.AutoMoveFrom = "1";
    s.AutoMoveTo = "3";
    s.ExportMaxLengths[0] = 20;
    s.ExportMaxLengths[1] = 30;
    s.ExportMaxLengths[2] = -1;
    s.ColumnWidths[3] = 222;
    PrepareWorkbook("shop.kvf", {"Desky", "Disky"},
                    {Row(1, "A", "1", "1"), Row(2, "X", "1", "1"), Row(1, "B", "2", "2"), Row(1, "C", "4", "1")}, s);
    Form1->Show();
    EXPECT_TRUE(Scope.Ui.Messages.empty());
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Desky", "Disky"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"A", "B", "C", ""}));
    EXPECT_EQ(Column(7), (std::vector<std::string>{"3", "2", "3", ""}));
    EXPECT_EQ(PriceItems[1].PromotionGroup.str(), "3");  // the other sheet moved too
    EXPECT_EQ(RowList, (std::vector<std::int32_t>{RowList[0], 0, 2, 3}));
    EXPECT_EQ(Cell(1, 0), "Oznaceni (20)");
    EXPECT_EQ(Cell(2, 0), "Nazev (30)");
    // A negative limit is printed as it stands.
    EXPECT_EQ(Cell(4, 0), "Cena (-1)");
    EXPECT_EQ(Form1->StringGrid1->ColWidths(3), 222);
    EXPECT_EQ(HeaderText, "head");
}

// "plain" is a regular file, so a path that runs through it can be neither opened nor created. The
// exception ends FormShow at LoadWorkbook, but the window is shown all the same.
TEST_F(MainWindow, AWorkbookThatCannotBeOpenedOrCreatedShowsTheErrorAndSkipsTheRest) {
    std::ofstream(Dir / "plain") << "x";
    TSettings s = DefaultSettings();
    s.ExportMaxLengths[0] = 7;
    s.WorkbookPath = Folder + "plain/shop.kvf";  // a path through a regular file
    StoreSettings(s, Folder + "gvkvs.kvs");
    Form1->Show();
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(Form1->Visible());
    // The steps after the load did not run: the limits were not written again.
    EXPECT_EQ(Cell(1, 0), "Oznaceni (0)");
    // The rule of one slot for each grid row except the append row must hold even after a failed
    // load, or a row command could index past the end of RowList.
    EXPECT_EQ(RowList.size(), static_cast<std::size_t>(Form1->StringGrid1->RowCount() - 1));
}

// The rows of sheet 2 are slipped in after a5, a15 and a25, so the items of both sheets are
// interleaved. Counting the earlier insertions, b5 is item 6, b15 is item 17 and b25 is item 28,
// which are the indices RowList must hold after the switch.
TEST_F(MainWindow, SwitchingFromThirtyRowsToThreeLeavesFiveGridRows) {
    std::vector<TPriceItem> items;
    for (int i = 0; i < 30; ++i) {
        items.push_back(Row(1, "a" + std::to_string(i)));
        if (i % 10 == 5) items.push_back(Row(2, "b" + std::to_string(i)));
    }
    PrepareWorkbook("shop.kvf", {"Velky", "Maly", "Prazdny"}, items);
    Form1->Show();
    TStringGrid& g = *Form1->StringGrid1;
    // Thirty items, the header row and the append row.
    ASSERT_EQ(g.RowCount(), 32);
    // Row 25 and top row 10 both lie outside the five rows of the next sheet, so the switch has to
    // bring the selection and the scroll position back into range.
    g.SetRow(25);
    g.SetTopRow(10);
    ASSERT_EQ(g.Row(), 25);
    ASSERT_EQ(SelectedRow, 25);

    Form1->TabControl1->UserClickTab(1);
    EXPECT_EQ(Form1->TabControl1->TabIndex(), 1);
    EXPECT_EQ(g.RowCount(), 5);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b5", "b15", "b25", ""}));
    EXPECT_EQ(Column(0), (std::vector<std::string>{"1   ", "2   ", "3   ", ""}));
    EXPECT_EQ(RowList, (std::vector<std::int32_t>{RowList[0], 6, 17, 28}));
    EXPECT_EQ(g.Row(), 1);
    EXPECT_EQ(SelectedRow, 1);  // the move to row 1 was an ordinary cell selection
    EXPECT_EQ(g.TopRow(), 1);
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Cell(c, 4), "") << c;

    // A sheet without rows: the header row and the append row, RowList only its header slot.
    Form1->TabControl1->UserClickTab(2);
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(RowList.size(), 1u);
    EXPECT_EQ(Column(1), std::vector<std::string>{""});

    // Back to the long sheet: none of the short sheet's texts stays behind.
    Form1->TabControl1->UserClickTab(0);
    EXPECT_EQ(g.RowCount(), 32);
    EXPECT_EQ(Cell(1, 2), "a1");
    EXPECT_EQ(Cell(1, 30), "a29");
    EXPECT_EQ(Cell(1, 31), "");
}

// Filling the grid writes "1" into the empty groups of the items it shows, so merely looking at a
// sheet changes its data. The second item is on the other sheet and keeps its empty groups.
TEST_F(MainWindow, EmptyGroupsOfTheShownSheetBecomeOneAndAreSaved) {
    PrepareWorkbook("shop.kvf", {"A", "B"}, {Row(1, "shown", "", ""), Row(2, "hidden", "", "")});
    Form1->Show();
    EXPECT_EQ(Cell(5, 1), "1");
    EXPECT_EQ(Cell(7, 1), "1");
    EXPECT_EQ(PriceItems[0].MarginGroup.str(), "1");
    EXPECT_EQ(PriceItems[0].PromotionGroup.str(), "1");
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "");  // not shown, not touched

    // Exit goes through Close and FormClose, so it saves without a question; the file read back
    // must hold the groups that the grid filled in.
    Form1->Exit1->UserChoose();
    EXPECT_FALSE(Form1->Visible());
    WorkbookData wb;
    ReadWorkbookFile(Folder + "shop.kvf", wb);
    ASSERT_EQ(wb.PriceItems.size(), 2u);
    EXPECT_EQ(wb.PriceItems[0].MarginGroup.str(), "1");
    EXPECT_EQ(wb.PriceItems[0].PromotionGroup.str(), "1");
}

// The edit exists only in PriceItems. Answering no must leave the old file byte for byte as it was
// and still go on to a new workbook.
TEST_F(MainWindow, NoBeforeNewKeepsTheOldFile) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "old")});
    Form1->Show();
    std::vector<char> before = ReadAll(Dir / "shop.kvf");
    PriceItems[0].Product = "edited";

    // Answers are queued before the command, because the message box opens and returns inside
    // UserChoose.
    Scope.Ui.QueueAnswer(mrNo);
    Form1->Nov1->UserChoose();
    ASSERT_EQ(Scope.Ui.Messages.size(), 1u);
    const auto& box = Scope.Ui.Messages[0];
    EXPECT_EQ(box.Kind, TMessageKind::Confirmation);
    EXPECT_EQ(box.Text, "Uložit změny dat ?"_cp);
    EXPECT_EQ(box.Buttons, mbYesNo);
    EXPECT_EQ(ReadAll(Dir / "shop.kvf"), before);

    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "Novy0.kvf");
    // The new workbook, too, is an empty file on disk until something saves it.
    EXPECT_EQ(fs::file_size(Dir / "Novy0.kvf"), 0u);
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp});
    EXPECT_EQ(Column(4), (std::vector<std::string>{"0", ""}));
    EXPECT_EQ(Form1->Caption(), AppTitle + " -> [" + Folder + "Novy0.kvf]");
    EXPECT_EQ(HeaderText, "head");  // a new workbook keeps the header text of the one before
}

// Covers both outcomes of the save that precedes the command: with success the edit reaches
// shop.kvf and a new name is taken; with a failure the handler stops at the exception.
TEST_F(MainWindow, YesBeforeNewSavesFirstAndAFailedSaveStopsTheCommand) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "old")});
    Form1->Show();
    PriceItems[0].Product = "edited";
    Scope.Ui.QueueAnswer(mrYes);
    Form1->Nov1->UserChoose();
    WorkbookData wb;
    ReadWorkbookFile(Folder + "shop.kvf", wb);
    EXPECT_EQ(wb.PriceItems.at(0).Product.str(), "edited");
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "Novy0.kvf");

    // The save fails: the current workbook stays loaded under its path.
    fs::remove(Dir / "Novy0.kvf");
    // A folder in the place of the file makes the write fail whatever the user's file permissions
    // are.
    fs::create_directory(Dir / "Novy0.kvf");
    Scope.Ui.Clear();
    Scope.Ui.QueueAnswer(mrYes);
    Form1->Nov1->UserChoose();
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "Novy0.kvf");
    // This file would be the sign that the command had gone on to pick another name after the
    // failed save.
    EXPECT_FALSE(fs::exists(Dir / "Novy1.kvf"));
}

// The file lists the row of sheet Y before that of sheet X, so the first tab must find x1 at item
// 1. Its promotion group 2 is moved to 5 by the open command itself, since the settings were
// changed after the start.
TEST_F(MainWindow, OpenLoadsTheChosenFileAndMovesGroups) {
    Form1->Show();
    WriteWorkbookFile(Folder + "other.kvf", "", std::vector<std::string>{"X", "Y"},
                      std::vector<TPriceItem>{Row(2, "y1", "1", "2"), Row(1, "x1", "1", "2")});
    Settings.AutoMoveEnabled = 1;
    Settings.AutoMoveFrom = "2";
    Settings.AutoMoveTo = "5";

    // The two queues serve two dialogs in turn: no to the question about saving, then the path for
    // the file dialog.
    Scope.Ui.QueueAnswer(mrNo);
    Scope.Ui.QueueFile(Folder + "other.kvf");
    Form1->Importbackup1->UserChoose();
    ASSERT_EQ(Scope.Ui.FileDialogs.size(), 1u);
    EXPECT_EQ(Scope.Ui.FileDialogs[0].Request.Filter, "Kalvero Files (*.kvf)|*.kvf");
    EXPECT_FALSE(Scope.Ui.FileDialogs[0].Request.Save);
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "other.kvf");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"x1", ""}));
    EXPECT_EQ(Column(7), (std::vector<std::string>{"5", ""}));
    EXPECT_EQ(Form1->Caption(), AppTitle + " -> [" + Folder + "other.kvf]");

    // Cancelled: nothing is loaded.
    Scope.Ui.QueueAnswer(mrNo);
    Scope.Ui.QueueFileCancel();
    // Serves as a marker: loading the file again would put "x1" back in its place.
    PriceItems[1].Product = "kept";
    Form1->Importbackup1->UserChoose();
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "other.kvf");
    EXPECT_EQ(PriceItems[1].Product.str(), "kept");

    // A name that does not exist gives a new workbook under that name.
    Scope.Ui.QueueAnswer(mrNo);
    Scope.Ui.QueueFile(Folder + "fresh.kvf");
    Form1->Importbackup1->UserChoose();
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp});
    EXPECT_TRUE(fs::exists(Dir / "fresh.kvf"));
}

// A save under a new name also makes it the current workbook. The settings are read back from disk
// to show that the next start will open the copy.
TEST_F(MainWindow, SaveAsWritesTheWorkbookAndTheSettingsUnderTheNewName) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "p")});
    Form1->Show();
    Scope.Ui.QueueFile(Folder + "copy.kvf");
    Form1->Ulodo1->UserChoose();
    ASSERT_EQ(Scope.Ui.FileDialogs.size(), 1u);
    EXPECT_TRUE(Scope.Ui.FileDialogs[0].Request.Save);
    EXPECT_EQ(Scope.Ui.FileDialogs[0].Request.Filter, "Kalvero files (*.kvf)|*.kvf");
    WorkbookData wb;
    ReadWorkbookFile(Folder + "copy.kvf", wb);
    EXPECT_EQ(wb.SheetNames, std::vector<std::string>{"A"});
    EXPECT_EQ(wb.HeaderText, "head");
    TSettings stored;
    LoadSettings(stored, Folder + "gvkvs.kvs");
    EXPECT_EQ(stored.WorkbookPath.str(), Folder + "copy.kvf");
    EXPECT_EQ(Form1->Caption(), AppTitle + " -> [" + Folder + "copy.kvf]");

    // Cancelled: nothing happens.
    Scope.Ui.QueueFileCancel();
    Form1->Ulodo1->UserChoose();
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "copy.kvf");
}

// The question about ending without saving belongs to a failed save only. Here the save succeeds,
// so no box appears, and closing the main window also ends the application.
TEST_F(MainWindow, ClosingSavesWithoutAQuestion) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "p")});
    Form1->Show();
    PriceItems[0].Price = "12,5";
    Form1->UserClose();
    EXPECT_TRUE(Scope.Ui.Messages.empty());
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Application->Terminated());
    WorkbookData wb;
    ReadWorkbookFile(Folder + "shop.kvf", wb);
    EXPECT_EQ(wb.PriceItems.at(0).Price.str(), "12,5");
}

// Files that are plainly no workbook, as a user may pick one by mistake.
std::vector<std::pair<const char*, std::string>> NoWorkbooks() {
    // Builds one full record of filler whose byte 0 is chosen, since in the header record that
    // byte gives the number of sheets. record(4) followed by record(1) promises four sheets, but
    // only one more record follows.
    const auto record = [](uint8_t byte0) {
        std::string r(WorkbookRecordSize, 'x');
        r[0] = static_cast<char>(byte0);
        return r;
    };
    // The length of 24 is passed because the literal contains zero bytes, and without it the
    // string would end at the first one. The literal is split after \x18 because the f that
    // follows would otherwise be read as another hexadecimal digit.
    std::string video = std::string("\0\0\0\x18" "ftypmp42\0\0\0\0mp42isom", 24);
    // Growing it to three whole records means that neither a broken length nor an impossible sheet
    // count gives the file away.
    video.resize(3 * WorkbookRecordSize, '\x11');  // byte 0 would promise no sheets
    return {{"a short letter", "Vážený pane,\r\nposílám ceník.\r\n"_cp},
            {"more sheets promised than held", record(4) + record(1)},
            {"an MP4 video", video}};
}

// Gives expected text the type that ReadAll returns, so the two can be compared directly.
std::vector<char> Chars(const std::string& s) { return {s.begin(), s.end()}; }

// Each kind of wrong file is chosen in the open dialog while a good workbook is loaded. The
// refusal comes before the path is assigned, so the path, the tabs, the rows and the caption all
// still belong to shop.kvf.
TEST_F(MainWindow, OpeningAFileThatIsNoWorkbookChangesNothing) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "mine")});
    Form1->Show();
    for (const auto& [what, bytes] : NoWorkbooks()) {
        std::ofstream(Dir / "letter.kvf", std::ios::binary) << bytes;
        // Empties the message list, so the count below covers this round alone.
        Scope.Ui.Clear();
        Scope.Ui.QueueAnswer(mrNo);
        Scope.Ui.QueueFile(Folder + "letter.kvf");
        Form1->Importbackup1->UserChoose();
        const auto boxes = Scope.Ui.MessagesOf(TMessageKind::Error);
        ASSERT_EQ(boxes.size(), 1u) << what;
        EXPECT_EQ(boxes[0].Text, "Soubor \""_cp + Folder + "letter.kvf\" není sešit programu Kalvero, nebyl otevřen ani změněn."_cp);
        EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "shop.kvf") << what;
        EXPECT_EQ(Tabs(), std::vector<std::string>{"A"}) << what;
        EXPECT_EQ(Column(1), (std::vector<std::string>{"mine", ""})) << what;
        EXPECT_EQ(Form1->Caption(), AppTitle + " -> [" + Folder + "shop.kvf]") << what;
        EXPECT_EQ(ReadAll(Dir / "letter.kvf"), Chars(bytes)) << what;
    }
    // The save at the close must go to shop.kvf. The letter file still holds the last case of the
    // loop, which is why it is compared with back().
    Form1->UserClose();
    EXPECT_EQ(ReadAll(Dir / "letter.kvf"), Chars(NoWorkbooks().back().second));

    // A workbook with a trailing partial record and an empty file still open as before.
    std::ofstream(Dir / "shop.kvf", std::ios::binary | std::ios::app) << "part";
    // Creates a file of zero bytes, which counts as a new workbook, not as a wrong one.
    std::ofstream(Dir / "empty.kvf").flush();
    Scope.Ui.Clear();
    Scope.Ui.QueueAnswer(mrNo);
    Scope.Ui.QueueFile(Folder + "empty.kvf");
    Form1->Importbackup1->UserChoose();
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp});
    EXPECT_EQ(fs::file_size(Dir / "empty.kvf"), 0u);
    Scope.Ui.QueueAnswer(mrNo);
    Scope.Ui.QueueFile(Folder + "shop.kvf");
    Form1->Importbackup1->UserChoose();
    // The four bytes added to the file make no full record, and the sheet and row before them load
    // as usual.
    EXPECT_EQ(Tabs(), std::vector<std::string>{"A"});
    EXPECT_EQ(Column(1), (std::vector<std::string>{"mine", ""}));
    EXPECT_TRUE(Scope.Ui.MessagesOf(TMessageKind::Error).empty());
}

// The settings already name the wrong file, so no dialog is involved: FormShow has to refuse it
// and turn to a free name. Each case needs a window of its own, as this path runs when the window
// is first shown.
TEST_F(MainWindow, AtStartUpAFileThatIsNoWorkbookGivesANewWorkbookAndStaysAsItIs) {
    for (const auto& [what, bytes] : NoWorkbooks()) {
        DeleteMainWindow();
        ResetWorkbookGlobals();
        CreateMainWindow();
        Scope.Ui.Clear();
        // The previous round saved its new workbook here at the close. With the file still
        // present, Novy0.kvf would not be free and the name expected below would be wrong.
        fs::remove(Dir / "Novy0.kvf");
        std::ofstream(Dir / "letter.kvf", std::ios::binary) << bytes;
        TSettings s = DefaultSettings();
        s.WorkbookPath = Folder + "letter.kvf";
        StoreSettings(s, Folder + "gvkvs.kvs");

        Form1->Show();
        const auto boxes = Scope.Ui.MessagesOf(TMessageKind::Error);
        ASSERT_EQ(boxes.size(), 1u) << what;
        EXPECT_NE(boxes[0].Text.find(Folder + "letter.kvf"), std::string::npos) << what;
        EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "Novy0.kvf") << what;
        EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp}) << what;
        // Closing saves to the new name. This is the moment at which the refused file would be
        // overwritten if the path still pointed to it.
        Form1->UserClose();
        EXPECT_EQ(ReadAll(Dir / "letter.kvf"), Chars(bytes)) << what;
        WorkbookData saved;
        ReadWorkbookFile(Folder + "Novy0.kvf", saved);
        EXPECT_EQ(saved.SheetNames, std::vector<std::string>{"Nový 1"_cp}) << what;
    }
}

// Returns a string, not a vector, so that a test can cut it with substr or append to it.
std::string Bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Finds names such as "shop.kvf~". A temporary file like ".shop.kvf.5e2a90c1~" does not match,
// because a dot follows its "kvf". The order of a directory listing is unspecified, so the result
// suits comparisons with at most one name.
std::vector<std::string> Backups(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("kvf~") != std::string::npos) names.push_back(e.path().filename());
    return names;
}

// Files whose bytes a save would not write again: another writer's filler in the header and sheet
// records, a trailing partial record. The first save over one keeps it beside the new one.
TEST_F(MainWindow, TheFirstSaveOverAFileItWouldChangeKeepsTheOldFileAsABackup) {
    // A fixed seed gives the same filler on every run, so a failure can be repeated.
    std::mt19937 rng(5);
    // Overwrites the half-open range from..to, leaving the byte at to unchanged.
    const auto filler = [&](std::string& bytes, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) bytes[i] = static_cast<char>(rng());
    };
    PrepareWorkbook("made.kvf", {"Desky", "Disky"}, {Row(1, "a"), Row(2, "b"), Row(1, "c")});
    // A file the program wrote itself is the base for all three cases; each then differs from it
    // in one way only.
    const std::string made = Bytes(Dir / "made.kvf");
    const std::size_t R = WorkbookRecordSize;
    std::string legacy = made;
    for (std::size_t r = 0; r < 3; ++r) {  // everything but byte 0 of the header and the texts at 257
        // Fills the part before the text. In the header record it starts at 1, because byte 0
        // holds the number of sheets and changing it would make another workbook.
        filler(legacy, r * R + (r == 0 ? 1 : 0), r * R + 257);
        // Fills what lies behind the text. Byte 257 is the length and the characters follow it, so
        // for "Desky" with length 5 the filler starts at 257 + 1 + 5 = 263 within the record. The
        // cast keeps a length above 127 from turning negative.
        filler(legacy, r * R + 257 + 1 + static_cast<unsigned char>(legacy[r * R + 257]), (r + 1) * R);
    }
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {{"another writer's filler", legacy},
                 {"a byte short", made.substr(0, made.size() - 1)},
                 {"a trailing partial record", made + "part"}};
    for (const auto& c : cases) {
        DeleteMainWindow();
        ResetWorkbookGlobals();
        CreateMainWindow();
        // Each case starts without backups, so the single name found later was made by this case.
        for (const auto& name : Backups(Dir)) fs::remove(Dir / name);
        std::ofstream(Dir / "shop.kvf", std::ios::binary) << c.bytes;
        TSettings s = DefaultSettings();
        s.WorkbookPath = Folder + "shop.kvf";
        StoreSettings(s, Folder + "gvkvs.kvs");

        Form1->Show();
        ASSERT_EQ(Tabs(), (std::vector<std::string>{"Desky", "Disky"})) << c.what;
        // The first item is complete in all three files; in the one that is a byte short only the
        // last record is damaged.
        PriceItems.at(0).Price = "99,90";
        Form1->UserClose();
        WorkbookData saved;
        ReadWorkbookFile(Folder + "shop.kvf", saved);
        EXPECT_EQ(saved.PriceItems.at(0).Price.str(), "99,90") << c.what;
        EXPECT_EQ(Backups(Dir), std::vector<std::string>{"shop.kvf~"}) << c.what;
        // The backup must hold the exact original bytes, filler and partial record included, since
        // those are what the save discards.
        EXPECT_EQ(Bytes(Dir / "shop.kvf~"), c.bytes) << c.what;

        // The file is the program's own now: the next run's save keeps no second copy.
        DeleteMainWindow();
        ResetWorkbookGlobals();
        CreateMainWindow();
        Form1->Show();
        Form1->UserClose();
        // On the second run the file reads as one the program would write again, so LoadWorkbook
        // clears KeepBeforeSave. The first backup must be neither joined by another nor replaced.
        EXPECT_EQ(Backups(Dir), std::vector<std::string>{"shop.kvf~"}) << c.what;
        EXPECT_EQ(Bytes(Dir / "shop.kvf~"), c.bytes) << c.what;
    }
}

// A load that fails half-way leaves the window with what it had; the save at the close keeps the
// file that could not be read.
TEST_F(MainWindow, AFileThatFailedToLoadIsKeptByTheNextSave) {
    PrepareWorkbook("shop.kvf", {"A", "B"}, {Row(1, "a"), Row(2, "b")});
    const std::string before = Bytes(Dir / "shop.kvf");
    InjectFileFault(FileOp::Read, 3, EIO);  // settings, header, then the sheet records
    Form1->Show();
    // The fault is lifted before the close, so that the save can succeed and make its backup.
    ClearFileFaults();
    ASSERT_EQ(Errors().size(), 1u);
    Form1->UserClose();
    // LoadWorkbook notes the file's identity before it reads, so the exception cannot skip that
    // step and the unread file is kept whole.
    EXPECT_EQ(Bytes(Dir / "shop.kvf~"), before);
}

// A file too short for a record opens as a new workbook under its name, and its bytes are kept.
TEST_F(MainWindow, AFileTooShortForARecordOpensEmptyAndKeepsItsBytes) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "mine")});
    Form1->Show();
    const std::string bytes(100, '\x07');
    std::ofstream(Dir / "short.kvf", std::ios::binary) << bytes;
    Scope.Ui.QueueAnswer(mrNo);
    Scope.Ui.QueueFile(Folder + "short.kvf");
    Form1->Importbackup1->UserChoose();
    EXPECT_TRUE(Scope.Ui.MessagesOf(TMessageKind::Error).empty());
    EXPECT_EQ(Tabs(), std::vector<std::string>{"Nový 1"_cp});
    EXPECT_EQ(Settings.WorkbookPath.str(), Folder + "short.kvf");
    // Both of these hold directly after opening, before any save: the load itself empties the file
    // for the new workbook and puts the old 100 bytes aside.
    EXPECT_EQ(fs::file_size(Dir / "short.kvf"), 0u);
    EXPECT_EQ(Bytes(Dir / "short.kvf~"), bytes);
}

// Saves twice over a file in the program's own format, once before opening it again and once at
// the close. Neither save may leave a backup, as nothing but the user's own edits changes.
TEST_F(MainWindow, AWorkbookTheProgramWroteGetsNoBackup) {
    PrepareWorkbook("shop.kvf", {"A", "B"}, {Row(1, "a"), Row(2, "b")});
    Form1->Show();
    PriceItems.at(0).Price = "1,5";
    Scope.Ui.QueueAnswer(mrYes);
    Scope.Ui.QueueFile(Folder + "shop.kvf");
    Form1->Importbackup1->UserChoose();  // saves, then opens it again
    Form1->UserClose();
    EXPECT_TRUE(Backups(Dir).empty());
    WorkbookData saved;
    ReadWorkbookFile(Folder + "shop.kvf", saved);
    EXPECT_EQ(saved.PriceItems.at(0).Price.str(), "1,5");
}

// A save killed half-way left its temporary file; the next save of that workbook removes it, and
// only it.
TEST_F(MainWindow, ClosingRemovesTheLeftoversOfAKilledSave) {
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "p")});
    // Only the first name fits both the workbook and the pattern of eight hexadecimal digits. The
    // second has seven digits and the third belongs to another workbook, so both must survive the
    // save.
    for (const char* name : {".shop.kvf.5e2a90c1~", ".shop.kvf.5e2a90c~", ".other.kvf.5e2a90c1~"})
        std::ofstream(Dir / name) << std::string(3 * WorkbookRecordSize, 'w');
    Form1->Show();
    Form1->UserClose();
    EXPECT_FALSE(fs::exists(Dir / ".shop.kvf.5e2a90c1~"));
    EXPECT_TRUE(fs::exists(Dir / ".shop.kvf.5e2a90c~"));
    EXPECT_TRUE(fs::exists(Dir / ".other.kvf.5e2a90c1~"));
}

TEST_F(MainWindow, ASettingsFileComesBackByteForByteAfterStartAndClose) {
    // Every byte random, reserved areas and the bytes after each text's length included; only the
    // workbook path is a real one.
    std::mt19937 rng(11);
    TSettings s;
    auto* p = reinterpret_cast<unsigned char*>(&s);
    for (std::size_t i = 0; i < sizeof s; ++i) p[i] = static_cast<unsigned char>(rng());
    // A random value here could switch the moving of groups on, with random texts as the groups to
    // move from and to.
    s.AutoMoveEnabled = 0;
    // Widths no screen has: the grid lays them out within reach, the file keeps them.
    const std::int32_t widths[8] = {INT_MAX, -1, 0, 222, 70000, INT_MIN, 65535, 1 << 30};
    // Copied after the random fill, which would otherwise overwrite the chosen widths.
    std::copy(std::begin(widths), std::end(widths), s.ColumnWidths);
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "p")}, s);
    const std::vector<char> before = ReadAll(Dir / "gvkvs.kvs");
    Form1->Show();
    // Each width is the stored one clamped to 0..65535: the negative ones, -1 and INT_MIN, become
    // 0; INT_MAX, 70000 and 1 << 30 become 65535; 0, 222 and 65535 stay.
    const int laidOut[8] = {65535, 0, 0, 222, 65535, 0, 65535, 65535};
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Form1->StringGrid1->ColWidths(c), laidOut[c]) << c;
    Form1->UserClose();
    EXPECT_TRUE(Scope.Ui.Messages.empty());
    EXPECT_FALSE(Form1->Visible());
    // The clamped widths went to the grid alone, so the save writes the values of Settings as they
    // were read.
    EXPECT_TRUE(ReadAll(Dir / "gvkvs.kvs") == before);
}

// A workbook path or a settings file that cannot be written: the error box, then the question
// whether to end without saving.
struct UnwritableCase {
    const char* what;
    const char* blocked;  // made a folder where the file should be
    // The answer to the second box, the one that asks whether to end without saving.
    TModalResult answer;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to name the case in its
// output; without it the struct would be shown as raw bytes.
void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.what; }

class ClosingFails : public MainWindow, public ::testing::WithParamInterface<UnwritableCase> {};

// The path is blocked only after the window has loaded, so the load is undisturbed and the save
// alone fails. The same two boxes are expected whether the workbook or the settings file is the
// one that cannot be written.
TEST_P(ClosingFails, ErrorThenTheQuestion) {
    const UnwritableCase& c = GetParam();
    PrepareWorkbook("shop.kvf", {"A"}, {Row(1, "p")});
    Form1->Show();
    fs::remove(Dir / c.blocked);
    fs::create_directory(Dir / c.blocked);
    PriceItems[0].Product = "edited";

    // The first answer dismisses the error box; the second goes to the question.
    Scope.Ui.QueueAnswer(mrOk);
    Scope.Ui.QueueAnswer(c.answer);
    Form1->Exit1->UserChoose();
    ASSERT_EQ(Scope.Ui.Messages.size(), 2u);
    EXPECT_EQ(Scope.Ui.Messages[0].Kind, TMessageKind::Exception);
    EXPECT_EQ(Scope.Ui.Messages[1].Kind, TMessageKind::Confirmation);
    EXPECT_EQ(Scope.Ui.Messages[1].Text, "Data se nepodařilo uložit. Ukončit program bez uložení ?"_cp);
    EXPECT_EQ(Scope.Ui.Messages[1].Buttons, mbYesNo);
    const bool ends = c.answer == mrYes;
    // Ending and staying are exact opposites: no leaves the window open and the loop running, yes
    // hides the window and terminates the application. In both cases the edit is still in memory.
    EXPECT_EQ(Form1->Visible(), !ends);
    EXPECT_EQ(Application->Terminated(), ends);
    EXPECT_EQ(PriceItems.at(0).Product.str(), "edited");

    if (!ends) {
        // Closing again tries again; with the path free again it saves and ends.
        fs::remove(Dir / c.blocked);
        Scope.Ui.Clear();
        Form1->UserClose();
        EXPECT_TRUE(Scope.Ui.Messages.empty());
        EXPECT_FALSE(Form1->Visible());
        // The blocking folder was removed above, so a regular file here proves that the second
        // close really wrote it.
        EXPECT_TRUE(fs::is_regular_file(Dir / c.blocked));
    }
}

// The lambda builds the names WorkbookStay, SettingsStay and SettingsEnd from the first letter of
// the blocked file and the answer. GoogleTest accepts only unique names of letters, digits and
// underscores, so the texts with commas and spaces cannot serve.
INSTANTIATE_TEST_SUITE_P(Paths, ClosingFails,
                         ::testing::Values(UnwritableCase{"workbook, stay", "shop.kvf", mrNo},
                                           UnwritableCase{"settings, stay", "gvkvs.kvs", mrNo},
                                           UnwritableCase{"settings, end", "gvkvs.kvs", mrYes}),
                         [](const auto& info) { return std::string(info.param.blocked[0] == 's' ? "Workbook" : "Settings") +
                                                       (info.param.answer == mrYes ? "End" : "Stay"); });

// The main block: the windows in order, the start-up window over the loaded main window.
class Start : public ::testing::Test, public TTestProgramFolder {
protected:
    // No window is created here, unlike in MainWindowTest, because creating them is part of what
    // MainBlock does.
    void SetUp() override {
        CreateProgramFolder("kalvero-start");
        ResetWorkbookGlobals();
    }
    void TearDown() override {
        // The application must not keep a pointer to a main window that the loop below deletes.
        Application->MainForm = nullptr;
        // Every window the main block created.
        while (!Application->Components().empty()) delete Application->Components().back();
        // The windows are gone by now, so the globals are cleared before another test can reach
        // them.
        InitForm = nullptr;
        Form1 = nullptr;
        RemoveProgramFolder();
    }
    // As a member it is constructed before SetUp and destroyed after TearDown, so the scripted
    // platform stands during the whole life of the windows.
    TScriptedScope Scope;
};

// The queued function runs inside ShowModal, which makes it the place to see how far the start has
// come. A visible main window with one tab shows that FormShow had loaded the workbook by then.
TEST_F(Start, MainWindowLoadsThenTheStartUpWindowThenTheLoopUntilClosed) {
    bool loadedFirst = false;
    Scope.Ui.QueueModal([&](TForm& f) {
        loadedFirst = &f == InitForm && Form1->Visible() && Form1->TabControl1->Tabs().Count() == 1;
        InitForm->BitBtn1->UserClick();
    });
    int steps = 0;
    Scope.Ui.MessageLoopStep = [&] {
        ++steps;
        // Closing the main window ends the application, so the loop must not take a second step;
        // steps counts them.
        Form1->UserClose();
        return true;
    };
    MainBlock();
    EXPECT_EQ(Application->Title, "Kalvero");
    EXPECT_EQ(Application->MainForm, Form1);
    EXPECT_TRUE(loadedFirst);
    EXPECT_EQ(Scope.Ui.ModalForms, std::vector<TForm*>{InitForm});
    EXPECT_TRUE(Scope.Ui.StuckModals.empty());
    EXPECT_FALSE(InitForm->Visible());
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(Form1->Visible());
    EXPECT_TRUE(Scope.Ui.Messages.empty());
    // The new workbook was empty when it was opened. The save at the close wrote three records of
    // equal size: the header, one sheet and one row.
    EXPECT_EQ(fs::file_size(Dir / "Novy0.kvf"), 3 * sizeof(TPriceItem));
}

TEST_F(Start, TheStartUpWindowOpensWithOKFocusedAndEnterClosesIt) {
    bool okFocused = false, openAfterEscape = false;
    Scope.Ui.QueueModal([&](TForm&) {
        // Focus is looked at before any key is sent, as the keys below go to whichever control is
        // active.
        okFocused = InitForm->ActiveControl() == InitForm->BitBtn1;
        InitForm->ActiveControl()->UserKeyDown(VK_ESCAPE);  // not a Cancel button
        // Escape has no effect on an OK button, so the result must still be unset before Enter is
        // tried.
        openAfterEscape = InitForm->ModalResult() == mrNone;
        InitForm->ActiveControl()->UserKeyDown(VK_RETURN);
    });
    // Returning false ends the loop at once, so MainBlock returns although the main window was
    // never closed.
    Scope.Ui.MessageLoopStep = [] { return false; };
    MainBlock();
    EXPECT_TRUE(okFocused);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(InitForm->ModalResult(), mrOk);
    EXPECT_TRUE(Scope.Ui.StuckModals.empty());
    EXPECT_FALSE(InitForm->Visible());
}

// The error from FormShow is shown as a box and does not leave Show, so MainBlock goes on to the
// start-up window. Exactly one box is expected.
TEST_F(Start, AFailedLoadStillShowsBothWindows) {
    std::ofstream(Dir / "plain") << "x";
    TSettings s = DefaultSettings();
    s.WorkbookPath = Dir.string() + "/plain/x.kvf";
    StoreSettings(s, Dir.string() + "/gvkvs.kvs");
    bool mainShown = false;
    Scope.Ui.QueueModal([&](TForm&) {
        mainShown = Form1->Visible();
        InitForm->BitBtn1->UserClick();
    });
    Scope.Ui.MessageLoopStep = [] { return false; };
    MainBlock();
    EXPECT_EQ(Scope.Ui.MessagesOf(TMessageKind::Exception).size(), 1u);
    EXPECT_TRUE(mainShown);
    EXPECT_EQ(Scope.Ui.ModalForms, std::vector<TForm*>{InitForm});
}

TEST_F(Start, StartUpWindowLayout) {
    // The main window comes first because the first form created becomes the application's main
    // form.
    Application->CreateForm(Form1);
    Application->CreateForm(InitForm);
    TInitForm& f = *InitForm;
    EXPECT_FALSE(f.Visible());
    EXPECT_EQ(f.BorderStyle, bsNone);
    EXPECT_EQ(f.FormStyle, fsStayOnTop);
    EXPECT_EQ(f.Position, poDesktopCenter);
    EXPECT_EQ(f.ClientWidth(), 357);
    EXPECT_EQ(f.ClientHeight(), 290);
    EXPECT_EQ(f.Color(), clSilver);
    EXPECT_EQ(f.Bevel1->Align(), alClient);
    // The picture reaches two pixels beyond the client area of 357 by 290 at the right and at the
    // bottom.
    EXPECT_EQ(f.Image1->BoundsRect(), Bounds(0, 2, 359, 290));
    EXPECT_TRUE(f.Image1->HasPicture()) << "the start-up picture beside the executable";
    EXPECT_EQ(f.Image1->PictureWidth(), 359);
    EXPECT_EQ(f.Image1->PictureHeight(), 290);
    EXPECT_EQ(f.Memo1->BoundsRect(), Bounds(19, 216, 86, 41));
    EXPECT_TRUE(f.Memo1->ReadOnly);
    EXPECT_FALSE(f.Memo1->BorderStyle);
    EXPECT_EQ(f.Memo1->Color(), clBlack);
    EXPECT_EQ(f.Memo1->Font().Color, clWhite);
    // At 96 dots per inch, 7 points are 7 * 96 / 72 = 9.33 pixels, which gives 9.
    EXPECT_EQ(f.Memo1->Font().PixelHeight(), 9);
    EXPECT_EQ(f.Memo1->Alignment, taCenter);
    ASSERT_EQ(f.Memo1->Lines().Count(), 3);
    EXPECT_EQ(f.Memo1->Lines()[0], "gV Kalvero");
    EXPECT_EQ(f.Memo1->Lines()[1], "verze 2.25");
    EXPECT_EQ(f.BitBtn1->Caption(), "OK");
    EXPECT_EQ(f.BitBtn1->BoundsRect(), Bounds(288, 256, 59, 25));

    // A damaged picture leaves the image empty rather than stopping the start.
    std::ofstream(Dir / "bad.jpg") << "not a picture";
    // The file opens, but its bytes make the decoder raise EJPEG, which comes back as false. The
    // image held the start-up picture until now, so its being empty shows that the clearing took
    // effect.
    EXPECT_FALSE(LoadJpegPicture(*f.Image1, Dir.string() + "/bad.jpg"));
    EXPECT_FALSE(f.Image1->HasPicture());
    // A missing file takes the earlier return, before any decoding.
    EXPECT_FALSE(LoadJpegPicture(*f.Image1, Dir.string() + "/missing.jpg"));
}

}  // namespace
