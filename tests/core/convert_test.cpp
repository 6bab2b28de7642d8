/*
 * Checks CConvert's two conversions. Round takes a float to the nearest int, moving halves away
 * from zero, saturating at INT_MAX and INT_MIN and giving 0 for NaN. IntToString writes signed
 * decimal text, INT_MIN included.
 */
#include "convert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

TEST(Convert, RoundsHalfAwayFromZero)
{
    struct Row {
        float x;
        int r;
    } rows[] = {{2.5f, 3},   {-2.5f, -3}, {2.49f, 2},   {-0.4f, 0},  {0.0f, 0},     {0.5f, 1},     {-0.5f, -1},
                {-0.49f, 0}, {1.0f, 1},   {-1.0f, -1},  {99.5f, 100}, {42.999f, 43}, {-3.51f, -4}, {1e10f, INT_MAX},
                {-1e10f, INT_MIN}, {NAN, 0}};
    for (const Row& row : rows) EXPECT_EQ(row.r, CConvert::Round(row.x)) << row.x;
}

TEST(Convert, IntToStringIsDecimal)
{
    EXPECT_STREQ("0", CConvert::IntToString(0));
    EXPECT_STREQ("-17", CConvert::IntToString(-17));
    EXPECT_STREQ("2147483647", CConvert::IntToString(INT_MAX));
    EXPECT_STREQ("-2147483648", CConvert::IntToString(INT_MIN));
}
