// A platform for tests: every message box, file dialog and pop-up menu is recorded, and the
// answers and the user's actions inside modal windows are queued by the test.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/forms.h"
#include "platform/controls/menus.h"

class TScriptedPlatform : public TPlatform {
public:
    struct Message {
        TMessageKind Kind;
        std::string Caption;
        std::string Text;
        TMsgDlgButtons Buttons;
        TModalResult Answer;
    };
    struct FileDialog {
        TFileDialogRequest Request;  // as the program set it up
        bool Answered;
    };
    struct PopupShown {
        TPopupMenu* Menu;
        int X, Y;
    };

    // Recorded.
    std::vector<Message> Messages;
    std::vector<FileDialog> FileDialogs;
    std::vector<PopupShown> Popups;
    std::vector<TForm*> ModalForms;      // every form shown modally, in order
    std::vector<TForm*> StuckModals;     // modal forms that stayed open when the script ran out

    // Answers. An unanswered message box gets its CloseAnswer() (closed without an answer), an
    // unanswered file dialog is cancelled.
    void QueueAnswer(TModalResult r) { FAnswers.push_back(r); }
    void QueueFile(const std::string& path) { FFiles.push_back(path); }
    void QueueFileCancel() { FFiles.push_back(std::nullopt); }
    // What the user does in the next modal window (it gets the form); once it returns, a
    // form whose ModalResult is set closes. A form still open takes the next queued action;
    // with none left it is closed by its close box, and one that refuses that is recorded in
    // StuckModals and hidden.
    void QueueModal(std::function<void(TForm&)> user) { FModal.push_back(std::move(user)); }
    // The user answers the next modal window by pressing the button with this result.
    void QueueModalResult(TModalResult r);

    // Called once per pass of the message loop in RunMessageLoop; returns false to end it.
    std::function<bool()> MessageLoopStep;

    // Messages of a kind; texts of all messages.
    std::vector<Message> MessagesOf(TMessageKind kind) const;
    std::vector<std::string> MessageTexts() const;
    void Clear();

    void RunMessageLoop() override;
    void RunModalLoop(TForm& form, const std::function<bool()>& finished) override;
    TModalResult ShowMessageBox(const TMessageBox& box) override;
    bool RunFileDialog(TFileDialogRequest& request) override;
    void Popup(TPopupMenu& menu, int x, int y) override;

private:
    std::deque<TModalResult> FAnswers;
    std::deque<std::optional<std::string>> FFiles;
    std::deque<std::function<void(TForm&)>> FModal;
};

// Installs a scripted platform for the lifetime of a test (and a fresh application state).
class TScriptedScope {
public:
    TScriptedScope();
    ~TScriptedScope();
    TScriptedPlatform Ui;

private:
    TPlatform* FPrevious;
};
