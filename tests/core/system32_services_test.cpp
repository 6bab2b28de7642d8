/*
 * Checks CSystem32's system helpers against what Windows itself reports. It covers special-folder
 * lookup by CSIDL id, running commands through the command interpreter and waiting for them, and
 * composing the interpreter's command line. It also covers the browser version and address texts,
 * and opening an address through its registered protocol handler. Helpers from test_support make
 * scratch folders and registry keys and read files back. The last test counts this process's
 * threads with a tool-help snapshot to tell whether an opener thread was started.
 */
#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <winsock2.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>

using namespace vlttest;

TEST(System32Services, SpecialFoldersResolveOrLeaveTheTextAlone)
{
    // Each listed id must resolve to a drive-rooted path, so path[1] is the colon after the drive
    // letter, as in "C:\...".
    const unsigned int ids[] = {CSIDL_DESKTOPDIRECTORY, CSIDL_PERSONAL, CSIDL_FAVORITES, CSIDL_STARTUP,
                                CSIDL_RECENT, CSIDL_SENDTO, CSIDL_STARTMENU, CSIDL_FONTS, CSIDL_TEMPLATES,
                                CSIDL_APPDATA, CSIDL_INTERNET_CACHE, CSIDL_COOKIES, CSIDL_HISTORY,
                                CSIDL_WINDOWS, CSIDL_SYSTEM, CSIDL_PROGRAM_FILES};
    for (unsigned int id : ids) {
        CString path;
        // The id goes into each failure message so the folder that failed can be named.
        EXPECT_EQ(1, CSystem32::GetSpecialFolderPath(path, id)) << id;
        EXPECT_EQ(':', path[1]) << id << " " << path.GetString();
    }
    // 0xFFFF is no folder id: the lookup must return 0 and leave the string exactly as it was.
    CString untouched = "keep";
    EXPECT_EQ(0, CSystem32::GetSpecialFolderPath(untouched, 0xFFFF));
    EXPECT_STREQ("keep", untouched);
}

TEST(System32Services, ExecuteCommandWaitsForTheChild)
{
    CString dir = FreshFolder("exec");
    CString marker = dir + "\\done.txt";
    // The shell redirection writes "fertig" plus the CRLF that echo adds; the marker path is
    // quoted so a folder with spaces stays one argument.
    EXPECT_EQ(1, CSystem32::ExecuteDosCommand("echo fertig> \"" + marker + "\""));
    // ExecuteDosCommand returns only after the child ended, so the file is complete now.
    EXPECT_EQ("fertig\r\n", ReadFileBytes(marker));
    // A program that does not exist cannot be started, so ExecuteCommand reports 0 rather than
    // failing in another way.
    EXPECT_EQ(0, CSystem32::ExecuteCommand("C:\\no\\such\\program.exe"));
}

TEST(System32Services, DosCommandQuotesTheWholeCommand)
{
    // The whole command sits in one pair of quotes after /C, so its own arguments "C:" and "/F"
    // reach cmd.exe inside a single command string.
    EXPECT_STREQ("C:\\windows\\system32\\cmd.exe /C \"chkdsk C: /F\"",
                 CSystem32::ComposeDosCommand("C:\\windows\\system32", "chkdsk C: /F"));
    // A 500-character command composes to an empty line rather than a cut one, and
    // ExecuteDosCommand then refuses it with 0 instead of running anything.
    CString longCommand(std::string(500, 'x'));
    EXPECT_STREQ("", CSystem32::ComposeDosCommand("C:\\windows\\system32", longCommand));
    EXPECT_EQ(0, CSystem32::ExecuteDosCommand(longCommand));
}

TEST(System32Services, BrowserVersionText)
{
    CString ie = "unset";
    // The lookup may fail on a system without the browser, so either result passes, but the exact
    // text of each is pinned.
    int r = CSystem32::GetStatusInfo_IE(ie);
    if (r) EXPECT_EQ(0, ie.Find("Internet Explorer ")) << ie.GetString();
    else EXPECT_STREQ("Cannot extract version number of Internet Explorer", ie);
}

