// The program folder (the folder of the running executable) and the work folders below it.
#pragma once

#include "fw/cstring.h"

// The folder part of a module path: the text before its last backslash ("" when there is none).
CString DeriveProgramFolder(const char* modulePath);

// Computed once, from the module path of the running executable (a 500-character buffer).
const CString& ProgramFolder();
const CString& RegLogFolder();  // program folder + "\RegLog"
const CString& LogFolder();     // program folder + "\Log"
const CString& BackUpFolder();  // program folder + "\BackUp"

// Creates a work folder right before a file is written into it; an existing folder is no error.
void EnsureFolder(const CString& folder);
