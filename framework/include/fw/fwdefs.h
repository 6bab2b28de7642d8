// Common definitions of the framework layer: the small stand-in for the parts of the
// Windows dialog framework that Veltra uses (strings, arrays, text files, dialogs).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#if defined(VLTFW_BUILD)
#define VLT_FW_API __declspec(dllexport)
#else
#define VLT_FW_API __declspec(dllimport)
#endif

#ifndef VLT_ASSERT
#include <cassert>
#define VLT_ASSERT(x) assert(x)
#endif
