/*
 * Keeps a row of tabs that scrolls when it is too wide, a page control that shows one sheet per
 * tab, and a bar of panels. Edits to the captions correct the selected index and then go through
 * TabsChanged, which notifies the observer, scrolls the selection into view and realigns the
 * children. Drawing positions and hit tests are measured afresh from Row on each call; the state
 * kept between calls is the selected index, the first tab and the pixel shift. The page control
 * hangs on the TabIndexChanged hook, so its page list must match the captions before they change.
 */
#include "platform/controls/comctrls.h"

#include <algorithm>

#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

// ---- TTabStrings

void TTabStrings::RangeError(Op op, int index, const std::string& s) const {
    // Each branch throws, so callers go on to index the list without a check of their own. Put and
    // Insert share the default text.
    switch (op) {
    case opGet: throw EListError(FormatMessage("Failed to retrieve tab at index %d", index));
    case opDelete: throw EListError(FormatMessage("Failed to delete tab at index %d", index));
    default: throw EListError(FormatMessage("Failed to set tab \"" + s + "\" at index %d", index));
    }
}

void TTabStrings::Put(int i, const std::string& s) {
    if (i < 0 || i >= Count()) RangeError(opPut, i, s);
    if (FItems[i] == s) return;
    FItems[i] = s;
    FOwner.TabsChanged();
}

int TTabStrings::Add(const std::string& s) {
    Insert(Count(), s);
    return Count() - 1;
}

void TTabStrings::Insert(int i, const std::string& s) {
    // Unlike Put and Delete, an index equal to Count() is valid here and appends.
    if (i < 0 || i > Count()) RangeError(opInsert, i, s);
    FItems.insert(FItems.begin() + i, s);
    // The same tab stays selected when one is inserted at or before it: with tab 2 selected,
    // inserting at 1 makes the index 3. With no selection, only the first tab of an empty list
    // gets selected.
    if (FOwner.FTabIndex < 0 && Count() == 1) FOwner.FTabIndex = 0;
    else if (FOwner.FTabIndex >= i) ++FOwner.FTabIndex;
    FOwner.TabsChanged();
}

void TTabStrings::Delete(int i) {
    if (i < 0 || i >= Count()) RangeError(opDelete, i, "");
    FItems.erase(FItems.begin() + i);
    // A selected tab after the deleted one moves down by one, so the selection stays on the same
    // caption.
    if (FOwner.FTabIndex == i) FOwner.FTabIndex = -1;
    else if (FOwner.FTabIndex > i) --FOwner.FTabIndex;
    FOwner.TabsChanged();
}

void TTabStrings::Clear() {
    FItems.clear();
    FOwner.FTabIndex = -1;
    FOwner.TabsChanged();
}

// ---- TTabControl

namespace {
constexpr int ArrowWidth = 16;  // each of the two scroll arrows
}

TTabControl::TTabControl(TComponent* AOwner) : TControl(AOwner), FTabs(*this) {
    TabStop = true;
    SetBoundsQuiet(0, 0, 289, 193);
}

void TTabControl::TabsChanged() {
    Changed(TChange::Tabs);
    Changed(TChange::TabIndex);
    TabIndexChanged();
    ShowSelected();
    Realign();
}

void TTabControl::SetTabIndex(int i) {
    // -1 clears the selection; other values out of range are ignored without an error.
    if (i < -1 || i >= FTabs.Count()) return;
    if (i == FTabIndex) return;
    FTabIndex = i;
    Changed(TChange::TabIndex);
    TabIndexChanged();
    ShowSelected();
}

void TTabControl::SetTabHeight(int h) {
    // A negative height becomes 0, which means the font's line height plus 6.
    FTabHeight = std::max(0, h);
    Changed(TChange::Tabs);
    Realign();
}

int TTabControl::WidthOf(int k) const {
    return TabWidth > 0 ? TabWidth : Application->Platform().TextWidth(FFont, StripHotkey(FTabs[k])) + 12;
}

// Measures the row as if unscrolled. Fixed widths of 50, 60 and 70 in tsTabs give Left 2, 52 and
// 112 and a right end of 182; a client width of 170 is too narrow, so the arrows appear and Room
// drops to 138.
TTabControl::TRow TTabControl::Row() const {
    TRow row;
    TPlatform& p = Application->Platform();
    const bool buttons = Style != tsTabs;
    row.Height = FTabHeight > 0 ? FTabHeight : p.LineHeight(FFont) + 6;
    row.Top = buttons ? 0 : 2;
    row.Start = buttons ? 0 : 2;
    int x = row.Start;
    for (int k = 0; k < FTabs.Count(); ++k) {
        const int w = WidthOf(k);
        row.Left.push_back(x);
        row.Width.push_back(w);
        x += w + (buttons ? 3 : 0);
    }
    row.Room = ClientWidth();
    if (!row.Left.empty() && row.Left.back() + row.Width.back() > row.Room) {
        row.Arrows = true;
        row.Room = std::max(0, row.Room - 2 * ArrowWidth);
    }
    return row;
}

