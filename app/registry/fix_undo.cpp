#include "fix_undo.h"

#include "fw/app.h"
#include "resource.h"

int UndoRegistryFixForPage(const CString& backupRegPath, CString& text)
{
    (void)backupRegPath;
    text = LoadStringText(IDS_REGPAGE_UNDO_INCOMPLETE);
    return 0;
}

CString NewestRegistryFixBackup() { return CString(); }
