// The process entry: the Qt backend, the regional settings, then the main block.
#include "app/main_block.h"
#include "platform/qt/qt_backend.h"
#include "platform/runtime/regional.h"

int main(int argc, char** argv) {
    QtBackend backend(argc, argv);
    LoadRegionalSettings();
    MainBlock();
    // The windows go while the application object and the backend still stand.
    while (!Application->Components().empty()) delete Application->Components().back();
    return 0;
}
