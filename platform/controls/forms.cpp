/*
 * Drives the life of windows: geometry, focus, showing, closing and modal runs, together with
 * message boxes and the application object. User actions enter through Dispatch, which turns an
 * escaping exception into an error box, and anything that needs a real window goes to the platform
 * the application holds. Closing a modal form only records a result; the modal loop then asks the
 * form's handlers and either ends or goes on. Ending the program works in a similar way, through a
 * flag that the loops check after being woken.
 */
#include "platform/controls/forms.h"

#include <algorithm>

#include "platform/controls/grids.h"
#include "platform/controls/menus.h"
#include "platform/controls/scripted.h"
#include "platform/controls/stdctrls.h"

TFrameMetrics FrameMetrics(TFormBorderStyle style) {
    switch (style) {
    case bsNone: return {0, 0};
    case bsSingle:
    case bsDialog: return {3, 19};
    case bsSizeable: return {4, 19};
    case bsToolWindow: return {3, 16};
    case bsSizeToolWin: return {4, 16};
    }
    return {0, 0};
}

// ---- TForm

TForm::TForm(TComponent* AOwner) : TControl(AOwner) {
    InitVisible(false);
    FColor = clBtnFace;
}

TForm::~TForm() = default;

// A bsSizeable form of 300 by 200 has a client area of 292 by 173, or 292 by 154 with a menu bar.
// A form smaller than its frame gives zero, not a negative size.
TRect TForm::ClientRect() const {
    TFrameMetrics m = FrameMetrics(BorderStyle);
    int w = Width() - 2 * m.Border;
    int h = Height() - 2 * m.Border - m.Caption - (FMenu ? MenuBarHeight : 0);
    return Rect(0, 0, std::max(0, w), std::max(0, h));
}

void TForm::SetClientWidth(int w) { SetWidth(w + 2 * FrameMetrics(BorderStyle).Border); }

// The inverse of ClientRect. It counts the menu bar only if a menu is set at the time of the call,
// so set the menu first.
void TForm::SetClientHeight(int h) {
    TFrameMetrics m = FrameMetrics(BorderStyle);
    SetHeight(h + 2 * m.Border + m.Caption + (FMenu ? MenuBarHeight : 0));
}

void TForm::SetClientSize(int w, int h) {
    TFrameMetrics m = FrameMetrics(BorderStyle);
    SetBounds(Left(), Top(), w + 2 * m.Border, h + 2 * m.Border + m.Caption + (FMenu ? MenuBarHeight : 0));
}

TPoint TForm::ClientOrigin() const {
    TPoint real;
    // A shown window's real position wins, since the actual frame can differ from the fixed
    // metrics below.
    if (Visible() && Application->Platform().ClientOrigin(*this, real)) return real;
    TFrameMetrics m = FrameMetrics(BorderStyle);
    return Point(Left() + m.Border, Top() + m.Border + m.Caption + (FMenu ? MenuBarHeight : 0));
}

void TForm::SetMenu(TMainMenu* m) {
    if (m == FMenu) return;
    FMenu = m;
    Changed(TChange::Menu);
    // Adding or removing the menu bar changes the client height by 19 pixels, so aligned controls
    // must be laid out again.
    Realign();
}

void TForm::SetActiveControl(TControl* c) {
    if (c == FActiveControl) return;
    // A nested call made during DoExit takes the focus directly. Running DoExit again here would
    // fire the old control's exit handler a second time.
    if (FFocusing) {  // an exit handler moves the focus itself
        FActiveControl = c;
        if (c) {
            c->Changed(TChange::Focus);
            c->DoEnter();
        }
        return;
    }
    TControl* old = FActiveControl;
    if (old) {
        FFocusing = true;
        // The flag must be cleared on a throw too, or later focus changes would all skip DoExit.
        try {
            old->DoExit();
        } catch (...) {
            FFocusing = false;
            throw;
        }
        FFocusing = false;
        // The exit handler has chosen another control, which has already been entered, so its
        // choice stands. If it merely cleared the focus, the requested control still gets it.
        if (FActiveControl != old && FActiveControl != nullptr) return;
    }
    FActiveControl = c;
    if (c) {
        c->Changed(TChange::Focus);
        c->DoEnter();
    }
}

void TForm::ControlHidden(TControl* c) {
    // Walks up from the focused control, so hiding a panel also takes the focus from a control
    // nested inside it.
    for (TControl* a = FActiveControl; a; a = a->Parent())
        if (a == c) {
            FActiveControl = nullptr;
            return;
        }
}

