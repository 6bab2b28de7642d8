/*
 * Works out the running executable's folder and its RegLog, Log and BackUp subfolders once, inside
 * a function-local static; a namespace-scope reference forces that during static initialization,
 * and the accessors hand out references to those strings.
 */
#include "work_folders.h"

namespace {
struct CWorkFolders {
    CString program, regLog, log, backUp;
    CWorkFolders()
    {
        char path[500] = {};
        GetModuleFileNameA(nullptr, path, sizeof path);
        // Keeps the buffer terminated even when a long module path is cut off at 500 characters.
        path[sizeof path - 1] = '\0';
        program = DeriveProgramFolder(path);
        regLog = program + "\\RegLog";
        log = program + "\\Log";
        backUp = program + "\\BackUp";
    }
};

const CWorkFolders& Folders()
{
    static const CWorkFolders folders;
    return folders;
}

// Derived before the application object starts, as the program has always done.
const CWorkFolders& g_derivedAtStart = Folders();
}

CString DeriveProgramFolder(const char* modulePath)
{
    CString path(modulePath);
    int slash = path.ReverseFind('\\');
    // "C:\Apps\v.exe" gives "C:\Apps"; a bare "v.exe" has no backslash and gives "".
    return slash >= 0 ? path.Left(slash) : CString();
}

const CString& ProgramFolder() { return Folders().program; }
const CString& RegLogFolder() { return Folders().regLog; }
const CString& LogFolder() { return Folders().log; }
const CString& BackUpFolder() { return Folders().backUp; }

void EnsureFolder(const CString& folder) { CreateDirectoryA(folder, nullptr); }
