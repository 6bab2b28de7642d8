// Resource ids of the program.
#pragma once

#define IDI_VELTRA            154   // window icon (main window, class VLT6_APP), in art.rc
#define IDD_VELTRA_MAIN       102   // main window (class VLT6_APP), skinned by IDB_SKIN_MAIN_*

// ---------------------------------------------------------------------------------------------
// Windows of the shell: dialog templates in pages.rc.
#define IDD_SPLASH                       140   // splash window, skin IDB_SPLASH
#define IDD_HELP_PANEL                   449   // sliding help panel, skin IDB_SKIN_HELP
#define IDD_ABOUT                        250   // about box
#define IDR_MENU_TRAY                    169   // tray icon menu (its first submenu)

// Title pages, one per topic.
#define IDD_TITLE_AUTOTUNE               145
#define IDD_TITLE_STATUS                 181
#define IDD_TITLE_OPTIMIZE               143
#define IDD_TITLE_CUSTOMIZE              190
#define IDD_TITLE_REPORT                 189
#define IDD_TITLE_OPTION                 188
// Item pages of System information.
#define IDD_STATUS_OS                    103
#define IDD_STATUS_COMPUTER              108
#define IDD_STATUS_HARDWARE              104
#define IDD_STATUS_NETWORK               105
#define IDD_STATUS_PROCESS               109
#define IDD_STATUS_MISC                  110
// Item pages of Optimization, the optimization tools and the warning popup.
#define IDD_OPTIMIZE_REGISTRY            111
#define IDD_OPTIMIZE_HDD                 112
#define IDD_OPTIMIZE_TWEAKS              114
#define IDD_OPTIMIZE_TOOLS               121
#define IDD_OPTIMIZE_TOOLS_FREEMEMORY    133
#define IDD_OPTIMIZE_TOOLS_BURNIN        142
#define IDD_OPTIMIZE_TOOLS_UNINSTALL     122
#define IDD_OPTIMIZE_TOOLS_NETREPAIR     123
#define IDD_WARNING_POPUP                464
// Item pages of Customization.
#define IDD_CUSTOMIZE_DESKTOP            191
#define IDD_CUSTOMIZE_SYSTEM             192
#define IDD_CUSTOMIZE_LOGONOFF           193
#define IDD_CUSTOMIZE_NETWORK            194
#define IDD_CUSTOMIZE_SECURITY           195
#define IDD_CUSTOMIZE_MISC               196
// Item pages of Maintenance.
#define IDD_REPORT_BENCHMARK             126
#define IDD_REPORT_SYSTEMLOG             127
#define IDD_OPTIMIZE_GARBAGE             113

// Commands of the main window and its tray menu.
#define IDC_BTN_MINIMIZE                 0x9000
#define IDC_BTN_CLOSE                    0x9001
#define IDC_BTN_HELP                     0x9002
#define IDC_BTN_TOPIC_AUTOTUNE           0x9004
#define IDC_BTN_TOPIC_STATUS             0x9005
#define IDC_BTN_TOPIC_OPTIMIZE           0x9006
#define IDC_BTN_TOPIC_CUSTOMIZE          0x9007
#define IDC_BTN_TOPIC_REPORT             0x9008
#define IDC_BTN_TOPIC_OPTION             0x9009
#define IDC_BTN_AUTOTUNE_START           0x900A
#define IDC_BTN_APPLY                    0x901A   // 36890
#define IDC_BTN_UNDO                     0x901B   // 36891
#define IDC_BTN_BACK                     0x9025   // 36901
#define IDC_BTN_HELP_CLOSE               0x9047
#define ID_TRAY_ABOUT                    32771
#define ID_TRAY_EXIT                     32772
#define ID_TRAY_HOMEPAGE                 32786
#define ID_TRAY_ONLINEHELP               32787
#define ID_TRAY_SHOW                     32788
#define ID_TRAY_HIDE                     32789
#define ID_TRAY_CENTRE                   32794

// Controls of the pages.
#define IDC_BACK_LABEL                   1041
#define IDC_PAGE_BANNER                  1043   // banner of item pages and of title pages without a number of their own
#define IDC_HELP_TEXT                    1100
#define IDC_AUTOTUNE_BANNER              1015
#define IDC_AUTOTUNE_ITEM_BENCHMARK      1044
#define IDC_AUTOTUNE_MAIN_TEXT           1089
#define IDC_AUTOTUNE_STATUS_TEXT         1090
#define IDC_AUTOTUNE_ANIMATION           1091
#define IDC_AUTOTUNE_NOTE                1155
#define IDC_STATUS_ITEM_OS               1018
#define IDC_STATUS_ITEM_COMPUTER         1019
#define IDC_STATUS_ITEM_HARDWARE         1020
#define IDC_STATUS_ITEM_NETWORK          1021
#define IDC_STATUS_ITEM_PROCESS          1022
#define IDC_OPTIMIZE_BANNER              1025
#define IDC_OPTIMIZE_ITEM_REGISTRY       1026
#define IDC_OPTIMIZE_ITEM_HDD            1027
#define IDC_OPTIMIZE_ITEM_TWEAKS         1029
#define IDC_OPTIMIZE_ITEM_TOOLS          1034
#define IDC_CUSTOMIZE_ITEM_DESKTOP       1050
#define IDC_CUSTOMIZE_ITEM_SYSTEM        1051
#define IDC_CUSTOMIZE_ITEM_LOGONOFF      1052
#define IDC_CUSTOMIZE_ITEM_NETWORK       1053
#define IDC_CUSTOMIZE_ITEM_SECURITY      1054
#define IDC_CUSTOMIZE_ITEM_MISC          1055
#define IDC_TOOLS_ITEM_FREEMEMORY        1060
#define IDC_TOOLS_ITEM_BURNIN            1061
#define IDC_TOOLS_ITEM_UNINSTALL         1062
#define IDC_TOOLS_ITEM_NETREPAIR         1063
#define IDC_REPORT_ITEM_BACKUP           1045
#define IDC_REPORT_ITEM_CLEANER          1028
#define IDC_REPORT_ITEM_LOCALTOOLS       1023
#define IDC_REPORT_ITEM_BENCHMARK        1044
#define IDC_ABOUT_TITLE                  1200
#define IDC_ABOUT_BUILD                  1201
#define IDC_ABOUT_SALES                  1202
#define IDC_ABOUT_SUPPORT                1203

