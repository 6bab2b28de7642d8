/*
 * Exports the core library's symbols when building it, imports them elsewhere.
 */
#pragma once
#include "fw/fwdefs.h"
#if defined(VLT6_LIB_CORE_BUILD)
#define VLT_CORE_API __declspec(dllexport)
#else
#define VLT_CORE_API __declspec(dllimport)
#endif
