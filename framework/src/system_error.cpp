/*
 * Turns a Windows error code into the system's message text with trailing whitespace trimmed, or
 * into "error N" when the system has no text for it.
 */
#include "fw/system_error.h"

CString SystemErrorText(DWORD error)
{
    char* buffer = nullptr;
    DWORD n = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, error, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    CString text = n && buffer ? CString(buffer) : CString();
    if (buffer) LocalFree(buffer);
    text.TrimRight();
    if (text.IsEmpty()) text.Format("error %lu", static_cast<unsigned long>(error));
    return text;
}