// Texts of the shell's pages (string table).
// The help panel's text of each topic.
#define IDS_HELP_AUTOTUNE                133
#define IDS_HELP_OPTIMIZE                134
#define IDS_HELP_STATUS                  135
#define IDS_HELP_CUSTOMIZE               136
#define IDS_HELP_OPTION                  137
#define IDS_HELP_REPORT                  138
// Banners: each topic's title (capitals) and the line under it; the item pages show the topic's.
#define IDS_AUTOTUNE_TITLE               664    // "AUTOSINTONIZAR"
#define IDS_AUTOTUNE_DESC                663
#define IDS_STATUS_TITLE                 672    // "INFORMACIÓN DEL SISTEMA"
#define IDS_STATUS_DESC                  671
#define IDS_OPTIMIZE_TITLE               666    // "OPTIMIZAR"
#define IDS_OPTIMIZE_DESC                665
#define IDS_CUSTOMIZE_TITLE              668    // "PERSONALIZAR"
#define IDS_CUSTOMIZE_DESC               667
#define IDS_REPORT_TITLE                 670    // "MANTENIMIENTO"
#define IDS_REPORT_DESC                  669
#define IDS_OPTION_TITLE                 674    // "OPCIÓN"
#define IDS_OPTION_DESC                  673
#define IDS_BENCHMARK_TITLE              233    // "INFORME DE RENDIMIENTO"
#define IDS_BENCHMARK_DESC               232
// Topic items: the title (also the subtitle of the page's banner) and the description of each.
#define IDS_ITEM_OS                      652
#define IDS_ITEM_OS_DESC                 651
#define IDS_ITEM_COMPUTER                654
#define IDS_ITEM_COMPUTER_DESC           653
#define IDS_ITEM_HARDWARE                655
#define IDS_ITEM_HARDWARE_DESC           656
#define IDS_ITEM_NETWORK                 658    // "Red": System information and Customization
#define IDS_ITEM_NETWORK_DESC            657
#define IDS_ITEM_PROCESSES               660
#define IDS_ITEM_PROCESSES_DESC          659
#define IDS_ITEM_FREEMEMORY              925
#define IDS_ITEM_FREEMEMORY_DESC         926
#define IDS_ITEM_BURNIN                  630
#define IDS_ITEM_BURNIN_DESC             927
#define IDS_ITEM_UNINSTALL               631
#define IDS_ITEM_UNINSTALL_DESC          928
#define IDS_ITEM_NETREPAIR               632
#define IDS_ITEM_NETREPAIR_DESC          929
#define IDS_ITEM_REGISTRY                229
#define IDS_ITEM_REGISTRY_DESC           902
#define IDS_ITEM_HARDDISK                230
#define IDS_ITEM_HARDDISK_DESC           903
#define IDS_ITEM_TWEAKS                  901
#define IDS_ITEM_TWEAKS_DESC             904
#define IDS_ITEM_OPTTOOLS                624    // "Herramientas de optimización"
#define IDS_ITEM_OPTTOOLS_DESC           905
#define IDS_ITEM_DESKTOP                 910    // "Interfaz de usuario"
#define IDS_ITEM_DESKTOP_DESC            911
#define IDS_ITEM_SYSTEM                  912
#define IDS_ITEM_SYSTEM_DESC             913
#define IDS_ITEM_LOGON                   914
#define IDS_ITEM_LOGON_DESC              915
#define IDS_ITEM_CUSTNET_DESC            917    // the Customization network item (its title: IDS_ITEM_NETWORK)
#define IDS_ITEM_SECURITY                918
#define IDS_ITEM_SECURITY_DESC           919
#define IDS_ITEM_MISC                    920
#define IDS_ITEM_MISC_DESC               921
#define IDS_ITEM_BACKUP                  646
#define IDS_ITEM_BACKUP_DESC             645
#define IDS_ITEM_CLEANER                 648
#define IDS_ITEM_CLEANER_DESC            647
#define IDS_ITEM_LOCALTOOLS              650
#define IDS_ITEM_LOCALTOOLS_DESC         649
#define IDS_ITEM_BENCHMARK               661
#define IDS_ITEM_BENCHMARK_DESC          662
// The AutoTune title page: before the run, while it runs, and after it.
#define IDS_AUTOTUNE_INTRO               380    // "Esta es la página de Autosintonizar. ... Estado de Autosintonizar:"
#define IDS_AUTOTUNE_READY               381
#define IDS_AUTOTUNE_RUNNING             384
#define IDS_AUTOTUNE_DONE                382
#define IDS_AUTOTUNE_SEE_BENCHMARK       383
#define IDS_AUTOTUNE_MORE_TWEAKS         216    // "Nota: Si desea realizar más ajustes, ..."

// ---------------------------------------------------------------------------------------------
// Skin pictures, drawn by art/make-art.sh and listed in art.rc.
//
// Bitmap buttons take four bitmaps in the order normal, hover (mouse over), pressed, disabled;
// the first one also gives the button its shape. Topic buttons have three pictures: their
// pressed and disabled bitmap is the same "selected" picture, since a disabled topic button is
// the selected topic. The transparent colour of each group is given with it.

// Skins. Main window 702 x 542, transparent 0x00FF00; its topic buttons stand on the row
// y = 75 (37 high) and its pages at (18, 112).
#define IDB_SKIN_MAIN_XP                 708   // main window skin on Windows XP
#define IDB_SKIN_MAIN_VISTA              707   // main window skin on Windows Vista and later
#define IDB_SKIN_MAIN_CLASSIC            709   // main window skin on other Windows versions
// Page face, 666 x 412, transparent 0x00FF00: every title and item page, placed at (18, 112).
// Its face is 0xF9F9F9 below y = 104 (the animations' background).
#define IDB_SKIN_PAGE                    417   // face of every title and item page
// Help panel, 240 x 386, transparent 0x00FF00 (tolerance 0x080808); label at (36, 26),
// close button at (200, 10).
#define IDB_SKIN_HELP                    450   // sliding help panel
// Splash window, 480 x 300, transparent 0xFF00FF.
#define IDB_SPLASH                       141   // splash window

// Minimise and close buttons, 22 x 22, transparent 0x00FF00, one bitmap for all four states.
#define IDB_BTN_CLOSE                    432   // close button (main window and help panel), all four states
#define IDB_BTN_MINIMIZE                 433   // minimise button (main window), all four states

// Topic buttons, 90 x 37 (System information 92 x 37, Help 80 x 37), transparent 0xC0C0C0.
#define IDB_TAB_AUTOTUNE_NORMAL          409   // topic button AutoTune, normal
#define IDB_TAB_AUTOTUNE_HOVER           332   // topic button AutoTune, hover
#define IDB_TAB_AUTOTUNE_SELECTED        408   // topic button AutoTune, selected (also its pressed and disabled state)
#define IDB_TAB_SYSINFO_NORMAL           410   // topic button System information, normal
#define IDB_TAB_SYSINFO_HOVER            412   // topic button System information, hover
#define IDB_TAB_SYSINFO_SELECTED         411   // topic button System information, selected (also its pressed and disabled state)
#define IDB_TAB_OPTIMIZE_NORMAL          413   // topic button Optimization, normal
#define IDB_TAB_OPTIMIZE_HOVER           415   // topic button Optimization, hover
#define IDB_TAB_OPTIMIZE_SELECTED        414   // topic button Optimization, selected (also its pressed and disabled state)
#define IDB_TAB_CUSTOMIZE_NORMAL         418   // topic button Customization, normal
#define IDB_TAB_CUSTOMIZE_HOVER          419   // topic button Customization, hover
#define IDB_TAB_CUSTOMIZE_SELECTED       422   // topic button Customization, selected (also its pressed and disabled state)
#define IDB_TAB_MAINTENANCE_NORMAL       434   // topic button Maintenance, normal
#define IDB_TAB_MAINTENANCE_HOVER        435   // topic button Maintenance, hover
#define IDB_TAB_MAINTENANCE_SELECTED     436   // topic button Maintenance, selected (also its pressed and disabled state)
#define IDB_TAB_OPTIONS_NORMAL           426   // topic button Options, normal
#define IDB_TAB_OPTIONS_HOVER            427   // topic button Options, hover
#define IDB_TAB_OPTIONS_SELECTED         428   // topic button Options, selected (also its pressed and disabled state)
#define IDB_TAB_HELP_NORMAL              429   // topic button Help, normal
#define IDB_TAB_HELP_HOVER               430   // topic button Help, hover
#define IDB_TAB_HELP_SELECTED            431   // topic button Help, selected (also its pressed and disabled state)

