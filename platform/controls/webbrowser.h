// The embedded web browser.
#pragma once

#include <string>

#include "platform/controls/controls.h"

class TWebBrowser : public TControl {
public:
    explicit TWebBrowser(TComponent* AOwner);
    // Asks the browser to load an address (code page 1250: a local path or a web address);
    // returns at once.
    void Navigate(const std::string& address);
    const std::string& LocationURL() const { return FAddress; }
    int NavigateCount() const { return FCount; }
    // A local path as a file URL, a web address unchanged (UTF-8).
    static std::string AddressToUrl(const std::string& address);

private:
    std::string FAddress;
    int FCount = 0;
};
