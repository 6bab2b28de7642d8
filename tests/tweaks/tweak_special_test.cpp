// The tweaks with rules of their own.
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_keys.h"

#include <gtest/gtest.h>

using namespace tweaktest;
using namespace vlttest;

namespace {

// Reports a missing value as "<absent>"; the c_str conversion cuts the text at its first NUL, so
// stored "5\0" compares as "5".
std::string Text(HKEY root, const char* key, const char* name)
{
    RawValue raw = ReadRaw(root, key, name);
    if (!raw.found) return "<absent>";
    return std::string(raw.data.begin(), raw.data.end()).c_str();
}

// Returns -99 when the value is missing or its data is not exactly four bytes, such as most text
// values.
long Dword(HKEY root, const char* key, const char* name)
{
    RawValue raw = ReadRaw(root, key, name);
    if (!raw.found || raw.data.size() != 4) return -99;
    return static_cast<long>(*reinterpret_cast<DWORD*>(raw.data.data()));
}

// Each test drives its own shell and performance sets against registry state that is cleared
// before and after it.
class SpecialTweaks : public ::testing::Test {
protected:
    void SetUp() override { ClearAllTweaks(); }
    void TearDown() override { ClearAllTweaks(); }
    ShellTweakSet shell;
    PerformanceTweakSet performance;
};

const HKEY HKCU = HKEY_CURRENT_USER;
const HKEY HKLM = HKEY_LOCAL_MACHINE;

}  // namespace

TEST_F(SpecialTweaks, LanmanPairAlwaysGetsTheSameNumber)
{
    long v = 0;
    // With nothing stored, the read returns 0 and sets -1.
    EXPECT_EQ(0, performance.ReadMaxCmds(v));
    EXPECT_EQ(-1, v);
    EXPECT_EQ(1, performance.ApplyMaxCmds(50));
    EXPECT_EQ(50, Dword(HKLM, VLT_KEY_LANMAN_WS, "MaxCmds"));
    EXPECT_EQ(50, Dword(HKLM, VLT_KEY_LANMAN_WS, "MaxThread"));
    // Makes the pair disagree, to show which of the two values the read reports.
    WriteDword(HKLM, VLT_KEY_LANMAN_WS, "MaxThread", 20);
    EXPECT_EQ(1, performance.ReadMaxCmds(v));
    EXPECT_EQ(20, v);  // the read ends with the "MaxThread" number
    // Once MaxThread is gone, the read fails even though MaxCmds is still stored.
    CSystem32::DeleteRegistryValue(VLT_KEY_LANMAN_WS, "MaxThread", HKLM);
    EXPECT_EQ(0, performance.ReadMaxCmds(v));
    EXPECT_EQ(-1, v);
}

TEST_F(SpecialTweaks, MenuShowDelayWritesOnlyPositiveNumbers)
{
    // Zero and negative numbers return 0 and create no value.
    EXPECT_EQ(0, performance.ApplyMenuShowDelay(0));
    EXPECT_EQ(0, performance.ApplyMenuShowDelay(-1));
    EXPECT_EQ("<absent>", Text(HKCU, "Control Panel\\Desktop", "MenuShowDelay"));
    EXPECT_EQ(1, performance.ApplyMenuShowDelay(400));
    // The delay is stored as decimal text, not as a DWORD.
    EXPECT_EQ("400", Text(HKCU, "Control Panel\\Desktop", "MenuShowDelay"));
    long v = 0;
    EXPECT_EQ(1, performance.ReadMenuShowDelay(v));
    EXPECT_EQ(400, v);
    const CTweakRow& row = TweakTab(kTabPerformance4).rows[6];
    // 400 / divisor == 1 holds only for a divisor from 201 to 400.
    EXPECT_EQ(1, v / row.divisor);  // shown as 1 on the page
}

