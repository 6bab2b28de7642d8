// Loading system libraries at run time: always by full path from the system folder, never through
// the search order, so a library of the same name in the program's or the current folder is not
// picked up.
#pragma once

#include "fw/fwdefs.h"

// LoadLibrary of <system folder>\name; nullptr when the library is absent (callers work without it).
VLT_FW_API HMODULE LoadSystemLibrary(const char* name);

// A typed GetProcAddress: nullptr when the module or the entry is missing.
template <class FN>
FN GetSystemProc(HMODULE module, const char* entry)
{
    return module ? reinterpret_cast<FN>(reinterpret_cast<void*>(GetProcAddress(module, entry))) : nullptr;
}
