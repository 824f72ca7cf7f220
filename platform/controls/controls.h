// Components and controls: ownership, geometry, focus, input and the change notification
// through which a backend follows the program's changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/controls/canvas.h"
#include "platform/controls/types.h"
#include "platform/runtime/errors.h"

// A call that the control's state does not allow ("Cannot focus a disabled or invisible window").
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

class TComponent;
class TControl;
class TForm;

// What changed in a component; a backend updates its widget.
enum class TChange {
    Geometry, Visible, Enabled, Text, Font, Color, Items, ItemIndex, Checked, Tabs, TabIndex,
    Cells, Layout, Scroll, Editor, Options, Repaint, Picture, Position, Navigate, Menu, Focus,
    Front, Children, Style, State, Destroyed
};

class TObserver {
public:
    virtual ~TObserver() = default;
    virtual void Changed(TComponent& component, TChange what) = 0;
};

// Named, owned object. An owner deletes the components it owns.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    std::string Name;
    TComponent* Owner() const { return FOwner; }
    const std::vector<TComponent*>& Components() const { return FComponents; }

    // The backend's watcher of this component; one per component.
    TObserver* Observer = nullptr;
    void Changed(TChange what) {
        if (Observer) Observer->Changed(*this, what);
    }

private:
    TComponent* FOwner;
    std::vector<TComponent*> FComponents;
};

// A visible control. Geometry is in pixels relative to the parent's client area.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;

    // Parent and children.
    TControl* Parent() const { return FParent; }
    void SetParent(TControl* parent);
    const std::vector<TControl*>& Controls() const { return FControls; }
    TForm* ParentForm() const;  // the form that holds this control (itself for a form)

    // Geometry.
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int v) { SetBounds(v, FTop, FWidth, FHeight); }
    void SetTop(int v) { SetBounds(FLeft, v, FWidth, FHeight); }
    void SetWidth(int v) { SetBounds(FLeft, FTop, v, FHeight); }
    void SetHeight(int v) { SetBounds(FLeft, FTop, FWidth, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign a);
    // The client area: the control less its border; children and mouse coordinates are relative to it.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    // Width of the border around the client area (a sunken edge is 2).
    virtual int BorderInset() const { return 0; }
    // Where aligned children go, in client coordinates.
    virtual TRect AlignRect() const { return ClientRect(); }
    // Top-left corner of the client area in screen coordinates.
    virtual TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    void Realign();  // lays out the aligned children

    // State.
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool v);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Showing() const;  // visible together with every parent
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool v);
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& s) { SetText(s); }
    const std::string& Text() const { return FText; }
    virtual void SetText(const std::string& s);
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& f);
    TColor Color() const { return FColor; }
    void SetColor(TColor c);
    bool TabStop = false;
    int Tag = 0;

    // Focus: within its form, at most one control has it.
    virtual bool Focusable() const { return true; }  // the kind of control takes the focus
    bool CanFocus() const;                          // focusable, visible and enabled
    bool Focused() const;
    void SetFocus();  // raises EInvalidOperation when the control cannot take the focus
    void Invalidate() { Changed(TChange::Repaint); }
    void BringToFront();

    // Events.
    TNotifyEvent OnClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TNotifyEvent OnResize;

    // User input. Every entry runs through the application's dispatch point, so an exception
    // escaping a handler is shown in the default error box and goes no further.
    void UserMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void UserMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void UserMouseMove(TShiftState shift, int x, int y);
    void UserKeyDown(WORD key, TShiftState shift = 0);
    void UserKeyUp(WORD key, TShiftState shift = 0);
    void UserKeyPress(char key);
    void UserType(const std::string& text);  // one UserKeyPress per character
    void UserFocus();                         // the user moves the keyboard focus here
    void UserClick();                         // a click with the left button (press and release)

    // The control's behaviour; the user entries call these. Overrides call the base to fire the event.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void KeyDown(WORD& key, TShiftState shift);
    virtual void KeyUp(WORD& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void Click();
    virtual void DoEnter();
    virtual void DoExit();
    virtual void Resize();

    // Painting for controls drawn through the controls layer (grids, owner-drawn items).
    // Outside a paint, Canvas() measures only.
    TCanvas& Canvas() { return FCanvas ? *FCanvas : FMetric; }
    void SetPaintCanvas(TCanvas* c) { FCanvas = c; }
    TCanvas* PaintCanvas() const { return FCanvas; }

protected:
    virtual void VisibleChanging(bool) {}
    virtual void TextChanged() {}
    virtual void FocusLost() {}  // before OnExit
    void SetBoundsQuiet(int left, int top, int width, int height);
    void InitVisible(bool v) { FVisible = v; }

    std::string FText;
    TFont FFont;
    TColor FColor = clBtnFace;

private:
    void AlignChildren();

    TControl* FParent = nullptr;
    std::vector<TControl*> FControls;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    bool FAligning = false;
    TCanvas* FCanvas = nullptr;
    TMetricCanvas FMetric;
};

// "%d"-style formatting of the class library's messages.
std::string FormatMessage(const std::string& fmt, long long value);

// A list of texts; a control reacts to its changes through OnChange.
class TStrings {
public:
    std::function<void()> OnChange;
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& operator[](int i) const { return Get(i); }
    const std::string& Strings(int i) const { return Get(i); }
    const std::string& Get(int i) const;  // EListError out of range
    void Put(int i, const std::string& s);
    int Add(const std::string& s);
    void Insert(int i, const std::string& s);
    void Delete(int i);
    void Clear();
    int IndexOf(const std::string& s) const;
    // The lines joined with CR LF after each, and back (CR LF, LF or CR end a line).
    std::string Text() const;
    void SetText(const std::string& s);
    const std::vector<std::string>& Items() const { return FItems; }
    void Assign(const std::vector<std::string>& items);
    virtual ~TStrings() = default;

protected:
    enum Op { opGet, opPut, opInsert, opDelete };
    // Raises EListError for an index out of range.
    [[noreturn]] virtual void RangeError(Op op, int index, const std::string& s) const;
    virtual void Changed() {
        if (OnChange) OnChange();
    }
    std::vector<std::string> FItems;
};
