/*
 * Gathers the machine's device classes through setupapi functions looked up at run time, and turns
 * them into the sorted records and text used by the tree and the report. ListDeviceClasses picks
 * the class GUIDs. GatherDeviceClasses turns each GUID into a record with its present devices,
 * description and image index. ArrangeDeviceClasses drops empty classes and sorts, and
 * DeviceTreeText writes the result. CSetupApi loads the module for each gather and frees it when
 * it goes out of scope, so no looked-up pointer outlives that call.
 */
#include "device_report.h"

#include "fw/handles.h"
#include "fw/sysdll.h"
#include "fw/system_error.h"

#include <setupapi.h>
#include <algorithm>

#ifndef CR_SUCCESS
// Used only when the included headers do not define these codes; ListDeviceClasses compares
// against both.
#define CR_SUCCESS 0
#endif
#ifndef CR_NO_SUCH_VALUE
#define CR_NO_SUCH_VALUE 0x25
#endif

CString DeviceClassLabel(const CDeviceClassRecord& record)
{
    return record.description.IsEmpty() ? record.name : record.description;
}

namespace {

// Compares without case first and breaks ties with a case-sensitive compare, so "disk" and "Disk"
// still get a fixed order. Equal strings compare false, as the stable sorts require.
bool LessLabel(const CString& a, const CString& b)
{
    int c = lstrcmpiA(a, b);
    if (c != 0) return c < 0;
    return lstrcmpA(a, b) < 0;
}

}  // namespace

// The vector is taken by value, so each kept class's devices can be sorted in place before it is
// copied out. Labels that compare equal keep their input order.
std::vector<CDeviceClassRecord> ArrangeDeviceClasses(std::vector<CDeviceClassRecord> classes)
{
    std::vector<CDeviceClassRecord> out;
    for (CDeviceClassRecord& c : classes) {
        if (c.devices.empty()) continue;
        std::stable_sort(c.devices.begin(), c.devices.end(), LessLabel);
        out.push_back(c);
    }
    std::stable_sort(out.begin(), out.end(), [](const CDeviceClassRecord& a, const CDeviceClassRecord& b) {
        return LessLabel(DeviceClassLabel(a), DeviceClassLabel(b));
    });
    return out;
}

int DeviceTreeRootImage(int classImageCount)
{
    // The root's image is the bitmap appended after the class images, at index classImageCount. A
    // count of zero or less gives 0.
    return classImageCount > 0 ? classImageCount : 0;
}

int DeviceTreeClassImage(const CDeviceClassRecord& record, int classImageCount)
{
    // Example: with 30 class images, image 5 stays 5, while -1 or 30 give kNoTreeImage.
    return record.image >= 0 && record.image < classImageCount ? record.image : kNoTreeImage;
}

CString DeviceTreeText(const CString& computer, const std::vector<CDeviceClassRecord>& classes)
{
    CString text = computer + "\r\n";
    for (const CDeviceClassRecord& c : classes) {
        text += "  " + DeviceClassLabel(c) + "\r\n";
        for (const CString& d : c.devices) text += "    " + d + "\r\n";
    }
    return text;
}

std::vector<GUID> ListDeviceClasses(const CDeviceClassApi& api, bool* fromSetupList)
{
    std::vector<GUID> guids;
    if (fromSetupList) *fromSetupList = false;
    if (api.cmEnumerate) {
        // Indices are tried from 0 up to a cap of 4096. CR_NO_SUCH_VALUE ends the walk, and any
        // other failure skips only that index.
        for (ULONG index = 0; index < 4096; ++index) {
            GUID g{};
            DWORD cr = api.cmEnumerate(index, &g, 0);
            if (cr == CR_NO_SUCH_VALUE) break;
            if (cr != CR_SUCCESS) continue;  // invalid data and other failures skip the index
            guids.push_back(g);
        }
    }
    // The setup listing is used only when the configuration manager gave no classes. It is asked
    // first with no buffer to learn the count, then filled. Any failure there returns the empty
    // list, with fromSetupList still false.
    if (!guids.empty() || !api.buildList) return guids;
    DWORD required = 0;
    api.buildList(0, nullptr, 0, &required);
    if (required == 0) return guids;
    std::vector<GUID> listed(required);
    if (!api.buildList(0, listed.data(), required, &required)) return guids;
    // The second call may report a different count, so the list is cut to at most what was
    // allocated.
    listed.resize(std::min<size_t>(required, listed.size()));
    if (fromSetupList) *fromSetupList = true;
    return listed;
}

