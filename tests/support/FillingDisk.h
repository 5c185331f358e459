#pragma once
// A disk that fills: the file writes of a RegularFile go to the real file until
// `room` bytes are used, the write that reaches the limit writes what still fits
// (as a full disk does), and every write after it fails with `errnum` (ENOSPC
// unless set otherwise). Cutting the file back gives the room cut off back, or
// fails with `cutErrnum` when that is set.
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/system/FileWrites.h"

namespace hm::test {

class FillingDisk final : public sys::FileWrites {
  public:
    int64_t room = std::numeric_limits<int64_t>::max();
    int errnum = ENOSPC;
    int cutErrnum = 0;
    size_t failedWrites = 0;

    ssize_t writev(int fd, const iovec* vectors, int count) override {
        if (room <= 0) {
            ++failedWrites;
            errno = errnum;
            return -1;
        }
        std::vector<iovec> fitting;
        int64_t left = room;
        for (int i = 0; i < count && left > 0; ++i) {
            const auto take = static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(vectors[i].iov_len)));
            fitting.push_back(iovec{vectors[i].iov_base, take});
            left -= static_cast<int64_t>(take);
        }
        const ssize_t n = ::writev(fd, fitting.data(), static_cast<int>(fitting.size()));
        if (n > 0) room -= n;
        return n;
    }

    int ftruncate(int fd, off_t length) override {
        if (cutErrnum != 0) {
            errno = cutErrnum;
            return -1;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0) return -1;
        const int rc = ::ftruncate(fd, length);
        if (rc == 0 && st.st_size > length) room += st.st_size - length;
        return rc;
    }
};

}  // namespace hm::test
