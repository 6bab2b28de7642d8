// Resource ids of the UI window tests.
#pragma once
// IDB_SKIN_SHAPE is a 120-wide shaped skin, IDB_SKIN_CLEAR wholly transparent, IDB_SKIN_PANEL 100
// × 60.
#define IDB_SKIN_SHAPE 3001
#define IDB_SKIN_CLEAR 3002
#define IDB_SKIN_PANEL 3003
#define IDB_SKIN_EIGHT 3004
#define IDB_BUTTON0 3010
#define IDB_BUTTON1 3011
#define IDB_BUTTON2 3012
#define IDB_BUTTON3 3013
#define IDR_SAMPLE_GIF 3020
#define IDR_BROKEN_GIF 3021
#define IDD_SKIN_POPUP 3100
#define IDD_SKIN_CHILD 3101
#define IDD_PANEL 3102
#define IDD_HOST 3103