int TTabControl::FirstOf(const TRow& row) const {
    if (!row.Arrows) return 0;
    // Scrolling stops once the last tab fits before the arrows.
    const int end = row.Left.back() + row.Width.back();
    // With tabs of 50, 60 and 70 and Room 138, the 182 pixels do not fit from tab 0, but 132 do
    // from tab 1, so last is 1. The last tab is the limit even when it is wider than Room. FFirst
    // itself is left unchanged; only the result is clamped.
    int last = 0;
    while (last + 1 < FTabs.Count() && end - (row.Left[last] - row.Start) > row.Room) ++last;
    return std::clamp(FFirst, 0, last);
}

int TTabControl::FirstVisibleTab() const { return FirstOf(Row()); }

bool TTabControl::ArrowsVisible() const { return Row().Arrows; }

TRect TTabControl::ArrowRect(bool right) const {
    const TRow row = Row();
    if (!row.Arrows) return TRect{};
    const int left = row.Room + (right ? ArrowWidth : 0);
    return Rect(left, row.Top, left + ArrowWidth, row.Top + row.Height);
}

std::vector<TRect> TTabControl::RectsOf(const TRow& row) const {
    std::vector<TRect> rects;
    if (row.Left.empty()) return rects;
    // Tabs before the first visible one get negative coordinates but keep their place in the
    // result, so indexes match the captions.
    const int shift = row.Left[FirstOf(row)] - row.Start;
    for (int i = 0; i < FTabs.Count(); ++i)
        rects.push_back(Rect(row.Left[i] - shift, row.Top, row.Left[i] - shift + row.Width[i], row.Top + row.Height));
    return rects;
}

std::vector<TRect> TTabControl::TabRects() const { return RectsOf(Row()); }

TRect TTabControl::TabRect(int i) const {
    if (i < 0 || i >= FTabs.Count()) return TRect{};
    return TabRects()[i];
}

int TTabControl::IndexOfTabAt(int x, int y) const {
    const TRow row = Row();
    // A tab's rectangle can run on beneath the arrows, so points from Room onwards must not count
    // as that tab.
    if (row.Arrows && x >= row.Room) return -1;
    const std::vector<TRect> rects = RectsOf(row);
    for (int i = 0; i < static_cast<int>(rects.size()); ++i)
        if (PtInRect(rects[i], Point(x, y))) return i;
    return -1;
}

TRect TTabControl::DisplayRect() const {
    TPlatform& p = Application->Platform();
    // The height must be worked out as in Row, or the pages would overlap the tabs. In tsTabs, a
    // tab height of 20 in a 200 by 100 client area gives 4, 26, 196, 96. The max calls keep the
    // rectangle from turning inside out in a small control.
    const int h = FTabHeight > 0 ? FTabHeight : p.LineHeight(FFont) + 6;
    const TRect c = ClientRect();
    if (Style == tsTabs) return Rect(4, 2 + h + 4, std::max(4, c.Right - 4), std::max(2 + h + 4, c.Bottom - 4));
    return Rect(0, h + 3, c.Right, std::max(h + 3, c.Bottom));
}

void TTabControl::ScrollTabs(int delta) {
    TRow row = Row();
    const int first = FirstOf(row);
    // The new position is tried against the limits of FirstOf; if the visible first tab stays the
    // same, FFirst is put back and nothing is notified.
    FFirst = std::max(0, first + delta);
    if (FirstOf(row) == first) {
        FFirst = first;
        return;
    }
    Changed(TChange::Tabs);
    FollowScroll();
}

void TTabControl::FollowScroll() {
    if (FFirst == 0 && FShift == 0) return;  // not scrolled, before or now
    const TRow row = Row();
    const int shift = row.Left.empty() ? 0 : row.Left[FirstOf(row)] - row.Start;
    // Scrolling past a first tab 50 pixels wide takes the shift from 0 to 50, so delta is -50 and
    // the controls move left with the tabs.
    const int delta = FShift - shift;
    FShift = shift;
    if (delta == 0) return;
    bool leaving = false;
    for (TControl* c : Controls()) {
        // Aligned children, such as pages, are placed by Realign and must not be shifted; neither
        // are controls that lie wholly above or below the row.
        if (c->Align() != alNone || c->Top() >= row.Top + row.Height || c->Top() + c->Height() <= row.Top) continue;
        c->SetLeft(c->Left() + delta);
        if (c->Focused() && (c->Left() < 0 || c->Left() + c->Width() > row.Room)) leaving = true;
    }
    // The focus moves after the loop, once the controls on the row have their new places.
    if (leaving) TakeFocus();
}

