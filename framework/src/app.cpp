/*
 * Keeps the process's single application object, its resource module and a message-box hook in
 * file-level globals, and runs the program's life around them. The CWinApp constructor registers
 * the object. AfxWinMain then calls InitInstance, pumps messages, and calls ExitInstance, whose
 * value it returns. Message boxes go to the hook when one is set, and otherwise to a box owned by
 * the main window.
 */
#include "fw/app.h"
#include "fw/wnd.h"
#include "fw/startup_trace.h"

namespace {
CWinApp* g_app = nullptr;
HINSTANCE g_resource = nullptr;
AfxMessageBoxHook g_messageBoxHook = nullptr;
}

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp()
{
    // Only the registered object clears the pointer, so destroying an earlier instance after a
    // later one was made leaves the later one registered.
    if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }

int AfxWinMain(HINSTANCE hInstance)
{
    VltTrace::Mark("winmain");
    // With no application object constructed there is nothing to run: the exit code is 1 and
    // ExitInstance is never called.
    if (!g_app) return 1;
    g_app->m_hInstance = hInstance;
    // A resource module set earlier through AfxSetResourceHandle is kept; otherwise resources come
    // from the executable.
    if (!g_resource) g_resource = hInstance;
    if (g_app->InitInstance()) {
        MSG msg;
        // The test "> 0" ends the loop on WM_QUIT (0) and on failure (-1). ExitInstance below also
        // runs when InitInstance returned FALSE.
        while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    int result = g_app->ExitInstance();
    VltTrace::Flush();
    return result;
}

HINSTANCE AfxGetResourceHandle() { return g_resource ? g_resource : GetModuleHandleA(nullptr); }

const BYTE* VltResourceBytes(HINSTANCE module, LPCSTR name, LPCSTR type, size_t& size)
{
    HRSRC found = FindResourceA(module, name, type);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const BYTE* data = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
    size = data ? SizeofResource(module, found) : 0;
    // The result is null with size 0 when the resource is missing, cannot be loaded or is empty;
    // otherwise it points into the module's loaded image.
    return size ? data : nullptr;
}

void AfxSetResourceHandle(HINSTANCE h) { g_resource = h; }

AfxMessageBoxHook AfxSetMessageBoxHook(AfxMessageBoxHook hook)
{
    AfxMessageBoxHook old = g_messageBoxHook;
    g_messageBoxHook = hook;
    return old;
}

int AfxMessageBox(const char* text, UINT type)
{
    if (g_messageBoxHook) return g_messageBoxHook(text ? text : "", type);
    HWND owner = (g_app && g_app->m_pMainWnd) ? g_app->m_pMainWnd->m_hWnd : nullptr;
    return MessageBoxA(owner, text ? text : "", "Veltra", type | MB_SETFOREGROUND);
}

int AfxMessageBox(UINT nIDPrompt, UINT type) { return AfxMessageBox(LoadStringText(nIDPrompt), type); }