namespace {

// Members are initialized in declaration order, so lib is loaded before the lookups that use it.
// Any pointer is null when the module or its export is missing. Copying is deleted because the
// destructor frees lib.
struct CSetupApi {
    HMODULE lib = LoadSystemLibrary("setupapi.dll");
    decltype(&SetupDiClassNameFromGuidA) className = GetSystemProc<decltype(&SetupDiClassNameFromGuidA)>(lib, "SetupDiClassNameFromGuidA");
    decltype(&SetupDiGetClassDevsA) classDevs = GetSystemProc<decltype(&SetupDiGetClassDevsA)>(lib, "SetupDiGetClassDevsA");
    decltype(&SetupDiOpenClassRegKeyExA) openClassKey = GetSystemProc<decltype(&SetupDiOpenClassRegKeyExA)>(lib, "SetupDiOpenClassRegKeyExA");
    decltype(&SetupDiEnumDeviceInfo) enumDevice = GetSystemProc<decltype(&SetupDiEnumDeviceInfo)>(lib, "SetupDiEnumDeviceInfo");
    decltype(&SetupDiGetDeviceRegistryPropertyA) property = GetSystemProc<decltype(&SetupDiGetDeviceRegistryPropertyA)>(lib, "SetupDiGetDeviceRegistryPropertyA");
    decltype(&SetupDiDestroyDeviceInfoList) destroy = GetSystemProc<decltype(&SetupDiDestroyDeviceInfoList)>(lib, "SetupDiDestroyDeviceInfoList");
    decltype(&SetupDiGetClassImageList) imageList = GetSystemProc<decltype(&SetupDiGetClassImageList)>(lib, "SetupDiGetClassImageList");
    decltype(&SetupDiGetClassImageIndex) imageIndex = GetSystemProc<decltype(&SetupDiGetClassImageIndex)>(lib, "SetupDiGetClassImageIndex");
    decltype(&SetupDiDestroyClassImageList) destroyImages = GetSystemProc<decltype(&SetupDiDestroyClassImageList)>(lib, "SetupDiDestroyClassImageList");
    CDeviceClassApi classes;
    CSetupApi()
    {
        classes.cmEnumerate = GetSystemProc<decltype(classes.cmEnumerate)>(lib, "CM_Enumerate_Classes");
        classes.buildList = GetSystemProc<decltype(classes.buildList)>(lib, "SetupDiBuildClassInfoList");
    }
    CSetupApi(const CSetupApi&) = delete;
    CSetupApi& operator=(const CSetupApi&) = delete;
    ~CSetupApi()
    {
        if (lib) FreeLibrary(lib);
    }
    bool Complete() const
    {
        // Only the six functions the gather cannot do without are required here. The image
        // functions and both class listings are optional and are checked where they are used.
        return className && classDevs && openClassKey && enumDevice && property && destroy;
    }
};

CString DeviceProperty(const CSetupApi& api, HDEVINFO set, SP_DEVINFO_DATA& info, DWORD prop)
{
    // The call is given one byte less than the zeroed buffer, so the last byte stays 0 and the
    // text is always terminated. A failed read gives an empty string.
    BYTE buffer[1000] = {};
    DWORD type = 0;
    if (!api.property(set, &info, prop, &type, buffer, sizeof buffer - 1, nullptr)) return CString();
    return CString(reinterpret_cast<const char*>(buffer));
}

}  // namespace

