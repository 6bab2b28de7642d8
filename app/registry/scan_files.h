// The scan's files in the RegLog folder: one RegLog file per COM list (a line per broken
// registration) and "Scan Result.txt" (a section per category). A file that cannot be created,
// even after the folder was made and a read-only attribute cleared, is named as a problem of the
// scan; its count text is set all the same.
#pragma once

#include "com_scan.h"
#include "fw/cstring.h"
#include "scan_findings.h"

#include <vector>

// Writes the four RegLog files of a COM stage (the root's, or the local machine's with lm);
// counts receive the count texts of its four lists. A file that cannot be written adds its problem.
void WriteComRegLogs(bool lm, const CComScanLists& lists, CString (&counts)[4], std::vector<CString>& problems);
// Writes "Scan Result.txt"; counts receive the eight categories' count texts.
void WriteScanResultFile(const CScanFindingArray (&findings)[SCANCAT_COUNT], CString (&counts)[SCANCAT_COUNT],
                         std::vector<CString>& problems);
