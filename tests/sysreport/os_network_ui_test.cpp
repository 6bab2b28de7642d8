// The operating-system and network pages in the real program under Xvfb: System information →
// Sistema operativo (the report, "Actualizar") and System information → Red (three traffic graphs).
// The window is captured as C:\Veltra\artifacts\os.bmp and network.bmp for the README.
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace vlttest;

// System information → Sistema operativo: the report of this system, built on show and again on
// "Actualizar"; Wine has no display name for the user, and the line says so. Then System
// information → Red: the three traffic graphs with their labels. Captured as os.bmp and network.bmp.
TEST(OSAndNetworkPagesInProgram, ReportAndTrafficGraphs)
{
    ScratchKey options(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
    ChildProgram program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000));

    HWND page = OpenItem(main, IDC_BTN_TOPIC_STATUS, 1, IDC_STATUS_ITEM_OS);
    ASSERT_NE(nullptr, page);
    HWND edit = GetDlgItem(page, IDC_OSREPORT_TEXT);
    ASSERT_NE(nullptr, edit);
    std::string text = Text(edit);
    EXPECT_EQ(0u, text.find("Nombre SO:\t\tMicrosoft Windows")) << text;
    EXPECT_TRUE(Contains(text, "\r\nNombre pantalla usuario:\tno disponible (error 1332)\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\nDir. CommTemplates:\t")) << text;
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, IDC_OSREPORT_STATUS)));

    HWND refresh = GetDlgItem(page, IDC_BTN_OSREPORT_REFRESH);
    ASSERT_NE(nullptr, refresh);
    EXPECT_TRUE(IsWindowVisible(refresh));
    RECT br{}, pr{};
    GetWindowRect(refresh, &br);
    GetWindowRect(page, &pr);
    EXPECT_EQ(460, br.left - pr.left);
    EXPECT_EQ(310, br.top - pr.top);
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    ASSERT_EQ("", Text(edit));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_BTN_OSREPORT_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(refresh));
    EXPECT_EQ(text, Text(edit)) << "Actualizar builds the same report again";
    EXPECT_TRUE(SavePicture(main, "os.bmp"));

    page = OpenItem(main, IDC_BTN_TOPIC_STATUS, 1, IDC_STATUS_ITEM_NETWORK);
    ASSERT_NE(nullptr, page);
    const UINT graphs[] = {IDC_TRAFFIC_TOTAL, IDC_TRAFFIC_IN, IDC_TRAFFIC_OUT};
    const UINT labels[] = {IDC_TRAFFIC_TOTAL_LABEL, IDC_TRAFFIC_IN_LABEL, IDC_TRAFFIC_OUT_LABEL};
    const char* texts[] = {"Tr\xE1" "fico total :", "Tr\xE1" "fico entrante :", "Tr\xE1" "fico saliente :"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, static_cast<int>(graphs[i])))) << i;
        EXPECT_EQ(texts[i], Text(GetDlgItem(page, static_cast<int>(labels[i])))) << i;
    }
    // A sampling tick or two, so the graphs show what they read (under Wine: that there is no data).
    DWORD start = GetTickCount();
    PumpUntil([&] { return GetTickCount() - start > 2500; }, 4000);
    EXPECT_TRUE(SavePicture(main, "network.bmp"));
}
