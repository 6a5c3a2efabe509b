#pragma once
// The resident memory of this process as the kernel counts it, for the benchmarks' memory
// figures.

#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>

namespace kartotex {

// A field of /proc/self/status in kilobytes ("VmRSS:" now, "VmHWM:" the peak).
inline long StatusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) {
            return std::atol(line.c_str() + std::string(field).size());
        }
    }
    return 0;
}

// Starts a new peak of the resident memory, so VmHWM tells the peak of what follows.
inline void ResetPeakMemory() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace kartotex