// Page buttons, transparent 0xFF00FF: AutoTune start 170 x 40; Aplicar and Deshacer 100 x 28;
// Actualizar and Guardar 112 x 30; Procesos and Modulos 120 x 28.
#define IDB_BTN_AUTOTUNE_NORMAL          355   // AutoTune start button (AutoTune page), normal
#define IDB_BTN_AUTOTUNE_HOVER           358   // AutoTune start button (AutoTune page), hover
#define IDB_BTN_AUTOTUNE_PRESSED         359   // AutoTune start button (AutoTune page), pressed
#define IDB_BTN_AUTOTUNE_DISABLED        357   // AutoTune start button (AutoTune page), disabled
#define IDB_BTN_APPLY_NORMAL             376   // apply button of the tweak pages, normal
#define IDB_BTN_APPLY_HOVER              374   // apply button of the tweak pages, hover
#define IDB_BTN_APPLY_PRESSED            377   // apply button of the tweak pages, pressed
#define IDB_BTN_APPLY_DISABLED           375   // apply button of the tweak pages, disabled
#define IDB_BTN_UNDO_NORMAL              379   // undo button of the tweak pages, normal
#define IDB_BTN_UNDO_HOVER               381   // undo button of the tweak pages, hover
#define IDB_BTN_UNDO_PRESSED             380   // undo button of the tweak pages, pressed
#define IDB_BTN_UNDO_DISABLED            382   // undo button of the tweak pages, disabled
#define IDB_BTN_REFRESH_NORMAL           445   // refresh button (OS, hardware and process pages), normal
#define IDB_BTN_REFRESH_HOVER            447   // refresh button (OS, hardware and process pages), hover
#define IDB_BTN_REFRESH_PRESSED          446   // refresh button (OS, hardware and process pages), pressed
#define IDB_BTN_REFRESH_DISABLED         448   // refresh button (OS, hardware and process pages), disabled
#define IDB_BTN_SAVE_NORMAL              478   // save button (Options page), normal
#define IDB_BTN_SAVE_HOVER               480   // save button (Options page), hover
#define IDB_BTN_SAVE_PRESSED             481   // save button (Options page), pressed
#define IDB_BTN_SAVE_DISABLED            479   // save button (Options page), disabled
#define IDB_BTN_PROCESS_NORMAL           510   // process table button (process page), normal
#define IDB_BTN_PROCESS_HOVER            512   // process table button (process page), hover
#define IDB_BTN_PROCESS_PRESSED          513   // process table button (process page), pressed
#define IDB_BTN_PROCESS_DISABLED         511   // process table button (process page), disabled
#define IDB_BTN_MODULE_NORMAL            514   // module table button (process page), normal
#define IDB_BTN_MODULE_HOVER             516   // module table button (process page), hover
#define IDB_BTN_MODULE_PRESSED           517   // module table button (process page), pressed
#define IDB_BTN_MODULE_DISABLED          515   // module table button (process page), disabled

// Launcher buttons of the local tools page, 140 x 30, transparent 0xFF00FF. Each tool has four
// bitmaps from its base (the _NORMAL id): normal base, disabled base + 1, hover base + 2,
// pressed base + 3, so that the creation order base, base + 2, base + 3, base + 1 is
// normal, hover, pressed, disabled.
#define IDB_TOOL_STARTUP_NORMAL          558   // local tools page: Administrador de inicio, normal
#define IDB_TOOL_STARTUP_HOVER           560   // local tools page: Administrador de inicio, hover
#define IDB_TOOL_STARTUP_PRESSED         561   // local tools page: Administrador de inicio, pressed
#define IDB_TOOL_STARTUP_DISABLED        559   // local tools page: Administrador de inicio, disabled
#define IDB_TOOL_DISKS_NORMAL            562   // local tools page: Administrador de discos, normal
#define IDB_TOOL_DISKS_HOVER             564   // local tools page: Administrador de discos, hover
#define IDB_TOOL_DISKS_PRESSED           565   // local tools page: Administrador de discos, pressed
#define IDB_TOOL_DISKS_DISABLED          563   // local tools page: Administrador de discos, disabled
#define IDB_TOOL_CERTIFICATES_NORMAL     566   // local tools page: Certificados, normal
#define IDB_TOOL_CERTIFICATES_HOVER      568   // local tools page: Certificados, hover
#define IDB_TOOL_CERTIFICATES_PRESSED    569   // local tools page: Certificados, pressed
#define IDB_TOOL_CERTIFICATES_DISABLED   567   // local tools page: Certificados, disabled
#define IDB_TOOL_REGEDIT_NORMAL          570   // local tools page: Editor del registro, normal
#define IDB_TOOL_REGEDIT_HOVER           572   // local tools page: Editor del registro, hover
#define IDB_TOOL_REGEDIT_PRESSED         573   // local tools page: Editor del registro, pressed
#define IDB_TOOL_REGEDIT_DISABLED        571   // local tools page: Editor del registro, disabled
#define IDB_TOOL_PERFMON_NORMAL          574   // local tools page: Monitor de rendimiento, normal
#define IDB_TOOL_PERFMON_HOVER           576   // local tools page: Monitor de rendimiento, hover
#define IDB_TOOL_PERFMON_PRESSED         577   // local tools page: Monitor de rendimiento, pressed
#define IDB_TOOL_PERFMON_DISABLED        575   // local tools page: Monitor de rendimiento, disabled
#define IDB_TOOL_USERS_NORMAL            578   // local tools page: Usuarios y grupos, normal
#define IDB_TOOL_USERS_HOVER             580   // local tools page: Usuarios y grupos, hover
#define IDB_TOOL_USERS_PRESSED           581   // local tools page: Usuarios y grupos, pressed
#define IDB_TOOL_USERS_DISABLED          579   // local tools page: Usuarios y grupos, disabled
#define IDB_TOOL_GROUPPOLICY_NORMAL      582   // local tools page: Directiva de grupo, normal
#define IDB_TOOL_GROUPPOLICY_HOVER       584   // local tools page: Directiva de grupo, hover
#define IDB_TOOL_GROUPPOLICY_PRESSED     585   // local tools page: Directiva de grupo, pressed
#define IDB_TOOL_GROUPPOLICY_DISABLED    583   // local tools page: Directiva de grupo, disabled
#define IDB_TOOL_RSOP_NORMAL             586   // local tools page: Directiva resultante, normal
#define IDB_TOOL_RSOP_HOVER              588   // local tools page: Directiva resultante, hover
#define IDB_TOOL_RSOP_PRESSED            589   // local tools page: Directiva resultante, pressed
#define IDB_TOOL_RSOP_DISABLED           587   // local tools page: Directiva resultante, disabled
#define IDB_TOOL_SECPOL_NORMAL           590   // local tools page: Seguridad local, normal
#define IDB_TOOL_SECPOL_HOVER            592   // local tools page: Seguridad local, hover
#define IDB_TOOL_SECPOL_PRESSED          593   // local tools page: Seguridad local, pressed
#define IDB_TOOL_SECPOL_DISABLED         591   // local tools page: Seguridad local, disabled

// Back button of the pages, 28 x 28, transparent 0xFF00FF, one bitmap for all four states.
#define IDB_BTN_BACK                     236   // back button of the pages, all four states
// Root image of the hardware tree, 16 x 16, masked with 0xFF00FF.
#define IDB_TREE_COMPUTER                204   // root image of the hardware tree
// Picture of the CPU burn-in page, 200 x 120, opaque; the fire effect takes its place.
#define IDB_BURNIN_PICTURE               240   // CPU burn-in page picture, shown while no test runs

