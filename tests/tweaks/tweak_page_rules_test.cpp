// The rules of the tweak tab pages without a window: what the controls show for a value, which
// rows "Aplicar" writes with what value, the help text of a row, where rows stand, the line that
// names refused settings; and the engine telling "nothing to write" from "write refused" on the
// registry, with a key whose ACL denies setting values.
#include "test_support.h"
#include "tweak_fixture.h"
#include "tweak_page_rules.h"

#include <aclapi.h>
#include <sddl.h>
#include <gtest/gtest.h>

#include <string>

using namespace vlttest;

namespace {

const CTweakRow& Row(int tab, UINT label)
{
    const CTweakTab& t = TweakTab(tab);
    for (int r = 0; r < t.count; ++r)
        if (t.rows[r].labelId == label) return t.rows[r];
    ADD_FAILURE() << "no row " << label;
    return t.rows[0];
}

CTweakRowState State(bool checked, const char* e0 = "", const char* e1 = "", const char* e2 = "")
{
    CTweakRowState s;
    s.checked = checked;
    s.edit[0] = e0;
    s.edit[1] = e1;
    s.edit[2] = e2;
    return s;
}

std::string Show(const CTweakRowState& s)
{
    return std::string(s.checked ? "[x]" : "[ ]") + " " + s.edit[0].GetString() + "|" + s.edit[1].GetString() + "|" +
           s.edit[2].GetString();
}

CTweakValue Value(long n, const char* t0 = "", const char* t1 = "", const char* t2 = "")
{
    CTweakValue v(n);
    v.text[0] = t0;
    v.text[1] = t1;
    v.text[2] = t2;
    return v;
}

}  // namespace

