/*
 * Plays the user for code that opens windows: message boxes, file dialogs and modal loops take
 * their answers from queues, and what was shown is recorded. Each queue is used from the front, so
 * answers must be queued in the order the program will ask for them. TScriptedScope swaps such a
 * platform into Application and puts the earlier one back.
 */
#include "platform/controls/scripted.h"

#include "platform/controls/stdctrls.h"

void TScriptedPlatform::QueueModalResult(TModalResult r) {
    QueueModal([r](TForm& f) { f.SetModalResult(r); });
}

std::vector<TScriptedPlatform::Message> TScriptedPlatform::MessagesOf(TMessageKind kind) const {
    std::vector<Message> out;
    for (const Message& m : Messages)
        if (m.Kind == kind) out.push_back(m);
    return out;
}

std::vector<std::string> TScriptedPlatform::MessageTexts() const {
    std::vector<std::string> out;
    for (const Message& m : Messages) out.push_back(m.Text);
    return out;
}

void TScriptedPlatform::Clear() {
    Messages.clear();
    FileDialogs.clear();
    Popups.clear();
    ModalForms.clear();
    StuckModals.clear();
    FAnswers.clear();
    FFiles.clear();
    FModal.clear();
}

void TScriptedPlatform::RunMessageLoop() {
    while (!Application->Terminated()) {
        // With no step function set the loop ends at once instead of spinning forever.
        if (!MessageLoopStep || !MessageLoopStep()) break;
    }
}

void TScriptedPlatform::RunModalLoop(TForm& form, const std::function<bool()>& finished) {
    ModalForms.push_back(&form);
    bool closedByBox = false;
    while (!finished()) {
        if (!FModal.empty()) {
            // Taken off the queue before it runs, because the action may open another modal
            // window, whose nested loop draws from the same queue.
            auto user = std::move(FModal.front());
            FModal.pop_front();
            Application->Dispatch([&] { user(form); });
            continue;
        }
        // The close box is tried once per loop; without the flag a form that refuses to close
        // would keep the loop running forever.
        if (!closedByBox) {
            closedByBox = true;
            form.UserClose();
            continue;
        }
        StuckModals.push_back(&form);
        return;
    }
}

TModalResult TScriptedPlatform::ShowMessageBox(const TMessageBox& box) {
    TModalResult answer = box.CloseAnswer();
    if (!FAnswers.empty()) {
        answer = FAnswers.front();
        FAnswers.pop_front();
    }
    Messages.push_back(Message{box.Kind, box.Caption, box.Text, box.Buttons, answer});
    return answer;
}

bool TScriptedPlatform::RunFileDialog(TFileDialogRequest& request) {
    std::optional<std::string> answer;
    if (!FFiles.empty()) {
        answer = FFiles.front();
        FFiles.pop_front();
    }
    // Recorded before FileName is overwritten, so the copy keeps the name the program proposed. A
    // queued cancel and an empty queue both count as unanswered.
    FileDialogs.push_back(FileDialog{request, answer.has_value()});
    if (!answer) return false;
    request.FileName = *answer;
    return true;
}

void TScriptedPlatform::Popup(TPopupMenu& menu, int x, int y) { Popups.push_back(PopupShown{&menu, x, y}); }

TScriptedScope::TScriptedScope() : FPrevious(Application->InstalledPlatform()) {
    Application->SetPlatform(&Ui);
    Application->ResetTerminated();
}

TScriptedScope::~TScriptedScope() {
    // The body runs before the members are destroyed, so Application lets go of Ui while it still
    // exists.
    Application->SetPlatform(FPrevious);
    Application->ResetTerminated();
}
