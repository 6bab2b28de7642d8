/*
 * Binds C++ window objects to Win32 windows through a window property holding the object pointer.
 * SubclassWindow swaps in SubclassProc, which offers each message to OnMessage before the window's
 * own procedure and unhooks itself at WM_NCDESTROY. CDialog makes modal or modeless dialogs from a
 * resource or an in-memory template through DialogProc. DialogProc binds the object at
 * WM_INITDIALOG and hands messages to Dispatch: to notifying children first, then OnMessage, then
 * the default handlers. Resource dialogs load the common controls first when their template asks
 * for them.
 */
#include "fw/wnd.h"
#include "fw/app.h"
#include "fw/dialog_template.h"
#include "fw/sysdll.h"

namespace {
const char* const kOwnerProp = "VltFwOwner";

// A template that names a class of the common controls has them loaded before the dialog manager
// makes its controls.
void EnsureClassesOf(UINT templateId)
{
    size_t size = 0;
    const BYTE* data = VltResourceBytes(AfxGetResourceHandle(), MAKEINTRESOURCEA(templateId), RT_DIALOG, size);
    CDialogTemplateLayout layout;
    // A template that cannot be parsed loads the controls too, rather than risk missing classes.
    if (!ParseDialogTemplate(data, size, layout) || NeedsCommonControls(layout.items)) VltEnsureCommonControls();
}
}  // namespace

CString CWnd::GetWindowText() const
{
    // The buffer gets one extra char for the terminator; an empty or unreadable text gives an
    // empty string.
    int n = ::GetWindowTextLengthA(m_hWnd);
    CString s;
    if (n > 0) {
        ::GetWindowTextA(m_hWnd, s.GetBuffer(n + 1), n + 1);
        s.ReleaseBuffer();
    }
    return s;
}

void CWnd::CenterWindow(HWND hAlternateOwner)
{
    RECT r, area;
    ::GetWindowRect(m_hWnd, &r);
    HWND owner = hAlternateOwner ? hAlternateOwner : ::GetWindow(m_hWnd, GW_OWNER);
    // The window is centred over the owner only when the owner is shown and not minimised;
    // otherwise it is centred in the work area.
    if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) ::GetWindowRect(owner, &area);
    else ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    int cx = r.right - r.left, cy = r.bottom - r.top;
    // For example, an area 1920 wide and a window 800 wide give x = 560. A window larger than the
    // area gets a position left of the area, with no clamping.
    int x = area.left + ((area.right - area.left) - cx) / 2;
    int y = area.top + ((area.bottom - area.top) - cy) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    BOOL ok = ::DestroyWindow(m_hWnd);
    // The handle is forgotten even if destruction fails.
    m_hWnd = nullptr;
    return ok;
}

CWnd* CWnd::FromHandlePermanent(HWND h) { return h ? static_cast<CWnd*>(::GetPropA(h, kOwnerProp)) : nullptr; }

BOOL CWnd::OnMessage(UINT, WPARAM, LPARAM, LRESULT&) { return FALSE; }

BOOL CWnd::SubclassWindow(HWND h)
{
    if (!h || m_hWnd) return FALSE;
    // The property is set before the procedure swap, so the first message reaching SubclassProc
    // already finds its object.
    m_hWnd = h;
    ::SetPropA(h, kOwnerProp, this);
    m_oldProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::SubclassProc)));
    if (!m_oldProc) return FALSE;
    PreSubclassWindow();
    return TRUE;
}

LRESULT CWnd::DefaultProc(UINT msg, WPARAM w, LPARAM l)
{
    return m_oldProc ? ::CallWindowProcA(m_oldProc, m_hWnd, msg, w, l) : ::DefWindowProcA(m_hWnd, msg, w, l);
}

LRESULT CALLBACK CWnd::SubclassProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    CWnd* self = FromHandlePermanent(h);
    // Windows with no bound object fall back to default handling.
    if (!self) return ::DefWindowProcA(h, msg, w, l);
    LRESULT result = 0;
    if (self->OnMessage(msg, w, l, result)) return result;
    // The old procedure is copied because the teardown below clears the members.
    WNDPROC old = self->m_oldProc;
    // The original procedure and an unbound window are restored before the last message is passed
    // on. The object can then be reused or deleted, and the window's own procedure still sees
    // WM_NCDESTROY.
    if (msg == WM_NCDESTROY) {
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        ::RemovePropA(h, kOwnerProp);
        self->m_hWnd = nullptr;
        self->m_oldProc = nullptr;
    }
    return ::CallWindowProcA(old, h, msg, w, l);
}

INT_PTR CDialog::DoModal()
{
    // m_modal is true only inside the modal loop, so EndDialog picks ::EndDialog then and
    // DestroyWindow otherwise.
    m_modal = true;
    EnsureClassesOf(m_nIDTemplate);
    HWND parent = m_pParent ? m_pParent->m_hWnd : nullptr;
    INT_PTR r = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), parent,
                                  &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    m_modal = false;
    return r;
}

