/*
 * Keeps two separate trees, owners that delete their components and parents that place their
 * controls, and builds geometry, alignment, focus and input on them. The property setters return
 * early when nothing would change; otherwise they store the value, then notify the observer or
 * realign the parent as the property needs. Input enters through the User methods, which run the
 * virtual behaviour methods inside Application->Dispatch, and the base versions of those fire the
 * events. The string list at the end follows the same pattern: its edits finish with Changed().
 */
#include "platform/controls/controls.h"

#include <algorithm>
#include <cstdio>

#include "platform/controls/forms.h"

// ---- TComponent

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    // A TControl has already sent this and cleared Observer in its own destructor, so its watcher
    // hears it once.
    Changed(TChange::Destroyed);
    Observer = nullptr;
    // Owned components go in reverse order of creation.
    while (!FComponents.empty()) {
        // The component is unlinked on both sides before the delete, so its destructor does not
        // search this list. The list is read afresh each time round because a destructor may
        // delete other owned components, which then remove themselves.
        TComponent* c = FComponents.back();
        FComponents.pop_back();
        c->FOwner = nullptr;
        delete c;
    }
    // A component deleted before its owner takes itself off the list, or the owner would delete it
    // again.
    if (FOwner) {
        auto& v = FOwner->FComponents;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
    }
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    Changed(TChange::Destroyed);
    Observer = nullptr;
    // Children are detached, not deleted; deletion belongs to the owner. Those this control owns
    // are deleted later by TComponent's destructor, and with FParent null they no longer reach
    // into this object.
    for (TControl* c : FControls) c->FParent = nullptr;
    FControls.clear();
    if (FParent) {
        if (TForm* f = FParent->ParentForm()) f->ControlHidden(this);
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        FParent = nullptr;
    }
}

void TControl::SetParent(TControl* parent) {
    if (parent == FParent) return;
    if (FParent) {
        // The form is found through FParent, so it must be told before the parent is replaced.
        if (TForm* f = ParentForm()) f->ControlHidden(this);
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        FParent->Changed(TChange::Children);
        FParent->Realign();
    }
    FParent = parent;
    if (FParent) {
        FParent->FControls.push_back(this);
        FParent->Changed(TChange::Children);
        FParent->Realign();
    }
}

