// Application object, resource module and message boxes.
#pragma once

#include "fw/cstring.h"

class CWnd;

// The application object: one per program. WinMain (see AfxWinMain) runs InitInstance and, when it
// returns FALSE (the program's own windows ran modally), ExitInstance.
class VLT_FW_API CWinApp {
public:
    CWinApp();
    virtual ~CWinApp();
    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }

    HINSTANCE m_hInstance = nullptr;
    CWnd* m_pMainWnd = nullptr;
    CString m_strRegistryKey;

    void SetRegistryKey(const char* pszCompany) { m_strRegistryKey = pszCompany; }
};

VLT_FW_API CWinApp* AfxGetApp();
// Runs the registered application object; returns the process exit code.
VLT_FW_API int AfxWinMain(HINSTANCE hInstance);

// The module whose string table, dialogs and bitmaps are loaded (the program's own by default).
VLT_FW_API HINSTANCE AfxGetResourceHandle();
VLT_FW_API void AfxSetResourceHandle(HINSTANCE h);
// The bytes of resource name of the given type in module, as mapped with the module (they live as
// long as it does); null, and size 0, when there is none.
VLT_FW_API const BYTE* VltResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type, size_t& size);

// Message boxes go through one replaceable function so that tests and console tools can answer
// them without a window. The hook returns the button the user "pressed" (IDOK, IDYES, ...).
typedef int (*AfxMessageBoxHook)(const char* text, UINT type);
VLT_FW_API AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook);
VLT_FW_API int AfxMessageBox(const char* text, UINT type = MB_OK);
VLT_FW_API int AfxMessageBox(UINT nIDPrompt, UINT type = MB_OK);
