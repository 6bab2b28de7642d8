/*
 * Checks how CSystem32::DescribeOS turns a version record into a product name, a detail line and a
 * family, and how ApplyTrueOSVersion overwrites a record with the version the system really
 * reports. Each table row fills a COSVersionRecord field by field. A FakeLookups answers the
 * describer's two side questions: the product-type text, read for plain records, and the check
 * behind the NT 4 "Service Pack 6a" wording. The last suite runs a separate probe program under
 * Wine, once per Windows version Wine can pretend to be, and compares its printed report line by
 * line.
 */
#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <ostream>

using namespace vlttest;

namespace {

// Answers DescribeOS's side questions from fields the test sets. ReadProductType fills type only
// when productTypeReadable is true and returns that flag, so a failed read leaves the caller's
// text as it was.
struct FakeLookups : COSLookups {
    bool productTypeReadable = true;
    CString productType = "WINNT";
    // Fed to HasQ246009; when true, an NT 4 record whose service-pack text is "Service Pack 6", in
    // any case, is described as "Service Pack 6a".
    bool q246009 = false;
    bool ReadProductType(CString& type) override
    {
        if (productTypeReadable) type = productType;
        return productTypeReadable;
    }
    bool HasQ246009() override { return q246009; }
};

// One version record and what DescribeOS must give for it. platform through suite go straight into
// the record's info. extended says whether the record carries the edition fields; when it does
// not, the describer reads productTypeText instead. result, name, detail and family are the
// expected outputs, and a family of -7 means the caller's stale family must stay unchanged.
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
    bool wow64 = false;  // a 32-bit program on 64-bit Windows
};

// Lets gtest name a failing row by its label instead of dumping its bytes.
void PrintTo(const OSRow& r, std::ostream* os) { *os << r.label; }

