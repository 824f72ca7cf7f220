// Everything of the controls layer.
#pragma once

#include "platform/controls/canvas.h"
#include "platform/controls/comctrls.h"
#include "platform/controls/controls.h"
#include "platform/controls/dialogs.h"
#include "platform/controls/extctrls.h"
#include "platform/controls/filectrl.h"
#include "platform/controls/forms.h"
#include "platform/controls/grids.h"
#include "platform/controls/menus.h"
#include "platform/controls/scripted.h"
#include "platform/controls/stdctrls.h"
#include "platform/controls/types.h"
#include "platform/controls/webbrowser.h"
