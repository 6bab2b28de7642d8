// The registry fix: deletes what the category stage found, after writing the way back.
#pragma once

#include "fw/cstring.h"
#include "registry_results.h"
#include "scan_findings.h"

class CStopToken;

// Deletes the category findings that name something to delete, each only where it was found
// (shortcuts only below the desktop and Start menu folders given). The way back comes first: what
// is about to go is written into the BackUp folder (a REGEDIT4 file, and copies of the shortcut
// files), and nothing is deleted unless all of it was written; an entry that cannot be backed up
// exactly is kept and named. Each deletion's success is the delete call's own result; a refusal is
// reported with the system's error, and an entry that is already gone is neither. A stop is looked
// at before the backup and between deletions (everything deleted is covered by the backup).
CRegFixReport FixCategoryFindings(const CScanFindingArray (&findings)[SCANCAT_COUNT], const CString& desktop,
                                  const CString& startMenu, const CStopToken* stop);
