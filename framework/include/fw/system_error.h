// The system's words for its error codes, for reports that name why something failed.
#pragma once

#include "fw/cstring.h"

// The system's text of an error code (FormatMessage, without its line end); "error N" when the
// system has none.
VLT_FW_API CString SystemErrorText(DWORD error);