TEST_F(SpecialTweaks, ShortcutPrefixCheckedCreatesZeroAndUncheckedWritesSixOverIt)
{
    long v = 0;
    // The "link" value is stored as 0 when checked and 6 when unchecked; the read maps 0 to 1 and
    // 6 to 0.
    EXPECT_EQ(0, shell.ReadShortcutPrefix(v));
    EXPECT_EQ(-1, v);
    // Unchecking with no value present returns 0 and writes nothing, as the -99 shows.
    EXPECT_EQ(0, shell.ApplyShortcutPrefix(0));  // nothing to switch off
    EXPECT_EQ(-99, Dword(HKCU, VLT_KEY_EXPLORER, "link"));
    EXPECT_EQ(1, shell.ApplyShortcutPrefix(1));
    EXPECT_EQ(0, Dword(HKCU, VLT_KEY_EXPLORER, "link"));
    EXPECT_EQ(1, shell.ReadShortcutPrefix(v));
    EXPECT_EQ(1, v);
    EXPECT_EQ(1, shell.ApplyShortcutPrefix(0));
    EXPECT_EQ(6, Dword(HKCU, VLT_KEY_EXPLORER, "link"));
    EXPECT_EQ(1, shell.ReadShortcutPrefix(v));
    EXPECT_EQ(0, v);
    // This same row asks for a reboot once it is applied.
    EXPECT_TRUE(TweakTab(kTabDesktop1).rows[9].rebootAfterApply);
}

TEST_F(SpecialTweaks, ShortcutArrowWritesBothKeysEvenWhenOnlyOneHadTheValue)
{
    // Only lnkfile gets the value; piffile has none.
    WriteString(HKEY_CLASSES_ROOT, "lnkfile", "IsShortcut", "");
    long v = 5;
    // One present IsShortcut value is enough for the read to give 0.
    EXPECT_EQ(1, shell.ReadShortcutArrow(v));
    EXPECT_EQ(0, v);
    // The lnkfile value is still deleted even though the result is 0, which comes from piffile.
    EXPECT_EQ(0, shell.ApplyShortcutArrow(1));  // piffile had nothing to delete
    EXPECT_EQ("<absent>", Text(HKEY_CLASSES_ROOT, "lnkfile", "IsShortcut"));
    EXPECT_EQ(1, shell.ReadShortcutArrow(v));
    EXPECT_EQ(1, v);
    // Unchecking writes an empty IsShortcut string under both keys, including the one that never
    // had it.
    EXPECT_EQ(1, shell.ApplyShortcutArrow(0));
    EXPECT_EQ("", Text(HKEY_CLASSES_ROOT, "lnkfile", "IsShortcut"));
    EXPECT_EQ("", Text(HKEY_CLASSES_ROOT, "piffile", "IsShortcut"));
    EXPECT_EQ(1, shell.ApplyShortcutArrow(1));
    EXPECT_EQ(1, shell.ReadShortcutArrow(v));
    EXPECT_EQ(1, v);
}

TEST_F(SpecialTweaks, UserTrackingWritesAndDeletesBothNamesInBothRoots)
{
    // Checking writes both names as DWORD 1 under both roots, four values in all.
    EXPECT_EQ(1, shell.ApplyUserTracking(1));
    for (HKEY root : {HKCU, HKLM})
        for (const char* name : {"NoStartMenuMFUprogramsList", "NoInstrumentation"})
            EXPECT_EQ(1, Dword(root, VLT_KEY_POLICIES_EXPLORER, name)) << name;
    long v = 0;
    EXPECT_EQ(1, shell.ReadUserTracking(v));
    EXPECT_EQ(1, v);
    CSystem32::DeleteRegistryValue(VLT_KEY_POLICIES_EXPLORER, "NoInstrumentation", HKLM);
    EXPECT_EQ(1, shell.ReadUserTracking(v));
    EXPECT_EQ(0, v);  // one of four missing reads as off
    // Unchecking deletes all four values rather than writing 0.
    EXPECT_EQ(1, shell.ApplyUserTracking(0));
    for (HKEY root : {HKCU, HKLM})
        for (const char* name : {"NoStartMenuMFUprogramsList", "NoInstrumentation"})
            EXPECT_EQ(-99, Dword(root, VLT_KEY_POLICIES_EXPLORER, name)) << name;
}