// The search starts at the control itself, so a form finds itself. The result is null when the
// parent chain ends without a form.
TForm* TControl::ParentForm() const {
    const TControl* c = this;
    while (c) {
        if (auto* f = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(f);
        c = c->FParent;
    }
    return nullptr;
}

// Stores the bounds without notification, layout or OnResize, which suits constructors.
void TControl::SetBoundsQuiet(int left, int top, int width, int height) {
    FLeft = left;
    FTop = top;
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Clamped before the comparison, so that a width of -5 on a control already 0 wide counts as
    // no change.
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    const bool resized = width != FWidth || height != FHeight;
    SetBoundsQuiet(left, top, width, height);
    Changed(TChange::Geometry);
    // While the parent is placing its children its FAligning is set, and no further pass is asked
    // for.
    if (FParent && FAlign != alNone && !FParent->FAligning) FParent->Realign();
    // A mere move leaves the children alone, as their coordinates are relative to this control.
    if (resized) {
        Realign();
        Resize();
    }
}

void TControl::SetAlign(TAlign a) {
    if (a == FAlign) return;
    FAlign = a;
    if (FParent) FParent->Realign();
}

TRect TControl::ClientRect() const {
    int b = BorderInset();
    return Rect(0, 0, std::max(0, FWidth - 2 * b), std::max(0, FHeight - 2 * b));
}

// Adds up offsets and borders along the parents. A child at (10, 20) with a border of 2, in a
// parent whose client origin is (100, 50), gets (112, 72).
TPoint TControl::ClientOrigin() const {
    int b = BorderInset();
    if (!FParent) return Point(FLeft + b, FTop + b);
    TPoint p = FParent->ClientOrigin();
    return Point(p.x + FLeft + b, p.y + FTop + b);
}

TPoint TControl::ClientToScreen(TPoint p) const {
    TPoint o = ClientOrigin();
    return Point(p.x + o.x, p.y + o.y);
}

TPoint TControl::ScreenToClient(TPoint p) const {
    TPoint o = ClientOrigin();
    return Point(p.x - o.x, p.y - o.y);
}

void TControl::Realign() { AlignChildren(); }

void TControl::AlignChildren() {
    // Placing a child can run its OnResize handler, which may come back here through Realign; the
    // flag ends such a nested call.
    if (FAligning) return;
    FAligning = true;
    TRect r = AlignRect();
    auto place = [&](TAlign which) {
        std::vector<TControl*> list;
        for (TControl* c : FControls)
            if (c->FAlign == which && c->FVisible) list.push_back(c);
        // Children of one alignment stack from the edge inwards by their current position, so for
        // alBottom the one reaching lowest goes first. Ties keep the order of FControls.
        std::stable_sort(list.begin(), list.end(), [which](TControl* a, TControl* b) {
            switch (which) {
            case alTop: return a->FTop < b->FTop;
            case alBottom: return a->FTop + a->FHeight > b->FTop + b->FHeight;
            case alLeft: return a->FLeft < b->FLeft;
            case alRight: return a->FLeft + a->FWidth > b->FLeft + b->FWidth;
            default: return false;
            }
        });
        for (TControl* c : list) {
            switch (which) {
            case alTop:
                c->SetBounds(r.Left, r.Top, r.Width(), c->FHeight);
                // Reads the height back after SetBounds, which is virtual, so the space taken is
                // the height the control really has.
                r.Top += c->FHeight;
                break;
            case alBottom:
                c->SetBounds(r.Left, r.Bottom - c->FHeight, r.Width(), c->FHeight);
                r.Bottom -= c->FHeight;
                break;
            case alLeft:
                c->SetBounds(r.Left, r.Top, c->FWidth, r.Height());
                r.Left += c->FWidth;
                break;
            case alRight:
                c->SetBounds(r.Right - c->FWidth, r.Top, c->FWidth, r.Height());
                r.Right -= c->FWidth;
                break;
            case alClient:
                c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
                break;
            default: break;
            }
        }
    };
    // The order decides who gets the corners. In a 200 by 100 area with a top of 20, a bottom of
    // 10 and a left of 50, top and bottom span the full 200, left gets the 70 between them, and
    // the client control gets 150 by 70 at (50, 20).
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
    FAligning = false;
}

void TControl::SetVisible(bool v) {
    if (v == FVisible) return;
    // Runs while Visible() still returns the old state.
    VisibleChanging(v);
    FVisible = v;
    if (!v)
        if (TForm* f = ParentForm(); f && f != this) f->ControlHidden(this);
    Changed(TChange::Visible);
    // Hidden controls are skipped by the alignment, so the siblings take up or give back the
    // space.
    if (FParent && FAlign != alNone) FParent->Realign();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

void TControl::SetEnabled(bool v) {
    if (v == FEnabled) return;
    FEnabled = v;
    if (!v)
        if (TForm* f = ParentForm(); f && f != this) f->ControlHidden(this);
    Changed(TChange::Enabled);
}

void TControl::SetText(const std::string& s) {
    if (s == FText) return;
    FText = s;
    // FText is already new when both the observer and TextChanged run; TTabSheet relies on this to
    // copy its caption to its tab.
    Changed(TChange::Text);
    TextChanged();
}

// Only a font set here is reported; writing through the non-const Font() notifies nobody.
void TControl::SetFont(const TFont& f) {
    if (f == FFont) return;
    FFont = f;
    Changed(TChange::Font);
}

void TControl::SetColor(TColor c) {
    if (c == FColor) return;
    FColor = c;
    Changed(TChange::Color);
}

bool TControl::CanFocus() const {
    if (!Focusable()) return false;
    // One hidden or disabled parent is enough to refuse the focus.
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible || !c->FEnabled) return false;
    return true;
}

bool TControl::Focused() const {
    TForm* f = ParentForm();
    return f && f != this && f->ActiveControl() == this;
}

// Does nothing for a control outside a form or for the form itself; the exception is raised only
// for a control inside a form.
void TControl::SetFocus() {
    TForm* f = ParentForm();
    if (!f) return;
    if (f == this) return;
    if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
    f->SetActiveControl(this);
}

void TControl::BringToFront() {
    if (FParent) {
        // The end of FControls is the front. The move also makes this control the last among
        // equals in the alignment sort.
        auto& v = FParent->FControls;
        v.erase(std::remove(v.begin(), v.end(), this), v.end());
        v.push_back(this);
    }
    Changed(TChange::Front);
}

// Behaviour: the base fires the events.
void TControl::MouseDown(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, b, s, x, y);
}
void TControl::MouseUp(TMouseButton b, TShiftState s, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, b, s, x, y);
}
void TControl::MouseMove(TShiftState s, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, s, x, y);
}
void TControl::KeyDown(WORD& key, TShiftState s) {
    if (OnKeyDown) OnKeyDown(this, key, s);
}
void TControl::KeyUp(WORD& key, TShiftState s) {
    if (OnKeyUp) OnKeyUp(this, key, s);
}
void TControl::KeyPress(char& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}
void TControl::Click() {
    if (OnClick) OnClick(this);
}
void TControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TControl::DoExit() {
    FocusLost();
    if (OnExit) OnExit(this);
}
void TControl::Resize() {
    if (OnResize) OnResize(this);
}

