/*
 * Turns the scanner's sixteen count texts and its findings into what the registry page shows:
 * stage captions, the COM and category summary blocks, the fix button's rule, and a finding's
 * place and reason.
 */
#include "registry_summary.h"

#include "resource.h"
#include "scan_rules.h"

namespace {
const char* const kScanStages[4] = {
    "Preparando para explorar el registro del sistema",
    "Explorando la raíz del registro",
    "Explorando la máquina local",
    "Explorando los accesos directos, DLL, fuentes y extensiones de archivos...",
};

}  // namespace

// Any number outside 0 to 3 gives "", so a stray stage message shows an empty caption instead of
// reading past the table.
const char* RegistryScanStageText(int stage) { return stage >= 0 && stage < 4 ? kScanStages[stage] : ""; }

CString RegistrySummaryLine(const CString& label, const CString& count) { return label + count; }

CString RegistrySummaryCom(const CString (&labels)[16], const CString (&counts)[16])
{
    CString text = "Registry Optimizer:\n\n";
    // Indexes 0 to 7 are the COM counts, and every line ends in "\n", so this block ends with a
    // line break.
    for (int i = 0; i < 8; ++i) text += RegistrySummaryLine(labels[i], counts[i]) + "\n";
    return text;
}

CString RegistrySummaryCategories(const CString (&labels)[16], const CString (&counts)[16])
{
    CString text;
    // Indexes 8 to 15 are the categories; the break goes before each line but the first, so this
    // block has no trailing break.
    for (int i = 8; i < 16; ++i) {
        if (i > 8) text += "\n";
        text += RegistrySummaryLine(labels[i], counts[i]);
    }
    return text;
}

bool RegistryCanFix(const CString (&counts)[16])
{
    for (int i = 8; i < 16; ++i)
        if (!counts[i].IsEmpty() && counts[i] != "(0)") return true;
    return false;
}

CString RegistryFindingPlace(const CScanFinding& finding)
{
    // A file deletion, or a finding with no root but a file, shows only the file's path.
    if (finding.fix == ScanFix::kDeleteFile || (!finding.root && !finding.file.IsEmpty())) return finding.file;
    CString place = CString(scanrules::RootName(finding.root)) + "\\" + finding.key;
    // For example, HKEY_LOCAL_MACHINE, key "Software\X" and an empty value give
    // "HKEY_LOCAL_MACHINE\Software\X\@".
    if (finding.fix == ScanFix::kDeleteValue) place += "\\" + (finding.value.IsEmpty() ? CString("@") : finding.value);
    return place;
}

UINT RegistryReasonTextId(ScanReason reason)
{
    // The reason texts must follow ScanReason's order in the string table, starting at
    // IDS_REGPAGE_REASON0; kNoOpenWithList, the fifth reason, gives base + 4.
    return IDS_REGPAGE_REASON0 + static_cast<UINT>(reason);
}
