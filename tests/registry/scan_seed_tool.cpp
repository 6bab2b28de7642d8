// vltscanseed: puts the registry scan's fixture (every category's broken and sound entries, and the
// COM registrations) into the prefix it runs in, on top of the prefix's own entries, so that
// vltscan can be run by hand on a known registry. compare_scan_files.sh uses it to compare the
// files of two builds.
#include "scan_fixture.h"

#include <cstdio>

int main()
{
    scanfixture::SeedCategories();
    scanfixture::SeedCom(HKEY_CLASSES_ROOT, "");
    std::printf("seeded\n");
    return 0;
}
