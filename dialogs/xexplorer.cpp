/*
 * Builds a browser form in code and steers it through one global, BrowserAddress. The two page
 * buttons store a new address there and then navigate, while showing the form or pressing Refresh
 * navigates to whatever is stored. The last page chosen therefore comes back when the form is
 * shown again, unless other code has set the address in between.
 */
#include "dialogs/xexplorer.h"

#include "export/maker.h"
#include "platform/runtime/paths.h"

std::string BrowserAddress;
TXExplorer* XExplorer = nullptr;

TXExplorer::TXExplorer(TComponent* AOwner) : TForm(AOwner) {
    Name = "XExplorer";
    SetCaption("Gorvin Browser");
    BorderStyle = bsSizeable;
    BorderIcons = biSystemMenu | biMinimize | biMaximize;
    Position = poDesktopCenter;
    SetBounds(0, 0, 802, 646);
    SetVisible(false);
    OnShow = [this](TObject* s) { FormShow(s); };

    Panel2 = new TPanel(this);
    Panel2->Name = "Panel2";
    Panel2->SetParent(this);
    Panel2->SetHeight(33);
    Panel2->SetAlign(alTop);

    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new TButton(this);
        b->Name = name;
        b->SetParent(Panel2);
        b->SetCaption(caption);
        b->TabStop = true;
        b->SetBounds(left, 6, 81, 22);
        return b;
    };
    Button2 = button("Button2", "O programu ...", 8);
    Button3 = button("Button3", "Gorvin ...", 96);
    Button1 = button("Button1", "Refresh", 184);
    Button2->OnClick = [this](TObject* s) { Button2Click(s); };
    Button3->OnClick = [this](TObject* s) { Button3Click(s); };
    // Shares the show handler, so Refresh returns to BrowserAddress even after the user has
    // followed links to another page.
    Button1->OnClick = [this](TObject* s) { FormShow(s); };

    Panel1 = new TPanel(this);
    Panel1->Name = "Panel1";
    Panel1->SetParent(this);
    Panel1->BevelInner = bvLowered;
    Panel1->SetAlign(alClient);

    WebBrowser1 = new TWebBrowser(this);
    WebBrowser1->Name = "WebBrowser1";
    WebBrowser1->SetParent(Panel1);
    WebBrowser1->SetAlign(alClient);
}

void TXExplorer::OpenAddress() { WebBrowser1->Navigate(BrowserAddress); }

void TXExplorer::FormShow(TObject*) { OpenAddress(); }

void TXExplorer::Button2Click(TObject*) {
    std::string folder = GetCurrentDir();
    // A current folder of "/" becomes empty and gives "/help/help.htm" instead of
    // "//help/help.htm"; "/opt/app" has no trailing slash and stays whole.
    if (!folder.empty() && folder.back() == '/') folder.pop_back();  // the root
    BrowserAddress = folder + "/help/help.htm";
    OpenAddress();
}

void TXExplorer::Button3Click(TObject*) {
    BrowserAddress = std::string(MakerWebAddress);
    OpenAddress();
}