// Icons, each with 16, 32 and 48 pixel images. The window icon is IDI_VELTRA (154) above.
// Tray animation frames: shown in the order 155, 156, 157, 158, 159, 158, 157, 156; 155 is
// also the resting tray icon.
#define IDI_TRAY_1                       155   // tray icon at rest and first animation frame
#define IDI_TRAY_2                       156   // tray animation frame 2
#define IDI_TRAY_3                       157   // tray animation frame 3
#define IDI_TRAY_4                       158   // tray animation frame 4
#define IDI_TRAY_5                       159   // tray animation frame 5
// Topic item icons (drawn at 32 x 32 by the topic items).
#define IDI_ITEM_BENCHMARK               229   // topic item Banco de pruebas (AutoTune page)
#define IDI_ITEM_BACKUP                  228   // topic item backup and restore (Maintenance)
#define IDI_ITEM_CLEANER                 389   // topic item junk cleaner (Maintenance)
#define IDI_ITEM_LOCALTOOLS              443   // topic item local system tools (Maintenance)
#define IDI_ITEM_OS                      441   // topic item operating system (System information)
#define IDI_ITEM_COMPUTER                442   // topic item computer (System information)
#define IDI_ITEM_HARDWARE                233   // topic item hardware (System information)
#define IDI_ITEM_NETWORK                 232   // topic item network (System information)
#define IDI_ITEM_PROCESSES               444   // topic item processes (System information)
#define IDI_ITEM_REGISTRY                900   // topic item registry optimizer (Optimization)
#define IDI_ITEM_HARDDISK                901   // topic item hard disk (Optimization)
#define IDI_ITEM_TWEAKS                  902   // topic item performance tweaks (Optimization)
#define IDI_ITEM_OPTTOOLS                903   // topic item optimization tools (Optimization)
#define IDI_ITEM_DESKTOP                 904   // topic item user interface (Customization)
#define IDI_ITEM_SYSTEM                  905   // topic item system (Customization)
#define IDI_ITEM_LOGON                   906   // topic item log on and off (Customization)
#define IDI_ITEM_CUSTNET                 907   // topic item network (Customization)
#define IDI_ITEM_SECURITY                908   // topic item security (Customization)
#define IDI_ITEM_MISC                    909   // topic item miscellaneous (Customization)
#define IDI_ITEM_FREEMEM                 910   // topic item free memory (optimization tools)
#define IDI_ITEM_BURNIN                  911   // topic item CPU burn-in test (optimization tools)
#define IDI_ITEM_UNINSTALL               912   // topic item program uninstaller (optimization tools)
#define IDI_ITEM_NETREPAIR               913   // topic item network repair (optimization tools)

// Banner images, 52 x 52 PNG with alpha, resource type "PNG"; drawn at (5, 8) of the banner.
// 605 and 608 have no number in the pages' descriptions and are offered for the Optimization
// and Customization banners.
#define IDR_PNG_BANNER_AUTOTUNE          226   // banner image of the AutoTune and benchmark pages
#define IDR_PNG_BANNER_MAINTENANCE       604   // banner image of the Maintenance pages
#define IDR_PNG_BANNER_OPTIMIZE          605   // banner image of the Optimization pages
#define IDR_PNG_BANNER_OPTIONS           606   // banner image of the Options page
#define IDR_PNG_BANNER_SYSINFO           607   // banner image of the System information pages
#define IDR_PNG_BANNER_CUSTOMIZE         608   // banner image of the Customization pages

// Animations, 480 x 50 animated GIF on the background 0xF9F9F9, resource type "GIF". The
// hardware control stands at x = 200 of the 666 pixel page, so 621 keeps to its first 450 pixels.
#define IDR_GIF_AUTOTUNE                 612   // animation of the AutoTune analysis (AutoTune page)
#define IDR_GIF_HARDWARE                 621   // animation while the hardware tree is built (hardware page)

