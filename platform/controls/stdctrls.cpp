/*
 * Turns typed keys, picks and program calls into new control state, repaint notices and events.
 * Setters compare with the stored value first and return when nothing differs, so a handler that
 * sets the same value again starts no loop. Otherwise they store, call Changed, and then run the
 * handlers, which therefore see the new state. Key overrides call the TControl version first; it
 * takes the key by reference and may clear it. UserEditText, UserDropDown and UserPick do their
 * work inside Application->Dispatch.
 */
#include "platform/controls/stdctrls.h"

#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

#include <algorithm>

namespace {
std::string StripPrefixChars(const std::string& s) { return StripHotkey(s); }

// Paints nothing; finds how far right the texts reach, in the platform's text metrics.
class TExtentCanvas : public TCanvas {
public:
    int Right = 0;
    void PaintRect(const TRect&, TColor) override {}
    void PaintLine(int, int, int, int, TColor, int) override {}
    void PaintText(int x, int, const std::string& text, const TRect*, int) override {
        // Keeps the furthest right end of the texts, not a sum: a 30 wide text at x 2 and a 10
        // wide one at x 40 give 50. The clip rectangle is ignored, so a text cut off on screen
        // counts in full.
        Right = std::max(Right, x + MeasureText(text));
    }
    void PaintFocusRect(const TRect&) override {}
    int MeasureText(const std::string& text) override { return Application->Platform().TextWidth(Font, text); }
    int LineHeight() override { return Application->Platform().LineHeight(Font); }
};
}  // namespace

// ---- TEdit

TEdit::TEdit(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    TabStop = true;
    SetBoundsQuiet(0, 0, 121, 21);
}

void TEdit::SetText(const std::string& s) {
    if (s == FText) return;
    FText = s;
    // Skipped when the editor already holds s, because TLineEditor::SetText would move the caret
    // to the end.
    if (FEditor.Text != s) FEditor.SetText(s);
    Changed(TChange::Text);
    if (OnChange) OnChange(this);
}

void TEdit::ApplyEdit() {
    // The same text can still come with a moved caret or a dropped selection, so the control
    // repaints but OnChange stays silent.
    if (FEditor.Text == FText) {
        Changed(TChange::Text);
        return;
    }
    FText = FEditor.Text;
    Changed(TChange::Text);
    if (OnChange) OnChange(this);
}

void TEdit::SelectAll() {
    FEditor.SelectAll();
    Changed(TChange::Text);
}

void TEdit::DoEnter() {
    FEditor.SelectAll();
    TControl::DoEnter();
}

void TEdit::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    if (key == 0 || (shift & ssCtrl)) return;
    if (key == VK_DELETE && !ReadOnly) {
        if (FEditor.DeleteForward()) ApplyEdit();
    } else if (FEditor.MoveCaret(key, shift)) {
        Changed(TChange::Text);
    }
}

void TEdit::KeyPress(char& key) {
    TControl::KeyPress(key);
    if (key == 0 || ReadOnly) return;
    // Where char is signed, a byte such as 0xE9 is -23 and would fail the u >= 32 test; as
    // unsigned it is 233 and gets inserted. Backspace is 8, and the other control characters are
    // ignored.
    const unsigned char u = static_cast<unsigned char>(key);
    if (u == 8) {
        if (FEditor.Backspace()) ApplyEdit();
    } else if (u >= 32) {
        if (FEditor.InsertChar(key)) ApplyEdit();
    }
}

void TEdit::UserEditText(const std::string& text) {
    Application->Dispatch([&] {
        if (ReadOnly) return;
        int caret = FEditor.SelStart;
        FEditor.Text = text;
        // Text is assigned directly to keep the caret where it was; Select then clamps it, so
        // caret 5 in a new text of 3 bytes becomes 3.
        FEditor.Select(caret, 0);
        ApplyEdit();
    });
}

void TEdit::UserSelect(int selStart, int selLength) { FEditor.Select(selStart, selLength); }

// ---- TMemo

TMemo::TMemo(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    TabStop = true;
    SetBoundsQuiet(0, 0, 185, 89);
    // Lines and text mirror each other, and FSyncing stops the echo. A change in the lines is
    // joined here ("a", "b" give "a\r\nb") and passed to SetText, which then leaves FLines alone.
    // A change through SetText fills FLines with the flag set, so this handler returns at once and
    // FText stays exactly as given.
    FLines.OnChange = [this] {
        if (FSyncing) return;
        std::string s;
        for (int i = 0; i < FLines.Count(); ++i) {
            if (i) s += "\r\n";
            s += FLines[i];
        }
        FSyncing = true;
        SetText(s);
        FSyncing = false;
    };
}

