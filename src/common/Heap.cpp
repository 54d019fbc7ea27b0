#include "common/Heap.h"

#if defined(__GLIBC__)
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <unistd.h>
#endif

namespace Heap {
void SetUp(char** argv) {
#if defined(__GLIBC__)
    // The heap grows 16 MiB at a time and keeps up to 16 MiB freed at its top instead of
    // handing it back at once.
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    if (argv && argv[0] && !(tunables && std::strstr(tunables, "glibc.malloc.hugetlb"))) {
        std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
        value += "glibc.malloc.hugetlb=1";
        if (setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0) {
            execv("/proc/self/exe", argv);
            // Not started again (no /proc, say): the process goes on with small pages, and
            // what it starts does not inherit a setting it did not get itself.
            if (tunables) setenv("GLIBC_TUNABLES", tunables, 1);
            else unsetenv("GLIBC_TUNABLES");
        }
    }
#else
    (void)argv;
#endif
}
}
