// A TCanvas on a QPainter, and the conversions at the Qt edge.
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QString>

#include <optional>

#include "platform/controls/canvas.h"

class QPainter;

// Code page 1250 <-> QString.
QString ToQ(const std::string& cp1250);
std::string FromQ(const QString& s);
QColor ToQColor(TColor c);
QFont ToQFont(const TFont& f);

// A clipped text is drawn with the next operation, or not at all when that fills its whole clip
// rectangle: a cell's default text painted over by its own drawing is never laid out.
class QtCanvas : public TCanvas {
public:
    explicit QtCanvas(QPainter& painter) : FPainter(painter) {}
    ~QtCanvas() override { Flush(); }
    void PaintRect(const TRect& r, TColor color) override;
    void PaintLine(int x1, int y1, int x2, int y2, TColor color, int width) override;
    void PaintText(int x, int y, const std::string& text, const TRect* clip, int underline) override;
    void PaintFocusRect(const TRect& r) override;
    int MeasureText(const std::string& text) override;
    int LineHeight() override;

private:
    struct PendingText {
        int x, y;
        std::string text;
        TRect clip;
        int underline;
        TFont font;
    };
    void Flush();
    void DrawTextNow(int x, int y, const std::string& text, const TRect* clip, int underline);
    std::optional<PendingText> FPending;
    void UseFont();  // FFont and FMetrics for Font, made again only when its face changes
    QPainter& FPainter;
    TFont FFace;
    std::optional<QFont> FFont;
    QString FFaceKey;
    std::optional<QFontMetrics> FMetrics;
};