// ---------------------------------------------------------------------------------------------
// Memory page and monitor. The free-memory page is IDD_OPTIMIZE_TOOLS_FREEMEMORY (133) above;
// the monitor bar is dialog 251, a skinned bar that slides in from the right edge of the desktop.
#define IDD_MEM_MONITOR                  251   // memory monitor bar, skin IDB_MEMMON_SKIN
// Controls of the free-memory page.
#define IDC_MEM_CHART                    1044  // strip chart: threshold (red) and used memory (green)
#define IDC_MEM_AUTO_CHECK               1011  // "Habilitar optimización automática de memoria" box
#define IDC_MEM_MB_TOTAL                 1010  // "MB" after the total
#define IDC_MEM_MB_USED                  1012  // "MB" after the used figure
#define IDC_MEM_PERCENT                  1014  // "%" after the threshold box
#define IDC_MEM_USED_CAPTION             1082  // "Usado :"
#define IDC_MEM_TOTAL_VALUE              1083  // total MB
#define IDC_MEM_USED_VALUE               1084  // used MB
#define IDC_MEM_AUTO_LABEL               1085  // text of the automatic box
#define IDC_MEM_THRESHOLD_CAPTION        1086  // "Umbral liber. autom. mem :"
#define IDC_MEM_THRESHOLD_EDIT           1087  // threshold in percent
#define IDC_MEM_TOTAL_CAPTION            1088  // "Total :"
#define IDC_MEM_SCALE_TOP                1089  // chart scale, top ("1024 MB")
#define IDC_MEM_SCALE_BOTTOM             1090  // chart scale, bottom ("0 MB")
#define IDC_BTN_FREE_MEMORY              36921 // "Liberar memoria" (page)
// Controls and commands of the monitor bar.
#define IDC_MEMMON_TOTAL                 1101  // total MB ("%d MB")
#define IDC_MEMMON_AVAIL                 1102  // available MB ("%d MB")
#define IDC_MEMMON_INDICATOR_HIGH        36925 // indicator: more than 60 % available (slides out)
#define IDC_MEMMON_INDICATOR_MID         5201  // indicator: 30 % to 60 % (sends 36925)
#define IDC_MEMMON_INDICATOR_LOW         5202  // indicator: 30 % and less (sends 36925)
#define IDC_MEMMON_COLLAPSE              36926 // slide back in
#define IDC_MEMMON_FREE                  36931 // free memory
#define IDC_MEMMON_NOTHING               36932 // the bar's mark, no action
#define IDC_MEMMON_RESTORE               36933 // hide the bar, restore the main window
#define IDC_MEMMON_BAR                   5203  // available-memory bar
#define IDC_MEMMON_TOTAL_CAPTION         5204  // "Total Mem"
#define IDC_MEMMON_AVAIL_CAPTION         5205  // "Available Mem"
// Pictures of the page and the bar (drawn by art/memory_art.py, listed in memory_art.rc).
// "Liberar memoria" button 150 x 32, transparent 0xFF00FF.
#define IDB_BTN_FREEMEM_NORMAL           5210
#define IDB_BTN_FREEMEM_HOVER            5211
#define IDB_BTN_FREEMEM_PRESSED          5212
#define IDB_BTN_FREEMEM_DISABLED         5213
// Monitor bar skin 272 x 64, transparent 0x00FF00; the 56 pixels on the left stay on screen.
#define IDB_MEMMON_SKIN                  5220
// Indicators 40 x 40 (green, amber, red) and the bar's buttons, transparent 0xFF00FF, one
// bitmap for all four states except the free button (normal, hover, pressed, disabled).
#define IDB_MEMMON_IND_HIGH              5221
#define IDB_MEMMON_IND_MID               5222
#define IDB_MEMMON_IND_LOW               5223
#define IDB_MEMMON_COLLAPSE              5224
#define IDB_MEMMON_RESTORE               5225
#define IDB_MEMMON_MARK                  5226
#define IDB_MEMMON_FREE_NORMAL           5227
#define IDB_MEMMON_FREE_HOVER            5228
#define IDB_MEMMON_FREE_PRESSED          5229
#define IDB_MEMMON_FREE_DISABLED         5230
// Disk page: the disk check and defragment page, its drive picker and its texts (5100–5199).
#define IDD_SELECT_HDD                   5100   // drive picker of the disk page
#define IDC_SELECT_HDD_PROMPT            5101
#define IDC_SELECT_HDD_LIST              5102
#define IDC_DISK_STATUS                  5103   // status and summary label
#define IDC_DISK_PROGRESS                5104
#define IDC_DISK_DESC_CHECK              5105
#define IDC_DISK_DESC_ANALYSE            5106
#define IDC_DISK_DESC_DEFRAG             5107
#define IDC_DISK_BUSY                    5108   // busy animation
#define IDB_BTN_DISK_ANALYSE_NORMAL      5110   // analyse button (disk page), normal
#define IDB_BTN_DISK_ANALYSE_HOVER       5111   // analyse button (disk page), hover
#define IDB_BTN_DISK_ANALYSE_PRESSED     5112   // analyse button (disk page), pressed
#define IDB_BTN_DISK_ANALYSE_DISABLED    5113   // analyse button (disk page), disabled
#define IDB_BTN_DISK_CHECK_NORMAL        5114   // check button (disk page), normal
#define IDB_BTN_DISK_CHECK_HOVER         5115   // check button (disk page), hover
#define IDB_BTN_DISK_CHECK_PRESSED       5116   // check button (disk page), pressed
#define IDB_BTN_DISK_CHECK_DISABLED      5117   // check button (disk page), disabled
#define IDB_BTN_DISK_DEFRAG_NORMAL       5118   // defragment button (disk page), normal
#define IDB_BTN_DISK_DEFRAG_HOVER        5119   // defragment button (disk page), hover
#define IDB_BTN_DISK_DEFRAG_PRESSED      5120   // defragment button (disk page), pressed
#define IDB_BTN_DISK_DEFRAG_DISABLED     5121   // defragment button (disk page), disabled
#define IDB_BTN_DISK_CANCEL_NORMAL       5122   // cancel button (disk page), normal
#define IDB_BTN_DISK_CANCEL_HOVER        5123   // cancel button (disk page), hover
#define IDB_BTN_DISK_CANCEL_PRESSED      5124   // cancel button (disk page), pressed
#define IDB_BTN_DISK_CANCEL_DISABLED     5125   // cancel button (disk page), disabled
#define IDS_DISK_CHECK_DONE              221    // "Ha finalizado la comprobación de disco para la unidad"
#define IDS_DISK_DEFRAG_DONE             5150   // "Ha finalizado la desfragmentación de la unidad"
#define IDS_DISK_ANALYSIS_DONE           5151   // end of an analysis whose report was not recognised
#define IDS_DISK_TOOL_MISSING            5152   // the tool does not exist (%s: its name)
#define IDS_DISK_TOOL_FAILED             5153   // the tool could not be started (%s: its name, %lu: the error)
#define IDS_DISK_COMMAND_TOO_LONG        5154   // the command line does not fit in 260 characters
// Junk cleaner page (dialog IDD_OPTIMIZE_GARBAGE) and its texts, shared with vltclean.
// The page's check boxes and their labels, top to bottom, with the status line.
#define IDC_GARBAGE_CHK_RECYCLE          1011   // target 1, label 1135 (string 365)
#define IDC_GARBAGE_LBL_RECYCLE          1135
#define IDC_GARBAGE_CHK_RECENT           1012   // target 3, label 1133 (string 366)
#define IDC_GARBAGE_LBL_RECENT           1133
#define IDC_GARBAGE_CHK_HISTORY          1136   // target 5, label 1134 (string 367)
#define IDC_GARBAGE_LBL_HISTORY          1134
#define IDC_GARBAGE_CHK_INTERNET         1137   // target 7, label 1144 (string 368)
#define IDC_GARBAGE_LBL_INTERNET         1144
#define IDC_GARBAGE_CHK_WINTEMP          1139   // target 2, label 1138 (string 369)
#define IDC_GARBAGE_LBL_WINTEMP          1138
#define IDC_GARBAGE_CHK_COOKIES          1141   // target 4, label 1140 (string 370)
#define IDC_GARBAGE_LBL_COOKIES          1140
#define IDC_GARBAGE_CHK_LOCALTEMP        1143   // target 6, label 1142 (string 371)
#define IDC_GARBAGE_LBL_LOCALTEMP        1142
#define IDC_GARBAGE_STATUS               1090   // progress texts while a run goes on
#define IDC_GARBAGE_BTN_CLEAN            5300   // "Borrar"
#define IDC_GARBAGE_REPORT               5301   // what the ticked targets hold, then what went and what stayed
// Texts: the targets' names 5310…5316 in target order, the reasons, the report lines (with %1…%6).
#define IDS_JUNK_NAME_FIRST              5310
#define IDS_JUNK_REASON_IN_USE           5320
#define IDS_JUNK_REASON_ACCESS_DENIED    5321
#define IDS_JUNK_REASON_LINK             5322
#define IDS_JUNK_REASON_NOT_EMPTY        5323
#define IDS_JUNK_REASON_GONE             5324
#define IDS_JUNK_REASON_BAD_NAME         5325
#define IDS_JUNK_REASON_CANCELLED        5326
#define IDS_JUNK_REASON_OTHER            5327
#define IDS_JUNK_REASON_REPLACED         5328
#define IDS_JUNK_REASON_SHARED_READONLY  5329
#define IDS_JUNK_ERROR_NO_FOLDER         5330
#define IDS_JUNK_ERROR_MISSING           5331
#define IDS_JUNK_ERROR_RECYCLE_BIN       5332
#define IDS_JUNK_ERROR_GUARDED           5333   // %1 the target, %2 what it is or holds, %3 that folder
#define IDS_JUNK_LINE_PREVIEW            5340
#define IDS_JUNK_LINE_CLEANED            5341
#define IDS_JUNK_LINE_FAILURE            5342
#define IDS_JUNK_LINE_ERROR              5343
#define IDS_JUNK_WORD_FILES              5344
#define IDS_JUNK_PAGE_MEASURING          5350
#define IDS_JUNK_PAGE_PICK               5351
#define IDS_JUNK_PAGE_PREVIEW_HEAD       5352
#define IDS_JUNK_PAGE_REPORT_HEAD        5353
#define IDS_JUNK_PAGE_TOTAL              5354
#define IDS_VLTCLEAN_USAGE               5360
// The kinds of folder no cleaning empties, 5370…5378 in the order of JunkGuardKind.
#define IDS_JUNK_GUARD_FIRST             5370
// Computer and partition reports (5900–5949).
#define IDS_COMPUTER_UNAVAILABLE         5900  // %s section, %s reason
#define IDS_COMPUTER_SECTION_PROCESSOR   5901
#define IDS_COMPUTER_SECTION_MEMORY      5902
#define IDS_COMPUTER_SECTION_DISKS       5903
#define IDS_COMPUTER_SECTION_PARTITIONS  5904
#define IDS_COMPUTER_SECTION_DISPLAY     5905
#define IDS_COMPUTER_REASON_NO_CPUID     5910
#define IDS_COMPUTER_REASON_NO_DRIVE     5911  // %d drive, %lu error
#define IDS_COMPUTER_REASON_GEOMETRY     5912  // %d drive, %lu error
#define IDS_COMPUTER_REASON_LAYOUT       5913  // %d drive, %lu error
#define IDS_COMPUTER_REASON_MEMORY       5914  // %d unused, %lu error
#define IDS_COMPUTER_REASON_DISPLAY      5915
#define IDS_VLTINFO_USAGE                5920
#define IDC_COMPUTER_REPORT              5930  // the report (read-only multi-line edit box)
#define IDC_COMPUTER_REFRESH             5931  // "Actualizar"
// Network repair page (dialog IDD_OPTIMIZE_TOOLS_NETREPAIR) and its texts (5800–5899).
#define IDC_NETREPAIR_INTRO              5800  // what the button does
#define IDC_NETREPAIR_LOG                5801  // one line per step, then the verdict (read-only edit box)
#define IDC_NETREPAIR_HINT               5802  // why Winsock is not reset, and how to do it
#define IDC_BTN_NETREPAIR                36923 // the repair button
// "Reparar red" button 150 x 32, transparent 0xFF00FF (drawn by art/netrepair_art.py).
#define IDB_BTN_NETREPAIR_NORMAL         5810
#define IDB_BTN_NETREPAIR_HOVER          5811
#define IDB_BTN_NETREPAIR_PRESSED        5812
#define IDB_BTN_NETREPAIR_DISABLED       5813
// Texts: steps, results (%1 the error number, %2 the system's text), lines, verdicts, page.
#define IDS_NETREPAIR_STEP_ADAPTERS      5820
#define IDS_NETREPAIR_STEP_RENEW         5821
#define IDS_NETREPAIR_STEP_ARP           5822
#define IDS_NETREPAIR_STEP_DNS           5823
#define IDS_NETREPAIR_RESULT_OK          5830
#define IDS_NETREPAIR_RESULT_NOT_SUPPORTED 5831
#define IDS_NETREPAIR_RESULT_ERROR       5832
#define IDS_NETREPAIR_RESULT_STATIC      5833
#define IDS_NETREPAIR_RESULT_NO_ADAPTERS 5834
#define IDS_NETREPAIR_LINE_ADAPTER       5840  // %1 step, %2 adapter, %3 result
#define IDS_NETREPAIR_LINE_SYSTEM        5841  // %1 step, %2 result
#define IDS_NETREPAIR_VERDICT_DONE       5850
#define IDS_NETREPAIR_VERDICT_PARTIAL    5851  // %1 steps that failed, %2 steps
#define IDS_NETREPAIR_RUNNING            5860
#define IDS_NETREPAIR_INTRO              5861
#define IDS_NETREPAIR_HINT               5862

