// What the registry page shows, from count texts and finding records written out here.
#include "registry_summary.h"

#include <gtest/gtest.h>

namespace {

struct CTexts {
    CString labels[16];
    CString counts[16];
};

CTexts Texts(const char* const (&counts)[16])
{
    CTexts t;
    for (int i = 0; i < 16; ++i) {
        t.labels[i].Format("L%d", i);
        t.counts[i] = counts[i];
    }
    return t;
}

}  // namespace

TEST(RegistrySummary, StageTextsOfTheScan)
{
    const struct {
        int stage;
        const char* text;
    } rows[] = {
        {0, "Preparando para explorar el registro del sistema"},
        {1, "Explorando la ra\xEDz del registro"},
        {2, "Explorando la m\xE1quina local"},
        {3, "Explorando los accesos directos, DLL, fuentes y extensiones de archivos..."},
        {4, ""},
        {-1, ""},
    };
    for (const auto& r : rows) EXPECT_STREQ(r.text, RegistryScanStageText(r.stage)) << r.stage;
}

TEST(RegistrySummary, TwoBlocksOfLabelAndCountText)
{
    // Count texts at indexes 0 to 15 are "(1)" to "(16)", so each expected line shows which index
    // it came from.
    const char* const counts[16] = {"(1)", "(2)", "(3)", "(4)", "(5)", "(6)", "(7)", "(8)",
                                    "(9)", "(10)", "(11)", "(12)", "(13)", "(14)", "(15)", "(16)"};
    CTexts t = Texts(counts);
    // Indexes 0 to 7 form the first block. It has the header "Registry Optimizer:", a blank line,
    // and then one line per index, each made of the label followed by the count text. Every line
    // in this block ends in a newline, the last one too.
    EXPECT_EQ("Registry Optimizer:\n\nL0(1)\nL1(2)\nL2(3)\nL3(4)\nL4(5)\nL5(6)\nL6(7)\nL7(8)\n",
              RegistrySummaryCom(t.labels, t.counts).str());
    // Indexes 8 to 15 form the second block. Its lines are joined by newlines, with no header and
    // no newline after the last one.
    EXPECT_EQ("L8(9)\nL9(10)\nL10(11)\nL11(12)\nL12(13)\nL13(14)\nL14(15)\nL15(16)",
              RegistrySummaryCategories(t.labels, t.counts).str());
    // The label and count are joined with no separator, and the label's leading space is kept.
    EXPECT_EQ(" Valores de ID de clase(3)", RegistrySummaryLine(" Valores de ID de clase", "(3)").str());
}

TEST(RegistrySummary, OnlyTheCategoryCountsEnableTheFix)
{
    const struct {
        const char* counts[16];
        bool canFix;
    } rows[] = {
        // Broken COM registrations alone.
        {{"(5)", "(1)", "(2)", "(3)", "(4)", "(9)", "(7)", "(1)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)"}, false},
        // One missing font.
        {{"(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(1)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)"}, true},
        // The last category.
        {{"(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(2)"}, true},
        // Before the category stage ran: nothing to fix.
        {{"(3)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "", "", "", "", "", "", "", ""}, false},
        {{"(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)", "(0)"}, false},
    };
    // In these rows only nonzero counts at indexes 8 to 15 enable the fix. Nonzero counts at 0 to
    // 7 alone give false, and so do empty texts at 8 to 15.
    for (const auto& r : rows) {
        CTexts t = Texts(r.counts);
        // On failure, the counts at indexes 8 and 15 are printed to show which row broke.
        EXPECT_EQ(r.canFix, RegistryCanFix(t.counts)) << r.counts[8] << r.counts[15];
    }
}

TEST(RegistrySummary, WhereAFindingStandsAndWhyItIsListed)
{
    CScanFinding value;
    // For a value finding, the place is the root's full name, the key and the value name, joined
    // by backslashes.
    value.root = HKEY_CURRENT_USER;
    value.key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    value.value = "VeltraBad";
    value.fix = ScanFix::kDeleteValue;
    EXPECT_EQ("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\VeltraBad",
              RegistryFindingPlace(value).str());
    value.value = "";
    // An empty value name is shown as "@".
    EXPECT_EQ("HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\@", RegistryFindingPlace(value).str());

    CScanFinding key;
    key.root = HKEY_LOCAL_MACHINE;
    key.key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VeltraSound";
    // A key finding without a value name ends its place at the key.
    key.fix = ScanFix::kDeleteKey;
    EXPECT_EQ("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\VeltraSound",
              RegistryFindingPlace(key).str());

    CScanFinding link;
    // A file finding's place is the file path alone, with the root and key left unset.
    link.file = "C:\\users\\Public\\Desktop\\vltbroken.lnk";
    link.fix = ScanFix::kDeleteFile;
    EXPECT_EQ("C:\\users\\Public\\Desktop\\vltbroken.lnk", RegistryFindingPlace(link).str());

    const struct {
        ScanReason reason;
        UINT id;
    } reasons[] = {{ScanReason::kFileMissing, 5450},        {ScanReason::kEntryUnreadable, 5451},
                   {ScanReason::kNoUninstallCommand, 5452}, {ScanReason::kProgramMissing, 5453},
                   {ScanReason::kNoOpenWithList, 5454},     {ScanReason::kUnnamedProgId, 5455},
                   {ScanReason::kOpenCommandMissing, 5456}, {ScanReason::kTargetMissing, 5457},
                   {ScanReason::kLinkUnresolved, 5458}};
    // Each reason maps to a text id, and the ids run from 5450 to 5458 in the order listed above.
    for (const auto& r : reasons) EXPECT_EQ(r.id, RegistryReasonTextId(r.reason));
}
