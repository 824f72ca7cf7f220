// Editing cells, the append row, the price check, the pickers and separator rows.
#include "sheetgrid/tests/window/grid_fixture.h"

namespace {

TEST_F(GridWindow, TypingIntoTheAppendRowMakesARowOnTheSelectedSheet) {
    Open({"A", "B"}, {Item(1, "a1"), Item(2, "b1")});
    F().TabControl1->UserClickTab(1);
    ASSERT_EQ(Column(1), (std::vector<std::string>{"b1", ""}));
    Click(1, 2);
    Grid().UserType("Kabel");
    ASSERT_EQ(PriceItems.size(), 3u);
    const TPriceItem& row = PriceItems.back();
    EXPECT_EQ(row.Sheet, 2);
    EXPECT_EQ(row.Product.str(), "Kabel");
    EXPECT_EQ(row.Type.Len, 0);
    EXPECT_EQ(row.JoinedDescription(), "");
    EXPECT_EQ(row.Price.str(), "0");
    EXPECT_EQ(row.MarginGroup.str(), "1");
    EXPECT_EQ(row.Picture.Len, 0);
    EXPECT_EQ(row.PromotionGroup.str(), "1");
    ASSERT_EQ(Grid().RowCount(), 4);
    EXPECT_EQ(RowList.size(), 3u);  // one slot a row but the append row
    EXPECT_EQ(RowList[2], 2);
    std::vector<std::string> cells;
    for (int c = 0; c < 8; ++c) cells.push_back(Cell(c, 2));
    EXPECT_EQ(cells, (std::vector<std::string>{"2   ", "Kabel", "", "", "0", "1", "", "1"}));
    for (int c = 0; c < 8; ++c) EXPECT_EQ(Cell(c, 3), "");
    EXPECT_TRUE(Grid().EditorOpen());
    EXPECT_EQ(Grid().EditorText(), "Kabel");
    EXPECT_EQ(F().StatusBar1->PanelText(2), "Kabel");
}

struct AppendCase {
    const char* name;
    int col;
    std::function<void(GridWindow&)> act;
    std::string field;  // the edited field of the new row
    uint8_t sheet;
};

class AppendRow : public GridWindow, public ::testing::WithParamInterface<AppendCase> {};

TEST_P(AppendRow, MakesOneRow) {
    const AppendCase& c = GetParam();
    Open({"A"}, {Item(1, "a1")});
    Click(c.col, c.sheet == 0 ? 1 : 2);
    c.act(*this);
    ASSERT_EQ(PriceItems.size(), 2u);
    const TPriceItem& row = PriceItems.back();
    EXPECT_EQ(row.Sheet, c.sheet);
    const ShortString& field = c.col == 1 ? row.Product : c.col == 2 ? row.Type : row.Price;
    EXPECT_EQ(field.str(), c.field);
    if (c.col != 4) {
        EXPECT_EQ(row.Price.str(), "0");
    }
    EXPECT_EQ(RowList.size(), static_cast<size_t>(Grid().RowCount() - 1));
    EXPECT_TRUE(Ui().Messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppendRow,
    ::testing::Values(
        AppendCase{"Price12", 4, [](GridWindow& t) { t.Grid().UserType("12"); }, "12", 1},
        AppendCase{"CharacterThenDown", 2,
                   [](GridWindow& t) {
                       t.Grid().UserType("x");
                       t.Key(VK_DOWN);
                       EXPECT_EQ(t.Grid().Row(), 3);
                       EXPECT_EQ(t.Grid().RowCount(), 4);
                   },
                   "x", 1},
        AppendCase{"EditorOpenedAndClosed", 2,
                   [](GridWindow& t) {
                       t.Grid().UserKeyPress('\r');
                       t.Grid().UserKeyPress('\r');
                   },
                   "", 1},
        AppendCase{"NoTabSelected", 1,
                   [](GridWindow& t) {
                       t.F().TabControl1->SetTabIndex(-1);
                       t.F().ShowSheet();
                       t.Click(1, 1);
                       t.Grid().UserType("z");
                   },
                   "z", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridWindow, ARefillWhileEditingAddsNoRow) {
    Open({"A"}, {Item(1, "c"), Item(1, "b"), Item(1, "a")});
    Click(1, 3);
    Grid().UserType("x");
    Choose(F().Manufacturer1);  // sorts and refills while the editor is open on row 3
    EXPECT_EQ(PriceItems.size(), 3u);
    EXPECT_EQ(Products(), (std::vector<std::string>{"b", "c", "x"}));
    EXPECT_EQ(Grid().RowCount(), 5);
}

TEST_F(GridWindow, PriceCheck) {
    Open({"A"}, {Item(1, "a", "", "120")});
    Click(4, 1);
    Grid().UserType("-");
    ASSERT_EQ(Ui().Messages.size(), 1u);
    EXPECT_EQ(Ui().Messages[0].Kind, TMessageKind::Plain);
    EXPECT_EQ(Ui().Messages[0].Text, "Chybná číselná hodnota !"_cp);
    EXPECT_EQ(Cell(4, 1), "0");
    EXPECT_EQ(PriceItems[0].Price.str(), "0");
    // Each failing change brings the message again; a number passes.
    Grid().UserEditorText("1,5x");
    EXPECT_EQ(Ui().Messages.size(), 2u);
    Grid().UserEditorText("1,5");
    EXPECT_EQ(PriceItems[0].Price.str(), "1,5");
    EXPECT_EQ(Ui().Messages.size(), 2u);
    // Deleting the whole text stores an empty price without a message.
    Grid().UserEditorText("");
    EXPECT_EQ(PriceItems[0].Price.Len, 0);
    EXPECT_EQ(Ui().Messages.size(), 2u);
}

TEST_F(GridWindow, EditsReachTheirFields) {
    Open({"A"}, {Item(1, "a")});
    const std::string longText(1300, 'd');
    Click(3, 1);
    Grid().UserType("x");
    Grid().UserEditorText(longText);
    EXPECT_EQ(PriceItems[0].JoinedDescription(), longText.substr(0, 1275));
    EXPECT_EQ(PriceItems[0].Description[4].Len, 255);
    Grid().UserEditorText("short");
    EXPECT_EQ(PriceItems[0].Description[0].str(), "short");
    EXPECT_EQ(PriceItems[0].Description[1].Len, 0);
    Click(2, 1);
    Grid().UserType("<oddeleni>");
    EXPECT_TRUE(IsSeparator(PriceItems[0]));
    EXPECT_EQ(PriceItems[0].MarginGroup.str(), "1");
}

TEST_F(GridWindow, PickersWriteTheirValueOnSelection) {
    TPriceItem three = Item(1, "b");
    three.MarginGroup = "3";
    three.PromotionGroup = "4";
    Open({"A"}, {Item(1, "a"), three, Item(1, "c")});
    Click(5, 2);
    EXPECT_EQ(Cell(5, 2), "1");
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "1");
    EXPECT_TRUE(F().ComboBox1->Visible());
    EXPECT_FALSE(F().ComboBox2->Visible());
    EXPECT_FALSE(Grid().Options() & goColSizing);
    // The picker lies exactly over the cell.
    const TRect cell = Grid().CellRect(5, 2);
    const TPoint at = F().TabControl1->ClientToScreen(Point(F().ComboBox1->Left(), F().ComboBox1->Top()));
    EXPECT_EQ(at, Grid().ClientToScreen(Point(cell.Left, cell.Top)));
    EXPECT_EQ(F().ComboBox1->Width(), cell.Width());
    EXPECT_EQ(F().ComboBox1->Height(), cell.Height());

    // A choice reaches the record when the picker is left.
    F().ComboBox1->UserPick(2);
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "1");
    Click(1, 1);
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "3");
    EXPECT_EQ(Cell(5, 2), "3");
    EXPECT_TRUE(Grid().Options() & goColSizing);
    EXPECT_FALSE(F().ComboBox1->Visible());

    // Moving down column 5 writes the picker's value into every row passed.
    Click(5, 1);
    Key(VK_DOWN);
    Key(VK_DOWN);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(PriceItems[i].MarginGroup.str(), "3") << i;

    // The promotion picker in column 7.
    F().ComboBox2->UserPick(1);
    Click(7, 2);
    EXPECT_FALSE(F().ComboBox1->Visible());
    EXPECT_TRUE(F().ComboBox2->Visible());
    EXPECT_EQ(PriceItems[1].PromotionGroup.str(), "2");
}

TEST_F(GridWindow, AChoiceNotYetLeftIsNotInTheRecord) {
    TPriceItem a = Item(1, "a");
    a.PromotionGroup = "3";
    Open({"A"}, {a});
    F().ComboBox2->SetItemIndex(2);
    Click(7, 1);  // writes "3" from the picker
    F().ComboBox2->UserPick(4);
    Choose(F().Koprovat1);  // the picker still has the focus
    EXPECT_EQ(CopiedItem.PromotionGroup.str(), "3");
    // Typing while the picker lies over the current cell edits the cell beneath it, unchecked.
    Grid().UserFocus();
    EXPECT_EQ(PriceItems[0].PromotionGroup.str(), "5");
    Grid().UserType("x9");
    EXPECT_EQ(PriceItems[0].PromotionGroup.str(), "x9");
}

TEST_F(GridWindow, PickersFollowTheirCellOnScrollAndResize) {
    std::vector<TPriceItem> rows;
    for (int i = 0; i < 60; ++i) rows.push_back(Item(1, "r" + std::to_string(i)));
    Open({"A"}, rows);
    Click(5, 2);
    const TRect before = F().ComboBox1->BoundsRect();
    Grid().UserScroll(2, Grid().LeftCol());
    EXPECT_EQ(F().ComboBox1->Top(), before.Top - (Grid().RowHeights(1) + Grid().GridLineWidth()));
    Grid().UserScroll(10, Grid().LeftCol());  // the cell is out of view
    EXPECT_TRUE(F().ComboBox1->Visible());
    EXPECT_EQ(F().ComboBox1->Width(), 0);
    Grid().UserScroll(1, Grid().LeftCol());
    EXPECT_EQ(F().ComboBox1->BoundsRect(), before);
    const int w = F().ClientWidth(), h = F().ClientHeight();
    F().UserResize(700, 500);  // column 5 is out of view
    EXPECT_EQ(F().ComboBox1->Width(), 0);
    F().UserResize(w, h);
    EXPECT_EQ(F().ComboBox1->BoundsRect(), before);
    // The scroll wrote the picker's value into the record of the current cell.
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "1");
}

