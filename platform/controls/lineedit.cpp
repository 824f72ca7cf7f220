/*
 * Applies typed, pasted and deleted text to one line of text and its selection, both counted in
 * bytes. InsertText is the shared replace step: InsertChar goes through it, and Backspace and
 * DeleteForward call it with an empty string when something is selected. These editing methods
 * first pass the public selection fields through Select, since a caller may have changed Text
 * without adjusting them.
 */
#include "platform/controls/lineedit.h"

#include <algorithm>

void TLineEditor::SetText(const std::string& s) {
    Text = s;
    SelStart = static_cast<int>(Text.size());
    SelLength = 0;
}

void TLineEditor::SelectAll() {
    SelStart = 0;
    SelLength = static_cast<int>(Text.size());
}

void TLineEditor::Select(int start, int length) {
    const int n = static_cast<int>(Text.size());
    // The start is clamped first because it bounds the length: on "abcd", Select(3, 5) becomes
    // start 3, length 1.
    SelStart = std::clamp(start, 0, n);
    SelLength = std::clamp(length, 0, n - SelStart);
}

bool TLineEditor::InsertText(const std::string& s) {
    Select(SelStart, SelLength);
    std::string add = s;
    if (MaxLength > 0) {
        // Selected bytes count as free, since they are about to go: a limit of 5 with "abcd" and
        // two bytes selected leaves room for 3.
        int room = MaxLength - (static_cast<int>(Text.size()) - SelLength);
        if (room <= 0) return false;
        if (static_cast<int>(add.size()) > room) add.resize(room);
    }
    if (add.empty() && SelLength == 0) return false;
    Text.erase(static_cast<std::size_t>(SelStart), static_cast<std::size_t>(SelLength));
    Text.insert(static_cast<std::size_t>(SelStart), add);
    SelStart += static_cast<int>(add.size());
    SelLength = 0;
    return true;
}

bool TLineEditor::InsertChar(char c) { return InsertText(std::string(1, c)); }

bool TLineEditor::Backspace() {
    Select(SelStart, SelLength);
    if (SelLength > 0) return InsertText("");
    if (SelStart == 0) return false;
    Text.erase(SelStart - 1, 1);
    --SelStart;
    return true;
}

bool TLineEditor::DeleteForward() {
    Select(SelStart, SelLength);
    if (SelLength > 0) return InsertText("");
    if (SelStart >= static_cast<int>(Text.size())) return false;
    Text.erase(SelStart, 1);
    return true;
}

bool TLineEditor::MoveCaret(WORD key, TShiftState shift) {
    const int n = static_cast<int>(Text.size());
    int anchor = SelStart, caret = SelStart + SelLength;
    // The caret is at the end of the selection made by keys; without shift the selection goes.
    int pos = caret;
    switch (key) {
    // Without shift, a selection from 2 to 5 collapses to 2 on Left and to 5 on Right, with no
    // extra step.
    case VK_LEFT: pos = (SelLength > 0 && !(shift & ssShift)) ? SelStart : std::max(0, caret - 1); break;
    case VK_RIGHT: pos = (SelLength > 0 && !(shift & ssShift)) ? caret : std::min(n, caret + 1); break;
    case VK_HOME: pos = 0; break;
    case VK_END: pos = n; break;
    default: return false;
    }
    if (shift & ssShift) {
        SelStart = std::min(anchor, pos);
        SelLength = std::abs(pos - anchor);
    } else {
        SelStart = pos;
        SelLength = 0;
    }
    return true;
}
