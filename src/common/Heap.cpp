#include "common/Heap.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <cstdio>
#include <cstring>
#include <link.h>
#include <malloc.h>
#include <string>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace Heap {
#if defined(__GLIBC__)
namespace {
// The console's own note, in the environment of its second start only, of the
// GLIBC_TUNABLES the user gave: "-" when none, "=" and the value otherwise. Its name
// carries the process's number, which the second start keeps: a TARNWICK_HEAP_GIVEN the
// console did not write for this very process (the user's, a wrapper's, one inherited
// from another program) is never taken for it, and is left as it was given.
std::string NoteName() { return "TARNWICK_HEAP_GIVEN_" + std::to_string(getpid()); }

// True when /proc/self/exe is the console itself: the file the program's own object was
// mapped from. Started through the dynamic loader by hand (ld-linux-x86-64.so.2 console …,
// as from a home mounted noexec), /proc/self/exe is the loader, which would take the
// console's arguments as its own.
bool ExeIsTheProgram() {
    const void* ownHeaders = nullptr;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            *static_cast<const void**>(data) = info->dlpi_phdr;
            return 1;  // the program itself is the first object
        },
        &ownHeaders);
    struct stat exe {};
    if (!ownHeaders || stat("/proc/self/exe", &exe) != 0) return false;
    std::FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return false;
    const auto at = reinterpret_cast<unsigned long>(ownHeaders);
    bool same = false;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long from = 0, to = 0, inode = 0;
        unsigned major = 0, minor = 0;
        if (std::sscanf(line, "%lx-%lx %*s %*s %x:%x %lu", &from, &to, &major, &minor, &inode) != 5) continue;
        if (at < from || at >= to) continue;
        same = inode == exe.st_ino && makedev(major, minor) == exe.st_dev;
        break;
    }
    std::fclose(maps);
    return same;
}

// Puts GLIBC_TUNABLES back as the user gave it.
void PutBack(const char* given) {
    if (given[0] == '=') setenv("GLIBC_TUNABLES", given + 1, 1);
    else unsetenv("GLIBC_TUNABLES");
}
}
#endif

void SetUp(char** argv) {
#if defined(__GLIBC__)
    // The heap grows 16 MiB at a time and keeps up to 16 MiB freed at its top instead of
    // handing it back at once.
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
    const std::string noteName = NoteName();
    if (const char* given = std::getenv(noteName.c_str())) {
        // The second start: the C library has read its tunables; what the console starts
        // gets the environment the user gave. Never a third start, whatever the C library
        // kept of the setting.
        const std::string kept(given);
        unsetenv(noteName.c_str());
        PutBack(kept.c_str());
        return;
    }
    // A start with raised rights (set-group-id, a file capability) has its tunables
    // filtered by the C library: no second start there, nor when the process is not the
    // console itself.
    if (getauxval(AT_SECURE) || !argv || !argv[0] || !ExeIsTheProgram()) return;
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    // A large-page setting the user gave is kept as it is.
    if (tunables && std::strstr(tunables, "glibc.malloc.hugetlb")) return;
    const std::string note = tunables ? std::string("=") + tunables : std::string("-");
    std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
    value += "glibc.malloc.hugetlb=1";
    if (setenv(noteName.c_str(), note.c_str(), 1) == 0 && setenv("GLIBC_TUNABLES", value.c_str(), 1) == 0)
        execv("/proc/self/exe", argv);
    // Not started again (no /proc, say): the process goes on with small pages, and what
    // it starts gets the environment the user gave.
    unsetenv(noteName.c_str());
    PutBack(note.c_str());
#else
    (void)argv;
#endif
}
}