void TTabControl::ShowSelected() {
    ScrollToSelected();
    FollowScroll();
}

void TTabControl::ScrollToSelected() {
    const int sel = FTabIndex;
    // The loop adds up widths as Row does and stops as soon as the room is exceeded.
    if (FFirst == 0 && sel >= 0) {  // in view even beside the arrows: no need to measure every tab
        const bool buttons = Style != tsTabs;
        const int room = ClientWidth() - 2 * ArrowWidth;
        int right = buttons ? 0 : 2;
        for (int k = 0; k <= sel && right <= room; ++k) right += WidthOf(k) + (k < sel && buttons ? 3 : 0);
        if (right <= room) return;
    }
    const TRow row = Row();
    const int before = FirstOf(row);
    int first = before;
    // A selection to the left becomes the first tab; one to the right advances the first tab just
    // far enough. With tabs of 50, 60 and 70 and Room 100, selecting tab 1 needs 112 pixels from
    // tab 0 but 62 from tab 1, so first becomes 1. A tab wider than Room ends up at the left edge.
    if (row.Arrows && sel >= 0) {
        if (sel < first) first = sel;
        while (first < sel && row.Left[sel] + row.Width[sel] - (row.Left[first] - row.Start) > row.Room) ++first;
    }
    FFirst = first;
    if (first != before) Changed(TChange::Tabs);
}

void TTabControl::Resize() {
    // Scrolling comes before the base call, so a resize handler sees the tabs in their new
    // position.
    ShowSelected();
    TControl::Resize();
}

// Returns true only if the tab changed. OnChange runs last, when the index, the hook and the
// scrolling are done.
bool TTabControl::ChangeTab(int i, bool takeFocus) {
    if (i < 0 || i >= FTabs.Count() || i == FTabIndex) return false;
    bool allow = true;
    if (OnChanging) OnChanging(this, allow);
    if (!allow) return false;
    if (takeFocus) {
        // The control that loses the focus finishes its work before the tab changes.
        TakeFocus();
        // Handlers run by the focus change may have deleted tabs or already selected this one, so
        // the index is checked again.
        if (i >= FTabs.Count() || i == FTabIndex) return false;
    }
    FTabIndex = i;
    Changed(TChange::TabIndex);
    TabIndexChanged();
    ShowSelected();
    if (OnChange) OnChange(this);
    return true;
}

void TTabControl::TakeFocus() {
    TForm* f = ParentForm();
    // CanFocus is tested first because SetFocus raises an exception on a control that cannot take
    // the focus.
    if (f && f != static_cast<TControl*>(this) && CanFocus() && !Focused()) SetFocus();
}

void TTabControl::UserSelectTab(int i) {
    Application->Dispatch([&] { ChangeTab(i); });
}

void TTabControl::UserClickTab(int i, TMouseButton button) {
    TRect r = TabRect(i);
    if (r.IsEmpty()) return;
    const int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    UserMouseDown(button, button == mbLeft ? ssLeft : button == mbRight ? ssRight : ssMiddle, x, y);
    UserMouseUp(button, 0, x, y);
}

void TTabControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    for (bool right : {false, true})
        if (PtInRect(ArrowRect(right), Point(x, y))) {
            // A press on an arrow returns before the base call, whichever button it is, so it
            // never reaches the base handling of a press.
            if (button == mbLeft) ScrollTabs(right ? 1 : -1);
            return;
        }
    if (button == mbLeft) {
        const int i = IndexOfTabAt(x, y);
        if (i >= 0 && i != FTabIndex) ChangeTab(i, true);
        else TakeFocus();
    }
    TControl::MouseDown(button, shift, x, y);
}

void TTabControl::KeyDown(WORD& key, TShiftState shift) {
    // The base runs first and takes the key by reference, so a handler that changes it can stop
    // the arrow keys from moving the selection. The selection does not wrap at either end.
    TControl::KeyDown(key, shift);
    if (key == VK_LEFT && FTabIndex > 0) ChangeTab(FTabIndex - 1);
    else if (key == VK_RIGHT && FTabIndex + 1 < FTabs.Count()) ChangeTab(FTabIndex + 1);
}

