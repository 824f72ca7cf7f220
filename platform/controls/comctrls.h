// The tab strip, the page control and the status bar.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"

enum TTabStyle { tsTabs, tsButtons, tsFlatButtons };

class TTabControl;

// Tab captions; an index out of range raises EListError with the tab strip's texts.
class TTabStrings : public TStrings {
public:
    explicit TTabStrings(TTabControl& owner) : FOwner(owner) {}
    void Put(int i, const std::string& s);
    int Add(const std::string& s);
    void Insert(int i, const std::string& s);
    void Delete(int i);
    void Clear();

protected:
    [[noreturn]] void RangeError(Op op, int index, const std::string& s) const override;

private:
    TTabControl& FOwner;
};

// Tabs in one row from the left; the client area below them is DisplayRect. Tabs that do not fit
// scroll: a pair of arrows at the right end of the row moves them by one tab, and a selected tab
// is scrolled into view. Controls laid on the tab row (an editor over a tab) scroll with the tabs;
// a focused one that scrolls out of the row's visible part loses the focus to the strip, as a
// click on the strip would take it.
class TTabControl : public TControl {
public:
    explicit TTabControl(TComponent* AOwner);
    TTabStrings& Tabs() { return FTabs; }
    const TTabStrings& Tabs() const { return FTabs; }
    // -1 for none. Setting it from the program fires nothing. Adding the first tab selects it;
    // deleting the selected tab leaves none selected.
    int TabIndex() const { return FTabIndex; }
    void SetTabIndex(int i);
    TTabStyle Style = tsTabs;
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int h);
    int TabWidth = 0;  // 0: fitted to the caption
    TRect TabRect(int i) const;  // client coordinates, as scrolled; empty out of range
    std::vector<TRect> TabRects() const;  // every TabRect at once
    int IndexOfTabAt(int x, int y) const;  // only where a tab can be seen
    bool ArrowsVisible() const;            // the tabs do not fit in one row
    TRect ArrowRect(bool right) const;     // empty while the arrows are hidden
    int FirstVisibleTab() const;           // the tab at the left end of the row
    TRect DisplayRect() const;
    TRect AlignRect() const override { return DisplayRect(); }

    TNotifyEvent OnChange;
    TTabChangingEvent OnChanging;

    // The user selects a tab: OnChanging may refuse, then OnChange.
    void UserSelectTab(int i);
    void UserClickTab(int i, TMouseButton button = mbLeft);  // press and release inside tab i
    // A left press takes the focus (unless OnChanging refuses the tab pressed), then changes the
    // tab. A press on the arrows only scrolls.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(WORD& key, TShiftState shift) override;

protected:
    void Resize() override;
    // The user's change; with takeFocus the strip takes the focus once the change is allowed.
    bool ChangeTab(int i, bool takeFocus = false);
    friend class TTabStrings;
    void TabsChanged();
    virtual void TabIndexChanged() {}
    TTabStrings FTabs;
    int FTabIndex = -1;
    int FTabHeight = 0;

private:
    struct TRow {
        std::vector<int> Left, Width;  // unscrolled
        int Top = 0, Height = 0, Start = 0, Room = 0;  // Room: where the arrows begin
        bool Arrows = false;
    };
    int WidthOf(int k) const;
    TRow Row() const;
    std::vector<TRect> RectsOf(const TRow& row) const;
    int FirstOf(const TRow& row) const;  // FFirst, held within what the row can scroll
    void ScrollTabs(int delta);
    void ShowSelected();
    void ScrollToSelected();
    void FollowScroll();  // moves the controls on the tab row by the change of the scroll offset
    void TakeFocus();
    int FFirst = 0;
    int FShift = 0;  // the scroll offset, in pixels, that the controls on the tab row follow
};

class TPageControl;

class TTabSheet : public TControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* pc);
    int PageIndex() const;
    bool Focusable() const override { return false; }

protected:
    void TextChanged() override;

private:
    friend class TPageControl;
    TPageControl* FPageControl = nullptr;
};

class TPageControl : public TTabControl {
public:
    explicit TPageControl(TComponent* AOwner);
    ~TPageControl() override;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int i) const { return FPages.at(i); }
    TTabSheet* ActivePage() const;
    void SetActivePage(TTabSheet* p);
    int ActivePageIndex() const { return TabIndex(); }
    void SetActivePageIndex(int i);

private:
    friend class TTabSheet;
    void AddPage(TTabSheet* p);
    void RemovePage(TTabSheet* p);
    void ShowActive();
    void TabIndexChanged() override;
    std::vector<TTabSheet*> FPages;
};

struct TStatusPanel {
    int Width = 50;
    std::string Text;
    TAlignment Alignment = taLeftJustify;
};

class TStatusBar : public TControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    const TStatusPanel& Panel(int i) const;  // EListError out of range
    TStatusPanel& AddPanel(int width);
    void SetPanelText(int i, const std::string& s);
    void SetPanelWidth(int i, int w);
    const std::string& PanelText(int i) const { return Panel(i).Text; }
    TRect PanelRect(int i) const;  // the last panel takes the rest of the width
    bool SimplePanel = false;
    bool Focusable() const override { return false; }

private:
    std::vector<TStatusPanel> FPanels;
};
