// Forms, the application object and the platform interface behind windows, modal loops,
// message boxes and file dialogs.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "platform/controls/controls.h"

class TMainMenu;
class TPopupMenu;
class TFileDialog;

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderIcons = unsigned;
constexpr TBorderIcons biSystemMenu = 1, biMinimize = 2, biMaximize = 4;
enum TPosition { poDesigned, poDefault, poScreenCenter, poDesktopCenter, poMainFormCenter, poOwnerFormCenter };
enum TFormStyle { fsNormal, fsStayOnTop };

// Non-client metrics of a window frame on this system, in pixels.
struct TFrameMetrics {
    int Border = 0;   // each side
    int Caption = 0;  // title bar
};
constexpr int MenuBarHeight = 19;
TFrameMetrics FrameMetrics(TFormBorderStyle style);

class TForm : public TControl {
public:
    explicit TForm(TComponent* AOwner);
    ~TForm() override;

    TFormBorderStyle BorderStyle = bsSizeable;
    TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
    TPosition Position = poDesigned;
    TFormStyle FormStyle = fsNormal;

    // Width and Height are the outer size; the client area excludes the frame and the menu bar.
    TRect ClientRect() const override;
    void SetClientWidth(int w);
    void SetClientHeight(int h);
    void SetClientSize(int w, int h);
    TPoint ClientOrigin() const override;

    TMainMenu* Menu() const { return FMenu; }
    void SetMenu(TMainMenu* m);

    // Focus within the form.
    TControl* ActiveControl() const { return FActiveControl; }
    void SetActiveControl(TControl* c);  // moves the focus; the old control's OnExit fires
    void ControlHidden(TControl* c);     // a hidden control gives up the focus without OnExit
    // Enter and Escape not used by the focused control click the default or cancel button.
    void DialogKey(WORD key, TControl* from);

    // Showing and closing.
    void SetVisible(bool v) override;
    void Close();  // as the user's close: OnCloseQuery, OnClose, then hide / end the program
    bool CloseQuery();
    TModalResult ShowModal();
    bool Modal() const { return FModal; }
    TModalResult ModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult r);

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnActivate;

    // User input on the window.
    void UserClose();                // the window's close box or system menu
    void UserResize(int clientWidth, int clientHeight);
    void UserMove(int left, int top);

protected:
    virtual void DoShow();   // OnShow; an exception in it is shown and the window shows all the same
    virtual void DoClose(TCloseAction& action);

private:
    void CloseModal();
    void PlaceOnShow();

    TMainMenu* FMenu = nullptr;
    TControl* FActiveControl = nullptr;
    bool FFocusing = false;
    bool FModal = false;
    bool FPlaced = false;
    TModalResult FModalResult = mrNone;
};

// Kinds of message box.
enum class TMessageKind {
    Plain,         // the application's title as caption, no icon, OK
    Information,
    Warning,
    Confirmation,
    Error,
    Exception      // the application's default error box for an escaped exception
};
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons mbYes = 1, mbNo = 2, mbOK = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64;
constexpr TMsgDlgButtons mbYesNo = mbYes | mbNo, mbYesNoCancel = mbYes | mbNo | mbCancel, mbOKCancel = mbOK | mbCancel;

struct TMessageBox {
    TMessageKind Kind = TMessageKind::Plain;
    std::string Caption;  // code page 1250
    std::string Text;
    TMsgDlgButtons Buttons = mbOK;
    // The answer when the box is closed without one: Cancel, else No, else OK.
    TModalResult CloseAnswer() const;
};
// The button captions of the class library ("&Yes", "&No", "OK", "Cancel" ...), in box order.
std::vector<std::pair<TModalResult, std::string>> MessageButtons(TMsgDlgButtons buttons);
std::string MessageCaption(TMessageKind kind);  // "Warning", "Error", "Information", "Confirm"

// A file dialog as the platform shows it.
struct TFileDialogRequest {
    bool Save = false;
    std::string Title;       // empty: the platform's own
    std::string Filter;      // "Name (*.a)|*.a|Other|*.b; *.c"
    int FilterIndex = 1;
    std::string InitialDir;
    std::string FileName;    // in: the preset name; out: the chosen path
};

// Windows, loops and boxes of a platform: the Qt backend, or the scripted one of the tests.
class TPlatform {
public:
    virtual ~TPlatform() = default;
    // Runs the message loop until Application->Terminated().
    virtual void RunMessageLoop() = 0;
    // Runs a modal loop for a shown form until finished() gives true; finished() closes the form
    // when its ModalResult is set.
    virtual void RunModalLoop(TForm& form, const std::function<bool()>& finished) = 0;
    // Shows a box and returns the button pressed (the box's CloseAnswer() when closed without one).
    virtual TModalResult ShowMessageBox(const TMessageBox& box) = 0;
    // Runs a file dialog; on OK sets request.FileName to the chosen path and returns true.
    virtual bool RunFileDialog(TFileDialogRequest& request) = 0;
    // Pops a menu up at a screen point.
    virtual void Popup(TPopupMenu& menu, int x, int y) = 0;
    // Something a running loop waits for has happened (a modal result, the end of the program).
    virtual void Wake() {}
    // A form is about to show for the first time; a backend builds its widgets.
    virtual void FormShowing(TForm&) {}
    virtual void ProcessMessages() {}
    // Lets the windows draw what changed (shown, hidden, repainted) without handling any input.
    virtual void ProcessPaintMessages() {}
    // Where the platform really has a shown form's client area on the screen; false: not known,
    // the form's own geometry and frame metrics decide.
    virtual bool ClientOrigin(const TForm&, TPoint&) { return false; }
    // Screen size for centring windows.
    virtual TPoint ScreenSize() { return Point(1280, 1024); }
    // Text metrics for laying out tabs and labels; the default is the fixed metric of TMetricCanvas.
    virtual int TextWidth(const TFont& font, const std::string& text);
    virtual int LineHeight(const TFont& font);
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    std::string Title;
    TForm* MainForm = nullptr;

    void Initialize() {}
    // Creates a form owned by the application; the first one becomes the main form.
    template <class F>
    void CreateForm(F*& ref) {
        ref = new F(this);
        if (!MainForm) MainForm = ref;
    }
    void Run();  // the message loop, until the main form closes
    void Terminate() {
        FTerminated = true;
        Platform().Wake();
    }
    bool Terminated() const { return FTerminated; }
    void ResetTerminated() { FTerminated = false; }
    void ProcessMessages() { Platform().ProcessMessages(); }

    // The one dispatch point of user input: runs fn and shows an escaping exception in the
    // default error box. Returns false when an exception was shown.
    bool Dispatch(const std::function<void()>& fn);
    void ShowException(const std::exception& e);
    void HandleException(std::exception_ptr e);  // shows it; never throws

    // The plain box: Text with Caption (the title when empty), no icon.
    TModalResult MessageBox(const std::string& text, const std::string& caption, TMsgDlgButtons buttons = mbOK);

    TPlatform& Platform();
    void SetPlatform(TPlatform* p) { FPlatform = p; }  // nullptr: a built-in scripted platform
    TPlatform* InstalledPlatform() const { return FPlatform; }

private:
    TPlatform* FPlatform = nullptr;
    bool FTerminated = false;
};

extern TApplication* Application;

// Plain box with the application's title, one OK.
void ShowMessage(const std::string& text);
// Typed box: the kind's caption and icon, the given buttons; returns the button pressed.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