void TMemo::SetText(const std::string& s) {
    if (s == FText) return;
    FText = s;
    if (!FSyncing) {
        FSyncing = true;
        FLines.SetText(s);
        FSyncing = false;
    }
    Changed(TChange::Text);
    if (OnChange) OnChange(this);
}

void TMemo::UserEditText(const std::string& text) {
    Application->Dispatch([&] {
        if (!ReadOnly) SetText(text);
    });
}

// ---- buttons

TButton::TButton(TComponent* AOwner) : TControl(AOwner) {
    TabStop = true;
    SetBoundsQuiet(0, 0, 75, 25);
}

void TButton::Click() {
    // The form gets its result before the base click runs, so a click handler finds it set and can
    // still replace it.
    if (ModalResult != mrNone)
        if (TForm* f = ParentForm()) f->SetModalResult(ModalResult);
    TControl::Click();
}

void TButton::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    if (key == VK_SPACE) FSpaceDown = true;
}

void TButton::KeyUp(WORD& key, TShiftState shift) {
    TControl::KeyUp(key, shift);
    if (key != VK_SPACE || !FSpaceDown) return;
    // Cleared before Click, so a further key release while the handlers run cannot click again.
    FSpaceDown = false;
    Click();
}

void TBitBtn::SetKind(TBitBtnKind k) {
    FKind = k;
    switch (k) {
    case bkOK:
        SetCaption("OK");
        ModalResult = mrOk;
        Default = true;
        break;
    case bkCancel:
        SetCaption("Cancel");
        ModalResult = mrCancel;
        Cancel = true;
        break;
    case bkYes:
        SetCaption("&Yes");
        ModalResult = mrYes;
        Default = true;
        break;
    case bkNo:
        SetCaption("&No");
        ModalResult = mrNo;
        Cancel = true;
        break;
    case bkClose: SetCaption("&Close"); break;
    default: break;
    }
    Changed(TChange::Style);
}

// ---- TLabel

TLabel::TLabel(TComponent* AOwner) : TControl(AOwner) { SetBoundsQuiet(0, 0, 32, 13); }

void TLabel::SetText(const std::string& s) {
    if (s == FText) return;
    TControl::SetText(s);
    // The label becomes as wide as its widest line, measured without the hotkey mark, and as high
    // as its line count. An empty text keeps the height of one line. The size is worked out only
    // here, so turning AutoSize on later has no effect until a different text is set.
    if (AutoSize && !WordWrap) {
        TPlatform& p = Application->Platform();
        int w = 0, lines = 0;
        TStrings l;
        l.SetText(s);
        for (const std::string& line : l.Items()) w = std::max(w, p.TextWidth(FFont, StripPrefixChars(line)));
        lines = std::max(1, l.Count());
        SetBounds(Left(), Top(), w, lines * p.LineHeight(FFont));
    }
}

// ---- TCheckBox