bool GatherDeviceClasses(std::vector<CDeviceClassRecord>& classes, CString& reason, HIMAGELIST* classImages)
{
    // The outputs are cleared first, so a failure leaves no stale classes or image list.
    classes.clear();
    if (classImages) *classImages = nullptr;
    CSetupApi api;
    if (!api.Complete()) {
        reason = "La lista de dispositivos no está disponible: " + SystemErrorText(ERROR_PROC_NOT_FOUND);
        return false;
    }
    std::vector<GUID> guids = ListDeviceClasses(api.classes);
    if (guids.empty()) {
        reason = "El sistema no informa de ninguna clase de dispositivos.";
        return false;
    }
    SP_CLASSIMAGELIST_DATA images{};
    images.cbSize = sizeof images;
    // Images are fetched only when the caller asked for them and all three image functions exist;
    // otherwise every record keeps image -1.
    const bool withImages = classImages && api.imageList && api.imageIndex && api.destroyImages &&
                            api.imageList(&images) && images.ImageList;
    for (const GUID& g : guids) {
        std::vector<char> name(1000);
        DWORD required = 0;
        // The first call uses 1000 bytes. If it fails and required asks for more, one retry is
        // made at that size; otherwise the class is skipped.
        if (!api.className(&g, name.data(), static_cast<DWORD>(name.size()), &required)) {
            if (required <= name.size()) continue;
            name.resize(required);
            if (!api.className(&g, name.data(), static_cast<DWORD>(name.size()), &required)) continue;
        }
        HDEVINFO set = api.classDevs(&g, nullptr, nullptr, DIGCF_PRESENT);
        // A class whose present-device set cannot be opened is left out entirely.
        if (set == INVALID_HANDLE_VALUE) continue;
        CDeviceClassRecord record;
        record.name = name.data();
        int index = -1;
        if (withImages && api.imageIndex(&images, &g, &index)) record.image = index;
        // The setup API says "no key" with INVALID_HANDLE_VALUE, which no owner may close.
        const HKEY opened = api.openClassKey(&g, MAXIMUM_ALLOWED, DIOCR_INSTALLER, nullptr, nullptr);
        CRegKey key(opened != INVALID_HANDLE_VALUE ? opened : nullptr);
        if (key.IsOpen()) {
            char value[1000] = {};
            // The size leaves the last byte zero so the value stays terminated, and only a REG_SZ
            // value is taken as the description.
            DWORD size = sizeof value - 1, type = 0;
            if (RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) == ERROR_SUCCESS &&
                type == REG_SZ)
                record.description = value;
        }
        // Devices are read from index 0 until the call fails. Each gets its friendly name,
        // otherwise its description; a device with neither is left out.
        for (DWORD index = 0;; ++index) {
            SP_DEVINFO_DATA info{};
            info.cbSize = sizeof info;
            if (!api.enumDevice(set, index, &info)) break;
            CString label = DeviceProperty(api, set, info, SPDRP_FRIENDLYNAME);
            if (label.IsEmpty()) label = DeviceProperty(api, set, info, SPDRP_DEVICEDESC);
            if (!label.IsEmpty()) record.devices.push_back(label);
        }
        api.destroy(set);
        // A class is recorded even with no present devices; ArrangeDeviceClasses drops those.
        classes.push_back(record);
    }
    if (withImages) {
        // The setup API's list goes with its data; the tree keeps a copy of its own.
        *classImages = VltImageList_Duplicate(images.ImageList);
        api.destroyImages(&images);
        // If the copy fails, every index goes back to -1, so no record points into a list the
        // caller does not have.
        if (!*classImages)
            for (CDeviceClassRecord& c : classes) c.image = -1;
    }
    return true;
}

CString DeviceComputerName()
{
    char name[260] = {};
    DWORD size = sizeof name;
    // An unreadable name gives an empty string, which becomes the tree's root text.
    if (!GetComputerNameA(name, &size)) return CString();
    return CString(name);
}

bool DeviceReportText(CString& text, CString& reason)
{
    std::vector<CDeviceClassRecord> classes;
    // Gathers without images, so there is no list to free.
    if (!GatherDeviceClasses(classes, reason)) return false;
    text = DeviceTreeText(DeviceComputerName(), ArrangeDeviceClasses(classes));
    return true;
}
