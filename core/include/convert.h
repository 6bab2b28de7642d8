// Number conversions.
#pragma once

#include "core_api.h"
#include "fw/cstring.h"

class VLT_CORE_API CConvert {
public:
    // Decimal text ("%d").
    static CString IntToString(int value);
    // Rounds half away from zero: 2.5 gives 3, -2.5 gives -3, 2.49 gives 2. Values beyond the int
    // range give its nearest end; not-a-number gives 0.
    static int Round(float value);
};
