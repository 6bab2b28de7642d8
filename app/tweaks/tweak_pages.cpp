/*
 * Builds the tweak topic pages and their tab pages from the catalogue. A topic page creates a tab
 * control that holds one CTweakTabPage for each catalogue tab it lists. Each tab page owns the
 * group that reads and writes its tab's rows. It creates each row's checkbox, edit boxes and label
 * at the places PlaceTweakRows gives, and keeps the values read and the control state shown after
 * the last load. Control notifications mark a tab page as changed, and the owner then enables
 * Apply and Undo for the selected tab. Apply writes that tab only, lists refused rows under the
 * tabs, and on some pages asks to restart when the reboot marker is set.
 */
#include "tweak_pages.h"
#include "drive_dialogs.h"
#include "reboot.h"

#include "fw/app.h"

namespace {

// Labels of rows that apply are blue links and the others grey; the refused note is dark red.
const COLORREF kLinkColor = RGB(0, 0, 255);
const COLORREF kGreyColor = RGB(167, 170, 171);
const COLORREF kRefusedColor = RGB(0xB0, 0x10, 0x10);

// The tab control below the banner, and "Aplicar" and "Deshacer" under it.
const RECT kTabPlace{20, 96, 646, 352};
// Apply stands at 436,360, just below the tab control's bottom edge at 352; the refused note fills
// the space to its left.
const int kApplyX = 436, kApplyY = 360;
const RECT kRefusedPlace{20, 356, 426, 406};

// The edit boxes of the two logon rows with several boxes.
const UINT kLegalNoticeTextEdit = 1008;
// Fixed ids of the auto logon user name, password and domain boxes. kLegalNoticeTextEdit is the
// legal notice text box; its caption box takes the row's controlId.
const UINT kAutoLogonEdits[3] = {1060, 1061, 1062};

// Captions by tab index, used where the catalogue caption is nullptr. The four performance entries
// are nullptr, so those tabs get only the catalogue's caption.
const char* const kCustomizeCaptions[kTweakTabCount] = {
    nullptr, nullptr, nullptr, nullptr,
    "Escritorio", "Men\xFA Inicio", "Red", "Inicio/fin de sesi\xF3n", "Seguridad", "Esquema", "IExplorer", "Rutas",
    "Windows Media Player",
};

const char* TabCaption(int tabIndex)
{
    const CTweakTab& tab = TweakTab(tabIndex);
    return tab.caption ? tab.caption : kCustomizeCaptions[tabIndex];
}

// A tab page is a child dialog without controls of its own in its template.
struct CTabTemplate {
    // The three zero WORDs after DLGTEMPLATE give the template no menu, the default dialog class
    // and an empty title. cdit stays 0, so the template has no controls.
    DLGTEMPLATE dlg;
    WORD menu, cls, title;
};

// Any kind not listed, kGroupShell included, gets a ShellTweakSet.
std::unique_ptr<TweakStore> MakeGroup(TweakGroupKind kind)
{
    switch (kind) {
    case kGroupIni: return std::unique_ptr<TweakStore>(new IniTweakSet);
    case kGroupPerformance: return std::unique_ptr<TweakStore>(new PerformanceTweakSet);
    case kGroupSecurity: return std::unique_ptr<TweakStore>(new SecurityTweakSet);
    case kGroupShell: break;
    }
    return std::unique_ptr<TweakStore>(new ShellTweakSet);
}

bool HasCheck(const CTweakRow& row)
{
    return row.control == kControlCheck || row.control == kControlCheckEdit || row.control == kControlCheckTexts;
}

// os starts as OS_WINXP before CSystem32::GetStatusInfo_OS is called; the name and detail texts
// are dropped.
OPERATESYSTEM RunningWindows()
{
    CString name, detail;
    OPERATESYSTEM os = OS_WINXP;
    CSystem32::GetStatusInfo_OS(name, detail, os);
    return os;
}

// A zeroed RECT, which CTweakRowPlace leaves for a box a row does not have, counts as empty.
bool IsEmptyRect(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// CTweakTabPage

CTweakTabPage::CTweakTabPage(CTweakTopicPage* owner, int tabIndex)
    : CDialog(0, nullptr), m_pOwner(owner), m_nTab(tabIndex), m_group(MakeGroup(TweakTab(tabIndex).group))
{
}

// Row labels are raw pointers held in m_rows and deleted here. The sub-labels and tool
// descriptions in m_extraLabels go with their unique_ptrs.
CTweakTabPage::~CTweakTabPage()
{
    for (CRowWindows& row : m_rows) delete row.label;
    if (m_hWnd) DestroyWindow();
}

BOOL CTweakTabPage::CreateTab(CWnd* parent, const RECT& place)
{
    CTabTemplate t{};
    t.dlg.style = WS_CHILD | DS_CONTROL;
    m_pParent = parent;
    // After creation the page is moved into place and hidden with SWP_HIDEWINDOW, so it stays
    // invisible until its tab shows it.
    if (!CreateIndirect(&t.dlg, parent)) return FALSE;
    ::SetWindowPos(m_hWnd, HWND_TOP, place.left, place.top, place.right - place.left, place.bottom - place.top,
                   SWP_NOACTIVATE | SWP_HIDEWINDOW);
    return TRUE;
}

BOOL CTweakTabPage::OnInitDialog()
{
    CVeltraPageDlg::EnableThemedTabBackground(m_hWnd);
    m_font.Attach(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial"));
    // The running Windows is read before BuildRows, which locks the performance rows that do not
    // apply to it. AddExtraControls then adds a tab's own controls, and Load fills the rows.
    m_os = RunningWindows();
    BuildRows();
    AddExtraControls();
    Load();
    return TRUE;
}

HWND CTweakTabPage::MakeControl(const char* cls, const char* text, DWORD style, const RECT& r, UINT id, DWORD exStyle)
{
    HWND h = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
    // A control gets the page's Arial font only when the font was created.
    if (h && m_font) ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
    return h;
}

void CTweakTabPage::BuildRows()
{
    const CTweakTab& tab = Tab();
    const TweakPageKind kind = PageKindOfTab(m_nTab);
    std::vector<CTweakRowPlace> places(static_cast<size_t>(tab.count));
    PlaceTweakRows(tab, places.data());
    // m_rows, m_values and m_shown run parallel to the tab's rows: index i in each is row i.
    m_rows.assign(static_cast<size_t>(tab.count), CRowWindows());
    m_values.assign(static_cast<size_t>(tab.count), CTweakValue());
    m_shown.assign(static_cast<size_t>(tab.count), CTweakRowState());
    HCURSOR hand = LoadCursor(nullptr, IDC_HAND);

    for (int i = 0; i < tab.count; ++i) {
        const CTweakRow& row = tab.rows[i];
        const CTweakRowPlace& place = places[static_cast<size_t>(i)];
        CRowWindows& w = m_rows[static_cast<size_t>(i)];
        // Customization rows always apply; performance rows apply only when TweakAppliesTo accepts
        // the running Windows.
        w.applies = kind == kTweakPageCustomization || TweakAppliesTo(row, m_os);

        if (HasCheck(row)) {
            // An unnamed checkbox takes ids in pairs from IDC_TWEAK_CHECK_FIRST, with the label on
            // the odd one: row 3 gets FIRST + 6 and FIRST + 7. A row without a checkbox takes
            // IDC_TWEAK_LABEL_FIRST + i for its label.
            w.checkId = row.controlId ? row.controlId : static_cast<UINT>(IDC_TWEAK_CHECK_FIRST + 2 * i);
            w.labelId = w.checkId + 1;
            MakeControl("BUTTON", "", BS_AUTOCHECKBOX | WS_TABSTOP, place.check, w.checkId);
        } else {
            w.labelId = static_cast<UINT>(IDC_TWEAK_LABEL_FIRST + i);
        }
        switch (row.control) {
        case kControlCheckEdit:
            w.editId[0] = row.editId ? row.editId : static_cast<UINT>(IDC_TWEAK_EDIT_FIRST + i);
            break;
        case kControlEdit:
            w.editId[0] = row.controlId;
            break;
        case kControlTexts:
            w.editId[0] = row.controlId;
            w.editId[1] = kLegalNoticeTextEdit;
            break;
        case kControlCheckTexts:
            for (int e = 0; e < 3; ++e) w.editId[e] = kAutoLogonEdits[e];
            break;
        case kControlCheck:
            break;
        }
        for (int e = 0; e < 3; ++e) {
            // A box is created only when it has both an id and a place. For kControlTexts
            // editId[2] stays 0, so no third box is made.
            if (!w.editId[e] || IsEmptyRect(place.edit[e])) continue;
            DWORD style = WS_TABSTOP | ES_AUTOHSCROLL;
            // The second auto logon box is the password, so its text is masked.
            if (row.control == kControlCheckTexts && e == 1) style |= ES_PASSWORD;
            MakeControl("EDIT", "", style, place.edit[e], w.editId[e], WS_EX_CLIENTEDGE);
            if (!IsEmptyRect(place.editLabel[e])) {
                CLabel* sub = new CLabel;
                // Sub-label ids are IDC_TWEAK_EDIT_LABEL_FIRST + 3i + e. Their texts are the
                // string ids that follow the row's label id: labelId + 1, + 2 and + 3 for boxes 0,
                // 1 and 2.
                const UINT subId = static_cast<UINT>(IDC_TWEAK_EDIT_LABEL_FIRST + 3 * i + e);
                if (sub->Create(LoadStringText(row.labelId + 1 + static_cast<UINT>(e)),
                                WS_CHILD | WS_VISIBLE | SS_CENTERIMAGE, place.editLabel[e], this, subId))
                    sub->SetFontName("Arial").SetFontSize(8).SetTextColor(RGB(0x1E, 0x2A, 0x3A)).SetTransparent(true);
                // Owned by the page's window: destroyed with it, the object goes with the page.
                m_extraLabels.push_back(std::unique_ptr<CLabel>(sub));
            }
        }

        w.label = new CLabel;
        // Only a row that applies and has help text becomes a link with the hand cursor. OnCommand
        // answers its STN_CLICKED with help.
        const bool link = w.applies && row.helpId != 0;
        if (w.label->Create(LoadStringText(row.labelId), WS_CHILD | WS_VISIBLE | SS_NOTIFY, place.label, this,
                            w.labelId)) {
            w.label->SetFontName("Arial").SetFontSize(8).SetTransparent(true);
            if (w.applies) w.label->SetTextColor(kLinkColor);
            else w.label->SetTextColor(kGreyColor);
            if (link) w.label->SetLink(true, true).SetLinkCursor(hand);
        }
        // A row that does not apply to the running Windows is neither read nor written: its
        // controls stay locked.
        if (!w.applies) {
            if (w.checkId) ::EnableWindow(GetDlgItem(w.checkId), FALSE);
            for (UINT id : w.editId)
                if (id) ::EnableWindow(GetDlgItem(id), FALSE);
        }
    }
}

void CTweakTabPage::Load()
{
    const CTweakTab& tab = Tab();
    const TweakPageKind kind = PageKindOfTab(m_nTab);
    // Performance tabs read the running Windows again on every load, because whether a row is read
    // depends on it.
    if (kind == kTweakPagePerformance) m_os = RunningWindows();
    for (int i = 0; i < tab.count; ++i) {
        const CTweakRow& row = tab.rows[i];
        CTweakValue& value = m_values[static_cast<size_t>(i)];
        // Every value starts at 0, so a row that is unbound or does not apply shows unticked and
        // empty.
        value = CTweakValue(0L);
        if (!row.bound) continue;
        if (kind == kTweakPagePerformance && !TweakAppliesTo(row, m_os)) continue;
        Group().ReadTweak(row, value);
    }
    Display();
    SetChanged(false);
}

void CTweakTabPage::Display()
{
    const CTweakTab& tab = Tab();
    // m_bFilling makes OnCommand ignore the BN_CLICKED and EN_CHANGE that filling itself raises,
    // so loading never marks the page changed.
    m_bFilling = true;
    for (int i = 0; i < tab.count; ++i) {
        const CTweakRow& row = tab.rows[i];
        const CRowWindows& w = m_rows[static_cast<size_t>(i)];
        const CTweakRowState state = DisplayState(row, m_values[static_cast<size_t>(i)]);
        if (w.checkId)
            ::SendMessageA(GetDlgItem(w.checkId), BM_SETCHECK, state.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        for (int e = 0; e < 3; ++e)
            if (w.editId[e]) SetDlgItemText(static_cast<int>(w.editId[e]), state.edit[e]);
        // A number beside a checkbox is locked until its checkbox is ticked.
        if (row.control == kControlCheckEdit && w.editId[0]) ::EnableWindow(GetDlgItem(w.editId[0]), FALSE);
        // shown is read back from the controls rather than taken from DisplayState. It therefore
        // matches what a later ReadControls returns, for example text cut to 259 characters.
        m_shown[static_cast<size_t>(i)] = ReadControls(i);
    }
    m_bFilling = false;
}

CTweakRowState CTweakTabPage::ReadControls(int row) const
{
    CTweakRowState state;
    const CRowWindows& w = m_rows[static_cast<size_t>(row)];
    if (w.checkId) state.checked = ::SendMessageA(GetDlgItem(w.checkId), BM_GETCHECK, 0, 0) == BST_CHECKED;
    for (int e = 0; e < 3; ++e) {
        if (!w.editId[e]) continue;
        // Text is read into 260 bytes, so a longer entry comes back cut to 259 characters.
        char text[260] = {};
        ::GetDlgItemTextA(m_hWnd, static_cast<int>(w.editId[e]), text, sizeof text);
        state.edit[e] = text;
    }
    return state;
}

std::vector<CRefusedRow> CTweakTabPage::Apply()
{
    std::vector<CRefusedRow> refused;
    const CTweakTab& tab = Tab();
    const TweakPageKind kind = PageKindOfTab(m_nTab);
    if (kind == kTweakPagePerformance) m_os = RunningWindows();
    for (int i = 0; i < tab.count; ++i) {
        const CTweakRow& row = tab.rows[i];
        CTweakValue value;
        // ReadControls gives what the controls hold now; DecideApply compares it with m_shown from
        // the last load.
        if (!DecideApply(row, kind, m_os, m_shown[static_cast<size_t>(i)], ReadControls(i), value)) continue;
        const CTweakApplyResult result = Group().ApplyTweakOutcome(row, value);
        // Only a refused outcome is listed, with its error. A written outcome on a
        // rebootAfterApply row sets the reboot marker.
        if (result.outcome == kTweakRefused) refused.push_back(CRefusedRow{LoadStringText(row.labelId), result.error});
        if (result.outcome == kTweakWritten && row.rebootAfterApply) m_marker.MarkRebootRequired();
    }
    // The controls show what the system now holds, refused settings included.
    Load();
    return refused;
}

void CTweakTabPage::SetChanged(bool changed)
{
    m_bChanged = changed;
    // Every change is passed to the owner, which enables Apply and Undo only for the selected tab.
    if (m_pOwner) m_pOwner->OnTabChanged(this);
}

int CTweakTabPage::RowOfControl(UINT id, bool* isCheck, bool* isLabel) const
{
    // isCheck and isLabel are set for each row checked, so after a match on an edit box both are
    // false. A return of -1 means the id belongs to no row.
    for (size_t i = 0; i < m_rows.size(); ++i) {
        const CRowWindows& w = m_rows[i];
        *isCheck = w.checkId == id;
        *isLabel = w.labelId == id;
        if (*isCheck || *isLabel) return static_cast<int>(i);
        for (UINT e : w.editId)
            if (e && e == id) return static_cast<int>(i);
    }
    return -1;
}

BOOL CTweakTabPage::OnCommand(WPARAM w, LPARAM)
{
    const UINT id = LOWORD(w), code = HIWORD(w);
    bool isCheck = false, isLabel = false;
    const int row = RowOfControl(id, &isCheck, &isLabel);
    // Ids that belong to no row, such as the security tools' buttons, go to OnExtraCommand.
    if (row < 0) return OnExtraCommand(id, code);
    const CTweakRow& r = Tab().rows[row];
    if (isLabel) {
        // Label clicks are answered even while filling, but the label of a grey row gives no help.
        if (code == STN_CLICKED && m_rows[static_cast<size_t>(row)].applies) {
            CString help = ComposeTweakHelp(r, &LoadStringText);
            if (!help.IsEmpty() && m_pOwner) m_pOwner->ShowHelp(help);
        }
        return TRUE;
    }
    if (m_bFilling) return TRUE;
    if (isCheck && code == BN_CLICKED) {
        // Ticking a number row's checkbox unlocks its box and unticking locks it again; the page
        // is marked changed either way.
        if (r.control == kControlCheckEdit) {
            const bool ticked = ::SendMessageA(GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
            ::EnableWindow(GetDlgItem(m_rows[static_cast<size_t>(row)].editId[0]), ticked);
        }
        SetChanged(true);
        return TRUE;
    }
    // Any text change in a row's box marks the page changed; other notifications are swallowed.
    if (!isCheck && code == EN_CHANGE) {
        SetChanged(true);
        return TRUE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CTabPage_Customize_Security_Tab1

CTabPage_Customize_Security_Tab1::CTabPage_Customize_Security_Tab1(CTweakTopicPage* owner)
    : CTweakTabPage(owner, kTabSecurity)
{
}

void CTabPage_Customize_Security_Tab1::AddExtraControls()
{
    // The tools stand in the second column, under the row that spills into it.
    static const struct {
        UINT command;
        const char* caption;
        UINT desc;
        int descHeight;  // two or three lines
    } kTools[] = {
        {IDC_TWEAK_HIDE_DRIVE, "Hide Drive", IDS_TWEAK_HIDE_DRIVE_DESC, 30},
        {IDC_TWEAK_BLOCK_DRIVE, "Block Drive", IDS_TWEAK_BLOCK_DRIVE_DESC, 44},
        {IDC_TWEAK_SHOW_HOTFIX, "Show Installed HotFix", IDS_TWEAK_SHOW_HOTFIX_DESC, 30},
    };
    // The tools stack in the second column from y 46: a 22-pixel button, its description 24 pixels
    // below the button's top, and the next tool 4 pixels below the description. With heights 30,
    // 44 and 30, the buttons stand at 46, 104 and 176.
    int y = 46;
    for (int k = 0; k < 3; ++k) {
        HWND button = CreateWindowExA(0, "BUTTON", kTools[k].caption, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                      300, y, 150, 22, m_hWnd,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTools[k].command)),
                                      GetModuleHandleA(nullptr), nullptr);
        if (button && m_font) ::SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font.Get()), FALSE);
        CLabel* desc = new CLabel;
        RECT r{300, y + 24, 596, y + 24 + kTools[k].descHeight};
        y = r.bottom + 4;
        if (desc->Create(LoadStringText(kTools[k].desc), WS_CHILD | WS_VISIBLE, r, this,
                         static_cast<UINT>(IDC_TWEAK_TOOL_DESC_FIRST + k)))
            desc->SetFontName("Arial").SetFontSize(8).SetTextColor(RGB(0x1E, 0x2A, 0x3A)).SetTransparent(true);
        m_extraLabels.push_back(std::unique_ptr<CLabel>(desc));
    }
}

BOOL CTabPage_Customize_Security_Tab1::OnExtraCommand(UINT id, UINT code)
{
    // Only button clicks on the three tools are taken; everything else is reported as not handled.
    if (code != BN_CLICKED) return FALSE;
    if (id != IDC_TWEAK_HIDE_DRIVE && id != IDC_TWEAK_BLOCK_DRIVE && id != IDC_TWEAK_SHOW_HOTFIX) return FALSE;
    OnSecurityTool(id);
    return TRUE;
}

void CTabPage_Customize_Security_Tab1::OnSecurityTool(UINT command)
{
    switch (command) {
    case IDC_TWEAK_HIDE_DRIVE:
    case IDC_TWEAK_BLOCK_DRIVE:
        // The drive picker (modal) edits the mask; when it closes with the reboot marker set, the
        // restart question follows.
        ShowDrivePicker(this, command == IDC_TWEAK_BLOCK_DRIVE);
        if (m_pOwner) m_pOwner->AskRestartIfMarked();
        break;
    case IDC_TWEAK_SHOW_HOTFIX:
        ShowHotfixDialog(this);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// CTweakTopicPage

CTweakTopicPage::CTweakTopicPage(UINT nIDTemplate, IVeltraMainWindow* mainWnd, int topic, const CPageBanner& banner,
                                 std::vector<int> tabs, bool askRestartAfterApply)
    : CTopicItemDlg(nIDTemplate, mainWnd, topic, banner), m_tabIndexes(std::move(tabs)),
      m_bAskRestart(askRestartAfterApply)
{
}

CTweakTopicPage::~CTweakTopicPage()
{
    // The tab pages' windows are destroyed here; the page objects go with m_tabs.
    for (auto& tab : m_tabs)
        if (tab && tab->m_hWnd) tab->DestroyWindow();
}

CTweakTabPage* CTweakTopicPage::MakeTab(int tabIndex) { return new CTweakTabPage(this, tabIndex); }

void CTweakTopicPage::OnFirstShow()
{
    // The tabs, pages and buttons are built on the first show. If the tab control cannot be
    // created, the page stays without all of them.
    if (!m_tabCtrl.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP, kTabPlace, this, IDC_TWEAK_TAB))
        return;
    m_tabCtrl.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    for (int i = 0; i < static_cast<int>(m_tabIndexes.size()); ++i)
        m_tabCtrl.InsertItem(i, TabCaption(m_tabIndexes[static_cast<size_t>(i)]));
    // The pages fill the pane under the tabs, above the tab control in the Z order.
    RECT pane{0, 0, kTabPlace.right - kTabPlace.left, kTabPlace.bottom - kTabPlace.top};
    // The captions must be inserted before AdjustRect so it can measure the tab row. It shrinks
    // the control's area to the pane under the tabs, and the offset then moves that pane to the
    // control's place on the page.
    m_tabCtrl.AdjustRect(FALSE, &pane);
    OffsetRect(&pane, kTabPlace.left, kTabPlace.top);
    // The captions were inserted to measure the pane; AddPage inserts them with their pages.
    m_tabCtrl.SendMessage(TCM_DELETEALLITEMS);
    for (int i = 0; i < static_cast<int>(m_tabIndexes.size()); ++i) {
        const int tabIndex = m_tabIndexes[static_cast<size_t>(i)];
        std::unique_ptr<CTweakTabPage> tab(MakeTab(tabIndex));
        if (!tab->CreateTab(this, pane)) continue;
        // Each page is added at the index it takes in m_tabs. A page whose creation failed leaves
        // no tab, so tab indices stay equal to m_tabs indices, which CurrentTab relies on.
        m_tabCtrl.AddPage(static_cast<int>(m_tabs.size()), tab.get(), TabCaption(tabIndex));
        m_tabs.push_back(std::move(tab));
    }
    m_tabCtrl.SetExtended(TRUE);
    m_tabCtrl.ShowPage(0);

    CreateApplyUndoButtons(kApplyX, kApplyY);
    // The refused note starts without WS_VISIBLE; OnApply shows it only when it has text.
    if (m_lblRefused.Create("", WS_CHILD, kRefusedPlace, this, IDC_TWEAK_REFUSED))
        m_lblRefused.SetFontName("Tahoma").SetFontSize(8).SetTextColor(kRefusedColor).SetTransparent(true);
    UpdateButtons();
}

CTweakTabPage* CTweakTopicPage::CurrentTab() const
{
    if (!m_tabCtrl.m_hWnd) return nullptr;
    // TCM_GETCURSEL gives -1 when nothing is selected, and that yields nullptr.
    const int sel = static_cast<int>(::SendMessageA(m_tabCtrl.m_hWnd, TCM_GETCURSEL, 0, 0));
    return sel >= 0 && sel < static_cast<int>(m_tabs.size()) ? m_tabs[static_cast<size_t>(sel)].get() : nullptr;
}

void CTweakTopicPage::UpdateButtons()
{
    CTweakTabPage* tab = CurrentTab();
    // Apply and Undo are enabled only while the selected tab has unsaved changes.
    const BOOL enable = tab && tab->HasChanges() ? TRUE : FALSE;
    if (m_btnApply.m_hWnd) m_btnApply.EnableWindow(enable);
    if (m_btnUndo.m_hWnd) m_btnUndo.EnableWindow(enable);
}

void CTweakTopicPage::OnTabChanged(CTweakTabPage*) { UpdateButtons(); }

void CTweakTopicPage::ShowHelp(const CString& text)
{
    if (m_pMainWnd) m_pMainWnd->ShowHelp(text);
}

void CTweakTopicPage::AskRestartIfMarked()
{
    // Nothing is asked unless the reboot marker is set; answering Yes calls RebootSystem.
    if (!m_marker.IsRebootRequired()) return;
    if (AfxMessageBox(LoadStringText(IDS_TWEAK_RESTART_QUESTION), MB_YESNO | MB_ICONINFORMATION) == IDYES) RebootSystem();
}

void CTweakTopicPage::OnApply()
{
    CTweakTabPage* tab = CurrentTab();
    if (!tab) return;
    // The wait cursor covers the writes. Afterwards the previous cursor returns, or the arrow when
    // there was none.
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    // Only the selected tab is applied; changes on other tabs stay pending.
    const std::vector<CRefusedRow> refused = tab->Apply();
    SetCursor(old ? old : LoadCursor(nullptr, IDC_ARROW));
    const CString note = RefusedNote(LoadStringText(IDS_TWEAK_REFUSED), refused.data(), static_cast<int>(refused.size()));
    m_lblRefused.SetText(note);
    m_lblRefused.ShowWindow(note.IsEmpty() ? SW_HIDE : SW_SHOW);
    UpdateButtons();
    // Only pages built with askRestartAfterApply, the optimize and log on/off pages, ask to
    // restart after Apply.
    if (m_bAskRestart) AskRestartIfMarked();
}

void CTweakTopicPage::OnUndo()
{
    CTweakTabPage* tab = CurrentTab();
    if (!tab) return;
    HCURSOR old = SetCursor(LoadCursor(nullptr, IDC_WAIT));
    tab->Undo();
    SetCursor(old ? old : LoadCursor(nullptr, IDC_ARROW));
    // Undo clears and hides the refused note left by the last Apply.
    m_lblRefused.SetText("");
    m_lblRefused.ShowWindow(SW_HIDE);
    UpdateButtons();
}

BOOL CTweakTopicPage::OnPageCommand(UINT id, UINT code)
{
    if (id == IDC_BTN_APPLY && code == BN_CLICKED) {
        OnApply();
        return TRUE;
    }
    if (id == IDC_BTN_UNDO && code == BN_CLICKED) {
        OnUndo();
        return TRUE;
    }
    return CTopicItemDlg::OnPageCommand(id, code);
}

BOOL CTweakTopicPage::OnMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    if (msg == WM_NOTIFY && l) {
        const NMHDR* hdr = reinterpret_cast<const NMHDR*>(l);
        // Switching tabs refreshes Apply and Undo from the change flag of the newly selected tab.
        if (hdr->idFrom == IDC_TWEAK_TAB && hdr->code == TCN_SELCHANGE) UpdateButtons();
    }
    return CTopicItemDlg::OnMessage(msg, w, l, result);
}

// ---------------------------------------------------------------------------------------------
// The seven pages.

CTopicItemDlg_Optimize_Tweaks::CTopicItemDlg_Optimize_Tweaks(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_OPTIMIZE_TWEAKS, mainWnd, TOPIC_OPTIMIZE,
                      CPageBanner{IDS_OPTIMIZE_TITLE, IDS_ITEM_TWEAKS, IDS_OPTIMIZE_DESC, IDR_PNG_BANNER_OPTIMIZE},
                      {kTabPerformance1, kTabPerformance2, kTabPerformance3, kTabPerformance4}, true)
{
}

CTopicItemDlg_Customize_Desktop::CTopicItemDlg_Customize_Desktop(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_CUSTOMIZE_DESKTOP, mainWnd, TOPIC_CUSTOMIZE,
                      CPageBanner{IDS_CUSTOMIZE_TITLE, IDS_ITEM_DESKTOP, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, {kTabDesktop1, kTabDesktop2, kTabDesktop3},
                      false)
{
}

CTopicItemDlg_Customize_System::CTopicItemDlg_Customize_System(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_CUSTOMIZE_SYSTEM, mainWnd, TOPIC_CUSTOMIZE,
                      CPageBanner{IDS_CUSTOMIZE_TITLE, IDS_ITEM_SYSTEM, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, {kTabSystem}, false)
{
}

CTopicItemDlg_Customize_LogOnOff::CTopicItemDlg_Customize_LogOnOff(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_CUSTOMIZE_LOGONOFF, mainWnd, TOPIC_CUSTOMIZE,
                      CPageBanner{IDS_CUSTOMIZE_TITLE, IDS_ITEM_LOGON, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, {kTabLogOnOff}, true)
{
}

CTopicItemDlg_Customize_Network::CTopicItemDlg_Customize_Network(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_CUSTOMIZE_NETWORK, mainWnd, TOPIC_CUSTOMIZE,
                      CPageBanner{IDS_CUSTOMIZE_TITLE, IDS_ITEM_NETWORK, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, {kTabNetwork1, kTabNetwork2}, false)
{
}

CTopicItemDlg_Customize_Security::CTopicItemDlg_Customize_Security(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_CUSTOMIZE_SECURITY, mainWnd, TOPIC_CUSTOMIZE,
                      CPageBanner{IDS_CUSTOMIZE_TITLE, IDS_ITEM_SECURITY, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, {kTabSecurity}, false)
{
}

CTweakTabPage* CTopicItemDlg_Customize_Security::MakeTab(int tabIndex)
{
    // Only the security tab gets the page with the drive and hotfix tools; any other index gets
    // the plain page.
    if (tabIndex == kTabSecurity) return new CTabPage_Customize_Security_Tab1(this);
    return CTweakTopicPage::MakeTab(tabIndex);
}

CTopicItemDlg_Customize_Misc::CTopicItemDlg_Customize_Misc(IVeltraMainWindow* mainWnd)
    : CTweakTopicPage(IDD_CUSTOMIZE_MISC, mainWnd, TOPIC_CUSTOMIZE,
                      CPageBanner{IDS_CUSTOMIZE_TITLE, IDS_ITEM_MISC, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE}, {kTabMisc}, false)
{
}