TEST(System32Services, AddressTextIsTheFirstAddressOfTheComputersOwnName)
{
    // What the system resolves the computer's name to, asked here directly and written out by hand.
    std::string expected = "unset";
    WSADATA data;
    // Winsock must be started before gethostname and gethostbyname; WSACleanup balances it before
    // CSystem32 is asked.
    ASSERT_EQ(0, WSAStartup(MAKEWORD(2, 0), &data));
    char host[256] = {};
    // Passing 255 into the zeroed 256-byte buffer keeps a terminating NUL even if the name fills
    // it.
    if (gethostname(host, 255) == 0) {
        hostent* he = gethostbyname(host);
        if (he && he->h_addr_list && he->h_addr_list[0]) {
            const unsigned char* b = reinterpret_cast<const unsigned char*>(he->h_addr_list[0]);
            char text[32];
            std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
            expected = text;
        }
    }
    WSACleanup();

    CString ip = "unset";
    EXPECT_EQ(1, CSystem32::GetStatusInfo_IP(ip));
    EXPECT_EQ(expected, std::string(ip.GetString()));
}

namespace {
int ThreadsOfThisProcess()
{
    // A thread snapshot lists the threads of every process (the process id argument is ignored for
    // TH32CS_SNAPTHREAD), so entries are filtered by owner; -1 means the snapshot failed. dwSize
    // must be set before Thread32First.
    HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snap == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 e{};
    e.dwSize = sizeof e;
    int n = 0;
    for (BOOL ok = Thread32First(snap, &e); ok; ok = Thread32Next(snap, &e))
        n += e.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(snap);
    return n;
}
}  // namespace

TEST(System32Services, LoadWebPageOpensTheAddressWithItsHandlerAndRefusesOverlongOnes)
{
    // A protocol of this test whose handler adds the command line it was started with to a file.
    ScratchKey protocol(HKEY_CLASSES_ROOT, "vltprobe");
    // The "URL Protocol" value and the shell\open\command default make the shell treat vltprobe
    // addresses as a protocol, starting the probe with the address as %1.
    WriteString(HKEY_CLASSES_ROOT, "vltprobe", nullptr, "URL:Veltra probe");
    WriteString(HKEY_CLASSES_ROOT, "vltprobe", "URL Protocol", "");
    WriteString(HKEY_CLASSES_ROOT, "vltprobe\\shell\\open\\command", nullptr,
                "\"" + ProgramDir() + "\\vltinvokeprobe.exe\" \"%1\"");
    CString marker = ProgramDir() + "\\vltinvoked.txt";
    // Deleted first so lines from an earlier run cannot satisfy the search below.
    DeleteFileA(marker);

    const std::string longest = "vltprobe://" + std::string(259 - 11, 'a');   // 259 characters: taken
    const std::string overlong = "vltprobe://" + std::string(260 - 11, 'b');  // 260: refused
    // A refused address starts no opener thread (one that was started lives while its handler starts).
    int threads = ThreadsOfThisProcess();
    CSystem32::LoadWebPage(overlong.c_str(), SW_SHOWNORMAL);
    CSystem32::LoadWebPage(nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(threads, ThreadsOfThisProcess());
    CSystem32::LoadWebPage("vltprobe://page/7", SW_SHOWNORMAL);
    CSystem32::LoadWebPage(longest.c_str(), SW_SHOWNORMAL);

    // The handlers run as separate processes: wait for both lines.
    std::string started;
    // Polls every 50 ms for up to 30 s; the unsigned DWORD subtraction stays correct across a wrap
    // of the tick count. It stops as soon as both addresses are present.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000;) {
        started = ReadFileBytes(marker);
        if (started.find("vltprobe://page/7") != std::string::npos && started.find(longest) != std::string::npos)
            break;
        Sleep(50);
    }
    EXPECT_NE(std::string::npos, started.find("vltprobe://page/7")) << started;
    EXPECT_NE(std::string::npos, started.find(longest)) << started;
    EXPECT_EQ(std::string::npos, started.find("bbbbbbbbbb")) << "the overlong address was opened";
    DeleteFileA(marker);
}
