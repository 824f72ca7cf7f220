// Main and pop-up menus.
#pragma once

#include <string>
#include <vector>

#include "platform/controls/controls.h"

class TMenu;

// A menu entry; Caption "-" is a dividing line, '&' marks the underlined letter.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& s);
    bool Visible() const { return FVisible; }
    void SetVisible(bool v);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    bool Checked() const { return FChecked; }
    void SetChecked(bool v);
    bool IsLine() const { return FCaption == "-"; }

    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int i) const { return FItems.at(i); }
    TMenuItem* Parent() const { return FParent; }
    TMenu* Menu() const;  // the menu this item belongs to

    TNotifyEvent OnClick;
    virtual void Click();
    // The user chooses this item (through the dispatch point); nothing for a line,
    // a disabled item or one with a submenu.
    void UserChoose();

private:
    void Notify();
    std::string FCaption;
    bool FVisible = true, FEnabled = true, FChecked = false;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TMenu* FMenu = nullptr;
    friend class TMenu;
};

class TMenu : public TComponent {
public:
    explicit TMenu(TComponent* AOwner);
    TMenuItem* Items() { return &FItems; }
    // Menu items by caption path without '&' ("Soubor", "Nový ..."); nullptr when missing.
    TMenuItem* Find(const std::vector<std::string>& path);

private:
    TMenuItem FItems;
};

class TMainMenu : public TMenu {
public:
    using TMenu::TMenu;
};

class TPopupMenu : public TMenu {
public:
    using TMenu::TMenu;
    // Shows the menu at a screen point; the platform returns at once, a chosen item's
    // OnClick runs through the dispatch point.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;
    TPoint PopupPoint;
};

std::string StripHotkey(const std::string& caption);  // "&Soubor" -> "Soubor", "&&" -> "&"
