// The REGEDIT4 reader: any bytes are read without a crash, either as sections or as a refusal with
// a line of the file; and what it reads, written again by the backup writer, reads back the same
// (deletions aside, which the writer has no form for), the second writing being the same text.
#include "fuzz_check.h"
#include "reg_backup.h"
#include "reg_import.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::vector<CRegBackupKey> Writable(const std::vector<regimport::RegKey>& keys)
{
    std::vector<CRegBackupKey> out;
    for (const regimport::RegKey& k : keys) {
        if (k.remove) continue;
        CRegBackupKey key;
        key.path = k.Path();
        for (const regimport::RegValue& v : k.values) {
            if (v.remove) continue;
            CRegBackupValue value;
            value.name = v.name;
            value.type = v.type;
            value.data = v.data;
            key.values.push_back(value);
        }
        out.push_back(key);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<regimport::RegKey> keys;
    regimport::RegParseError error;
    if (!regimport::ParseRegFile(text, keys, error)) {
        size_t lines = 1;
        for (char c : text) lines += c == '\n';
        FUZZ_CHECK(keys.empty());
        FUZZ_CHECK(error.line >= 1 && static_cast<size_t>(error.line) <= lines);
        FUZZ_CHECK(error.problem > regimport::kParseOk && error.problem < regimport::kParseProblemCount);
        return 0;
    }
    FUZZ_CHECK(error.problem == regimport::kParseOk);

    const std::vector<CRegBackupKey> written = Writable(keys);
    const std::string again = regexport::FormatRegFile(written);
    std::vector<regimport::RegKey> back;
    FUZZ_CHECK(regimport::ParseRegFile(again, back, error));
    FUZZ_CHECK(back.size() == written.size());
    for (size_t k = 0; k < back.size(); ++k) {
        FUZZ_CHECK(!back[k].remove);
        FUZZ_CHECK(back[k].Path() == written[k].path.str());
        FUZZ_CHECK(back[k].values.size() == written[k].values.size());
        for (size_t v = 0; v < back[k].values.size(); ++v) {
            const CRegBackupValue& want = written[k].values[v];
            const regimport::RegValue& got = back[k].values[v];
            FUZZ_CHECK(!got.remove);
            FUZZ_CHECK(got.name == want.name.str());
            FUZZ_CHECK(got.type == want.type);
            FUZZ_CHECK(got.data == want.data);
        }
    }
    FUZZ_CHECK(regexport::FormatRegFile(Writable(back)) == again);
    return 0;
}
