// The registry walks of the scan: one step of an enumeration by rising index, and a value read as
// text however long it is. Shared by the COM passes and the category scans.
#pragma once

#include "fw/cstring.h"

enum class EnumResult { kItem, kSkip, kEnd };

// Value names are read into 200-character buffers; longer names are skipped (never judged).
const DWORD kValueNameChars = 200;
// Subkey names of the categories: the longest name the registry allows.
const DWORD kSubkeyChars = 256;

// One step of a subkey enumeration: a name too long for a buffer of bufferChars is skipped,
// anything but success or "more data" ends the walk (so it always ends).
EnumResult EnumSubkey(HKEY key, DWORD index, DWORD bufferChars, CString& name);
// The same for value names (buffers of kValueNameChars).
EnumResult EnumValueName(HKEY key, DWORD index, CString& name);
// Reads a value as text, however long it is. False when it cannot be read or does not hold text
// (a value of another type names no file, so it is never judged).
bool ReadText(HKEY key, const char* name, CString& text);
