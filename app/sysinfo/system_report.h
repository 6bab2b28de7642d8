// The operating-system report: identity of the system, its user, browser, IP address and 31 special
// folders. Gathering (which asks the system) fills a plain record; the writer turns a record into
// the report text and touches nothing, so recorded records give the same text on every machine.
#pragma once

#include "fw/cstring.h"

// How many special folders the report lists, and their CSIDLs in the order of the report.
enum { OS_REPORT_FOLDERS = 31 };
extern const unsigned int kOSReportFolderCsidl[OS_REPORT_FOLDERS];

// One text the system was asked for: its value, or the error code that the call reported.
struct COSReportValue {
    CString strText;
    BOOL bRead = FALSE;
    DWORD dwError = 0;
};

struct COSReportRecord {
    CString strOSName;        // CSystem32::GetStatusInfo_OS name and detail
    CString strOSVersion;
    COSReportValue computerName;
    COSReportValue userSam;      // GetUserNameExA NameSamCompatible
    COSReportValue userDisplay;  // GetUserNameExA NameDisplay
    CString strBrowser;       // CSystem32::GetStatusInfo_IE
    CString strIP;            // CSystem32::GetStatusInfo_IP
    CString strFolders[OS_REPORT_FOLDERS];  // in the order of kOSReportFolderCsidl
};

// What gathering asks of the system; tests put recorded answers in its place.
struct COSReportSource {
    int (*browser)(CString& text);
    int (*ip)(CString& text);
    int (*os)(CString& name, CString& detail);
    // Each returns FALSE and sets *error when the system could not answer.
    BOOL (*computerName)(CString& text, DWORD* error);
    BOOL (*userName)(int format, CString& text, DWORD* error);   // EXTENDED_NAME_FORMAT values
    int (*folder)(CString& path, unsigned int csidl);
};

// The source that asks the running system.
const COSReportSource& SystemOSReportSource();

// Gathers the record. FALSE with the reason when the browser, IP or OS step fails; the record is
// then incomplete and no report should be made of it. Computer and user name failures are kept in
// the record and still give TRUE.
BOOL GatherOSReport(COSReportRecord& rec, CString& reason, const COSReportSource& src = SystemOSReportSource());

// The report text of a record (CR LF line ends, as the edit control and the console show it).
CString WriteOSReport(const COSReportRecord& rec);

// The console and pages' one call: gathers from the system and writes. FALSE with the reason when
// the report could not be made.
bool SystemReportText(CString& text, CString& reason);
