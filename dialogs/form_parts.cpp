/*
 * Creates and configures the controls that the dialogs are composed of, and draws the items of
 * their group pickers. Each factory passes the form as owner and sets the parent separately, so a
 * control can sit inside a group box and still belong to the form. By the VCL ownership convention
 * the form frees them, and callers just keep the returned pointers.
 */
#include "dialogs/form_parts.h"

#include "platform/runtime/convert.h"

void SetUpDialog(TForm& form, const char* name, const std::string& caption, TBorderIcons icons, int clientWidth,
                 int clientHeight) {
    form.Name = name;
    form.SetCaption(caption);
    form.BorderStyle = bsDialog;
    form.BorderIcons = icons;
    form.Position = poMainFormCenter;
    form.SetClientSize(clientWidth, clientHeight);
    form.SetVisible(false);
}

TButton* MakeOkButton(TForm& form, int left, int top) {
    auto* button = new TButton(&form);
    // The name is fixed, so this factory suits one button per form; MakeGroupBox does the same
    // with its own name.
    button->Name = "Button1";
    button->SetParent(&form);
    button->SetCaption("OK");
    // A click on a button with a modal result closes the modal form, and ShowModal returns mrOk,
    // which RunBulkChange tests.
    button->ModalResult = mrOk;
    button->TabStop = true;
    button->SetBounds(left, top, 75, 25);
    return button;
}

TGroupBox* MakeGroupBox(TForm& form, const std::string& caption, int left, int top, int width, int height) {
    auto* box = new TGroupBox(&form);
    box->Name = "GroupBox1";
    box->SetParent(&form);
    box->SetCaption(caption);
    box->SetBounds(left, top, width, height);
    return box;
}

TLabel* MakeLabel(TForm& form, TControl* parent, const std::string& name, const std::string& caption, int left,
                  int top) {
    auto* label = new TLabel(&form);
    label->Name = name;
    label->SetParent(parent);
    label->SetCaption(caption);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TEdit* MakeEdit(TForm& form, TControl* parent, const std::string& name, int left, int top, int width) {
    auto* edit = new TEdit(&form);
    edit->Name = name;
    edit->SetParent(parent);
    edit->TabStop = true;
    edit->SetBounds(left, top, width, 21);
    return edit;
}

TCheckBox* MakeCheckBox(TForm& form, TControl* parent, const char* name, const std::string& caption, int left,
                        int top, int width) {
    auto* box = new TCheckBox(&form);
    box->Name = name;
    box->SetParent(parent);
    box->SetCaption(caption);
    box->TabStop = true;
    box->SetBounds(left, top, width, 17);
    return box;
}

TComboBox* MakeGroupPicker(TForm& form, TControl* parent, const char* name, int count, int left, int top, int width) {
    auto* box = new TComboBox(&form);
    box->Name = name;
    box->SetParent(parent);
    box->Style = csOwnerDrawFixed;
    box->ItemHeight = 16;
    box->TabStop = true;
    box->SetBounds(left, top, width, 22);
    // The stored strings are bare numbers; the visible text comes from the form's OnDrawItem
    // handler. Number i sits at index i - 1.
    for (int i = 1; i <= count; ++i) box->Items().Add(IntToStr(i));
    return box;
}

void DrawGroupItem(TControl* control, int index, const TRect& rect, const std::string* texts, int count) {
    TCanvas& canvas = control->Canvas();
    canvas.FillRect(rect);
    // The background is already filled at this point, so an index outside the list, such as -1,
    // leaves a blank item.
    if (index < 0 || index >= count) return;
    // Entry 0 of texts is skipped, so the array needs count + 1 entries. Index 1 with texts[2] =
    // "Prodej" draws "2 (Prodej]".
    canvas.TextOut(rect.Left + 2, rect.Top, IntToStr(index + 1) + " (" + texts[index + 1] + "]");
}
