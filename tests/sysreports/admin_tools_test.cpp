// The administrative tools launcher: a tool that is not installed is reported with the file that
// is missing (a made-up tool, and the management console's tools, which Wine lacks).
#include "admin_tools.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Converting to std::string lets the tests use find and EXPECT_EQ, and lets them stream the reason
// into failure messages.
std::string S(const CString& s)
{
    return std::string(s.GetString());
}

TEST(AdminTools, ButtonsAndTheirTools)
{
    // A null snapin means the program is started alone; otherwise the console file is handed to
    // the program. shown is false for the last three entries.
    struct Case {
        UINT command;
        const char* tooltip;
        const char* program;
        const char* snapin;
        bool shown;
    } cases[] = {
        {0x901C, "Administrador de inicio", "msconfig.exe", nullptr, true},
        {0x901D, "Administrador de discos", "mmc.exe", "diskmgmt.msc", true},
        {0x9024, "Seguridad local", "mmc.exe", "secpol.msc", true},
        {0x901F, "Editor del registro", "regedit.exe", nullptr, true},
        {0x9020, "Monitor de rendimiento", "mmc.exe", "perfmon.msc", true},
        {0x9021, "Usuarios y grupos", "mmc.exe", "lusrmgr.msc", true},
        {0x901E, "Certificate", "mmc.exe", "certmgr.msc", false},
        {0x9022, "Group Policy", "mmc.exe", "gpedit.msc", false},
        {0x9023, "Resultant Policy", "mmc.exe", "rsop.msc", false},
    };
    for (const Case& c : cases) {
        const CAdminTool* t = AdminToolByCommand(c.command);
        ASSERT_NE(nullptr, t) << c.tooltip;
        EXPECT_STREQ(c.tooltip, t->tooltip);
        EXPECT_STREQ(c.program, t->program);
        // Null snapins are turned into "-" on both sides, so an entry with no console compares as
        // text rather than building a std::string from a null pointer.
        EXPECT_EQ(std::string(c.snapin ? c.snapin : "-"), std::string(t->snapin ? t->snapin : "-"));
        EXPECT_EQ(c.shown, t->shown);
    }
    EXPECT_EQ(nullptr, AdminToolByCommand(0x9029));
}

TEST(AdminTools, MissingProgramIsReportedWithItsName)
{
    // The program name is made up so that no folder holds it, which forces the missing-program
    // message.
    const CAdminTool made = {1, "Herramienta de prueba", "vlt-no-such-tool-3f9a.exe", nullptr, true};
    CString reason;
    EXPECT_FALSE(StartAdminTool(made, reason));
    // find returning 0 means the reason starts with this text: the tooltip in «», then the program
    // it looked for.
    EXPECT_EQ(0u, S(reason).find("No se pudo iniciar «Herramienta de prueba»: no se encuentra el programa "
                                 "vlt-no-such-tool-3f9a.exe en ")) << S(reason);
    // The folders it looked in, without trailing backslashes, and a full stop.
    char windows[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetWindowsDirectoryA(windows, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    // The reason names the Windows directory first, then " ni en " and the system directory, and
    // ends with a full stop.
    EXPECT_NE(std::string::npos, S(reason).find(std::string(" en ") + windows + " ni en " + system + ".")) << S(reason);
}

TEST(AdminTools, MissingConsoleIsReported)
{
    // The program exists (the registry editor), its console file does not.
    const CAdminTool made = {1, "Consola de prueba", "regedit.exe", "vlt-no-such-console-3f9a.msc", true};
    CString reason;
    // The program is found, so the failure comes from the console check that follows it.
    EXPECT_FALSE(StartAdminTool(made, reason));
    EXPECT_EQ(0u, S(reason).find("No se pudo iniciar «Consola de prueba»: no se encuentra la consola ")) << S(reason);
    // Only the end of the reason is checked: the console's name followed directly by the full
    // stop.
    EXPECT_NE(std::string::npos, S(reason).find("vlt-no-such-console-3f9a.msc.")) << S(reason);
}

TEST(AdminTools, DiskManagementIsMissingHere)
{
    CString reason;
    // The entry for 0x901D needs both mmc.exe and a console. The reason names the program, so the
    // program is looked for before the console.
    EXPECT_FALSE(StartAdminTool(*AdminToolByCommand(0x901D), reason));
    EXPECT_EQ(0u, S(reason).find("No se pudo iniciar «Administrador de discos»: no se encuentra el programa mmc.exe en "))
        << S(reason);
}

}  // namespace
