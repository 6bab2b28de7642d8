// The item pages of the six topics, by name. Each comes with its banner and back controls; the
// subsystem that fills a page (reports, tools, tweaks) derives its content from here, and until then
// the page says that the function comes in a later version.
#pragma once

#include "page_base.h"
#include "resource.h"
#include "shell_rules.h"

#define VLT_ITEM_PAGE(Name, Template, Topic, Title, Subtitle, Desc, Image)                                  \
    class Name : public CTopicItemDlg {                                                                     \
    public:                                                                                                 \
        explicit Name(IVeltraMainWindow* mainWnd)                                                              \
            : CTopicItemDlg(Template, mainWnd, Topic, CPageBanner{Title, Subtitle, Desc, Image}) {}         \
    };

// System information (strings 672 "INFORMACIÓN DEL SISTEMA" and 671, image 607). The miscellaneous
// page belongs to this topic's title page but is reached from Maintenance and goes back there.

// Optimization (strings 666 "OPTIMIZAR" and 665, image 605); the tools pages use 624 in the title.
VLT_ITEM_PAGE(CTopicItemDlg_Optimize_Tweaks, IDD_OPTIMIZE_TWEAKS, TOPIC_OPTIMIZE, 666, 901, 665, IDR_PNG_BANNER_OPTIMIZE)

// Customization (strings 668 "PERSONALIZAR" and 667, image 608).
VLT_ITEM_PAGE(CTopicItemDlg_Customize_Desktop, IDD_CUSTOMIZE_DESKTOP, TOPIC_CUSTOMIZE, 668, 910, 667, IDR_PNG_BANNER_CUSTOMIZE)
VLT_ITEM_PAGE(CTopicItemDlg_Customize_System, IDD_CUSTOMIZE_SYSTEM, TOPIC_CUSTOMIZE, 668, 912, 667, IDR_PNG_BANNER_CUSTOMIZE)
VLT_ITEM_PAGE(CTopicItemDlg_Customize_LogOnOff, IDD_CUSTOMIZE_LOGONOFF, TOPIC_CUSTOMIZE, 668, 914, 667, IDR_PNG_BANNER_CUSTOMIZE)
VLT_ITEM_PAGE(CTopicItemDlg_Customize_Network, IDD_CUSTOMIZE_NETWORK, TOPIC_CUSTOMIZE, 668, 658, 667, IDR_PNG_BANNER_CUSTOMIZE)
VLT_ITEM_PAGE(CTopicItemDlg_Customize_Security, IDD_CUSTOMIZE_SECURITY, TOPIC_CUSTOMIZE, 668, 918, 667, IDR_PNG_BANNER_CUSTOMIZE)
VLT_ITEM_PAGE(CTopicItemDlg_Customize_Misc, IDD_CUSTOMIZE_MISC, TOPIC_CUSTOMIZE, 668, 920, 667, IDR_PNG_BANNER_CUSTOMIZE)

#undef VLT_ITEM_PAGE

// The free-memory page of the optimization tools (dialog 133) lives with the memory optimizer.
#include "free_memory_page.h"
// The disk page (check and defragment), with its drive picker.
#include "disk_page.h"
// The junk cleaner (Maintenance).
#include "garbage_page.h"
// The network repair page of the optimization tools.
#include "network_repair_page.h"
// The benchmark report page (Maintenance, reached from AutoTune).
#include "benchmark_page.h"
// The program uninstaller of the optimization tools.
#include "uninstaller_page.h"
// The operating-system and network pages of System information.
#include "os_network_pages.h"
// The computer report page of System information.
#include "computer_page.h"
// The registry optimizer page (dialog 111) lives with the registry scanner.
#include "registry_page.h"
// The CPU burn-in of the optimization tools.
#include "burnin_page.h"
// The process page, the hardware page and the local tools launcher of the system information.
#include "device_page.h"
#include "process_page.h"
// The system-log page (Maintenance): settings backup and restore, the BackUp folder's files.
#include "system_log_page.h"

// The warning popup in front of the advanced tweak pages: created with its title page and kept
// hidden; its texts and answers come with the tweak pages.
class CCommonDlg_WarningPopup : public CDialog {
public:
    explicit CCommonDlg_WarningPopup(CWnd* parent) : CDialog(IDD_WARNING_POPUP, parent) {}
    void OnOK() override {}
    void OnCancel() override {}
};
