// The item pages of the six topics, by name: each subsystem declares its pages in its own header,
// gathered here for the main window that creates them.
#pragma once

#include "page_base.h"
#include "resource.h"
#include "shell_rules.h"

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

// The tweak pages of Optimization and Customization.
#include "tweak_pages.h"
// The warning popup in front of the advanced tweak pages.
#include "warning_popup.h"