// Platform 1 is the 95/98/ME line, decided by minor version and the letter in csd: " B" and " C"
// both give OSR2, and " A " gives the SE detail. Platform 0 is Win32s, and 2 is the NT line, where
// productType 1 gives workstation names, 2 and 3 give server names, and suite bits pick the
// edition. For 10.0 the build splits names: 21999 still reads as Windows 10 and 22000 as 11, while
// servers map 14393, 17763, 20348 and 26100 to 2016, 2019, 2022 and 2025. Later unknown versions
// print as major.minor, such as 6.4 or 11.0.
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
    {"Vista Home", 2, 6, 0, 6002, "Service Pack 2", 1, 0x300, true, nullptr, false, 1,
     "Microsoft Windows Vista Home Edition ", "Service Pack 2 (Build 6002)\n", OS_VISTA},
    {"Vista 64-bit", 2, 6, 0, 6002, "Service Pack 2", 1, 0x100, true, nullptr, false, 1,
     "Microsoft Windows Vista Professional 64 bits ", "Service Pack 2 (Build 6002)\n", OS_VISTA, true},
    // Every later system keeps Vista's family; the name says which it is.
    {"7 Professional SP1", 2, 6, 1, 7601, "Service Pack 1", 1, 0x100, true, nullptr, false, 1,
     "Microsoft Windows 7 Professional ", "Service Pack 1 (Build 7601)\n", OS_VISTA},
    {"7 Home", 2, 6, 1, 7600, "", 1, 0x300, true, nullptr, false, 1, "Microsoft Windows 7 Home ", " (Build 7600)\n",
     OS_VISTA},
    {"7 64-bit", 2, 6, 1, 7601, "Service Pack 1", 1, 0x100, true, nullptr, false, 1,
     "Microsoft Windows 7 Professional 64 bits ", "Service Pack 1 (Build 7601)\n", OS_VISTA, true},
    {"8 Pro", 2, 6, 2, 9200, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 8 Pro ", " (Build 9200)\n",
     OS_VISTA},
    {"8 without an edition name", 2, 6, 2, 9200, "", 1, 0x300, true, nullptr, false, 1, "Microsoft Windows 8 ",
     " (Build 9200)\n", OS_VISTA},
    {"8.1 Pro", 2, 6, 3, 9600, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 8.1 Pro ", " (Build 9600)\n",
     OS_VISTA},
    {"10 Pro", 2, 10, 0, 19045, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 10 Pro ",
     " (Build 19045)\n", OS_VISTA},
    {"10 Home", 2, 10, 0, 10240, "", 1, 0x300, true, nullptr, false, 1, "Microsoft Windows 10 Home ",
     " (Build 10240)\n", OS_VISTA},
    {"10 Pro 64-bit", 2, 10, 0, 19045, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 10 Pro 64 bits ",
     " (Build 19045)\n", OS_VISTA, true},
    {"10 just before 11", 2, 10, 0, 21999, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 10 Pro ",
     " (Build 21999)\n", OS_VISTA},
    {"11 from build 22000", 2, 10, 0, 22000, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 11 Pro ",
     " (Build 22000)\n", OS_VISTA},
    {"11 Home 64-bit", 2, 10, 0, 22631, "", 1, 0x300, true, nullptr, false, 1, "Microsoft Windows 11 Home 64 bits ",
     " (Build 22631)\n", OS_VISTA, true},
    {"11 24H2", 2, 10, 0, 26100, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 11 Pro ",
     " (Build 26100)\n", OS_VISTA},
    {"10.0 of an unknown product type", 2, 10, 0, 19045, "", 0, 0x100, true, nullptr, false, 1,
     "Microsoft Windows 10 ", " (Build 19045)\n", OS_VISTA},
    {"version after 8.1 not known", 2, 6, 4, 9841, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 6.4 ",
     " (Build 9841)\n", OS_VISTA},
    {"version after 10 not known", 2, 11, 0, 30000, "", 1, 0x100, true, nullptr, false, 1, "Microsoft Windows 11.0 ",
     " (Build 30000)\n", OS_VISTA},
    // Servers from Vista on: their own names, by version and, for 10.0, by build.
    {"Server 2008", 2, 6, 0, 6001, "", 3, 0, true, nullptr, false, 1, "Microsoft Windows Server 2008 Standard ",
     " (Build 6001)\n", OS_VISTA},
    {"Server 2008 R2 Enterprise", 2, 6, 1, 7601, "Service Pack 1", 3, 0x112, true, nullptr, false, 1,
     "Microsoft Windows Server 2008 R2 Enterprise ", "Service Pack 1 (Build 7601)\n", OS_VISTA},
    {"Server 2012 Datacenter", 2, 6, 2, 9200, "", 3, 0x190, true, nullptr, false, 1,
     "Microsoft Windows Server 2012 Datacenter ", " (Build 9200)\n", OS_VISTA},
    {"Server 2012 R2 domain controller", 2, 6, 3, 9600, "", 2, 0x110, true, nullptr, false, 1,
     "Microsoft Windows Server 2012 R2 Standard ", " (Build 9600)\n", OS_VISTA},
    {"Server 2016", 2, 10, 0, 14393, "", 3, 0x110, true, nullptr, false, 1, "Microsoft Windows Server 2016 Standard ",
     " (Build 14393)\n", OS_VISTA},
    {"Server 2019 Datacenter 64-bit", 2, 10, 0, 17763, "", 3, 0x190, true, nullptr, false, 1,
     "Microsoft Windows Server 2019 Datacenter 64 bits ", " (Build 17763)\n", OS_VISTA, true},
    {"Server 2022", 2, 10, 0, 20348, "", 3, 0x110, true, nullptr, false, 1, "Microsoft Windows Server 2022 Standard ",
     " (Build 20348)\n", OS_VISTA},
    {"Server 2025", 2, 10, 0, 26100, "", 3, 0x110, true, nullptr, false, 1, "Microsoft Windows Server 2025 Standard ",
     " (Build 26100)\n", OS_VISTA},
    {"server version not known", 2, 11, 0, 30000, "", 3, 0x110, true, nullptr, false, 1,
     "Microsoft Windows Server 11.0 Standard ", " (Build 30000)\n", OS_VISTA},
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
    {"plain record 10.0", 2, 10, 0, 19045, "", 0, 0, false, "WinNT", false, 1,
     "Microsoft Windows 10 Workstation 10.0 ", " (Build 19045)\n", OS_VISTA},
    {"plain record unreadable", 2, 4, 0, 1381, "", 0, 0, false, nullptr, false, 0, "Microsoft Windows NT ", "", OS_WINNT},
    {"unknown platform", 7, 1, 0, 0, "", 0, 0, true, nullptr, false, 1, "", "", -7},
};

