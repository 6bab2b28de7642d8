/*
 * Exports the UI library's classes when building it and imports them everywhere else.
 */
#pragma once
#include "fw/fwdefs.h"
#if defined(VLT6_LIB_UI_BUILD)
#define VLT_UI_API __declspec(dllexport)
#else
#define VLT_UI_API __declspec(dllimport)
#endif
