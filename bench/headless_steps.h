// Timing the steps of a program that runs on a headless screen, for the
// benchmarks that drive it with queued keys.
#pragma once

#include <chrono>
#include <fstream>
#include <functional>
#include <string>

#include "console/console.h"

// Seconds that step took.
inline double seconds_of(const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A memory figure of /proc/self/status ("VmRSS", "VmHWM"), in KiB.
inline long status_kib(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

inline void queue(CConsole& con, int key) {
    CConsole::TEvent event;
    event.key = key;
    con.AddEvent(event);
}
