// The process page, the hardware page and the local tools launcher in the real program under
// Xvfb: System information → processes and hardware (each refreshed with "Actualizar"), and
// Maintenance → local tools with a tool that Wine does not have. The windows are captured as
// C:\Veltra\artifacts\processes.bmp, devices.bmp and local-tools.bmp for the README's screenshots.
#include "resource.h"
#include "test_support.h"
#include "ui_driver.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace vlttest;

namespace {

// Every test starts a fresh child program and waits up to 30000 ms for its main window of class
// "VLT6_APP" to show. The lambda also stores that window in main.
class SystemReportPages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(program.Start());
        ASSERT_TRUE(PumpUntil([&] { return (main = FindWindowA("VLT6_APP", nullptr)) && IsWindowVisible(main); }, 30000));
    }
    // Declared before program, so it is constructed before the child starts and destroyed after
    // the program object.
    ScratchKey options{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
    ChildProgram program;
    HWND main = nullptr;
};

}  // namespace

TEST_F(SystemReportPages, ProcessPageListsTheProgramAndSaysWhyTheHeapListIsEmpty)
{
    HWND page = OpenItem(main, IDC_BTN_TOPIC_STATUS, 1, IDC_STATUS_ITEM_PROCESS);
    ASSERT_NE(nullptr, page);
    HWND edit = GetDlgItem(page, IDC_PROCESS_TEXT);
    ASSERT_NE(nullptr, edit);
    const std::string text = Text(edit);
    EXPECT_EQ(0u, text.find("Procesos\r\nNombre del procesador         \tID del procesador\tID padre")) << text.substr(0, 200);
    EXPECT_TRUE(Contains(text, "\r\nVeltra6.exe ")) << text;
    // The literal is split because 'd' is a hex digit: "\xF3dulos" would read \xF3d as one escape.
    EXPECT_TRUE(Contains(text, "\r\nM\xF3" "dulos\r\n")) << text;
    EXPECT_TRUE(Contains(text, "\r\n(El sistema no permite recorrer los montones: ")) << text;

    // "Actualizar" builds the tables again.
    HWND refresh = GetDlgItem(page, IDC_PROCESS_REFRESH);
    ASSERT_NE(nullptr, refresh);
    EXPECT_TRUE(IsWindowVisible(refresh));
    // The edit box is emptied first, so the text checked below can only come from the rebuild.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_PROCESS_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(refresh));
    // No pumping comes between the sent command and this check, so the process tables must be
    // rebuilt before SendMessageA returns.
    EXPECT_TRUE(Contains(Text(edit), "\r\nVeltra6.exe "));
    EXPECT_TRUE(SavePicture(main, "processes.bmp"));
}

TEST_F(SystemReportPages, HardwarePageShowsTheDeviceTreeAndRebuildsIt)
{
    HWND page = OpenItem(main, IDC_BTN_TOPIC_STATUS, 1, IDC_STATUS_ITEM_HARDWARE);
    ASSERT_NE(nullptr, page);
    HWND tree = GetDlgItem(page, IDC_HARDWARE_TREE);
    HWND status = GetDlgItem(page, IDC_HARDWARE_STATUS);
    HWND refresh = GetDlgItem(page, IDC_HARDWARE_REFRESH);
    ASSERT_NE(nullptr, tree);
    ASSERT_NE(nullptr, refresh);
    const std::string done = "Todos los dispositivos de hardware instalados en su ordenador.";
    // The hardware tree is built asynchronously, so the test pumps until the tree shows and the
    // status line reads the completion text.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(tree) && Text(status) == done; })) << Text(status);
    const LRESULT items = SendMessageA(tree, TVM_GETCOUNT, 0, 0);
    EXPECT_GE(items, 5) << "the computer, classes (display, monitors) and their devices";
    EXPECT_TRUE(IsWindowVisible(refresh));
    HWND anim = GetDlgItem(page, IDC_HARDWARE_ANIMATION);
    ASSERT_NE(nullptr, anim) << "the animation of a build";
    EXPECT_FALSE(IsWindowVisible(anim)) << "hidden once the build is done";

    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_HARDWARE_REFRESH, BN_CLICKED), reinterpret_cast<LPARAM>(refresh));
    // The refresh button is hidden while a build runs, so its return together with the status text
    // marks the end of the rebuild.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(refresh) && Text(status) == done; })) << Text(status);
    EXPECT_EQ(items, SendMessageA(tree, TVM_GETCOUNT, 0, 0)) << "cleared and filled again, not added to";
    EXPECT_FALSE(IsWindowVisible(anim));
    EXPECT_TRUE(SavePicture(main, "devices.bmp"));
}

TEST_F(SystemReportPages, LauncherSaysWhyAMissingToolDidNotStart)
{
    HWND page = OpenItem(main, IDC_BTN_TOPIC_REPORT, 4, IDC_REPORT_ITEM_LOCALTOOLS);
    ASSERT_NE(nullptr, page);
    // The second tool button, which per the message below starts mmc.exe.
    HWND disks = GetDlgItem(page, IDC_TOOLS_BUTTON_FIRST + 1);
    ASSERT_NE(nullptr, disks);
    EXPECT_TRUE(IsWindowVisible(disks));
    // The status line starts empty, so any text after the click comes from the failed start.
    EXPECT_EQ("", Text(GetDlgItem(page, IDC_TOOLS_STATUS)));
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_TOOLS_BUTTON_FIRST + 1, BN_CLICKED), reinterpret_cast<LPARAM>(disks));
    // Split for the same reason as above: 'A' is a hex digit and would extend \xAB.
    EXPECT_EQ(0u, Text(GetDlgItem(page, IDC_TOOLS_STATUS))
                      .find("No se pudo iniciar \xAB" "Administrador de discos\xBB: no se encuentra el programa mmc.exe en "))
        << Text(GetDlgItem(page, IDC_TOOLS_STATUS));
    EXPECT_TRUE(SavePicture(main, "local-tools.bmp"));
}