// Runs GivesTheNameDetailAndFamily once per kRows entry, and PrintTo keeps the row's label in
// failure messages.
class DescribeOSTable : public ::testing::TestWithParam<OSRow> {};

}  // namespace

TEST_P(DescribeOSTable, GivesTheNameDetailAndFamily)
{
    const OSRow& r = GetParam();
    // The record is built only from the row's fields. Only the low 16 bits of dwBuildNumber are
    // printed, so 0x05010A28 reports its low half 0x0A28, build 2600.
    COSVersionRecord v;
    v.info.dwPlatformId = r.platform;
    v.info.dwMajorVersion = r.major;
    v.info.dwMinorVersion = r.minor;
    v.info.dwBuildNumber = r.build;
    strcpy(v.info.szCSDVersion, r.csd);
    v.info.wProductType = r.productType;
    v.info.wSuiteMask = r.suite;
    // With extended false, the product type comes from lookups.ReadProductType and is matched
    // without regard to case: "winnt" and "WinNT" both give a Workstation name.
    v.extended = r.extended;
    // wow64 adds "64 bits " after the edition, as every 64-bit row shows.
    v.wow64 = r.wow64;
    FakeLookups lookups;
    // A null productTypeText makes the look-up fail. The "plain record unreadable" row then
    // expects result 0, only "Microsoft Windows NT " in name, and an empty detail.
    lookups.productTypeReadable = r.productTypeText != nullptr;
    if (r.productTypeText) lookups.productType = r.productTypeText;
    lookups.q246009 = r.q246009;

    // Stale outputs show that the describer rewrites name and detail on every path. Even the
    // unknown-platform row expects both empty, while its family stays at the starting -7.
    CString name = "old name", detail = "old detail";
    OPERATESYSTEM family = static_cast<OPERATESYSTEM>(-7);
    EXPECT_EQ(r.result, CSystem32::DescribeOS(v, lookups, name, detail, family)) << r.label;
    EXPECT_STREQ(r.name, name) << r.label;
    EXPECT_STREQ(r.detail, detail) << r.label;
    EXPECT_EQ(r.family, static_cast<int>(family)) << r.label;
}

INSTANTIATE_TEST_SUITE_P(VersionRecords, DescribeOSTable, ::testing::ValuesIn(kRows));

