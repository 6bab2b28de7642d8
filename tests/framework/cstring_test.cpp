/*
 * Pins down the framework's CString and CArray behaviour: literals kept as single Windows-1252
 * bytes, value copies, slicing that clamps instead of failing, case-insensitive comparison that
 * folds accented letters, in-place editing, formatting beyond a small buffer, tokenizing and raw
 * buffers for Win32 calls. The CArray tests cover growth and copying, and check that each
 * out-of-range index throws std::out_of_range and leaves the array as it was.
 */
#include "fw/carray.h"
#include "fw/cstring.h"

#include <gtest/gtest.h>

TEST(CString, LiteralsAreWindows1252)
{
    CString s = "presentación ñ ¿";
    ASSERT_EQ(16, s.GetLength());
    // In "presentación", ó sits at index 10; ñ is at 13 and ¿ at 15. One byte each gives the
    // length 16.
    EXPECT_EQ('\xF3', s[10]);
    EXPECT_EQ('\xF1', s[13]);
    EXPECT_EQ('\xBF', s[15]);
}

TEST(CString, ValueSemantics)
{
    CString a = "abc";
    CString b = a;
    b += "def";
    EXPECT_STREQ("abc", a);
    EXPECT_STREQ("abcdef", b);
    CString c(std::move(b));
    EXPECT_STREQ("abcdef", c);
    EXPECT_TRUE(CString().IsEmpty());
    // A null const char* yields an empty string.
    EXPECT_STREQ("", CString(static_cast<const char*>(nullptr)));
}

TEST(CString, SlicingClampsOutOfRange)
{
    CString s = "Veltra";
    // In "Veltra", index 2 is 'l', so Mid(2, 3) gives "ltr". Mid(-3) clamps the start to 0,
    // Left(-1) gives empty, and GetAt at the length returns the terminator.
    EXPECT_STREQ("ltr", s.Mid(2, 3));
    EXPECT_STREQ("tra", s.Mid(3));
    EXPECT_STREQ("", s.Mid(10));
    EXPECT_STREQ("Veltra", s.Mid(-3));
    EXPECT_STREQ("Vel", s.Left(3));
    EXPECT_STREQ("Veltra", s.Left(99));
    EXPECT_STREQ("", s.Left(-1));
    EXPECT_STREQ("ra", s.Right(2));
    EXPECT_STREQ("Veltra", s.Right(99));
    EXPECT_EQ('\0', s.GetAt(6));
}

TEST(CString, Search)
{
    CString s = "C:\\Program Files\\App\\app.exe";
    // The backslashes sit at 2, 16 and 20. Find("App") is case-sensitive, so it stops at 17 rather
    // than at "app" at 21. FindOneOf returns the first character from the set, ':' at 1.
    EXPECT_EQ(2, s.Find('\\'));
    EXPECT_EQ(16, s.Find('\\', 3));
    EXPECT_EQ(20, s.ReverseFind('\\'));
    EXPECT_EQ(17, s.Find("App"));
    EXPECT_EQ(-1, s.Find("zzz"));
    EXPECT_EQ(-1, s.Find('x', 100));
    EXPECT_EQ(1, s.FindOneOf(":\\"));
    EXPECT_EQ(-1, s.ReverseFind('#'));
}

TEST(CString, CompareNoCaseFoldsAccentedLetters)
{
    EXPECT_EQ(0, CString("OPCIÓN").CompareNoCase("opción"));
    EXPECT_NE(0, CString("abc").Compare("ABC"));
    EXPECT_EQ(0, CString("abc").Compare("abc"));
    EXPECT_LT(CString("a").CompareNoCase("B"), 0);
    CString up = "año";
    // MakeUpper and MakeLower change up in place and return it; Ñ and ñ convert like plain
    // letters.
    EXPECT_STREQ("AÑO", up.MakeUpper());
    EXPECT_STREQ("año", up.MakeLower());
}

TEST(CString, TrimReplaceRemoveInsertDelete)
{
    CString s = "  \t hola \r\n";
    // Trim() with no argument strips spaces, tabs, CR and LF at both ends. Trim('"') removes only
    // quotes, and TrimRight takes its argument as a set of characters.
    EXPECT_STREQ("hola", s.Trim());
    CString q = "\"C:\\a b\\x.exe\"";
    EXPECT_STREQ("C:\\a b\\x.exe", q.Trim('"'));
    CString r = "xxabcxx";
    EXPECT_STREQ("abcxx", CString(r).TrimLeft('x'));
    EXPECT_STREQ("xxabc", CString(r).TrimRight("x"));

    CString rep = "a.b.c";
    EXPECT_EQ(2, rep.Replace(".", "::"));
    EXPECT_STREQ("a::b::c", rep);
    // An empty search string replaces nothing and returns 0. The next line turns the four colons
    // of "a::b::c" into dashes, and 4 / 2 is 2.
    EXPECT_EQ(0, rep.Replace("", "x"));
    EXPECT_EQ(2, rep.Replace(':', '-') / 2);
    CString rm = "a-b-c";
    EXPECT_EQ(2, rm.Remove('-'));
    EXPECT_STREQ("abc", rm);
    rm.Insert(1, "XY");
    EXPECT_STREQ("aXYbc", rm);
    // An index past the end appends; a Delete count past the end deletes up to the end.
    rm.Insert(99, '!');
    EXPECT_STREQ("aXYbc!", rm);
    rm.Delete(1, 2);
    EXPECT_STREQ("abc!", rm);
    rm.Delete(2, 99);
    EXPECT_STREQ("ab", rm);
}