TEST_F(SpecialTweaks, RootPairsFollowTheUserValue)
{
    // NoUserNameInStartMenu: 0 writes both only when the user's value exists.
    EXPECT_EQ(0, shell.ApplyNoUserNameInStartMenu(0));
    EXPECT_EQ(-99, Dword(HKLM, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"));
    EXPECT_EQ(1, shell.ApplyNoUserNameInStartMenu(1));
    EXPECT_EQ(1, Dword(HKLM, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"));
    // Once the user's value exists, unchecking writes 0 to HKLM as well.
    EXPECT_EQ(1, shell.ApplyNoUserNameInStartMenu(0));
    EXPECT_EQ(0, Dword(HKLM, VLT_KEY_POLICIES_EXPLORER, "NoUserNameInStartMenu"));

    // Keyboard indicators: 0 needs both values; the read ends with the machine's value.
    const char* name = "NoChangeKeyboardNavigationIndicators";
    // Only the user's value is set, so the unchecked apply below finds just one of the two and
    // changes nothing.
    WriteDword(HKCU, VLT_KEY_POLICIES_EXPLORER, name, 1);
    EXPECT_EQ(0, shell.ApplyNoKeyboardIndicators(0));
    EXPECT_EQ(1, Dword(HKCU, VLT_KEY_POLICIES_EXPLORER, name));
    long v = 0;
    // With the machine value missing, the read returns 0 and -1.
    EXPECT_EQ(0, shell.ReadNoKeyboardIndicators(v));
    EXPECT_EQ(-1, v);
    EXPECT_EQ(1, shell.ApplyNoKeyboardIndicators(1));
    EXPECT_EQ(1, shell.ApplyNoKeyboardIndicators(0));
    EXPECT_EQ(0, Dword(HKCU, VLT_KEY_POLICIES_EXPLORER, name));
    // A machine value that differs from the user's shows that the read reports the machine's
    // number.
    WriteDword(HKLM, VLT_KEY_POLICIES_EXPLORER, name, 4);
    EXPECT_EQ(1, shell.ReadNoKeyboardIndicators(v));
    EXPECT_EQ(4, v);
}

TEST_F(SpecialTweaks, UnboundStartMenuRowsWriteBothRootsAndReadTheUsers)
{
    const CTweakTab& tab = TweakTab(kTabDesktop2);
    // Rows 1 and 3 of Desktop2 are unbound, carry no snapshot entries, are written to both roots
    // and are read from HKCU only.
    for (int r : {1, 3}) {
        const CTweakRow& row = tab.rows[r];
        EXPECT_FALSE(row.bound);
        EXPECT_EQ(0, SnapshotEntryCount(row));
        EXPECT_EQ(1, shell.ApplyTweak(row, 1L));
        EXPECT_EQ(1, Dword(HKCU, VLT_KEY_POLICIES_EXPLORER, row.value));
        EXPECT_EQ(1, Dword(HKLM, VLT_KEY_POLICIES_EXPLORER, row.value));
        // Zeroing the HKLM copy does not change the read, which still gives the user's 1.
        WriteDword(HKLM, VLT_KEY_POLICIES_EXPLORER, row.value, 0);
        long v = 0;
        EXPECT_EQ(1, shell.ReadTweak(row, v));
        EXPECT_EQ(1, v);
    }
    EXPECT_STREQ("NoStartMenuPinnedList", tab.rows[1].value);
    EXPECT_STREQ("NoStartMenuMorePrograms", tab.rows[3].value);
}

TEST_F(SpecialTweaks, StartMenuOrderDeletesOrderWhereverItIs)
{
    const char* keys[] = {VLT_KEY_MENU_ORDER "\\Start Menu", VLT_KEY_MENU_ORDER "\\Start Menu2\\Programs"};
    // Order is set in two different subkeys, and Other is added beside one of them to check that
    // the delete is limited to Order.
    for (const char* k : keys) WriteDword(HKCU, k, "Order", 1);
    WriteDword(HKCU, VLT_KEY_MENU_ORDER "\\Start Menu", "Other", 1);
    long v = 5;
    // The read gives 0 while any Order value exists and 1 once none is left.
    EXPECT_EQ(1, shell.ReadStartMenuOrder(v));
    EXPECT_EQ(0, v);
    // Unchecking returns 0 and deletes nothing.
    EXPECT_EQ(0, shell.ApplyStartMenuOrder(0));  // unchecked does nothing
    EXPECT_EQ(1, Dword(HKCU, keys[0], "Order"));
    EXPECT_EQ(1, shell.ApplyStartMenuOrder(1));
    for (const char* k : keys) EXPECT_EQ(-99, Dword(HKCU, k, "Order"));
    EXPECT_EQ(1, Dword(HKCU, keys[0], "Other"));  // only "Order" goes
    EXPECT_EQ(1, shell.ReadStartMenuOrder(v));
    EXPECT_EQ(1, v);
}

TEST_F(SpecialTweaks, RunHistoryIsClearedOnlyWhenChecked)
{
    // The RunMRU key gets a subkey and a value, so the clear has to remove a whole tree.
    WriteString(HKCU, VLT_KEY_RUN_MRU "\\Sub", "a", "cmd");
    WriteString(HKCU, VLT_KEY_RUN_MRU, "MRUList", "a");
    long v = 5;
    // The read gives 0 while the key exists.
    EXPECT_EQ(1, shell.ReadClearRunMRU(v));
    EXPECT_EQ(0, v);
    // Unchecking returns 1 but keeps the key.
    EXPECT_EQ(1, shell.ApplyClearRunMRU(0));
    EXPECT_TRUE(KeyExists(HKCU, VLT_KEY_RUN_MRU));
    // Checking removes the whole RunMRU key together with its subkey.
    EXPECT_EQ(1, shell.ApplyClearRunMRU(1));
    EXPECT_FALSE(KeyExists(HKCU, VLT_KEY_RUN_MRU));
    EXPECT_EQ(1, shell.ReadClearRunMRU(v));
    EXPECT_EQ(1, v);  // shows checked right after clearing
    EXPECT_EQ(0, shell.ApplyClearRunMRU(1));  // nothing left to clear
}

TEST_F(SpecialTweaks, AutoRunQuartet)
{
    // Four HKLM policy values that are written and read together as one row.
    const char* names[] = {"DisableLocalMachineRun", "DisableLocalMachineRunOnce", "DisableCurrentUserRun",
                           "DisableCurrentUserRunOnce"};
    long v = 0;
    // With all four absent, the read returns 0 and -1.
    EXPECT_EQ(0, shell.ReadDisableAutoRun(v));
    EXPECT_EQ(-1, v);
    EXPECT_EQ(1, shell.ApplyDisableAutoRun(1));
    for (const char* n : names) EXPECT_EQ(1, Dword(HKLM, VLT_KEY_POLICIES_EXPLORER, n)) << n;
    EXPECT_EQ(1, shell.ReadDisableAutoRun(v));
    EXPECT_EQ(1, v);
    // A single value at 0 makes the read give 0.
    WriteDword(HKLM, VLT_KEY_POLICIES_EXPLORER, names[3], 0);
    EXPECT_EQ(1, shell.ReadDisableAutoRun(v));
    EXPECT_EQ(0, v);
    // With one value deleted and the rest at 1, the read still returns 1 and gives 0.
    CSystem32::DeleteRegistryValue(VLT_KEY_POLICIES_EXPLORER, names[2], HKLM);
    WriteDword(HKLM, VLT_KEY_POLICIES_EXPLORER, names[3], 1);
    EXPECT_EQ(1, shell.ReadDisableAutoRun(v));
    EXPECT_EQ(0, v);
}

TEST_F(SpecialTweaks, LegalNoticeWritesCaptionAndTextTogether)
{
    // An empty caption and an empty text are still written, and the call returns 1.
    EXPECT_EQ(1, shell.ApplyLegalNotice("", ""));
    EXPECT_EQ("", Text(HKLM, VLT_KEY_WINLOGON, "LegalNoticeCaption"));
    EXPECT_EQ(1, shell.ApplyLegalNotice("Aviso", "Solo, personal autorizado"));
    CString caption, text;
    EXPECT_EQ(1, shell.ReadLegalNotice(caption, text));
    EXPECT_STREQ("Aviso", caption);
    EXPECT_STREQ("Solo, personal autorizado", text);
    // A caption that cannot be written (too long for the registry layer) writes no text either.
    EXPECT_EQ(0, shell.ApplyLegalNotice(CString('c', 300), "nuevo"));
    EXPECT_EQ("Solo, personal autorizado", Text(HKLM, VLT_KEY_WINLOGON, "LegalNoticeText"));
}

TEST_F(SpecialTweaks, AutoLogonOnWritesTheAccountAndOffBlanksIt)
{
    // Checking writes the three account strings and AutoAdminLogon as the text "1".
    EXPECT_EQ(1, shell.ApplyAutoLogon(1, "ana", "secreto", "CASA"));
    EXPECT_EQ("ana", Text(HKLM, VLT_KEY_WINLOGON, "DefaultUserName"));
    EXPECT_EQ("secreto", Text(HKLM, VLT_KEY_WINLOGON, "DefaultPassword"));
    EXPECT_EQ("CASA", Text(HKLM, VLT_KEY_WINLOGON, "DefaultDomainName"));
    EXPECT_EQ("1", Text(HKLM, VLT_KEY_WINLOGON, "AutoAdminLogon"));
    long v = 0;
    CString user, password, domain;
    EXPECT_EQ(1, shell.ReadAutoLogon(v, user, password, domain));
    EXPECT_EQ(1, v);
    EXPECT_STREQ("secreto", password);

    // Unchecking ignores its account arguments, blanks all three strings and writes "0".
    EXPECT_EQ(1, shell.ApplyAutoLogon(0, "ignored", "ignored", "ignored"));
    for (const char* n : {"DefaultUserName", "DefaultPassword", "DefaultDomainName"})
        EXPECT_EQ("", Text(HKLM, VLT_KEY_WINLOGON, n)) << n;
    EXPECT_EQ("0", Text(HKLM, VLT_KEY_WINLOGON, "AutoAdminLogon"));

    // Only the exact text "1" reads as on.
    WriteString(HKLM, VLT_KEY_WINLOGON, "AutoAdminLogon", "01");
    EXPECT_EQ(1, shell.ReadAutoLogon(v, user, password, domain));
    EXPECT_EQ(0, v);

    // Auto logon is not switched on when the account cannot be stored.
    EXPECT_EQ(0, shell.ApplyAutoLogon(1, CString('u', 300), "p", "d"));
    EXPECT_EQ("01", Text(HKLM, VLT_KEY_WINLOGON, "AutoAdminLogon"));
}

TEST_F(SpecialTweaks, CachedLogonsCountWritesPositivesAndZeroOnlyOverAValue)
{
    // Zero over a missing value returns 0 and creates nothing; negative numbers also return 0.
    EXPECT_EQ(0, shell.ApplyCachedLogonsCount(0));
    EXPECT_EQ(-99, Dword(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount"));
    EXPECT_EQ(0, shell.ApplyCachedLogonsCount(-2));
    EXPECT_EQ(1, shell.ApplyCachedLogonsCount(10));
    EXPECT_EQ(10, Dword(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount"));
    // Zero is written only when a value already exists.
    EXPECT_EQ(1, shell.ApplyCachedLogonsCount(0));
    EXPECT_EQ(0, Dword(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount"));
}

// Many systems keep the count as text: it reads as its number, and text that is no number as missing.
TEST_F(SpecialTweaks, CachedLogonsCountStoredAsTextReadsAsItsNumber)
{
    // Each case gives the stored text, the expected result and the expected number; the odd
    // starting value in v shows that the read sets v in every case, -1 on failure.
    struct Row {
        const char* text;
        int result;
        long value;
    } rows[] = {{"10", 1, 10}, {"0", 1, 0}, {"ab", 0, -1}, {"", 0, -1}};
    for (const Row& r : rows) {
        WriteString(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount", r.text);
        long v = 0x12345678;
        EXPECT_EQ(r.result, shell.ReadCachedLogonsCount(v)) << r.text;
        EXPECT_EQ(r.value, v) << r.text;
    }
}

// A number written over a value kept as text stays text; over a number or nothing, a DWORD.
TEST_F(SpecialTweaks, NumbersWrittenOverTextStayText)
{
    // Over existing REG_SZ "10", writing 5 keeps the type and stores "5" with its NUL.
    WriteString(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount", "10");
    EXPECT_EQ(1, shell.ApplyCachedLogonsCount(5));
    RawValue raw = ReadRaw(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount");
    ASSERT_TRUE(raw.found);
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), raw.type);
    EXPECT_EQ(std::string("5\0", 2), std::string(raw.data.begin(), raw.data.end()));

    // Text that is no number is still text, so 30 is stored as "30"; MaxThread, absent before,
    // becomes a DWORD.
    WriteString(HKLM, VLT_KEY_LANMAN_WS, "MaxCmds", "abc");  // text that is no number: still text
    EXPECT_EQ(1, performance.ApplyMaxCmds(30));
    EXPECT_EQ("30", Text(HKLM, VLT_KEY_LANMAN_WS, "MaxCmds"));
    EXPECT_EQ(30, Dword(HKLM, VLT_KEY_LANMAN_WS, "MaxThread"));  // absent before: a DWORD

    // Over an existing DWORD the number stays a DWORD.
    WriteDword(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount", 10);
    EXPECT_EQ(1, shell.ApplyCachedLogonsCount(4));
    EXPECT_EQ(4, Dword(HKLM, VLT_KEY_WINLOGON, "cachedlogonscount"));
}

TEST_F(SpecialTweaks, DefaultSearchProviderAndVendorDefaults)
{
    long v = 0;
    // Nothing stored reads with result 0 and -1.
    EXPECT_EQ(0, shell.ReadDefaultSearch(v));
    EXPECT_EQ(-1, v);
    // Checking writes five values across three keys from kDefaultSearchProvider, including the
    // key's default value as the URL template.
    EXPECT_EQ(1, shell.ApplyDefaultSearch(1));
    EXPECT_EQ(kDefaultSearchProvider.searchBar, Text(HKCU, VLT_KEY_IE_MAIN, "Search Bar"));
    EXPECT_EQ(kDefaultSearchProvider.searchPage, Text(HKCU, VLT_KEY_IE_MAIN, "Search Page"));
    EXPECT_EQ(kDefaultSearchProvider.urlTemplate, Text(HKCU, VLT_KEY_SEARCH_URL, ""));
    EXPECT_EQ(kDefaultSearchProvider.provider, Text(HKCU, VLT_KEY_SEARCH_URL, "provider"));
    EXPECT_EQ(kDefaultSearchProvider.searchBar, Text(HKCU, VLT_KEY_IE_SEARCH, "SearchAssistant"));
    // The template must keep its %s placeholder for the search term.
    EXPECT_NE(std::string::npos, std::string(kDefaultSearchProvider.urlTemplate).find("%s"));
    EXPECT_EQ(1, shell.ReadDefaultSearch(v));
    EXPECT_EQ(1, v);

    // Unchecking writes the vendor defaults and blanks the provider; the read then gives 0 with
    // result 1.
    EXPECT_EQ(1, shell.ApplyDefaultSearch(0));
    EXPECT_EQ(kVendorSearchDefaults.searchPage, Text(HKCU, VLT_KEY_IE_MAIN, "Search Page"));
    EXPECT_EQ("", Text(HKCU, VLT_KEY_SEARCH_URL, "provider"));
    EXPECT_NE(std::string::npos, std::string(kVendorSearchDefaults.urlTemplate).find("%s"));
    EXPECT_EQ(1, shell.ReadDefaultSearch(v));
    EXPECT_EQ(0, v);
    // Without Search Bar the read fails again, so that value is required for any read.
    CSystem32::DeleteRegistryValue(VLT_KEY_IE_MAIN, "Search Bar", HKCU);
    EXPECT_EQ(0, shell.ReadDefaultSearch(v));
    EXPECT_EQ(-1, v);
}

TEST_F(SpecialTweaks, InternetExplorerTexts)
{
    CString title;
    // An empty title returns 0 and creates nothing; the read then gives the fixed default title,
    // the same text AbsentRead expects for label 349.
    EXPECT_EQ(0, shell.ApplyWindowTitle(""));
    EXPECT_EQ("<absent>", Text(HKCU, VLT_KEY_IE_MAIN, "Window Title"));
    shell.ReadWindowTitle(title);
    EXPECT_STREQ("Windows Internet Explorer", title);
    EXPECT_EQ(1, shell.ApplyWindowTitle("Mi navegador"));
    EXPECT_EQ(0, shell.ApplyWindowTitle(""));  // an empty title leaves the stored one
    EXPECT_EQ("Mi navegador", Text(HKCU, VLT_KEY_IE_MAIN, "Window Title"));
    // A stored empty title also reads as the default.
    WriteString(HKCU, VLT_KEY_IE_MAIN, "Window Title", "");
    shell.ReadWindowTitle(title);
    EXPECT_STREQ("Windows Internet Explorer", title);

    // Maximum connections: the same number to both; different numbers show nothing.
    long v = 0;
    // Both per-server values get the same number.
    EXPECT_EQ(1, shell.ApplyMaxConnections(8));
    EXPECT_EQ(8, Dword(HKCU, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPer1_0Server"));
    EXPECT_EQ(8, Dword(HKCU, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPerServer"));
    EXPECT_EQ(1, shell.ReadMaxConnections(v));
    EXPECT_EQ(8, v);
    // When the two numbers differ, the read returns 0 and -1.
    WriteDword(HKCU, VLT_KEY_INTERNET_SETTINGS, "MaxConnectionsPerServer", 4);
    EXPECT_EQ(0, shell.ReadMaxConnections(v));
    EXPECT_EQ(-1, v);
}

TEST_F(SpecialTweaks, MediaPlayerTitleBarEmptyClearsButNeverCreates)
{
    // Empty text returns 0 and does not create the value.
    EXPECT_EQ(0, shell.ApplyMediaPlayerTitleBar(""));
    EXPECT_EQ("<absent>", Text(HKCU, VLT_KEY_MEDIA_PLAYER_POLICY, "TitleBar"));
    EXPECT_EQ(1, shell.ApplyMediaPlayerTitleBar("Música"));
    EXPECT_EQ("M\xFAsica", Text(HKCU, VLT_KEY_MEDIA_PLAYER_POLICY, "TitleBar"));
    // Over an existing value, empty text is written and the call returns 1.
    EXPECT_EQ(1, shell.ApplyMediaPlayerTitleBar(""));
    EXPECT_EQ("", Text(HKCU, VLT_KEY_MEDIA_PLAYER_POLICY, "TitleBar"));
}
