// Text, caret and selection of a one-line editor (edit boxes and the grid's cell editor).
#pragma once

#include <string>

#include "platform/controls/types.h"

struct TLineEditor {
    std::string Text;
    int SelStart = 0;   // caret position in bytes
    int SelLength = 0;  // selected bytes after SelStart
    int MaxLength = 0;  // 0: no limit

    void SetText(const std::string& s);  // caret to the end
    void SelectAll();
    void Select(int start, int length);  // clamped
    // Editing; each returns true when the text changed.
    bool InsertChar(char c);             // replaces the selection
    bool InsertText(const std::string& s);
    bool Backspace();
    bool DeleteForward();
    // Caret keys (left, right, home, end); true when the key was used.
    bool MoveCaret(WORD key, TShiftState shift);
};
