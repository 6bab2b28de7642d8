#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <algorithm>

using namespace vlttest;

namespace {

struct FakeLookups : COSLookups {
    bool productTypeReadable = true;
    CString productType = "WINNT";
    bool q246009 = false;
    bool ReadProductType(CString& type) override
    {
        if (productTypeReadable) type = productType;
        return productTypeReadable;
    }
    bool HasQ246009() override { return q246009; }
};

struct OSRow {
    const char* label;
    DWORD platform, major, minor, build;
    const char* csd;
    BYTE productType;
    WORD suite;
    bool extended;
    const char* productTypeText;  // for the plain-record path; nullptr: the look-up fails
    bool q246009;
    int result;
    const char* name;
    const char* detail;
    int family;
};

const OSRow kRows[] = {
    {"95", 1, 4, 0, 0x040003B6, "", 0, 0, true, nullptr, false, 1, "Microsoft Windows 95 ", "", OS_WIN95},
    {"95 OSR2 (B)", 1, 4, 0, 0x04000457, " B", 0, 0, true, nullptr, false, 1, "Microsoft Windows 95 OSR2 ", "", OS_WIN95},
    {"95 OSR2.5 (C)", 1, 4, 0, 0x04000457, " C", 0, 0, true, nullptr, false, 1, "Microsoft Windows 95 OSR2 ", "", OS_WIN95},
    {"98", 1, 4, 10, 0x040A07CE, " ", 0, 0, true, nullptr, false, 1, "Microsoft Windows 98 ", "", OS_WIN98},
    {"98 SE", 1, 4, 10, 0x040A08AE, " A ", 0, 0, true, nullptr, false, 1, "Microsoft Windows 98 ", "SE ", OS_WIN98},
    {"ME", 1, 4, 90, 0x045A0BB8, " ", 0, 0, true, nullptr, false, 1, "Microsoft Windows Millennium Edition\n", "", OS_WINME},
    {"9x other version", 1, 4, 20, 0, "", 0, 0, true, nullptr, false, 1, "", "", -7},
    {"Win32s", 0, 3, 10, 0, "", 0, 0, true, nullptr, false, 1, "Microsoft Win32s\n", "", OS_WIN32S},
    {"NT4 workstation SP6", 2, 4, 0, 1381, "Service Pack 6", 1, 0, true, nullptr, false, 1,
     "Microsoft Windows NT Workstation 4.0 ", "Service Pack 6 (Build 1381)\n", OS_WINNT},
    {"NT4 workstation SP6a", 2, 4, 0, 1381, "Service Pack 6", 1, 0, true, nullptr, true, 1,
     "Microsoft Windows NT Workstation 4.0 ", "Service Pack 6a (Build 1381)\n", OS_WINNT},
    {"NT4 SP6 case ignored", 2, 4, 0, 1381, "SERVICE PACK 6", 1, 0, true, nullptr, true, 1,
     "Microsoft Windows NT Workstation 4.0 ", "Service Pack 6a (Build 1381)\n", OS_WINNT},
    {"NT4 server", 2, 4, 0, 1381, "Service Pack 5", 3, 0, true, nullptr, false, 1,
     "Microsoft Windows NT Server 4.0 ", "Service Pack 5 (Build 1381)\n", OS_WINNT},
    {"NT4 enterprise server", 2, 4, 0, 1381, "Service Pack 6", 2, 0x2, true, nullptr, false, 1,
     "Microsoft Windows NT Server 4.0, Enterprise Edition ", "Service Pack 6 (Build 1381)\n", OS_WINNT},
    {"2000 Professional", 2, 5, 0, 2195, "Service Pack 4", 1, 0, true, nullptr, false, 1,
     "Microsoft Windows 2000 Professional ", "Service Pack 4 (Build 2195)\n", OS_WIN2000},
    {"2000 Server", 2, 5, 0, 2195, "", 3, 0, true, nullptr, false, 1, "Microsoft Windows 2000 Server ", " (Build 2195)\n",
     OS_WIN2000},
    {"2000 Advanced Server", 2, 5, 0, 2195, "", 3, 0x2, true, nullptr, false, 1,
     "Microsoft Windows 2000 Advanced Server ", " (Build 2195)\n", OS_WIN2000},
    {"2000 Datacenter", 2, 5, 0, 2195, "", 2, 0x82, true, nullptr, false, 1, "Microsoft Windows 2000 Datacenter Server ",
     " (Build 2195)\n", OS_WIN2000},
    {"XP Home", 2, 5, 1, 2600, "Service Pack 2", 1, 0x200, true, nullptr, false, 1, "Microsoft Windows XP Home Edition ",
     "Service Pack 2 (Build 2600)\n", OS_WINXP},
    {"XP Professional", 2, 5, 1, 2600, "Service Pack 2", 1, 0x100, true, nullptr, false, 1,
     "Microsoft Windows XP Professional ", "Service Pack 2 (Build 2600)\n", OS_WINXP},
    {"2003 Standard", 2, 5, 2, 3790, "Service Pack 1", 3, 0, true, nullptr, false, 1,
     "Microsoft Windows Server 2003 Standard Edition ", "Service Pack 1 (Build 3790)\n", OS_WIN2003},
    {"2003 Enterprise", 2, 5, 2, 3790, "", 3, 0x2, true, nullptr, false, 1,
     "Microsoft Windows Server 2003 Enterprise Edition ", " (Build 3790)\n", OS_WIN2003},
    {"2003 Datacenter", 2, 5, 2, 3790, "", 2, 0x82, true, nullptr, false, 1,
     "Microsoft Windows Server 2003 Datacenter Edition ", " (Build 3790)\n", OS_WIN2003},
    {"2003 Web", 2, 5, 2, 3790, "", 3, 0x400, true, nullptr, false, 1, "Microsoft Windows Server 2003 Web Edition ",
     " (Build 3790)\n", OS_WIN2003},
    {"2003 blade bit with another", 2, 5, 2, 3790, "", 3, 0x410, true, nullptr, false, 1,
     "Microsoft Windows Server 2003 Standard Edition ", " (Build 3790)\n", OS_WIN2003},
    {"Vista", 2, 6, 0, 6002, "Service Pack 2", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows Vista Professional ",
     "Service Pack 2 (Build 6002)\n", OS_VISTA},
    {"Vista server", 2, 6, 0, 6001, "", 3, 0, true, nullptr, false, 1, "Microsoft Windows Vista Server 4.0 ",
     " (Build 6001)\n", OS_VISTA},
    {"build number keeps its low 16 bits", 2, 5, 1, 0x05010A28, "", 1, 0, true, nullptr, false, 1,
     "Microsoft Windows XP Professional ", " (Build 2600)\n", OS_WINXP},
    {"plain record WINNT", 2, 4, 0, 1381, "Service Pack 3", 0, 0, false, "winnt", false, 1,
     "Microsoft Windows NT Workstation 4.0 ", "Service Pack 3 (Build 1381)\n", OS_WINNT},
    {"plain record LANMANNT", 2, 4, 0, 1381, "", 0, 0, false, "LANMANNT", false, 1, "Microsoft Windows NT Server 4.0 ",
     " (Build 1381)\n", OS_WINNT},
    {"plain record SERVERNT", 2, 5, 0, 2195, "", 0, 0, false, "ServerNT", false, 1,
     "Microsoft Windows 2000 Advanced Server 5.0 ", " (Build 2195)\n", OS_WIN2000},
    {"plain record other type", 2, 3, 51, 1057, "", 0, 0, false, "Other", false, 1, "Microsoft Windows NT 3.51 ",
     " (Build 1057)\n", OS_WINNT},
    {"plain record unreadable", 2, 4, 0, 1381, "", 0, 0, false, nullptr, false, 0, "Microsoft Windows NT ", "", OS_WINNT},
    {"unknown platform", 7, 1, 0, 0, "", 0, 0, true, nullptr, false, 1, "", "", -7},
};

class DescribeOSTable : public ::testing::TestWithParam<OSRow> {};

}  // namespace