// User entries.
void TControl::UserMouseDown(TMouseButton b, TShiftState s, int x, int y) {
    Application->Dispatch([&] { MouseDown(b, s, x, y); });
}
void TControl::UserMouseUp(TMouseButton b, TShiftState s, int x, int y) {
    Application->Dispatch([&] { MouseUp(b, s, x, y); });
}
void TControl::UserMouseMove(TShiftState s, int x, int y) {
    Application->Dispatch([&] { MouseMove(s, x, y); });
}
void TControl::UserKeyDown(WORD key, TShiftState s) {
    Application->Dispatch([&] {
        // KeyDown gets this copy by reference, so an override that sets it to 0 keeps Return or
        // Escape from reaching DialogKey.
        WORD k = key;
        KeyDown(k, s);
        if (k == VK_RETURN || k == VK_ESCAPE)
            if (TForm* f = ParentForm(); f && f != this) f->DialogKey(k, this);
    });
}
void TControl::UserKeyUp(WORD key, TShiftState s) {
    Application->Dispatch([&] {
        WORD k = key;
        KeyUp(k, s);
    });
}
void TControl::UserKeyPress(char key) {
    Application->Dispatch([&] {
        char k = key;
        KeyPress(k);
    });
}
void TControl::UserType(const std::string& text) {
    // Each character is a dispatch of its own, so an exception in one handler does not stop the
    // rest.
    for (char c : text) UserKeyPress(c);
}
void TControl::UserFocus() {
    Application->Dispatch([&] {
        if (CanFocus()) SetFocus();
    });
}
void TControl::UserClick() {
    // The whole click is a single dispatch: an exception while taking the focus or in MouseDown
    // skips the steps after it. A control that cannot take the focus still gets the press, release
    // and click.
    Application->Dispatch([&] {
        if (CanFocus() && ParentForm() != this) SetFocus();
        TPoint mid = Point(ClientWidth() / 2, ClientHeight() / 2);
        MouseDown(mbLeft, ssLeft, mid.x, mid.y);
        MouseUp(mbLeft, 0, mid.x, mid.y);
        Click();
    });
}

// ---- helpers

std::string FormatMessage(const std::string& fmt, long long value) {
    std::string out;
    for (std::size_t i = 0; i < fmt.size(); ++i) {
        // Each "%d" is replaced by the same value and any other '%' is copied as it is. "List
        // index out of bounds (%d)" with 7 ends in "(7)".
        if (fmt[i] == '%' && i + 1 < fmt.size() && fmt[i + 1] == 'd') {
            out += std::to_string(value);
            ++i;
        } else {
            out += fmt[i];
        }
    }
    return out;
}

// ---- TStrings

void TStrings::RangeError(Op, int index, const std::string&) const {
    throw EListError(FormatMessage("List index out of bounds (%d)", index));
}

const std::string& TStrings::Get(int i) const {
    // RangeError never returns, so the line below is reached only with a valid index.
    if (i < 0 || i >= Count()) RangeError(opGet, i, "");
    return FItems[i];
}

void TStrings::Put(int i, const std::string& s) {
    if (i < 0 || i >= Count()) RangeError(opPut, i, s);
    // Notifies even when the text is the same, unlike Assign.
    FItems[i] = s;
    Changed();
}

int TStrings::Add(const std::string& s) {
    FItems.push_back(s);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int i, const std::string& s) {
    // An index equal to Count() is valid and appends.
    if (i < 0 || i > Count()) RangeError(opInsert, i, s);
    FItems.insert(FItems.begin() + i, s);
    Changed();
}

void TStrings::Delete(int i) {
    if (i < 0 || i >= Count()) RangeError(opDelete, i, "");
    FItems.erase(FItems.begin() + i);
    Changed();
}

void TStrings::Clear() {
    if (FItems.empty()) return;
    FItems.clear();
    Changed();
}

int TStrings::IndexOf(const std::string& s) const {
    for (int i = 0; i < Count(); ++i)
        if (FItems[i] == s) return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string s;
    for (const std::string& l : FItems) s += l + "\r\n";
    return s;
}

// A line end closes a line, and text left after the last one forms a final line. "a\r\n\r\nb"
// gives "a", "" and "b", while "a\r\n" gives just "a", so Text() of lines without breaks reads
// back as the same list.
void TStrings::SetText(const std::string& s) {
    std::vector<std::string> lines;
    std::string cur;
    bool pending = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            lines.push_back(cur);
            cur.clear();
            pending = false;
        } else {
            cur += s[i];
            pending = true;
        }
    }
    if (pending) lines.push_back(cur);
    Assign(lines);
}

void TStrings::Assign(const std::vector<std::string>& items) {
    // The whole list is replaced with one notification, or none when it is equal.
    if (items == FItems) return;
    FItems = items;
    Changed();
}
