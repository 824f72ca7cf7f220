// Until export/ defines the handlers of its area (the two export commands), they stay unbound.
// export/ replaces this file with its own TForm1::BindExportEvents.
#include "app/main_form.h"

void TForm1::BindExportEvents() {}
