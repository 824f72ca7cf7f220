/*
 * Converts text, colours and fonts to Qt's types and paints through a QPainter. Clipped text is
 * held back as one pending item, which the next painting call draws first or, if a filled
 * rectangle covers it, drops. Font and metrics are kept between calls and renewed by UseFont when
 * the face changes.
 */
#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include "platform/runtime/text.h"

QString ToQ(const std::string& cp1250) { return QString::fromUtf8(Cp1250ToUtf8(cp1250)); }

std::string FromQ(const QString& s) { return Utf8ToCp1250(s.toUtf8().toStdString()); }

QColor ToQColor(TColor c) {
    TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QFont ToQFont(const TFont& f) {
    QFont q;
    // The Windows UI faces are rarely on this system: a narrow sans face stands in, so that
    // captions fit the controls laid out for them.
    if (f.Name == "MS Sans Serif" || f.Name == "Tahoma" || f.Name == "Verdana" || f.Name == "Arial") {
        q.setFamilies({"Liberation Sans", "Arial", "DejaVu Sans"});
        q.setStretch(QFont::SemiCondensed);
    }
    else if (f.Name == "Times New Roman") q.setFamilies({"Liberation Serif", "DejaVu Serif"});
    else if (f.Name == "Courier New") q.setFamilies({"Liberation Mono", "DejaVu Sans Mono"});
    else q.setFamily(ToQ(f.Name));
    // Qt accepts only pixel sizes above 0.
    q.setPixelSize(std::max(1, f.PixelHeight()));
    q.setBold(f.Style & fsBold);
    q.setItalic(f.Style & fsItalic);
    q.setUnderline(f.Style & fsUnderline);
    q.setStrikeOut(f.Style & fsStrikeOut);
    return q;
}

void QtCanvas::PaintRect(const TRect& r, TColor color) {
    if (r.IsEmpty()) return;
    const TRect* c = FPending ? &FPending->clip : nullptr;
    // Text pending in a clip from (10,10) to (50,30) is dropped when a fill from (0,0) to (100,40)
    // follows, since nothing of it would remain visible. A partly covering fill has the text drawn
    // first, keeping the order of painting.
    if (c && r.Left <= c->Left && r.Top <= c->Top && r.Right >= c->Right && r.Bottom >= c->Bottom) FPending.reset();
    Flush();
    FPainter.fillRect(QRect(r.Left, r.Top, r.Width(), r.Height()), ToQColor(color));
}

void QtCanvas::PaintLine(int x1, int y1, int x2, int y2, TColor color, int width) {
    Flush();
    FPainter.save();
    FPainter.setPen(QPen(ToQColor(color), width));
    FPainter.drawLine(x1, y1, x2, y2);
    FPainter.restore();
}

// Colour is not compared, because it is no part of the QFont; DrawTextNow sets it on the pen each
// time.
void QtCanvas::UseFont() {
    if (FFont && Font.Name == FFace.Name && Font.Size == FFace.Size && Font.Style == FFace.Style &&
        Font.Charset == FFace.Charset)
        return;
    FFace = Font;
    FFont = ToQFont(Font);
    FFaceKey = FFont->key();
    FMetrics.emplace(*FFont);
}

void QtCanvas::PaintText(int x, int y, const std::string& text, const TRect* clip, int underline) {
    Flush();
    // The font is stored with the text, as the caller may change Font before the text is drawn.
    if (clip) FPending = PendingText{x, y, text, *clip, underline, Font};
    else DrawTextNow(x, y, text, clip, underline);
}

void QtCanvas::Flush() {
    if (!FPending) return;
    PendingText t = std::move(*FPending);
    FPending.reset();
    // The stored font takes the place of Font for the drawing, and the second swap gives the
    // caller's back.
    std::swap(Font, t.font);
    DrawTextNow(t.x, t.y, t.text, &t.clip, t.underline);
    std::swap(Font, t.font);
}

void QtCanvas::DrawTextNow(int x, int y, const std::string& text, const TRect* clip, int underline) {
    FPainter.save();
    if (clip) FPainter.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()), Qt::IntersectClip);
    UseFont();
    FPainter.setFont(*FFont);
    FPainter.setPen(ToQColor(Font.Color));
    const QFontMetrics& fm = *FMetrics;
    const QString q = ToQ(text);
    // y is the top of the line, while Qt draws from the baseline, hence the ascent.
    FPainter.drawText(x, y + fm.ascent(), q);
    // The index counts from 0: 1 in "Open" underlines the "p", starting at the width of "O". An
    // index below 0 or past the end draws no line.
    if (underline >= 0 && underline < q.size()) {
        int ux = x + fm.horizontalAdvance(q.left(underline));
        int uw = fm.horizontalAdvance(q.mid(underline, 1));
        int uy = y + fm.ascent() + 1;
        FPainter.drawLine(ux, uy, ux + uw - 1, uy);
    }
    FPainter.restore();
}

void QtCanvas::PaintFocusRect(const TRect& r) {
    Flush();
    FPainter.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    FPainter.setPen(pen);
    FPainter.setBrush(Qt::NoBrush);
    // A one-pixel outline reaches one pixel beyond the given size, so 1 is taken off to stay
    // inside r.
    FPainter.drawRect(QRect(r.Left, r.Top, r.Width() - 1, r.Height() - 1));
    FPainter.restore();
}

int QtCanvas::MeasureText(const std::string& text) {
    UseFont();
    // The same texts come back from paint to paint (row numbers, groups, headers): their widths
    // are kept for the face measured last.
    static QString face;
    // Shared by all canvases, so the face key guards against widths of another font. Past 4096
    // texts the table is emptied and starts again.
    static QHash<QString, int> widths;
    if (FFaceKey != face || widths.size() > 4096) {
        face = FFaceKey;
        widths.clear();
    }
    const QString q = ToQ(text);
    auto it = widths.constFind(q);
    if (it != widths.constEnd()) return *it;
    const int w = FMetrics->horizontalAdvance(q);
    widths.insert(q, w);
    return w;
}

int QtCanvas::LineHeight() {
    UseFont();
    return FMetrics->height();
}
