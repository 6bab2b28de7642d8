// The disk page in the running program, driven from outside as a user would: Optimization, the
// hard-disk item, "Comprobar disco", the drive picker's OK, and the summary of a (stand-in) chkdsk.
// The window is captured as C:\Veltra\artifacts\disk.bmp for the README's screenshot.
#include "disk_fixture.h"
#include "disk_page.h"
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <string>

using namespace vlttest;

TEST(DiskPageInProgram, CheckFromTheOptimizationTopicEndsWithTheSummary)
{
    ScratchKey options(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
    disktest::FakeDiskTools tools;
    tools.Replay("chkdsk_c_xp.txt");
    ChildProgram program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000));

    SendMessageA(main, WM_COMMAND, 0x9006, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 2));
    ASSERT_NE(nullptr, title);
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_HDD, STN_CLICKED), 0);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND check = GetDlgItem(page, IDC_DISK_CHECK);
    ASSERT_NE(nullptr, check);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DISK_CANCEL)));

    // The picker is modal: the command is posted, then the picker is answered.
    PostMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_DISK_CHECK, BN_CLICKED), reinterpret_cast<LPARAM>(check));
    HWND picker = nullptr;
    // The picker's window exists (and has its caption) before its initialisation fills the list;
    // it shows once that is done.
    ASSERT_TRUE(PumpUntil([&] {
        return (picker = FindWindowA("#32770", "Seleccione unidad")) != nullptr && IsWindowVisible(picker);
    }));
    HWND list = GetDlgItem(picker, IDC_SELECT_HDD_LIST);
    EXPECT_GE(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(0, SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED)) << "the system drive";
    PostMessageA(picker, WM_COMMAND, IDOK, 0);

    HWND status = GetDlgItem(page, IDC_DISK_STATUS);
    const std::string tail = "   1436687 allocation units available on disk.";
    EXPECT_TRUE(PumpUntil([&] {
        std::string s = Text(status);
        return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0 &&
               disktest::CountProcesses("chkdsk.exe") == 0;
    })) << Text(status);
    const std::string head = "Ha finalizado la comprobación de disco para la unidad'C'\n\n10474348 KB total disk space.\r\n";
    EXPECT_EQ(head, Text(status).substr(0, head.size()));
    EXPECT_TRUE(IsWindowVisible(status));
    EXPECT_TRUE(IsWindowEnabled(check));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_DISK_CANCEL)));

    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    DWORD_PTR r = 0;
    SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r);
    size_t colours = 0;
    const CString shot = ArtifactsFolder() + "\\disk.bmp";
    WriteFileBytes(shot, CaptureWindow(main, &colours));
    EXPECT_TRUE(FileExists(shot));
}