TCheckBox::TCheckBox(TComponent* AOwner) : TControl(AOwner) {
    TabStop = true;
    SetBoundsQuiet(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool c) {
    if (c == FChecked) return;
    FChecked = c;
    Changed(TChange::Checked);
    // The base version is named on purpose: TCheckBox::Click toggles through SetChecked, so
    // calling it here would recurse without end.
    TControl::Click();
}

void TCheckBox::Click() { SetChecked(!FChecked); }

void TCheckBox::KeyPress(char& key) {
    TControl::KeyPress(key);
    if (key == ' ') Click();
}

// ---- TComboBox

TComboBox::TComboBox(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    TabStop = true;
    SetBoundsQuiet(0, 0, 145, 21);
    FItems.OnChange = [this] {
        // With index 4 and only 3 items left, the selection becomes none.
        if (FItemIndex >= FItems.Count()) FItemIndex = -1;
        Changed(TChange::Items);
    };
}

void TComboBox::SetItemIndex(int i) {
    if (i < -1 || i >= FItems.Count()) i = -1;
    if (i == FItemIndex) return;
    FItemIndex = i;
    FText = i >= 0 ? FItems[i] : std::string();
    Changed(TChange::ItemIndex);
}

void TComboBox::SetDroppedDown(bool d) {
    if (d == FDropped) return;
    FDropped = d;
    Changed(TChange::State);
}

void TComboBox::DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state) {
    TCanvas* previous = PaintCanvas();
    SetPaintCanvas(&canvas);
    // Puts the previous paint canvas back even when OnDrawItem throws. ItemsWidth catches such
    // exceptions and goes on, and without this the control would keep a pointer to its local
    // canvas.
    struct Reset {
        TControl* c;
        TCanvas* p;
        ~Reset() { c->SetPaintCanvas(p); }
    } reset{this, previous};
    canvas.Font = FFont;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = FColor;
    if (state & odSelected) {
        canvas.Brush.Color = clHighlight;
        canvas.Font.Color = clHighlightText;
    }
    if (index < 0) {
        canvas.FillRect(rect);
    } else if (OwnerDrawn() && OnDrawItem) {
        // The background is not filled first; an owner-drawn item is left wholly to the handler,
        // with font and brush already set for the state.
        OnDrawItem(this, index, rect, state);
    } else {
        canvas.FillRect(rect);
        if (index < FItems.Count()) canvas.TextOut(rect.Left + 2, rect.Top, FItems[index]);
    }
    if (state & odFocused) canvas.DrawFocusRect(rect);
}

// Runs DrawItem for each item on a canvas that only measures, so OnDrawItem is called here too,
// outside real painting. A 30 wide text drawn at x 2 gives 32, plus 2 is 34.
int TComboBox::ItemsWidth() {
    TExtentCanvas canvas;
    for (int i = 0; i < FItems.Count(); ++i) {
        try {
            DrawItem(canvas, i, Rect(0, 0, Width(), ItemHeight), 0);
        } catch (const std::exception&) {
            // An item its owner cannot draw takes no room.
        }
    }
    return canvas.Right > 0 ? canvas.Right + 2 : 0;
}

int TComboBox::DroppedWidth() {
    constexpr int border = 2, scrollBar = 16;
    // With ItemsWidth 150 and 10 items against a DropDownCount of 8, this is 150 + 4 + 16 = 170;
    // with 5 items it is 154.
    const int need = ItemsWidth() + 2 * border + (FItems.Count() > DropDownCount ? scrollBar : 0);
    return std::max(Width(), need);
}

// SetItemIndex fires nothing, so the events for a user's choice come from here, and they fire even
// if the index stays the same.
void TComboBox::Select(int index) {
    SetItemIndex(index);
    TControl::Click();
    if (OnSelect) OnSelect(this);
    if (OnChange) OnChange(this);
}

void TComboBox::UserDropDown() {
    Application->Dispatch([&] {
        if (CanFocus() && !Focused()) SetFocus();
        SetDroppedDown(true);
    });
}

void TComboBox::UserPick(int index) {
    Application->Dispatch([&] {
        if (CanFocus() && !Focused()) SetFocus();
        // The list closes before the events run, and an index out of range does no more than close
        // it.
        SetDroppedDown(false);
        if (index >= 0 && index < FItems.Count()) Select(index);
    });
}

void TComboBox::KeyDown(WORD& key, TShiftState shift) {
    TControl::KeyDown(key, shift);
    int i = FItemIndex;
    switch (key) {
    case VK_UP: i = std::max(0, i - 1); break;
    case VK_DOWN: i = std::min(FItems.Count() - 1, i + 1); break;
    case VK_HOME: i = 0; break;
    case VK_END: i = FItems.Count() - 1; break;
    default: return;
    }
    // At either end of the list the index does not move, so no event fires. From no selection,
    // Down goes from -1 to 0.
    if (i != FItemIndex && i >= 0) Select(i);
}

// ---- TGroupBox

TGroupBox::TGroupBox(TComponent* AOwner) : TControl(AOwner) { SetBoundsQuiet(0, 0, 185, 105); }

TRect TGroupBox::AlignRect() const {
    TRect r = ClientRect();
    TMetricCanvas m;
    m.Font = FFont;
    // Leaves one text line at the top, then 2 pixels on each side: a client area of 0, 0, 185, 105
    // with a line height of 13 gives 2, 15, 183, 103.
    r.Top += m.LineHeight();
    InflateRect(r, -2, -2);
    return r;
}