void TForm::DialogKey(WORD key, TControl* from) {
    // Memos and grids use Enter and Escape themselves.
    if (dynamic_cast<TMemo*>(from) || dynamic_cast<TStringGrid*>(from)) return;
    if (key == VK_RETURN)
        if (auto* b = dynamic_cast<TButton*>(from)) {
            b->Click();
            return;
        }
    // Depth-first search with the last child taken first, so of two matching siblings the later
    // one is clicked. Buttons that cannot take the focus are passed over.
    std::vector<TControl*> stack{this};
    while (!stack.empty()) {
        TControl* c = stack.back();
        stack.pop_back();
        if (auto* b = dynamic_cast<TButton*>(c))
            if (((key == VK_RETURN && b->Default) || (key == VK_ESCAPE && b->Cancel)) && b->CanFocus()) {
                b->Click();
                return;
            }
        for (TControl* k : c->Controls()) stack.push_back(k);
    }
}

void TForm::PlaceOnShow() {
    // Placement happens on the first show only; later shows keep the place the form was moved to.
    if (FPlaced) return;
    FPlaced = true;
    TPoint screen = Application->Platform().ScreenSize();
    TForm* main = Application->MainForm;
    switch (Position) {
    case poScreenCenter:
    case poDesktopCenter:
        // On a 1280 by 1024 screen, a 400 by 300 form goes to (440, 362).
        SetBounds((screen.x - Width()) / 2, (screen.y - Height()) / 2, Width(), Height());
        break;
    case poMainFormCenter:
    case poOwnerFormCenter:
        // The main form itself, or a form shown when there is no main form, is centred on the
        // screen instead.
        if (main && main != this)
            SetBounds(main->Left() + (main->Width() - Width()) / 2, main->Top() + (main->Height() - Height()) / 2,
                      Width(), Height());
        else
            SetBounds((screen.x - Width()) / 2, (screen.y - Height()) / 2, Width(), Height());
        break;
    default: break;
    }
}

void TForm::SetVisible(bool v) {
    // Showing a visible form only brings it to the front, without OnShow.
    if (v && Visible()) {
        Changed(TChange::Front);
        return;
    }
    if (v == Visible()) return;
    if (v) {
        // Position comes first, so the platform prepares the window with its final bounds. OnShow
        // runs last, when the form already counts as visible.
        PlaceOnShow();
        Application->Platform().FormShowing(*this);
        TControl::SetVisible(true);
        DoShow();
    } else {
        TControl::SetVisible(false);
        if (OnHide) OnHide(this);
    }
}

