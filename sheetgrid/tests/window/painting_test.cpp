// Cell painting, the picker items and the status bar.
#include "sheetgrid/tests/window/grid_fixture.h"

namespace {

class Painting : public GridWindow {
public:
    struct Painted {
        TColor fill = 0;
        std::vector<TRecordingCanvas::Op> texts;  // what the handler wrote
        TRect inner;                              // the cell less 2 pixels on every side
    };

    Painted Paint(int c, int r, TGridDrawState state = 0) {
        TRecordingCanvas canvas;
        const TRect rect = Grid().CellRect(c, r);
        Grid().PaintCell(canvas, c, r, rect, state | (c == 0 || r == 0 ? gdFixed : 0));
        // The handler's fill covers the whole cell and comes after the grid's own drawing.
        size_t last = canvas.Ops.size();
        for (size_t i = 0; i < canvas.Ops.size(); ++i)
            if (canvas.Ops[i].kind == TRecordingCanvas::Op::Fill && canvas.Ops[i].rect == rect) last = i;
        Painted p;
        EXPECT_LT(last, canvas.Ops.size());
        if (last == canvas.Ops.size()) return p;
        p.fill = canvas.Ops[last].color;
        for (size_t i = last + 1; i < canvas.Ops.size(); ++i)
            if (canvas.Ops[i].kind == TRecordingCanvas::Op::Text) p.texts.push_back(canvas.Ops[i]);
        p.inner = rect;
        InflateRect(p.inner, -2, -2);
        return p;
    }
    int Width(const std::string& s) { return TMetricCanvas().MeasureText(s); }
};

TEST_F(Painting, AlignmentCurrencyAndPrefix) {
    std::vector<TPriceItem> rows;
    for (int i = 0; i < 6; ++i) rows.push_back(Item(1, "r"));
    TPriceItem p = Item(1, "A&B", "", "120");
    p.Description[0] = "one\r\ntwo";
    rows.push_back(p);
    Open({"A"}, rows);
    const std::string currency = Settings.ExportCurrency.str();

    // Row 7: "7" and three blanks, right-aligned against the inner edge.
    Painted n = Paint(0, 7);
    ASSERT_EQ(n.texts.size(), 1u);
    EXPECT_EQ(n.texts[0].text, "7   ");
    EXPECT_EQ(n.texts[0].x, n.inner.Right - Width("7   "));
    EXPECT_EQ(n.texts[0].y, n.inner.Top);

    // The price with a blank and the currency, right-aligned; the cell keeps 120.
    Painted price = Paint(4, 7);
    ASSERT_EQ(price.texts.size(), 1u);
    EXPECT_EQ(price.texts[0].text, "120 " + currency);
    EXPECT_EQ(price.texts[0].x, price.inner.Right - Width("120 " + currency));
    EXPECT_EQ(Cell(4, 7), "120");
    EXPECT_EQ(price.fill, Grid().Color());

    // '&' is a prefix: not drawn, the next character underlined.
    Painted product = Paint(1, 7);
    ASSERT_EQ(product.texts.size(), 1u);
    EXPECT_EQ(product.texts[0].text, "AB");
    EXPECT_EQ(product.texts[0].underline, 1);
    EXPECT_EQ(product.texts[0].x, product.inner.Left);

    // A line break starts a new line at the top of the inner rectangle.
    Painted desc = Paint(3, 7);
    ASSERT_EQ(desc.texts.size(), 2u);
    EXPECT_EQ(desc.texts[0].text, "one");
    EXPECT_EQ(desc.texts[0].y, desc.inner.Top);
    EXPECT_GT(desc.texts[1].y, desc.texts[0].y);

    // Centred: the groups, the header and the append row.
    Painted group = Paint(5, 7);
    ASSERT_EQ(group.texts.size(), 1u);
    EXPECT_EQ(group.texts[0].x, group.inner.Left + (group.inner.Width() - Width("1")) / 2);
    Painted header = Paint(1, 0);
    ASSERT_EQ(header.texts.size(), 1u);
    EXPECT_EQ(header.texts[0].x, header.inner.Left + (header.inner.Width() - Width(Cell(1, 0))) / 2);
    Grid().SetCells(1, 8, "zz");  // the append row's text, were there one
    Painted append = Paint(1, 8);
    ASSERT_EQ(append.texts.size(), 1u);
    EXPECT_EQ(append.texts[0].x, append.inner.Left + (append.inner.Width() - Width("zz")) / 2);
    // An empty price shows the blank and the currency alone.
    PriceItems[0].Price = "";
    F().ShowSheet();
    ASSERT_EQ(Paint(4, 1).texts.size(), 1u);
    EXPECT_EQ(Paint(4, 1).texts[0].text, " " + currency);
}

TEST_F(Painting, SeparatorRowsAreLightRedAndShowThreeColumns) {
    TPriceItem s = Separator(1, "Group");
    s.Picture = "/x.jpg";
    Open({"A"}, {Item(1, "a"), s});
    for (int c = 0; c < 8; ++c) {
        for (TGridDrawState state : {TGridDrawState(0), gdSelected | gdFocused}) {
            Painted p = Paint(c, 2, state);
            EXPECT_EQ(p.fill, 0x00AAAAFF) << c;
            if (c <= 2) {
                ASSERT_EQ(p.texts.size(), 1u) << c;
                EXPECT_EQ(p.texts[0].text, Cell(c, 2));
            } else {
                EXPECT_TRUE(p.texts.empty()) << c << " " << p.texts[0].text;
            }
        }
    }
    EXPECT_EQ(Paint(0, 2).texts[0].x, Paint(0, 2).inner.Right - Width("2   "));
    EXPECT_EQ(Paint(2, 2).texts[0].x, Paint(2, 2).inner.Left);
    // A selected ordinary row takes the grid's highlight.
    EXPECT_EQ(Paint(1, 1, gdSelected).fill, clHighlight);
}

TEST_F(Painting, PickerItems) {
    Open({"A"}, {Item(1, "a")});
    auto drawn = [](TComboBox* box, int index) {
        TRecordingCanvas canvas;
        box->DrawItem(canvas, index, Rect(0, 13 * index, 40, 13 * index + 13), 0);
        auto texts = canvas.Texts();
        EXPECT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts.empty() ? 0 : texts[0].x, 2);
        return texts.empty() ? std::string() : texts[0].text;
    };
    EXPECT_EQ(drawn(F().ComboBox1, 0), "1 (*1]");
    EXPECT_EQ(drawn(F().ComboBox1, 9), "10 (*1]");
    EXPECT_EQ(drawn(F().ComboBox2, 0), "1 (Novinka]");
    EXPECT_EQ(drawn(F().ComboBox2, 4), "5 (Akce]");
    Settings.PromotionNames[1] = "Nové"_cp;
    EXPECT_EQ(drawn(F().ComboBox2, 0), "1 (Nové]"_cp);
}

