// The hardware device report: the present devices of the machine grouped by device class, under
// the computer's name. The class list comes from the configuration manager; where it reports no
// classes at all (Wine), from the setup API's class listing, so the tree is not empty while the
// system does know its classes. Gathering fills plain records; arranging and writing are pure.
#pragma once

#include "fw/cstring.h"

#include <windows.h>
#include <commctrl.h>
#include <vector>

struct CDeviceClassRecord {
    CString name;          // the class name ("DiskDrive")
    CString description;   // the default value of the class key; "" when it has none
    int image = -1;        // index in the system's class image list; -1 when unknown
    std::vector<CString> devices;  // labels of the present devices
};

// The class's label: its description, or its name when the description is "".
CString DeviceClassLabel(const CDeviceClassRecord& record);

// The classes as the tree shows them: classes without devices dropped, each class's devices sorted,
// the classes sorted by label (case-insensitive, as the tree control sorts).
std::vector<CDeviceClassRecord> ArrangeDeviceClasses(std::vector<CDeviceClassRecord> classes);

// The tree as text: the computer name, then each class label indented by two spaces and each
// device by four; CR LF each. The classes must be arranged already.
CString DeviceTreeText(const CString& computer, const std::vector<CDeviceClassRecord>& classes);

// The class listings the tree can start from.
struct CDeviceClassApi {
    // CM_Enumerate_Classes(index, guid, flags) → CR_SUCCESS, CR_NO_SUCH_VALUE at the end.
    DWORD(WINAPI* cmEnumerate)(ULONG index, LPGUID guid, ULONG flags) = nullptr;
    // SetupDiBuildClassInfoList(flags, guids, size, required, ...) → TRUE on success.
    BOOL(WINAPI* buildList)(DWORD flags, LPGUID guids, DWORD size, PDWORD required) = nullptr;
};

// The classes to list: those of the configuration manager, or of the setup API's listing when the
// configuration manager reports none. `fromSetupList` says which.
std::vector<GUID> ListDeviceClasses(const CDeviceClassApi& api, bool* fromSetupList = nullptr);

// The machine's classes with their present devices, not yet arranged; false with the reason when
// the setup API is missing. With classImages, also the system's device-class image list: a copy
// that the caller owns and destroys, and each record's index in it; null (and every index -1) where
// the system has none, as under Wine.
bool GatherDeviceClasses(std::vector<CDeviceClassRecord>& classes, CString& reason,
                         HIMAGELIST* classImages = nullptr);

// The tree's images: the class image list (classImageCount images, 0 when the system gave none)
// with the computer's bitmap appended, so the root takes the last image. A class and its devices
// take the class's image when it is one of the list's, otherwise none (kNoTreeImage).
const int kNoTreeImage = -2;  // I_IMAGENONE
int DeviceTreeRootImage(int classImageCount);
int DeviceTreeClassImage(const CDeviceClassRecord& record, int classImageCount);

// The computer name (GetComputerNameA); "" when it cannot be read.
CString DeviceComputerName();

// Gathers, arranges and writes the tree; false with the reason when nothing could be listed.
bool DeviceReportText(CString& text, CString& reason);
