// The grid's columns, RowList and the refill of the grid from the shown sheet.
#include "app/main_form.h"
#include "platform/runtime/convert.h"
#include "platform/runtime/text.h"
#include "sheetgrid/grid_state.h"

std::vector<std::int32_t> RowList(1, 0);

namespace {

std::string LimitHeader(const char* name, std::int32_t limit) { return name + IntToStr(limit) + ")"; }

}  // namespace

void TForm1::WriteColumnHeaders(const std::int32_t (&limits)[3]) {
    WriteLimitHeaders(limits);
    StringGrid1->SetCells(3, 0, "Popis");
    StringGrid1->SetCells(5, 0, "Sazba");
    StringGrid1->SetCells(6, 0, "Náhled"_cp);
    StringGrid1->SetCells(7, 0, "Akce");
}

void TForm1::WriteLimitHeaders(const std::int32_t (&limits)[3]) {
    StringGrid1->SetCells(1, 0, LimitHeader("Oznaceni (", limits[0]));
    StringGrid1->SetCells(2, 0, LimitHeader("Nazev (", limits[1]));
    StringGrid1->SetCells(4, 0, LimitHeader("Cena (", limits[2]));
}

void TForm1::ShowSheet() {
    CloseEditorForRefill(*this);
    ComboBox1->Hide();
    ComboBox2->Hide();

    // Empty row 1 and shrink to the header and the append row (the rows below go with the
    // shrink); a current cell below row 1 moves to row 1 through the grid's own cell selection.
    TStringGrid& grid = *StringGrid1;
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, 1, "");
    grid.SetRowCount(2);

    const int sheet = TabControl1->TabIndex() + 1;
    RowList.resize(1);
    for (std::size_t i = 0; i < PriceItems.size(); ++i)
        if (PriceItems[i].Sheet == sheet) RowList.push_back(static_cast<std::int32_t>(i));

    const int rows = static_cast<int>(RowList.size()) - 1;
    grid.SetRowCount(rows + 2);
    std::string number, description;
    for (int r = 1; r <= rows; ++r) {
        TPriceItem& item = PriceItems[RowList[r]];
        if (item.MarginGroup.Len == 0) item.MarginGroup = "1";
        if (item.PromotionGroup.Len == 0) item.PromotionGroup = "1";
        number = IntToStr(r);
        number += "   ";
        description.clear();
        for (const ShortString& piece : item.Description) description += piece.view();
        grid.SetCells(0, r, number);
        grid.SetCells(1, r, item.Product.view());
        grid.SetCells(2, r, item.Type.view());
        grid.SetCells(3, r, description);
        grid.SetCells(4, r, item.Price.view());
        grid.SetCells(5, r, item.MarginGroup.view());
        grid.SetCells(6, r, item.Picture.view());
        grid.SetCells(7, r, item.PromotionGroup.view());
    }
    for (int c = 0; c < grid.ColCount(); ++c) grid.SetCells(c, rows + 1, "");
}
