// Fonts, brushes and the canvas that cells and owner-drawn items are painted on.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/controls/types.h"

using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;
constexpr int DEFAULT_CHARSET = 1, EASTEUROPE_CHARSET = 238;

class TFont {
public:
    std::string Name = "MS Sans Serif";
    int Size = 8;  // points; pixel height at 96 dpi is Size * 96 / 72
    TColor Color = clWindowText;
    TFontStyles Style = 0;
    int Charset = DEFAULT_CHARSET;
    int PixelHeight() const { return (Size * 96 + 36) / 72; }
    bool operator==(const TFont&) const = default;
};

enum TBrushStyle { bsSolid, bsClear };
class TBrush {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

class TPen {
public:
    TColor Color = clBlack;
    int Width = 1;
};

// Text drawing flags.
constexpr unsigned DT_LEFT = 0, DT_CENTER = 1, DT_RIGHT = 2, DT_VCENTER = 4, DT_BOTTOM = 8, DT_WORDBREAK = 0x10,
                   DT_SINGLELINE = 0x20, DT_NOCLIP = 0x100, DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;

// A canvas: drawing state plus a few primitives a painter implements. The text layout (lines,
// alignment, word breaks, the '&' prefix) is done here once for every painter.
class TCanvas {
public:
    virtual ~TCanvas() = default;
    TBrush Brush;
    TFont Font;
    TPen Pen;

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);  // one-pixel frame in the brush colour
    void MoveTo(int x, int y) { PenPos = Point(x, y); }
    void LineTo(int x, int y);
    void TextOut(int x, int y, const std::string& text);
    void TextRect(const TRect& clip, int x, int y, const std::string& text);
    // Text in a rectangle, as the system's DrawText does; returns the height of the text drawn.
    // With DT_CALCRECT nothing is drawn and r gets the size the text needs.
    int DrawText(const std::string& text, TRect& r, unsigned flags);
    int DrawText(const std::string& text, const TRect& r, unsigned flags) {
        TRect copy = r;
        return DrawText(text, copy, flags);
    }
    void DrawFocusRect(const TRect& r);
    int TextWidth(const std::string& text) { return MeasureText(text); }
    int TextHeight(const std::string& text);
    TPoint PenPos;

    // What a painter implements. Texts are code page 1250; colours may be system colours.
    virtual void PaintRect(const TRect& r, TColor color) = 0;
    virtual void PaintLine(int x1, int y1, int x2, int y2, TColor color, int width) = 0;
    // One line of text with its top-left corner at (x, y), clipped to clip when given; the
    // character at underline (or none when -1) is underlined.
    virtual void PaintText(int x, int y, const std::string& text, const TRect* clip, int underline) = 0;
    virtual void PaintFocusRect(const TRect& r) = 0;
    virtual int MeasureText(const std::string& text) = 0;
    virtual int LineHeight() = 0;
};

// A canvas that paints nothing and measures with fixed metrics: every character is
// Font.PixelHeight() * 6 / 11 pixels wide (6 at 8 points), a line is PixelHeight() + 2 high.
class TMetricCanvas : public TCanvas {
public:
    void PaintRect(const TRect&, TColor) override {}
    void PaintLine(int, int, int, int, TColor, int) override {}
    void PaintText(int, int, const std::string&, const TRect*, int) override {}
    void PaintFocusRect(const TRect&) override {}
    int MeasureText(const std::string& text) override;
    int LineHeight() override;
};

// A canvas that records what is painted, for tests.
class TRecordingCanvas : public TMetricCanvas {
public:
    struct Op {
        enum Kind { Fill, Line, Text, Focus } kind = Fill;
        TRect rect;         // Fill, Focus; Line: (x1, y1, x2, y2)
        TColor color = 0;   // Fill: brush colour; Text: font colour; Line: pen colour
        int x = 0, y = 0;   // Text: top-left corner
        std::string text;   // Text
        int underline = -1; // Text
        TFont font;         // Text
        TRect clip;         // Text (empty when unclipped)
    };
    std::vector<Op> Ops;
    void PaintRect(const TRect& r, TColor color) override;
    void PaintLine(int x1, int y1, int x2, int y2, TColor color, int width) override;
    void PaintText(int x, int y, const std::string& text, const TRect* clip, int underline) override;
    void PaintFocusRect(const TRect& r) override;
    std::vector<Op> Texts() const;  // only the text operations
    // All texts joined with '|', in paint order.
    std::string TextLog() const;
};
