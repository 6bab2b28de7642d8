// The walk of the system's performance data (the blocks HKEY_PERFORMANCE_DATA returns) as a plain
// function of the bytes: no registry here, so recorded or synthetic blocks can be fed to it.
#pragma once

#include "ui_api.h"
#include "fw/carray.h"
#include "fw/cstring.h"

// Title indices of the network-interface object and its counters.
enum {
    PERF_OBJECT_NETWORK_INTERFACE = 510,
    PERF_COUNTER_BYTES_TOTAL = 388,
    PERF_COUNTER_BYTES_RECEIVED = 264,
    PERF_COUNTER_BYTES_SENT = 506,
};

// One instance of an object found in a performance-data block, with the raw value of a counter.
struct CPerfInstanceValue {
    CString strName;
    BOOL bHasValue = FALSE;
    ULONGLONG nValue = 0;
};

// The walk of a performance-data block (PERF_DATA_BLOCK, then PERF_OBJECT_TYPE records each with
// its PERF_COUNTER_DEFINITIONs and PERF_INSTANCE_DEFINITION + PERF_COUNTER_BLOCK pairs): lists the
// instances of object objectIndex with the value of counter counterIndex. Every offset and length
// is checked against size; a block that is malformed from some point on yields what came before.
// FALSE when the block is unreadable or holds no such object. Performance time and frequency of the
// block go to *perfTime / *perfFreq when asked.
VLT_UI_API BOOL PerfReadInstances(const BYTE* data, DWORD size, DWORD objectIndex, DWORD counterIndex,
                                  CArray<CPerfInstanceValue, const CPerfInstanceValue&>& out,
                                  LONGLONG* perfTime = nullptr, LONGLONG* perfFreq = nullptr);

// Bytes per second between two readings of a byte counter (0 for the first reading, a counter that
// went back, or no elapsed time).
VLT_UI_API double PerfRate(ULONGLONG prevValue, LONGLONG prevTime, ULONGLONG value, LONGLONG time, LONGLONG freq);
