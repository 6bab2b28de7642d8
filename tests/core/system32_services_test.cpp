#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <shlobj.h>

using namespace vlttest;

TEST(System32Services, SpecialFoldersResolveOrLeaveTheTextAlone)
{
    const unsigned int ids[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_FAVORITES, CSIDL_STARTUP,
                                CSIDL_RECENT, CSIDL_SENDTO, CSIDL_STARTMENU, CSIDL_FONTS, CSIDL_TEMPLATES,
                                CSIDL_APPDATA, CSIDL_INTERNET_CACHE, CSIDL_COOKIES, CSIDL_HISTORY,
                                CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES};
    for (unsigned int id : ids) {
        CString path;
        EXPECT_EQ(1, CSystem32::GetSpecialFolderPath(path, id)) << id;
        EXPECT_EQ(':', path[1]) << id << " " << path.GetString();
    }
    CString untouched = "keep";
    EXPECT_EQ(0, CSystem32::GetSpecialFolderPath(untouched, 0xFFFF));
    EXPECT_STREQ("keep", untouched);
}

TEST(System32Services, ExecuteCommandWaitsForTheChild)
{
    CString dir = FreshFolder("exec");
    CString marker = dir + "\\done.txt";
    EXPECT_EQ(1, CSystem32::ExecuteDosCommand("echo fertig> \"" + marker + "\""));
    // ExecuteDosCommand returns only after the child ended, so the file is complete now.
    EXPECT_EQ("fertig\r\n", ReadFileBytes(marker));
    EXPECT_EQ(0, CSystem32::ExecuteCommand("C:\\no\\such\\program.exe"));
}

TEST(System32Services, DosCommandQuotesTheWholeCommand)
{
    EXPECT_STREQ("C:\\windows\\system32\\cmd.exe /C \"chkdsk C: /F\"",
                 CSystem32::ComposeDosCommand("C:\\windows\\system32", "chkdsk C: /F"));
    CString longCommand(std::string(500, 'x'));
    EXPECT_STREQ("", CSystem32::ComposeDosCommand("C:\\windows\\system32", longCommand));
    EXPECT_EQ(0, CSystem32::ExecuteDosCommand(longCommand));
}

TEST(System32Services, BrowserAndAddressTexts)
{
    CString ie = "unset";
    int r = CSystem32::GetStatusInfo_IE(ie);
    if (r) EXPECT_EQ(0, ie.Find("Internet Explorer ")) << ie.GetString();
    else EXPECT_STREQ("Cannot extract version number of Internet Explorer", ie);

    CString ip = "unset";
    EXPECT_EQ(1, CSystem32::GetStatusInfo_IP(ip));
    if (ip != "unset") {
        int dots = 0;
        for (int i = 0; i < ip.GetLength(); ++i) dots += ip[i] == '.';
        EXPECT_EQ(3, dots) << ip.GetString();
    }
}

TEST(System32Services, LoadWebPageReturnsAtOnceAndRefusesOverlongUrls)
{
    DWORD start = GetTickCount();
    CSystem32::LoadWebPage("about:blank", SW_HIDE);
    CSystem32::LoadWebPage(CString(std::string(300, 'u')), SW_SHOW);
    CSystem32::LoadWebPage(nullptr, SW_SHOW);
    EXPECT_LT(GetTickCount() - start, 2000u);
    Sleep(200);  // let the opener thread finish before the process ends
}
