#include "platform/controls/canvas.h"

#include <algorithm>

TColor ColorToRGB(TColor c) {
    // Without the system bit the low 24 bits are the colour itself; with it the low byte is an
    // index into the fixed palette below, where unlisted indexes get the button face colour.
    if ((c & clSystemColor) == 0) return c & 0xFFFFFF;
    switch (c & 0xFF) {
    case 0: return RGB(212, 208, 200);   // scroll bar
    case 5: return RGB(255, 255, 255);   // window
    case 8: return RGB(0, 0, 0);         // window text
    case 13: return RGB(10, 36, 106);    // highlight
    case 14: return RGB(255, 255, 255);  // highlight text
    case 15: return RGB(212, 208, 200);  // button face
    case 16: return RGB(128, 128, 128);  // button shadow
    case 17: return RGB(128, 128, 128);  // grey text
    case 18: return RGB(0, 0, 0);        // button text
    case 20: return RGB(255, 255, 255);  // button highlight
    case 24: return RGB(255, 255, 225);  // info background
    default: return RGB(212, 208, 200);
    }
}

void TCanvas::FillRect(const TRect& r) {
    if (Brush.Style == bsClear || r.IsEmpty()) return;
    PaintRect(r, Brush.Color);
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty()) return;
    // Right and Bottom lie just outside the rectangle, so for 0, 0, 10, 5 the frame's last row is
    // 4 and its last column 9. The brush style is not consulted here.
    PaintRect(Rect(r.Left, r.Top, r.Right, r.Top + 1), Brush.Color);
    PaintRect(Rect(r.Left, r.Bottom - 1, r.Right, r.Bottom), Brush.Color);
    PaintRect(Rect(r.Left, r.Top, r.Left + 1, r.Bottom), Brush.Color);
    PaintRect(Rect(r.Right - 1, r.Top, r.Right, r.Bottom), Brush.Color);
}

void TCanvas::LineTo(int x, int y) {
    PaintLine(PenPos.x, PenPos.y, x, y, Pen.Color, Pen.Width);
    // Moving the pen to the end point lets successive calls draw a connected line.
    PenPos = Point(x, y);
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (Brush.Style != bsClear) PaintRect(Bounds(x, y, MeasureText(text), LineHeight()), Brush.Color);
    PaintText(x, y, text, nullptr, -1);
    PenPos = Point(x + MeasureText(text), y);
}

void TCanvas::TextRect(const TRect& clip, int x, int y, const std::string& text) {
    // Fills the whole clip rectangle, not just the area behind the text as TextOut does, and
    // PenPos stays where it was.
    if (Brush.Style != bsClear) FillRect(clip);
    PaintText(x, y, text, &clip, -1);
}

void TCanvas::DrawFocusRect(const TRect& r) { PaintFocusRect(r); }

int TCanvas::TextHeight(const std::string&) { return LineHeight(); }

namespace {

struct Line {
    std::string text;
    // An index into the text after the prefixes are removed, or -1 for no underline.
    int underline = -1;
};

// Removes the '&' prefixes of one line: "&&" is one '&', "&x" underlines x.
Line StripPrefix(const std::string& s) {
    Line l;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&') {
            // A single '&' at the end of the line is dropped.
            if (i + 1 >= s.size()) break;
            ++i;
            // Taken before the character is appended, so "E&xit" gives "Exit" with underline 1. A
            // later prefix replaces an earlier one.
            if (s[i] != '&') l.underline = static_cast<int>(l.text.size());
        }
        l.text += s[i];
    }
    return l;
}

std::vector<std::string> SplitLines(const std::string& s) {
    // Starting with one line means empty text still gives one empty line, and a break at the end
    // gives an empty last line.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out.emplace_back();
        } else {
            out.back() += s[i];
        }
    }
    return out;
}

}  // namespace

