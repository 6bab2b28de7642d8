// The security tab's three tools as modal dialogs: the hide and block drive pickers and the list of
// installed hotfixes. A picker that wrote its mask has set the reboot marker; the caller asks the
// restart question afterwards, as after any reboot-requiring change.
#pragma once

#include "fw/cstring.h"

#include <windows.h>

class CWnd;

// block: FALSE opens the hide picker ("NoDrives"), TRUE the block picker ("NoViewOnDrive").
// IDOK when "Aplicar" wrote the mask, IDCANCEL when the picker was closed without writing.
INT_PTR ShowDrivePicker(CWnd* parent, BOOL block);
// The hotfix list; "Muestra" fills it. IDCANCEL when closed.
INT_PTR ShowHotfixDialog(CWnd* parent);
