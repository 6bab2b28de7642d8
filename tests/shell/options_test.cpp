/*
 * Tests CProgramOptions against the registry key the tests also read and write directly. The tests
 * cover the key paths it builds and loading from an absent key. They check that saving writes
 * REG_DWORD values that load back unchanged, and that every load replaces values the key no longer
 * holds. They also cover the threshold's set/clear pair and four string accessors that share one
 * getter/setter pattern.
 */
#include "program_options.h"
#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>

using namespace vlttest;

namespace {
// Full path of the options key; KeyPaths checks the class builds exactly this string, and the
// other tests inspect values here with the raw helpers.
const char* const kOptionsKey = "SOFTWARE\\Orvanti\\Veltra\\6.0\\Options";

class ProgramOptions : public ::testing::Test {
protected:
    // Made afresh for each test; every key the tests touch lies under this path.
    ScratchKey scratch{HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvanti"};
};
}

TEST_F(ProgramOptions, KeyPaths)
{
    CProgramOptions o;
    EXPECT_STREQ("SOFTWARE\\Orvanti\\Veltra\\6.0\\", o.m_strBaseKey);
    EXPECT_STREQ(kOptionsKey, o.m_strOptionsKey);
}

TEST_F(ProgramOptions, MissingKeyReadsAsMinusOneAndEmptyThreshold)
{
    CProgramOptions o;
    // A load from a key that does not exist still reports 1.
    EXPECT_EQ(1, o.LoadOptions());
    EXPECT_EQ(-1, o.Option1);
    EXPECT_EQ(-1, o.Option2);
    EXPECT_EQ(-1, o.Option3);
    EXPECT_EQ(-1, o.Option4);
    EXPECT_EQ(-1, o.Option5);
    EXPECT_EQ(-1, o.Option6);
    EXPECT_STREQ("", o.m_strAutoFreeThreshold);
}

TEST_F(ProgramOptions, SaveWritesDwordsAndLoadReadsThemBack)
{
    CProgramOptions o;
    // Option3 = 2 shows values other than 0 and 1 are stored as they are, and Option4 = -1 shows
    // the unset value round-trips too.
    o.Option1 = 1; o.Option2 = 0; o.Option3 = 2; o.Option4 = -1; o.Option5 = 1; o.Option6 = 0;
    EXPECT_EQ(1, o.SaveOptions());
    for (int i = 1; i <= 6; ++i) {
        CString name;
        name.Format("Option%d", i);
        RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, name);
        ASSERT_TRUE(v.found) << i;
        EXPECT_EQ(static_cast<DWORD>(REG_DWORD), v.type);
    }
    // Written directly rather than through the class, so the load below reads a REG_SZ alongside
    // the saved DWORDs.
    WriteString(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold", "35");
    CProgramOptions back;
    back.LoadOptions();
    EXPECT_EQ(1, back.Option1);
    EXPECT_EQ(0, back.Option2);
    EXPECT_EQ(2, back.Option3);
    EXPECT_EQ(-1, back.Option4);
    EXPECT_EQ(1, back.Option5);
    EXPECT_EQ(0, back.Option6);
    EXPECT_STREQ("35", back.m_strAutoFreeThreshold);
}

TEST_F(ProgramOptions, PartlyMissingValues)
{
    WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option3", 1);
    WriteString(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold", "40");
    CProgramOptions o;
    // Preset to 5 so the load must replace it with -1, proving absent values are reset rather than
    // kept.
    o.Option1 = 5;
    o.LoadOptions();
    EXPECT_EQ(-1, o.Option1);
    EXPECT_EQ(1, o.Option3);
    EXPECT_STREQ("40", o.m_strAutoFreeThreshold);

    // Values removed while the program runs: the next load reads their defaults, not what it read
    // before.
    DeleteTree(HKEY_LOCAL_MACHINE, kOptionsKey);
    WriteDword(HKEY_LOCAL_MACHINE, kOptionsKey, "Option1", 0);
    o.LoadOptions();
    EXPECT_EQ(0, o.Option1);
    EXPECT_EQ(-1, o.Option3);
    EXPECT_STREQ("", o.m_strAutoFreeThreshold);
}

TEST_F(ProgramOptions, AutoFreeThresholdSetAndClear)
{
    CProgramOptions o;
    o.m_strAutoFreeThreshold = "10";
    // Set writes only the registry; Clear then copies the stored "80" into the field and deletes
    // the value, and a second Clear with nothing stored still returns 1 and keeps "80".
    EXPECT_EQ(1, o.SetAutoFreeThreshold("80"));
    EXPECT_STREQ("10", o.m_strAutoFreeThreshold);  // the in-memory field stays
    EXPECT_EQ(1, o.ClearAutoFreeThreshold());
    EXPECT_STREQ("80", o.m_strAutoFreeThreshold);
    EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, "AutoFreeThreshold").found);
    EXPECT_EQ(1, o.ClearAutoFreeThreshold());
    EXPECT_STREQ("80", o.m_strAutoFreeThreshold);
}

TEST_F(ProgramOptions, BookkeepingAccessors)
{
    CProgramOptions o;
    // Member-pointer types let one loop drive four setter/getter pairs; each row's text is both
    // the registry value name and what gets stored.
    typedef int (CProgramOptions::*Setter)(const CString&);
    typedef int (CProgramOptions::*Getter)(CString&);
    struct Row { const char* value; Setter set; Getter get; } rows[] = {
        {"Last Backup File Name", &CProgramOptions::SetLastBackupFileName, &CProgramOptions::GetLastBackupFileName},
        {"Last System Backup Time", &CProgramOptions::SetLastSystemBackupTime, &CProgramOptions::GetLastSystemBackupTime},
        {"Previous Auto Tune", &CProgramOptions::SetPreviousAutoTune, &CProgramOptions::GetPreviousAutoTune},
        {"Last System Restore Time", &CProgramOptions::SetLastSystemRestoreTime, &CProgramOptions::GetLastSystemRestoreTime},
    };
    for (const Row& r : rows) {
        CString text = "stale";
        // With the value absent the getter returns 0 and also empties the out string, overwriting
        // "stale".
        EXPECT_EQ(0, (o.*r.get)(text)) << r.value;
        EXPECT_STREQ("", text) << r.value;
        EXPECT_NE(0, (o.*r.set)("Mar14,2008-09.30.DAT")) << r.value;
        RawValue raw = ReadRaw(HKEY_LOCAL_MACHINE, kOptionsKey, r.value);
        ASSERT_TRUE(raw.found) << r.value;
        EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
        EXPECT_EQ(1, (o.*r.get)(text)) << r.value;
        EXPECT_STREQ("Mar14,2008-09.30.DAT", text) << r.value;
        // Removes the key so the next row again starts from an absent value.
        DeleteTree(HKEY_LOCAL_MACHINE, kOptionsKey);
    }
}
