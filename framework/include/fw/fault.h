// The crash seam of the operations that change the machine (the registry fix, the junk cleaning, a
// settings snapshot, a clean uninstall, an undo): each calls VltFaultStep with its name at every step
// (before and after each file written, each entry deleted). When the environment variable
// VELTRA_FAULT holds "name:N", the N-th step of that operation ends the process at once, as a crash
// or a power cut would; the crash tests walk N over every step. Without the variable a step costs a
// comparison.
#pragma once

#include "fw/fwdefs.h"

VLT_FW_API void VltFaultStep(const char* operation);
// How many steps of the operation have been taken in this process (for the tests that count them).
VLT_FW_API int VltFaultSteps(const char* operation);