int TCanvas::DrawText(const std::string& text, TRect& r, unsigned flags) {
    const bool single = flags & DT_SINGLELINE;
    std::vector<std::string> source;
    if (single) {
        std::string s;
        for (char c : text)
            if (c != '\r' && c != '\n') s += c;
        source.push_back(s);
    } else {
        source = SplitLines(text);
    }
    std::vector<Line> lines;
    for (const std::string& src : source) {
        Line l = (flags & DT_NOPREFIX) ? Line{src, -1} : StripPrefix(src);
        if (!(flags & DT_WORDBREAK) || single || MeasureText(l.text) <= r.Width()) {
            lines.push_back(l);
            continue;
        }
        // Break at spaces; a word wider than the rectangle stays whole.
        std::size_t start = 0;
        while (start < l.text.size()) {
            std::size_t end = start, fit = std::string::npos;
            while (end <= l.text.size()) {
                std::size_t sp = l.text.find(' ', end);
                std::size_t wordEnd = sp == std::string::npos ? l.text.size() : sp;
                if (MeasureText(l.text.substr(start, wordEnd - start)) > r.Width() && fit != std::string::npos) break;
                fit = wordEnd;
                if (sp == std::string::npos) break;
                end = sp + 1;
            }
            Line part{l.text.substr(start, fit - start), -1};
            if (l.underline >= static_cast<int>(start) && l.underline < static_cast<int>(fit))
                part.underline = l.underline - static_cast<int>(start);
            lines.push_back(part);
            start = fit;
            while (start < l.text.size() && l.text[start] == ' ') ++start;
        }
    }
    const int lh = LineHeight();
    const int height = lh * static_cast<int>(lines.size());
    if (flags & DT_CALCRECT) {
        int w = 0;
        for (const Line& l : lines) w = std::max(w, MeasureText(l.text));
        r.Right = r.Left + w;
        r.Bottom = r.Top + height;
        return height;
    }
    int y = r.Top;
    if (single && (flags & DT_VCENTER)) y = r.Top + (r.Height() - lh) / 2;
    else if (single && (flags & DT_BOTTOM)) y = r.Bottom - lh;
    const TRect* clip = (flags & DT_NOCLIP) ? nullptr : &r;
    for (const Line& l : lines) {
        int x = r.Left;
        if (flags & (DT_CENTER | DT_RIGHT)) {  // only then the width matters
            const int w = MeasureText(l.text);
            x = (flags & DT_CENTER) ? r.Left + (r.Width() - w) / 2 : r.Right - w;
        }
        if (!l.text.empty()) PaintText(x, y, l.text, clip, l.underline);
        y += lh;
    }
    return height;
}

int TMetricCanvas::MeasureText(const std::string& text) {
    // Every byte has the same width, at least 1: a pixel height of 13 gives 78 / 11 = 7, so "abc"
    // measures 21.
    return static_cast<int>(text.size()) * std::max(1, Font.PixelHeight() * 6 / 11);
}

int TMetricCanvas::LineHeight() { return Font.PixelHeight() + 2; }

void TRecordingCanvas::PaintRect(const TRect& r, TColor color) {
    Op op;
    op.kind = Op::Fill;
    op.rect = r;
    op.color = color;
    Ops.push_back(op);
}

void TRecordingCanvas::PaintLine(int x1, int y1, int x2, int y2, TColor color, int) {
    Op op;
    op.kind = Op::Line;
    // The rectangle holds the two end points as given, so Right may be less than Left. The line
    // width is not recorded.
    op.rect = Rect(x1, y1, x2, y2);
    op.color = color;
    Ops.push_back(op);
}

void TRecordingCanvas::PaintText(int x, int y, const std::string& text, const TRect* clip, int underline) {
    Op op;
    op.kind = Op::Text;
    op.color = Font.Color;
    op.x = x;
    op.y = y;
    op.text = text;
    op.underline = underline;
    op.font = Font;
    // Without a clip rectangle op.clip keeps its initial value.
    if (clip) op.clip = *clip;
    Ops.push_back(op);
}

void TRecordingCanvas::PaintFocusRect(const TRect& r) {
    Op op;
    op.kind = Op::Focus;
    op.rect = r;
    Ops.push_back(op);
}

std::vector<TRecordingCanvas::Op> TRecordingCanvas::Texts() const {
    std::vector<Op> out;
    for (const Op& op : Ops)
        if (op.kind == Op::Text) out.push_back(op);
    return out;
}

std::string TRecordingCanvas::TextLog() const {
    std::string s;
    for (const Op& op : Ops)
        if (op.kind == Op::Text) {
            // The bar goes between texts, in paint order: "a" and "b" give "a|b". Empty texts at
            // the start add none.
            if (!s.empty()) s += '|';
            s += op.text;
        }
    return s;
}
