// Edits, memo, buttons, labels, check boxes, combo boxes and group boxes.
#pragma once

#include <string>

#include "platform/controls/controls.h"
#include "platform/controls/lineedit.h"

class TForm;

// A one-line edit. Setting a different text fires OnChange, whoever sets it.
class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);
    void SetText(const std::string& s) override;
    bool ReadOnly = false;
    bool BorderStyle = true;  // sunken border
    int MaxLength() const { return FEditor.MaxLength; }
    void SetMaxLength(int n) { FEditor.MaxLength = n; }
    const TLineEditor& Editor() const { return FEditor; }
    int SelStart() const { return FEditor.SelStart; }
    int SelLength() const { return FEditor.SelLength; }
    void SelectAll();
    int BorderInset() const override { return BorderStyle ? 2 : 0; }
    TNotifyEvent OnChange;

    void UserEditText(const std::string& text);       // the whole new text (paste, cut, undo)
    void UserSelect(int selStart, int selLength);     // the caret as the platform's editor has it
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyPress(char& key) override;

protected:
    void DoEnter() override;
    void ApplyEdit();  // the editor's text became the control's text
    TLineEditor FEditor;
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// A multi-line edit; Text is the lines joined with CR LF.
class TMemo : public TControl {
public:
    explicit TMemo(TComponent* AOwner);
    void SetText(const std::string& s) override;
    TStrings& Lines() { return FLines; }
    const TStrings& Lines() const { return FLines; }
    bool ReadOnly = false;
    bool BorderStyle = true;
    bool WordWrap = true;
    TAlignment Alignment = taLeftJustify;
    TScrollStyle ScrollBars = ssNone;
    int BorderInset() const override { return BorderStyle ? 2 : 0; }
    TNotifyEvent OnChange;
    void UserEditText(const std::string& text);

private:
    TStrings FLines;
    bool FSyncing = false;
};

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);
    TModalResult ModalResult = mrNone;  // set into the form when clicked
    bool Default = false;               // Enter in the form clicks it
    bool Cancel = false;                // Escape in the form clicks it
    void Click() override;
    // Focused: Space clicks when it is released after being pressed here; Enter clicks at once
    // (the form's DialogKey), Escape only the Cancel button.
    void KeyDown(WORD& key, TShiftState shift) override;
    void KeyUp(WORD& key, TShiftState shift) override;

protected:
    void FocusLost() override { FSpaceDown = false; }

private:
    bool FSpaceDown = false;
};

enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
class TBitBtn : public TButton {
public:
    using TButton::TButton;
    TBitBtnKind Kind() const { return FKind; }
    void SetKind(TBitBtnKind k);  // bkOK: caption "OK", result OK, default button

private:
    TBitBtnKind FKind = bkCustom;
};

enum TTextLayout { tlTop, tlCenter, tlBottom };
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool Transparent = false;
    bool WordWrap = false;
    bool AutoSize = true;  // fits the caption on SetText
    void SetText(const std::string& s) override;
    bool Focusable() const override { return false; }
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
class TCheckBox : public TControl {
public:
    explicit TCheckBox(TComponent* AOwner);
    bool Checked() const { return FChecked; }
    void SetChecked(bool c);  // a different state fires OnClick
    TAlignment Alignment = taRightJustify;  // taLeftJustify: the caption left of the box
    void Click() override;    // toggles
    void KeyPress(char& key) override;

private:
    bool FChecked = false;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
using TOwnerDrawState = unsigned;
constexpr TOwnerDrawState odSelected = 1, odGrayed = 2, odDisabled = 4, odChecked = 8, odFocused = 16,
                          odDefault = 32, odComboBoxEdit = 4096;
using TDrawItemEvent = std::function<void(TControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

// A drop-down list. Items are drawn through DrawItem: OnDrawItem when set (owner-drawn styles),
// else the item's text.
class TComboBox : public TControl {
public:
    explicit TComboBox(TComponent* AOwner);
    TStrings& Items() { return FItems; }
    const TStrings& Items() const { return FItems; }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int i);  // -1 for none; fires nothing
    TComboBoxStyle Style = csDropDown;
    int ItemHeight = 16;
    int DropDownCount = 8;
    bool OwnerDrawn() const { return Style == csOwnerDrawFixed || Style == csOwnerDrawVariable; }
    bool DroppedDown() const { return FDropped; }
    void SetDroppedDown(bool d);
    // The widest item as DrawItem paints it, from the item's left edge to 2 pixels past its text.
    int ItemsWidth();
    // The dropped-down list: as wide as the control, wider where an item needs it (with the
    // list's border and, past DropDownCount items, its scroll bar).
    int DroppedWidth();
    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

    // Paints one item (index -1: the empty edit part) on canvas.
    void DrawItem(TCanvas& canvas, int index, const TRect& rect, TOwnerDrawState state);

    void UserDropDown();
    void UserPick(int index);  // the user chooses an item of the list: OnClick, OnChange
    void KeyDown(WORD& key, TShiftState shift) override;

private:
    void Select(int index);
    TStrings FItems;
    int FItemIndex = -1;
    bool FDropped = false;
};

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    TRect AlignRect() const override;
    bool Focusable() const override { return false; }
};