TEST_P(DescribeOSTable, GivesTheNameDetailAndFamily)
{
    const OSRow& r = GetParam();
    COSVersionRecord v;
    v.info.dwPlatformId = r.platform;
    v.info.dwMajorVersion = r.major;
    v.info.dwMinorVersion = r.minor;
    v.info.dwBuildNumber = r.build;
    strcpy(v.info.szCSDVersion, r.csd);
    v.info.wProductType = r.productType;
    v.info.wSuiteMask = r.suite;
    v.extended = r.extended;
    FakeLookups lookups;
    lookups.productTypeReadable = r.productTypeText != nullptr;
    if (r.productTypeText) lookups.productType = r.productTypeText;
    lookups.q246009 = r.q246009;

    CString name = "old name", detail = "old detail";
    OPERATESYSTEM family = static_cast<OPERATESYSTEM>(-7);
    EXPECT_EQ(r.result, CSystem32::DescribeOS(v, lookups, name, detail, family)) << r.label;
    EXPECT_STREQ(r.name, name) << r.label;
    EXPECT_STREQ(r.detail, detail) << r.label;
    EXPECT_EQ(r.family, static_cast<int>(family)) << r.label;
}

INSTANTIATE_TEST_SUITE_P(VersionRecords, DescribeOSTable, ::testing::ValuesIn(kRows));

namespace {
struct WineRow {
    const char* setting;
    const char* expected;
};

// The same program, started under the Windows versions Wine can pretend to be.
class GetStatusInfoUnderWine : public ::testing::TestWithParam<WineRow> {};
}

TEST_P(GetStatusInfoUnderWine, DescribesTheVersionWineReports)
{
    const WineRow& r = GetParam();
    CString exe;
    exe.Format("vltosinfo_%s.exe", r.setting);
    CString path = ProgramDir() + "\\" + exe;
    ASSERT_TRUE(CopyFileA(ProgramDir() + "\\vltosinfo.exe", path, FALSE));
    SetWineVersionFor(exe, r.setting);
    std::string out;
    EXPECT_EQ(0, RunProcess("\"" + path + "\"", &out));
    SetWineVersionFor(exe, "");
    DeleteFileA(path);
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(r.expected, out);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, GetStatusInfoUnderWine,
    ::testing::Values(
        WineRow{"winxp", "result=1\nfamily=6\nname=Microsoft Windows XP Professional \n"
                         "detail=Service Pack 3 (Build 2600)\\n\n"},
        WineRow{"win2k", "result=1\nfamily=5\nname=Microsoft Windows 2000 Professional \n"
                         "detail=Service Pack 4 (Build 2195)\\n\n"},
        WineRow{"vista", "result=1\nfamily=8\nname=Microsoft Windows Vista Professional \n"
                         "detail=Service Pack 2 (Build 6002)\\n\n"},
        WineRow{"win2003", "result=1\nfamily=7\nname=Microsoft Windows Server 2003 Standard Edition \n"
                           "detail=Service Pack 2 (Build 3790)\\n\n"},
        WineRow{"win98", "result=1\nfamily=2\nname=Microsoft Windows 98 \ndetail=SE \n"}),
    [](const ::testing::TestParamInfo<WineRow>& info) { return std::string(info.param.setting); });
