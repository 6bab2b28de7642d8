// The network repair page in the real program under Xvfb: Optimization → tools → network repair,
// the button pressed, the outcome shown. Under Wine the lease renewal and the ARP flush are not
// supported, so the page must not claim a full repair. The window is captured as
// C:\Veltra\artifacts\network-repair.bmp for the README's screenshot.
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace vlttest;

TEST(NetworkRepairPageInProgram, RepairShowsEachStepAndDoesNotClaimAFullRepairUnderWine)
{
    ScratchKey options(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
    ChildProgram program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000));

    // Optimization → tools → network repair.
    SendMessageA(main, WM_COMMAND, 0x9006, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 2));
    ASSERT_NE(nullptr, title);
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_OPTIMIZE_ITEM_TOOLS, STN_CLICKED), 0);
    HWND tools = VisibleItemPage(main);
    ASSERT_NE(nullptr, tools);
    SendMessageA(tools, WM_COMMAND, MAKEWPARAM(IDC_TOOLS_ITEM_NETREPAIR, STN_CLICKED), 0);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    ASSERT_NE(tools, page);

    HWND button = GetDlgItem(page, IDC_BTN_NETREPAIR);
    ASSERT_NE(nullptr, button);
    EXPECT_TRUE(IsWindowVisible(button));
    RECT br{}, pr{};
    GetWindowRect(button, &br);
    GetWindowRect(page, &pr);
    EXPECT_EQ(410, br.left - pr.left);
    EXPECT_EQ(285, br.top - pr.top);
    HWND log = GetDlgItem(page, IDC_NETREPAIR_LOG);
    EXPECT_EQ("", Text(log));
    EXPECT_TRUE(Contains(Text(GetDlgItem(page, IDC_NETREPAIR_HINT)), "Winsock no se restablece autom\xE1ticamente"));

    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BTN_NETREPAIR, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    const std::string partial = "Reparaci\xF3n incompleta: ";
    ASSERT_TRUE(PumpUntil([&] { return Contains(Text(log), partial); })) << Text(log);
    const std::string text = Text(log);
    EXPECT_TRUE(Contains(text, "Vaciar la cach\xE9 DNS: correcto\r\n")) << text;
    EXPECT_FALSE(Contains(text, "Reparaci\xF3n completada")) << text;
    EXPECT_FALSE(Contains(text, ": correcto\r\nVaciar la cach\xE9 DNS")) << "no lease or ARP step succeeds under Wine";
    // Every adapter line of a lease or an ARP step says not supported (or skipped as static).
    EXPECT_TRUE(Contains(text, "no admitido por el sistema") ||
                Contains(text, "no se ha encontrado ning\xFAn adaptador de red"))
        << text;
    EXPECT_TRUE(PumpUntil([&] { return IsWindowEnabled(button) != 0; })) << "enabled again after the run";

    // The picture for the README, once the whole window has painted (the skin shows many colours).
    EXPECT_TRUE(SavePicture(main, "network-repair.bmp"));
}
