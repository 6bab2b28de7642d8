#include "registry_scanner.h"

#include "category_scan.h"
#include "fw/clock.h"
#include "fw/messages.h"
#include "fw/worker.h"
#include "registry_fix.h"
#include "scan_files.h"
#include "work_folders.h"

#include <shlobj.h>

CRegistryScanner::CRegistryScanner() = default;

CRegistryScanner::~CRegistryScanner() = default;

void CRegistryScanner::SetScanSystem(IScanSystem* system) { m_system = system; }

IScanSystem& CRegistryScanner::System()
{
    if (m_system) return *m_system;
    if (!m_ownSystem) m_ownSystem.reset(new CScanSystem);
    return *m_ownSystem;
}

bool CRegistryScanner::IsStopping() const { return m_stop && m_stop->IsStopping(); }

const CScanFindingArray& CRegistryScanner::GetFindings(int category) const
{
    static const CScanFindingArray kNone;
    return category >= 0 && category < SCANCAT_COUNT ? m_findings[category] : kNone;
}

int CRegistryScanner::GetFindingCount(int category) const { return GetFindings(category).GetSize(); }

const CComScanLists& CRegistryScanner::GetComLists(int stage) const { return m_com[stage == REGSTAGE_LM ? 1 : 0]; }

int CRegistryScanner::IsScanned(int stage) const
{
    return stage >= 0 && stage < REGSTAGE_COUNT ? m_scanned[stage] : 0;
}

const CString& CRegistryScanner::GetCountText(int which) const
{
    static const CString kNone;
    return which >= 0 && which < REGCOUNT_TOTAL ? m_countText[which] : kNone;
}

CRegScanResult CRegistryScanner::Result() const
{
    CRegScanResult r;
    for (int s = 0; s < REGSTAGE_COUNT; ++s) {
        r.scanned[s] = m_scanned[s] != 0;
        r.problems.insert(r.problems.end(), m_problems[s].begin(), m_problems[s].end());
    }
    r.stopped = IsStopping();
    for (int i = 0; i < REGCOUNT_TOTAL; ++i) r.countText[i] = m_countText[i];
    r.comFindings = m_com[0].InvalidCount() + m_com[1].InvalidCount();
    for (int c = 0; c < SCANCAT_COUNT; ++c) r.findings[c].Copy(m_findings[c]);
    return r;
}

void CRegistryScanner::Log(const char* line)
{
    if (m_log.IsOpen()) m_log.WriteString(line);
}

void CRegistryScanner::Post(HWND window, UINT message, int stage)
{
    if (window) PostMessageA(window, message, static_cast<WPARAM>(stage), 0);
}

void CRegistryScanner::Wait(DWORD fixedMs, int randomFactor)
{
    if (IsStopping()) return;
    DWORD ms = fixedMs;
    if (randomFactor) ms += static_cast<DWORD>(randomFactor * System().Random());
    VltWaitUnlessStopped(ms, m_stop ? m_stop->Event() : nullptr);
}

void CRegistryScanner::ClearResults()
{
    m_com[0].RemoveAll();
    m_com[1].RemoveAll();
    for (CScanFindingArray& list : m_findings) list.RemoveAll();
}

// ---------------------------------------------------------------------------------------------
// The stages

void CRegistryScanner::ScanComStage(bool lm)
{
    const int stage = lm ? REGSTAGE_LM : REGSTAGE_ROOT;
    CComScanLists lists;
    // A stage that a stop cut short leaves the earlier lists and files as they were.
    if (!ScanComRegistrations(lm, lists, m_stop)) return;
    CComScanLists& l = m_com[lm ? 1 : 0];
    l = std::move(lists);
    m_problems[stage].clear();
    CString counts[4];
    WriteComRegLogs(lm, l, counts, m_problems[stage]);
    for (int i = 0; i < 4; ++i) m_countText[(lm ? REGCOUNT_LM_CLSID : REGCOUNT_ROOT_CLSID) + i] = counts[i];
    m_scanned[stage] = 1;
}

void CRegistryScanner::ScanRegistryRoot(HWND progress)
{
    Post(progress, WM_VLT_REGSCAN_STAGE, 1);
    if (m_scanned[REGSTAGE_ROOT]) {
        // The repeated scan reuses the first results.
        Wait(5000, 2);
        return;
    }
    ScanComStage(false);
}

void CRegistryScanner::ScanLocalMachine(HWND progress)
{
    Post(progress, WM_VLT_REGSCAN_STAGE, 2);
    if (m_scanned[REGSTAGE_LM]) {
        Wait(4000, 3);
        return;
    }
    ScanComStage(true);
}

