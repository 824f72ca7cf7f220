// Until dialogs/ defines the handlers of its area (the commands that open the small dialogs and the help window), they stay unbound.
// dialogs/ replaces this file with its own TForm1::BindDialogEvents.
#include "app/main_form.h"

void TForm1::BindDialogEvents() {}
