// The device report: the tree arranged and written from recorded classes, the class listing's
// fallback to the setup API on doubles, and the machine's own classes under Wine (whose setup API
// lists a fixed set of seven classes while the configuration manager reports none).
#include "device_report.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::string S(const CString& s)
{
    return std::string(s.GetString());
}

CDeviceClassRecord Class(const char* name, const char* desc, std::vector<CString> devices)
{
    CDeviceClassRecord r;
    r.name = name;
    r.description = desc;
    r.devices = devices;
    return r;
}

TEST(DeviceTree, ArrangedAndWrittenFromRecordedClasses)
{
    std::vector<CDeviceClassRecord> classes = {
        Class("Ports", "Puertos (COM & LPT)", {"Puerto de comunicaciones (COM2)", "Puerto de comunicaciones (COM1)"}),
        Class("Image", "", {}),                          // all devices absent: not shown
        Class("DiskDrive", "", {"Wine disk drive"}),     // no description: its name
        Class("Display", "adaptadores de pantalla", {"Wine Adapter"}),
    };
    EXPECT_EQ("EQUIPO\r\n"
              "  adaptadores de pantalla\r\n"
              "    Wine Adapter\r\n"
              "  DiskDrive\r\n"
              "    Wine disk drive\r\n"
              "  Puertos (COM & LPT)\r\n"
              "    Puerto de comunicaciones (COM1)\r\n"
              "    Puerto de comunicaciones (COM2)\r\n",
              S(DeviceTreeText("EQUIPO", ArrangeDeviceClasses(classes))));
}

TEST(DeviceTree, ClassLabelIsTheDescriptionOrTheName)
{
    EXPECT_EQ("Monitor", S(DeviceClassLabel(Class("Monitor", "", {}))));
    EXPECT_EQ("Monitores", S(DeviceClassLabel(Class("Monitor", "Monitores", {}))));
}

// Doubles of the two class listings.
int g_cmClasses = 0;  // classes the configuration manager reports
int g_cmCalls = 0;
const GUID kGuidA = {0x4d36e967, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
const GUID kGuidB = {0x4d36e968, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};
const GUID kGuidC = {0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

DWORD WINAPI FakeCm(ULONG index, LPGUID guid, ULONG)
{
    ++g_cmCalls;
    if (index == 1 && g_cmClasses > 1) return 0x1F;  // invalid data: the index is skipped
    if (static_cast<int>(index) >= g_cmClasses) return 0x25;  // no such value
    *guid = index == 0 ? kGuidA : kGuidB;
    return 0;
}
BOOL WINAPI FakeBuildList(DWORD, LPGUID guids, DWORD size, PDWORD required)
{
    *required = 2;
    if (size < 2) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    guids[0] = kGuidB;
    guids[1] = kGuidC;
    return TRUE;
}

TEST(DeviceTree, ImagesOfTheRootAndTheClasses)
{
    // class images in the list, the root's image (the computer's bitmap appended last)
    struct Root { int count; int image; } roots[] = {{0, 0}, {1, 1}, {25, 25}};
    for (const Root& r : roots) EXPECT_EQ(r.image, DeviceTreeRootImage(r.count)) << r.count;

    // a class's index as the setup API gave it, the images in the list, the image its items wear
    struct Row { int index; int count; int image; } rows[] = {
        {0, 25, 0}, {24, 25, 24}, {3, 4, 3},
        {25, 25, -2},   // the computer's bitmap is no class's image
        {-1, 25, -2},   // the class has no index
        {0, 0, -2},     // no class image list (Wine)
        {5, 0, -2},
    };
    for (const Row& r : rows) {
        CDeviceClassRecord c = Class("Ports", "", {"COM1"});
        c.image = r.index;
        EXPECT_EQ(r.image, DeviceTreeClassImage(c, r.count)) << r.index << " of " << r.count;
    }
}

TEST(DeviceClasses, SetupListingWhenTheConfigurationManagerReportsNone)
{
    CDeviceClassApi api;
    api.cmEnumerate = FakeCm;
    api.buildList = FakeBuildList;

    g_cmClasses = 0;
    bool fromSetup = false;
    std::vector<GUID> g = ListDeviceClasses(api, &fromSetup);
    EXPECT_TRUE(fromSetup);
    ASSERT_EQ(2u, g.size());
    EXPECT_TRUE(IsEqualGUID(kGuidB, g[0]));
    EXPECT_TRUE(IsEqualGUID(kGuidC, g[1]));

    g_cmClasses = 3;  // index 0 and 2 read, index 1 skipped
    g = ListDeviceClasses(api, &fromSetup);
    EXPECT_FALSE(fromSetup);
    ASSERT_EQ(2u, g.size());
    EXPECT_TRUE(IsEqualGUID(kGuidA, g[0]));
    EXPECT_TRUE(IsEqualGUID(kGuidB, g[1]));
}

TEST(DeviceReportOnSystem, ListsTheSetupClassesWithTheirDevices)
{
    std::vector<CDeviceClassRecord> classes;
    CString reason;
    ASSERT_TRUE(GatherDeviceClasses(classes, reason)) << S(reason);
    // Wine's setup API knows these classes (whether a disk is present depends on the host).
    std::string names;
    for (const CDeviceClassRecord& c : classes) names += S(c.name) + ";";
    for (const char* known : {"DiskDrive;", "Display;", "Monitor;", "Ports;", "System;", "Image;", "HIDClass;"})
        EXPECT_NE(std::string::npos, names.find(known)) << names;

    CString text;
    ASSERT_TRUE(DeviceReportText(text, reason)) << S(reason);
    const std::string t = S(text);
    EXPECT_EQ(0u, t.find(S(DeviceComputerName()) + "\r\n  ")) << t;
    // Wine's display driver rewrites the display and monitor class keys when it starts, sometimes
    // without their descriptions: the label is the description the key holds now, or the class name.
    const auto label = [](const char* guid, const char* name) {
        char value[256] = {};
        DWORD size = sizeof value - 1;
        const std::string key = std::string("System\\CurrentControlSet\\Control\\Class\\") + guid;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS ||
            !value[0])
            return std::string(name);
        return std::string(value);
    };
    const std::string display = label("{4D36E968-E325-11CE-BFC1-08002BE10318}", "Display");
    const std::string monitor = label("{4D36E96E-E325-11CE-BFC1-08002BE10318}", "Monitor");
    EXPECT_NE(std::string::npos, t.find("\r\n  " + display + "\r\n    Wine Adapter\r\n")) << t;
    EXPECT_NE(std::string::npos, t.find("\r\n  " + monitor + "\r\n    Generic Non-PnP Monitor\r\n")) << t;
    // A class without present devices (the imaging devices here) is not listed.
    for (const CDeviceClassRecord& c : classes)
        if (c.devices.empty()) EXPECT_EQ(std::string::npos, t.find("  " + S(DeviceClassLabel(c)) + "\r\n")) << t;
}

}  // namespace