TEST_F(GridWindow, AppendRowSelectionsShowNoPickerAndRunNoChooser) {
    Open({"A"}, {Item(1, "a")});
    for (int c : {5, 6, 7}) Click(c, 2);
    EXPECT_FALSE(F().ComboBox1->Visible());
    EXPECT_FALSE(F().ComboBox2->Visible());
    EXPECT_TRUE(Ui().FileDialogs.empty());
    EXPECT_EQ(PriceItems.size(), 1u);
}

TEST_F(GridWindow, PictureChooser) {
    Open({"A"}, {Item(1, "a")});
    Ui().QueueFile("/pics/kabel.jpg");
    Click(6, 1);
    ASSERT_EQ(Ui().FileDialogs.size(), 1u);
    EXPECT_EQ(Ui().FileDialogs[0].Request.Filter, "Internet picture format (*.jpg, *.gif)|*.jpg; *.gif");
    EXPECT_EQ(PriceItems[0].Picture.str(), "/pics/kabel.jpg");
    EXPECT_EQ(Cell(6, 1), "/pics/kabel.jpg");
    Click(1, 1);
    Ui().QueueFileCancel();
    Click(6, 1);
    EXPECT_EQ(PriceItems[0].Picture.str(), "/pics/kabel.jpg");
    EXPECT_FALSE(Grid().Options() & goColSizing);
}

