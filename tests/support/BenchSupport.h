#pragma once
// Timing for the benchmarks: runs a body several times and reports the best and the
// median run in milliseconds.
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace Bench {
struct Figures {
    double best = 0, median = 0;
};

// Runs body `runs` times; prepare (if given) runs before each and cleanup (if given)
// after each, both untimed. A body that needs the run number counts in its lambda.
inline Figures Measure(int runs, const std::function<void()>& body, const std::function<void()>& prepare = {},
                       const std::function<void()>& cleanup = {}) {
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (prepare) prepare();
        QElapsedTimer t;
        t.start();
        body();
        ms << t.nsecsElapsed() / 1e6;
        if (cleanup) cleanup();
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.at(ms.size() / 2)};
}

inline void Print(const char* what, const Figures& f) {
    std::printf("%-55s best %9.2f ms   median %9.2f ms\n", what, f.best, f.median);
}
}
