// What the shipped programs tell Windows about themselves: Veltra6.exe's version resource carries
// the release number of the file VERSION, and every shipped program has a manifest with the rights
// it runs with.
#include "test_support.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>

using namespace vlttest;

namespace {

// "6.0.0" from the file VERSION as the build copied it into the test data.
std::string ReleaseNumber()
{
    std::string text = ReadFileBytes(TestDataPath("VERSION"));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

struct VersionBlock {
    std::vector<BYTE> data;
    bool Load(const CString& path)
    {
        DWORD ignored = 0;
        DWORD size = GetFileVersionInfoSizeA(path, &ignored);
        if (!size) return false;
        data.resize(size);
        return GetFileVersionInfoA(path, 0, size, data.data()) != FALSE;
    }
    std::string Text(const char* name)
    {
        char* value = nullptr;
        UINT length = 0;
        std::string sub = std::string("\\StringFileInfo\\0C0A04E4\\") + name;
        if (!VerQueryValueA(data.data(), sub.c_str(), reinterpret_cast<void**>(&value), &length) || !value) return "<none>";
        return std::string(value);
    }
};

std::string Manifest(const CString& path)
{
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) return "<not loaded>";
    std::string text = "<no manifest>";
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (found) {
        const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
        text.assign(bytes, SizeofResource(module, found));
    }
    FreeLibrary(module);
    return text;
}

}  // namespace

TEST(VersionResource, NumbersAndTextsComeFromTheReleaseNumber)
{
    const std::string release = ReleaseNumber();
    ASSERT_FALSE(release.empty());
    unsigned major = 99, minor = 99, patch = 99;
    ASSERT_EQ(3, std::sscanf(release.c_str(), "%u.%u.%u", &major, &minor, &patch)) << release;

    VersionBlock block;
    ASSERT_TRUE(block.Load(ProgramDir() + "\\Veltra6.exe"));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(block.data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(0xFEEF04BDu, fixed->dwSignature);
    EXPECT_EQ(MAKELONG(minor, major), fixed->dwFileVersionMS);
    EXPECT_EQ(MAKELONG(0, patch), fixed->dwFileVersionLS);
    EXPECT_EQ(MAKELONG(minor, major), fixed->dwProductVersionMS);
    EXPECT_EQ(MAKELONG(0, patch), fixed->dwProductVersionLS);
    EXPECT_EQ(static_cast<DWORD>(VFT_APP), fixed->dwFileType);

    EXPECT_EQ(release, block.Text("FileVersion"));
    EXPECT_EQ(release, block.Text("ProductVersion"));
    EXPECT_EQ("Veltra", block.Text("ProductName"));
    EXPECT_EQ("Orvanti", block.Text("CompanyName"));
    EXPECT_EQ("Veltra6.exe", block.Text("OriginalFilename"));
    EXPECT_EQ(Printable("Veltra, optimizaci\xF3n y mantenimiento del sistema"),
              Printable(block.Text("FileDescription")));

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(block.data.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    ASSERT_GE(length, 4u);
    EXPECT_EQ(0x0C0A, translation[0]);
    EXPECT_EQ(1252, translation[1]);
}

// The program and vltscan write below their own folder and under HKLM, so they ask for
// administrator rights; the other tools only read or clean the user's own folders.
TEST(Manifest, EachShippedProgramStatesItsRights)
{
    struct Case {
        const char* file;
        const char* level;
    };
    const Case cases[] = {
        {"Veltra6.exe", "requireAdministrator"}, {"vltscan.exe", "requireAdministrator"},
        {"vltclean.exe", "asInvoker"},           {"vltburn.exe", "asInvoker"},
        {"vltinfo.exe", "asInvoker"},            {"vltcpuid.exe", "asInvoker"},
    };
    for (const Case& c : cases) {
        const std::string manifest = Manifest(ProgramDir() + "\\" + c.file);
        const std::string wanted = std::string("level=\"") + c.level + "\"";
        EXPECT_NE(std::string::npos, manifest.find(wanted)) << c.file << ": " << manifest;
        EXPECT_NE(std::string::npos, manifest.find("uiAccess=\"false\"")) << c.file;
    }
}

// Every shipped program declares the systems it was made for, from Vista to Windows 10 and 11, so
// that Windows tells it its true version instead of the 6.2 it tells programs that declare none.
TEST(Manifest, EachShippedProgramDeclaresTheSystemsItKnows)
{
    const char* const programs[] = {"Veltra6.exe", "vltscan.exe", "vltclean.exe",
                                    "vltburn.exe", "vltinfo.exe", "vltcpuid.exe"};
    const char* const systems[] = {
        "<supportedOS Id=\"{e2011457-1546-43c5-a5fe-008deee3d3f0}\"/>",   // Vista
        "<supportedOS Id=\"{35138b9a-5d96-4fbd-8e2d-a2440225f93a}\"/>",   // 7
        "<supportedOS Id=\"{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}\"/>",   // 8
        "<supportedOS Id=\"{1f676c76-80e1-4239-95bb-83d0f6d0da78}\"/>",   // 8.1
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",   // 10 and 11
    };
    for (const char* program : programs) {
        const std::string manifest = Manifest(ProgramDir() + "\\" + program);
        EXPECT_NE(std::string::npos,
                  manifest.find("<compatibility xmlns=\"urn:schemas-microsoft-com:compatibility.v1\">"))
            << program;
        for (const char* system : systems) EXPECT_NE(std::string::npos, manifest.find(system)) << program << ": " << system;
    }
}

// A program of the build that is no shipped program (a test) carries no manifest of ours.
TEST(Manifest, TestProgramsCarryNone)
{
    EXPECT_EQ("<no manifest>", Manifest(ProgramDir() + "\\test_release_resources.exe"));
}
