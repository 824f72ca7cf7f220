// The Qt 6 backend: real windows for the controls, the user's input fed back into them,
// Qt's message boxes and file dialogs, and Qt WebEngine for the web browser (loaded at its first showing).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/forms.h"

class QApplication;
class QLocale;
class QString;
class QWidget;
class QtFormBinding;

// Qt's own translations for a locale, so that its standard dialogs speak the user's language; the
// ones loaded before are dropped. False when Qt has none for it. The backend loads the user's.
bool LoadPlatformTranslations(const QLocale& locale);

// One entry of a file dialog's filter as Qt's dialog takes it: the name, then its patterns in
// brackets, separated by blanks. A name that already ends with the same patterns in brackets,
// separated by commas, ';' or blanks, shows them once.
QString QtNameFilter(const std::string& name, const std::string& patterns);

class QtBackend : public TPlatform {
public:
    // Sets what WebEngine needs before the QApplication exists (no sandbox as root; OpenGL and the
    // engine come with the first browser shown) and creates the QApplication unless one exists. Installs itself as the application's platform. Going, it deletes every window
    // it made before the QApplication it made.
    QtBackend(int& argc, char** argv);
    ~QtBackend() override;

    // The widgets of a form, built at its first showing (or now).
    void Attach(TForm& form);
    QWidget* WindowOf(TForm& form);       // the top-level window
    QWidget* WidgetOf(TControl& control);  // the control's widget, nullptr when not built

    void RunMessageLoop() override;
    void RunModalLoop(TForm& form, const std::function<bool()>& finished) override;
    TModalResult ShowMessageBox(const TMessageBox& box) override;
    bool RunFileDialog(TFileDialogRequest& request) override;
    void Popup(TPopupMenu& menu, int x, int y) override;
    void FormShowing(TForm& form) override;
    void ProcessMessages() override;
    void Wake() override;
    void ProcessPaintMessages() override;
    TPoint ScreenSize() override;
    bool ClientOrigin(const TForm& form, TPoint& origin) override;
    int TextWidth(const TFont& font, const std::string& text) override;
    int LineHeight(const TFont& font) override;

    void FormGone(TForm& form);  // a bound form is being destroyed

private:
    std::unique_ptr<QApplication> FOwnApp;
    std::map<TForm*, std::unique_ptr<QtFormBinding>> FForms;
    std::vector<std::unique_ptr<QtFormBinding>> FGone;
    TPlatform* FPrevious = nullptr;
    std::vector<class QEventLoop*> FLoops;  // running loops, innermost last
    void RunLoopUntil(const std::function<bool()>& done);
};