// ---- TTabSheet / TPageControl

TTabSheet::TTabSheet(TComponent* AOwner) : TControl(AOwner) {}

TTabSheet::~TTabSheet() {
    // Leaving the page control here keeps its page list free of pointers to destroyed sheets.
    if (FPageControl) FPageControl->RemovePage(this);
}

void TTabSheet::SetPageControl(TPageControl* pc) {
    if (pc == FPageControl) return;
    if (FPageControl) FPageControl->RemovePage(this);
    FPageControl = pc;
    SetParent(pc);
    if (pc) pc->AddPage(this);
}

void TTabSheet::TextChanged() {
    if (FPageControl) {
        int i = PageIndex();
        // The index is -1 while the sheet already points to its page control but is not yet in the
        // list.
        if (i >= 0) FPageControl->Tabs().Put(i, Caption());
    }
}

int TTabSheet::PageIndex() const {
    if (!FPageControl) return -1;
    for (int i = 0; i < FPageControl->PageCount(); ++i)
        if (FPageControl->Pages(i) == this) return i;
    return -1;
}

TPageControl::TPageControl(TComponent* AOwner) : TTabControl(AOwner) {}

TPageControl::~TPageControl() {
    // Sheets that outlive the page control must not call RemovePage on it from their own
    // destructors.
    for (TTabSheet* p : FPages) p->FPageControl = nullptr;
}

void TPageControl::AddPage(TTabSheet* p) {
    // The page goes into the list before its caption is added, because Add leads through
    // TabsChanged to ShowActive, which looks the selected index up in FPages.
    FPages.push_back(p);
    p->SetAlign(alClient);
    Tabs().Add(p->Caption());
    ShowActive();
}

void TPageControl::RemovePage(TTabSheet* p) {
    auto it = std::find(FPages.begin(), FPages.end(), p);
    if (it == FPages.end()) return;
    int i = static_cast<int>(it - FPages.begin());
    // Erased before the caption for the same reason: Delete runs ShowActive at once. Removing the
    // active page leaves none selected, so the remaining pages are hidden.
    FPages.erase(it);
    Tabs().Delete(i);
    ShowActive();
}

TTabSheet* TPageControl::ActivePage() const {
    int i = TabIndex();
    return (i >= 0 && i < PageCount()) ? FPages[i] : nullptr;
}

// A sheet that is not in this control changes nothing.
void TPageControl::SetActivePage(TTabSheet* p) {
    for (int i = 0; i < PageCount(); ++i)
        if (FPages[i] == p) SetTabIndex(i);
}

void TPageControl::SetActivePageIndex(int i) { SetTabIndex(i); }

void TPageControl::TabIndexChanged() { ShowActive(); }

void TPageControl::ShowActive() {
    TTabSheet* active = ActivePage();
    for (TTabSheet* p : FPages) p->SetVisible(p == active);
    Realign();
}

// ---- TStatusBar

TStatusBar::TStatusBar(TComponent* AOwner) : TControl(AOwner) {
    SetBoundsQuiet(0, 0, 200, 19);
    SetAlign(alBottom);
}

const TStatusPanel& TStatusBar::Panel(int i) const {
    if (i < 0 || i >= PanelCount()) throw EListError(FormatMessage("List index out of bounds (%d)", i));
    return FPanels[i];
}

// The returned reference points into the vector, so a later AddPanel can invalidate it.
TStatusPanel& TStatusBar::AddPanel(int width) {
    FPanels.push_back(TStatusPanel{width, "", taLeftJustify});
    Changed(TChange::Items);
    return FPanels.back();
}

void TStatusBar::SetPanelText(int i, const std::string& s) {
    // Called only for its range check, which throws before FPanels is indexed.
    Panel(i);
    if (FPanels[i].Text == s) return;
    FPanels[i].Text = s;
    Changed(TChange::Text);
}

void TStatusBar::SetPanelWidth(int i, int w) {
    Panel(i);
    FPanels[i].Width = w;
    Changed(TChange::Items);
}

TRect TStatusBar::PanelRect(int i) const {
    Panel(i);
    int x = 0;
    for (int k = 0; k < i; ++k) x += FPanels[k].Width;
    // Panels of 50, 80 and 40 in a bar 200 wide put panel 1 at 50 to 130 and the last at 130 to
    // 200. If the earlier panels already pass the bar's width, the last one gets zero width.
    int right = (i == PanelCount() - 1) ? Width() : x + FPanels[i].Width;
    return Rect(x, 0, std::max(x, right), Height());
}
