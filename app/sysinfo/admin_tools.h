// The administrative tools launcher: one entry per Windows tool, started by its program (and the
// snap-in file the management console opens). A tool that is not installed is reported with the
// file that is missing, and a tool that the system refuses to start with the system's reason, so a
// button never does nothing.
#pragma once

#include "fw/cstring.h"

#include <windows.h>

struct CAdminTool {
    UINT command;         // the launcher button
    const char* tooltip;  // the tool's name on its button
    const char* program;  // the program, looked up in the Windows folder, then the system folder
    const char* snapin;   // the console file passed to the program (system folder); nullptr if none
    bool shown;           // whether the launcher shows its button
};

// The tools in the launcher's order of creation.
const CAdminTool* AdminTools(size_t& count);
// The tool of a button; nullptr when the command is not a launcher button.
const CAdminTool* AdminToolByCommand(UINT command);

// Starts the tool without waiting for it. False with the reason (a full sentence naming the tool)
// when a file is missing or the process cannot be created.
bool StartAdminTool(const CAdminTool& tool, CString& reason);
