/*
 * Formats an int as decimal text and rounds a float to the nearest int, halves away from zero (2.5
 * gives 3, -2.5 gives -3).
 */
#include "convert.h"

#include <climits>

CString CConvert::IntToString(int value)
{
    CString s;
    s.Format("%d", value);
    return s;
}

int CConvert::Round(float value)
{
    double x = value;
    // NaN is the only value unequal to itself; it reads 0.
    if (x != x) return 0;
    if (x >= 2147483647.0) return INT_MAX;
    if (x <= -2147483648.0) return INT_MIN;
    int whole = static_cast<int>(x);
    double fraction = x - whole;
    if (x >= 0) return fraction >= 0.5 ? whole + 1 : whole;
    return fraction <= -0.5 ? whole - 1 : whole;
}
