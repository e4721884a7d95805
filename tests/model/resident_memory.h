// The resident memory of this process, from /proc/self, for the tests and benchmarks that bound
// the memory a read takes.
#pragma once

#include <fstream>
#include <string>

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it is missing.
inline long status_kib(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

// Starts the peak resident size (VmHWM) afresh from the current one.
inline void reset_peak()
{
    std::ofstream clear_refs("/proc/self/clear_refs");
    clear_refs << "5";
}
