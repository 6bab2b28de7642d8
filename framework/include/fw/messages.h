// The program's private window messages, in one table so that no two share a number. All lie in the
// WM_APP range: the numbers from WM_USER up belong to the window classes themselves (a dialog's
// DM_GETDEFID, DM_SETDEFID and DM_REPOSITION are WM_USER to WM_USER + 2, and every page and the
// main window are dialogs).
#pragma once

#include "fw/fwdefs.h"

enum : UINT {
    // The tray icon's callback (lParam: the mouse message).
    WM_VLT_TRAY = WM_APP + 0,
    // The work's notifications to the main window and the pages, wParam the stage. Their offsets
    // from WM_APP are the kinds the AutoTune status log writes: 1 AutoTune, 2 registry scan,
    // 3 registry fix, 5 junk cleaning.
    WM_VLT_AUTOTUNE_STATE = WM_APP + 1,
    WM_VLT_REGSCAN_STAGE = WM_APP + 2,
    WM_VLT_REGFIX_STAGE = WM_APP + 3,
    WM_VLT_JUNKCLEAN_STAGE = WM_APP + 5,

    // A worker's result (CWorker): wParam the tag the job was started with, lParam the result,
    // which the receiver takes over (TakeWorkResult).
    WM_VLT_WORK_DONE = WM_APP + 10,
    // The tray animation starts (wParam 1) or stops (0); posted from any thread.
    WM_VLT_TRAY_ANIMATION = WM_APP + 11,
    // The junk cleaner finished a target: wParam its index into the run's reports.
    WM_VLT_CLEAN_TARGET = WM_APP + 12,
    // The burn-in's fire effect has a new frame to show.
    WM_VLT_BURN_FIRE = WM_APP + 13,
    // The console redirector: a piece of the child's output is waiting (to the redirector's own
    // window), and the child has ended (to the page that started it).
    WM_VLT_CONSOLE_OUTPUT = WM_APP + 14,
    WM_VLT_CONSOLE_ENDED = WM_APP + 15,
    // The traffic graph's sampler has a new sample.
    WM_VLT_TRAFFIC_SAMPLED = WM_APP + 16,

    // The first number after the table; tests take theirs from here up.
    WM_VLT_FIRST_FREE = WM_APP + 64,
};
