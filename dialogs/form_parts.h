// Building blocks of the small dialogs: the frame, the parts every one of them has, and the
// owner-drawn items of the group pickers.
#pragma once

#include <string>

#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"

// A hidden dialog with a fixed frame, centred on the main window.
void SetUpDialog(TForm& form, const char* name, const std::string& caption, TBorderIcons icons, int clientWidth,
                 int clientHeight);
TButton* MakeOkButton(TForm& form, int left, int top);
TGroupBox* MakeGroupBox(TForm& form, const std::string& caption, int left, int top, int width, int height);
TLabel* MakeLabel(TForm& form, TControl* parent, const std::string& name, const std::string& caption, int left,
                  int top);
TEdit* MakeEdit(TForm& form, TControl* parent, const std::string& name, int left, int top, int width);
TCheckBox* MakeCheckBox(TForm& form, TControl* parent, const char* name, const std::string& caption, int left,
                        int top, int width);
// An owner-drawn drop-down list of the numbers 1..count.
TComboBox* MakeGroupPicker(TForm& form, TControl* parent, const char* name, int count, int left, int top, int width);

// Item index of a group picker: the rectangle filled with the prepared brush, then at 2 pixels
// right of its left edge the number index + 1, " (", texts[index + 1] and "]".
void DrawGroupItem(TControl* control, int index, const TRect& rect, const std::string* texts, int count);
