#pragma once

// How the console's heap grows, set once at the start of the process before anything is
// allocated: in large steps, kept at its top when freed, and backed by the system's large
// pages where it offers them on request. A large screen then touches a few large pages
// for its tens of thousands of rows instead of thousands of small ones, each of which
// the system has to find and clear on first use.
//
// Large pages are asked of the C library when the process starts, so the process starts
// itself once more with that setting (the same program, the same arguments), at most
// once: not when it was started with raised rights (the C library filters the setting
// then), not when it was started through the dynamic loader by hand, and never a third
// time. Once it runs, its environment is the one the user gave, so that what it starts
// does not inherit the setting; the note that marks the second start names the process,
// so that a note the console did not write for itself is passed on like any other
// variable, never taken for its own. A GLIBC_TUNABLES setting that already names
// glibc.malloc.hugetlb is kept as it is: glibc.malloc.hugetlb=0 keeps the heap on small
// pages.
namespace Heap {
void SetUp(char** argv);
}