TEST(TweakPageRules, DisplayStateOfLoadedValues)
{
    struct Case {
        int tab;
        UINT label;
        CTweakValue value;
        const char* expect;
    } cases[] = {
        {kTabPerformance3, 257, Value(1), "[x] ||"},
        {kTabPerformance3, 257, Value(0), "[ ] ||"},
        {kTabPerformance3, 257, Value(-1), "[ ] ||"},       // missing: clear, so "Deshacer" clears a tick
        {kTabPerformance3, 264, Value(38), "[ ] ||"},       // a number other than 1 shows clear
        {kTabPerformance4, 273, Value(5000), "[ ] 5||"},    // HungAppTimeout in seconds
        {kTabPerformance4, 275, Value(400), "[ ] 1||"},     // MenuShowDelay divided by 300
        {kTabPerformance4, 275, Value(200), "[ ] ||"},      // 0 after the division shows nothing
        {kTabPerformance4, 274, Value(-1), "[ ] ||"},
        {kTabPerformance1, 247, Value(2000), "[ ] 2||"},    // ComBoostTime divided by 1000
        {kTabPerformance2, 250, Value(0, "-1"), "[ ] ||"},  // a missing System.ini text
        {kTabPerformance2, 250, Value(0, "0.5"), "[ ] 0.5||"},
        {kTabPerformance3, 267, Value(16), "[ ] 16||"},
        {kTabNetwork2, 353, Value(-1), "[ ] ||"},           // the two limits differ
        {kTabNetwork2, 353, Value(8), "[ ] 8||"},
        {kTabNetwork2, 351, Value(0, "C:\\Bajadas"), "[ ] C:\\Bajadas||"},
        {kTabLogOnOff, 313, Value(0, "Aviso", "Texto"), "[ ] Aviso|Texto|"},
        {kTabLogOnOff, 317, Value(1, "ana", "secreto", "CASA"), "[x] ana|secreto|CASA"},
        {kTabDesktop2, 304, Value(15), "[ ] 15||"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expect, Show(DisplayState(Row(c.tab, c.label), c.value))) << c.label << " " << c.value.number;
}

TEST(TweakPageRules, ApplyWritesChangedApplicableRowsOnPerformanceTabsAndEveryBoundRowOnCustomizationTabs)
{
    struct Case {
        int tab;
        UINT label;
        OPERATESYSTEM os;
        CTweakRowState shown, now;
        bool apply;
        long number;
        const char* text;
    } cases[] = {
        // Performance: a changed checkbox writes its tick, an untouched one nothing.
        {kTabPerformance3, 257, OS_WINXP, State(false), State(true), true, 1, ""},
        {kTabPerformance3, 262, OS_WINXP, State(true), State(false), true, 0, ""},
        {kTabPerformance3, 257, OS_WINXP, State(false), State(false), false, 0, ""},
        {kTabPerformance3, 257, OS_WINXP, State(true), State(true), false, 0, ""},
        // A grey row (not for the running Windows) writes nothing even when changed.
        {kTabPerformance3, 257, OS_WIN98, State(false), State(true), false, 0, ""},
        {kTabPerformance1, 245, OS_WINXP, State(false, "2"), State(true, "3"), false, 0, ""},
        // A number is written back times its display divisor, only with its box unlocked and changed.
        {kTabPerformance4, 273, OS_WINXP, State(false, "5"), State(true, "7"), true, 7000, ""},
        {kTabPerformance4, 275, OS_WINXP, State(false, "1"), State(true, "2"), true, 600, ""},
        {kTabPerformance4, 273, OS_WINXP, State(false, "5"), State(false, "7"), false, 0, ""},
        {kTabPerformance4, 273, OS_WINXP, State(false, "5"), State(true, "5"), false, 0, ""},
        {kTabPerformance3, 267, OS_WINNT, State(false, ""), State(true, "50"), true, 50, ""},
        {kTabPerformance2, 252, OS_WINXP, State(false, "256"), State(true, "512"), true, 512, ""},
        {kTabPerformance2, 251, OS_WIN2000, State(false, ""), State(true, "D:"), true, 0, "D:"},
        {kTabPerformance1, 247, OS_WIN98, State(false, ""), State(true, "3"), true, 3000, ""},
        // Customization: every bound row, whether changed or not.
        {kTabDesktop2, 301, OS_WINXP, State(false), State(false), true, 0, ""},
        {kTabSystem, 333, OS_WIN98, State(false), State(true), true, 1, ""},
        {kTabDesktop2, 304, OS_WINXP, State(false, "15"), State(false, "15"), true, 15, ""},
        {kTabDesktop2, 294, OS_WINXP, State(false), State(true), false, 0, ""},  // shown, not bound
        {kTabLogOnOff, 321, OS_WINXP, State(false, "10"), State(true, "5"), false, 0, ""},  // snapshot only
        {kTabNetwork2, 349, OS_WINXP, State(false, "a"), State(false, "Mi IE"), true, 0, "Mi IE"},
        {kTabNetwork2, 353, OS_WINXP, State(false, ""), State(false, "6"), true, 6, ""},
        // An empty number box writes nothing (the two connection limits differ, or none is stored).
        {kTabNetwork2, 353, OS_WINXP, State(false, ""), State(false, ""), false, 0, ""},
        {kTabDesktop2, 304, OS_WINXP, State(false, ""), State(false, ""), false, 0, ""},
        // Auto logon untouched is not written, so an unticked box never blanks the account.
        {kTabLogOnOff, 317, OS_WINXP, State(false, "ana", "", "CASA"), State(false, "ana", "", "CASA"), false, 0, ""},
    };
    for (const Case& c : cases) {
        const CTweakRow& row = Row(c.tab, c.label);
        CTweakValue value;
        const bool apply = DecideApply(row, PageKindOfTab(c.tab), c.os, c.shown, c.now, value);
        EXPECT_EQ(c.apply, apply) << c.label;
        if (!apply || !c.apply) continue;
        if (RowCarriesText(row)) EXPECT_EQ(std::string(c.text), value.text[0].GetString()) << c.label;
        else EXPECT_EQ(c.number, value.number) << c.label;
    }

    // Auto logon: the tick and the three texts.
    CTweakValue value;
    ASSERT_TRUE(DecideApply(Row(kTabLogOnOff, 317), kTweakPageCustomization, OS_WINXP, State(false),
                            State(true, "ana", "clave", "CASA"), value));
    EXPECT_EQ(1, value.number);
    EXPECT_STREQ("ana", value.text[0]);
    EXPECT_STREQ("clave", value.text[1]);
    EXPECT_STREQ("CASA", value.text[2]);
}

TEST(TweakPageRules, HelpTextJoinsHelpDefaultAndSystemLines)
{
    struct Case {
        int tab;
        UINT label;
        const char* expect;
    } cases[] = {
        {kTabPerformance1, 238, "<150><148><144>"},
        {kTabPerformance1, 239, "<151><379>"},
        {kTabPerformance3, 260, "<466><147><145>"},
        {kTabPerformance4, 279, "<399><148><402>"},
        {kTabDesktop1, 283, "<377><148><143>"},
        {kTabDesktop2, 304, "<724><143>"},
        {kTabSecurity, 681, "<742><148><144>"},
        {kTabNetwork1, 343, "<766><147><143>"},
        {kTabDesktop2, 294, ""},  // a row without help
    };
    auto load = [](UINT id) {
        CString s;
        s.Format("<%u>", id);
        return s;
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(c.expect), ComposeTweakHelp(Row(c.tab, c.label), load).GetString()) << c.label;
}

TEST(TweakPageRules, RowsStandInTwoColumnsThirtyPixelsApart)
{
    struct Case {
        int tab;
        int row;
        RECT check, label, edit;
    } cases[] = {
        {kTabPerformance1, 0, {20, 15, 36, 31}, {40, 15, 220, 50}, {0, 0, 0, 0}},
        {kTabPerformance1, 3, {20, 105, 36, 121}, {40, 105, 220, 140}, {220, 105, 270, 123}},
        {kTabPerformance1, 5, {20, 165, 36, 181}, {40, 165, 220, 200}, {220, 165, 270, 183}},
        {kTabPerformance1, 6, {300, 15, 316, 31}, {320, 15, 500, 50}, {500, 15, 550, 33}},
        {kTabPerformance1, 11, {300, 165, 316, 181}, {320, 165, 500, 200}, {500, 165, 550, 183}},
        {kTabPerformance2, 6, {300, 15, 316, 31}, {320, 15, 500, 50}, {500, 15, 550, 33}},
        {kTabSecurity, 6, {300, 15, 316, 31}, {320, 15, 500, 50}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CTweakRowPlace places[16];
        PlaceTweakRows(TweakTab(c.tab), places);
        const CTweakRowPlace& p = places[c.row];
        EXPECT_TRUE(EqualRect(&c.check, &p.check)) << c.tab << ":" << c.row;
        EXPECT_TRUE(EqualRect(&c.label, &p.label)) << c.tab << ":" << c.row;
        EXPECT_TRUE(EqualRect(&c.edit, &p.edit[0])) << c.tab << ":" << c.row;
    }

    // The logon tab: the legal notice takes three slots at the bottom of the first column, auto
    // logon four in the second, its boxes one under the other.
    CTweakRowPlace logon[8];
    PlaceTweakRows(TweakTab(kTabLogOnOff), logon);
    EXPECT_EQ(105, logon[3].label.top);
    EXPECT_EQ(135, logon[3].edit[0].top);
    EXPECT_EQ(165, logon[3].edit[1].top);
    EXPECT_EQ(300, logon[5].check.left);
    EXPECT_EQ(45, logon[5].check.top);
    EXPECT_EQ(75, logon[5].edit[0].top);
    EXPECT_EQ(135, logon[5].edit[2].top);
    EXPECT_EQ(165, logon[6].check.top);
    EXPECT_EQ(300, logon[6].check.left);
}

TEST(TweakPageRules, RefusedNoteNamesEachSettingWithTheSystemsError)
{
    const CRefusedRow rows[] = {{"Unidad USB (Protegida contra escritura)", 5}, {"Separaci\xF3n de prioridad", 1021}};
    EXPECT_STREQ("No guardado: Unidad USB (Protegida contra escritura) (error 5); Separaci\xF3n de prioridad (error 1021)",
                 RefusedNote("No guardado:", rows, 2));
    EXPECT_STREQ("", RefusedNote("No guardado:", rows, 0));
}

// ---------------------------------------------------------------------------------------------
// The engine: written, nothing to write, refused.

namespace {

const char* const kStorageKey = "SYSTEM\\CurrentControlSet\\Control\\StorageDevicePolicies";

DWORD Dword(const RawValue& v)
{
    DWORD d = 0xFFFFFFFF;
    if (v.found && v.type == REG_DWORD && v.data.size() == 4) memcpy(&d, v.data.data(), 4);
    return d;
}

class TweakApplyOutcomes : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    static void Clean()
    {
        SetKeyAcl(HKEY_LOCAL_MACHINE, kStorageKey, "D:(A;;KA;;;WD)", true);
        DeleteTree(HKEY_LOCAL_MACHINE, kStorageKey);
    }
    PerformanceTweakSet group;
};

}  // namespace

TEST_F(TweakApplyOutcomes, WrittenNothingToWriteAndRefusedAreToldApart)
{
    const CTweakRow& usb = Row(kTabPerformance4, 279);  // WriteProtect, conditional: 0 writes only over a value

    CTweakApplyResult r = group.ApplyTweakOutcome(usb, CTweakValue(0L));
    EXPECT_EQ(kTweakNothingWritten, r.outcome) << "absent and switched off: nothing to write";
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kStorageKey));

    r = group.ApplyTweakOutcome(usb, CTweakValue(1L));
    EXPECT_EQ(kTweakWritten, r.outcome);
    EXPECT_EQ(1u, Dword(ReadRaw(HKEY_LOCAL_MACHINE, kStorageKey, "WriteProtect")));

    // The key refuses new values (as HKLM refuses a standard user).
    ASSERT_TRUE(SetKeyAcl(HKEY_LOCAL_MACHINE, kStorageKey, "D:(D;;0x2;;;WD)(A;;KA;;;WD)", true));
    r = group.ApplyTweakOutcome(usb, CTweakValue(1L));
    EXPECT_EQ(kTweakRefused, r.outcome);
    EXPECT_EQ(static_cast<DWORD>(ERROR_ACCESS_DENIED), r.error);
    EXPECT_EQ(0, group.ApplyTweak(usb, CTweakValue(1L))) << "the plain apply still says 0";

    // The next apply starts afresh: after the refusal is lifted it writes again.
    ASSERT_TRUE(SetKeyAcl(HKEY_LOCAL_MACHINE, kStorageKey, "D:(A;;KA;;;WD)", true));
    r = group.ApplyTweakOutcome(usb, CTweakValue(0L));
    EXPECT_EQ(kTweakWritten, r.outcome);
    EXPECT_EQ(0u, Dword(ReadRaw(HKEY_LOCAL_MACHINE, kStorageKey, "WriteProtect")));
}

TEST_F(TweakApplyOutcomes, DeletingWhatIsAlreadyGoneIsNoRefusal)
{
    // "Ocultar flecha de acceso directo" ticked deletes "IsShortcut" from lnkfile and piffile.
    ShellTweakSet shell;
    tweaktest::ClearAllTweaks();
    const CTweakApplyResult r = shell.ApplyTweakOutcome(Row(kTabDesktop1, 291), CTweakValue(1L));
    EXPECT_NE(kTweakRefused, r.outcome) << r.error;
}
