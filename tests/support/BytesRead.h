#pragma once
// What this process has read from files so far: the "rchar" line of Linux's
// /proc/self/io, the bytes of every read system call. Reading it costs a read of
// its own of about a hundred bytes, counted by the next call.
#include <cstdint>
#include <fstream>
#include <string>

namespace hm::test {

// -1 where the system does not tell.
inline int64_t BytesReadSoFar() {
    std::ifstream in("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (in >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

}  // namespace hm::test
