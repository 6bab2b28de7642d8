// The registry tree deleter against the prefix's real registry: names the ANSI code page cannot
// hold, registry links leading out of the tree, keys that may not be deleted, and the three entry
// points that delete through it.
#include "registry_objects.h"
#include "registry_tree.h"
#include "system32.h"
#include "test_support.h"

#include <gtest/gtest.h>
#include <shlwapi.h>

#include <functional>
#include <string>

using namespace vlttest;

namespace {

const wchar_t* const kTreeW = L"Software\\VeltraTest\\RegTree";
const char* const kTree = "Software\\VeltraTest\\RegTree";
const wchar_t* const kTargetW = L"Software\\VeltraTest\\RegTreeLinkTarget";
// Cyrillic "Ключ" and the CJK "鍵": neither fits Windows-1252.
const wchar_t* const kCyrillic = L"\x041A\x043B\x044E\x0447";
const wchar_t* const kCjk = L"\x9375";

typedef LONG(WINAPI* NtDeleteKeyFn)(HANDLE);

// Removes a link key by its own name with the system's calls, never following it.
void RemoveLinkW(HKEY root, const std::wstring& path)
{
    HKEY h;
    if (RegOpenKeyExW(root, path.c_str(), REG_OPTION_OPEN_LINK, DELETE | KEY_QUERY_VALUE, &h) != ERROR_SUCCESS) return;
    DWORD type = 0;
    if (RegQueryValueExW(h, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
        type == REG_LINK) {
        auto del = reinterpret_cast<NtDeleteKeyFn>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtDeleteKey"));
        del(h);
    }
    RegCloseKey(h);
}

bool KeyExistsW(HKEY root, const std::wstring& path)
{
    HKEY h;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

void CreateKeyW(HKEY root, const std::wstring& path)
{
    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr))
        << "creating a key";
    RegCloseKey(h);
}

class RegistryTree : public ::testing::Test {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    // The links first (by their own names), then the trees with the shell's SHDeleteKeyW.
    void Clean()
    {
        RemoveLinkW(HKEY_CURRENT_USER, std::wstring(kTreeW) + L"\\Link");
        RemoveLinkW(HKEY_CURRENT_USER, std::wstring(kTreeW) + L"\\" + kCyrillic + L"\\Link");
        RemoveLinkW(HKEY_CURRENT_USER, kTreeW);
        SHDeleteKeyW(HKEY_CURRENT_USER, kTreeW);
        RegDeleteKeyW(HKEY_CURRENT_USER, kTreeW);
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, kTargetW);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, kTargetW);
    }

    // The link's target: a value and a subkey with its own value, outside the tree (and its root).
    void MakeTarget()
    {
        WriteString(HKEY_LOCAL_MACHINE, "Software\\VeltraTest\\RegTreeLinkTarget", "Value", "target value");
        WriteString(HKEY_LOCAL_MACHINE, "Software\\VeltraTest\\RegTreeLinkTarget\\Sub", "Inner", "inner value");
    }

    void ExpectTargetUntouched()
    {
        RawValue v = ReadRaw(HKEY_LOCAL_MACHINE, "Software\\VeltraTest\\RegTreeLinkTarget", "Value");
        ASSERT_TRUE(v.found) << "the link's target lost its value";
        EXPECT_EQ(std::string("target value", 13), std::string(v.data.begin(), v.data.end()));
        RawValue inner = ReadRaw(HKEY_LOCAL_MACHINE, "Software\\VeltraTest\\RegTreeLinkTarget\\Sub", "Inner");
        ASSERT_TRUE(inner.found) << "the link's target lost its subkey";
        EXPECT_EQ(std::string("inner value", 12), std::string(inner.data.begin(), inner.data.end()));
    }

    // Makes path a link to the target; false when the registry here cannot make links.
    bool MakeLink(const std::wstring& path)
    {
        HKEY link;
        LONG rc = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK | REG_OPTION_VOLATILE,
                                  KEY_ALL_ACCESS | KEY_CREATE_LINK, nullptr, &link, nullptr);
        if (rc != ERROR_SUCCESS) return false;
        std::wstring dest = std::wstring(L"\\Registry\\Machine\\") + kTargetW;
        rc = RegSetValueExW(link, L"SymbolicLinkValue", 0, REG_LINK, reinterpret_cast<const BYTE*>(dest.c_str()),
                            static_cast<DWORD>(dest.size() * sizeof(wchar_t)));
        RegCloseKey(link);
        return rc == ERROR_SUCCESS && KeyExistsW(HKEY_CURRENT_USER, path + L"\\Sub");
    }

    // The tree: plain keys, keys named outside the ANSI code page (one holding a link), a value.
    void MakeTree(bool withLinks)
    {
        const std::wstring t = kTreeW;
        CreateKeyW(HKEY_CURRENT_USER, t + L"\\plain\\deeper");
        CreateKeyW(HKEY_CURRENT_USER, t + L"\\" + kCyrillic + L"\\child");
        CreateKeyW(HKEY_CURRENT_USER, t + L"\\" + kCjk);
        CreateKeyW(HKEY_CURRENT_USER, t + L"\\" + kCjk + L"\\" + kCyrillic);
        WriteString(HKEY_CURRENT_USER, kTree, "V", "x");
        if (withLinks) {
            MakeTarget();
            ASSERT_TRUE(MakeLink(t + L"\\Link")) << "Wine makes registry links";
            ASSERT_TRUE(MakeLink(t + L"\\" + kCyrillic + L"\\Link"));
        }
    }
};

}  // namespace

