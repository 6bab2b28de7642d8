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
// Its tweak page is one of the tweak pages.

// Customization (strings 668 "PERSONALIZAR" and 667, image 608): the six pages are tweak pages.

// Maintenance (strings 670 "MANTENIMIENTO" and 669, image 604); the benchmark page is reached from
// AutoTune and goes back there.
VLT_ITEM_PAGE(CTopicItemDlg_Report_SystemLog, IDD_REPORT_SYSTEMLOG, TOPIC_REPORT, 670, 646, 669, IDR_PNG_BANNER_MAINTENANCE)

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

// The tweak pages of Optimization and Customization.
#include "tweak_pages.h"
// The warning popup in front of the advanced tweak pages.
#include "warning_popup.h"
