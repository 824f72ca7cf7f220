// The help window "Gorvin Browser": an embedded browser showing BrowserAddress.
#pragma once

#include <string>

#include "platform/controls/extctrls.h"
#include "platform/controls/forms.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/webbrowser.h"

// The address the help window goes to when it is shown or refreshed (code page 1250): a local
// path or a web address. Empty at start.
extern std::string BrowserAddress;

class TXExplorer : public TForm {
public:
    explicit TXExplorer(TComponent* AOwner);

    TPanel* Panel2;  // the button bar
    TButton* Button2;  // "O programu ..."
    TButton* Button3;  // "Gorvin ..."
    TButton* Button1;  // "Refresh"
    TPanel* Panel1;
    TWebBrowser* WebBrowser1;

    // OnShow and "Refresh": navigates to BrowserAddress.
    void FormShow(TObject* Sender);
    // The help page under the process's current folder.
    void Button2Click(TObject* Sender);
    // The maker's web site.
    void Button3Click(TObject* Sender);

private:
    void OpenAddress();
};

extern TXExplorer* XExplorer;