void TForm::DoShow() {
    try {
        if (OnShow) OnShow(this);
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

void TForm::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

bool TForm::CloseQuery() {
    bool can = true;
    if (OnCloseQuery) OnCloseQuery(this, can);
    return can;
}

void TForm::Close() {
    // A modal form is not hidden here: the mrCancel result makes the modal loop run CloseModal,
    // which asks OnCloseQuery and OnClose.
    if (FModal) {
        SetModalResult(mrCancel);
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    // Any action other than caNone hides the form.
    if (action == caNone) return;
    if (Application->MainForm == this) {
        Hide();
        Application->Terminate();
    } else {
        Hide();
    }
}

void TForm::SetModalResult(TModalResult r) {
    FModalResult = r;
    Changed(TChange::State);
    // Clearing the result wakes nothing, since the loop has no reason to end.
    if (r != mrNone && FModal) Application->Platform().Wake();
}

void TForm::CloseModal() {
    try {
        // Starts as caNone so that a refusal by CloseQuery takes the same path as an OnClose
        // handler that sets caNone: the result is reset and the form stays open.
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone) FModalResult = mrNone;
    } catch (...) {
        // An exception counts as a refusal; without the reset the loop would end although closing
        // had failed.
        FModalResult = mrNone;
        Application->HandleException(std::current_exception());
    }
}

TModalResult TForm::ShowModal() {
    if (Visible() || FModal) throw EInvalidOperation("Cannot make a visible window modal");
    // Both are set before Show, so a result that OnShow sets is kept and ends the loop.
    FModal = true;
    FModalResult = mrNone;
    try {
        Show();
        Application->Platform().RunModalLoop(*this, [this] {
            // Ending the program counts as Cancel for a form still waiting, which lets nested
            // modal loops unwind.
            if (Application->Terminated() && FModalResult == mrNone) FModalResult = mrCancel;
            if (FModalResult != mrNone) CloseModal();
            // Tested again because CloseModal may have reset the result to mrNone.
            return FModalResult != mrNone;
        });
    } catch (...) {
        // Leaves the form hidden and non-modal, so that ShowModal can be called again after the
        // exception.
        Hide();
        FModal = false;
        throw;
    }
    Hide();
    FModal = false;
    return FModalResult;
}

void TForm::UserClose() {
    Application->Dispatch([this] { Close(); });
}

void TForm::UserResize(int clientWidth, int clientHeight) {
    // Capturing the parameters by reference works because Dispatch runs the function before it
    // returns.
    Application->Dispatch([&] { SetClientSize(clientWidth, clientHeight); });
}

void TForm::UserMove(int left, int top) {
    Application->Dispatch([&] { SetBounds(left, top, Width(), Height()); });
}

// ---- message boxes

TModalResult TMessageBox::CloseAnswer() const {
    if (Buttons & mbCancel) return mrCancel;
    if (Buttons & mbNo) return mrNo;
    if (Buttons & mbOK) return mrOk;
    auto b = MessageButtons(Buttons);
    // Abort, Retry and Ignore together have no neutral answer, so the first button, Abort, is
    // used; a box with no buttons answers mrOk.
    return b.empty() ? mrOk : b.front().first;
}

std::vector<std::pair<TModalResult, std::string>> MessageButtons(TMsgDlgButtons buttons) {
    std::vector<std::pair<TModalResult, std::string>> out;
    if (buttons & mbYes) out.emplace_back(mrYes, "&Yes");
    if (buttons & mbNo) out.emplace_back(mrNo, "&No");
    if (buttons & mbOK) out.emplace_back(mrOk, "OK");
    if (buttons & mbCancel) out.emplace_back(mrCancel, "Cancel");
    if (buttons & mbAbort) out.emplace_back(mrAbort, "&Abort");
    if (buttons & mbRetry) out.emplace_back(mrRetry, "&Retry");
    if (buttons & mbIgnore) out.emplace_back(mrIgnore, "&Ignore");
    return out;
}

std::string MessageCaption(TMessageKind kind) {
    switch (kind) {
    case TMessageKind::Warning: return "Warning";
    case TMessageKind::Error: return "Error";
    case TMessageKind::Information: return "Information";
    case TMessageKind::Confirmation: return "Confirm";
    // Plain and exception boxes carry the application's title.
    default: return Application->Title;
    }
}

void ShowMessage(const std::string& text) { Application->MessageBox(text, Application->Title, mbOK); }

// The last parameter, a help context, is ignored.
TModalResult MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int) {
    TMessageBox box;
    switch (type) {
    case mtWarning: box.Kind = TMessageKind::Warning; break;
    case mtError: box.Kind = TMessageKind::Error; break;
    case mtInformation: box.Kind = TMessageKind::Information; break;
    case mtConfirmation: box.Kind = TMessageKind::Confirmation; break;
    case mtCustom: box.Kind = TMessageKind::Plain; break;
    }
    box.Caption = MessageCaption(box.Kind);
    box.Text = text;
    // An empty button set would leave nothing to press, so it becomes a single OK.
    box.Buttons = buttons ? buttons : mbOK;
    return Application->Platform().ShowMessageBox(box);
}

int TPlatform::TextWidth(const TFont& font, const std::string& text) {
    TMetricCanvas m;
    m.Font = font;
    return m.MeasureText(text);
}

int TPlatform::LineHeight(const TFont& font) {
    TMetricCanvas m;
    m.Font = font;
    return m.LineHeight();
}

// ---- TApplication

namespace {
TApplication gApplication;
}
TApplication* Application = &gApplication;

TApplication::TApplication() : TComponent(nullptr) {}
// The loop ends only if each component takes itself off the list in its destructor.
TApplication::~TApplication() {
    // The forms go while the application is still whole: their destructors reach back into it.
    MainForm = nullptr;
    while (!Components().empty()) delete Components().back();
}

void TApplication::Run() {
    // A Terminate call made while the forms were being created prevents both the show and the
    // loop.
    if (MainForm && !MainForm->Visible() && !FTerminated) MainForm->Show();
    if (!FTerminated) Platform().RunMessageLoop();
}

bool TApplication::Dispatch(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}

void TApplication::HandleException(std::exception_ptr e) {
    try {
        // Rethrowing is the way to get at the type held by an exception_ptr. Anything not derived
        // from std::exception is shown as "Unknown error".
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        ShowException(ex);
    } catch (...) {
        try {
            ShowException(Exception("Unknown error"));
        } catch (...) {
        }
    }
}

void TApplication::ShowException(const std::exception& e) {
    TMessageBox box;
    box.Kind = TMessageKind::Exception;
    box.Caption = Title;
    // The library's own exceptions carry their text in Message; others supply it through what().
    if (auto* ex = dynamic_cast<const Exception*>(&e)) box.Text = ex->Message;
    else box.Text = e.what();
    box.Buttons = mbOK;
    // A failure to show the box is swallowed, because this runs inside exception handling and a
    // second exception would escape from Dispatch.
    try {
        Platform().ShowMessageBox(box);
    } catch (...) {
    }
}

TModalResult TApplication::MessageBox(const std::string& text, const std::string& caption, TMsgDlgButtons buttons) {
    TMessageBox box;
    box.Kind = TMessageKind::Plain;
    box.Caption = caption.empty() ? Title : caption;
    box.Text = text;
    box.Buttons = buttons ? buttons : mbOK;
    return Platform().ShowMessageBox(box);
}

TPlatform& TApplication::Platform() {
    // Built on first use, so calls such as Terminate or ShowMessage have a platform even before
    // one is installed.
    static TScriptedPlatform fallback;
    return FPlatform ? *FPlatform : fallback;
}