class StatusBar : public GridWindow {
public:
    std::vector<std::string> Over(int c, int r) {
        const TRect cell = Grid().CellRect(c, r);
        Grid().UserMouseMove(0, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        return Panels();
    }
    std::vector<std::string> Panels() {
        return {F().StatusBar1->PanelText(0), F().StatusBar1->PanelText(1), F().StatusBar1->PanelText(2)};
    }
};

TEST_F(StatusBar, TextsOfTheCellUnderTheMouse) {
    TSettings s = DefaultSettings();
    s.Coefficients[2] = "*1,2";
    TPriceItem a = Item(1, "Kabel", "", "120");
    a.MarginGroup = "3";
    a.PromotionGroup = "2";
    Open({"A"}, {a, Separator(1)}, s);
    const std::string currency = Settings.ExportCurrency.str();
    using V = std::vector<std::string>;
    EXPECT_EQ(Over(1, 1), (V{"X:1", "Y:1", "Kabel"}));
    EXPECT_EQ(Over(4, 1), (V{"X:4", "Y:1", "120 " + currency}));
    EXPECT_EQ(Over(5, 1), (V{"X:5", "Y:1", "3 (*1,2)"}));
    EXPECT_EQ(Over(7, 1), (V{"X:7", "Y:1", "2 (Prodej)"}));
    EXPECT_EQ(Over(7, 2), (V{"X:7", "Y:2", "0 (Akce :)"}));
    EXPECT_EQ(Over(5, 2), (V{"X:5", "Y:2", "0"}));  // no coefficient for group 0
    EXPECT_EQ(Over(0, 2), (V{"X:0", "Y:2", "2   "}));

    // Over the append row, the header or no cell: the selected cell.
    Click(4, 1);
    EXPECT_EQ(Over(3, 3), (V{"X:4", "Y:1", "120 " + currency}));
    EXPECT_EQ(Over(3, 0), (V{"X:4", "Y:1", "120 " + currency}));
    Grid().UserMouseMove(0, Grid().ClientWidth() - 1, Grid().ClientHeight() - 1);
    EXPECT_EQ(Panels(), (V{"X:4", "Y:1", "120 " + currency}));
    // The append row's empty group cell selected: no conversion error.
    Click(5, 3);
    EXPECT_EQ(Over(3, 3), (V{"X:5", "Y:3", ""}));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StatusBar, AGroupThatIsNoNumberKeepsTheLastText) {
    TPriceItem a = Item(1, "a");
    a.MarginGroup = "x";
    Open({"A"}, {a, Item(1, "b")});
    Over(1, 2);
    Over(5, 1);
    EXPECT_EQ(Errors(), std::vector<std::string>{"'x' is not a valid integer value"});
    EXPECT_EQ(Panels(), (std::vector<std::string>{"X:5", "Y:1", "b"}));
}

}  // namespace