INT_PTR CDialog::DoModalIndirect(const DLGTEMPLATE* pTemplate)
{
    m_modal = true;
    HWND parent = m_pParent ? m_pParent->m_hWnd : nullptr;
    INT_PTR r = ::DialogBoxIndirectParamA(AfxGetResourceHandle(), pTemplate, parent, &CDialog::DialogProc,
                                          reinterpret_cast<LPARAM>(this));
    m_modal = false;
    return r;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParent)
{
    m_nIDTemplate = nIDTemplate;
    // A null parent keeps any parent set before.
    if (pParent) m_pParent = pParent;
    EnsureClassesOf(nIDTemplate);
    HWND parent = m_pParent ? m_pParent->m_hWnd : nullptr;
    HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDTemplate), parent, &CDialog::DialogProc,
                                  reinterpret_cast<LPARAM>(this));
    // m_hWnd is already set by then, because WM_INITDIALOG arrives inside CreateDialogParamA.
    return h != nullptr;
}

BOOL CDialog::CreateIndirect(const DLGTEMPLATE* pTemplate, CWnd* pParent)
{
    if (pParent) m_pParent = pParent;
    HWND parent = m_pParent ? m_pParent->m_hWnd : nullptr;
    HWND h = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), pTemplate, parent, &CDialog::DialogProc,
                                          reinterpret_cast<LPARAM>(this));
    return h != nullptr;
}

void CDialog::EndDialog(INT_PTR nResult)
{
    if (!m_hWnd) return;
    if (m_modal) ::EndDialog(m_hWnd, nResult);
    else DestroyWindow();
}

BOOL CDialog::DestroyWindow()
{
    if (!m_hWnd) return FALSE;
    HWND h = m_hWnd;
    BOOL ok = ::DestroyWindow(h);
    m_hWnd = nullptr;
    return ok;
}

INT_PTR CALLBACK CDialog::DialogProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    CDialog* self;
    if (msg == WM_INITDIALOG) {
        // The lParam of WM_INITDIALOG carries the object passed as the creation parameter.
        // Messages before it find no property, so they return FALSE to the dialog manager.
        self = reinterpret_cast<CDialog*>(l);
        self->m_hWnd = h;
        ::SetPropA(h, kOwnerProp, self);
    } else {
        self = static_cast<CDialog*>(FromHandlePermanent(h));
    }
    if (!self) return FALSE;
    INT_PTR r = self->Dispatch(msg, w, l);
    // The binding is removed only after dispatch, so WM_NCDESTROY handlers still have m_hWnd.
    if (msg == WM_NCDESTROY) {
        ::RemovePropA(h, kOwnerProp);
        self->m_hWnd = nullptr;
    }
    return r;
}

INT_PTR CDialog::Dispatch(UINT msg, WPARAM w, LPARAM l)
{
    LRESULT result = 0;
    PreDispatch(msg, w, l);
    // Notifications go to the control that sent them first (a tab control switches its pages).
    HWND from = nullptr;
    // For WM_COMMAND, lParam is the control's handle; menus and accelerators send 0 and skip this
    // step.
    if (msg == WM_NOTIFY && l) from = reinterpret_cast<NMHDR*>(l)->hwndFrom;
    else if (msg == WM_COMMAND && l) from = reinterpret_cast<HWND>(l);
    if (from && from != m_hWnd) {
        CWnd* child = FromHandlePermanent(from);
        // Only controls bound to an object through the property can claim a notification.
        if (child && child->OnChildNotify(msg, w, l, result)) {
            ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
    }
    if (OnMessage(msg, w, l, result)) {
        // Messages whose answer is the return value itself; the rest answer through DWLP_MSGRESULT.
        switch (msg) {
        case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: case WM_COMPAREITEM:
        case WM_VKEYTOITEM: case WM_CHARTOITEM: case WM_QUERYDRAGICON: case WM_INITDIALOG:
            // For example, a handled WM_CTLCOLORSTATIC returns its brush handle directly.
            return static_cast<INT_PTR>(result);
        default:
            ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
            return TRUE;
        }
    }
    switch (msg) {
    case WM_INITDIALOG:
        // A nonzero return lets the dialog manager set the default focus.
        return OnInitDialog();
    case WM_COMMAND:
        // OnCommand sees every command first; IDOK and IDCANCEL fall back to OnOK and OnCancel.
        if (OnCommand(w, l)) return TRUE;
        if (LOWORD(w) == IDOK) { OnOK(); return TRUE; }
        if (LOWORD(w) == IDCANCEL) { OnCancel(); return TRUE; }
        // FALSE leaves the message to the dialog manager's default handling.
        return FALSE;
    default:
        return FALSE;
    }
}
