// Panels, bevels, pictures and the gauge.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controls/controls.h"

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// The appearance fields are plain members, so writing one does not call Changed from here.
class TPanel : public TControl {
public:
    explicit TPanel(TComponent* AOwner);
    TPanelBevel BevelOuter = bvRaised;
    TPanelBevel BevelInner = bvNone;
    // Counted once for each bevel that is not bvNone, so two bevels take twice this width from
    // each side of AlignRect.
    int BevelWidth = 1;
    // Extra inset on each side, added even when both bevels are off.
    int BorderWidth = 0;
    TAlignment Alignment = taCenter;
    TRect AlignRect() const override;
    bool Focusable() const override { return false; }
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* AOwner);
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
    bool Focusable() const override { return false; }
};

// A picture box; the picture is decoded RGB pixels (3 bytes a pixel, rows top down).
class TImage : public TControl {
public:
    explicit TImage(TComponent* AOwner);
    // Takes the buffer by value and moves it into FPixels, so a caller can hand over a large
    // picture with std::move. Invalid sizes or too few bytes leave the control without a picture.
    void SetPicture(int width, int height, std::vector<std::uint8_t> rgb);
    void ClearPicture();
    bool HasPicture() const { return FPictureWidth > 0 && FPictureHeight > 0; }
    int PictureWidth() const { return FPictureWidth; }
    int PictureHeight() const { return FPictureHeight; }
    // Refers to the control's own buffer, whose contents change with the next SetPicture or
    // ClearPicture; copy it to keep a picture longer.
    const std::vector<std::uint8_t>& Pixels() const { return FPixels; }
    bool Stretch = false;
    bool Center = false;
    bool Proportional = false;
    bool Focusable() const override { return false; }

private:
    // Both sizes are positive or both are zero, and FPixels holds exactly width * height * 3
    // bytes: a 10 by 4 picture has 120.
    int FPictureWidth = 0, FPictureHeight = 0;
    std::vector<std::uint8_t> FPixels;
};

enum TGaugeKind { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };
// A bar that shows Progress between MinValue and MaxValue as a percentage.
class TGauge : public TControl {
public:
    explicit TGauge(TComponent* AOwner);
    TGaugeKind Kind = gkHorizontalBar;
    bool ShowText = true;
    TColor ForeColor = clBlack;
    TColor BackColor = clWhite;
    int MinValue() const { return FMin; }
    int MaxValue() const { return FMax; }
    void SetMinValue(int v);
    void SetMaxValue(int v);
    int Progress() const { return FProgress; }
    void SetProgress(int v);   // clamped to MinValue..MaxValue; the backend redraws at once
    // A negative step moves back. The sum is clamped, so adding 10 at 95 of 100 stops at 100.
    void AddProgress(int v) { SetProgress(FProgress + v); }
    // Whole percent, rounded toward zero; an empty range, with both limits equal, counts as 0.
    int PercentDone() const;
    bool Focusable() const override { return false; }

private:
    // FMin <= FProgress <= FMax holds after each setter.
    int FMin = 0, FMax = 100, FProgress = 0;
};
