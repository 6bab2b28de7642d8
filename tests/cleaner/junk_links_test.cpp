// Links inside the cleaner's targets are never followed. The preparation step (junk_links.sh) puts a
// Unix symbolic link to a folder into each folder target (2 to 7): a Windows program under Wine sees
// it as a folder with the reparse-point attribute, and following it would delete what it leads to,
// inside the prefix or outside it. After the page's engine and vltclean have cleaned every target,
// not a byte of the linked folders has changed and each link is reported.
#include "junk_cleaner.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <string>

using namespace vlttest;

namespace {

// Files and bytes below a folder, read through the watch links of C:\VeltraKeep.
void Count(const CString& folder, int& files, unsigned long long& bytes)
{
    WIN32_FIND_DATAA d;
    HANDLE h = FindFirstFileA(folder + "\\*", &d);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (!strcmp(d.cFileName, ".") || !strcmp(d.cFileName, "..")) continue;
        if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            Count(folder + "\\" + d.cFileName, files, bytes);
        } else {
            ++files;
            bytes += d.nFileSizeLow;
        }
    } while (FindNextFileA(h, &d));
    FindClose(h);
}

class JunkLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int t = 2; t <= 7; ++t) {
            ASSERT_TRUE(m_cleaner.TargetFolder(t, m_folders[t])) << t;
            DWORD a = GetFileAttributesA(m_folders[t] + "\\junklink");
            ASSERT_EQ(DWORD(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT), a) << "prepared link in " << t;
            WriteFileBytes(m_folders[t] + "\\junk.tmp", "0123456789");
        }
    }
    void ExpectKeptFoldersWhole()
    {
        for (int t = 2; t <= 7; ++t) {
            CString keep;
            keep.Format("C:\\VeltraKeep\\%s%d", t % 2 ? "in" : "out", t);
            int files = 0;
            unsigned long long bytes = 0;
            Count(keep, files, bytes);
            EXPECT_EQ(3, files) << keep.GetString();
            EXPECT_EQ(1234u, bytes) << keep.GetString();
        }
    }
    CJunkCleaner m_cleaner;
    CString m_folders[8];
};

TEST_F(JunkLinks, CleaningEveryTargetLeavesTheLinkedFoldersWholeAndReportsEachLink)
{
    ExpectKeptFoldersWhole();
    bool ticked[8] = {false, false, true, true, true, true, true, true};
    struct CCollect : CJunkProgress {
        void Stage(int) override {}
        void TargetDone(const CJunkTargetReport& r) override { reports.push_back(r); }
        std::vector<CJunkTargetReport> reports;
    } collect;
    EXPECT_EQ(0, m_cleaner.Run(ticked, &collect)) << "each target keeps its link";
    ASSERT_EQ(6u, collect.reports.size());
    for (const CJunkTargetReport& r : collect.reports) {
        EXPECT_EQ(1u, r.files) << r.target;
        EXPECT_EQ(10u, r.bytes) << r.target;
        ASSERT_EQ(1u, r.failures.size()) << r.target;
        EXPECT_EQ(m_folders[r.target] + "\\junklink", r.failures[0].path);
        EXPECT_EQ(DWORD(ERROR_REPARSE_TAG_INVALID), r.failures[0].error);
        EXPECT_FALSE(FileExists(m_folders[r.target] + "\\junk.tmp"));
    }
    ExpectKeptFoldersWhole();
}

TEST_F(JunkLinks, VltcleanReportsTheLinksAndLeavesThemAlone)
{
    std::string out;
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltclean.exe --clean 2 3 4 5 6 7", &out));
    for (int t = 2; t <= 7; ++t) {
        CString line;
        line.Format("%d   no borrado: %s\\junklink (es un enlace a otra carpeta y no se sigue)\r\n", t,
                    m_folders[t].GetString());
        EXPECT_NE(std::string::npos, out.find(line.GetString())) << out;
    }
    ExpectKeptFoldersWhole();
    // The preview finds the same link and changes nothing either.
    EXPECT_EQ(1, RunProcess(ProgramDir() + "\\vltclean.exe 2", &out));
    EXPECT_EQ("2 Archivos temporales de Windows: 0 archivos, 0 carpetas, 0 bytes en C:\\TEMP\r\n"
              "2   no borrado: C:\\TEMP\\junklink (es un enlace a otra carpeta y no se sigue)\r\n",
              out);
    ExpectKeptFoldersWhole();
}

}  // namespace