TEST_F(GridWindow, SeparatorRowsKeepColumnOne) {
    Open({"A"}, {Item(1, "a"), Separator(1, "group"), Item(1, "b")});
    Click(1, 2);
    Grid().UserKeyDown(VK_RIGHT);
    EXPECT_EQ(Grid().Col(), 2);
    Grid().UserKeyUp(VK_RIGHT);
    EXPECT_EQ(Grid().Col(), 1);
    // Clicking the separator's group cell writes the picker's value first, then goes back.
    Click(5, 2);
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "1");
    EXPECT_EQ(Grid().Col(), 1);
    EXPECT_EQ(SelectedCol, 1);
}

TEST_F(GridWindow, APickerLeftAfterARefillWritesNoOtherRecord) {
    TPriceItem b = Item(1, "b");
    b.MarginGroup = "7";
    Open({"A"}, {Item(1, "a"), b, Item(1, "c")});
    Click(5, 1);
    F().ComboBox1->UserPick(4);  // "5", the picker has the focus
    SelectedRow = 1;
    // A main-menu command deletes row 1 and refreshes: row 1 now shows b.
    Choose(F().Smazat1);
    EXPECT_EQ(Products(), (std::vector<std::string>{"b", "c"}));
    F().ComboBox1->UserFocus();
    F().StringGrid1->UserFocus();
    F().ComboBox1Exit(F().ComboBox1);  // a late exit as well
    EXPECT_EQ(PriceItems[0].MarginGroup.str(), "7");
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "1");
}

TEST_F(GridWindow, APickerLeftOverARowTypedIntoTheAppendRowWritesThatRow) {
    Open({"A"}, {Item(1, "a")});
    Click(5, 1);  // the picker lies over row 1
    Click(5, 2);  // the append row: the picker stays where it was
    Grid().UserType("7");
    ASSERT_EQ(PriceItems.size(), 2u);
    ASSERT_EQ(SelectedRow, 2);
    F().ComboBox1->UserPick(2);  // "3"
    Click(1, 1);                 // the picker is left: the cell and the record of row 2 take "3"
    EXPECT_EQ(Cell(5, 2), "3");
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "3");
    EXPECT_EQ(PriceItems[0].MarginGroup.str(), "1");
}

