#pragma once
// Timing for the benchmarks: runs a body several times and reports the best and the
// median run in milliseconds, the first run apart (the first opening of a screen in a
// process pays for heap growth), and the page faults of the first and the last run.
// The resident memory of the process is read from /proc for the figures of heap growth.
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <utility>
#include <sys/mman.h>
#include <sys/resource.h>

namespace Bench {
struct Figures {
    double best = 0, median = 0;
    double first = 0;               // the first run alone
    long firstFaults = 0, lastFaults = 0;  // minor page faults of the first and the last run
};

inline long MinorFaults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 where the system has none.
inline long StatusKb(const char* field) {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::atol(line + n + 1);
            break;
        }
    std::fclose(f);
    return kb;
}
// The resident memory of the process now and at its highest, in kB.
inline long ResidentKb() { return StatusKb("VmRSS"); }
inline long PeakResidentKb() { return StatusKb("VmHWM"); }

// The cost of one page fault on this machine: the first touch of each page of a fresh
// 16 MiB mapping, in microseconds a page (the best of five).
inline double PageFaultMicros() {
    constexpr size_t size = 16 * 1024 * 1024, page = 4096;
    double best = 0;
    for (int round = 0; round < 5; ++round) {
        void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return 0;
        auto* bytes = static_cast<volatile char*>(m);
        QElapsedTimer t;
        t.start();
        for (size_t i = 0; i < size; i += page) bytes[i] = 1;
        const double us = t.nsecsElapsed() / 1e3 / (size / page);
        munmap(m, size);
        if (round == 0 || us < best) best = us;
    }
    return best;
}

// What body adds to the peak resident memory, in kB: freed memory is handed back and
// the peak reset to the current size first (Linux "clear_refs" 5), so neither an
// earlier peak nor memory freed by an earlier run hides it.
inline long AddedPeakKb(const std::function<void()>& body) {
    malloc_trim(0);
    bool wasReset = false;
    if (std::FILE* reset = std::fopen("/proc/self/clear_refs", "w")) {
        wasReset = std::fputs("5", reset) >= 0;
        wasReset = (std::fclose(reset) == 0) && wasReset;
    }
    const long start = wasReset ? ResidentKb() : PeakResidentKb();
    body();
    return PeakResidentKb() - start;
}

// Runs body `runs` times; prepare (if given) runs before each and cleanup (if given)
// after each, both untimed. A body that needs the run number counts in its lambda.
inline Figures Measure(int runs, const std::function<void()>& body, const std::function<void()>& prepare = {},
                       const std::function<void()>& cleanup = {}) {
    QList<double> ms;
    Figures f;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        const long faults = MinorFaults();
        QElapsedTimer t;
        t.start();
        body();
        ms << t.nsecsElapsed() / 1e6;
        const long used = MinorFaults() - faults;
        if (i == 0) f.firstFaults = used;
        f.lastFaults = used;
        if (cleanup) cleanup();
    }
    f.first = ms.first();
    std::sort(ms.begin(), ms.end());
    f.best = ms.first();
    f.median = ms.at(ms.size() / 2);
    return f;
}

// Figures of runs timed by the caller (a body that goes on after what is measured);
// the page faults are taken from the figures of the whole bodies.
inline Figures FromRuns(QList<double> ms, const Figures& whole) {
    Figures f = whole;
    if (ms.isEmpty()) return f;
    f.first = ms.first();
    std::sort(ms.begin(), ms.end());
    f.best = ms.first();
    f.median = ms.at(ms.size() / 2);
    return f;
}

// An action and its bare read timed in turns, `runs` times each, so that both meet the
// same load of a busy machine: the figures of both. cleanup (if given) runs untimed
// after each action.
inline std::pair<Figures, Figures> InTurns(int runs, const std::function<void()>& action, const std::function<void()>& read,
                                           const std::function<void()>& cleanup = {}) {
    QList<double> actions, reads;
    Figures whole;
    for (int i = 0; i < runs; ++i) {
        const Figures one = Measure(1, action, {}, cleanup);
        if (i == 0) whole.firstFaults = one.firstFaults;
        whole.lastFaults = one.lastFaults;
        actions << one.best;
        reads << Measure(1, read).best;
    }
    return {FromRuns(actions, whole), FromRuns(reads, {})};
}

inline void Print(const char* what, const Figures& f) {
    std::printf("%-55s best %9.2f ms   median %9.2f ms\n", what, f.best, f.median);
}

// A screen action next to the bare read of the rows it loads: both figures, their
// ratio, and the first run of the action with its page faults against the last run's.
inline void PrintPair(const char* what, const Figures& action, const Figures& read) {
    std::printf("%-55s best %9.2f ms   median %9.2f ms   first %9.2f ms\n", what, action.best, action.median, action.first);
    std::printf("%-55s best %9.2f ms   median %9.2f ms\n", "  bare read of its rows", read.best, read.median);
    std::printf("  ratio %.2f (best), %.2f (median); page faults first run %ld, last run %ld\n",
                read.best > 0 ? action.best / read.best : 0.0, read.median > 0 ? action.median / read.median : 0.0,
                action.firstFaults, action.lastFaults);
}
}
