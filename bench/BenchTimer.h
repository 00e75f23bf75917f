/*
 * Timing helper: runs work repeatedly and returns the median, so one slow run does not skew the
 * figure.
 */
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <functional>
#include <vector>

// Median wall time of repeated runs, in milliseconds.
inline double medianMs(int runs, const std::function<void()>& work) {
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // With an even count this takes the upper middle value; runs must be at least 1.
    return times[times.size() / 2];
}
