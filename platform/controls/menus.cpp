/*
 * Links menu items into a tree under a root item held by each TMenu, and reports changes to that
 * tree. Setters, Insert and Remove end in Notify, which signals the item and then the menu found
 * by climbing the parent links. A user's choice takes another path, from UserChoose through the
 * application's dispatch point to Click and OnClick.
 */
#include "platform/controls/menus.h"

#include <algorithm>

#include "platform/controls/forms.h"

std::string StripHotkey(const std::string& caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // A doubled '&' yields one and skips its partner, so "A&&B" becomes "A&B"; a lone one
            // is dropped, also at the end.
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
    Changed(TChange::Destroyed);
    Observer = nullptr;
    // The links are plain pointers, so both directions are cut here; otherwise a surviving child's
    // Menu() would climb into a destroyed parent.
    for (TMenuItem* i : FItems) i->FParent = nullptr;
    if (FParent) {
        auto& v = FParent->FItems;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

void TMenuItem::Notify() {
    Changed(TChange::Menu);
    if (TMenu* m = Menu()) m->Changed(TChange::Menu);
}

void TMenuItem::SetCaption(const std::string& s) {
    if (s == FCaption) return;
    FCaption = s;
    Notify();
}
void TMenuItem::SetVisible(bool v) {
    if (v == FVisible) return;
    FVisible = v;
    Notify();
}
void TMenuItem::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    Notify();
}
void TMenuItem::SetChecked(bool v) {
    if (v == FChecked) return;
    FChecked = v;
    Notify();
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->FParent) item->FParent->Remove(item);
    // Clamped only after the item left its old parent, because a move within the same parent
    // shortens the list: with three entries, index 3 becomes 2.
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Notify();
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FParent = nullptr;
    Notify();
}

TMenu* TMenuItem::Menu() const {
    const TMenuItem* i = this;
    while (i->FParent) i = i->FParent;
    // Only a menu's root item has FMenu set, so an item in a detached tree gives nullptr.
    return i->FMenu;
}

void TMenuItem::Click() {
    if (OnClick) OnClick(this);
}

void TMenuItem::UserChoose() {
    if (IsLine() || !FEnabled || !FVisible || !FItems.empty()) return;
    Application->Dispatch([this] { Click(); });
}

// The root is a member of the menu, so it gets no owner.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(nullptr) { FItems.FMenu = this; }

TMenuItem* TMenu::Find(const std::vector<std::string>& path) {
    TMenuItem* cur = &FItems;
    for (const std::string& name : path) {
        TMenuItem* next = nullptr;
        // Among equal captions the first one wins. An empty path returns the root.
        for (int i = 0; i < cur->Count(); ++i)
            if (StripHotkey(cur->Items(i)->Caption()) == name) {
                next = cur->Items(i);
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return cur;
}

void TPopupMenu::Popup(int x, int y) {
    PopupPoint = Point(x, y);
    // Runs before the platform shows the menu, so the handler can still change the items and
    // already finds PopupPoint set.
    if (OnPopup) OnPopup(this);
    Application->Platform().Popup(*this, x, y);
}
