// Basic types of the controls layer: geometry, colours, keys, shift states, results.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

using WORD = std::uint16_t;

struct TPoint {
    int x = 0;
    int y = 0;
    bool operator==(const TPoint&) const = default;
};

// Right and Bottom lie just outside the rectangle, so Width and Height are plain differences.
// Nothing keeps the edges in order; a reversed rectangle has a negative size and counts as empty.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int l, int t, int r, int b) { return TRect{l, t, r, b}; }
// Takes a size where Rect takes the far edges: Bounds(10, 5, 30, 20) equals Rect(10, 5, 40, 25).
inline TRect Bounds(int l, int t, int w, int h) { return TRect{l, t, l + w, t + h}; }
inline TPoint Point(int x, int y) { return TPoint{x, y}; }
// Left <= x < Right and Top <= y < Bottom.
inline bool PtInRect(const TRect& r, TPoint p) { return p.x >= r.Left && p.x < r.Right && p.y >= r.Top && p.y < r.Bottom; }
// Grows the rectangle by dx on the left and right and dy on the top and bottom (negative shrinks).
inline bool InflateRect(TRect& r, int dx, int dy) {
    // Width changes by twice dx and height by twice dy. Shrinking by more than half the size
    // crosses the edges, and the result is not corrected.
    r.Left -= dx;
    r.Right += dx;
    r.Top -= dy;
    r.Bottom += dy;
    return true;
}
inline TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    // Without a common area the result is all zeros instead of reversed edges, so callers can
    // compare with TRect{}. Rectangles that only touch, such as 0 to 10 and 10 to 20, have no
    // common area.
    if (r.IsEmpty()) return TRect{};
    return r;
}

// Colours: 0x00BBGGRR, or a system colour (0x80000000 | index).
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
// Red is in the lowest byte, the reverse of the usual web notation: 0x000080 is a dark red and
// 0x800000 a dark blue.
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clWhite = 0xFFFFFF;
// The top bit makes every system colour negative, as TColor is signed. The low bits hold the
// index, so clWindow | clSystemColor is still clWindow.
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clInfoBk = clSystemColor | 24;
// A plain 0x00BBGGRR value; system colours resolve to this system's fixed scheme.
TColor ColorToRGB(TColor c);
// These three only cut out bytes. A system colour has to go through ColorToRGB first, or its index
// would be read as red: clWindow would give 5.
inline int GetRValue(TColor c) { return c & 0xFF; }
inline int GetGValue(TColor c) { return (c >> 8) & 0xFF; }
inline int GetBValue(TColor c) { return (c >> 16) & 0xFF; }
// Each part must be 0 to 255, as nothing is masked: a red of 256 would show up as a green of 1.
// RGB(255, 128, 0) gives 0x0080FF.
inline TColor RGB(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// Mouse buttons and shift states.
enum TMouseButton { mbLeft, mbRight, mbMiddle };
using TShiftState = unsigned;
// Each state is a bit of its own, so they combine with | and are tested with &: Ctrl with the left
// button is 4 | 8 = 12.
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64;

// Virtual-key codes.
constexpr WORD VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
               VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
               VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
               VK_F2 = 113;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6,
                       mrNo = 7, mrAll = 8;

class TObject {
public:
    // Virtual so that a derived object can be deleted through a TObject pointer; it also lets
    // dynamic_cast check the real type of an event's Sender.
    virtual ~TObject() = default;
};

// Event types; the first argument is the control that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;
using TTabChangingEvent = std::function<void(TObject* Sender, bool& AllowChange)>;
