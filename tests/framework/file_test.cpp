/*
 * Exercises the text-mode file class, the folder search and the file status query against real
 * files, each test in its own fresh folder. Writes are checked byte by byte with ReadFileBytes,
 * and reads are fed bytes stored with WriteFileBytes, so the line-end translation shows exactly:
 * each written "\n" is stored as "\r\n", and reading strips "\r\n" off again.
 */
#include "fw/file.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

TEST(CStdioFile, TextModeWritesCrLfAndCrCrLf)
{
    CString dir = FreshFolder("stdio");
    CString path = dir + "\\out.txt";
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    EXPECT_TRUE(f.WriteString("uno\n"));
    // Text mode does not look at the "\r" before the "\n", so "dos\r\n" is stored as "dos\r\r\n".
    EXPECT_TRUE(f.WriteString("dos\r\n"));
    EXPECT_TRUE(f.WriteString("opción"));
    f.Close();
    // The accented letter is expected in the file as the single byte 0xF3.
    EXPECT_EQ("uno\r\ndos\r\r\nopci\xF3n", ReadFileBytes(path));
}

TEST(CStdioFile, ReadsLinesWithoutLineEnds)
{
    CString dir = FreshFolder("stdio_read");
    CString path = dir + "\\in.txt";
    // A line of 1500 characters checks that ReadString hands back a long line whole: the next call
    // still gets the last line.
    std::string longLine(1500, 'z');
    WriteFileBytes(path, "primera\r\n\r\n" + longLine + "\r\núltima");
    CStdioFile f;
    ASSERT_TRUE(f.Open(path, CFile::modeRead | CFile::typeText));
    CString line;
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_STREQ("primera", line);
    ASSERT_TRUE(f.ReadString(line));
    // An empty line still reads as success, with an empty string.
    EXPECT_STREQ("", line);
    ASSERT_TRUE(f.ReadString(line));
    EXPECT_EQ(1500, line.GetLength());
    ASSERT_TRUE(f.ReadString(line));
    // The last line has no line end and is still returned; FALSE comes only once nothing is left.
    EXPECT_STREQ("\xFAltima", line);
    EXPECT_FALSE(f.ReadString(line));
}

TEST(CStdioFile, AppendKeepsContentAndMissingFileFailsToOpen)
{
    CString dir = FreshFolder("stdio_append");
    CString path = dir + "\\log.dat";
    CStdioFile f;
    EXPECT_FALSE(f.Open(path, CFile::modeRead | CFile::typeText));
    // modeNoTruncate with modeCreate makes the file when it is missing and keeps its bytes when it
    // is present; the position starts at 0, so SeekToEnd makes each write append.
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText));
    f.SeekToEnd();
    f.WriteString("a\n");
    f.Close();
    ASSERT_TRUE(f.Open(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite | CFile::typeText));
    f.SeekToEnd();
    f.WriteString("b\n");
    f.Close();
    EXPECT_EQ("a\r\nb\r\n", ReadFileBytes(path));
}

TEST(CStdioFile, ReadOnlyFileRefusesWriting)
{
    CString dir = FreshFolder("stdio_ro");
    CString path = dir + "\\ro.txt";
    WriteFileBytes(path, "keep");
    SetFileAttributesA(path, FILE_ATTRIBUTE_READONLY);
    CStdioFile f;
    // The read-only attribute makes the create-for-write open fail, and the file's bytes stay as
    // they were.
    EXPECT_FALSE(f.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    SetFileAttributesA(path, FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ("keep", ReadFileBytes(path));
}

TEST(CFileFind, ListsFilesAndFoldersWithDots)
{
    CString dir = FreshFolder("find");
    WriteFileBytes(dir + "\\a.txt", "12345");
    CreateDirectoryA(dir + "\\sub", nullptr);
    CFileFind finder;
    ASSERT_TRUE(finder.FindFile(dir + "\\*.*"));
    int files = 0, folders = 0, dots = 0;
    BOOL more = TRUE;
    // FindNextFile moves to the next entry and returns FALSE on the last one, which this loop
    // still examines before it stops.
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots()) { ++dots; continue; }
        if (finder.IsDirectory()) {
            ++folders;
            EXPECT_STREQ("sub", finder.GetFileName());
        } else {
            ++files;
            EXPECT_STREQ(dir + "\\a.txt", finder.GetFilePath());
            EXPECT_EQ(5u, finder.GetLength());
        }
    }
    EXPECT_EQ(1, files);
    EXPECT_EQ(1, folders);
    EXPECT_EQ(2, dots);
    CFileFind none;
    EXPECT_FALSE(none.FindFile(dir + "\\*.nothing"));
}

TEST(CFile, GetStatus)
{
    CString dir = FreshFolder("status");
    WriteFileBytes(dir + "\\f.bin", std::string(10, 'x'));
    CFileStatus st;
    ASSERT_TRUE(CFile::GetStatus(dir + "\\f.bin", st));
    EXPECT_EQ(10u, st.m_size);
    EXPECT_FALSE(CFile::GetStatus(dir + "\\missing.bin", st));
}
