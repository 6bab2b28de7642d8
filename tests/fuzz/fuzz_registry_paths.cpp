// The text steps that turn registry data into the paths the scan tests: the resource index of a
// type library's path, the font, help and shortcut rules, and value data read as text.
#include "fuzz_check.h"
#include "registry_paths.h"
#include "scan_rules.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text(reinterpret_cast<const char*>(data), static_cast<int>(size));

    CString file = "untouched";
    if (regpath::EndsInResourceIndex(text, file)) {
        FUZZ_CHECK(!file.IsEmpty());
        const CString index = text.Mid(file.GetLength() + 1);
        FUZZ_CHECK(!index.IsEmpty());
        FUZZ_CHECK(text.Left(file.GetLength()) == file && text[file.GetLength()] == '\\');
        for (int i = 0; i < index.GetLength(); ++i) FUZZ_CHECK(index[i] >= '0' && index[i] <= '9');
    } else {
        FUZZ_CHECK(file == "untouched");
    }

    // Value data: the text ends at the first zero byte, or with the data.
    const CString dataText = scanrules::TextOfData(data, static_cast<unsigned long>(size));
    FUZZ_CHECK(static_cast<size_t>(dataText.GetLength()) <= size);
    FUZZ_CHECK(static_cast<size_t>(dataText.GetLength()) == size || data[dataText.GetLength()] == 0);

    // Fonts: a drive path is tested as it is, anything else in the Fonts folder.
    const CString fontPath = scanrules::FontFilePath(text, "C:\\WINDOWS\\");
    if (scanrules::FontDataIsAbsolute(text)) FUZZ_CHECK(fontPath == text);
    else FUZZ_CHECK(fontPath == "C:\\WINDOWS\\Fonts\\" + text);
    (void)scanrules::RecordFont(text, text);
    (void)scanrules::WindowsFolderFromSystem(text);

    const CString help = scanrules::HelpFilePath(text, "x.hlp");
    FUZZ_CHECK(help.Right(6) == "\\x.hlp");
    const CString valueName = scanrules::HelpValueFromPath(text);
    FUZZ_CHECK(valueName.Find('\\') < 0);
    FUZZ_CHECK(text.Right(valueName.GetLength()) == valueName);

    CString extension;
    if (scanrules::ExtensionEntryNamesKey(text, extension)) {
        FUZZ_CHECK(!extension.IsEmpty() && extension.Find('\t') < 0);
    }
    (void)scanrules::CommandGoesInDetail(text, false);
    if (scanrules::IsShellLinkName(text)) FUZZ_CHECK(text.Right(4) == ".lnk");
    if (scanrules::IsUrlLinkName(text)) FUZZ_CHECK(text.Right(4) == ".url");
    return 0;
}