// AutoTune and benchmark page
#define IDC_AUTOTUNE_LIST                5500   // the recommendation list after the analysis (read-only edit)
#define IDC_BENCHMARK_BROWSER            1046   // the browser control of the benchmark page
#define IDC_BENCHMARK_TEXT               5501   // the report as text where the browser cannot show it
// Texts: the recommendation lines (%1…%4 are the values), the tuning pass's lines, the report.
#define IDS_AUTOTUNE_LINE_CATEGORY       5510
#define IDS_AUTOTUNE_LINE_STARTUP        5511
#define IDS_AUTOTUNE_LINE_COM            5512
#define IDS_AUTOTUNE_LINE_JUNK           5513
#define IDS_AUTOTUNE_LINE_JUNK_ERROR     5514
#define IDS_AUTOTUNE_LINE_MEMORY         5515
#define IDS_AUTOTUNE_LINE_MEMORY_UNKNOWN 5516
#define IDS_AUTOTUNE_PASS_CATEGORY       5520
#define IDS_AUTOTUNE_PASS_JUNK           5526
#define IDS_AUTOTUNE_PASS_MEMORY         5527
#define IDS_AUTOTUNE_PASS_STOPPED        5528
#define IDS_AUTOTUNE_DONE_INCOMPLETE     5529  // the completed page when the registry fix did not do all it set out to
#define IDS_AUTOTUNE_REPORT_TITLE        5530
#define IDS_AUTOTUNE_REPORT_ANALYSIS     5531
#define IDS_AUTOTUNE_REPORT_PASS         5532
#define IDS_AUTOTUNE_REPORT_MISSING      5533

// ---------------------------------------------------------------------------------------------
// Uninstaller page: the program list, the buttons below it, the list's context menu and the
// page's texts (5700–5799). The page is IDD_OPTIMIZE_TOOLS_UNINSTALL (122) above.
#define IDC_UNINST_LIST                  5700   // the program list (report view: name, publisher, date)
#define IDC_UNINST_BTN_MODIFY            5701   // "Actualizar/modificar"
#define IDC_UNINST_BTN_UNINSTALL         5702   // "Desinstalación predeterminada"
#define IDC_UNINST_BTN_CLEAN             5703   // "Limpiar desinstalación"
#define IDC_UNINST_BTN_REFRESH           5704   // "Actualizar lista"
#define IDC_UNINST_STATUS                5705   // what the page is doing (an uninstaller running)
#define ID_PROGRAMLIST_MODIFY            5710   // context menu "Modify / Update"
#define ID_PROGRAMLIST_UNINSTALL         5711   // "Default Uninstall"
#define ID_PROGRAMLIST_CLEAN             5712   // "Clean Uninstall"
#define ID_PROGRAMLIST_REFRESH           5713   // "Refresh"
#define IDS_UNINST_SELECT                5720
#define IDS_UNINST_CLEAN_QUESTION        5721
#define IDS_UNINST_TOO_LONG              5722
#define IDS_UNINST_NOT_STARTED           5723
#define IDS_UNINST_RUNNING               5724
#define IDS_UNINST_BUSY                  5725
// OS and network reports: the operating-system page (dialog IDD_STATUS_OS) and the network page
// (dialog IDD_STATUS_NETWORK) with their texts (5950–5999).
#define IDC_OSREPORT_TEXT                5950  // the report (multi-line read-only edit box)
#define IDC_BTN_OSREPORT_REFRESH         5951  // "Actualizar": builds the report again
#define IDC_OSREPORT_STATUS              5952  // why the report could not be built (hidden otherwise)
#define IDC_TRAFFIC_TOTAL                5955  // traffic graph, bytes sent and received per second
#define IDC_TRAFFIC_IN                   5956  // traffic graph, bytes received per second
#define IDC_TRAFFIC_OUT                  5957  // traffic graph, bytes sent per second
#define IDC_TRAFFIC_TOTAL_LABEL          5958
#define IDC_TRAFFIC_IN_LABEL             5959
#define IDC_TRAFFIC_OUT_LABEL            5960
#define IDS_OSREPORT_REFRESH_TIP         5970  // "Actualizar"
#define IDS_OSREPORT_FAILED              5971  // %1 the reason
#define IDS_TRAFFIC_TOTAL                5975  // "Tráfico total :"
#define IDS_TRAFFIC_IN                   5976  // "Tráfico entrante :"
#define IDS_TRAFFIC_OUT                  5977  // "Tráfico saliente :"

