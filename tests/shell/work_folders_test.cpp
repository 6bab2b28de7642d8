/*
 * Tests how the program folder is derived from a module path: the text before the last backslash,
 * or empty when there is none. They also check that RegLog, Log and BackUp sit under the running
 * program's folder.
 */
#include "work_folders.h"
#include "test_support.h"

#include <gtest/gtest.h>

TEST(WorkFolders, DerivedFromTheModulePath)
{
    struct Row { const char* module; const char* folder; } rows[] = {
        {"C:\\Program Files\\Veltra\\Veltra6.exe", "C:\\Program Files\\Veltra"},
        {"C:\\Veltra6.exe", "C:"},
        {"Veltra6.exe", ""},
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_STREQ(r.folder, DeriveProgramFolder(r.module)) << r.module;
}

TEST(WorkFolders, BelowTheRunningProgram)
{
    CString dir = vlttest::ProgramDir();
    EXPECT_STREQ(dir, ProgramFolder());
    EXPECT_STREQ(dir + "\\RegLog", RegLogFolder());
    EXPECT_STREQ(dir + "\\Log", LogFolder());
    EXPECT_STREQ(dir + "\\BackUp", BackUpFolder());
    // Called twice to show that creating a folder that already exists is accepted.
    EnsureFolder(BackUpFolder());
    EnsureFolder(BackUpFolder());
    EXPECT_TRUE(vlttest::FileExists(BackUpFolder()));
}