TEST(CString, Format)
{
    CString s;
    s.Format("%s (Build %d)\n", "Service Pack 3", 2600);
    EXPECT_STREQ("Service Pack 3 (Build 2600)\n", s);
    // AppendFormat adds to the text instead of replacing it; %08lX pads 0xBEEF to eight digits.
    s.AppendFormat("%08lX", 0xBEEFUL);
    EXPECT_STREQ("Service Pack 3 (Build 2600)\n0000BEEF", s);
    CString big;
    big.Format("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(5000, big.GetLength());
}

TEST(CString, Tokenize)
{
    CString s = "a,,b;c";
    int pos = 0;
    // The delimiters are a set, and ",," yields no empty token. After the last token the call
    // returns "" and sets pos to -1.
    EXPECT_STREQ("a", s.Tokenize(",;", pos));
    EXPECT_STREQ("b", s.Tokenize(",;", pos));
    EXPECT_STREQ("c", s.Tokenize(",;", pos));
    EXPECT_STREQ("", s.Tokenize(",;", pos));
    EXPECT_EQ(-1, pos);
}

TEST(CString, GetBufferForWin32Calls)
{
    CString s;
    // GetBuffer(MAX_PATH) gives writable space. ReleaseBuffer recomputes the length from the NUL,
    // which the strlen comparison confirms.
    GetWindowsDirectoryA(s.GetBuffer(MAX_PATH), MAX_PATH);
    s.ReleaseBuffer();
    EXPECT_GT(s.GetLength(), 2);
    EXPECT_EQ(':', s[1]);
    EXPECT_EQ(static_cast<int>(strlen(s)), s.GetLength());
}

TEST(CArray, GrowsInsertsAndRemoves)
{
    CStringArray a;
    EXPECT_TRUE(a.IsEmpty());
    a.Add("uno");
    a.Add("tres");
    a.InsertAt(1, "dos");
    ASSERT_EQ(3, a.GetSize());
    EXPECT_STREQ("dos", a[1]);
    a.RemoveAt(0);
    EXPECT_STREQ("dos", a.GetAt(0));
    // The array holds "dos","tres" here. Setting index 4 grows it to 5, with empty strings at 2
    // and 3.
    a.SetAtGrow(4, "cinco");
    EXPECT_EQ(5, a.GetSize());
    EXPECT_STREQ("", a[3]);
    CStringArray b;
    // Copy is deep: changing b[0] leaves a[0] as it was. Append returns the index of the first
    // added element, 5, and the size becomes 10.
    b.Copy(a);
    b[0] = "X";
    EXPECT_STREQ("dos", a[0]);
    EXPECT_EQ(5, b.Append(a));
    EXPECT_EQ(10, b.GetSize());
    b.RemoveAll();
    EXPECT_EQ(0, b.GetCount());
}

TEST(CArray, EveryIndexOutsideTheArrayIsRefusedInEveryBuild)
{
    CStringArray a;
    a.Add("uno");
    a.Add("dos");
    const CStringArray& ca = a;
    // Besides -1 and the first index past each end, the list holds both extremes of int.
    const int outside[] = {-1, 2, 3, 0x7fffffff, static_cast<int>(0x80000000)};
    for (int i : outside) {
        EXPECT_THROW(a.GetAt(i), std::out_of_range) << i;
        EXPECT_THROW(a.ElementAt(i), std::out_of_range) << i;
        EXPECT_THROW(a[i], std::out_of_range) << i;
        EXPECT_THROW(ca[i], std::out_of_range) << i;
        EXPECT_THROW(a.SetAt(i, "x"), std::out_of_range) << i;
    }
    EXPECT_THROW(a.SetAtGrow(-1, "x"), std::out_of_range);
    EXPECT_THROW(a.InsertAt(-1, "x"), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(-1), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(2), std::out_of_range);
    // From index 1, a count of 2 would pass the end; a negative count is refused too.
    EXPECT_THROW(a.RemoveAt(1, 2), std::out_of_range);
    EXPECT_THROW(a.RemoveAt(0, -1), std::out_of_range);
    // Nothing was changed by the refused calls.
    ASSERT_EQ(2, a.GetSize());
    EXPECT_STREQ("uno", a[0]);
    EXPECT_STREQ("dos", a[1]);
    // The bounds themselves still work.
    a.RemoveAt(1, 1);
    a.InsertAt(1, "tres");
    EXPECT_STREQ("tres", a.GetAt(1));

    CDWordArray empty;
    EXPECT_THROW(empty.GetAt(0), std::out_of_range);
}