// ApplyTrueOSVersion copies the version numbers, platform and service-pack text of an
// OSVERSIONINFOEXW into the record. With the full extended size, it also copies product type and
// suite mask and marks the record extended. With the size of a plain OSVERSIONINFOW, the record
// keeps its own edition fields.
TEST(TrueOSVersion, ReplacesWhatGetVersionExWasToldToSay)
{
    // A program without a compatibility manifest is told 6.2 on Windows 10.
    COSVersionRecord v;
    v.info.dwPlatformId = 2;
    v.info.dwMajorVersion = 6;
    v.info.dwMinorVersion = 2;
    v.info.dwBuildNumber = 9200;
    strcpy(v.info.szCSDVersion, "old");
    v.info.wProductType = 1;
    v.info.wSuiteMask = 0x100;
    v.extended = false;
    OSVERSIONINFOEXW truth{};
    truth.dwOSVersionInfoSize = sizeof truth;
    truth.dwPlatformId = 2;
    truth.dwMajorVersion = 10;
    truth.dwMinorVersion = 0;
    truth.dwBuildNumber = 19045;
    // The non-ASCII character checks that the wide text is converted, not copied byte for byte:
    // \x00e9 must arrive as the single byte 0xE9.
    wcscpy(truth.szCSDVersion, L"Service Pack 1 \x00e9");
    truth.wServicePackMajor = 1;
    truth.wProductType = 3;
    truth.wSuiteMask = 0x190;
    ApplyTrueOSVersion(v, truth);
    EXPECT_EQ(10u, v.info.dwMajorVersion);
    EXPECT_EQ(0u, v.info.dwMinorVersion);
    EXPECT_EQ(19045u, v.info.dwBuildNumber);
    EXPECT_EQ(2u, v.info.dwPlatformId);
    EXPECT_STREQ("Service Pack 1 \xE9", v.info.szCSDVersion);   // into the ANSI code page (1252)
    EXPECT_EQ(1, v.info.wServicePackMajor);
    EXPECT_EQ(3, v.info.wProductType);
    EXPECT_EQ(0x190, v.info.wSuiteMask);
    // The record is now extended, so DescribeOS uses its product type and suite mask rather than
    // the product-type look-up.
    EXPECT_TRUE(v.extended);

    // A plain record carries no edition fields: those of GetVersionEx stay.
    COSVersionRecord p;
    p.info.dwPlatformId = 2;
    p.info.wProductType = 1;
    p.info.wSuiteMask = 0x300;
    OSVERSIONINFOEXW plain{};
    // Only the size marks this as a plain record. Its wProductType and wSuiteMask differ from p's
    // so that the checks below show they were not taken.
    plain.dwOSVersionInfoSize = sizeof(OSVERSIONINFOW);
    plain.dwPlatformId = 2;
    plain.dwMajorVersion = 5;
    plain.dwMinorVersion = 1;
    plain.dwBuildNumber = 2600;
    plain.wProductType = 3;
    plain.wSuiteMask = 0x80;
    ApplyTrueOSVersion(p, plain);
    EXPECT_EQ(5u, p.info.dwMajorVersion);
    EXPECT_EQ(2600u, p.info.dwBuildNumber);
    // The service-pack text still comes from the new record, which is empty here.
    EXPECT_STREQ("", p.info.szCSDVersion);
    EXPECT_EQ(1, p.info.wProductType);
    EXPECT_EQ(0x300, p.info.wSuiteMask);
}

namespace {
// setting is the Wine version name applied to the probe's copy; expected is the probe's whole
// output once carriage returns are removed.
struct WineRow {
    const char* setting;
    const char* expected;
};

void PrintTo(const WineRow& r, std::ostream* os) { *os << r.setting; }

// The same program, started under the Windows versions Wine can pretend to be.
class GetStatusInfoUnderWine : public ::testing::TestWithParam<WineRow> {};
}

// The Wine version is set per program name, so each row copies the probe to a name that includes
// its setting. Each row clears its setting and deletes its copy before comparing the output.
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
    // The setting is cleared right after the run and before any comparison, so a failed
    // expectation does not leave it behind.
    SetWineVersionFor(exe, "");
    DeleteFileA(path);
    // Dropping every carriage return lets the expected text use bare line feeds.
    out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
    EXPECT_EQ(r.expected, out);
}

// Each report prints result, family as a number, name and detail on separate lines. A detail that
// ends in a newline shows it as a backslash followed by n, while Windows 98's "SE " detail has
// none. The last argument names each instance after its setting.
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
        WineRow{"win98", "result=1\nfamily=2\nname=Microsoft Windows 98 \ndetail=SE \n"},
        // This probe declares no system in a manifest, so GetVersionEx alone would say 6.2 build 9200
        // for Windows 8.1 and 10; the true version comes from RtlGetVersion.
        WineRow{"win10", "result=1\nfamily=8\nname=Microsoft Windows 10 Pro \ndetail= (Build 18362)\\n\n"},
        WineRow{"win81", "result=1\nfamily=8\nname=Microsoft Windows 8.1 Pro \ndetail= (Build 9600)\\n\n"},
        WineRow{"win8", "result=1\nfamily=8\nname=Microsoft Windows 8 Pro \ndetail= (Build 9200)\\n\n"},
        // Wine's win7 for one program says the system is a server (product type 3).
        WineRow{"win7", "result=1\nfamily=8\nname=Microsoft Windows Server 2008 R2 Standard \n"
                        "detail=Service Pack 1 (Build 7601)\\n\n"}),
    [](const ::testing::TestParamInfo<WineRow>& info) { return std::string(info.param.setting); });
