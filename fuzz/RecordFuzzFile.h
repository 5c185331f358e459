#pragma once
// One scratch file per fuzz process, rewritten for every input: the recording
// routines read files by path. It lives in memory (/dev/shm) where there is such
// a folder, since a disk file system may write a file rewritten from the start
// to the disk at every close.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace hm::fuzz {

inline const std::filesystem::path& ScratchFile() {
    static const std::filesystem::path path = [] {
        std::error_code ec;
        const std::filesystem::path folder =
            std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        std::string pattern = (folder / "hm-fuzz-record-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) std::abort();
        ::close(fd);
        std::atexit([] { ::unlink(ScratchFile().c_str()); });
        return std::filesystem::path(pattern);
    }();
    return path;
}

inline void WriteScratch(const uint8_t* data, size_t size) {
    const int fd = ::open(ScratchFile().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) std::abort();
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

inline void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace hm::fuzz
