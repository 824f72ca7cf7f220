// The row commands, the sheet commands with the rename editor, and the sort commands.
#include "sheetgrid/tests/window/grid_fixture.h"

namespace {

std::vector<int> Sheets() {
    // The numbers are stored as int because a vector of bytes would print as characters when a
    // comparison fails.
    std::vector<int> out;
    for (const auto& i : PriceItems) out.push_back(i.Sheet);
    return out;
}

// ---- row commands

TEST_F(GridWindow, PasteBeforeAnyCopyPastesAnEmptyRow) {
    // Sheet A has one record in grid row 1, so row 2 is the append row, which has no record behind
    // it yet.
    Open({"A"}, {Item(1, "a")});
    Click(1, 2);  // the append row
    Choose(F().Vloit1);
    ASSERT_EQ(PriceItems.size(), 2u);
    const TPriceItem& p = PriceItems[1];
    EXPECT_EQ(p.Sheet, 1);
    EXPECT_EQ(p.Product.Len + p.Type.Len + p.Picture.Len, 0);
    // An empty clipboard price becomes "0" on pasting, and the clipboard record itself is changed
    // too, as the check on CopiedItem shows.
    EXPECT_EQ(p.Price.str(), "0");
    EXPECT_EQ(p.MarginGroup.str(), "1");  // filled in by the refresh
    EXPECT_EQ(p.PromotionGroup.str(), "1");
    EXPECT_EQ(CopiedItem.Price.str(), "0");
    EXPECT_EQ(Grid().Row(), 2);
    // The header, two records and the append row make four.
    EXPECT_EQ(Grid().RowCount(), 4);
}

TEST_F(GridWindow, CopyAndPasteOntoARowOfAnotherSheet) {
    // The empty price is deliberate: every other field must arrive as copied, while this one turns
    // into "0".
    TPriceItem src = Item(1, "src", "typ", "");
    src.Picture = "/p.jpg";
    src.MarginGroup = "4";
    src.PromotionGroup = "2";
    Open({"A", "B"}, {src, Item(2, "x"), Item(2, "y")});
    Click(1, 1);
    Choose(F().Koprovat1);
    F().TabControl1->UserClickTab(1);
    // Row 2 of the second sheet is the record "y" at array index 2. The paste overwrites it
    // instead of inserting, and the record keeps its own sheet number, 2, not the 1 of the copied
    // one.
    Click(1, 2);
    Choose(F().Vloit2);
    EXPECT_EQ(Products(), (std::vector<std::string>{"src", "x", "src"}));
    const TPriceItem& p = PriceItems[2];
    EXPECT_EQ(p.Sheet, 2);
    EXPECT_EQ(p.Type.str(), "typ");
    EXPECT_EQ(p.Picture.str(), "/p.jpg");
    EXPECT_EQ(p.MarginGroup.str(), "4");
    EXPECT_EQ(p.PromotionGroup.str(), "2");
    EXPECT_EQ(p.Price.str(), "0");
    EXPECT_EQ(CopiedItem.Price.str(), "0");
    EXPECT_EQ(PriceItems[0].Sheet, 1);  // the copied row stays
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_EQ(SelectedRow, 2);
}

TEST_F(GridWindow, CopyOnTheAppendRowKeepsTheClipboard) {
    Open({"A"}, {Item(1, "a")});
    Click(1, 1);
    Choose(F().Koprovat1);
    Click(1, 2);
    // The append row has no record to copy, so the earlier copy of "a" must survive.
    Choose(F().Koprovat2);
    EXPECT_EQ(CopiedItem.Product.str(), "a");
}

TEST_F(GridWindow, DeleteRow) {
    Open({"A", "B"}, {Item(1, "a"), Item(2, "x"), Item(1, "b")});
    Click(1, 3);  // the append row: nothing removed, the grid refreshed
    Choose(F().Smazat1);
    EXPECT_EQ(Products(), (std::vector<std::string>{"a", "x", "b"}));
    EXPECT_EQ(Grid().Row(), 3);
    // Row 2 of sheet A is "b", at array index 2 because the record of sheet B lies between. Taking
    // the grid row for an array index would delete the wrong record.
    Click(1, 2);
    Choose(F().Smazat1);
    EXPECT_EQ(Products(), (std::vector<std::string>{"a", "x"}));
    EXPECT_EQ(Grid().Row(), 2);  // the new append row
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", ""}));
    Click(1, 1);
    Choose(F().Smazat2);
    EXPECT_EQ(Column(1), (std::vector<std::string>{""}));
    // With no records left on the sheet, only the header slot remains.
    EXPECT_EQ(RowList.size(), 1u);
}

TEST_F(GridWindow, InsertRowsAndSeparators) {
    // The record of sheet B comes first in the array, so grid row 1 is array index 1. The new row
    // must land there, before "a", and not at the front.
    Open({"A", "B"}, {Item(2, "x"), Item(1, "a"), Item(1, "b")});
    Click(1, 1);
    Choose(F().dek2);
    EXPECT_EQ(Products(), (std::vector<std::string>{"x", "", "a", "b"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"", "a", "b", ""}));
    EXPECT_EQ(PriceItems[1].Price.str(), "0");
    EXPECT_EQ(PriceItems[1].MarginGroup.str(), "1");
    EXPECT_EQ(Grid().Row(), 1);
    Click(1, 4);  // the append row
    Choose(F().odlova1);
    ASSERT_EQ(PriceItems.size(), 5u);
    // Inserting on the append row has no record to go before, so the separator goes to the end of
    // the array.
    const TPriceItem& s = PriceItems.back();
    EXPECT_TRUE(IsSeparator(s));
    EXPECT_EQ(s.Sheet, 1);
    EXPECT_EQ(s.Price.str(), "0");
    // A separator gets group "0", whereas the plain row inserted above got "1".
    EXPECT_EQ(s.MarginGroup.str(), "0");
    EXPECT_EQ(s.PromotionGroup.str(), "0");
    EXPECT_EQ(Grid().Row(), 4);
    // Sheet A now shows four records, besides the header and the append row.
    EXPECT_EQ(Grid().RowCount(), 6);
}

// ---- sheet commands

TEST_F(GridWindow, AddingASheet) {
    Open({"A", "B"}, {Item(1, "a")});
    Choose(F().Add1);
    // The name takes its number from the new count of tabs, 3. The sheet is selected at once and
    // starts with one record of its own.
    EXPECT_EQ(F().TabControl1->Tabs().Items(), (std::vector<std::string>{"A", "B", "Nový 3"_cp}));
    EXPECT_EQ(F().TabControl1->TabIndex(), 2);
    const TPriceItem& row = PriceItems.back();
    EXPECT_EQ(row.Sheet, 3);
    // The starting record's description is five spaces and not empty, so the grid cell holds those
    // spaces as well.
    EXPECT_EQ(row.JoinedDescription(), "     ");
    EXPECT_EQ(Column(3), (std::vector<std::string>{"     ", ""}));
    EXPECT_EQ(Column(4), (std::vector<std::string>{"0", ""}));
}

TEST_F(GridWindow, The256thSheetIsRefused) {
    std::vector<std::string> sheets;
    // Sheet numbers are held in a byte and start at 1, so 255 is the last. A 256th would wrap
    // round to 0, the number rows get when no tab is selected.
    for (int i = 0; i < 255; ++i) sheets.push_back("s" + std::to_string(i));
    Open(sheets, {Item(1, "a")});
    Choose(F().Add1);
    EXPECT_EQ(F().TabControl1->Tabs().Count(), 255);
    // The refusal must leave no trace: neither a tab nor a starting record for it.
    EXPECT_EQ(PriceItems.size(), 1u);
    ASSERT_EQ(Ui().Messages.size(), 1u);
    EXPECT_EQ(Ui().Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Ui().Messages[0].Text, "Sešit už má 255 listů, další list přidat nelze."_cp);
}

// The tab fields count from 0 while the sheet numbers count from 1, so tab 1 stands for the
// records with sheet 2. The lists of products and sheets run in array order over the whole
// workbook, the last list down column 1 of the grid.
struct DeleteCase {
    const char* name;
    int tab;
    std::vector<std::string> products;
    std::vector<int> sheets;
    std::vector<std::string> tabs;
    int selected;
    std::vector<std::string> shown;
};

class DeleteSheet : public GridWindow, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteSheet, RemovesItsRowsAndRenumbersLaterSheets) {
    const DeleteCase& c = GetParam();
    Open({"A", "B", "C"}, {Item(1, "a1"), Item(2, "b1"), Item(1, "a2"), Item(3, "c1"), Item(2, "b2"), Item(1, "a3")});
    F().TabControl1->UserClickTab(c.tab);
    // The answer has to be queued before the command, because the box is asked and answered within
    // Choose.
    Ui().QueueAnswer(mrYes);
    Choose(F().Delete1);
    ASSERT_EQ(Ui().Messages.size(), 1u);
    EXPECT_EQ(Ui().Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Ui().Messages[0].Text, "Smazat data tohoto listu ?");
    EXPECT_EQ(Ui().Messages[0].Buttons, mbYesNo);
    EXPECT_EQ(Products(), c.products);
    EXPECT_EQ(Sheets(), c.sheets);
    EXPECT_EQ(F().TabControl1->Tabs().Items(), c.tabs);
    EXPECT_EQ(F().TabControl1->TabIndex(), c.selected);
    EXPECT_EQ(Column(1), c.shown);
}

