#include "title_pages.h"
#include "main_window.h"
#include "registry_scanner.h"
#include "work_folders.h"

#include "fw/app.h"

namespace {
const COLORREF kMagenta = RGB(0xFF, 0x00, 0xFF);
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg

CTopicTitleDlg::CTopicTitleDlg(UINT nIDTemplate, CVeltraMainDlg* mainWnd, int topic, UINT bannerId,
                               const CPageBanner& banner)
    : CVeltraPageDlg(nIDTemplate, mainWnd, topic), m_nBannerId(bannerId), m_banner(banner)
{
}

CTopicTitleDlg::~CTopicTitleDlg()
{
    for (CVeltraPageDlg* page : m_pages) {
        if (page->m_hWnd) page->DestroyWindow();
        delete page;
    }
    for (CItemEntry& item : m_items) delete item.control;
}

BOOL CTopicTitleDlg::OnInitDialog()
{
    CVeltraPageDlg::OnInitDialog();
    if (m_wndTitle.SubclassDlgItem(m_nBannerId, this)) {
        StyleBanner(m_wndTitle, m_banner);
        PlaceBanner(m_wndTitle);
    }
    return TRUE;
}

int CTopicTitleDlg::AddPage(CVeltraPageDlg* page)
{
    if (!page->CreatePage()) {
        delete page;
        return -1;
    }
    m_pages.push_back(page);
    return static_cast<int>(m_pages.size()) - 1;
}

void CTopicTitleDlg::AddItem(UINT controlId, int slot, UINT title, UINT desc, UINT icon, int pageIndex)
{
    CTopicItem* item = new CTopicItem;
    if (!item->SubclassDlgItem(controlId, this)) {
        delete item;
        return;
    }
    StyleTopicItem(*item, title, desc, icon);
    PlaceTopicItem(*item, slot);
    m_items.push_back(CItemEntry{item, controlId, pageIndex});
}

CVeltraPageDlg* CTopicTitleDlg::GetPage(int index) const
{
    return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

void CTopicTitleDlg::ResetView()
{
    for (CVeltraPageDlg* page : m_pages) {
        page->ShowWindow(SW_HIDE);
        page->ResetView();
    }
}

void CTopicTitleDlg::LoadSkin()
{
    CVeltraPageDlg::LoadSkin();
    for (CVeltraPageDlg* page : m_pages) page->LoadSkin();
}

void CTopicTitleDlg::ShowItemPage(int index)
{
    CVeltraPageDlg* page = GetPage(index);
    if (!page) return;
    ShowWindow(SW_HIDE);
    for (CVeltraPageDlg* other : m_pages)
        if (other != page) other->ShowWindow(SW_HIDE);
    page->ShowWindow(SW_SHOW);
}

BOOL CTopicTitleDlg::OnPageCommand(UINT id, UINT code)
{
    if (code != STN_CLICKED) return FALSE;
    for (const CItemEntry& item : m_items) {
        if (item.id != id) continue;
        if (item.page >= 0) ShowItemPage(item.page);
        else OnItemClicked(id);
        return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Autotune

CTopicTitleDlg_Autotune::CTopicTitleDlg_Autotune(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_TITLE_AUTOTUNE, mainWnd, TOPIC_AUTOTUNE, IDC_AUTOTUNE_BANNER,
                     CPageBanner{664, 0, 663, IDR_PNG_BANNER_AUTOTUNE})
{
}

BOOL CTopicTitleDlg_Autotune::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    if (m_itemBenchmark.SubclassDlgItem(IDC_AUTOTUNE_ITEM_BENCHMARK, this)) {
        StyleTopicItem(m_itemBenchmark, 661, 662, IDI_ITEM_BENCHMARK);
        PlaceTopicItem(m_itemBenchmark, 6);
    }
    if (m_btnAutoTune.Create("", WS_CHILD, IDB_BTN_AUTOTUNE_NORMAL, IDB_BTN_AUTOTUNE_HOVER, IDB_BTN_AUTOTUNE_PRESSED,
                             IDB_BTN_AUTOTUNE_DISABLED, kMagenta, this, IDC_BTN_AUTOTUNE_START))
        m_btnAutoTune.SetToolTipText("Autosintonizar");
    RECT none{0, 0, 10, 10};
    m_lblMain.Create("", WS_CHILD, none, this, IDC_AUTOTUNE_MAIN_TEXT);
    m_lblStatus.Create("", WS_CHILD, none, this, IDC_AUTOTUNE_STATUS_TEXT);
    m_lblNote2.Create("", WS_CHILD, none, this, IDC_AUTOTUNE_NOTE);
    StyleLabel(m_lblMain, 8);
    StyleLabel(m_lblStatus, 9, RGB(0x0B, 0x3D, 0x8E), true);
    m_animation.Create(none, this, IDC_AUTOTUNE_ANIMATION, WS_CHILD);
    SetWindowPos(m_lblMain.m_hWnd, nullptr, 100, 105, 500, 120, SWP_NOZORDER | SWP_SHOWWINDOW);
    Refresh();
    return TRUE;
}

void CTopicTitleDlg_Autotune::Refresh()
{
    m_lblNote2.SetTransparent(true).SetTextColor(RGB(0x00, 0x00, 0xFF));
    m_lblNote2.ShowWindow(SW_HIDE);
    m_itemBenchmark.ShowWindow(SW_HIDE);
    SetWindowPos(m_lblStatus.m_hWnd, nullptr, 100, 240, 500, 20, SWP_NOZORDER | SWP_SHOWWINDOW);
    m_lblMain.SetText(LoadStringText(380));
    m_lblStatus.SetText(LoadStringText(381));
    if (m_btnAutoTune.m_hWnd) {
        SetWindowPos(m_btnAutoTune.m_hWnd, nullptr, 100, 295, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
        // Until the analysis exists the button shows that it cannot be pressed.
        m_btnAutoTune.EnableWindow(CanRun());
    }
    if (m_animation.m_hWnd) {
        if (!m_animation.IsLoaded()) m_animation.Load(nullptr, MAKEINTRESOURCEA(IDR_GIF_AUTOTUNE), "GIF");
        m_animation.SetBkColor(RGB(0xF9, 0xF9, 0xF9));
        SetWindowPos(m_animation.m_hWnd, nullptr, 100, 180, 480, 50, SWP_NOZORDER | SWP_HIDEWINDOW);
    }
}

void CTopicTitleDlg_Autotune::SetStatusText(const char* text)
{
    m_lblStatus.SetText(text);
    m_lblStatus.UpdateWindow();
}

CString CTopicTitleDlg_Autotune::GetStatusText() const { return m_lblStatus.GetWindowText(); }

void CTopicTitleDlg_Autotune::EnableStartButton(bool enable)
{
    if (m_btnAutoTune.m_hWnd) m_btnAutoTune.EnableWindow(enable && CanRun());
}

void CTopicTitleDlg_Autotune::OnItemClicked(UINT controlId)
{
    if (controlId != IDC_AUTOTUNE_ITEM_BENCHMARK || !m_pMainWnd) return;
    ShowWindow(SW_HIDE);
    if (CTopicTitleDlg_Report* report = m_pMainWnd->GetReportPage())
        report->ShowItemPage(CTopicTitleDlg_Report::PAGE_BENCHMARK);
}

BOOL CTopicTitleDlg_Autotune::OnPageCommand(UINT id, UINT code)
{
    if (id == IDC_AUTOTUNE_ITEM_BENCHMARK && code == STN_CLICKED) {
        OnItemClicked(id);
        return TRUE;
    }
    // The start button does nothing while AutoTune cannot run (it is disabled as well).
    if (id == IDC_BTN_AUTOTUNE_START) return TRUE;
    return CTopicTitleDlg::OnPageCommand(id, code);
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Status

CTopicTitleDlg_Status::CTopicTitleDlg_Status(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_TITLE_STATUS, mainWnd, TOPIC_STATUS, IDC_PAGE_BANNER,
                     CPageBanner{672, 0, 671, IDR_PNG_BANNER_SYSINFO})
{
}

BOOL CTopicTitleDlg_Status::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    int os = AddPage(new CTopicItemDlg_Status_OS(m_pMainWnd));
    int computer = AddPage(new CTopicItemDlg_Status_Computer(m_pMainWnd));
    int hardware = AddPage(new CTopicItemDlg_Status_Hardware(m_pMainWnd));
    int network = AddPage(new CTopicItemDlg_Status_Network(m_pMainWnd));
    int process = AddPage(new CTopicItemDlg_Status_Process(m_pMainWnd));
    AddPage(new CTopicItemDlg_Status_Misc(m_pMainWnd));
    AddItem(IDC_STATUS_ITEM_OS, 1, 652, 651, IDI_ITEM_OS, os);
    AddItem(IDC_STATUS_ITEM_COMPUTER, 2, 654, 653, IDI_ITEM_COMPUTER, computer);
    AddItem(IDC_STATUS_ITEM_HARDWARE, 3, 655, 656, IDI_ITEM_HARDWARE, hardware);
    AddItem(IDC_STATUS_ITEM_NETWORK, 4, 658, 657, IDI_ITEM_NETWORK, network);
    AddItem(IDC_STATUS_ITEM_PROCESS, 5, 660, 659, IDI_ITEM_PROCESSES, process);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CTopicItemDlg_Optimize_Tools

CTopicItemDlg_Optimize_Tools::CTopicItemDlg_Optimize_Tools(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_OPTIMIZE_TOOLS, mainWnd, TOPIC_OPTIMIZE, IDC_PAGE_BANNER,
                     CPageBanner{666, 624, 665, IDR_PNG_BANNER_OPTIMIZE})
{
}

BOOL CTopicItemDlg_Optimize_Tools::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    CreateBackControls();
    CPageLoadLog log(ProgramFolder() + "\\log\\LoadingOptTools.dat");
    int memory = AddPage(new CTopicItemDlg_Optimize_Tools_FreeMemory(m_pMainWnd));
    log.Line("Free Memory page Loaded ...");
    int burnIn = AddPage(new CTopicItemDlg_Optimize_Tools_CPUBurnInTest(m_pMainWnd));
    log.Line("Burn In Test page Loaded ...");
    int uninstall = AddPage(new CTopicItemDlg_Optimize_Tools_ProgramUninstall(m_pMainWnd));
    log.Line("Uninstall Program page Loaded ...");
    log.Close();
    int repair = AddPage(new CTopicItemDlg_Optimize_Tools_NetworkRepair(m_pMainWnd));
    AddItem(IDC_TOOLS_ITEM_FREEMEMORY, 1, 925, 926, IDI_ITEM_FREEMEM, memory);
    AddItem(IDC_TOOLS_ITEM_BURNIN, 2, 630, 927, IDI_ITEM_BURNIN, burnIn);
    AddItem(IDC_TOOLS_ITEM_UNINSTALL, 3, 631, 928, IDI_ITEM_UNINSTALL, uninstall);
    AddItem(IDC_TOOLS_ITEM_NETREPAIR, 4, 632, 929, IDI_ITEM_NETREPAIR, repair);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Optimize

CTopicTitleDlg_Optimize::CTopicTitleDlg_Optimize(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_TITLE_OPTIMIZE, mainWnd, TOPIC_OPTIMIZE, IDC_OPTIMIZE_BANNER,
                     CPageBanner{666, 0, 665, IDR_PNG_BANNER_OPTIMIZE}),
      m_scanner(new CRegistryScanner)
{
}

CTopicTitleDlg_Optimize::~CTopicTitleDlg_Optimize()
{
    if (m_pWarningPopup && m_pWarningPopup->m_hWnd) m_pWarningPopup->DestroyWindow();
    delete m_pWarningPopup;
}

BOOL CTopicTitleDlg_Optimize::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    CPageLoadLog log(ProgramFolder() + "\\log\\LoadingOpt.dat");
    CTopicItemDlg_Optimize_Registry* registryPage = new CTopicItemDlg_Optimize_Registry(m_pMainWnd);
    registryPage->SetScanner(m_scanner.get());
    int registry = AddPage(registryPage);
    log.Line("Registry Optimizer Loaded ...");
    int hdd = AddPage(new CTopicItemDlg_Optimize_HDD(m_pMainWnd));
    log.Line("Hard Disk Optimizer Loaded ...");
    int tweaks = AddPage(new CTopicItemDlg_Optimize_Tweaks(m_pMainWnd));
    log.Line("Performance Tweaks Loaded ...");
    int tools = AddPage(new CTopicItemDlg_Optimize_Tools(m_pMainWnd));
    log.Line("Optimize Tools Loaded ...");
    m_pWarningPopup = new CCommonDlg_WarningPopup(static_cast<CWnd*>(m_pMainWnd));
    if (m_pWarningPopup->Create(IDD_WARNING_POPUP))
        SetWindowPos(m_pWarningPopup->m_hWnd, nullptr, 100, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    log.Line("Warning Popup Loaded ...");
    log.Close();
    AddItem(IDC_OPTIMIZE_ITEM_REGISTRY, 1, 229, 902, IDI_ITEM_REGISTRY, registry);
    AddItem(IDC_OPTIMIZE_ITEM_HDD, 2, 230, 903, IDI_ITEM_HARDDISK, hdd);
    AddItem(IDC_OPTIMIZE_ITEM_TWEAKS, 3, 901, 904, IDI_ITEM_TWEAKS, tweaks);
    AddItem(IDC_OPTIMIZE_ITEM_TOOLS, 4, 624, 905, IDI_ITEM_OPTTOOLS, tools);
    return TRUE;
}

BOOL CTopicTitleDlg_Optimize::OnPageCommand(UINT id, UINT code)
{
    if (id < IDC_OPTIMIZE_STAGE_ROOT || id > IDC_OPTIMIZE_STAGE_REST) return CTopicTitleDlg::OnPageCommand(id, code);
    // One stage at a time: while the worker runs (a stage, the page's scan or fix), nothing starts.
    CVeltraMainDlg* main = m_pMainWnd;
    CRegistryScanner* scanner = m_scanner.get();
    if (!main || main->IsWorkerRunning()) return TRUE;
    scanner->ResumeRuns();
    main->StartTrayAnimation();
    const UINT stage = id;
    if (!main->StartWorker(
            [main, scanner, stage] {
                if (stage == IDC_OPTIMIZE_STAGE_ROOT) scanner->ScanRegistryRoot(nullptr);
                else if (stage == IDC_OPTIMIZE_STAGE_LM) scanner->ScanLocalMachine(nullptr);
                else scanner->ScanRegistryRest(nullptr);
                main->StopTrayAnimation();
            },
            [scanner] { scanner->RequestStop(); }))
        main->StopTrayAnimation();
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Customize

CTopicTitleDlg_Customize::CTopicTitleDlg_Customize(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_TITLE_CUSTOMIZE, mainWnd, TOPIC_CUSTOMIZE, IDC_PAGE_BANNER,
                     CPageBanner{IDS_CUSTOMIZE_TITLE, 0, IDS_CUSTOMIZE_DESC, IDR_PNG_BANNER_CUSTOMIZE})
{
}

CTopicTitleDlg_Customize::~CTopicTitleDlg_Customize()
{
    if (m_pWarningPopup && m_pWarningPopup->m_hWnd) m_pWarningPopup->DestroyWindow();
    delete m_pWarningPopup;
}

BOOL CTopicTitleDlg_Customize::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    CPageLoadLog log(ProgramFolder() + "\\log\\LoadingCsut.dat");
    int desktop = AddPage(new CTopicItemDlg_Customize_Desktop(m_pMainWnd));
    log.Line("User Interface page Loaded ...");
    int system = AddPage(new CTopicItemDlg_Customize_System(m_pMainWnd));
    log.Line("System page Loaded ...");
    int logon = AddPage(new CTopicItemDlg_Customize_LogOnOff(m_pMainWnd));
    log.Line("Log on Off page Loaded ...");
    int network = AddPage(new CTopicItemDlg_Customize_Network(m_pMainWnd));
    log.Line("Network page Loaded ...");
    int security = AddPage(new CTopicItemDlg_Customize_Security(m_pMainWnd));
    log.Line("Security page Loaded ...");
    int misc = AddPage(new CTopicItemDlg_Customize_Misc(m_pMainWnd));
    log.Line("C Misc page Loaded ...");
    m_pWarningPopup = new CCommonDlg_WarningPopup(static_cast<CWnd*>(m_pMainWnd));
    if (m_pWarningPopup->Create(IDD_WARNING_POPUP))
        SetWindowPos(m_pWarningPopup->m_hWnd, nullptr, 100, 170, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW);
    log.Line("Warning Popup Loaded ...");
    log.Close();
    AddItem(IDC_CUSTOMIZE_ITEM_DESKTOP, 1, 910, 911, IDI_ITEM_DESKTOP, desktop);
    AddItem(IDC_CUSTOMIZE_ITEM_SYSTEM, 2, 912, 913, IDI_ITEM_SYSTEM, system);
    AddItem(IDC_CUSTOMIZE_ITEM_LOGONOFF, 3, 914, 915, IDI_ITEM_LOGON, logon);
    AddItem(IDC_CUSTOMIZE_ITEM_NETWORK, 4, 658, 917, IDI_ITEM_CUSTNET, network);
    AddItem(IDC_CUSTOMIZE_ITEM_SECURITY, 5, 918, 919, IDI_ITEM_SECURITY, security);
    AddItem(IDC_CUSTOMIZE_ITEM_MISC, 6, 920, 921, IDI_ITEM_MISC, misc);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Report

CTopicTitleDlg_Report::CTopicTitleDlg_Report(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_TITLE_REPORT, mainWnd, TOPIC_REPORT, IDC_PAGE_BANNER,
                     CPageBanner{670, 0, 669, IDR_PNG_BANNER_MAINTENANCE})
{
}

BOOL CTopicTitleDlg_Report::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    AddPage(new CTopicItemDlg_Report_Benchmark(m_pMainWnd));
    int systemLog = AddPage(new CTopicItemDlg_Report_SystemLog(m_pMainWnd));
    int garbage = AddPage(new CTopicItemDlg_Optimize_Garbage(m_pMainWnd));
    // Reached from Maintenance, the junk cleaner shows without its banner.
    if (CVeltraPageDlg* cleaner = GetPage(garbage)) static_cast<CTopicItemDlg*>(cleaner)->ShowBanner(false);
    AddItem(IDC_REPORT_ITEM_BACKUP, 1, 646, 645, IDI_ITEM_BACKUP, systemLog);
    AddItem(IDC_REPORT_ITEM_CLEANER, 2, 648, 647, IDI_ITEM_CLEANER, garbage);
    AddItem(IDC_REPORT_ITEM_LOCALTOOLS, 3, 650, 649, IDI_ITEM_LOCALTOOLS, -1);
    ::ShowWindow(GetDlgItem(IDC_REPORT_ITEM_BENCHMARK), SW_HIDE);
    return TRUE;
}

void CTopicTitleDlg_Report::OnItemClicked(UINT controlId)
{
    if (controlId != IDC_REPORT_ITEM_LOCALTOOLS || !m_pMainWnd) return;
    ShowWindow(SW_HIDE);
    if (auto* status = static_cast<CTopicTitleDlg_Status*>(m_pMainWnd->GetTitlePage(TOPIC_STATUS)))
        status->ShowItemPage(CTopicTitleDlg_Status::PAGE_MISC);
}

// ---------------------------------------------------------------------------------------------
// CTopicTitleDlg_Option

CTopicTitleDlg_Option::CTopicTitleDlg_Option(CVeltraMainDlg* mainWnd)
    : CTopicTitleDlg(IDD_TITLE_OPTION, mainWnd, TOPIC_OPTION, IDC_PAGE_BANNER,
                     CPageBanner{674, 0, 673, IDR_PNG_BANNER_OPTIONS})
{
}

BOOL CTopicTitleDlg_Option::OnInitDialog()
{
    CTopicTitleDlg::OnInitDialog();
    ShowComingLater();
    return TRUE;
}
