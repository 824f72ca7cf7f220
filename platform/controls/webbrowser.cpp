/*
 * Keeps the last requested address and a count of requests, and announces each one through
 * Changed; no page is loaded here. AddressToUrl is separate from that path: it turns a code page
 * 1250 address into a UTF-8 URL, and Navigate stores the address without calling it.
 */
#include "platform/controls/webbrowser.h"

#include <cctype>

#include "platform/runtime/paths.h"
#include "platform/runtime/text.h"

TWebBrowser::TWebBrowser(TComponent* AOwner) : TControl(AOwner) {
    FColor = clWindow;
    TabStop = true;
}

void TWebBrowser::Navigate(const std::string& address) {
    FAddress = address;
    ++FCount;
    // Comes last, so whoever reacts already sees the new address and count.
    Changed(TChange::Navigate);
}

std::string TWebBrowser::AddressToUrl(const std::string& address) {
    const std::string utf8 = Cp1250ToUtf8(address);
    // A scheme of two or more letters before ':' (a one-letter one would be a drive).
    std::size_t colon = utf8.find(':');
    // "c:/x" has its colon at 1 and is treated as a path.
    if (colon != std::string::npos && colon >= 2) {
        bool scheme = std::isalpha(static_cast<unsigned char>(utf8[0]));
        for (std::size_t i = 1; i < colon && scheme; ++i) {
            unsigned char c = static_cast<unsigned char>(utf8[i]);
            scheme = std::isalnum(c) || c == '+' || c == '-' || c == '.';
        }
        if (scheme) return utf8;
    }
    std::string path = utf8;
    // A relative path is completed with the current folder at the time of the call.
    if (path.empty() || path[0] != '/') path = Cp1250ToUtf8(GetCurrentDir()) + "/" + path;
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // Works byte by byte on UTF-8, so a letter of two bytes becomes two escapes; unsigned keeps
    // the hex index within 0 to 15.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') url += static_cast<char>(c);
        else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}