// ---------------------------------------------------------------------------------------------
// Registry page. The page itself is IDD_OPTIMIZE_REGISTRY (111) above; it places its controls in
// pixels. Its scan and fix buttons are the commands 36880 and 36881.
#define IDC_BTN_REGSCAN                  36880 // "Explorar registro"
#define IDC_BTN_REGFIX                   36881 // "Arreglar registro"
#define IDC_BTN_REGUNDO                  5400  // "Deshacer arreglo": undo the last fix
#define IDC_REG_EXPLAIN                  5401  // explanation (string 213, then 220 after a scan)
#define IDC_REG_EXPLAIN2                 5402  // benefits paragraph (385) and the hint 386
#define IDC_REG_STATUS                   5403  // the status text while scanning or fixing (214, stage texts)
#define IDC_REG_STAGE                    5404  // the stage of the scan or fix
#define IDC_REG_PROGRESS                 5405  // progress bar of the scan or fix (stages 0 to 4)
#define IDC_REG_SUMMARY1                 5406  // summary block 1: "Registry Optimizer:" and the eight COM lines
#define IDC_REG_SUMMARY2                 5407  // summary block 2: the eight category lines
#define IDC_REG_FINDINGS                 5408  // list of the category findings: category, what, where, why
#define IDC_REG_RESULT                   5409  // the outcome of the last fix or undo (backup path, refusals)
// The background scan stages of the Optimization title page.
#define IDC_OPTIMIZE_STAGE_ROOT          1004
#define IDC_OPTIMIZE_STAGE_LM            1005
#define IDC_OPTIMIZE_STAGE_REST          1006
// Pictures of the page (registry_art.rc).
#define IDB_BTN_REGSCAN_NORMAL           5410
#define IDB_BTN_REGSCAN_HOVER            5411
#define IDB_BTN_REGSCAN_PRESSED          5412
#define IDB_BTN_REGSCAN_DISABLED         5413
#define IDB_BTN_REGFIX_NORMAL            5414
#define IDB_BTN_REGFIX_HOVER             5415
#define IDB_BTN_REGFIX_PRESSED           5416
#define IDB_BTN_REGFIX_DISABLED          5417
#define IDB_BTN_REGUNDO_NORMAL           5418
#define IDB_BTN_REGUNDO_HOVER            5419
#define IDB_BTN_REGUNDO_PRESSED          5420
#define IDB_BTN_REGUNDO_DISABLED         5421
// Texts of the page (string table).
#define IDS_REGPAGE_FIXING               5430  // status text while fixing
#define IDS_REGPAGE_UNDOING              5431  // status text while undoing
#define IDS_REGPAGE_FIX_STAGE0           5432  // fix stages 0 to 4 (WM_REGFIX_PROGRESS): 5432 to 5436
#define IDS_REGPAGE_REFUSED              5437  // + what the system did not let the fix delete
#define IDS_REGPAGE_COLUMN0              5442  // finding list columns: category, entry, place, reason (5442 to 5445)
#define IDS_REGPAGE_UNDO_STAGE           5446
#define IDS_REGPAGE_REASON0              5450  // reasons, in the order of ScanReason (5450 to 5458)
#define IDS_REGPAGE_INTRO                213   // "Optimizador de registro: Con la optimización ..."
#define IDS_REGPAGE_SCANNING             214   // while the scan runs
#define IDS_REGPAGE_AFTER_SCAN           220   // what to do once the scan has finished
#define IDS_REGPAGE_BENEFITS             385   // "Ventajas de optimizar el registro: ..."
#define IDS_REGPAGE_PRESS_SCAN           386   // "Haga clic en Explorar registro ..."
#define IDS_REGCOUNT_LABEL_FIRST         197   // the scan's count labels 197…212, in the order of its counts
// ---------------------------------------------------------------------------------------------
// Process and device reports: controls of the process, hardware and local tools pages (made at
// run time by the pages).
#define IDC_PROCESS_TEXT                 6000   // process page: the tables (read-only edit box)
#define IDC_PROCESS_REFRESH              6001   // process page: "Actualizar"
#define IDC_HARDWARE_TREE                6002   // hardware page: the device tree
#define IDC_HARDWARE_STATUS              6003   // hardware page: status line
#define IDC_HARDWARE_REFRESH             6004   // hardware page: "Actualizar"
#define IDC_TOOLS_STATUS                 6005   // local tools page: why a tool did not start
#define IDC_TOOLS_BUTTON_FIRST           6010   // local tools page: buttons 6010…6018, in the launcher's order
#define IDC_TOOLS_DESC_FIRST             6020   // local tools page: descriptions 6020…6025
#define IDC_HARDWARE_ANIMATION           1154   // hardware page: IDR_GIF_HARDWARE, shown only while a build runs
#define IDC_PROCESS_BTN_PROCESSES        0x9026 // process page: process table (bitmaps 510…513), hidden
#define IDC_PROCESS_BTN_MODULES          0x9028 // process page: module table (bitmaps 514…517), hidden
#define IDS_HARDWARE_GATHERING           622    // hardware page: while the tree is built
#define IDS_HARDWARE_ALL_DEVICES         215    // hardware page: once the tree is there
// Local tools page: the descriptions beside the first six tools, in the launcher's order.
#define IDS_LOCALTOOL_STARTUP_DESC       359    // Administrador de inicio
#define IDS_LOCALTOOL_DISKS_DESC         360    // Administrador de discos
#define IDS_LOCALTOOL_SECURITY_DESC      361    // Seguridad local
#define IDS_LOCALTOOL_REGEDIT_DESC       362    // Editor del registro
#define IDS_LOCALTOOL_PERFMON_DESC       363    // Monitor de rendimiento
#define IDS_LOCALTOOL_USERS_DESC         364    // Usuarios y grupos

// Burn-in page (dialog 142): the fire effect in place of the picture, the two bars with their
// captions, the case, summary and result labels, the combo of 8/15/19 cases, start and stop; the
// buttons wear the disk page's check and cancel bitmaps.
#define IDC_BURN_PICTURE                 5600   // picture 240, hidden while the fire burns
#define IDC_BURN_TOTAL_BAR               5601   // finished cases
#define IDC_BURN_CASE_BAR                5602   // finished share of the running case, 0…100
#define IDC_BURN_CASE_LABEL              5603
#define IDC_BURN_SUMMARY_LABEL           5604
#define IDC_BURN_RESULT_LABEL            5605   // string 224, or which case failed and how
#define IDC_BURN_COMBO                   5606
#define IDC_BURN_TOTAL_CAPTION           5607
#define IDC_BURN_CASE_CAPTION            5608
#define IDC_BURN_BTN_START               5609   // "Burn In Test"
#define IDC_BURN_BTN_STOP                5610   // "Cancelar"
#define IDC_BURN_FIRE                    5611   // the frame the fire is drawn into
// Texts: the lines of a case's outcome and the kernels' names 5620…5638 in case order.
#define IDS_BURN_LINE_HEAD               5600
#define IDS_BURN_LINE_PASSED             5601
#define IDS_BURN_LINE_FAILED             5602
#define IDS_BURN_LINE_NO_SSE             5603
#define IDS_BURN_LINE_NO_SSE2            5604
#define IDS_BURN_LINE_STOPPED            5605
#define IDS_BURN_LINE_NOT_RUN            5606
#define IDS_BURN_RESULT_STOPPED          5607
#define IDS_BURN_SUMMARY_PASSED          5608
#define IDS_BURN_SUMMARY_FAILED          5609
#define IDS_VLTBURN_USAGE                5610
#define IDS_BURN_KERNEL_FIRST            5620
#define IDS_BURN_RESULT_PASSED           224    // every case passed

