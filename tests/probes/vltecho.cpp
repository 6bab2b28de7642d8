// Copies its standard input to its standard output as it arrives and ends when the input closes:
// a child that keeps running until its parent lets go of it.
#include <windows.h>

int main()
{
    HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE);
    char buf[512];
    DWORD got = 0, written = 0;
    while (ReadFile(in, buf, sizeof buf, &got, nullptr) && got > 0) WriteFile(out, buf, got, &written, nullptr);
    return 0;
}