void CRegistryScanner::ScanRegistryRest(HWND progress)
{
    Post(progress, WM_VLT_REGSCAN_STAGE, 3);
    std::vector<CString> problems;
    if (System().OsFamily() != OS_VISTA) {
        const CString structure = CCategoryScan::CheckRegistryStructure();
        if (!structure.IsEmpty()) problems.push_back(structure);
    }
    CScanFindingArray findings[SCANCAT_COUNT];
    CCategoryScan scan(System(), m_stop);
    if (!scan.Run(findings)) return;
    for (int c = 0; c < SCANCAT_COUNT; ++c) m_findings[c].Copy(findings[c]);
    CString counts[SCANCAT_COUNT];
    WriteScanResultFile(m_findings, counts, problems);
    for (int c = 0; c < SCANCAT_COUNT; ++c) m_countText[REGCOUNT_FONTS + c] = counts[c];
    m_problems[REGSTAGE_REST] = problems;
    m_scanned[REGSTAGE_REST] = 1;
}

// ---------------------------------------------------------------------------------------------
// Whole runs and the fix

CRegScanResult CRegistryScanner::ScanRegistry(HWND progress)
{
    EnsureFolder(LogFolder());
    m_log.Open(ProgramFolder() + "\\log\\AutoTuning.dat", CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    if (progress) {
        Post(progress, WM_VLT_REGSCAN_STAGE, 0);
        Wait(2000, 0);
    }
    if (!IsStopping()) ScanRegistryRoot(progress);
    Log("Scanning Registry Root is done ...\n");
    if (System().OsFamily() != OS_VISTA && !IsStopping()) {
        ScanLocalMachine(progress);
        Log("Scanning Local Machine is done ...\n");
        Log("Start scanning Registry Rest ...\n");
        if (!IsStopping()) ScanRegistryRest(progress);
        Log("Scanning Registry Rest Done ...\n");
    }
    if (progress) {
        Post(progress, WM_VLT_REGSCAN_STAGE, 4);
        Wait(2000, 0);
    }
    return Result();
}

CRegFixReport CRegistryScanner::FixRegistry(HWND progress)
{
    if (progress) {
        Post(progress, WM_VLT_REGFIX_STAGE, 0);
        Wait(2000, 0);
    }
    Log("Start Fixing Registry Root ...\n");
    FixRegistryRoot(progress);
    // Every family: a scan that ran the category stage (the page's scan runs it everywhere) is
    // fixed everywhere, instead of looking fixed while nothing was deleted.
    Log("Start Fixing Local Machine ...\n");
    FixLocalMachine(progress);
    Log("Start Fixing Rest ...\n");
    CRegFixReport report = FixRegistryRest(progress);
    Log("Fixing Rest Done ...\n");
    m_log.Close();
    if (progress) {
        Post(progress, WM_VLT_REGFIX_STAGE, 4);
        Wait(2000, 0);
    }
    return report;
}

CRegFixReport CRegistryScanner::ScanAndFixRegistry(HWND progress)
{
    ScanRegistry(progress);
    CRegFixReport report = FixRegistry(progress);
    ClearResults();
    return report;
}

void CRegistryScanner::FixRegistryRoot(HWND progress)
{
    Post(progress, WM_VLT_REGFIX_STAGE, 1);
    if (!m_scanned[REGSTAGE_ROOT]) ScanRegistryRoot(nullptr);
    Wait(3000, 2);
}

void CRegistryScanner::FixLocalMachine(HWND progress)
{
    Post(progress, WM_VLT_REGFIX_STAGE, 2);
    if (!m_scanned[REGSTAGE_LM]) ScanLocalMachine(nullptr);
    Wait(2000, 2);
}

CRegFixReport CRegistryScanner::FixRegistryRest(HWND progress)
{
    Post(progress, WM_VLT_REGFIX_STAGE, 3);
    if (!m_scanned[REGSTAGE_REST]) ScanRegistryRest(nullptr);
    CRegFixReport report;
    if (IsStopping() || !m_scanned[REGSTAGE_REST]) {
        // A stop came before the backup, or the categories were never scanned to their end: nothing
        // is deleted.
        report.outcome = CRegFixReport::kStopped;
        return report;
    }
    report = FixCategoryFindings(m_findings, System().ShellFolder(CSIDL_DESKTOP), System().ShellFolder(CSIDL_STARTMENU),
                                 m_stop);
    Wait(2000, 0);
    return report;
}
