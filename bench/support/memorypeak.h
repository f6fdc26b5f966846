#ifndef MEMORYPEAK_H
#define MEMORYPEAK_H

// The peak resident memory of a stretch of code, from the process's own counters: the peak is
// reset at the start (Linux, glibc), and the growth is the new peak over the memory in use then.
#include <malloc.h>

#include <fstream>
#include <string>

class MemoryPeak {
public:
    MemoryPeak() {
        // Memory freed earlier goes back to the system first: reused, it would hide growth.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        start = field("VmRSS:");
    }
    // Bytes above the memory in use at construction.
    long long growth() const { return field("VmHWM:") - start; }

    // A "VmXXX:" line of /proc/self/status in bytes, 0 where there is none.
    static long long field(const std::string& name) {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == name) {
                long long kib = 0;
                status >> kib;
                return kib * 1024;
            }
            status.ignore(1 << 20, '\n');
        }
        return 0;
    }

private:
    long long start = 0;
};

#endif
