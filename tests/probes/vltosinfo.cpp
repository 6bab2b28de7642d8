// Prints what CSystem32::GetStatusInfo_OS reports for the running system, line feeds shown as \n.
#include "system32.h"

#include <cstdio>

static void PrintEscaped(const char* label, const CString& s)
{
    std::printf("%s=", label);
    for (int i = 0; i < s.GetLength(); ++i) {
        if (s[i] == '\n') std::printf("\\n");
        else std::putchar(s[i]);
    }
    std::printf("\n");
}

int main()
{
    CString name = "unset", detail = "unset";
    OPERATESYSTEM family = static_cast<OPERATESYSTEM>(0);
    int result = CSystem32::GetStatusInfo_OS(name, detail, family);
    std::printf("result=%d\nfamily=%d\n", result, static_cast<int>(family));
    PrintEscaped("name", name);
    PrintEscaped("detail", detail);
    return 0;
}