TEST_F(RegistryTree, EndsOnNamesOutsideTheCodePageAndRemovesLinksButNotTheirTargets)
{
    MakeTree(true);
    CRegTreeReport report;
    EXPECT_EQ(1, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, kTree, &report));
    EXPECT_FALSE(KeyExistsW(HKEY_CURRENT_USER, kTreeW));
    EXPECT_EQ(0, report.failed) << std::string(report.firstFailedPath.begin(), report.firstFailedPath.end());
    EXPECT_EQ(2, report.linksRemoved);
    // The tree, plain, deeper, Cyrillic, its child, CJK, the Cyrillic below it, the two links.
    EXPECT_EQ(9, report.deleted);
    ExpectTargetUntouched();
}

// Every routine of the program that deletes a key with its subtree gives the same guarantees.
TEST_F(RegistryTree, EveryDeletingRoutineEndsAndLeavesLinkTargetsAlone)
{
    struct Row {
        const char* name;
        std::function<int()> run;  // the routine's result, or 1 where it has none
    } rows[] = {
        {"CSystem32::DeleteRegistryKey", [] { return CSystem32::DeleteRegistryKey(kTree, HKEY_CURRENT_USER); }},
        {"CSystem32::RegDelNode", [] { return CSystem32::RegDelNode(HKEY_CURRENT_USER, kTree); }},
        {"CSystem32::RegDelNodeRecurse",
         [] {
             char path[520];
             strcpy(path, "Software\\VeltraTest\\RegTree\\");
             int rc = CSystem32::RegDelNodeRecurse(HKEY_CURRENT_USER, path);
             return rc == 1 && strcmp(path, kTree) == 0 ? 1 : 0;
         }},
        {"CRegistryObject::DeleteRegSubTree",
         [] {
             CRegistryObject::DeleteRegSubTree(HKEY_CURRENT_USER, kTree);
             return 1;
         }},
    };
    for (const Row& r : rows) {
        Clean();
        MakeTree(true);
        EXPECT_EQ(1, r.run()) << r.name;
        EXPECT_FALSE(KeyExistsW(HKEY_CURRENT_USER, kTreeW)) << r.name;
        ExpectTargetUntouched();
    }
}

TEST_F(RegistryTree, AKeyThatIsItselfALinkGoesAsTheLinkOnly)
{
    MakeTarget();
    CreateKeyW(HKEY_CURRENT_USER, L"Software\\VeltraTest");
    ASSERT_TRUE(MakeLink(kTreeW));
    ASSERT_TRUE(CRegistryTree::IsLink(HKEY_CURRENT_USER, kTreeW));
    CRegTreeReport report;
    EXPECT_EQ(1, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, kTreeW, &report));
    EXPECT_EQ(1, report.deleted);
    EXPECT_EQ(1, report.linksRemoved);
    EXPECT_FALSE(CRegistryTree::IsLink(HKEY_CURRENT_USER, kTreeW));
    EXPECT_FALSE(KeyExistsW(HKEY_CURRENT_USER, kTreeW));
    ExpectTargetUntouched();
}

namespace {
// The real registry calls, except that one key name is refused as a key the user may not delete
// would be (Wine grants DELETE whatever the key's DACL says).
class CDenyingCalls : public CRegTreeCalls {
public:
    explicit CDenyingCalls(const std::wstring& denied) : m_denied(denied) {}
    long Open(HKEY parent, const std::wstring& name, HKEY& key) override
    {
        if (name == m_denied) return ERROR_ACCESS_DENIED;
        return CRegTreeCalls::Open(parent, name, key);
    }

private:
    std::wstring m_denied;
};
}  // namespace

TEST_F(RegistryTree, AKeyThatMayNotBeDeletedStaysWholeAndIsReported)
{
    MakeTree(false);
    const std::wstring locked = std::wstring(kTreeW) + L"\\" + kCyrillic;
    CDenyingCalls calls(kCyrillic);
    CRegTreeReport report;
    EXPECT_EQ(0, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, kTreeW, &report, &calls));
    EXPECT_EQ(locked, report.firstFailedPath);
    EXPECT_EQ(ERROR_ACCESS_DENIED, report.firstError);
    // Both keys of that name are refused (the CJK key holds the second): they, the CJK key and the
    // tree stay; the walk went on past the first refusal.
    EXPECT_EQ(4, report.failed);
    EXPECT_TRUE(KeyExistsW(HKEY_CURRENT_USER, locked + L"\\child")) << "a key it may not delete stays whole";
    EXPECT_TRUE(KeyExistsW(HKEY_CURRENT_USER, std::wstring(kTreeW) + L"\\" + kCjk + L"\\" + kCyrillic));
    EXPECT_FALSE(KeyExistsW(HKEY_CURRENT_USER, std::wstring(kTreeW) + L"\\plain"));
    EXPECT_EQ(2, report.deleted);  // plain and the key below it
    // Deleted again without the refusal, the rest goes.
    EXPECT_EQ(1, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, kTreeW, &report));
    EXPECT_FALSE(KeyExistsW(HKEY_CURRENT_USER, kTreeW));
}

TEST_F(RegistryTree, RefusesTheRootAndCountsAMissingKeyAsDeleted)
{
    CreateKeyW(HKEY_CURRENT_USER, kTreeW);
    CRegTreeReport report;
    EXPECT_EQ(0, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, "", &report));
    EXPECT_EQ(0, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, L"\\\\", &report));
    EXPECT_EQ(0, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, static_cast<const char*>(nullptr), &report));
    EXPECT_TRUE(KeyExistsW(HKEY_CURRENT_USER, kTreeW));
    EXPECT_EQ(1, CRegistryTree::DeleteTree(HKEY_CURRENT_USER, L"Software\\VeltraTest\\RegTree\\Never\\There", &report));
    EXPECT_EQ(0, report.failed);
    EXPECT_EQ(0, report.deleted);
}
