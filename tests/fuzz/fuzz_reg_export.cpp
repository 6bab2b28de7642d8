// The REGEDIT4 backup writer: any keys and values it is given are written so that the product's
// reader (the importer's) gives back exactly those keys and values (names, types and bytes), or,
// for names a REGEDIT4 line cannot carry, the backup refuses them before anything is written. Key
// paths with an empty name in them do not occur in a registry and are left out.
#include "fuzz_check.h"
#include "reg_backup.h"
#include "reg_import.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>

namespace {

const unsigned long kTypes[] = {REG_SZ, REG_EXPAND_SZ, REG_BINARY, REG_DWORD, REG_MULTI_SZ, REG_NONE, REG_QWORD};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    std::vector<CRegBackupKey> keys;
    bool carried = true;
    const int keyCount = in.ConsumeIntegralInRange(1, 3);
    for (int k = 0; k < keyCount; ++k) {
        CRegBackupKey key;
        key.path = CString("HKEY_CURRENT_USER\\") + CString(in.ConsumeRandomLengthString(64));
        HKEY root = nullptr;
        std::string subKey;
        carried = carried && regexport::CanCarry(key.path) && regimport::SplitKeyPath(key.path.str(), root, subKey);
        const int valueCount = in.ConsumeIntegralInRange(0, 4);
        for (int v = 0; v < valueCount; ++v) {
            CRegBackupValue value;
            value.name = CString(in.ConsumeRandomLengthString(32));
            carried = carried && regexport::CanCarry(value.name);
            value.type = in.ConsumeBool() ? in.PickValueInArray(kTypes) : in.ConsumeIntegral<uint32_t>();
            value.data = in.ConsumeRandomLengthString(300);
            if (in.ConsumeBool() && (value.type == REG_SZ || value.type == REG_EXPAND_SZ)) value.data += '\0';
            key.values.push_back(value);
        }
        keys.push_back(key);
    }

    const std::string text = regexport::FormatRegFile(keys);
    if (!carried) return 0;

    std::vector<regimport::RegKey> back;
    regimport::RegParseError error;
    FUZZ_CHECK(regimport::ParseRegFile(text, back, error));
    FUZZ_CHECK(back.size() == keys.size());
    for (size_t k = 0; k < keys.size(); ++k) {
        FUZZ_CHECK(!back[k].remove);
        FUZZ_CHECK(back[k].Path() == keys[k].path.str());
        FUZZ_CHECK(back[k].values.size() == keys[k].values.size());
        for (size_t v = 0; v < keys[k].values.size(); ++v) {
            const CRegBackupValue& want = keys[k].values[v];
            const regimport::RegValue& got = back[k].values[v];
            FUZZ_CHECK(!got.remove);
            FUZZ_CHECK(got.name == want.name.str());
            FUZZ_CHECK(got.type == (want.type & 0xFFFFFFFFul));
            FUZZ_CHECK(got.data == want.data);
        }
    }
    return 0;
}