// Drive pickers and the hotfix list of the security tab: modal dialogs in pages.rc. "Aplicar" of a
// picker is IDOK, "Cerrar" of both is IDCANCEL.
#define IDD_DRIVE_PICKER                 6300   // "Seleccione unidad": hide and block pickers
#define IDC_DRIVE_PICKER_PROMPT          6301
#define IDC_DRIVE_PICKER_LIST            6302   // list view with checkboxes, one column "Logical Drives"
#define IDD_SHOW_HOTFIX                  6303   // "Hotfix"
#define IDC_HOTFIX_PROMPT                6304
#define IDC_HOTFIX_TEXT                  6305   // read-only multi-line edit box
#define IDC_HOTFIX_SHOW                  6306   // "Muestra"
// ---------------------------------------------------------------------------------------------
// System-log page (dialog IDD_REPORT_SYSTEMLOG): backup, restore and the BackUp folder's files
// (6350–6449). The controls are made at run time by the page.
#define IDC_SYSLOG_BACKUP_HEAD           6350   // "Copia de seguridad de la configuración del sistema"
#define IDC_SYSLOG_BACKUP_TEXT           6351   // string 193 and the time, or 596
#define IDC_SYSLOG_BTN_BACKUP            6352   // "Hacer copia de seguridad"
#define IDC_SYSLOG_RESTORE_HEAD          6353   // "Restauración de la configuración del sistema"
#define IDC_SYSLOG_RESTORE_TEXT          6354   // string 594 and the time, or 595
#define IDC_SYSLOG_CHK_SELECT            6355   // "Seleccione archivo de copia de seguridad"
#define IDC_SYSLOG_FILE_NOTE             6356   // string 195, or 597 and the chosen file
#define IDC_SYSLOG_FILE_LIST             6357   // the files of the BackUp folder
#define IDC_SYSLOG_BTN_RESTORE           6358   // "Restaurar"
#define IDC_SYSLOG_SELECT_LABEL          6359   // the label of IDC_SYSLOG_CHK_SELECT
// Texts of the page: what each listed file is, and the refusals.
#define IDS_SYSLOG_KIND_SNAPSHOT         6360   // a settings snapshot
#define IDS_SYSLOG_KIND_REGEDIT          6361   // a registry backup (REGEDIT4)
#define IDS_SYSLOG_KIND_OTHER            6362   // neither: not restorable
#define IDS_SYSLOG_NOT_A_BACKUP          6363   // + the file name: nothing was restored
#define IDS_SYSLOG_PICK_FILE             6364   // the box is ticked but no file is chosen
// The busy guard: the refusal (%1 the running job's name) and the names of the jobs it guards.
#define IDS_BUSY_REFUSED                 6400
#define IDS_JOB_REGISTRY_SCAN            6401
#define IDS_JOB_REGISTRY_FIX             6402
#define IDS_JOB_REGISTRY_UNDO            6403
#define IDS_JOB_AUTOTUNE                 6404
#define IDS_JOB_JUNK_CLEAN               6405
#define IDS_JOB_SETTINGS_BACKUP          6406
#define IDS_JOB_SETTINGS_RESTORE         6407
#define IDS_JOB_UNINSTALL                6408
#define IDS_JOB_DISK_TOOL                6409
#define IDS_JOB_NETWORK_REPAIR           6410
#define IDS_JOB_FREE_MEMORY              6411
#define IDS_JOB_BURN_IN                  6412
#define IDS_SYSLOG_LAST_BACKUP           193    // + the time of the last backup
#define IDS_SYSLOG_NO_BACKUP             596    // no backup recorded
#define IDS_SYSLOG_RESTORE_FROM          594    // + the time of the last backup, which a restore goes back to
#define IDS_SYSLOG_NO_RESTORE            595    // no restore recorded
#define IDS_SYSLOG_RESTORING_FROM        597    // + the file chosen
#define IDS_SYSLOG_OPEN_FROM_FOLDER      195    // no file chosen yet
#define IDS_SYSLOG_RESTORE_QUESTION      194    // + the file: Yes restores
// The settings snapshot's time stamp: weekdays from Sunday (173…179), months from January (180…191).
#define IDS_SNAPSHOT_WEEKDAY_FIRST       173
#define IDS_SNAPSHOT_MONTH_FIRST         180
// Options page (dialog IDD_TITLE_OPTION): six check boxes 1009, 1011 … 1019 with their labels
// 1010 … 1020 (Option1 … Option6; Option2's pair stays hidden) and "Guardar".
#define IDC_OPTION_CHECK1                1009   // the check box of OptionN is 1009 + 2 (N - 1)
#define IDC_OPTION_LABEL1                1010   // its label is the next id
#define IDS_OPTION_SPLASH                675    // Option1: the splash window at start
#define IDS_OPTION_HELP                  676    // Option2: the help text at start (not offered)
#define IDS_OPTION_MONITOR               677    // Option3: the memory monitor bar when minimised
#define IDS_OPTION_FRAME                 678    // Option4: the window's frame in the taskbar when minimised
#define IDS_OPTION_RUN_AT_START          679    // Option5: Veltra starts with Windows
#define IDS_OPTION_NO_TWEAK_WARNING      680    // Option6: no warning before advanced tweaks
#define IDC_BTN_OPTION_SAVE              0x903C // 36924, "Guardar"
// ---------------------------------------------------------------------------------------------
// Tweak pages and the warning popup (controls made at run time by the pages).
#define IDC_TWEAK_TAB                    6100   // the tab control of a tweak page
#define IDC_TWEAK_REFUSED                6101   // the line naming the settings the system refused to write
#define IDC_TWEAK_HIDE_DRIVE             6102   // security tab: "Hide Drive"
#define IDC_TWEAK_BLOCK_DRIVE            6103   // security tab: "Block Drive"
#define IDC_TWEAK_SHOW_HOTFIX            6104   // security tab: "Show Installed HotFix"
#define IDC_TWEAK_TOOL_DESC_FIRST        6105   // security tab: descriptions 6105…6107 of the three tools
#define IDC_TWEAK_LABEL_FIRST            6110   // label of row n without a checkbox: 6110 + n
#define IDC_TWEAK_EDIT_FIRST             6130   // edit box of row n without a catalogue id: 6130 + n
#define IDC_TWEAK_CHECK_FIRST            6170   // checkbox of row n without a catalogue id: 6170 + 2n, its label + 1
#define IDC_TWEAK_EDIT_LABEL_FIRST       6200   // titles of the legal notice and auto logon boxes: 6200 + 3n + box
#define IDC_POPUP_WARNING                6240   // warning popup: text 375
#define IDC_POPUP_CONTINUE               6241   // warning popup: text 376
#define IDC_POPUP_UNDERSTAND             6242   // warning popup: checkbox 706
#define IDC_POPUP_PROCEED                6243   // "Proceed"
#define IDC_POPUP_BACKUP                 6244   // "Backup Now"
#define IDC_POPUP_AUTOTUNE               6245   // "Go to AutoTune"
#define IDC_POPUP_BACK                   6246   // "Back to Topic"
// The warning popup's buttons, four bitmaps each (normal, hover, pressed, disabled), tweak_art.rc.
#define IDB_BTN_POPUP_PROCEED_NORMAL     6150
#define IDB_BTN_POPUP_PROCEED_HOVER      6151
#define IDB_BTN_POPUP_PROCEED_PRESSED    6152
#define IDB_BTN_POPUP_PROCEED_DISABLED   6153
#define IDB_BTN_POPUP_BACKUP_NORMAL      6154
#define IDB_BTN_POPUP_BACKUP_HOVER       6155
#define IDB_BTN_POPUP_BACKUP_PRESSED     6156
#define IDB_BTN_POPUP_BACKUP_DISABLED    6157
#define IDB_BTN_POPUP_AUTOTUNE_NORMAL    6158
#define IDB_BTN_POPUP_AUTOTUNE_HOVER     6159
#define IDB_BTN_POPUP_AUTOTUNE_PRESSED   6160
#define IDB_BTN_POPUP_AUTOTUNE_DISABLED  6161
#define IDB_BTN_POPUP_BACK_NORMAL        6162
#define IDB_BTN_POPUP_BACK_HOVER         6163
#define IDB_BTN_POPUP_BACK_PRESSED       6164
#define IDB_BTN_POPUP_BACK_DISABLED      6165
// Texts.
#define IDS_TWEAK_REFUSED                6100   // head of the line naming refused settings
#define IDS_TWEAK_RESTART_QUESTION       403    // changes need a restart: Yes restarts now
#define IDS_TWEAK_BLOCK_DRIVE_DESC       372    // the security tab's tools: "Block Drive",
#define IDS_TWEAK_HIDE_DRIVE_DESC        373    // "Hide Drive"
#define IDS_TWEAK_SHOW_HOTFIX_DESC       374    // and "Show Installed HotFix"
#define IDS_POPUP_WARNING                375    // the warning popup: back up the registry first,
#define IDS_POPUP_CONTINUE               376    // go on only knowing what each setting does,
#define IDS_POPUP_UNDERSTAND             706    // and the box that unlocks "Proceed"
