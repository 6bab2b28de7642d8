// Windows and dialogs: a thin layer over user32 with virtual message dispatch.
#pragma once

#include "fw/cstring.h"

class VLT_FW_API CWnd {
public:
    CWnd() = default;
    virtual ~CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void SetWindowText(const char* psz) { ::SetWindowTextA(m_hWnd, psz); }
    CString GetWindowText() const;
    void GetWindowText(CString& s) const { s = GetWindowText(); }
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint); }
    void GetClientRect(RECT* r) const { ::GetClientRect(m_hWnd, r); }
    void GetWindowRect(RECT* r) const { ::GetWindowRect(m_hWnd, r); }
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    void SetDlgItemText(int nID, const char* psz) { ::SetDlgItemTextA(m_hWnd, nID, psz); }
    LRESULT SendMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::SendMessageA(m_hWnd, msg, w, l); }
    BOOL PostMessage(UINT msg, WPARAM w = 0, LPARAM l = 0) { return ::PostMessageA(m_hWnd, msg, w, l); }
    BOOL SetTimer(UINT_PTR id, UINT ms) { return ::SetTimer(m_hWnd, id, ms, nullptr) != 0; }
    BOOL KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }
    void CenterWindow(HWND hAlternateOwner = nullptr);
    virtual BOOL DestroyWindow();

    // Attaches to a window created elsewhere (a dialog control); Detach leaves it alive.
    void Attach(HWND h) { m_hWnd = h; }
    HWND Detach() { HWND h = m_hWnd; m_hWnd = nullptr; return h; }

    // Subclasses a control so that OnMessage sees its messages (for owner-drawn controls).
    BOOL SubclassWindow(HWND h);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent) { return SubclassWindow(::GetDlgItem(pParent->m_hWnd, nID)); }

    // Message dispatch: return TRUE and set result when the message was handled.
    virtual BOOL OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result);
    // A notification (WM_NOTIFY, WM_COMMAND) that a dialog received from this control, offered to the
    // control before the dialog handles it: TRUE (with result) when the control consumed it.
    virtual BOOL OnChildNotify(UINT msg, WPARAM w, LPARAM l, LRESULT& result) { (void)msg; (void)w; (void)l; (void)result; return FALSE; }

    // The object that owns a window created by this layer, or nullptr.
    static CWnd* FromHandlePermanent(HWND h);

protected:
    // Called when SubclassWindow has attached the object to its window (styles may be adjusted here).
    virtual void PreSubclassWindow() {}
    LRESULT DefaultProc(UINT msg, WPARAM w, LPARAM l);
    WNDPROC m_oldProc = nullptr;
    static LRESULT CALLBACK SubclassProc(HWND h, UINT msg, WPARAM w, LPARAM l);
};

// A dialog from a template in the resource module (or built in memory), modal or modeless.
class VLT_FW_API CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate = 0, CWnd* pParent = nullptr) : m_nIDTemplate(nIDTemplate), m_pParent(pParent) {}

    INT_PTR DoModal();
    BOOL Create(UINT nIDTemplate, CWnd* pParent = nullptr);
    BOOL CreateIndirect(const DLGTEMPLATE* pTemplate, CWnd* pParent = nullptr);
    INT_PTR DoModalIndirect(const DLGTEMPLATE* pTemplate);
    void EndDialog(INT_PTR nResult);
    BOOL DestroyWindow() override;

    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Called for WM_COMMAND before the default OK/Cancel handling; TRUE when handled.
    virtual BOOL OnCommand(WPARAM w, LPARAM l) { (void)w; (void)l; return FALSE; }

    UINT m_nIDTemplate;
    CWnd* m_pParent;

protected:
    // Sees every message of the dialog before any handler does (OnMessage of the most derived class
    // included); it handles nothing. A base class that must act before its derived classes (work
    // that precedes a first show, say) does it here.
    virtual void PreDispatch(UINT msg, WPARAM w, LPARAM l) { (void)msg; (void)w; (void)l; }

    bool m_modal = false;
    static INT_PTR CALLBACK DialogProc(HWND h, UINT msg, WPARAM w, LPARAM l);
    INT_PTR Dispatch(UINT msg, WPARAM w, LPARAM l);
};