// The selection goes to the tab before the deleted one, which for the first tab means -1: no sheet
// is shown and the grid has only its append row. In "Second" c1 drops from sheet 3 to 2; in "Last"
// no later sheet exists, so the numbers stay.
INSTANTIATE_TEST_SUITE_P(
    Table, DeleteSheet,
    ::testing::Values(
        DeleteCase{"Second", 1, {"a1", "a2", "c1", "a3"}, {1, 1, 2, 1}, {"A", "C"}, 0, {"a1", "a2", "a3", ""}},
        DeleteCase{"First", 0, {"b1", "c1", "b2"}, {1, 2, 1}, {"B", "C"}, -1, {""}},
        DeleteCase{"Last", 2, {"a1", "b1", "a2", "b2", "a3"}, {1, 2, 1, 2, 1}, {"A", "B"}, 1, {"b1", "b2", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GridWindow, DeletingAsksFirstAndNeedsATab) {
    Open({"A"}, {Item(1, "a")});
    // Only a Yes deletes. The first command is answered No, the second finds no queued answer, and
    // both leave the sheet as it was.
    Ui().QueueAnswer(mrNo);
    Choose(F().Delete1);
    Choose(F().Delete1);  // the box closed without an answer
    EXPECT_EQ(PriceItems.size(), 1u);
    EXPECT_EQ(F().TabControl1->Tabs().Count(), 1);
    Ui().QueueAnswer(mrYes);
    Choose(F().Delete1);
    EXPECT_TRUE(PriceItems.empty());
    EXPECT_EQ(F().TabControl1->Tabs().Count(), 0);
    // Even without any tab the grid keeps its header and one append row.
    EXPECT_EQ(Grid().RowCount(), 2);
    // No tab selected: nothing to delete, nothing asked.
    Choose(F().Delete1);
    // Four delete commands but three boxes, as the last one found no tab and did not ask.
    EXPECT_EQ(Ui().Messages.size(), 3u);
}

TEST_F(GridWindow, RenameEditorOpensOnlyStrictlyInsideTheSelectedTab) {
    Open({"Alpha", "Beta"}, {Item(1, "a")});
    TTabControl& tabs = *F().TabControl1;
    const TRect r = tabs.TabRect(0);
    struct Probe {
        TMouseButton button;
        int x, y;
        bool opens;
    };
    // A point on any of the four edges does not count as inside, nor does another button in the
    // middle of the tab. The probe that opens the editor has to be last, since an open editor
    // would falsify the checks after it.
    const Probe probes[] = {{mbRight, r.Left, r.Top + 5, false},       {mbRight, r.Left + 5, r.Top, false},
                            {mbRight, r.Right, r.Top + 5, false},      {mbRight, r.Left + 5, r.Bottom, false},
                            {mbLeft, r.Left + 5, r.Top + 5, false},    {mbMiddle, r.Left + 5, r.Top + 5, false},
                            {mbRight, r.Left + 1, r.Top + 1, true}};
    for (const auto& p : probes) {
        tabs.UserMouseDown(p.button, 0, p.x, p.y);
        tabs.UserMouseUp(p.button, 0, p.x, p.y);
        EXPECT_EQ(F().Edit3->Visible(), p.opens) << p.x << "," << p.y;
    }
    // The last probe left the editor open, covering its tab exactly, filled with the name and
    // holding the focus.
    EXPECT_EQ(F().Edit3->BoundsRect(), r);
    EXPECT_EQ(F().Edit3->Text(), "Alpha");
    EXPECT_TRUE(F().Edit3->Focused());
    // A right click on another tab does not open it.
    F().Edit3->UserKeyDown(VK_RETURN);
    EXPECT_FALSE(F().Edit3->Visible());
    // The right click on the other tab neither opens the editor nor selects that tab, hence index
    // 0 below.
    tabs.UserClickTab(1, mbRight);
    EXPECT_FALSE(F().Edit3->Visible());
    EXPECT_EQ(tabs.TabIndex(), 0);
}

TEST_F(GridWindow, RenamingStoresTheTextAndBlocksTabChanges) {
    Open({"Alpha", "Beta"}, {Item(1, "a"), Item(2, "b")});
    TTabControl& tabs = *F().TabControl1;
    tabs.UserClickTab(0, mbRight);
    ASSERT_TRUE(F().Edit3->Visible());
    // The spaces around the name are stored as typed; nothing is trimmed.
    F().Edit3->UserEditText("  Nové  "_cp);
    // Escape does not cancel: the editor stays open with its text.
    F().Edit3->UserKeyDown(VK_ESCAPE);
    EXPECT_TRUE(F().Edit3->Visible());
    tabs.UserClickTab(1);  // refused while renaming
    EXPECT_EQ(tabs.TabIndex(), 0);
    // Losing the focus ends the rename and stores the text, just as Enter does. Only then does a
    // click on another tab work again.
    Click(1, 1);  // the focus moves to the grid
    EXPECT_FALSE(F().Edit3->Visible());
    EXPECT_EQ(tabs.Tabs()[0], "  Nové  "_cp);
    tabs.UserClickTab(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b", ""}));
    // Enter stores an empty name.
    tabs.UserClickTab(1, mbRight);
    F().Edit3->UserEditText("");
    F().Edit3->UserKeyDown(VK_RETURN);
    EXPECT_EQ(tabs.Tabs()[1], "");
    EXPECT_TRUE(Ui().Messages.empty());
}

// More sheets than the tab strip shows at once.
std::vector<std::string> ManySheets() {
    std::vector<std::string> sheets;
    // Names count from 1 and tabs from 0, so tab 1 reads "List 2".
    for (int i = 1; i <= 24; ++i) sheets.push_back("List " + std::to_string(i));
    return sheets;
}

TEST_F(GridWindow, ANewSheetPastTheRightEdgeIsShownAndCanBeRenamed) {
    Open(ManySheets(), {Item(1, "a")});
    TTabControl& tabs = *F().TabControl1;
    ASSERT_TRUE(tabs.ArrowsVisible());
    Choose(F().Add1);
    // The new tab is the 25th, index 24. It was added beyond the visible part, so the strip has to
    // scroll for it to lie wholly between the left edge and the arrows, as checked next.
    ASSERT_EQ(tabs.TabIndex(), 24);
    const TRect r = tabs.TabRect(24);
    EXPECT_GE(r.Left, 0);
    EXPECT_LE(r.Right, tabs.ArrowRect(false).Left);
    tabs.UserMouseDown(mbRight, 0, r.Left, r.Top + 5);  // on its left edge
    EXPECT_FALSE(F().Edit3->Visible());
    // One pixel in from both edges is enough. The editor must take the tab's place after
    // scrolling, not the one it would have had before.
    tabs.UserMouseDown(mbRight, 0, r.Left + 1, r.Top + 1);
    ASSERT_TRUE(F().Edit3->Visible());
    EXPECT_EQ(F().Edit3->BoundsRect(), r);
    F().Edit3->UserEditText("Sklad");
    F().Edit3->UserKeyDown(VK_RETURN);
    EXPECT_EQ(tabs.Tabs()[24], "Sklad");
}

// The tab strip scrolling under an open rename editor carries the editor with its tab; once the
// tab scrolls out of sight the rename ends as a click elsewhere would, storing the text.
TEST_F(GridWindow, TheRenameEditorMovesWithItsTabWhenTheStripScrolls) {
    Open(ManySheets(), {Item(1, "a")});
    TTabControl& tabs = *F().TabControl1;
    ASSERT_TRUE(tabs.ArrowsVisible());
    // The tab is selected with the left button first, because a right click opens the editor only
    // on the selected tab.
    tabs.UserClickTab(1);
    tabs.UserClickTab(1, mbRight);
    ASSERT_TRUE(F().Edit3->Visible());
    F().Edit3->UserEditText("Sklad");
    const TRect right = tabs.ArrowRect(true);
    // One press scrolls the strip by one tab, so tab 1 becomes the first visible and the editor
    // has to follow it to the new rectangle. The name is not stored yet.
    tabs.UserMouseDown(mbLeft, 0, right.Left + 2, right.Top + 2);
    tabs.UserMouseUp(mbLeft, 0, right.Left + 2, right.Top + 2);
    ASSERT_EQ(tabs.FirstVisibleTab(), 1);
    EXPECT_TRUE(F().Edit3->Visible());
    EXPECT_EQ(F().Edit3->BoundsRect(), tabs.TabRect(1));
    EXPECT_EQ(tabs.Tabs()[1], "List 2");
    // The second press pushes tab 1 out on the left. That alone closes the editor and stores the
    // name, while the tab stays selected.
    tabs.UserMouseDown(mbLeft, 0, right.Left + 2, right.Top + 2);
    EXPECT_FALSE(F().Edit3->Visible());
    EXPECT_EQ(tabs.Tabs()[1], "Sklad");
    EXPECT_EQ(tabs.TabIndex(), 1);
    EXPECT_TRUE(Ui().Messages.empty());
}

TEST_F(GridWindow, ASheetAddedDuringARenameGetsTheName) {
    Open({"Alpha"}, {Item(1, "a")});
    F().TabControl1->UserClickTab(0, mbRight);
    F().Edit3->UserEditText("Nova");
    // The new sheet is selected while the editor is still open. Enter stores into the tab selected
    // at that moment, so "Alpha" keeps its name and the new tab becomes "Nova".
    Choose(F().Add1);
    F().Edit3->UserKeyDown(VK_RETURN);
    EXPECT_EQ(F().TabControl1->Tabs().Items(), (std::vector<std::string>{"Alpha", "Nova"}));
}

// ---- sort commands

TEST_F(GridWindow, SortWithSeparatorsElsewhereSortsOnlyTheShownSheet) {
    // The separator is on sheet B, yet it limits the sort of sheet A. Places 0, 2 and 4 go from Č,
    // Z, a to a, Z, Č, while z and b stay out of order on the sheet not shown.
    Open({"A", "B"}, {Item(1, "Č"_cp), Item(2, "z"), Item(1, "Z"), Separator(2, "sep"), Item(1, "a"), Item(2, "b")});
    Choose(F().Manufacturer1);
    ASSERT_EQ(Ui().Messages.size(), 1u);
    EXPECT_EQ(Ui().Messages[0].Kind, TMessageKind::Warning);
    EXPECT_EQ(Ui().Messages[0].Text, "Jsou použity oddělovače dat, setříděna bude pouze tato stránka!"_cp);
    EXPECT_EQ(Products(), (std::vector<std::string>{"a", "z", "Z", "sep", "Č"_cp, "b"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"a", "Z", "Č"_cp, ""}));
}

TEST_F(GridWindow, SortWithoutSeparatorsSortsTheWholeWorkbook) {
    // Without a separator the records of both sheets are sorted together, each keeping its sheet
    // number. The prices 30, 9, empty, 10, 1 become 9, 30, empty, 1, 10.
    Open({"A", "B"}, {Item(1, "c", "", "30"), Item(2, "x", "", "9"), Item(1, "e", "", ""), Item(1, "a", "", "10"),
                      Item(2, "y", "", "1")});
    Choose(F().Price1);
    EXPECT_TRUE(Ui().Messages.empty());
    // The empty price stays and divides the array.
    EXPECT_EQ(Products(), (std::vector<std::string>{"x", "c", "e", "y", "a"}));
    EXPECT_EQ(Column(1), (std::vector<std::string>{"c", "e", "a", ""}));
}

TEST_F(GridWindow, ABadPriceStopsTheSortBeforeAnythingMoves) {
    // The first two prices are out of order, so an exchange made before "x" was read would show up
    // as "a" in front of "b".
    Open({"A"}, {Item(1, "b", "", "2"), Item(1, "a", "", "1"), Item(1, "c", "", "x")});
    // The selection starts on row 3 so that the return to row 1 proves the grid was refreshed even
    // though the sort failed.
    Click(1, 3);
    Choose(F().Price1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"'x' is not a valid floating point value"});
    EXPECT_EQ(Products(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(Grid().Row(), 1);  // refreshed
    EXPECT_EQ(Column(1), (std::vector<std::string>{"b", "a", "c", ""}));
}

}  // namespace
