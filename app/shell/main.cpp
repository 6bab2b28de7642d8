#include "veltra_app.h"

// The one application object of the program.
CVeltraApp theApp;

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return AfxWinMain(instance); }
