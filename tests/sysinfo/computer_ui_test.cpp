// The computer page in the real program under Xvfb: System information → Computer, opened with an
// empty box, "Actualizar" pressed, the report shown with every section that Wine can give and the
// partitions marked unavailable. The window is captured as C:\Veltra\artifacts\computer.bmp for the
// README's screenshot.
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace vlttest;

TEST(ComputerPageInProgram, RefreshShowsTheReportWithPartitionsMarkedUnavailable)
{
    ScratchKey options(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti");
    ChildProgram program;
    ASSERT_TRUE(program.Start());
    HWND main = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000));

    // System information → Computer.
    SendMessageA(main, WM_COMMAND, 0x9005, 0);
    HWND title = reinterpret_cast<HWND>(SendMessageA(main, kQuery, 4, 1));
    ASSERT_NE(nullptr, title);
    SendMessageA(title, WM_COMMAND, MAKEWPARAM(IDC_STATUS_ITEM_COMPUTER, STN_CLICKED), 0);
    HWND page = VisibleItemPage(main);
    ASSERT_NE(nullptr, page);
    HWND box = GetDlgItem(page, IDC_COMPUTER_REPORT);
    HWND button = GetDlgItem(page, IDC_COMPUTER_REFRESH);
    ASSERT_NE(nullptr, box);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ("", Text(box)) << "the report is made only on request";
    EXPECT_EQ("Actualizar", Text(button));
    RECT br{}, pr{};
    GetWindowRect(box, &br);
    GetWindowRect(page, &pr);
    EXPECT_EQ(80, br.left - pr.left);
    EXPECT_EQ(85, br.top - pr.top);

    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_COMPUTER_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    ASSERT_TRUE(PumpUntil([&] { return Contains(Text(box), "Actualizar frecuencia:"); })) << Text(box);
    const std::string text = Text(box);
    for (const char* part : {"Nombre proveedor CPU:\t", "Memoria en uso:\t", "N\xFAmero de unidades de disco duro:\t1\r\n",
                             "----- Volumen de unidad (C:\\) -----\r\n",
                             "Particiones:\tno disponible (no se puede leer la tabla de particiones de la unidad "
                             "f\xEDsica 0 (error 50))\r\n",
                             "Resoluci\xF3n de pantalla:\t\t1024 x 768\r\n"}) {
        EXPECT_TRUE(Contains(text, part)) << part << "\n" << text;
    }

    EXPECT_TRUE(SavePicture(main, "computer.bmp", 3000));
}
