// Resource ids of the program.
#pragma once

#define IDI_VELTRA            154
#define IDD_VELTRA_MAIN       102
#define IDC_MAIN_STATUS       1000
