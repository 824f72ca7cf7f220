/*
 * Keeps the state of the panel, bevel, picture and gauge controls and announces picture and gauge
 * changes through Changed. Incoming values are brought into range before they are stored, so the
 * getters need no checks of their own. The gauge's limit setters pass the old progress through
 * SetProgress again to keep it inside the new range.
 */
#include "platform/controls/extctrls.h"

#include <algorithm>

TPanel::TPanel(TComponent* AOwner) : TControl(AOwner) { SetBoundsQuiet(0, 0, 185, 41); }

// With both bevels on, BevelWidth 2 and BorderWidth 3, each side loses 3 + 2 + 2 = 7 pixels.
TRect TPanel::AlignRect() const {
    TRect r = ClientRect();
    int inset = BorderWidth;
    if (BevelOuter != bvNone) inset += BevelWidth;
    if (BevelInner != bvNone) inset += BevelWidth;
    InflateRect(r, -inset, -inset);
    return r;
}

TBevel::TBevel(TComponent* AOwner) : TControl(AOwner) { SetBoundsQuiet(0, 0, 50, 50); }

TImage::TImage(TComponent* AOwner) : TControl(AOwner) { SetBoundsQuiet(0, 0, 105, 105); }

void TImage::SetPicture(int width, int height, std::vector<std::uint8_t> rgb) {
    // The cast comes first so that the product is computed in size_t, not int. A buffer that is
    // too short clears the picture.
    if (width <= 0 || height <= 0 || rgb.size() < static_cast<std::size_t>(width) * height * 3) {
        ClearPicture();
        return;
    }
    // Surplus bytes are cut off, leaving exactly three per pixel.
    rgb.resize(static_cast<std::size_t>(width) * height * 3);
    FPictureWidth = width;
    FPictureHeight = height;
    FPixels = std::move(rgb);
    Changed(TChange::Picture);
}

void TImage::ClearPicture() {
    FPictureWidth = FPictureHeight = 0;
    FPixels.clear();
    Changed(TChange::Picture);
}

TGauge::TGauge(TComponent* AOwner) : TControl(AOwner) { SetBoundsQuiet(0, 0, 100, 100); }

void TGauge::SetMinValue(int v) {
    // A minimum above the maximum stops at the maximum: 150 against 100 stores 100. std::clamp in
    // SetProgress needs FMin <= FMax.
    FMin = std::min(v, FMax);
    SetProgress(FProgress);
    Changed(TChange::Position);
}

void TGauge::SetMaxValue(int v) {
    FMax = std::max(v, FMin);
    SetProgress(FProgress);
    Changed(TChange::Position);
}

void TGauge::SetProgress(int v) {
    v = std::clamp(v, FMin, FMax);
    if (v == FProgress) return;
    FProgress = v;
    Changed(TChange::Position);
}

int TGauge::PercentDone() const {
    if (FMax == FMin) return 0;
    // The division truncates, so 2 of 3 gives 66; the product is 64-bit because a hundredfold can
    // exceed int.
    return static_cast<int>((static_cast<long long>(FProgress - FMin) * 100) / (FMax - FMin));
}