TEST_F(GridWindow, TheModesFollowTheMouseButtons) {
    Open({"A"}, {Item(1, "a"), Item(1, "b"), Item(1, "c")});
    Click(1, 3);
    EXPECT_TRUE(Grid().Options() & goEditing);
    EXPECT_FALSE(Grid().Options() & goRowSelect);
    Grid().UserClickCell(2, 1, mbRight);
    EXPECT_FALSE(Grid().Options() & goEditing);
    EXPECT_TRUE(Grid().Options() & (goRowSelect | goRangeSelect));
    EXPECT_EQ(SelectedRow, 3);  // the right click did not move the cell
    ASSERT_EQ(Ui().Popups.size(), 1u);
    EXPECT_EQ(Ui().Popups[0].Menu, F().PopupMenu1);
    const TRect cell = Grid().CellRect(2, 1);
    EXPECT_EQ(Point(Ui().Popups[0].X, Ui().Popups[0].Y),
              Grid().ClientToScreen(Point((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2)));
    // "- řádek" from the pop-up acts on row 3.
    F().Smazat2->UserChoose();
    EXPECT_EQ(Products(), (std::vector<std::string>{"a", "b"}));
    // A right release over the header pops the menu up too.
    Grid().UserMouseUp(mbRight, 0, 5, 5);
    EXPECT_EQ(Ui().Popups.size(), 2u);
}

TEST_F(GridWindow, TheDivisionKeyDividesEveryPrice) {
    Open({"A", "B"}, {Item(1, "a", "", "25"), Item(2, "b", "", "35"), Separator(1), Item(1, "c", "", "7")});
    Click(1, 1);
    Grid().UserKeyPress('\x86');
    std::vector<std::string> prices;
    for (const auto& i : PriceItems) prices.push_back(i.Price.str());
    EXPECT_EQ(prices, (std::vector<std::string>{"2", "4", "0", "1"}));
    EXPECT_EQ(Cell(4, 1), "25");  // the grid shows the old prices until it is refilled
    EXPECT_EQ(PriceItems[0].Product.str(), "\x86");  // the character reached the cell as well

    PriceItems[1].Price = "1,5";
    Grid().UserKeyPress('\x86');
    EXPECT_EQ(Errors(), std::vector<std::string>{"'1,5' is not a valid integer value"});
    EXPECT_EQ(PriceItems[0].Price.str(), "2");  // nothing changed
}

TEST_F(GridWindow, EditingRowOneThenShowingAnEmptySheetAddsNoRow) {
    Open({"A", "B"}, {Item(1, "a")});
    Click(1, 1);
    Grid().UserType("x");
    F().TabControl1->UserClickTab(1);
    Click(2, 1);  // the editor left open on row 1 closes over the empty sheet's append row
    EXPECT_EQ(Products(), std::vector<std::string>{"x"});
    // Typing into an editor carried over a refill is an edit like any other.
    F().TabControl1->UserClickTab(0);
    Click(1, 1);
    Grid().UserType("y");
    F().TabControl1->UserClickTab(1);
    Grid().UserType("z");
    EXPECT_EQ(Products(), (std::vector<std::string>{"y", "z"}));
    EXPECT_EQ(PriceItems[1].Sheet, 2);
}

// A price typed on row 1, then a command refills the grid with another record in row 1 while the
// editor is still open; the editor then closes as the user clicks another cell.
struct RefillCase {
    const char* name;
    std::function<void(GridWindow&)> refill;
};

class EditorAcrossARefill : public GridWindow, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(EditorAcrossARefill, StoresNothingIntoTheRowNowUnderIt) {
    Open({"A", "B"}, {Item(1, "b", "", "5"), Item(1, "a", "", "dohodou"), Item(2, "c", "", "dohodou")});
    Click(4, 1);
    Grid().UserType("7");
    GetParam().refill(*this);
    ASSERT_EQ(Cell(4, 1), "dohodou");
    Click(2, 1);
    EXPECT_EQ(RecordOfRow(F(), 1)->Price.str(), "dohodou");
    EXPECT_TRUE(Ui().Messages.empty()) << Ui().MessageTexts().front();
    for (const TPriceItem& item : PriceItems) {
        if (item.Product == "b") {
            EXPECT_EQ(item.Price.str(), "7");  // the typed text stays stored
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorAcrossARefill,
    ::testing::Values(RefillCase{"TabChange", [](GridWindow& t) { t.F().TabControl1->UserClickTab(1); }},
                      RefillCase{"Sort", [](GridWindow& t) { t.Choose(t.F().Manufacturer1); }},
                      RefillCase{"DeleteRow", [](GridWindow& t) { t.Choose(t.F().Smazat1); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
